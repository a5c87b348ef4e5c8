// Include as "storage/thumbnail.hpp"; part of the CMake target brisklane_storage.
// Small preview pictures of stored JPEG and PNG images, for file records whose uploader did not
// send one (the web client makes its own; other clients and the API may not).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brisklane::storage {

inline constexpr int kThumbnailSide = 320;  // the longer side, in pixels, at most

// The picture in `file`, scaled to fit kThumbnailSide, as a JPEG data address
// ("data:image/jpeg;base64,..."). Nullopt when the media type is not JPEG or PNG, or the file
// cannot be read as one, or it is too large to decode here.
std::optional<std::string> make_thumbnail(const std::filesystem::path& file,
                                          std::string_view content_type);

}  // namespace brisklane::storage
