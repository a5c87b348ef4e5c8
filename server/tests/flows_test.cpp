/*
 * Drives the service end to end through Browser clients and raw HTTP requests: sign-up,
 * verification from the mail outbox, sign-in, token refresh and sign-out, password reset, refusal
 * of malformed requests, separation between two teams, and serving of the client's static files.
 * Each test starts its own RunningService, so nothing carries over between tests. Each Browser
 * keeps its own cookies, and the steps inside a test must run in order because later ones use the
 * tokens, mail and cookies that earlier ones produced. first_error and error_code read the first
 * error of a GraphQL response, and an empty result means success.
 */
#include <gtest/gtest.h>

#include "support/client_documents.hpp"

#include "http/cookies.hpp"
#include "support/client.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane;
using namespace brisklane::testing;

namespace {

// Each operation document is looked up by name once, at static initialisation, and shared by all
// tests in this file.
const char* const kSignUp = client_operation("SetUserBasic").c_str();
const char* const kLogin = client_operation("Login").c_str();
const char* const kGetUser = client_operation("GetUser").c_str();
const char* const kRefresh = client_operation("RefreshToken").c_str();
const char* const kLogout = client_operation("Logout").c_str();
const char* const kCheckEmail = client_operation("CheckEmailMutation").c_str();
const char* const kVerify = client_operation("VerifyAccount").c_str();
const char* const kGetProjects = client_operation("GetProjects").c_str();

// Returns "" when there is no errors array or it is empty, and also when the first error has no
// message.
std::string first_error(const json& r) {
  if (!r.contains("errors") || r["errors"].empty()) return {};
  return r["errors"][0].value("message", "");
}

// Reads extensions.code of the first error, with "" when any level is missing.
std::string error_code(const json& r) {
  if (!r.contains("errors") || r["errors"].empty()) return {};
  return r["errors"][0].value("extensions", json::object()).value("code", "");
}

// The lastname and the password "long enough secret" are fixed, and later logins rely on that
// password. project is sent only when the caller passes one.
json sign_up(Browser& b, const std::string& email, const std::string& first = "Ada",
             const json& project = nullptr) {
  json vars = {{"firstname", first},
               {"lastname", "Tester"},
               {"email", email},
               {"password", "long enough secret"}};
  if (!project.is_null()) vars["project"] = project;
  return b.graphql(kSignUp, vars);
}

}  // namespace

