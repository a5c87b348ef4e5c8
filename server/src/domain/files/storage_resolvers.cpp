#include "domain/files/storage_resolvers.hpp"

#include "domain/files/object_access.hpp"
#include "domain/files/records.hpp"
#include "storage/media_type.hpp"

namespace brisklane::domain::files {

using gql::ResolveInfo;

namespace {

storage::ObjectKey checked_key(const std::string& path) {
  storage::KeyCheck checked = storage::parse_object_key(path);
  if (!checked.key) throw bad_input(checked.error);
  return std::move(*checked.key);
}

json signed_upload_url(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  storage::FileStorage& storage = storage_of(info);
  storage::ObjectKey key = checked_key(text_arg(info, "filename"));
  std::string type = text_arg(info, "filetype");
  if (!storage::acceptable_media_type(type))
    throw bad_input("The file type is not a valid media type");
  if (!may_store_at(db, me, key)) throw forbidden("You may not store files at this path");
  if (storage.objects->find(key)) throw bad_input("A file is already stored at this path");
  return {{"original", storage::signed_upload_address(storage, key.path, type, me,
                                                      store::epoch_seconds_now())}};
}

// The signed address of the object a file record stores, or null when it has none (still
// uploading, or kept elsewhere: then its own address, when it has one).
json download_address(storage::FileStorage& storage, const store::Row& file,
                      const std::string& basis) {
  std::string location = store::text(file, "location");
  storage::KeyCheck checked = storage::parse_object_key(location);
  if (checked.key && storage.objects->find(*checked.key))
    return storage::signed_download_address(storage, checked.key->path, store::text(file, "name"),
                                            basis, store::epoch_seconds_now());
  auto url = store::optional_text(file, "url");
  if (url && !url->empty()) return *url;
  return nullptr;
}

// Answered without a session for shared files: the public file page asks it. A visitor's
// address works only while the file stays shared; a member's, while the file exists.
json signed_download_public_url(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = db_of(info);
  std::string id = text_arg(info, "file");
  auto file = db.query_one("SELECT * FROM files WHERE id = ?", {id});
  if (!file) throw forbidden("File not found");
  if (ctx.user_id) {
    const std::string& me = *ctx.user_id;
    if (db.query_one(std::string("SELECT 1 FROM files f WHERE f.id = ? AND ") + kVisibleFile,
                     {id, me, me, me, me, me}))
      return download_address(storage_of(info), *file, download_basis(Basis::MemberFile, id));
  }
  if (!store::boolean(*file, "shared")) throw forbidden("File not found");
  return download_address(storage_of(info), *file, download_basis(Basis::SharedFile, id));
}

json signed_download_public_url_doc(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = db_of(info);
  storage::FileStorage& storage = storage_of(info);
  auto path = storage::path_of_address(text_arg(info, "url"));
  if (!path) throw bad_input("This is not the address of a stored file");
  storage::ObjectKey key = checked_key(*path);
  std::string basis;
  if (ctx.user_id && may_read_object(db, *ctx.user_id, key))
    basis = download_basis(Basis::Member, *ctx.user_id);
  else if (key.segments.size() >= 5 && shown_by_shared_document(db, key.segments[3], key))
    basis = download_basis(Basis::SharedDocument, key.segments[3]);
  else
    throw forbidden("File not found");
  if (!storage.objects->find(key)) return nullptr;
  return storage::signed_download_address(storage, key.path, "", basis, store::epoch_seconds_now());
}

}  // namespace

void bind_storage_resolvers(Binder& area) {
  area.field("Query", "signedUploadURL", signed_upload_url);
  area.field("Query", "signedDownloadPublicURL", signed_download_public_url);
  area.field("Query", "signedDownloadPublicURLDoc", signed_download_public_url_doc);
  // Suggestions would come from an outside picture library, and this service asks nothing of
  // anyone outside: the client hears so plainly instead of an empty list.
  area.field("Query", "suggestPics", [](const ResolveInfo& info) -> json {
    caller_of(info);
    throw not_configured("Picture suggestions are not configured on this service");
  });
}

}  // namespace brisklane::domain::files
