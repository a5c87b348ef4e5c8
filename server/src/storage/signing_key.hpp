// Include as "storage/signing_key.hpp"; part of the CMake target brisklane_storage.
// The key that signs storage addresses: from a setting (shared by every node of a service),
// else from a file in the data folder, made on first start and readable by the owner only.
#pragma once

#include <filesystem>
#include <string>

#include "storage/url_signing.hpp"

namespace brisklane::storage {

// The key for `setting` when it is not empty (64 hexadecimal digits are the key itself; any
// other text is hashed into one), else the key in `key_file`, which is created with 32 random
// bytes and permissions 0600 when missing. Throws std::runtime_error when the file cannot be
// read or made, or holds something other than a key.
SigningKey load_signing_key(const std::string& setting, const std::filesystem::path& key_file);

}  // namespace brisklane::storage
