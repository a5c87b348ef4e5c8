#pragma once

#include <optional>
#include <string>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::docs {

json wall_from_row(const store::Row& row);
std::optional<json> load_wall(store::Database& db, const std::string& id, const std::string&);

// A document is open to the members of its space; one outside any space to its author alone.
bool may_see_wall(store::Database& db, const std::string& user_id, const store::Row& wall_row);

// The members of a shared document that a visitor may read: no ids, so no reference field
// can lead from the public page into the team.
json public_wall_from_row(const store::Row& row);

}  // namespace brisklane::domain::docs
