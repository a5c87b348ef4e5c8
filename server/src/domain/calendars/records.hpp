// Include as "domain/calendars/records.hpp"; part of the CMake target brisklane_domain_calendars.
// Calendar accounts and calendars as the client sees them. Both belong to one user alone: a
// record of anyone else reads exactly as one that does not exist.
#pragma once

#include <optional>
#include <string>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::calendars {

json account_from_row(const store::Row& row);
json calendar_from_row(const store::Row& row);

std::optional<json> load_account(store::Database& db, const std::string& id,
                                 const std::string& viewer);

// The caller's own account row; forbidden("No such calendar account") otherwise.
store::Row own_account(store::Database& db, const std::string& user_id, const std::string& id);
// The caller's own calendar row; forbidden("No such calendar") otherwise.
store::Row own_calendar(store::Database& db, const std::string& user_id, const std::string& id);

}  // namespace brisklane::domain::calendars
