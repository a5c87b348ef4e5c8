#pragma once

#include "domain/resolver_kit.hpp"

// Creating, changing, answering and deleting events. Each answers the event as stored and tells
// everyone it concerns (subEvent); events the caller may not see are refused exactly as events
// that do not exist.
namespace brisklane::domain::events {

json set_event(const gql::ResolveInfo& info);
// Changes the event's fields and guest lists. The author and the guests who accepted may change
// everything; any other guest may only answer for themselves (accept, reject or leave). Nobody
// answers for someone else.
json edi_event(const gql::ResolveInfo& info);
// Deletes the event; only its author may.
json del_event(const gql::ResolveInfo& info);

}  // namespace brisklane::domain::events
