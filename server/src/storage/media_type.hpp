// Include as "storage/media_type.hpp"; part of the CMake target brisklane_storage.
// Media types of uploaded files: which ones may be signed, and how each is handed back.
#pragma once

#include <string>
#include <string_view>

namespace brisklane::storage {

// "type/subtype" with optional parameters, in printable ASCII, at most 255 characters; the
// empty text (the browser knew no type) is accepted too.
bool acceptable_media_type(std::string_view type);

// Whether a browser may show the type in place without running anything from it: pictures
// (not SVG), audio, video, PDF and plain text. Every other type is offered as a download, so
// an uploaded page or script never runs under the service's own origin.
bool shown_in_place(std::string_view type);

// The Content-Type to answer with: the stored type, or application/octet-stream without one.
std::string served_type(std::string_view stored);

// A Content-Disposition value ("inline" or "attachment") naming `filename`, with an ASCII
// fallback and the exact UTF-8 name (RFC 6266).
std::string content_disposition(bool in_place, std::string_view filename);

}  // namespace brisklane::storage
