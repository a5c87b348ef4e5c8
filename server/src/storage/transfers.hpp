// Include as "storage/transfers.hpp"; part of the CMake target brisklane_storage.
// The HTTP side of stored files: the signed PUT that stores an object, streamed to disk as it
// arrives, and the GET that streams it back with byte ranges, entity tags and the media type
// it was stored with. Who may read or write is asked of the caller's functions, so this layer
// knows nothing of teams or sessions.
#pragma once

#include <functional>
#include <string>

#include "http/server.hpp"
#include "storage/file_storage.hpp"

namespace brisklane::storage {

struct TransferAccess {
  // Whether the request's signed-in user (its session cookie) may read the object.
  std::function<bool(const http::Request&, const ObjectKey&)> member_may_read;
  // Whether the uploader named in a genuine upload grant may still store under the key (the
  // grant may have been made before they left the team).
  std::function<bool(const std::string& uploader, const ObjectKey&)> uploader_may_write;
};

// Answers GET and HEAD under /files/: 200, 206, 304, 400, 403, 404 or 416.
http::Response serve_stored_file(const FileStorage& storage, const TransferAccess& access,
                                 const http::Request& request, std::int64_t now);

// Checks a PUT's head against its upload grant and the limits, and on success returns the
// sink that writes its body to the store; refusals are 400, 403, 409 and 413 with a text.
http::StreamAcceptance accept_upload(FileStorage& storage, const TransferAccess& access,
                                     const http::Request& head, std::int64_t now);

}  // namespace brisklane::storage
