#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::tasks {

// setTag / ediTag / delTag: the tags and lists (tags marked isSprint) of a space, open to its
// members. A list is carried by tasks as their sprint, a tag among their tags.
gql::json set_tag(const gql::ResolveInfo& info);
gql::json edi_tag(const gql::ResolveInfo& info);
gql::json del_tag(const gql::ResolveInfo& info);
// Tag.tasks: the tasks carrying the tag (or in the list).
gql::json tag_tasks(const gql::ResolveInfo& info);

}  // namespace brisklane::domain::tasks
