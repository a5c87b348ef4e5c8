/*
 * Tests the service proxy's cookie jar and request handling. The jar stores Set-Cookie lines with
 * a caller-given clock, shows pages only cookies that are not HttpOnly, and builds the service's
 * Cookie header by path and the Secure flag. is_service_request and from_own_origin decide what is
 * forwarded. to_service rewrites a page request for the service with the host's cookies and
 * origin, and absorb_answer_headers moves Set-Cookie into the jar while stripping headers the page
 * must not see. forward then runs a request against a LoopbackServer, streaming the answer's head
 * and body through callbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "loopback_server.hpp"
#include "proxy/cookie_jar.hpp"
#include "proxy/forward.hpp"
#include "proxy/service_proxy.hpp"

using namespace app::proxy;

namespace {

// A fixed clock makes Max-Age and Expires results the same on every run.
constexpr std::int64_t kNow = 1'750'000'000;
constexpr const char* kOwn = "brisklane-app://localhost";

bool has_header(const Headers& headers, const std::string& name, const std::string& value) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return h.first == name && h.second == value; });
}

}  // namespace

TEST(CookieJar, KeepsTheServicesSessionAsABrowserWould) {
  CookieJar jar;
  // Values are stored as given, still percent-encoded.
  store_set_cookie(jar, "user=%7B%22id%22%7D; Max-Age=2592000; Path=/; SameSite=Lax", kNow);
  store_set_cookie(jar, "ws-access-token=abc; Max-Age=2592000; Path=/", kNow);
  store_set_cookie(jar, "refresh=secret; Max-Age=2592000; Path=/; HttpOnly", kNow);
  store_set_cookie(jar, "secure-only=s; Path=/; Secure", kNow);
  store_set_cookie(jar, "scoped=x; Path=/api", kNow);
  // A line with no '=' and a line with an empty name are ignored.
  store_set_cookie(jar, "no pair here; Path=/", kNow);
  store_set_cookie(jar, "=nameless", kNow);

  // The page never sees the HttpOnly refresh cookie; the service gets it.
  EXPECT_EQ(page_cookie_string(jar, "/overview", kNow),
            "user=%7B%22id%22%7D; ws-access-token=abc; secure-only=s");
  // Without the Secure flag the secure-only cookie is left out. HttpOnly cookies still go to the
  // service.
  EXPECT_EQ(cookie_header(jar, "/graphql", false, kNow),
            "user=%7B%22id%22%7D; ws-access-token=abc; refresh=secret");
  // The cookie with the longer Path=/api comes first, ahead of those with Path=/.
  EXPECT_EQ(cookie_header(jar, "/api/brain", true, kNow),
            "scoped=x; user=%7B%22id%22%7D; ws-access-token=abc; refresh=secret; secure-only=s");
  // Path=/api does not match "/apiary": the prefix must end at a path segment.
  EXPECT_EQ(cookie_header(jar, "/apiary", false, kNow).find("scoped"), std::string::npos);

  // Renewal replaces, sign-out's Max-Age=0 deletes, a lapsed lifetime ends the cookie.
  store_set_cookie(jar, "ws-access-token=renewed; Max-Age=60; Path=/", kNow);
  // Max-Age=0 removes the cookie, and so does an Expires date already in the past.
  store_set_cookie(jar, "user=; Max-Age=0; Path=/", kNow);
  store_set_cookie(jar, "refresh=; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Path=/; HttpOnly", kNow);
  EXPECT_EQ(cookie_header(jar, "/", false, kNow), "ws-access-token=renewed");
  // The renewed token had Max-Age=60, so 61 seconds later nothing is sent.
  EXPECT_EQ(cookie_header(jar, "/", false, kNow + 61), "");
}

TEST(CookieJar, ReadsTheExpiresDateForms) {
  // The RFC 1123 form, the hyphenated form, the two-digit-year form with a full weekday and the
  // asctime form must all give the same instant.
  for (const char* date : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sun, 06-Nov-1994 08:49:37 GMT",
                           "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"})
    EXPECT_EQ(parse_cookie_date(date), 784111777) << date;
  EXPECT_FALSE(parse_cookie_date("yesterday").has_value());
  // A date that does not parse leaves a session cookie, as browsers do.
  CookieJar jar;
  // An Expires that does not parse leaves a session cookie, still sent a billion seconds later.
  store_set_cookie(jar, "a=1; Expires=soon", kNow);
  EXPECT_EQ(cookie_header(jar, "/", false, kNow + 1'000'000'000), "a=1");
}

TEST(ServiceProxy, ForwardsOnlyTheServicesPathsAndOnlyForOwnPages) {
  struct Case {
    const char* method;
    const char* path;
    bool forwarded;
  };
  // POST to "/" or "/graphql" is forwarded and GET to them is not. Paths under /api/ and /files/
  // go to the service, while assets, client routes and "/apiary" stay local.
  for (const Case& c :
       {Case{"POST", "/", true}, Case{"POST", "/graphql", true}, Case{"GET", "/", false},
        Case{"GET", "/graphql", false}, Case{"POST", "/api/ai-request", true},
        Case{"GET", "/api/oauth/google/start", true}, Case{"GET", "/files/a.png", true},
        Case{"GET", "/assets/index-1.js", false}, Case{"GET", "/signin", false},
        Case{"POST", "/apiary", false}})
    EXPECT_EQ(is_service_request(c.method, c.path), c.forwarded) << c.method << " " << c.path;

  // A request without an Origin header counts as the app's own, the header name matches in any
  // case, and the literal "null" origin is refused.
  EXPECT_TRUE(from_own_origin({{"Content-Type", "application/json"}}, kOwn));
  EXPECT_TRUE(from_own_origin({{"Origin", kOwn}}, kOwn));
  EXPECT_FALSE(from_own_origin({{"origin", "https://outside.example"}}, kOwn));
  EXPECT_FALSE(from_own_origin({{"Origin", "null"}}, kOwn));
}

TEST(ServiceProxy, RequestsCarryTheHostsCookiesAndOriginNeverThePagesOwn) {
  CookieJar jar;
  store_set_cookie(jar, "ws-access-token=abc; Path=/", kNow);
  Headers page = {{"Content-Type", "application/json"},
                  {"Cookie", "planted=1"},
                  {"Origin", "https://outside.example"},
                  {"Authorization", "Bearer stolen"},
                  {"Accept", "*/*"}};
  // A base with or without a trailing slash gives the same service URL.
  for (const char* base : {"http://127.0.0.1:4100/", "http://127.0.0.1:4100"}) {
    auto out = to_service("POST", "/graphql?op=1", page, base, jar, kOwn, kNow);
    EXPECT_EQ(out.url, "http://127.0.0.1:4100/graphql?op=1");
    EXPECT_EQ(out.method, "POST");
    EXPECT_TRUE(has_header(out.headers, "Content-Type", "application/json"));
    EXPECT_TRUE(has_header(out.headers, "Accept", "*/*"));
    EXPECT_TRUE(has_header(out.headers, "Cookie", "ws-access-token=abc"));
    EXPECT_TRUE(has_header(out.headers, "Origin", kOwn));
    // Exactly four headers remain: the page's Cookie, Origin and Authorization are dropped, and
    // the jar's Cookie and the app's origin are set.
    EXPECT_EQ(out.headers.size(), 4u);
  }
  // Behind a path prefix the cookie paths are the service's.
  store_set_cookie(jar, "scoped=1; Path=/brisklane/api", kNow);
  // The request path is appended to the base's path prefix, and cookie paths are matched against
  // the prefixed path.
  auto prefixed =
      to_service("POST", "/api/brain", {}, "https://work.example/brisklane/", jar, kOwn, kNow);
  EXPECT_EQ(prefixed.url, "https://work.example/brisklane/api/brain");
  EXPECT_TRUE(has_header(prefixed.headers, "Cookie", "scoped=1; ws-access-token=abc"));

  Headers answer = {{"Content-Type", "application/json"},
                    {"Set-Cookie", "user=u; Path=/"},
                    {"Set-Cookie", "refresh=r; Path=/; HttpOnly"},
                    {"Access-Control-Allow-Origin", kOwn},
                    {"Transfer-Encoding", "chunked"},
                    {"Content-Length", "12"},
                    {"Retry-After", "3"}};
  // Set-Cookie goes into the jar, and CORS, Transfer-Encoding and Content-Length are stripped.
  // Content-Type and Retry-After reach the page.
  Headers shown = absorb_answer_headers(answer, jar, kNow);
  EXPECT_EQ(shown, (Headers{{"Content-Type", "application/json"}, {"Retry-After", "3"}}));
  // The HttpOnly refresh cookie was stored but stays hidden from the page.
  EXPECT_EQ(page_cookie_string(jar, "/", kNow), "ws-access-token=abc; user=u");
}

