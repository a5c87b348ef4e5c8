#pragma once

#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::files {

// Sends the file as it now stands to those who may see it (subFile): the members of its space
// (or its task's space), of its private chat or meeting room, else its author alone.
void publish_file(const Services& services, const std::string& file_id);
// Sends the folder as it now stands to the members of its space (subFolder), else its author.
void publish_folder(const Services& services, const std::string& folder_id);

}  // namespace brisklane::domain::files
