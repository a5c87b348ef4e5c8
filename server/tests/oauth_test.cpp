/*
 * Drives the OAuth start and callback endpoints of a running service over HTTP, with only Google
 * configured. It also checks the PKCE challenge, the option parser's rules for provider addresses,
 * and the help text. A start reads a state parameter carrying a redirect target. It stores a
 * nonce, a PKCE verifier and that target in the oauth-flow cookie, then redirects to the provider
 * with the nonce as state. The callback tests take that cookie and nonce from a real start and
 * vary one of them, checking that the flow is refused and the cookie cleared.
 */
#include <gtest/gtest.h>

#include "auth/oauth.hpp"
#include "http/cookies.hpp"
#include "support/client.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane;
using namespace brisklane::testing;
namespace oauth = brisklane::auth::oauth;

namespace {

// The web client's state: JSON, then base64url, then URL-encoded, so that it survives as one query
// value.
std::string state_for(const json& content) {
  return http::uri_encode_component(oauth::encode_base64url(content.dump()));
}

// Only Google gets a client id and secret, so Apple stays unconfigured. The secret is a marker
// that the redirect must never show.
void configure_google(config::Options& o) {
  o.google.client_id = "client-123";
  o.google.client_secret = "never-shown";
}

// The oauth-flow cookie's value from a response, empty when absent.
std::string flow_cookie(const HttpResult& r) {
  // 11 is the length of "oauth-flow=". The value runs up to the first ';', or to the end when the
  // cookie carries no attributes.
  for (const auto& c : r.set_cookies())
    if (c.rfind("oauth-flow=", 0) == 0) return c.substr(11, c.find(';') - 11);
  return {};
}

}  // namespace