TEST(SessionFlow, SignUpVerifySignInRefreshAndSignOut) {
  RunningService service;
  Browser visitor(service.port());
  EXPECT_EQ(visitor.graphql(kCheckEmail, {{"email", "ada@example.com"}})["data"]["checkEmail"],
            "No Registered");

  // The address is sent with spaces and capitals; the expectation below shows it stored trimmed
  // and in lowercase.
  json signed_up = sign_up(visitor, " Ada@Example.com ");
  ASSERT_EQ(first_error(signed_up), "") << signed_up.dump();
  std::string user_id = signed_up["data"]["setUserBasic"]["user"]["id"];
  EXPECT_EQ(signed_up["data"]["setUserBasic"]["user"]["email"], "ada@example.com");
  // The token in the response body is the same value as the access cookie.
  EXPECT_EQ(signed_up["data"]["setUserBasic"]["token"], *visitor.cookie("ws-access-token"));

  // Cookies the page reads, and the refresh cookie it cannot.
  json summary = json::parse(http::uri_decode_component(*visitor.cookie("user")));
  EXPECT_EQ(summary["id"], user_id);
  EXPECT_EQ(summary["email"], "ada@example.com");
  EXPECT_EQ(summary["teamId"].get<std::string>().size(), 24u);
  // The refresh cookie is HttpOnly and SameSite=Lax, while the user cookie must stay readable by
  // scripts.
  EXPECT_NE(visitor.attributes("refresh-token").find("HttpOnly"), std::string::npos);
  EXPECT_NE(visitor.attributes("refresh-token").find("SameSite=Lax"), std::string::npos);
  EXPECT_EQ(visitor.attributes("user").find("HttpOnly"), std::string::npos);

  // The new member has a team and a personal space.
  json projects = visitor.graphql(kGetProjects);
  ASSERT_EQ(projects["data"]["getProjects"].size(), 1u) << projects.dump();
  EXPECT_EQ(projects["data"]["getProjects"][0]["isPersonal"], true);
  // Between sign-up and verification, checkEmail reports "Pending Authentication".
  EXPECT_EQ(visitor.graphql(kCheckEmail, {{"email", "ada@example.com"}})["data"]["checkEmail"],
            "Pending Authentication");

  // Verify from the outbox.
  std::string mail = service.latest_mail_to("ada@example.com");
  ASSERT_FALSE(mail.empty());
  EXPECT_NE(mail.find("http://brisklane.test/signup/verify?email="), std::string::npos);
  std::string token = link_parameter(mail, "token");
  // phone is a separate browser with no cookies; verification needs only the address and the token
  // from the mail.
  Browser phone(service.port());
  EXPECT_NE(first_error(phone.graphql(kVerify, {{"email", "ada@example.com"}, {"token", "nope"}})),
            "");
  // A valid token paired with an unknown address gives "No such user".
  EXPECT_EQ(
      first_error(phone.graphql(kVerify, {{"email", "nobody@example.com"}, {"token", token}})),
      "No such user");
  json verified = phone.graphql(kVerify, {{"email", "ada@example.com"}, {"token", token}});
  EXPECT_EQ(verified["data"]["verifyAccount"]["user"]["id"], user_id) << verified.dump();
  // A token works once; the second use is answered with "Link used".
  EXPECT_EQ(first_error(phone.graphql(kVerify, {{"email", "ada@example.com"}, {"token", token}})),
            "Link used");
  EXPECT_EQ(visitor.graphql(kCheckEmail, {{"email", "ada@example.com"}})["data"]["checkEmail"],
            "Registered");

  // Sign in on another browser.
  Browser b(service.port());
  // An unknown address and a wrong password give different texts.
  EXPECT_EQ(first_error(b.graphql(kLogin, {{"email", "who@example.com"}, {"password", "x"}})),
            "No such user found");
  EXPECT_EQ(
      first_error(b.graphql(kLogin, {{"email", "ada@example.com"}, {"password", "wrong pw"}})),
      "Invalid password");
  // The failed logins set no user cookie.
  EXPECT_FALSE(b.cookie("user"));
  json login =
      b.graphql(kLogin, {{"email", "ada@example.com"}, {"password", "long enough secret"}});
  ASSERT_EQ(first_error(login), "") << login.dump();
  // The team url comes from the first name, so "Ada" gives "ada-s-team".
  EXPECT_EQ(login["data"]["login"]["user"]["team"]["url"], "ada-s-team");
  json me = b.graphql(kGetUser);
  EXPECT_EQ(me["data"]["getUser"]["id"], user_id);
  EXPECT_EQ(me["data"]["getUser"]["email"], "ada@example.com");

  // Expired access → the client's expiry text → refresh → retry succeeds.
  service.sql("UPDATE access_tokens SET expires_at = 0");
  json expired = b.graphql(kGetUser);
  EXPECT_EQ(first_error(expired), "Token expired or invalid");
  EXPECT_EQ(error_code(expired), "UNAUTHENTICATED");
  std::string old_refresh = *b.cookie("refresh-token");
  json refreshed = b.graphql(kRefresh);
  ASSERT_EQ(first_error(refreshed), "") << refreshed.dump();
  // A refresh replaces the refresh token with a new one.
  EXPECT_NE(*b.cookie("refresh-token"), old_refresh);
  EXPECT_EQ(b.graphql(kGetUser)["data"]["getUser"]["id"], user_id);

  // A spent refresh token is refused with the text that sends the page to sign-in.
  Browser thief(service.port());
  // The old refresh token is presented from a fresh browser and refused, because the refresh above
  // already spent it.
  thief.set_cookie("refresh-token", old_refresh);
  EXPECT_EQ(first_error(thief.graphql(kRefresh)), "Invalid refresh token");

  // Sign out clears every cookie and ends the session on the service too.
  std::string access = *b.cookie("ws-access-token");
  std::string refresh = *b.cookie("refresh-token");
  EXPECT_EQ(b.graphql(kLogout)["data"]["logout"], true);
  EXPECT_FALSE(b.cookie("user"));
  EXPECT_FALSE(b.cookie("ws-access-token"));
  EXPECT_FALSE(b.cookie("refresh-token"));
  // With no cookie at all, the text is "No access token", which differs from the one for an
  // expired token.
  EXPECT_EQ(first_error(b.graphql(kGetUser)), "No access token");
  Browser replay(service.port());
  replay.set_cookie("ws-access-token", access);
  replay.set_cookie("refresh-token", refresh);
  // Both saved tokens are refused after sign-out, so the session ended on the service and not only
  // in the browser.
  EXPECT_EQ(first_error(replay.graphql(kGetUser)), "Token expired or invalid");
  EXPECT_EQ(first_error(replay.graphql(kRefresh)), "Invalid refresh token");
}

