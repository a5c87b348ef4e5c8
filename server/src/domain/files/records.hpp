#pragma once

#include <optional>
#include <string>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::files {

json file_from_row(const store::Row& row);
json folder_from_row(const store::Row& row);
std::optional<json> load_file(store::Database& db, const std::string& id, const std::string&);
std::optional<json> load_folder(store::Database& db, const std::string& id, const std::string&);

// Condition (alias f for files) that a file belongs to a chat or space the user may see;
// it takes the user id five times.
extern const char* const kVisibleFile;

}  // namespace brisklane::domain::files
