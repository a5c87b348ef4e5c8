// Include as "storage/object_key.hpp"; part of the CMake target brisklane_storage.
// Storage paths as the client names them ("<team id>/<space id>/files/<code>", ...), checked
// strictly before any of them reaches the disk or a signature.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisklane::storage {

inline constexpr std::size_t kMaxKeyLength = 512;
inline constexpr std::size_t kMaxSegmentLength = 128;
inline constexpr std::size_t kMaxSegments = 12;

// A checked storage path: 2 to kMaxSegments segments of letters, digits, '-', '_' and '.'
// (never first, so no "." or ".." and no hidden names), the first one a team's id.
struct ObjectKey {
  std::string path;  // the segments joined by '/'
  std::vector<std::string> segments;

  const std::string& team() const { return segments.front(); }
};

struct KeyCheck {
  std::optional<ObjectKey> key;
  std::string error;  // why the path was refused, for the caller to show
};

// Checks a storage path; on refusal `key` is empty and `error` says why.
KeyCheck parse_object_key(std::string_view path);

}  // namespace brisklane::storage