TEST(ServiceProxy, RelaysTheServicesAnswerAndSaysWhenItCannot) {
  LoopbackServer service;
  // The route key includes the query, because the server matches on the full request target.
  service.set("/graphql?op=1", {200, R"({"data":{"ok":true}})"},
              {"Content-Type: application/json", "Set-Cookie: user=u; Path=/"});
  CookieJar jar;
  store_set_cookie(jar, "ws-access-token=abc; Path=/", kNow);
  auto request = to_service("POST", "/graphql?op=1", {{"Content-Type", "application/json"}},
                            service.url("/"), jar, kOwn, kNow);
  request.body = R"({"query":"{ ok }"})";
  ServiceHead head;
  int heads = 0;
  std::string body;
  // forward calls the head callback once, then the body callback for each chunk, and returns an
  // empty string on success.
  std::string error = forward(
      request,
      [&](ServiceHead h) {
        head = std::move(h);
        ++heads;
      },
      [&](std::string_view chunk) {
        body.append(chunk);
        return true;
      });
  EXPECT_EQ(error, "");
  EXPECT_EQ(heads, 1);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(body, R"({"data":{"ok":true}})");
  absorb_answer_headers(head.headers, jar, kNow);
  EXPECT_EQ(page_cookie_string(jar, "/", kNow), "ws-access-token=abc; user=u");
  ASSERT_EQ(service.requests().size(), 1u);
  const std::string sent = service.requests()[0];
  // rfind with position 0 tests that the request starts with this line.
  EXPECT_EQ(sent.rfind("POST /graphql?op=1 HTTP/1.1\r\n", 0), 0u) << sent;
  for (const char* line :
       {"\r\nCookie: ws-access-token=abc\r\n", "\r\nOrigin: brisklane-app://localhost\r\n",
        "\r\n\r\n{\"query\":\"{ ok }\"}"})
    EXPECT_NE(sent.find(line), std::string::npos) << line << " in " << sent;

  // A page that leaves mid-answer ends the transfer; a service that is not there gives no head.
  EXPECT_NE(forward(
                request, [](ServiceHead) {}, [](std::string_view) { return false; }),
            "");
  // No server is expected on loopback port 1, so the connection fails before any head is
  // delivered.
  request.url = "http://127.0.0.1:1/graphql";
  heads = 0;
  EXPECT_NE(forward(
                request, [&](ServiceHead) { ++heads; }, [](std::string_view) { return true; }),
            "");
  EXPECT_EQ(heads, 0);
}
