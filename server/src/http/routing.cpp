/*
 * Decides how each HTTP request is answered, apart from the socket layer. route_http sorts
 * requests by path and method through several stages: OPTIONS preflights for API, GraphQL and file
 * paths; a cross-site POST refusal; deferred API and GraphQL handlers that answer later through a
 * callback; immediate handlers; and static files as the fallback. route_stream and route_upgrade
 * do the same job for streamed file uploads and WebSocket upgrades, turning handler exceptions
 * into logged 500 answers. HTTP answers pass through add_cors, which adds headers only for an
 * allowed cross-origin request.
 */
#include "http/routing.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "config/log.hpp"
#include "http/static_files.hpp"

namespace brisklane::http {

// Linear scan returning the first match. Names are compared exactly, so a match needs the stored
// name in the same case as lower_name. A missing header gives an empty string.
std::string Request::header(std::string_view lower_name) const {
  for (const auto& [name, value] : headers)
    if (name == lower_name) return value;
  return {};
}

// Splits at the last colon so IPv6 hosts keep theirs: "[::1]:8080" gives host ::1 and port 8080.
// It fails on no colon, an empty port or host, a non-digit, or a port above 65535, and then leaves
// host and port untouched.
bool split_listen_address(const std::string& text, std::string& host, unsigned short& port) {
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) return false;
  std::string h = text.substr(0, colon);
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  if (h.empty()) return false;
  unsigned long p = 0;
  for (char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9') return false;
    p = p * 10 + static_cast<unsigned long>(c - '0');
    // Checked after every digit, so a long digit string stops before p can overflow.
    if (p > 65535) return false;
  }
  host = h;
  port = static_cast<unsigned short>(p);
  return true;
}

// An empty Origin passes. Otherwise the origin must exactly equal the Host header under http or
// https, the configured public origin, or one of the extra origins.
bool origin_allowed(const ServerSettings& settings, std::string_view origin,
                    std::string_view host_header) {
  if (origin.empty()) return true;  // not a browser, or a same-origin GET
  if (!host_header.empty()) {
    std::string own(host_header);
    if (origin == "http://" + own || origin == "https://" + own) return true;
  }
  if (!settings.public_origin.empty() && origin == settings.public_origin) return true;
  for (const auto& extra : settings.extra_origins)
    if (origin == extra) return true;
  return false;
}

