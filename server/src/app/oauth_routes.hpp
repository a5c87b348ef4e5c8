#pragma once

#include <cstdint>

#include "app/graphql_app.hpp"
#include "http/server.hpp"

namespace brisklane::app {

inline constexpr const char* kOAuthFlowCookie = "oauth-flow";

// GET /api/oauth/<provider>/start and /callback; 404 for any other /api/ path.
http::Response handle_oauth(GraphqlApp& app, const http::Request& request);

}  // namespace brisklane::app
