// Include as "storage/local_disk_store.hpp"; part of the CMake target brisklane_storage.
// Objects as files under one folder: objects/<key> holds the bytes, types/<key> the media type
// and uploader, incoming/ the uploads still arriving (on the same file system, so that
// finishing one is a link, never a copy).
#pragma once

#include <filesystem>

#include "storage/object_store.hpp"

namespace brisklane::storage {

// Creates the folders under `root` and removes uploads left in incoming/ by a stopped
// process. Throws std::filesystem::filesystem_error when the folders cannot be made.
std::unique_ptr<ObjectStore> open_local_disk_store(const std::filesystem::path& root);

}  // namespace brisklane::storage
