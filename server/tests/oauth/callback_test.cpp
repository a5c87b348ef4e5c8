/*
 * Drives the OAuth sign-in routes of a running service end to end against a FakeProvider on
 * loopback. Each test calls start to get the flow cookie and the redirect, queues the provider's
 * next answer with next_claims or next_answer, then calls the callback with that cookie and the
 * flow's nonce as state. It then checks the redirect, the cookies, the user read back over GraphQL
 * and the token requests the provider recorded. The SocialSignIn fixture builds the provider
 * before the service, so the service's google client can be pointed at it; the Apple test builds
 * its own pair and a key file.
 */
#include <gtest/gtest.h>
#include <openssl/pem.h>

#include <boost/asio.hpp>
#include <chrono>
#include <fstream>

#include "auth/oauth.hpp"
#include "http/cookies.hpp"
#include "oauth/fake_provider.hpp"
#include "oauth/flow_steps.hpp"
#include "support/client.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane;
using namespace brisklane::testing;
namespace oauth = brisklane::auth::oauth;

namespace {

using Json = brisklane::testing::json;

// Points every endpoint at the fake provider's loopback port and sets the issuer the provider
// signs into its ID tokens, so issuer checks pass unless a test overrides iss.
void point_at(config::OAuthClient& client, const FakeProvider& provider) {
  client.client_id = "client-123";
  client.issuer = FakeProvider::kIssuer;
  client.authorization_endpoint = provider.address("/api/authorize");
  client.token_endpoint = provider.address("/api/token");
  client.jwks_uri = provider.address("/api/jwks");
}

// Returns the whole Set-Cookie line, attributes included. rfind at position 0 is a prefix test,
// and the appended '=' keeps "user" from matching a cookie such as "user-x". Returns empty when
// absent, so a later find on it yields npos.
std::string cookie_line(const HttpResult& r, const std::string& name) {
  for (const auto& c : r.set_cookies())
    if (c.rfind(name + "=", 0) == 0) return c;
  return {};
}

// A started sign-in: the flow cookie as the browser holds it, and the flow inside.
struct Started {
  // The raw value sent back in the Cookie header; a test may replace it with a re-encoded flow.
  std::string cookie;
  // Left default-constructed when the cookie fails to decode; EXPECT_TRUE reports that, but the
  // test goes on.
  oauth::Flow flow;
  // The Location header of the start redirect.
  std::string location;
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
// returning void. The decoded flow gives tests the nonce and the verifier to check against.
Started start(const RunningService& service, const std::string& provider, const Json& state) {
  HttpResult r = http_request(service.port(), "GET",
                              "/api/oauth/" + provider + "/start?state=" + state_for(state));
  EXPECT_EQ(r.status, 302u) << r.body;
  Started s{cookie_value(r, "oauth-flow"), {}, r.header("location")};
  auto flow = oauth::decode_flow(s.cookie);
  EXPECT_TRUE(flow);
  if (flow) s.flow = *flow;
  return s;
}

// Replays what the browser sends after the provider redirect: the flow's nonce as state and the
// cookie from start. The default code "code-1" is what the first test expects to reach the token
// endpoint.
HttpResult google_callback(const RunningService& service, const Started& started,
                           const std::string& code = "code-1") {
  return http_request(service.port(), "GET",
                      "/api/oauth/google/callback?code=" + code + "&state=" + started.flow.nonce,
                      "", {{"Cookie", "oauth-flow=" + started.cookie}});
}

// queryParams end up on the final redirect, e.g. ref=mail gives redirectUri?ref=mail.
const Json kDesktopState = {{"authType", "signin"},
                            {"redirectUri", "http://brisklane.test/redirect"},
                            {"platform", "desktop"},
                            {"queryParams", {{"ref", "mail"}}}};

// A fresh browser carrying only the access-token cookie from the callback answer, so a result here
// proves that cookie alone is a working session.
Json me(const RunningService& service, const HttpResult& signed_in) {
  Browser browser(service.port());
  browser.set_cookie("ws-access-token", cookie_value(signed_in, "ws-access-token"));
  return browser.graphql(
      "{ getUser { id email firstname lastname login logged isAuth team { name } } }")["data"]
                                                                                      ["getUser"];
}

// Members are built in declaration order, so provider already has a port when the service's option
// callback reads it.
class SocialSignIn : public ::testing::Test {
 protected:
  FakeProvider provider;
  RunningService service{[this](config::Options& o) {
    point_at(o.google, provider);
    o.google.client_secret = "google-secret";
  }};
};

}  // namespace

TEST_F(SocialSignIn, ANewAccountIsCreatedSignedInAndSentBack) {
  Started started = start(service, "google", kDesktopState);
  // The start redirect must begin with the provider's authorize endpoint followed by a query.
  EXPECT_EQ(started.location.rfind(provider.address("/api/authorize?"), 0), 0u) << started.location;
  // The ID token must carry this flow's nonce; a foreign nonce is refused, as a refusal case
  // shows.
  provider.next_claims({{"nonce", started.flow.nonce}});
  HttpResult r = google_callback(service, started);
  ASSERT_EQ(r.status, 302u) << r.body;
  EXPECT_EQ(r.header("location"), "http://brisklane.test/redirect?ref=mail");

  // The code was exchanged with the verifier of this flow, at the address used at start.
  auto requests = provider.token_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["grant_type"], "authorization_code");
  EXPECT_EQ(requests[0]["code"], "code-1");
  EXPECT_EQ(requests[0]["code_verifier"], started.flow.verifier);
  EXPECT_EQ(requests[0]["client_secret"], "google-secret");
  EXPECT_EQ(requests[0]["redirect_uri"], "http://brisklane.test/api/oauth/google/callback");

