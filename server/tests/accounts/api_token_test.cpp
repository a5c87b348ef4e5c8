// The personal API token over HTTP: it signs a script in as its owner, cannot mint further
// tokens, and stops working once revoked or replaced.
#include <gtest/gtest.h>

#include "support/client.hpp"
#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

// Registers a new account through the client's SetUserBasic operation on the given browser, so
// that browser keeps the session the service returns; callers read the new user's id from
// data.setUserBasic.user.id.
json sign_up(Browser& b, const std::string& email, const std::string& first) {
  return b.graphql(client_operation("SetUserBasic"), {{"firstname", first},
                                                      {"lastname", "Tester"},
                                                      {"email", email},
                                                      {"password", "long enough secret"}});
}

// One GraphQL POST carrying only the bearer token: no cookies.
json with_token(unsigned short port, const std::string& token, const std::string& query) {
  // The body holds only a query and no variables, so every operation sent this way is written out
  // in full in the test.
  return http_request(port, "POST", "/", json{{"query", query}}.dump(),
                      {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}})
      .body_json();
}

// Returns the first error's message, or "" both when the response has no errors and when that
// error has no message, so comparing with "" is how these tests check for success.
std::string first_error(const json& r) {
  return r.contains("errors") ? r["errors"][0].value("message", "") : "";
}

// Eve exists only as a contrast: she owns a team of her own and never makes a token, so the team
// count and her revocation show the token reaches Ada's data alone.
TEST(ApiToken, SignsInAsItsOwnerUntilRevoked) {
  RunningService service;
  Browser ada(service.port()), eve(service.port());
  std::string ada_id = sign_up(ada, "ada@example.com", "Ada")["data"]["setUserBasic"]["user"]["id"];
  sign_up(eve, "eve@example.com", "Eve");
  // Before any token is created, GetApiToken answers null rather than an error.
  EXPECT_TRUE(ada.graphql(client_operation("GetApiToken"))["data"]["getApiToken"].is_null());

  json issued = ada.graphql(client_operation("CreateApiToken"))["data"]["createApiToken"];
  std::string token = issued["token"];
  // rfind from position 0 checks only that the token starts with "blk_"; the assert stops the test
  // here because every later call uses this token.
  ASSERT_EQ(token.rfind("blk_", 0), 0u);
  EXPECT_FALSE(issued["apiToken"]["createdAt"].is_null());

  json me = with_token(service.port(), token, "{ getUser { id } getTeams { name } }");
  ASSERT_EQ(first_error(me), "") << me.dump();
  EXPECT_EQ(me["data"]["getUser"]["id"], ada_id);
  // Eve's sign-up gave her a team too, so one team here means the token sees only its owner's
  // teams.
  ASSERT_EQ(me["data"]["getTeams"].size(), 1u);  // Ada's team only, never Eve's
  // Using the token records lastUsedAt, which the cookie session reads back as a string.
  EXPECT_EQ(
      ada.graphql(client_operation("GetApiToken"))["data"]["getApiToken"]["lastUsedAt"].is_string(),
      true);

  // A script cannot mint or drop tokens: a leaked one could otherwise outlive its revocation.
  EXPECT_EQ(first_error(with_token(service.port(), token, "mutation { createApiToken { token } }")),
            "Manage API tokens from the settings page");
  EXPECT_EQ(first_error(with_token(service.port(), token, "mutation { revokeApiToken }")),
            "Manage API tokens from the settings page");

  // A new token replaces the old one; revoking ends the new one too.
  std::string second =
      ada.graphql(client_operation("CreateApiToken"))["data"]["createApiToken"]["token"];
  // Creating the second token makes the first one fail at once, with the same message as a token
  // that never existed.
  EXPECT_EQ(first_error(with_token(service.port(), token, "{ getUser { id } }")),
            "Token expired or invalid");
  EXPECT_EQ(first_error(with_token(service.port(), second, "{ getUser { id } }")), "");
  // True here, where a token existed; Eve, who never made one, gets false below.
  EXPECT_EQ(ada.graphql(client_operation("RevokeApiToken"))["data"]["revokeApiToken"], true);
  EXPECT_EQ(first_error(with_token(service.port(), second, "{ getUser { id } }")),
            "Token expired or invalid");
  // A token with the right prefix that the service never issued gets the same message as a revoked
  // one, so the two cases cannot be told apart from outside.
  EXPECT_EQ(first_error(with_token(service.port(), "blk_made-up", "{ getUser { id } }")),
            "Token expired or invalid");
  // Eve's own revocation touches nothing of Ada's.
  EXPECT_EQ(eve.graphql(client_operation("RevokeApiToken"))["data"]["revokeApiToken"], false);
}

// Ada's session changes the password; laptop is a second login of the same account that must be
// ended by it.
TEST(ApiToken, ANewPasswordEndsOtherSessionsButKeepsThisOne) {
  RunningService service;
  Browser ada(service.port()), laptop(service.port());
  std::string ada_id = sign_up(ada, "ada@example.com", "Ada")["data"]["setUserBasic"]["user"]["id"];
  laptop.graphql(client_operation("Login"),
                 {{"email", "ada@example.com"}, {"password", "long enough secret"}});
  // Asserted first: if the laptop session did not work before the change, its failure afterwards
  // would prove nothing.
  ASSERT_EQ(first_error(laptop.graphql("{ getUser { id } }")), "");

  json changed = ada.graphql(client_operation("EdiUser"),
                             {{"id", ada_id}, {"password", "another long secret"}});
  ASSERT_EQ(first_error(changed), "") << changed.dump();
  EXPECT_EQ(first_error(ada.graphql("{ getUser { id } }")), "");
  // Only a non-empty error is required here; the exact message for an ended session is not fixed
  // by this test.
  EXPECT_NE(first_error(laptop.graphql("{ getUser { id } }")), "");
  json again = laptop.graphql(client_operation("Login"),
                              {{"email", "ada@example.com"}, {"password", "another long secret"}});
  // The new password works for a fresh login on the same browser whose session was ended.
  EXPECT_EQ(first_error(again), "");
}

}  // namespace
}  // namespace brisklane::testing