TEST(OAuthPkce, MatchesTheStandardExample) {
  // For the S256 method the challenge is the base64url SHA-256 of the verifier without padding, so
  // a known verifier has exactly one right answer.
  EXPECT_EQ(oauth::pkce_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(OAuthStart, RefusesBadStateAndForeignRedirects) {
  RunningService service(configure_google);
  struct Case {
    std::string query;
    std::string expected_text;
  };
  // Each state fails at a different step: missing, not Base64, not a JSON object, or redirectUri
  // not text. The rest send the target to another host, including a scheme-relative address, one
  // that names the service's host only as user info before @, and a javascript: URI.
  const Case cases[] = {
      {"", "carries no state"},
      {"state=%21%21not-base64", "not valid Base64"},
      {"state=" + http::uri_encode_component(oauth::encode_base64url("not json")),
       "not a valid JSON object"},
      {"state=" + state_for({{"redirectUri", 42}}), "must be text"},
      {"state=" + state_for({{"redirectUri", "https://evil.example/signin"}}), "outside"},
      {"state=" + state_for({{"redirectUri", "//evil.example/signin"}}), "outside"},
      {"state=" + state_for({{"redirectUri", "http://brisklane.test@evil.example/"}}), "outside"},
      {"state=" + state_for({{"redirectUri", "javascript:alert(1)"}}), "outside"},
  };
  // A refused start answers with an HTML page and status 400, and must set no flow cookie, so no
  // half-started flow is left in the browser.
  for (const auto& c : cases) {
    HttpResult r = http_request(service.port(), "GET", "/api/oauth/google/start?" + c.query);
    EXPECT_EQ(r.status, 400u) << c.query;
    EXPECT_NE(r.header("content-type").find("text/html"), std::string::npos) << c.query;
    EXPECT_NE(r.body.find(c.expected_text), std::string::npos) << c.query << "\n" << r.body;
    EXPECT_EQ(flow_cookie(r), "") << c.query;
  }
}

TEST(OAuthStart, UnconfiguredProviderAnswersAClearPage) {
  RunningService service(configure_google);
  HttpResult r = http_request(
      service.port(), "GET",
      "/api/oauth/apple/start?state=" + state_for({{"redirectUri", "http://brisklane.test/"}}));
  // 501 means the provider is known but has no settings; an unknown provider name is 404.
  EXPECT_EQ(r.status, 501u);
  EXPECT_NE(r.body.find("Signing in with Apple is not configured on this server"),
            std::string::npos)
      << r.body;
  EXPECT_EQ(http_request(service.port(), "GET", "/api/oauth/other/start").status, 404u);
}

TEST(OAuthStart, RedirectsToTheProviderWithPkceAndABoundState) {
  RunningService service(configure_google);
  // Standard Base64 as the web client sends it, with an accented name and a query.
  HttpResult r =
      http_request(service.port(), "GET",
                   "/api/oauth/google/start?state="
                   "eyJyZWRpcmVjdFVyaSI6Imh0dHA6Ly9icmlza2xhbmUudGVzdC9zaWduaW4%2FeD3DqSJ9");
  ASSERT_EQ(r.status, 302u) << r.body;
  std::string location = r.header("location");
  // The provider address must begin the Location. Each required parameter is then looked for, and
  // the client secret must appear nowhere in it.
  EXPECT_EQ(location.rfind("https://accounts.google.com/o/oauth2/v2/auth?", 0), 0u) << location;
  for (const char* part :
       {"response_type=code", "client_id=client-123",
        "redirect_uri=http%3A%2F%2Fbrisklane.test%2Fapi%2Foauth%2Fgoogle%2Fcallback",
        "scope=openid%20email%20profile", "code_challenge_method=S256"})
    EXPECT_NE(location.find(part), std::string::npos) << part << " in " << location;
  EXPECT_EQ(location.find("never-shown"), std::string::npos);

  // The flow cookie is where this flow's data travels; decoding it gives the target, the nonce and
  // the verifier.
  auto flow = oauth::decode_flow(flow_cookie(r));
  ASSERT_TRUE(flow);
  EXPECT_EQ(flow->redirect_uri, "http://brisklane.test/signin?x=\xC3\xA9");
  // The state sent to the provider must be the cookie's nonce, and the challenge must be derived
  // from the cookie's verifier, which ties the provider's answer to this browser's start.
  EXPECT_EQ(oauth::query_param(location.substr(location.find('?') + 1), "state"), flow->nonce);
  EXPECT_EQ(oauth::query_param(location.substr(location.find('?') + 1), "code_challenge"),
            oauth::pkce_challenge(flow->verifier));
  // HttpOnly keeps page scripts from reading the flow, and the path limits the cookie to the OAuth
  // endpoints.
  std::string attributes = r.set_cookies().front();
  EXPECT_NE(attributes.find("HttpOnly"), std::string::npos);
  EXPECT_NE(attributes.find("Path=/api/oauth/"), std::string::npos);

  // Two starts never share a nonce or a verifier.
  HttpResult again = http_request(service.port(), "GET",
                                  "/api/oauth/google/start?state=" + state_for(json::object()));
  // A second start, even with an empty state object and no redirect target, gets its own nonce and
  // verifier.
  auto other = oauth::decode_flow(flow_cookie(again));
  ASSERT_TRUE(other);
  EXPECT_NE(other->nonce, flow->nonce);
  EXPECT_NE(other->verifier, flow->verifier);
}

TEST(OAuthCallback, RefusesAStateThatIsNotThisBrowsersFlow) {
  RunningService service(configure_google);
  HttpResult started = http_request(service.port(), "GET",
                                    "/api/oauth/google/start?state=" + state_for(json::object()));
  std::string cookie = flow_cookie(started);
  auto flow = oauth::decode_flow(cookie);
  ASSERT_TRUE(flow);
  // Sends the callback with an optional oauth-flow cookie; an empty value sends no Cookie header
  // at all.
  auto callback = [&](const std::string& query, const std::string& cookie_value) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (!cookie_value.empty()) headers.emplace_back("Cookie", "oauth-flow=" + cookie_value);
    return http_request(service.port(), "GET", "/api/oauth/google/callback?" + query, "", headers);
  };

  // Four ways a callback can fail to match this browser's flow: no cookie, a state that differs
  // from the nonce, no state, and a cookie that does not decode.
  for (const auto& [query, cookie_value] : std::vector<std::pair<std::string, std::string>>{
           {"code=abc&state=" + flow->nonce, ""},
           {"code=abc&state=forged", cookie},
           {"code=abc", cookie},
           {"code=abc&state=" + flow->nonce, "garbage"},
       }) {
    HttpResult r = callback(query, cookie_value);
    EXPECT_EQ(r.status, 400u) << query << " / " << cookie_value;
    EXPECT_NE(r.body.find("not started from this browser or has expired"), std::string::npos);
    // Every refusal also sends an oauth-flow cookie with an empty value and Max-Age=0, which
    // removes the stored flow from the browser.
    ASSERT_FALSE(r.set_cookies().empty());
    EXPECT_EQ(r.set_cookies().front().rfind("oauth-flow=; ", 0), 0u) << "the flow is cleared";
    EXPECT_NE(r.set_cookies().front().find("Max-Age=0"), std::string::npos);
  }
  // The Apple path does not accept Google's flow.
  HttpResult cross =
      http_request(service.port(), "GET", "/api/oauth/apple/callback?code=abc&state=" + flow->nonce,
                   "", {{"Cookie", "oauth-flow=" + cookie}});
  // A Google flow presented at the Apple callback must not be redirected onward; only the status
  // is checked here.
  EXPECT_NE(cross.status, 302u);

  // A provider error that comes with the right state and cookie is still a 400, and the page names
  // the error code the provider sent.
  HttpResult denied = callback("error=access_denied&state=" + flow->nonce, cookie);
  EXPECT_EQ(denied.status, 400u);
  EXPECT_NE(denied.body.find("access_denied"), std::string::npos);
}

TEST(OAuthSettings, ProviderAddressesMustBeHttpsOrThisMachine) {
  struct Case {
    std::vector<std::string> args;
    bool accepted;
  };
  const Case cases[] = {
      {{"--google-token-endpoint", "https://id.example.com/token"}, true},
      {{"--apple-jwks-uri", "http://127.0.0.1:8080/keys"}, true},
      {{"--google-authorization-endpoint", "http://localhost/authorize"}, true},
      {{"--google-token-endpoint", "http://id.example.com/token"}, false},
      {{"--google-jwks-uri", "http://127.0.0.1.evil.example/keys"}, false},
      {{"--apple-token-endpoint", "file:///etc/passwd"}, false},
  };
  for (const auto& c : cases) {
    // The second argument is the environment, left empty here so that only the flags count.
    auto parsed = config::parse_options(c.args, {});
    EXPECT_EQ(parsed.options.has_value(), c.accepted) << c.args[0] << " " << c.args[1];
  }
  // Apple is set up with a private key file for minting its secret and no static client secret,
  // and must still count as configured.
  auto from_env =
      config::parse_options({}, {{"BRISKLANE_APPLE_TEAM_ID", "T"},
                                 {"BRISKLANE_APPLE_KEY_ID", "K"},
                                 {"BRISKLANE_APPLE_PRIVATE_KEY_FILE", "/keys/apple.p8"},
                                 {"BRISKLANE_APPLE_CLIENT_ID", "com.example.web"},
                                 {"BRISKLANE_GOOGLE_ISSUER", "https://id.example.com"}});
  ASSERT_TRUE(from_env.options);
  EXPECT_TRUE(from_env.options->apple.configured()) << "a minted secret needs no static one";
  EXPECT_EQ(from_env.options->google.issuer, "https://id.example.com");
  // Each of these provider settings is expected to appear in the help text.
  for (const char* flag : {"--apple-private-key-file", "--google-jwks-uri", "--apple-issuer"})
    EXPECT_NE(config::help_text().find(flag), std::string::npos) << flag;
}