  // The refresh token is set HttpOnly, the user cookie carries the e-mail URL-encoded, and the
  // flow cookie is cleared with Max-Age=0.
  EXPECT_NE(cookie_line(r, "refresh-token").find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie_value(r, "user").find("ada%40example.com"), std::string::npos);
  EXPECT_NE(cookie_line(r, "oauth-flow").find("Max-Age=0"), std::string::npos);
  auto user = me(service, r);
  EXPECT_EQ(user["email"], "ada@example.com");
  EXPECT_EQ(user["firstname"], "Ada");
  EXPECT_EQ(user["lastname"], "Lovelace");
  EXPECT_EQ(user["login"], "google");
  EXPECT_EQ(user["logged"], false) << "the first session after sign-up";
  EXPECT_EQ(user["isAuth"], true);
  EXPECT_EQ(user["team"]["name"], "Ada's team");

  // The same provider account later, with a changed address, is still the same user.
  Started again = start(service, "google", kDesktopState);
  // Only the e-mail changes; sub keeps the provider default, and the same id must come back.
  provider.next_claims({{"nonce", again.flow.nonce}, {"email", "ada@new.example.com"}});
  HttpResult second = google_callback(service, again);
  ASSERT_EQ(second.status, 302u) << second.body;
  auto same = me(service, second);
  EXPECT_EQ(same["id"], user["id"]);
  // logged turns true on the session after the first.
  EXPECT_EQ(same["logged"], true);
}

TEST_F(SocialSignIn, AnExistingAccountWithThatAddressIsLinked) {
  Browser browser(service.port());
  // The address differs from the provider's default only in letter case, yet the callback must
  // find this account.
  auto created = browser.graphql(
      "mutation { setUserBasic(firstname: \"Ada\", lastname: \" \", email: \"Ada@Example.com\", "
      "password: \"long-enough-1\") { user { id } } }");
  std::string id = created["data"]["setUserBasic"]["user"]["id"];
  Started started = start(service, "google", kDesktopState);
  provider.next_claims({{"nonce", started.flow.nonce}});
  HttpResult r = google_callback(service, started);
  ASSERT_EQ(r.status, 302u) << r.body;
  auto user = me(service, r);
  EXPECT_EQ(user["id"], id);
  EXPECT_EQ(user["login"], "email") << "the account keeps its own sign-up method";
}

