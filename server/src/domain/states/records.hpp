#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace brisklane::domain::states {

using json = nlohmann::ordered_json;

// A column as the StateType type reads it; "_projectId" carries its space.
std::optional<json> load_state(store::Database& db, const std::string& state_id);
json states_of_project(store::Database& db, const std::string& project_id);
// The completion column: its name, lower-cased, is "completed".
bool is_completion_state(store::Database& db, const std::string& state_id);

}  // namespace brisklane::domain::states
