// The referral widget's token: its exact form, and that it is only ever given to a signed-in
// user, for that user's own address, once the operator has configured a secret.

#include <gtest/gtest.h>

#include "support/client_documents.hpp"

#include "auth/oauth.hpp"
#include "domain/referrals/referral_token.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

constexpr const char* kSecret = "a secret longer than thirty-two bytes, to be sure";
const char* const kGetReferralToken = client_operation("GetReferralToken").c_str();

json payload_of(const std::string& token) {
  auto first = token.find('.');
  auto second = token.find('.', first + 1);
  auto bytes = auth::oauth::decode_base64(token.substr(first + 1, second - first - 1));
  EXPECT_TRUE(bytes);
  return json::parse(bytes.value_or("{}"));
}

TEST(ReferralToken, IsAnHs512JwtOverProductAddressAndTime) {
  // Computed independently (Python's hmac over the same header and payload).
  EXPECT_EQ(
      domain::referrals::referral_token("ann@example.test", kSecret, 1700000000),
      "eyJhbGciOiJIUzUxMiIsInR5cCI6IkpXVCJ9."
      "eyJQcm9kdWN0SWQiOiJicmlza2xhbmUiLCJVc2VySWQiOiJhbm5AZXhhbXBsZS50ZXN0IiwiaWF0IjoxNzAwMD"
      "AwMDAwfQ."
      "AX4ALJWWKGCv0Y5i8Yed9HNpupWwHfYI6T2tV1ULXLiGqKc3moie9QZXkJqPWEmZJDngF9CYglRrzHsESKEqhA");
}

TEST(ReferralToken, OnlyForSignedInUsersAndTheirOwnAddress) {
  InProcessService configured([](config::Options& o) { o.referral_secret = kSecret; });
  std::string ann = configured.user("Ann");
  std::string bob = configured.user("Bob");
  configured.team("Alpha", ann, {bob});
  configured.team("Beta", bob);

  EXPECT_FALSE(configured.error("", kGetReferralToken).empty());
  for (const auto& who : {ann, bob}) {
    std::string token = configured.list(who, kGetReferralToken).get<std::string>();
    auto email = configured.db().query_one("SELECT email FROM users WHERE id = ?", {who});
    ASSERT_TRUE(email);
    EXPECT_EQ(payload_of(token)["UserId"], store::text(*email, "email"));
    EXPECT_EQ(payload_of(token)["ProductId"], "brisklane");
  }

  InProcessService unconfigured;
  std::string cid = unconfigured.user("Cid");
  EXPECT_EQ(unconfigured.error(cid, kGetReferralToken), "Referrals are not configured");
}

}  // namespace
}  // namespace brisklane::testing
