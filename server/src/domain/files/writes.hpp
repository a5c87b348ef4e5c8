#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::files {

// Binds the single-record reads and the writes of files and folders (getFile, setFile,
// ediFile, delFile, getFolder, setFolder, ediFolder, delFolder) and their subscriptions
// (subFile, subFolder).
void bind_write_resolvers(Binder& area);

}  // namespace brisklane::domain::files
