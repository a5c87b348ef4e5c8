#include "app/calendar_feed_route.hpp"

#include "domain/events/calendar_feed.hpp"

namespace brisklane::app {

bool is_calendar_feed_path(std::string_view path) {
  return path.rfind(domain::events::kFeedPath, 0) == 0;
}

http::Response calendar_feed_response(GraphqlApp& app, const http::Request& request) {
  http::Response r;
  if (request.method != "GET" && request.method != "HEAD") {
    r.status = 405;
    r.content_type = "text/plain; charset=utf-8";
    r.body = "Method not allowed";
    r.headers.emplace_back("Allow", "GET, HEAD");
    return r;
  }
  std::string token(
      std::string_view(request.path).substr(std::string_view(domain::events::kFeedPath).size()));
  auto text = domain::events::calendar_feed_text(app.services.db, token);
  // The secret is the whole credential: keep the address out of caches shared with others and
  // out of the Referer of anything the calendar links to.
  r.headers.emplace_back("Cache-Control", "private, max-age=300");
  r.headers.emplace_back("Referrer-Policy", "no-referrer");
  if (!text) {
    r.status = 404;
    r.content_type = "text/plain; charset=utf-8";
    r.body = "There is no calendar at this address.";
    return r;
  }
  r.content_type = "text/calendar; charset=utf-8";
  if (request.method == "GET") r.body = std::move(*text);
  return r;
}

}  // namespace brisklane::app
