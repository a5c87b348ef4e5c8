#pragma once

#include "app/graphql_app.hpp"
#include "http/server.hpp"

namespace brisklane::app {

// Whether the path is a calendar feed address.
bool is_calendar_feed_path(std::string_view path);
// GET and HEAD of a calendar feed: the iCalendar text when the address's secret is current,
// "Not found" otherwise, the same for a wrong and a revoked secret.
http::Response calendar_feed_response(GraphqlApp& app, const http::Request& request);

}  // namespace brisklane::app
