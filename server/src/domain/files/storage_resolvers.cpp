#include "domain/files/storage_resolvers.hpp"

#include "domain/files/object_access.hpp"
#include "domain/files/records.hpp"
#include "storage/media_type.hpp"

namespace brisklane::domain::files {

using gql::ResolveInfo;
using reads::json;

namespace {

std::string text_arg(const ResolveInfo& info, const char* name) {
  auto it = info.args.find(name);
  return it != info.args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

storage::ObjectKey checked_key(const std::string& path) {
  storage::KeyCheck checked = storage::parse_object_key(path);
  if (!checked.key) throw reads::bad_input(checked.error);
  return std::move(*checked.key);
}

json signed_upload_url(storage::FileStorage& storage, const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  storage::ObjectKey key = checked_key(text_arg(info, "filename"));
  std::string type = text_arg(info, "filetype");
  if (!storage::acceptable_media_type(type))
    throw reads::bad_input("The file type is not a valid media type");
  if (!may_store_at(caller.db, caller.id, key))
    throw reads::not_found("You may not store files at this path");
  if (storage.objects->find(key)) throw reads::bad_input("A file is already stored at this path");
  return {{"original", storage::signed_upload_address(storage, key.path, type, caller.id,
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
json signed_download_public_url(storage::FileStorage& storage, const ResolveInfo& info) {
  auto& ctx = info.context<RequestContext>();
  auto& db = ctx.services->db;
  std::string id = text_arg(info, "file");
  auto file = db.query_one("SELECT * FROM files WHERE id = ?", {id});
  bool allowed = file && store::boolean(*file, "shared");
  if (file && !allowed && ctx.user_id) {
    const std::string& me = *ctx.user_id;
    allowed = db.query_one(std::string("SELECT 1 FROM files f WHERE f.id = ? AND ") + kVisibleFile,
                           {id, me, me, me, me, me})
                  .has_value();
  }
  if (!allowed) throw reads::not_found("File not found");
  return download_address(storage, *file);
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

json signed_download_public_url_doc(storage::FileStorage& storage, const ResolveInfo& info) {
  auto& ctx = info.context<RequestContext>();
  auto& db = ctx.services->db;
  auto path = storage::path_of_address(text_arg(info, "url"));
  if (!path) throw reads::bad_input("This is not the address of a stored file");
  storage::ObjectKey key = checked_key(*path);
  bool allowed =
      (ctx.user_id && may_read_object(db, *ctx.user_id, key)) || shown_by_shared_document(db, key);
  if (!allowed) throw reads::not_found("File not found");
  if (!storage.objects->find(key)) return nullptr;
  return storage::signed_download_address(storage, key.path, "", store::epoch_seconds_now());
}

}  // namespace

void bind_storage_resolvers(gql::Schema& schema, storage::FileStorage& storage) {
  schema.resolve("Query", "signedUploadURL",
                 [&storage](const ResolveInfo& info) { return signed_upload_url(storage, info); });
  schema.resolve("Query", "signedDownloadPublicURL", [&storage](const ResolveInfo& info) {
    return signed_download_public_url(storage, info);
  });
  schema.resolve("Query", "signedDownloadPublicURLDoc", [&storage](const ResolveInfo& info) {
    return signed_download_public_url_doc(storage, info);
  });
  // No picture service is configured: there is nothing to suggest, and nothing is asked of
  // anyone outside.
  schema.resolve("Query", "suggestPics", [](const ResolveInfo& info) {
    reads::caller_of(info);
    return json::array();
  });
}

}  // namespace brisklane::domain::files