TEST(SessionFlow, PasswordResetWorksOnceAndEndsOldSessions) {
  RunningService service;
  Browser a(service.port());
  sign_up(a, "grace@example.com", "Grace");
  Browser other(service.port());
  // forgotPassword answers true for a known address.
  EXPECT_EQ(other.graphql("mutation F($email: String!) { forgotPassword(email: $email) }",
                          {{"email", "grace@example.com"}})["data"]["forgotPassword"],
            true);
  // Unknown addresses get the same answer and no mail.
  EXPECT_EQ(other.graphql("mutation F($email: String!) { forgotPassword(email: $email) }",
                          {{"email", "ghost@example.com"}})["data"]["forgotPassword"],
            true);
  // The unknown address got no mail.
  EXPECT_EQ(service.latest_mail_to("ghost@example.com"), "");
  std::string mail = service.latest_mail_to("grace@example.com");
  ASSERT_NE(mail.find("/signup/recover?email="), std::string::npos);
  std::string token = link_parameter(mail, "token");
  const char* update = R"(mutation U($email: String!, $password: String!, $token: String!) {
    updatePassword(email: $email, password: $password, token: $token) { token user { id } } })";
  // The short password is refused without spending the token, since the same token still works on
  // the next call.
  EXPECT_EQ(first_error(other.graphql(
                update, {{"email", "grace@example.com"}, {"password", "short"}, {"token", token}})),
            "Password must be at least 8 characters");
  json done = other.graphql(
      update, {{"email", "grace@example.com"}, {"password", "brand new secret"}, {"token", token}});
  ASSERT_EQ(first_error(done), "") << done.dump();
  // A token that has already been used is refused.
  EXPECT_NE(first_error(other.graphql(update, {{"email", "grace@example.com"},
                                               {"password", "another secret"},
                                               {"token", token}})),
            "");
  // The reset ended browser a's earlier session.
  EXPECT_EQ(first_error(a.graphql(kGetUser)), "Token expired or invalid");
  Browser fresh(service.port());
  // The old password no longer works, and the new one does.
  EXPECT_EQ(first_error(fresh.graphql(
                kLogin, {{"email", "grace@example.com"}, {"password", "long enough secret"}})),
            "Invalid password");
  EXPECT_EQ(first_error(fresh.graphql(
                kLogin, {{"email", "grace@example.com"}, {"password", "brand new secret"}})),
            "");
}

