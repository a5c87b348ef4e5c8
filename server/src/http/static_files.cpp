#include "http/static_files.hpp"

#include <array>
#include <system_error>
#include <utility>

namespace brisklane::http {
namespace fs = std::filesystem;

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string cache_control_for(std::string_view path) {
  // Vite names everything under /assets/ by content hash, so it never changes in place.
  if (path.rfind("/assets/", 0) == 0) return "public, max-age=31536000, immutable";
  return "no-cache";
}

StaticResolution found(const fs::path& file, std::string_view path) {
  StaticResolution r;
  r.status = 200;
  r.file = file;
  r.content_type = content_type_for(file);
  r.cache_control = cache_control_for(path);
  return r;
}

}  // namespace

std::optional<std::string> decode_url_path(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '%') {
      if (i + 2 >= raw.size()) return std::nullopt;
      int hi = hex_value(raw[i + 1]);
      int lo = hex_value(raw[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      char decoded = static_cast<char>(hi * 16 + lo);
      if (decoded == '\0') return std::nullopt;
      out.push_back(decoded);
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string content_type_for(const fs::path& file) {
  static const std::array<std::pair<const char*, const char*>, 24> types = {{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},
      {".mp4", "video/mp4"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml"},
  }};
  std::string ext = file.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [e, type] : types)
    if (ext == e) return type;
  // The mobile-app address claims are JSON without an extension.
  if (file.filename() == "apple-app-site-association") return "application/json";
  return "application/octet-stream";
}

StaticResolution resolve_static(const fs::path& client_dir, std::string_view path) {
  StaticResolution bad;
  bad.status = 400;
  if (path.empty() || path.front() != '/') return bad;
  if (path.find('\\') != std::string_view::npos) return bad;

  // Walk the segments ourselves so that no "..", however spelt, reaches the file system.
  fs::path relative;
  std::string_view rest = path.substr(1);
  std::string_view last_segment;
  while (true) {
    auto slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    if (segment == "..") return bad;
    if (!segment.empty() && segment != ".") relative /= std::string(segment);
    last_segment = segment;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }

  fs::path candidate = client_dir / relative;
  if (!relative.empty() && is_file(candidate)) return found(candidate, path);
  // A folder may carry its own index.html (the root always does).
  std::error_code ec;
  if (fs::is_directory(candidate, ec) && is_file(candidate / "index.html"))
    return found(candidate / "index.html", "/index.html");

  StaticResolution missing;
  missing.status = 404;
  if (path.rfind("/_", 0) == 0) return missing;
  if (last_segment.find('.') != std::string_view::npos) return missing;
  fs::path app = client_dir / "index.html";
  if (!is_file(app)) return missing;
  return found(app, "/index.html");
}

}  // namespace brisklane::http
