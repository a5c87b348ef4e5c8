#pragma once

#include <optional>
#include <string>

#include "domain/reads/arguments.hpp"

namespace brisklane::domain::events {

using reads::json;

json event_from_row(const store::Row& row);
std::optional<json> load_event(store::Database& db, const std::string& id, const std::string&);

}  // namespace brisklane::domain::events