TEST_F(SocialSignIn, AnInvitedAddressCompletesItsWaitingAccount) {
  Browser owner(service.port());
  owner.graphql(
      "mutation { setUserBasic(firstname: \"Grace\", lastname: \"H\", email: \"grace@example.com\","
      " password: \"long-enough-1\") { user { id } } }");
  // The invite goes to the provider's default e-mail, so the callback meets a waiting account for
  // it.
  auto invited = owner.graphql("mutation { addUserTeam(email: \"ada@example.com\") { id } }");
  ASSERT_FALSE(invited.contains("errors")) << invited.dump();
  Started started = start(service, "google", kDesktopState);
  provider.next_claims({{"nonce", started.flow.nonce}});
  HttpResult r = google_callback(service, started);
  ASSERT_EQ(r.status, 302u) << r.body;
  auto user = me(service, r);
  EXPECT_EQ(user["isAuth"], true);
  EXPECT_EQ(user["team"]["name"], "Grace's team") << "joins the inviting team, makes none";
}

TEST_F(SocialSignIn, RefusalsLeaveNoAccountAndNoSession) {
  struct Case {
    std::string name;
    std::function<void(const Started&)> arrange;
    unsigned status;
    std::string text;
    // Every case but the last keeps this default state.
    Json state = kDesktopState;
  };
  const Case cases[] = {
      {"unverified e-mail",
       [&](const Started& s) {
         // The provider says the address is unverified.
         provider.next_claims({{"nonce", s.flow.nonce}, {"email_verified", false}});
       },
       403, "has not verified"},
      {"provider refuses the code",
       [&](const Started&) { provider.next_answer(400, R"({"error":"invalid_grant"})"); }, 502,
       "did not accept"},
      {"token from another issuer",
       [&](const Started& s) {
         // A validly signed token whose iss differs from the configured issuer.
         provider.next_claims({{"nonce", s.flow.nonce}, {"iss", "https://evil.test"}});
       },
       502, "cannot trust"},
      {"token for another sign-in",
       [&](const Started&) {
         // A nonce that is not this flow's.
         provider.next_claims({{"nonce", "someone-elses"}});
       },
       502, "cannot trust"},
      {"no ID token", [&](const Started&) { provider.next_answer(200, R"({"access_token":"a"})"); },
       502, "did not confirm"},
      {"token answer nested too deeply",
       [&](const Started&) {
         // 50000 nested arrays in the token answer itself; the expected text groups it with
         // answers the service does not accept.
         provider.next_answer(
             200, R"({"id_token":)" + std::string(50000, '[') + std::string(50000, ']') + "}");
       },
       502, "did not accept"},
      {"ID token claims nested too deeply",
       [&](const Started& s) {
         // Wraps 1 in 200 nested arrays and puts it in an extra claim of an otherwise valid token.
         nlohmann::json deep = 1;
         for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({deep});
         provider.next_claims({{"nonce", s.flow.nonce}, {"extra", deep}});
       },
       502, "cannot trust"},
      {"a space that is not open to the visitor",
       [&](const Started& s) {
         provider.next_claims({{"nonce", s.flow.nonce}});
       },
       403, "space you were invited to",
       [] {
         auto state = kDesktopState;
         // A project id in the state; the expected 403 shows the visitor may not enter it.
         state["project"] = "0123456789abcdef01234567";
         return state;
       }()},
  };
  // Each case runs a full start and callback on the same service. Every refusal must show its text
  // with a link back to /signin, set no access-token cookie and clear the flow cookie.
  for (const auto& c : cases) {
    Started started = start(service, "google", c.state);
    c.arrange(started);
    HttpResult r = google_callback(service, started);
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.body;
    EXPECT_NE(r.body.find(c.text), std::string::npos) << c.name << "\n" << r.body;
    EXPECT_NE(r.body.find("href=\"/signin\""), std::string::npos) << c.name;
    EXPECT_EQ(cookie_value(r, "ws-access-token"), "") << c.name;
    EXPECT_NE(cookie_line(r, "oauth-flow").find("Max-Age=0"), std::string::npos) << c.name;
  }
  // After all cases the default address must still be unregistered, so no case left a partly
  // created account.
  Browser visitor(service.port());
  auto check = visitor.graphql("query { checkEmail(email: \"ada@example.com\") }");
  EXPECT_EQ(check["data"]["checkEmail"], "No Registered") << "nothing half made";
}

