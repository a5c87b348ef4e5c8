/*
 * Turns a request for the client folder into a response. serve_static_file asks resolve_static to
 * map the path onto a file (with the index.html fallback), then looks for .br and .gz copies
 * beside it and parses Range and If-Range against the uncompressed file. It lets choose_coding
 * pick a copy only when no range applies, tags the chosen copy with entity_tag and answers 304
 * through none_match_hits before reading any bytes. content_type_for and cache_control_for fill
 * the headers that every 200 carries.
 */
#include "http/static_files.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "input/percent_encoding.hpp"

namespace brisklane::http {
namespace fs = std::filesystem;

namespace {

// Errors such as a missing file or denied access come back in ec and read as false rather than
// throwing.
bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Paths outside /assets/, including every index.html fallback, get no-cache, so a client
// revalidates them with the ETag on each use.
std::string cache_control_for(std::string_view path) {
  // Vite names everything under /assets/ by content hash, so it never changes in place.
  if (path.rfind("/assets/", 0) == 0) return "public, max-age=31536000, immutable";
  return "no-cache";
}

// The content type comes from the file found, but the cache policy comes from the path passed in.
// Callers pass "/index.html" for folder indexes and the fallback, so those never get the
// long-lived policy.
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
  return input::percent_decode_path(raw);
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
  // The extension is lower-cased first, so "LOGO.PNG" matches ".png". Only the last extension
  // counts, so "data.tar.gz" is looked up as ".gz" and ends as octet-stream.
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
  // Only absolute paths are accepted. A backslash is refused so that it cannot act as a separator
  // that the segment walk below does not see.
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
    // Empty and "." segments add nothing, so "//a/./b" maps to "a/b". last_segment is still
    // updated, so a trailing slash leaves it empty and such a path can fall back to the app.
    if (!segment.empty() && segment != ".") relative /= std::string(segment);
    last_segment = segment;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }

  fs::path candidate = client_dir / relative;
  // The root "/" leaves relative empty, so candidate is the folder itself and goes straight to the
  // index check.
  if (!relative.empty() && is_file(candidate)) return found(candidate, path);
  // A folder may carry its own index.html (the root always does).
  std::error_code ec;
  if (fs::is_directory(candidate, ec) && is_file(candidate / "index.html"))
    return found(candidate / "index.html", "/index.html");

  StaticResolution missing;
  missing.status = 404;
  // Past here nothing exists at the path. Paths under "/_" and names with a dot, such as
  // "/assets/old.js", get a real 404 instead of the app page, while "/settings/profile" is
  // answered with index.html.
  if (path.rfind("/_", 0) == 0) return missing;
  if (last_segment.find('.') != std::string_view::npos) return missing;
  fs::path app = client_dir / "index.html";
  if (!is_file(app)) return missing;
  return found(app, "/index.html");
}

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A q-value as thousandths (0 to 1000); nullopt when it does not follow the grammar.
std::optional<int> parse_qvalue(std::string_view text) {
  // "0.5" gives 500, "1" and "1." give 1000, and "0.125" gives 125. "1.5" computes 1500 and is
  // refused, as are "0.1234" (longer than five characters) and ".5".
  if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
  int whole = text[0] - '0';
  int thousandths = 0;
  if (text.size() > 1) {
    if (text[1] != '.' || text.size() > 5) return std::nullopt;
    int scale = 100;
    for (char c : text.substr(2)) {
      if (c < '0' || c > '9') return std::nullopt;
      thousandths += (c - '0') * scale;
      scale /= 10;
    }
  }
  int q = whole * 1000 + thousandths;
  return q > 1000 ? std::nullopt : std::optional<int>(q);
}

// Trailing characters, a sign or a value beyond 64 bits give nullopt, so "12abc" is rejected
// rather than read as 12.
std::optional<std::uint64_t> parse_u64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ContentCoding choose_coding(std::string_view accept_encoding, bool have_brotli, bool have_gzip) {
  // With no compressed copy there is nothing to choose, so the header is not parsed.
  if (!have_brotli && !have_gzip) return ContentCoding::Identity;
  std::optional<int> brotli, gzip, any;
  std::string_view rest = accept_encoding;
  while (!rest.empty()) {
    auto comma = rest.find(',');
    std::string_view item = trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (item.empty()) continue;
    auto semi = item.find(';');
    std::string coding = lower(trim(item.substr(0, semi)));
    int q = 1000;
    if (semi != std::string_view::npos) {
      std::string_view param = trim(item.substr(semi + 1));
      if (param.size() < 2 || (param[0] != 'q' && param[0] != 'Q') || param[1] != '=') continue;
      auto parsed = parse_qvalue(trim(param.substr(2)));
      if (!parsed) continue;  // a coding with a broken weight is not offered
      q = *parsed;
    }
    // A coding named twice keeps its last weight, and codings other than these are ignored.
    if (coding == "br")
      brotli = q;
    else if (coding == "gzip" || coding == "x-gzip")
      gzip = q;
    else if (coding == "*")
      any = q;
  }
  // A coding not named takes the weight of "*", or 0 when there is none. With both copies,
  // "gzip;q=0.5, br;q=0" gives 0 and 500, so Gzip wins. "*;q=0.2" gives 200 each, and the tie goes
  // to Brotli. An empty header gives Identity.
  int q_brotli = have_brotli ? brotli.value_or(any.value_or(0)) : 0;
  int q_gzip = have_gzip ? gzip.value_or(any.value_or(0)) : 0;
  if (q_brotli > 0 && q_brotli >= q_gzip) return ContentCoding::Brotli;
  if (q_gzip > 0) return ContentCoding::Gzip;
  return ContentCoding::Identity;
}

