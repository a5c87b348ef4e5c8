/*
 * Builds object addresses from a FileStorage and reads a storage path back out of an address.
 * Signed addresses are the plain address plus a query from upload_query or download_query, made
 * with the storage key. Each query's expiry is an absolute time: now plus the configured seconds.
 */
#include "storage/file_storage.hpp"

#include "input/percent_encoding.hpp"

namespace brisklane::storage {

std::string object_address(const FileStorage& storage, std::string_view path) {
  // With origin "<origin>" and path "a/b" this gives "<origin>/files/a/b"; with an empty origin it
  // is "/files/a/b".
  return storage.settings.public_origin + std::string(kFilesPrefix) + std::string(path);
}

std::string signed_upload_address(const FileStorage& storage, std::string_view path,
                                  std::string_view content_type, std::string_view uploader,
                                  std::int64_t now) {
  UploadGrant grant{std::string(path), std::string(content_type), std::string(uploader),
                    now + storage.settings.upload_seconds};
  return object_address(storage, path) + "?" + upload_query(storage.key, grant);
}

std::string signed_download_address(const FileStorage& storage, std::string_view path,
                                    std::string_view filename, std::int64_t now) {
  DownloadGrant grant{std::string(path), now + storage.settings.download_seconds,
                      std::string(filename)};
  return object_address(storage, path) + "?" + download_query(storage.key, grant);
}

std::optional<std::string> path_of_address(std::string_view address) {
  // The query and fragment are cut first, so a signed address gives the same path as the plain
  // one.
  address = address.substr(0, address.find_first_of("?#"));
  if (auto scheme = address.find("://"); scheme != std::string_view::npos) {
    // The search starts after "://" so the host is skipped. "<scheme>://host" with no slash after
    // it has no path and is refused.
    auto slash = address.find('/', scheme + 3);
    if (slash == std::string_view::npos) return std::nullopt;
    address = address.substr(slash);
  }
  // Only root-relative paths under "/files/" pass; "/other/x" gives nullopt.
  if (address.substr(0, kFilesPrefix.size()) != kFilesPrefix) return std::nullopt;
  return input::percent_decode_path(address.substr(kFilesPrefix.size()));
}

}  // namespace brisklane::storage
