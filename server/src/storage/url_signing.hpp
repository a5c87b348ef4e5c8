// Include as "storage/url_signing.hpp"; part of the CMake target brisklane_storage.
// Signed storage addresses: HMAC-SHA256 over every field that decides what a request may do,
// so none of them can be changed without the key. An upload grant binds the path, the media
// type, the uploader and the expiry; a download grant binds the path, the expiry and the name
// the file is saved under.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace brisklane::storage {

using SigningKey = std::array<unsigned char, 32>;

struct UploadGrant {
  std::string path;
  std::string content_type;
  std::string uploader;      // user id
  std::int64_t expires = 0;  // Unix seconds
};

struct DownloadGrant {
  std::string path;
  std::int64_t expires = 0;  // Unix seconds
  std::string filename;      // the name offered when saving; empty: the path's last segment
};

// Why a signed request was refused, or Valid.
enum class GrantCheck { Valid, Unsigned, Malformed, Expired, BadSignature };

// The query string ("type=...&by=...&expires=...&sig=...") that grants one upload.
std::string upload_query(const SigningKey& key, const UploadGrant& grant);
// The query string ("expires=...&name=...&sig=...") that grants downloads until it expires.
std::string download_query(const SigningKey& key, const DownloadGrant& grant);

// A query string's parameters, percent-decoded; a repeated name keeps its first value.
std::map<std::string, std::string, std::less<>> query_parameters(std::string_view query);

// Reads the upload grant of `path` from a request's query and checks its signature and
// expiry against `now`. On Valid, `grant` holds the signed fields.
GrantCheck check_upload(const SigningKey& key, std::string_view path, std::string_view query,
                        std::int64_t now, UploadGrant& grant);
// As check_upload, for a download grant. Unsigned when the query carries no signature.
GrantCheck check_download(const SigningKey& key, std::string_view path, std::string_view query,
                          std::int64_t now, DownloadGrant& grant);

}  // namespace brisklane::storage
