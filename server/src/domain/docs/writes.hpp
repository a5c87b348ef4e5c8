#pragma once

#include "domain/resolver_kit.hpp"

// Creating, changing and deleting documents. Each answers the document as stored, tells the
// members of its space (subDoc), and refuses documents the caller may not see exactly as
// documents that do not exist.
namespace brisklane::domain::docs {

json set_workspace(const gql::ResolveInfo& info);
json update_wall(const gql::ResolveInfo& info);
json del_workspace(const gql::ResolveInfo& info);

}  // namespace brisklane::domain::docs
