#pragma once

#include <optional>
#include <string>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::docs {

json wall_from_row(const store::Row& row);
std::optional<json> load_wall(store::Database& db, const std::string& id, const std::string&);

}  // namespace brisklane::domain::docs
