// Include as "storage/file_storage.hpp"; part of the CMake target brisklane_storage.
// The service's file storage as one value: the object store, the signing key, the limits, and
// the addresses it hands out.
//
// Address layout. Every object has one address, "<origin>/files/<storage path>", which is what
// the client's CDN setting (by default the service's own "files/") followed by the path gives.
// - GET or HEAD of the bare address serves the object to a signed-in member allowed to see it
//   (the session cookie decides), so documents can show their pictures to the team.
// - The same address with "?expires=...&name=...&sig=..." serves it to anyone until it expires:
//   the time-limited download addresses.
// - PUT to the address with "?type=...&by=...&expires=...&sig=..." stores it once: the signed
//   upload address, which accepts exactly the signed Content-Type.
// <origin> is the public origin setting; without one the addresses are root-relative, which
// the page resolves against the service it was loaded from.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "storage/object_store.hpp"
#include "storage/url_signing.hpp"

namespace brisklane::storage {

inline constexpr std::string_view kFilesPrefix = "/files/";

struct StorageSettings {
  std::uint64_t upload_limit = std::uint64_t{1} << 30;  // bytes
  std::int64_t upload_seconds = 3600;    // how long a signed upload address stays valid
  std::int64_t download_seconds = 3600;  // how long a signed download address stays valid
  std::string public_origin;             // without a trailing slash; may be empty
};

struct FileStorage {
  std::unique_ptr<ObjectStore> objects;
  SigningKey key{};
  StorageSettings settings;
};

// The object's address for signed-in members (the client's CDN address).
std::string object_address(const FileStorage& storage, std::string_view path);
// The address that accepts one PUT of the object, valid for settings.upload_seconds.
std::string signed_upload_address(const FileStorage& storage, std::string_view path,
                                  std::string_view content_type, std::string_view uploader,
                                  std::int64_t now);
// The address that serves the object to anyone for settings.download_seconds, offering it
// under `filename` when saved.
std::string signed_download_address(const FileStorage& storage, std::string_view path,
                                    std::string_view filename, std::int64_t now);

// The storage path inside one of our addresses (absolute or root-relative, with or without a
// query), or nullopt when the address is not under /files/. The path is not checked yet.
std::optional<std::string> path_of_address(std::string_view address);

}  // namespace brisklane::storage
