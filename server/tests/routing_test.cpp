// The front's routing policy without sockets: where each request goes, and what is refused.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "http/routing.hpp"

namespace brisklane::http {
namespace {

// Holds what route_http passed to its callback; status stays 0 if the callback never ran.
struct Answer {
  unsigned status = 0;
  std::string body;
  // Exact, case-sensitive scan that returns the first header with this name, or an empty string
  // when there is none. The CORS tests use that empty string to show a header was not sent.
  std::string header(std::string_view name) const {
    for (const auto& [n, v] : headers)
      if (n == name) return v;
    return {};
  }
  Headers headers;
};

// Routes that answer with their own name, so each case sees which one took the request.
Routes named_routes() {
  Routes routes;
  // Each handler writes the name it captured as its body, so the body shows which route answered.
  auto named = [](const char* name) {
    return [name](const Request&) {
      Response r;
      r.body = name;
      return r;
    };
  };
  // Every other route stays empty. The bare Routes below show that an empty graphql handler
  // answers 503.
  routes.graphql = named("graphql");
  routes.api = named("api");
  return routes;
}

// The public origin is the one foreign origin these tests accept. Any other origin is refused on
// POST unless the path is listed in cross_site_post_paths, which the provider callback case relies
// on.
ServerSettings settings() {
  ServerSettings s;
  s.client_dir = "/nonexistent-client";
  s.public_origin = "https://app.example.test";
  s.cross_site_post_paths = {"/api/oauth/apple/callback"};
  return s;
}

// Builds the request as the server would. The target is split into path and query, and host is
// always localhost:3000, so that origin counts as same-origin. An empty origin means no Origin
// header at all.
Answer route(const Routes& routes, const std::string& method, const std::string& target,
             const std::string& origin = "") {
  Request req;
  req.method = method;
  req.target = target;
  split_target(target, req.path, req.query);
  req.headers = {{"host", "localhost:3000"}};
  if (!origin.empty()) req.headers.emplace_back("origin", origin);
  Answer answer;
  const ServerSettings s = settings();
  // The answer is returned right after route_http, so every case depends on the callback having
  // run before route_http returns.
  route_http(s, routes, req, [&](Response res) {
    answer.status = res.status;
    answer.body = res.body;
    answer.headers = res.headers;
  });
  return answer;
}

TEST(Routing, SendsEachPathAndMethodWhereItBelongs) {
  const Routes routes = named_routes();
  struct Case {
    const char* method;
    const char* target;
    const char* origin;
    unsigned status;
    const char* body;  // substring
  };
  // POST /graphql passes with no Origin, with the same origin or with the allowed one, and gets
  // 403 from any other. The callback path accepts that same foreign POST because it is listed as a
  // cross-site path.
  const Case cases[] = {
      {"POST", "/graphql", "", 200, "graphql"},
      {"POST", "/", "http://localhost:3000", 200, "graphql"},
      {"POST", "/graphql", "https://app.example.test", 200, "graphql"},
      {"POST", "/graphql", "https://evil.example", 403, "Cross-site request refused"},
      {"POST", "/api/ai-request", "https://evil.example", 403, "Cross-site request refused"},
      // A provider posting its answer back checks the request itself.
      {"POST", "/api/oauth/apple/callback", "https://appleid.apple.com", 200, "api"},
      {"GET", "/api/oauth/google/start?state=x", "", 200, "api"},
      {"GET", "/graphql", "", 405, "Send GraphQL requests with POST"},
      {"GET", "/collaboration/room-1", "", 426, "WebSocket upgrade required"},
      {"GET", "/%zz", "", 400, "Bad request path"},
      {"DELETE", "/index.html", "", 405, "Method not allowed"},
  };
  for (const auto& c : cases) {
    Answer a = route(routes, c.method, c.target, c.origin);
    EXPECT_EQ(a.status, c.status) << c.method << " " << c.target << " from " << c.origin;
    EXPECT_NE(a.body.find(c.body), std::string::npos) << c.target << " -> " << a.body;
  }
  EXPECT_EQ(route(routes, "GET", "/graphql").header("Allow"), "POST");

  // With no handlers set, the unset graphql route answers 503, while an api path answers 404.
  Routes bare;
  EXPECT_EQ(route(bare, "POST", "/graphql").status, 503u);
  EXPECT_EQ(route(bare, "GET", "/api/anything").status, 404u);
}

TEST(Routing, AnswersPreflightsAndAllowsOnlyKnownOrigins) {
  const Routes routes = named_routes();
  // A preflight from the allowed origin gets 204, with that exact origin echoed, credentials
  // allowed and the endpoint's methods listed.
  Answer preflight = route(routes, "OPTIONS", "/graphql", "https://app.example.test");
  EXPECT_EQ(preflight.status, 204u);
  EXPECT_EQ(preflight.header("Access-Control-Allow-Origin"), "https://app.example.test");
  EXPECT_EQ(preflight.header("Access-Control-Allow-Credentials"), "true");
  EXPECT_EQ(preflight.header("Access-Control-Allow-Methods"), "GET, POST, OPTIONS");

  EXPECT_EQ(route(routes, "OPTIONS", "/graphql", "https://evil.example")
                .header("Access-Control-Allow-Origin"),
            "");
  // Same origin needs no CORS headers.
  EXPECT_EQ(route(routes, "POST", "/graphql", "http://localhost:3000")
                .header("Access-Control-Allow-Origin"),
            "");
}

TEST(Routing, UpgradesOnlyKnownPathsFromAllowedOrigins) {
  Routes routes;
  int accepted = 0;
  // accepted counts calls, so later checks can prove that refused upgrades never reached the
  // handler.
  routes.graphql_ws = [&](const Request&) {
    ++accepted;
    WsAcceptance a;
    a.subprotocol = "graphql-transport-ws";
    return a;
  };
  // Throws, so the test sees route_upgrade turn a failing handler into a 500 refusal rather than
  // let the exception escape.
  routes.collaboration_ws = [](const Request&) -> WsAcceptance {
    throw std::runtime_error("room store unavailable");
  };
  auto upgrade = [&](const std::string& path, const std::string& origin) {
    Request req;
    req.path = path;
    req.headers = {{"host", "localhost:3000"}, {"origin", origin}};
    return route_upgrade(settings(), routes, req);
  };
  EXPECT_EQ(upgrade("/graphql", "http://localhost:3000").subprotocol, "graphql-transport-ws");
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(upgrade("/graphql", "https://evil.example").refusal.status, 403u);
  EXPECT_EQ(upgrade("/elsewhere", "http://localhost:3000").refusal.status, 404u);
  EXPECT_EQ(upgrade("/collaboration/r", "http://localhost:3000").refusal.status, 500u);
  // Still one, because the foreign origin and the unknown path were refused before any handler
  // ran.
  EXPECT_EQ(accepted, 1);
}

TEST(Routing, StoredFilesAreReadThroughTheirRouteAndStoredAsAStream) {
  Routes routes = named_routes();
  routes.files = [](const Request&) {
    Response r;
    r.body = "files";
    return r;
  };
  // Refuses with a bare 403 and no headers, so any header found on the refusal was added by
  // route_stream.
  routes.file_upload = [](const Request&) {
    StreamAcceptance refused;
    refused.refusal.status = 403;
    return refused;
  };
  EXPECT_EQ(route(routes, "GET", "/files/t/a").body, "files");
  EXPECT_EQ(route(routes, "HEAD", "/files/t/a").body, "files");
  Answer posted = route(routes, "POST", "/files/t/a");
  EXPECT_EQ(posted.status, 405u);
  // POST on a file path is refused, and the Allow header lists the three methods served there.
  EXPECT_EQ(posted.header("Allow"), "GET, HEAD, PUT");
  // A page of another allowed origin may PUT to a signed address.
  Answer preflight = route(routes, "OPTIONS", "/files/t/a", "https://app.example.test");
  EXPECT_EQ(preflight.status, 204u);
  EXPECT_EQ(preflight.header("Access-Control-Allow-Methods"), "GET, HEAD, PUT, OPTIONS");
  EXPECT_EQ(preflight.header("Access-Control-Allow-Origin"), "https://app.example.test");

  Request put;
  put.method = "PUT";
  put.path = "/files/t/a";
  put.headers = {{"host", "localhost:3000"}, {"origin", "https://app.example.test"}};
  // streams_body picks the requests whose body goes to a handler as a stream. Only PUT on a file
  // path qualifies, not PUT on /graphql and not POST on the file path.
  EXPECT_TRUE(streams_body(routes, put));
  StreamAcceptance refused = route_stream(settings(), routes, put);
  EXPECT_EQ(refused.refusal.status, 403u);
  // The first header of the refusal carries the caller's allowed origin.
  EXPECT_EQ(refused.refusal.headers.front().second, "https://app.example.test");
  put.path = "/graphql";
  EXPECT_FALSE(streams_body(routes, put));
  put.path = "/files/t/a";
  put.method = "POST";
  EXPECT_FALSE(streams_body(routes, put));
}

TEST(Routing, RefusesUnreadableRequestsWithTheirStatus) {
  // Each way a request can fail to be read maps to its own status: 413 for the body, 431 for the
  // headers and 400 otherwise.
  EXPECT_EQ(unreadable_response(Unreadable::BodyTooLarge).status, 413u);
  EXPECT_EQ(unreadable_response(Unreadable::HeadersTooLarge).status, 431u);
  EXPECT_EQ(unreadable_response(Unreadable::Malformed).status, 400u);
}

}  // namespace
}  // namespace brisklane::http
