#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace brisklane::http