RangeRequest parse_range(std::string_view header, std::uint64_t size) {
  RangeRequest whole;
  header = trim(header);
  // The unit is compared case-insensitively. Any other unit, a list of ranges or a spec without a
  // dash leaves range empty, which means the whole file.
  if (header.size() < 6 || lower(header.substr(0, 6)) != "bytes=") return whole;
  std::string_view spec = trim(header.substr(6));
  if (spec.find(',') != std::string_view::npos) return whole;
  auto dash = spec.find('-');
  if (dash == std::string_view::npos) return whole;
  std::string_view first_text = trim(spec.substr(0, dash));
  std::string_view last_text = trim(spec.substr(dash + 1));
  RangeRequest out;
  if (first_text.empty()) {
    // A suffix: the last N bytes.
    auto n = parse_u64(last_text);
    if (!n) return whole;
    // With size 1000, "bytes=-200" gives 800 to 999, and "bytes=-5000" is clamped to 0 to 999.
    // "bytes=-0", or any suffix of an empty file, is unsatisfiable.
    if (*n == 0 || size == 0) {
      out.unsatisfiable = true;
      return out;
    }
    std::uint64_t length = std::min(*n, size);
    out.range = ByteRange{size - length, size - 1};
    return out;
  }
  auto first = parse_u64(first_text);
  if (!first) return whole;
  // An open end runs to the last byte, and a stated end past it is clamped, so "bytes=900-2000" on
  // 1000 bytes gives 900 to 999. An end before the start makes the header ignored. A start at or
  // past the size, as in "bytes=1000-", is unsatisfiable, and an empty file lands there too.
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!last_text.empty()) {
    auto parsed = parse_u64(last_text);
    if (!parsed || *parsed < *first) return whole;
    last = std::min(*parsed, last);
  }
  if (*first >= size) {
    out.unsatisfiable = true;
    return out;
  }
  out.range = ByteRange{*first, last};
  return out;
}

std::string entity_tag(const fs::path& file) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec) return {};
  auto modified = fs::last_write_time(file, ec);
  if (ec) return {};
  // The tag is the size and the modification time's tick count in hexadecimal, in quotes, so a
  // change to either gives a new tag.
  auto ticks = static_cast<unsigned long long>(modified.time_since_epoch().count());
  char text[64];
  int n = std::snprintf(text, sizeof text, "\"%llx-%llx\"", static_cast<unsigned long long>(size),
                        ticks);
  return std::string(text, static_cast<size_t>(n));
}

bool none_match_hits(std::string_view if_none_match, std::string_view etag) {
  // An empty tag never matches, not even "*", so a representation whose tag could not be read is
  // never answered with 304.
  if (etag.empty()) return false;
  auto opaque = [](std::string_view tag) {
    tag = trim(tag);
    // Dropping the "W/" prefix on both sides makes W/"a" and "a" equal, which is the weak
    // comparison.
    if (tag.size() >= 2 && tag[0] == 'W' && tag[1] == '/') tag.remove_prefix(2);
    return tag;
  };
  std::string_view rest = if_none_match;
  while (!rest.empty()) {
    auto comma = rest.find(',');
    std::string_view tag = trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (tag == "*" || (!tag.empty() && opaque(tag) == opaque(etag))) return true;
  }
  return false;
}