TEST_F(SocialSignIn, AFlowWorksOnceAndNotAfterItExpires) {
  Started started = start(service, "google", kDesktopState);
  provider.next_claims({{"nonce", started.flow.nonce}});
  ASSERT_EQ(google_callback(service, started).status, 302u);
  // The same cookie after a success is refused with 400.
  HttpResult replay = google_callback(service, started);
  EXPECT_EQ(replay.status, 400u);
  EXPECT_NE(replay.body.find("already been used"), std::string::npos) << replay.body;

  Started old = start(service, "google", kDesktopState);
  // Backdates the expiry inside the flow and re-encodes it, so the cookie is otherwise genuine.
  old.flow.expires_at = 1;
  old.cookie = oauth::encode_flow(old.flow);
  HttpResult expired = google_callback(service, old);
  EXPECT_EQ(expired.status, 400u);
  EXPECT_NE(expired.body.find("has expired"), std::string::npos);
  // Only the first callback reached the token endpoint.
  EXPECT_EQ(provider.token_requests().size(), 1u) << "neither reached the provider";
}

TEST_F(SocialSignIn, APhoneGetsTheSessionInTheAddressForTheApp) {
  auto state = kDesktopState;
  state["platform"] = "ios";
  // A token already in queryParams must not survive into the app's address.
  state["queryParams"] = {{"ref", "mail"}, {"token", "stale"}};
  Started started = start(service, "google", state);
  provider.next_claims({{"nonce", started.flow.nonce}});
  HttpResult r = google_callback(service, started);
  ASSERT_EQ(r.status, 302u) << r.body;
  std::string location = r.header("location");
  // Everything after the first '?' of the redirect.
  std::string query = location.substr(location.find('?') + 1);
  // On a phone the session token rides in the redirect query and equals the cookie value.
  EXPECT_EQ(oauth::query_param(query, "token"), cookie_value(r, "ws-access-token"));
  EXPECT_EQ(oauth::query_param(query, "email"), "ada@example.com");
  EXPECT_EQ(oauth::query_param(query, "ref"), "mail");
  EXPECT_EQ(query.find("stale"), std::string::npos);
}

TEST_F(SocialSignIn, StoppingOrHangingUpWhileTheProviderThinksIsHarmless) {
  // The browser hangs up before the answer: the answer finds no one and the service goes on.
  Started started = start(service, "google", kDesktopState);
  provider.next_claims({{"nonce", started.flow.nonce}});
  // Holds the token answer 300 ms, so the raw client below hangs up before it arrives.
  provider.delay_next(std::chrono::milliseconds(300));
  {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), service.port()});
    std::string request = "GET /api/oauth/google/callback?code=c&state=" + started.flow.nonce +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: oauth-flow=" + started.cookie +
                          "\r\n\r\n";
    boost::asio::write(socket, boost::asio::buffer(request));
  }
  // Waits past the delay so the service has already tried to answer the closed connection, then
  // checks it still serves requests.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(http_request(service.port(), "GET", "/robots.txt").status, 200u);

  // The service stops while a sign-in waits on the provider.
  FakeProvider slow;
  // Held by unique_ptr so the service can be destroyed while a request is in flight.
  auto stopping = std::make_unique<RunningService>([&](config::Options& o) {
    point_at(o.google, slow);
    o.google.client_secret = "s";
  });
  Started waiting = start(*stopping, "google", kDesktopState);
  slow.next_claims({{"nonce", waiting.flow.nonce}});
  // A 1500 ms delay keeps the callback waiting on the token endpoint while the service stops.
  slow.delay_next(std::chrono::milliseconds(1500));
  std::thread browser([&] { google_callback(*stopping, waiting); });
  // Gives the callback time to reach the provider before the stop begins.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto before = std::chrono::steady_clock::now();
  // Destroying the service stops it; this must finish within 10 s even with a sign-in still
  // waiting.
  stopping.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
  // Required: destroying a joinable std::thread calls std::terminate.
  browser.join();
}