TEST(BadInput, ClearErrorsAndNothingStoredChanges) {
  RunningService service;
  Browser ada(service.port());
  sign_up(ada, "ada@example.com");
  // users probes checkEmail from a fresh browser; "No Registered" shows that no refused request
  // created the account.
  auto users = [&] {
    Browser b(service.port());
    return b.graphql(kCheckEmail, {{"email", "new@example.com"}})["data"]["checkEmail"];
  };
  const std::string json_type = "application/json";
  struct Case {
    const char* name;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> extra;
    unsigned status;
  };
  const std::string sign_up_new = json({{"query", kSignUp},
                                        {"variables",
                                         {{"firstname", "N"},
                                          {"email", "new@example.com"},
                                          {"password", "long enough secret"}}}})
                                      .dump();
  // Each case is a raw POST to "/"; the 9 MiB body of spaces is expected to be refused as too
  // large.
  const std::vector<Case> cases = {
      {"malformed JSON", json_type, "{\"query\": ", {}, 400},
      {"not an object", json_type, "[1,2]", {}, 400},
      {"no query", json_type, "{\"variables\":{}}", {}, 400},
      {"variables not an object",
       json_type,
       R"({"query":"{ getUser { id } }","variables":3})",
       {},
       400},
      {"wrong content type", "text/plain", R"({"query":"{ getUser { id } }"})", {}, 415},
      {"syntax error", json_type, R"({"query":"query {"})", {}, 400},
      {"unknown operation field", json_type, R"({"query":"{ dropEverything }"})", {}, 400},
      {"wrong variable type",
       json_type,
       R"({"query":"query C($email: String!) { checkEmail(email: $email) }","variables":{"email":5}})",
       {},
       400},
      {"oversize body", json_type, std::string(9 * 1024 * 1024, ' '), {}, 413},
      {"cross-site POST", json_type, sign_up_new, {{"Origin", "https://evil.example"}}, 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto headers = c.extra;
    headers.emplace_back("Content-Type", c.content_type);
    HttpResult r = http_request(service.port(), "POST", "/", c.body, headers);
    EXPECT_EQ(r.status, c.status) << r.body;
    // 413 answers are not checked for a body; every other refusal must carry an error in JSON.
    if (c.status != 413) {
      EXPECT_FALSE(first_error(r.body_json()).empty()) << r.body;
    }
  }
  EXPECT_EQ(users(), "No Registered") << "the refused sign-up stored nothing";

  // Forged and malformed cookies give the session texts, never a crash.
  for (const char* token : {"forged", "", "%%%", "a;b"}) {
    Browser forged(service.port());
    forged.set_cookie("ws-access-token", token);
    forged.set_cookie("refresh-token", "nope");
    json r = forged.graphql(kGetUser);
    EXPECT_EQ(first_error(r), "Token expired or invalid") << token;
    EXPECT_EQ(first_error(forged.graphql(kRefresh)), "Invalid refresh token");
  }
  // Sign-up refusals leave no account behind.
  Browser b(service.port());
  // A duplicate address, a malformed address and a short password are each refused with their own
  // text.
  EXPECT_EQ(first_error(sign_up(b, "ada@example.com")), "Email already in use");
  EXPECT_EQ(first_error(sign_up(b, "not-an-address")), "Email invalid");
  EXPECT_EQ(
      first_error(b.graphql(
          kSignUp, {{"firstname", "N"}, {"email", "new@example.com"}, {"password", "short"}})),
      "Password must be at least 8 characters");
  EXPECT_EQ(users(), "No Registered");
  // After all the bad input, the service still answers a plain GET.
  EXPECT_EQ(http_request(service.port(), "GET", "/").status, 200u) << "still serving";
}

TEST(TwoTeams, NoOperationCrossesTheTeamBoundary) {
  RunningService service;
  Browser ada(service.port()), bob(service.port());
  json a = sign_up(ada, "ada@example.com", "Ada");
  json b = sign_up(bob, "bob@example.com", "Bob");
  std::string ada_id = a["data"]["setUserBasic"]["user"]["id"];
  std::string bob_id = b["data"]["setUserBasic"]["user"]["id"];
  std::string ada_space = ada.graphql(kGetProjects)["data"]["getProjects"][0]["id"];
  // ada_team is needed to check that Bob's team list does not include it.
  std::string ada_team = ada.graphql("{ getTeam { id } }")["data"]["getTeam"]["id"];

  // Bob sees only his own team, users and spaces.
  json teams = bob.graphql("{ getTeams { id users { id } } }");
  ASSERT_EQ(teams["data"]["getTeams"].size(), 1u);
  EXPECT_NE(teams["data"]["getTeams"][0]["id"], ada_team);
  json users = bob.graphql("{ getUsers { id } }")["data"]["getUsers"];
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0]["id"], bob_id);
  for (const auto& p : bob.graphql(kGetProjects)["data"]["getProjects"])
    EXPECT_NE(p["id"], ada_space);

  // Reading Ada's space members or her profile by id is refused.
  EXPECT_EQ(first_error(bob.graphql("query U($p: ID) { getUsers(project: $p) { id } }",
                                    {{"p", ada_space}})),
            "No such space");
  // Asking for Ada's profile by id returns "No such user" rather than her data.
  EXPECT_EQ(first_error(bob.graphql("query U($id: ID!) { getUserBasic(id: $id) { id email } }",
                                    {{"id", ada_id}})),
            "No such user");
  // A visitor cannot claim Ada's registered account through the invitation path.
  Browser visitor(service.port());
  // The mutation name ediUserBasic is used as it stands. A registered account is refused with the
  // invitation text, no user cookie is set, and Ada's password is checked to still work.
  json takeover = visitor.graphql(
      R"(mutation E($id: ID!, $f: String!, $l: String!, $e: String!, $p: String!) {
        ediUserBasic(id: $id, firstname: $f, lastname: $l, email: $e, password: $p) { token } })",
      {{"id", ada_id}, {"f", "X"}, {"l", "Y"}, {"e", "ada@example.com"}, {"p", "stolen password"}});
  EXPECT_EQ(first_error(takeover), "This invitation is not valid");
  EXPECT_FALSE(visitor.cookie("user"));
  EXPECT_EQ(first_error(ada.graphql(
                kLogin, {{"email", "ada@example.com"}, {"password", "long enough secret"}})),
            "");

  // Creating a team makes a new team for the caller only.
  json made = bob.graphql("mutation S($n: String) { setTeam(name: $n) { id name users { id } } }",
                          {{"n", "Bob Labs"}});
  // The new team holds only Bob, and Ada still sees one team.
  EXPECT_EQ(made["data"]["setTeam"]["users"].size(), 1u);
  EXPECT_EQ(ada.graphql("{ getTeams { id } }")["data"]["getTeams"].size(), 1u);
  // A name of only spaces counts as empty.
  EXPECT_EQ(first_error(
                bob.graphql("mutation S($n: String) { setTeam(name: $n) { id } }", {{"n", "   "}})),
            "Team name cannot be empty");
}