namespace {

Response plain(unsigned status, std::string text) {
  Response r;
  r.status = status;
  r.content_type = "text/plain; charset=utf-8";
  r.body = std::move(text);
  return r;
}

// Reads `length` bytes from `offset`; false when the file cannot be read in full.
bool read_bytes(const fs::path& file, std::uint64_t offset, std::uint64_t length,
                std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // A read that stops short leaves gcount below length, so a file that shrank since its size was
  // taken reports failure.
  in.seekg(static_cast<std::streamoff>(offset));
  out.resize(static_cast<size_t>(length));
  in.read(out.data(), static_cast<std::streamsize>(length));
  return in.gcount() == static_cast<std::streamsize>(length);
}

struct Representation {
  fs::path file;
  // Points at a string literal, which is used both to mark the choice and as the Content-Encoding
  // value.
  const char* coding = nullptr;  // Content-Encoding, or null for identity
};

}  // namespace

Response serve_static_file(const fs::path& client_dir, const Request& request) {
  if (request.method != "GET" && request.method != "HEAD") {
    Response r = plain(405, "Method not allowed");
    r.headers.emplace_back("Allow", "GET, HEAD");
    return r;
  }
  if (request.path.empty()) return plain(400, "Bad request path");
  StaticResolution found = resolve_static(client_dir, request.path);
  if (found.status == 400) return plain(400, "Bad request path");
  if (found.status != 200) return plain(404, "Not found");

  // The copies sit beside the file with the suffix appended to the full name, such as app.js.br.
  const fs::path brotli_copy = found.file.string() + ".br";
  const fs::path gzip_copy = found.file.string() + ".gz";
  const bool have_brotli = is_file(brotli_copy);
  const bool have_gzip = is_file(gzip_copy);
  const bool varies = have_brotli || have_gzip;

  Response r;
  r.content_type = found.content_type;
  r.headers.emplace_back("Cache-Control", found.cache_control);
  r.headers.emplace_back("X-Content-Type-Options", "nosniff");
  // Vary is sent whenever a copy exists, including on 206 and 304 answers, because the same URL
  // can yield different bodies.
  if (varies) r.headers.emplace_back("Vary", "Accept-Encoding");

  // A range addresses the bytes of the file itself: compressed copies are never sliced.
  const std::string identity_tag = entity_tag(found.file);
  std::error_code ec;
  const std::uint64_t size = fs::file_size(found.file, ec);
  // Without a size or a tag, the file is treated as missing.
  if (ec || identity_tag.empty()) return plain(404, "Not found");
  r.headers.emplace_back("Accept-Ranges", "bytes");

  const std::string range_header = request.header("range");
  const std::string if_range = request.header("if-range");
  // If-Range must equal the identity tag exactly. Any other value, including a tag of a compressed
  // copy, drops the range and serves the whole representation.
  const bool range_applies =
      !range_header.empty() && (if_range.empty() || if_range == identity_tag);
  RangeRequest range = range_applies ? parse_range(range_header, size) : RangeRequest{};

  Representation chosen{found.file, nullptr};
  // Codings are chosen only for whole-file answers, so a 206 or 416 always carries identity bytes.
  if (!range.range && !range.unsatisfiable) {
    switch (choose_coding(request.header("accept-encoding"), have_brotli, have_gzip)) {
      case ContentCoding::Brotli:
        chosen = {brotli_copy, "br"};
        break;
      case ContentCoding::Gzip:
        chosen = {gzip_copy, "gzip"};
        break;
      case ContentCoding::Identity:
        break;
    }
  }
  // Each copy gets its own tag from its own size and time, so a cached gzip body cannot validate
  // as the Brotli one.
  const std::string etag = chosen.coding ? entity_tag(chosen.file) : identity_tag;
  if (!etag.empty()) r.headers.emplace_back("ETag", etag);

  const std::string if_none_match = request.header("if-none-match");
  // The 304 check comes before the range outcomes, so a matching tag wins over a 416 or 206.
  // content_type is cleared because a 304 carries no body.
  if (!if_none_match.empty() && none_match_hits(if_none_match, etag)) {
    r.status = 304;
    r.content_type.clear();
    return r;
  }
  if (range.unsatisfiable) {
    Response refused = plain(416, "Range not satisfiable");
    refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
    return refused;
  }
  if (range.range) {
    const auto [first, last] = *range.range;
    // Slices come from found.file, never from the chosen copy. Bytes 0 to 99 of 1000 read 100
    // bytes and send "bytes 0-99/1000".
    if (!read_bytes(found.file, first, last - first + 1, r.body)) return plain(404, "Not found");
    r.status = 206;
    r.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                std::to_string(last) + "/" + std::to_string(size));
    return r;
  }
  // A compressed copy is measured on its own, and a failure to size it leads to the same 404 as a
  // failed read.
  std::uint64_t length = chosen.coding ? fs::file_size(chosen.file, ec) : size;
  if (ec || !read_bytes(chosen.file, 0, length, r.body)) return plain(404, "Not found");
  if (chosen.coding) r.headers.emplace_back("Content-Encoding", chosen.coding);
  return r;
}

}  // namespace brisklane::http
