/*
 * Builds the stored-file download and upload routes around one set of access rules. A reader must
 * be signed in and allowed by the files area to read the object key; an uploader must be allowed
 * to store at the key. Each route reads the current time on every request and holds storage and
 * app by reference.
 */
#include "app/file_routes.hpp"

#include "domain/files/object_access.hpp"
#include "storage/transfers.hpp"

namespace brisklane::app {

namespace {

storage::TransferAccess access_rules(GraphqlApp& app) {
  storage::TransferAccess access;
  access.member_may_read = [&app](const http::Request& request, const storage::ObjectKey& key) {
    domain::RequestContext ctx = make_context(app, request);
    // Without a signed-in user, reading is refused without a database check.
    return ctx.user_id && domain::files::may_read_object(app.services.db, *ctx.user_id, key);
  };
  access.uploader_may_write = [&app](const std::string& uploader, const storage::ObjectKey& key) {
    return domain::files::may_store_at(app.services.db, uploader, key);
  };
  return access;
}

}  // namespace

http::HttpRoute file_download_route(GraphqlApp& app, const storage::FileStorage& storage) {
  return [&storage, access = access_rules(app)](const http::Request& request) {
    return storage::serve_stored_file(storage, access, request, store::epoch_seconds_now());
  };
}

http::StreamRoute file_upload_route(GraphqlApp& app, storage::FileStorage& storage) {
  return [&storage, access = access_rules(app)](const http::Request& head) {
    return storage::accept_upload(storage, access, head, store::epoch_seconds_now());
  };
}

}  // namespace brisklane::app
