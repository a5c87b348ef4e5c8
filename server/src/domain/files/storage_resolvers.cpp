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
json download_address(storage::FileStorage& storage, const store::Row& file) {
  std::string location = store::text(file, "location");
  storage::KeyCheck checked = storage::parse_object_key(location);
  if (checked.key && storage.objects->find(*checked.key))
    return storage::signed_download_address(storage, checked.key->path, store::text(file, "name"),
                                            store::epoch_seconds_now());
  auto url = store::optional_text(file, "url");
  if (url && !url->empty()) return *url;
  return nullptr;
}

// Answered without a session for shared files: the public file page asks it.
json signed_download_public_url(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = db_of(info);
  std::string id = text_arg(info, "file");
  auto file = db.query_one("SELECT * FROM files WHERE id = ?", {id});
  bool allowed = file && store::boolean(*file, "shared");
  if (file && !allowed && ctx.user_id) {
    const std::string& me = *ctx.user_id;
    allowed = db.query_one(std::string("SELECT 1 FROM files f WHERE f.id = ? AND ") + kVisibleFile,
                           {id, me, me, me, me, me})
                  .has_value();
  }
  if (!allowed) throw forbidden("File not found");
  return download_address(storage_of(info), *file);
}

// A public document shows the pictures it holds: a visitor may have an object of a shared
// document's room signed when that document's content refers to it.
bool shown_by_shared_document(store::Database& db, const storage::ObjectKey& key) {
  const auto& s = key.segments;
  if (s.size() < 5 || s[1] != "docs") return false;
  return db
      .query_one(
          "SELECT 1 FROM walls WHERE id = ? AND team_id = ? AND shared = 1 AND "
          "instr(description, ?) > 0",
          {s[3], key.team(), key.path})
      .has_value();
}

json signed_download_public_url_doc(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = db_of(info);
  storage::FileStorage& storage = storage_of(info);
  auto path = storage::path_of_address(text_arg(info, "url"));
  if (!path) throw bad_input("This is not the address of a stored file");
  storage::ObjectKey key = checked_key(*path);
  bool allowed =
      (ctx.user_id && may_read_object(db, *ctx.user_id, key)) || shown_by_shared_document(db, key);
  if (!allowed) throw forbidden("File not found");
  if (!storage.objects->find(key)) return nullptr;
  return storage::signed_download_address(storage, key.path, "", store::epoch_seconds_now());
}

}  // namespace

void bind_storage_resolvers(Binder& area) {
  area.field("Query", "signedUploadURL", signed_upload_url);
  area.field("Query", "signedDownloadPublicURL", signed_download_public_url);
  area.field("Query", "signedDownloadPublicURLDoc", signed_download_public_url_doc);
  // No picture service is configured: there is nothing to suggest, and nothing is asked of
  // anyone outside.
  area.field("Query", "suggestPics", [](const ResolveInfo& info) {
    caller_of(info);
    return json::array();
  });
}

}  // namespace brisklane::domain::files