namespace {

// Writes the private key unencrypted as PEM into a memory BIO. The bytes are copied into a string
// before BIO_free, because data points into the BIO's own buffer.
std::string pem_of(const auth::jwt::Key& key) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<std::size_t>(length));
  BIO_free(bio);
  return pem;
}

}  // namespace

TEST(AppleSignIn, TheFormPostCallbackSignsInWithAMintedSecret) {
  FakeProvider provider;
  // Named after the process id, so concurrent test processes use different files.
  std::string key_file = (std::filesystem::temp_directory_path() /
                          ("brisklane-apple-key-" + std::to_string(::getpid()) + ".p8"))
                             .string();
  // The service signs with the provider's EC key, so the provider's public key can check the
  // client secret the service mints.
  std::ofstream(key_file) << pem_of(provider.keys().ec);
  RunningService service([&](config::Options& o) {
    point_at(o.apple, provider);
    o.apple.team_id = "TEAM1";
    o.apple.key_id = "KEY1";
    o.apple.private_key_file = key_file;
  });
  // Removed right after the service is built, so the test relies on the key being read during
  // construction.
  std::filesystem::remove(key_file);

  Started started = start(service, "apple", kDesktopState);
  EXPECT_NE(started.location.find("response_mode=form_post"), std::string::npos);
  // A second start only to read the flow cookie's attributes; SameSite=None and Secure let it ride
  // along on the provider's cross-site form post.
  HttpResult again = http_request(service.port(), "GET",
                                  "/api/oauth/apple/start?state=" + state_for(kDesktopState));
  std::string attributes = cookie_line(again, "oauth-flow");
  EXPECT_NE(attributes.find("SameSite=None"), std::string::npos) << attributes;
  EXPECT_NE(attributes.find("Secure"), std::string::npos) << attributes;

  HttpResult by_get = http_request(service.port(), "GET",
                                   "/api/oauth/apple/callback?code=c&state=" + started.flow.nonce,
                                   "", {{"Cookie", "oauth-flow=" + started.cookie}});
  // The Apple callback takes the form post; a GET gets 405.
  EXPECT_EQ(by_get.status, 405u);

  // email_verified comes as the string "true" and the name claims are null; the expected names
  // come from the user form field instead.
  provider.next_claims({{"nonce", started.flow.nonce},
                        {"email", "ada@privaterelay.appleid.com"},
                        {"email_verified", "true"},
                        {"given_name", nullptr},
                        {"family_name", nullptr}});
  // The nonce is URL-encoded because it goes into a form body.
  std::string body = "code=c-1&state=" + oauth::url_encode(started.flow.nonce) + "&user=" +
                     oauth::url_encode(R"({"name":{"firstName":"Ada","lastName":"King"}})");
  // The provider's Origin lets this cross-site post through.
  HttpResult r = http_request(service.port(), "POST", "/api/oauth/apple/callback", body,
                              {{"Cookie", "oauth-flow=" + started.cookie},
                               {"Origin", "https://appleid.apple.com"},
                               {"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_EQ(r.status, 302u) << r.body;
  auto user = me(service, r);
  EXPECT_EQ(user["email"], "ada@privaterelay.appleid.com");
  EXPECT_EQ(user["firstname"], "Ada");
  EXPECT_EQ(user["lastname"], "King");
  EXPECT_EQ(user["login"], "apple");

  auto requests = provider.token_requests();
  ASSERT_EQ(requests.size(), 1u);
  // client_secret must be an ES256 token signed with the key from the file.
  EXPECT_TRUE(es256_signature_holds(requests[0]["client_secret"], provider.keys().ec));

  // Other cross-site posts to the API are still refused.
  HttpResult foreign = http_request(service.port(), "POST", "/api/oauth/google/callback", body,
                                    {{"Origin", "https://evil.example"}});
  EXPECT_EQ(foreign.status, 403u);
}
