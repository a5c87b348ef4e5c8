#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace brisklane::domain::reports {

using json = nlohmann::ordered_json;

// The top-level tasks of the spaces that were alive between the two dates (created before its
// end, changed after its start); an empty date leaves that side open.
json team_tasks(store::Database& db, const std::vector<std::string>& project_ids,
                const std::string& startdate, const std::string& enddate);

}  // namespace brisklane::domain::reports
