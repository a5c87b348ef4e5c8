// JSON nested far beyond any real request, sent without signing in to every place the service
// reads JSON from outside: it is refused with a clear error and the service keeps answering.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "auth/oauth.hpp"
#include "http/cookies.hpp"
#include "support/client.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane;
using namespace brisklane::testing;

namespace {

// About 100 KB: well inside the request and message limits.
constexpr std::size_t kLevels = 50000;

std::string deep_array(std::size_t levels = kLevels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

std::string base64_of(const std::string& text) {
  return auth::oauth::encode_base64url(text);
}

bool still_answers(unsigned short port) {
  HttpResult r = http_request(port, "POST", "/graphql", R"({"query":"{ __typename }"})",
                              {{"Content-Type", "application/json"}});
  return r.status == 200 && r.body_json()["data"]["__typename"] == "Query";
}

}  // namespace

TEST(HostileInput, DeeplyNestedJsonIsRefusedEverywhereAndTheServiceKeepsAnswering) {
  RunningService service([](config::Options& o) {
    // A configured provider, so that its callback reads the flow cookie; it is never called.
    o.google.client_id = "client-123";
    o.google.client_secret = "secret";
    o.google.token_endpoint = "http://127.0.0.1:9/token";
    o.google.jwks_uri = "http://127.0.0.1:9/jwks";
  });
  const unsigned short port = service.port();
  const std::string deep = deep_array();
  // Addresses and cookies live in the request head, which holds a few kilobytes only.
  const std::string deep_in_head = deep_array(1000);

  struct HttpCase {
    const char* name;
    std::string target;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    unsigned status;
    const char* text;
  };
  const std::vector<std::pair<std::string, std::string>> json_type = {
      {"Content-Type", "application/json"}};
  const HttpCase http_cases[] = {
      {"variables", "/graphql", R"({"query":"{ __typename }","variables":{"a":)" + deep + "}}",
       json_type, 400, "nested more than 128 levels"},
      {"extensions", "/graphql", R"({"query":"{ __typename }","extensions":)" + deep + "}",
       json_type, 400, "nested more than 128 levels"},
      {"the whole body", "/graphql", deep, json_type, 400, "nested more than 128 levels"},
      {"sign-in state",
       "/api/oauth/google/start?state=" + http::uri_encode_component(base64_of(deep_in_head)),
       "",
       {},
       400,
       "sign-in state"},
      {"sign-in flow cookie",
       "/api/oauth/google/callback?code=c&state=n",
       "",
       {{"Cookie", "oauth-flow=" + base64_of(R"({"p":"google","q":)" + deep_in_head + "}")}},
       400,
       "not started from this browser"},
  };
  for (const auto& c : http_cases) {
    HttpResult r = http_request(port, c.target.find("/api/") == 0 ? "GET" : "POST", c.target,
                                c.body, c.headers);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body.substr(0, 300);
    EXPECT_NE(r.body.find(c.text), std::string::npos) << c.name << ": " << r.body.substr(0, 300);
    if (c.target == "/graphql") {
      EXPECT_EQ(r.body_json()["errors"][0]["extensions"]["code"], "BAD_REQUEST") << c.name;
    }
    ASSERT_TRUE(still_answers(port)) << "after " << c.name;
  }

  // graphql-transport-ws: a message that cannot be read closes the socket with 4400.
  struct SocketCase {
    const char* name;
    bool init_first;
    std::string frame;
  };
  const SocketCase socket_cases[] = {
      {"connection_init payload", false,
       R"({"type":"connection_init","payload":{"a":)" + deep + "}}"},
      {"ping payload before init", false, R"({"type":"ping","payload":{"a":)" + deep + "}}"},
      {"the whole message", false, deep},
      {"subscribe variables", true,
       R"({"id":"1","type":"subscribe","payload":{"query":"subscription { subProject { id } }",)"
       R"("variables":{"a":)" +
           deep + "}}}"},
  };
  for (const auto& c : socket_cases) {
    WsClient ws(port, "/graphql");
    if (c.init_first) {
      ws.send(R"({"type":"connection_init"})");
      auto ack = ws.receive_json();
      ASSERT_TRUE(ack && (*ack)["type"] == "connection_ack") << c.name;
    }
    ws.send(c.frame);
    EXPECT_EQ(ws.wait_close(), 4400) << c.name;
    ASSERT_TRUE(still_answers(port)) << "after " << c.name;
  }
}
