#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::tasks {

// addTimeEntry: records time the caller spent on a task they may see.
gql::json add_time_entry(const gql::ResolveInfo& info);
// removeTimeEntry: only the person who recorded an entry removes it.
gql::json remove_time_entry(const gql::ResolveInfo& info);
// Task.trackingTimes and Task.totalTrackedTime (seconds, the sum of the entries).
gql::json task_tracking_times(const gql::ResolveInfo& info);
gql::json task_total_tracked_time(const gql::ResolveInfo& info);

}  // namespace brisklane::domain::tasks