TEST(StaticFront, ServesTheClientOverHttp) {
  RunningService service;
  // An unknown client route, even with a query, gets the HTML shell with no-cache, so the page is
  // revalidated on each visit.
  auto shell = http_request(service.port(), "GET", "/dashboard/overview?x=1");
  EXPECT_EQ(shell.status, 200u);
  EXPECT_EQ(shell.header("content-type"), "text/html; charset=utf-8");
  EXPECT_EQ(shell.header("cache-control"), "no-cache");
  EXPECT_NE(shell.body.find("Brisklane"), std::string::npos);
  auto asset = http_request(service.port(), "GET", "/assets/index-abc123.js");
  // A fingerprinted asset name is cached for a year and marked immutable.
  EXPECT_EQ(asset.header("cache-control"), "public, max-age=31536000, immutable");
  auto head = http_request(service.port(), "HEAD", "/robots.txt");
  EXPECT_EQ(head.status, 200u);
  // HEAD reports the 13-byte length of robots.txt without sending the body.
  EXPECT_EQ(head.header("content-length"), "13");
  EXPECT_EQ(http_request(service.port(), "GET", "/missing.png").status, 404u);
  // A name starting with an underscore is not served.
  EXPECT_EQ(http_request(service.port(), "GET", "/_hidden").status, 404u);
  // Encoded dot segments are refused with 400 instead of being resolved.
  EXPECT_EQ(http_request(service.port(), "GET", "/%2e%2e/%2e%2e/etc/passwd").status, 400u);
  // A page route refuses DELETE, and an unknown /api path answers 404.
  EXPECT_EQ(http_request(service.port(), "DELETE", "/signin").status, 405u);
  EXPECT_EQ(http_request(service.port(), "GET", "/api/unknown").status, 404u);
}
