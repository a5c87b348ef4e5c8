// The client's files over HTTP: path resolution with the single-page fallback, build-time
// compressed copies chosen by Accept-Encoding, entity tags and byte ranges.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "http/server.hpp"

namespace brisklane::http {

// What the static front decided for one request path.
struct StaticResolution {
  unsigned status = 404;       // 200, 400 or 404
  std::filesystem::path file;  // set when status is 200
  std::string content_type;
  std::string cache_control;
};

// Percent-decodes a URL path; nullopt for malformed escapes or an encoded NUL.
std::optional<std::string> decode_url_path(std::string_view raw);

// Maps a decoded request path onto the client folder with the single-page fallback:
// a missing path falls back to index.html unless its last segment names a file (has a dot)
// or the path starts with "/_". Paths that climb out of the folder are rejected.
StaticResolution resolve_static(const std::filesystem::path& client_dir, std::string_view path);

std::string content_type_for(const std::filesystem::path& file);

// The copies the client build writes beside a file: "<file>.br" and "<file>.gz".
enum class ContentCoding { Identity, Brotli, Gzip };

// The coding to send given the request's Accept-Encoding and the copies that exist. Honours
// q-values (q=0 refuses a coding, "*" stands for the unnamed ones); on a tie Brotli wins, being
// smaller. Identity whenever nothing acceptable exists.
ContentCoding choose_coding(std::string_view accept_encoding, bool have_brotli, bool have_gzip);

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive
};

// One "bytes=" range against a representation of `size` bytes. nullopt inside means "serve the
// whole file" (no header, another unit, several ranges or a malformed one, all of which a server
// may ignore); `unsatisfiable` means answer 416.
struct RangeRequest {
  std::optional<ByteRange> range;
  bool unsatisfiable = false;
};
RangeRequest parse_range(std::string_view header, std::uint64_t size);

// A strong entity tag from the file's size and modification time; empty when it cannot be read.
std::string entity_tag(const std::filesystem::path& file);

// If-None-Match semantics: "*" or any listed tag equal to `etag` (weak comparison).
bool none_match_hits(std::string_view if_none_match, std::string_view etag);

// Answers a GET or HEAD for the client folder: 200, 206, 304, 400, 404, 405 or 416.
Response serve_static_file(const std::filesystem::path& client_dir, const Request& request);

}  // namespace brisklane::http
