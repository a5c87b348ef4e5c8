/*
 * Checks a client's storage path segment by segment and, on success, returns an ObjectKey holding
 * both the original text and its segments. Any refusal returns a KeyCheck with no key and a
 * message for the caller.
 */
#include "storage/object_key.hpp"

namespace brisklane::storage {

namespace {

bool safe_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

// A team id here is exactly 24 lowercase hexadecimal digits, so uppercase digits are refused.
bool is_team_id(std::string_view s) {
  if (s.size() != 24) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

KeyCheck refuse(std::string why) {
  return KeyCheck{std::nullopt, std::move(why)};
}

}  // namespace

KeyCheck parse_object_key(std::string_view path) {
  if (path.empty()) return refuse("The storage path is empty");
  if (path.size() > kMaxKeyLength) return refuse("The storage path is too long");
  ObjectKey key;
  std::string_view rest = path;
  // Each pass takes the text up to the next slash. A leading, trailing or doubled slash yields an
  // empty segment and is refused, so "a//b" and "a/" never pass.
  while (true) {
    auto slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    if (segment.empty()) return refuse("The storage path has an empty segment");
    if (segment.size() > kMaxSegmentLength) return refuse("A storage path segment is too long");
    if (segment.front() == '.') return refuse("A storage path segment may not start with a dot");
    for (char c : segment)
      if (!safe_char(c))
        return refuse(
            "A storage path may hold only letters, digits, '-', '_' and '.' between slashes");
    key.segments.emplace_back(segment);
    if (key.segments.size() > kMaxSegments) return refuse("The storage path is too deep");
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  if (key.segments.size() < 2) return refuse("The storage path must start with a team");
  if (!is_team_id(key.segments.front())) return refuse("The storage path must start with a team");
  key.path = std::string(path);
  return KeyCheck{std::move(key), {}};
}

}  // namespace brisklane::storage
