#pragma once

#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::files {

// Tells the other members of a file's space that it was shared there. Files of a task or a
// private chat reach their people through that task or chat instead.
void notify_shared(const Services& s, const std::string& file_id);

}  // namespace brisklane::domain::files
