/*
 * Checks and classifies media types and builds Content-Disposition headers. acceptable_media_type
 * limits what an upload may declare. shown_in_place, served_type and content_disposition decide
 * how a stored object is served.
 */
#include "storage/media_type.hpp"

#include <cctype>

#include "input/percent_encoding.hpp"

namespace brisklane::storage {

namespace {

// Keeps the part before ';', drops trailing spaces and lowercases it: "Text/HTML ; charset=x"
// becomes "text/html".
std::string lower_essence(std::string_view type) {
  std::string out(type.substr(0, type.find(';')));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool token_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$&-^_.+").find(c) != std::string_view::npos;
}

}  // namespace

bool acceptable_media_type(std::string_view type) {
  // An empty type is allowed; served_type then serves it as application/octet-stream.
  if (type.empty()) return true;
  if (type.size() > 255) return false;
  // Only printable ASCII passes, which rules out CR, LF and other control characters in a header
  // value.
  for (char c : type)
    if (c < 0x20 || c > 0x7e) return false;
  // Only the part before ';' is checked for shape; parameters are limited just by the length and
  // printable checks.
  std::string_view essence = type.substr(0, type.find(';'));
  auto slash = essence.find('/');
  // "text" with no slash and "/plain" with an empty main type are both refused.
  if (slash == std::string_view::npos || slash == 0) return false;
  std::string_view main = essence.substr(0, slash);
  std::string_view sub = essence.substr(slash + 1);
  while (!sub.empty() && sub.back() == ' ') sub.remove_suffix(1);
  if (sub.empty()) return false;
  for (char c : main)
    if (!token_char(c)) return false;
  for (char c : sub)
    if (!token_char(c)) return false;
  return true;
}

bool shown_in_place(std::string_view type) {
  std::string essence = lower_essence(type);
  // image/svg+xml is served as an attachment even though it starts with "image/".
  if (essence == "image/svg+xml") return false;
  for (const char* prefix : {"image/", "audio/", "video/"})
    if (essence.rfind(prefix, 0) == 0) return true;
  return essence == "application/pdf" || essence == "text/plain";
}

std::string served_type(std::string_view stored) {
  return stored.empty() ? "application/octet-stream" : std::string(stored);
}

// The plain filename replaces non-ASCII bytes, quotes and backslashes with '_': "résumé \"a\".pdf"
// becomes "r__sum__ _a_.pdf". filename* carries the original bytes percent-encoded as UTF-8.
std::string content_disposition(bool in_place, std::string_view filename) {
  std::string out = in_place ? "inline" : "attachment";
  if (filename.empty()) return out;
  std::string ascii;
  for (char c : filename) {
    auto u = static_cast<unsigned char>(c);
    ascii.push_back(u < 0x20 || u > 0x7e || c == '"' || c == '\\' ? '_' : c);
  }
  out += "; filename=\"" + ascii + "\"; filename*=UTF-8''" +
         input::percent_encode(filename, "!#$&+-.^_`|~");
  return out;
}

}  // namespace brisklane::storage
