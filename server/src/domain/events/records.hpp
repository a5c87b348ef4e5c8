#pragma once

#include <optional>
#include <string>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::events {

json event_from_row(const store::Row& row);
std::optional<json> load_event(store::Database& db, const std::string& id, const std::string&);

}  // namespace brisklane::domain::events
