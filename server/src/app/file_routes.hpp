#pragma once

#include "app/graphql_app.hpp"
#include "http/server.hpp"
#include "storage/file_storage.hpp"

namespace brisklane::app {

// GET and HEAD of stored files: a valid download signature, or the session of a member the
// file area lets read the object.
http::HttpRoute file_download_route(GraphqlApp& app, const storage::FileStorage& storage);
// The signed PUT that stores an object, while its uploader still belongs to the path's team.
http::StreamRoute file_upload_route(GraphqlApp& app, storage::FileStorage& storage);

}  // namespace brisklane::app