namespace {

// Builds the error body by hand, escaping quotes and backslashes in the message.
std::string json_error(std::string_view message) {
  std::string escaped;
  for (char c : message) {
    if (c == '"' || c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return "{\"errors\":[{\"message\":\"" + escaped + "\"}]}";
}

bool is_api_path(std::string_view path) {
  // Matches /api and anything under /api/, but not a path such as /apiary.
  return path == "/api" || path.rfind("/api/", 0) == 0;
}
bool is_graphql_path(std::string_view path) {
  // Both the root and /graphql count here. route_http treats them as GraphQL only for methods
  // other than GET and HEAD, so GET / falls through to static files.
  return path == "/" || path == "/graphql";
}
bool is_collaboration_path(std::string_view path) {
  return path.rfind("/collaboration/", 0) == 0;
}
// Stored files: the client's CDN addresses and the signed upload and download addresses.
bool is_files_path(std::string_view path) {
  return path.rfind("/files/", 0) == 0;
}

// Same-origin and disallowed origins get no headers. An allowed foreign origin is echoed back with
// credentials allowed, plus Vary: Origin because the answer depends on that header.
void add_cors(const ServerSettings& settings, const std::string& origin, const std::string& host,
              Response& res) {
  if (origin.empty()) return;
  if (origin == "http://" + host || origin == "https://" + host) return;  // same origin
  if (!origin_allowed(settings, origin, host)) return;
  res.headers.emplace_back("Access-Control-Allow-Origin", origin);
  res.headers.emplace_back("Access-Control-Allow-Credentials", "true");
  res.headers.emplace_back("Vary", "Origin");
}

// Paths listed in cross_site_post_paths are exempt from the 403 cross-site refusal in route_http.
bool checks_cross_site_posts_itself(const ServerSettings& settings, const Request& req) {
  const auto& paths = settings.cross_site_post_paths;
  return std::find(paths.begin(), paths.end(), req.path) != paths.end();
}

// Adds the CORS headers to the answers of a streamed body.
class CorsSink : public BodySink {
 public:
  // Copies origin and host out of the head at construction, but holds settings by reference, so
  // settings must outlive the sink.
  CorsSink(const ServerSettings& settings, const Request& head, std::unique_ptr<BodySink> inner)
      : settings_(settings),
        origin_(head.header("origin")),
        host_(head.header("host")),
        inner_(std::move(inner)) {}
  // An early answer from the inner sink gets CORS headers too. An empty optional passes through
  // unchanged.
  std::optional<Response> write(std::string_view piece) override {
    auto res = inner_->write(piece);
    if (res) add_cors(settings_, origin_, host_, *res);
    return res;
  }
  Response finish() override {
    Response res = inner_->finish();
    add_cors(settings_, origin_, host_, res);
    return res;
  }

 private:
  const ServerSettings& settings_;
  std::string origin_, host_;
  std::unique_ptr<BodySink> inner_;
};

}  // namespace

Response error_response(unsigned status, std::string_view message) {
  Response r;
  r.status = status;
  r.body = json_error(message);
  return r;
}

// Malformed and any other reason fall through to a 400.
Response unreadable_response(Unreadable why) {
  switch (why) {
    case Unreadable::BodyTooLarge:
      return error_response(413, "Request body too large");
    case Unreadable::HeadersTooLarge:
      return error_response(431, "Request headers too large");
    case Unreadable::Malformed:
      break;
  }
  return error_response(400, "Malformed HTTP request");
}

// query is the raw text after the first '?', left encoded, and only the path is decoded. A path
// that fails to decode becomes "". For example, "/files/a?x=1" gives path "/files/a" and query
// "x=1".
void split_target(std::string_view target, std::string& path, std::string& query) {
  std::string_view raw_path = target;
  query.clear();
  if (auto q = raw_path.find('?'); q != std::string_view::npos) {
    query = std::string(raw_path.substr(q + 1));
    raw_path = raw_path.substr(0, q);
  }
  path = decode_url_path(raw_path).value_or("");
}

// Only PUTs under /files/ stream, and only when an upload route is set.
bool streams_body(const Routes& routes, const Request& head) {
  return head.method == "PUT" && is_files_path(head.path) && routes.file_upload;
}

StreamAcceptance route_stream(const ServerSettings& settings, const Routes& routes,
                              const Request& head) {
  StreamAcceptance accepted;
  // An exception from the upload route is logged and becomes a 500 refusal. The sink is reset so
  // the refusal is what gets sent.
  try {
    accepted = routes.file_upload(head);
  } catch (const std::exception& e) {
    log::error(std::string("upload route failed: ") + e.what());
    accepted.sink.reset();
    accepted.refusal = error_response(500, "Internal server error");
  }
  // A sink is wrapped so its later answers gain CORS headers; otherwise the refusal gets them now.
  if (accepted.sink) {
    accepted.sink = std::make_unique<CorsSink>(settings, head, std::move(accepted.sink));
  } else {
    add_cors(settings, head.header("origin"), head.header("host"), accepted.refusal);
  }
  return accepted;
}

void route_http(const ServerSettings& settings, const Routes& routes, const Request& req,
                const Respond& done) {
  const std::string origin = req.header("origin");
  const std::string host = req.header("host");
  // dynamic covers every /api request and any non-GET/HEAD request to a GraphQL path.
  const bool dynamic = is_api_path(req.path) ||
                       (is_graphql_path(req.path) && req.method != "GET" && req.method != "HEAD");
  // Preflights are answered here without calling any route. File paths advertise PUT and other
  // paths POST. Access-Control-Max-Age lets browsers reuse the preflight for 600 seconds.
  if ((dynamic || is_files_path(req.path)) && req.method == "OPTIONS") {
    Response r;
    r.status = 204;
    r.content_type.clear();
    r.headers.emplace_back("Access-Control-Allow-Methods", is_files_path(req.path)
                                                               ? "GET, HEAD, PUT, OPTIONS"
                                                               : "GET, POST, OPTIONS");
    r.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type, Authorization");
    r.headers.emplace_back("Access-Control-Max-Age", "600");
    add_cors(settings, origin, host, r);
    return done(std::move(r));
  }
  // Cross-site POSTs to dynamic paths are refused before any handler runs, unless the path is
  // exempt. A request with no Origin passes origin_allowed.
  if (dynamic && req.method == "POST" && !origin_allowed(settings, origin, host) &&
      !checks_cross_site_posts_itself(settings, req)) {
    return done(error_response(403, "Cross-site request refused"));
  }
  // Deferred routes take precedence over the immediate ones for the same path. The callback
  // captures origin, host and done by value and settings by reference, then adds CORS before
  // handing the answer on.
  const DeferredHttpRoute* deferred =
      is_api_path(req.path) && routes.api_deferred ? &routes.api_deferred
      : is_graphql_path(req.path) && req.method == "POST" && routes.graphql_deferred
          ? &routes.graphql_deferred
          : nullptr;
  if (deferred) {
    return (*deferred)(req, [&settings, origin, host, done](Response res) {
      add_cors(settings, origin, host, res);
      done(std::move(res));
    });
  }
  Response res;
  // Order matters: /api first, then GraphQL POST, then any other method on /graphql (405), then
  // collaboration paths needing a WebSocket (426), then stored files. Everything else goes to
  // static files, including file paths when no files route is set.
  if (is_api_path(req.path)) {
    res = routes.api ? routes.api(req) : error_response(404, "Not found");
  } else if (is_graphql_path(req.path) && req.method == "POST") {
    res = routes.graphql ? routes.graphql(req) : error_response(503, "GraphQL is not available");
  } else if (req.path == "/graphql") {
    res = error_response(405, "Send GraphQL requests with POST, or open a WebSocket");
    res.headers.emplace_back("Allow", "POST");
  } else if (is_collaboration_path(req.path)) {
    res = error_response(426, "WebSocket upgrade required");
  } else if (is_files_path(req.path) && routes.files) {
    if (req.method == "GET" || req.method == "HEAD") {
      res = routes.files(req);
    } else {
      res = error_response(405, "Read stored files with GET and store them with a signed PUT");
      res.headers.emplace_back("Allow", "GET, HEAD, PUT");
    }
  } else {
    res = serve_static_file(settings.client_dir, req);
  }
  add_cors(settings, origin, host, res);
  done(std::move(res));
}

WsAcceptance route_upgrade(const ServerSettings& settings, const Routes& routes,
                           const Request& req) {
  // Refusals return a default WsAcceptance with only refusal set: 404 for no route, 403 for a
  // disallowed origin, and 500 when the route throws. These refusals get no CORS headers.
  WsAcceptance refused;
  const WsRoute* route = nullptr;
  if (req.path == "/graphql" && routes.graphql_ws) route = &routes.graphql_ws;
  if (is_collaboration_path(req.path) && routes.collaboration_ws) route = &routes.collaboration_ws;
  if (!route) {
    refused.refusal = error_response(404, "No WebSocket here");
    return refused;
  }
  if (!origin_allowed(settings, req.header("origin"), req.header("host"))) {
    refused.refusal = error_response(403, "Cross-site WebSocket refused");
    return refused;
  }
  try {
    return (*route)(req);
  } catch (const std::exception& e) {
    log::error(std::string("WebSocket route failed: ") + e.what());
    refused.refusal = error_response(500, "Internal server error");
    return refused;
  }
}

}  // namespace brisklane::http
