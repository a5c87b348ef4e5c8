/*
 * Turns GET/HEAD and PUT requests under the files prefix into storage operations. Each path is
 * first checked as an ObjectKey, then its signed query is checked with the storage key, and only
 * then is the object store consulted. Downloads accept either a valid download grant or, with no
 * signature at all, the caller's member_may_read. Uploads require a valid upload grant and hand
 * the body to an UploadSink, which counts bytes against the limit and commits the writer at the
 * end. Every refusal is a no-store plain-text answer.
 */
#include "storage/transfers.hpp"

#include <charconv>

#include "config/log.hpp"
#include "http/static_files.hpp"
#include "storage/media_type.hpp"

namespace brisklane::storage {

namespace {

http::Response text_answer(unsigned status, std::string text) {
  http::Response r;
  r.status = status;
  r.content_type = "text/plain; charset=utf-8";
  r.body = std::move(text);
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

// Assumes the request path begins with kFilesPrefix; the rest is the storage path.
std::string_view path_in(const http::Request& request) {
  return std::string_view(request.path).substr(kFilesPrefix.size());
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// Whole mebibytes, rounded down: 10485760 gives "10 MiB", 1572864 gives "1 MiB" and 1000 gives
// "1000 bytes".
std::string mebibytes(std::uint64_t bytes) {
  std::uint64_t mib = bytes / (1024 * 1024);
  return mib > 0 ? std::to_string(mib) + " MiB" : std::to_string(bytes) + " bytes";
}

http::Response too_large(const FileStorage& storage) {
  return text_answer(413, "The file is larger than the upload limit of " +
                              mebibytes(storage.settings.upload_limit));
}

// With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is returned.
std::string last_segment(std::string_view path) {
  return std::string(path.substr(path.rfind('/') + 1));
}

// Writes an upload's body to the store, counting it against the limit.
class UploadSink : public http::BodySink {
 public:
  UploadSink(const FileStorage& storage, std::unique_ptr<ObjectWriter> writer, std::string path)
      : storage_(storage), writer_(std::move(writer)), path_(std::move(path)) {}

  std::optional<http::Response> write(std::string_view piece) override {
    // Counted before appending, so the piece that crosses the limit is never written. This also
    // catches bodies whose Content-Length was absent or unreadable.
    received_ += piece.size();
    if (received_ > storage_.settings.upload_limit) return too_large(storage_);
    if (!writer_->append(piece)) {
      log::error("could not write an upload to " + path_);
      return text_answer(507, "The file could not be stored: the storage is full or failing");
    }
    return std::nullopt;
  }

  http::Response finish() override {
    // Nothing is visible until commit returns Stored, and a sink dropped before finish takes its
    // writer, and the partial object, with it.
    switch (writer_->commit()) {
      case ObjectWriter::Commit::Stored:
        return text_answer(200, "Stored");
      case ObjectWriter::Commit::Exists:
        return text_answer(409, "A file is already stored at this path");
      case ObjectWriter::Commit::Failed:
        break;
    }
    log::error("could not finish an upload to " + path_);
    return text_answer(507, "The file could not be stored: the storage is full or failing");
  }

 private:
  const FileStorage& storage_;
  std::unique_ptr<ObjectWriter> writer_;
  std::string path_;
  std::uint64_t received_ = 0;
};

http::StreamAcceptance refused(http::Response answer) {
  http::StreamAcceptance out;
  out.refusal = std::move(answer);
  return out;
}

std::optional<std::uint64_t> declared_length(const http::Request& head) {
  std::string text = head.header("content-length");
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts no sign, space or trailing text. Such a header counts as absent, and only
  // the byte count in UploadSink then enforces the limit.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

http::Response serve_stored_file(const FileStorage& storage, const TransferAccess& access,
                                 const http::Request& request, std::int64_t now) {
  KeyCheck checked = parse_object_key(path_in(request));
  if (!checked.key) return text_answer(400, checked.error);
  const ObjectKey& key = *checked.key;

  DownloadGrant grant;
  // A valid signature alone grants reading. Only a request with no sig at all falls back to the
  // member check, and an unset member_may_read refuses it.
  switch (check_download(storage.key, key.path, request.query, now, grant)) {
    case GrantCheck::Valid:
      break;
    case GrantCheck::Unsigned:
      if (!access.member_may_read || !access.member_may_read(request, key))
        return text_answer(403, "You do not have access to this file");
      break;
    case GrantCheck::Expired:
      return text_answer(403, "This download address has expired");
    case GrantCheck::Malformed:
    case GrantCheck::BadSignature:
      return text_answer(403, "The download address is not valid");
  }

  auto object = storage.objects->find(key);
  if (!object) return text_answer(404, "No file is stored at this address");

  http::Response r;
  r.content_type = served_type(object->content_type);
  const bool in_place = shown_in_place(object->content_type);
  r.headers.emplace_back(
      "Content-Disposition",
      content_disposition(in_place,
                          grant.filename.empty() ? last_segment(key.path) : grant.filename));
  r.headers.emplace_back("X-Content-Type-Options", "nosniff");
  // Should a browser open a download anyway, nothing in it runs. Types shown in place keep
  // their viewers (a sandbox would block the PDF viewer); nosniff keeps them what they claim.
  if (!in_place) r.headers.emplace_back("Content-Security-Policy", "sandbox; default-src 'none'");
  // Access may end at any time, so every use asks again (cheaply, with the entity tag).
  r.headers.emplace_back("Cache-Control", "private, no-cache");
  r.headers.emplace_back("Accept-Ranges", "bytes");
  const std::string etag = http::entity_tag(object->file);
  if (!etag.empty()) r.headers.emplace_back("ETag", etag);

  const std::string if_none_match = request.header("if-none-match");
  // A 304 carries the headers set above but no type and no body.
  if (!if_none_match.empty() && http::none_match_hits(if_none_match, etag)) {
    r.status = 304;
    r.content_type.clear();
    return r;
  }
  const std::string range_header = request.header("range");
  const std::string if_range = request.header("if-range");
  // If-Range must equal the entity tag exactly. When it differs, the range is ignored and the
  // whole file is sent.
  const bool range_applies = !range_header.empty() && (if_range.empty() || if_range == etag);
  http::RangeRequest range =
      range_applies ? http::parse_range(range_header, object->size) : http::RangeRequest{};
  if (range.unsatisfiable) {
    http::Response refusal = text_answer(416, "Range not satisfiable");
    refusal.headers.emplace_back("Content-Range", "bytes */" + std::to_string(object->size));
    return refusal;
  }
  // Both ends are inclusive. For first 0 and last 99 of a 1000-byte file, the body is 100 bytes
  // and Content-Range reads "bytes 0-99/1000".
  if (range.range) {
    const auto [first, last] = *range.range;
    r.status = 206;
    r.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                std::to_string(last) + "/" +
                                                std::to_string(object->size));
    r.file = http::FileBody{object->file, first, last - first + 1};
    return r;
  }
  r.file = http::FileBody{object->file, 0, object->size};
  return r;
}

http::StreamAcceptance accept_upload(FileStorage& storage, const TransferAccess& access,
                                     const http::Request& head, std::int64_t now) {
  KeyCheck checked = parse_object_key(path_in(head));
  if (!checked.key) return refused(text_answer(400, checked.error));
  const ObjectKey& key = *checked.key;

  UploadGrant grant;
  switch (check_upload(storage.key, key.path, head.query, now, grant)) {
    case GrantCheck::Valid:
      break;
    case GrantCheck::Unsigned:
      return refused(text_answer(403, "Files are stored only through a signed upload address"));
    case GrantCheck::Expired:
      return refused(text_answer(403, "This upload address has expired"));
    case GrantCheck::Malformed:
    case GrantCheck::BadSignature:
      return refused(text_answer(403, "The upload address is not valid"));
  }
  // Compared byte for byte after trimming spaces and tabs. "image/png; charset=x" does not match a
  // grant for "image/png", and a grant with an empty type accepts only a header that trims to
  // nothing.
  if (trimmed(head.header("content-type")) != grant.content_type)
    return refused(
        text_answer(403, "The Content-Type must be the one the upload address was signed for: \"" +
                             grant.content_type + "\""));
  // An unset uploader_may_write refuses every upload.
  if (!access.uploader_may_write || !access.uploader_may_write(grant.uploader, key))
    return refused(text_answer(403, "You may no longer store files for this team"));
  auto length = declared_length(head);
  // A declared length over the limit is refused before any byte is read; an undeclared one is
  // caught while streaming.
  if (length && *length > storage.settings.upload_limit) return refused(too_large(storage));
  // An early 409 for the common case. A race between this check and commit still ends as Exists
  // from the writer.
  if (storage.objects->find(key))
    return refused(text_answer(409, "A file is already stored at this path"));
  auto writer = storage.objects->begin(key, grant.content_type, grant.uploader);
  if (!writer)
    return refused(
        text_answer(507, "The file could not be stored: the storage is full or failing"));
  http::StreamAcceptance accepted;
  accepted.sink = std::make_unique<UploadSink>(storage, std::move(writer), key.path);
  return accepted;
}

}  // namespace brisklane::storage
