/*
 * Checks ID-token verification, JWKS parsing, minting of the Apple client secret and the JWKS
 * cache against keys from the fake provider. Everything runs under the fixed clock kNow, so expiry
 * and renewal checks give the same answer on every run. Verification cases are built by signing
 * good_claims with one field changed, or by splicing the parts of a good token, and each case
 * names the error words it expects. The secret and cache tests move the clock forward by hand and
 * watch when a new value or a new fetch appears.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "auth/apple_client_secret.hpp"
#include "auth/jwks_cache.hpp"
#include "auth/jwt.hpp"
#include "auth/oauth.hpp"
#include "oauth/fake_provider.hpp"

using namespace brisklane;
using namespace brisklane::testing;
namespace jwt = brisklane::auth::jwt;
using json = nlohmann::json;

namespace {

// Fixed current time for every check here. Claims and cache steps are offsets from it, so margins
// read directly: an exp of kNow + 600 leaves ten minutes.
constexpr std::int64_t kNow = 1'800'000'000;

// Claims that pass every check in expected(): issued 10 seconds ago, expiring in 600, for audience
// client-123 with nonce nonce-1.
json good_claims() {
  return {{"iss", FakeProvider::kIssuer}, {"aud", "client-123"}, {"sub", "subject-1"},
          {"nonce", "nonce-1"},           {"iat", kNow - 10},    {"exp", kNow + 600}};
}

// The second value is an issuer spelling accepted alongside kIssuer, as the "the issuer's other
// spelling" case shows; the last is the clock the checks use.
jwt::Expectations expected() {
  return {FakeProvider::kIssuer, "id.provider.test", "client-123", "nonce-1", kNow};
}

std::string b64(const std::string& text) {
  return auth::oauth::encode_base64url(text);
}

}  // namespace

TEST(IdToken, AcceptsOnlyTokensThatHoldOnEveryCount) {
  TestKeys keys;
  // Both fake keys, RSA and EC, must survive parsing, or the ES256 case and the kid lookups below
  // would fail for the wrong reason.
  auto set = jwt::parse_jwks(jwks_of(keys));
  ASSERT_TRUE(set);
  ASSERT_EQ(set->keys.size(), 2u);
  const json rs = {{"alg", "RS256"}, {"kid", "rsa-1"}};
  // Starts from the good claims and overwrites only the named fields, so each failing case differs
  // from an accepted token in one thing.
  auto with = [](json changes) {
    json c = good_claims();
    c.update(changes);
    return c;
  };
  auto signed_rs = [&](const json& claims) { return sign_rs256(rs, claims, keys.rsa); };
  std::string good = signed_rs(good_claims());
  // The header and payload without the signature; cut at the last dot, this is also the "two
  // parts" case.
  std::string unsigned_part = good.substr(0, good.rfind('.'));

  struct Case {
    std::string name;
    std::string token;
    std::string error;  // empty: accepted
  };
  // The clock cases bracket the allowed skew: an exp 60 seconds in the past is accepted and one
  // 600 seconds in the past is "expired", so the tolerance lies between the two. Several audiences
  // pass only when azp names client-123.
  const Case cases[] = {
      {"RS256", good, ""},
      {"ES256", jwt::sign_es256(good_claims(), keys.ec, "ec-1"), ""},
      {"one of several audiences, issued to us",
       signed_rs(with({{"aud", {"client-123", "other"}}, {"azp", "client-123"}})), ""},
      {"within the clock skew", signed_rs(with({{"exp", kNow - 60}})), ""},
      {"signed by another key", sign_rs256(rs, good_claims(), keys.other_rsa), "signature"},
      {"payload altered",
       unsigned_part.substr(0, unsigned_part.find('.') + 1) +
           b64(with({{"sub", "someone-else"}}).dump()) + good.substr(good.rfind('.')),
       "signature"},
      {"unknown key id", sign_rs256({{"alg", "RS256"}, {"kid", "rsa-9"}}, good_claims(), keys.rsa),
       "unknown"},
      {"no key id", sign_rs256({{"alg", "RS256"}}, good_claims(), keys.rsa), "names no"},
      {"ES256 claimed for the RSA key",
       sign_rs256({{"alg", "ES256"}, {"kid", "rsa-1"}}, good_claims(), keys.rsa), "match"},
      {"the issuer's other spelling", signed_rs(with({{"iss", "id.provider.test"}})), ""},
      {"other issuer", signed_rs(with({{"iss", "https://evil.test"}})), "issuer"},
      {"issuer not text", signed_rs(with({{"iss", {"id.provider.test"}}})), "issuer"},
      {"other audience", signed_rs(with({{"aud", "other-client"}})), "another application"},
      {"several audiences, not issued to us", signed_rs(with({{"aud", {"client-123", "other"}}})),
       "another application"},
      {"other nonce", signed_rs(with({{"nonce", "nonce-2"}})), "another sign-in"},
      {"no nonce", signed_rs([] {
         json c = good_claims();
         c.erase("nonce");
         return c;
       }()),
       "another sign-in"},
      {"expired", signed_rs(with({{"exp", kNow - 600}})), "expired"},
      {"issued in the future", signed_rs(with({{"iat", kNow + 3600}})), "future"},
      {"no subject", signed_rs(with({{"sub", ""}})), "no account"},
      {"alg none", b64(R"({"alg":"none","kid":"rsa-1"})") + "." + b64(good_claims().dump()) + ".",
       "algorithm"},
      {"HS256 keyed with the public key",
       b64(R"({"alg":"HS256","kid":"rsa-1"})") + "." + b64(good_claims().dump()) + ".c2ln",
       "algorithm"},
      {"two parts", unsigned_part, "not a signed token"},
      {"four parts", good + ".x", "not a signed token"},
      {"not Base64", "!!." + good.substr(good.find('.') + 1), "malformed"},
      {"payload not JSON",
       unsigned_part.substr(0, unsigned_part.find('.') + 1) + b64("nope") +
           good.substr(good.rfind('.')),
       "malformed"},
      {"empty", "", "missing"},
  };
  // Every token is checked against the same key set and expectations. A failing case must leave
  // claims empty and put its expected words in the error.
  for (const auto& c : cases) {
    auto v = jwt::verify_id_token(c.token, *set, expected());
    if (c.error.empty()) {
      EXPECT_TRUE(v.claims) << c.name << ": " << v.error;
    } else {
      EXPECT_FALSE(v.claims) << c.name;
      EXPECT_NE(v.error.find(c.error), std::string::npos) << c.name << ": " << v.error;
      // Errors must not echo the token, so its first 20 characters may not appear in the message;
      // short tokens, such as the empty one, are not checked this way.
      if (c.token.size() > 20) {
        EXPECT_EQ(v.error.find(c.token.substr(0, 20)), std::string::npos) << "no token in errors";
      }
    }
    // Only the "unknown key id" case may set unknown_key; a token with no kid, or one with a known
    // kid but signed by another key, must not.
    EXPECT_EQ(v.unknown_key, c.name == "unknown key id") << c.name;
  }
}

TEST(IdToken, KeySetsSkipKeysThatCannotSign) {
  TestKeys keys;
  // The fake's key set is loaded as JSON and edited so that each entry is unusable for checking
  // signatures: the RSA key is marked for encryption, the EC key is put on another curve, and a
  // symmetric key and an RSA entry named short are added.
  json doc = json::parse(jwks_of(keys));
  doc["keys"][0]["use"] = "enc";
  doc["keys"][1]["crv"] = "P-384";
  doc["keys"].push_back({{"kty", "oct"}, {"kid", "shared"}, {"k", "c2VjcmV0"}});
  doc["keys"].push_back({{"kty", "RSA"}, {"kid", "short"}, {"n", "AQAB"}, {"e", "AQAB"}});
  auto set = jwt::parse_jwks(doc.dump());
  ASSERT_TRUE(set);
  // Unusable keys are dropped rather than failing the parse: the set exists but is empty.
  EXPECT_TRUE(set->keys.empty());
  EXPECT_FALSE(jwt::parse_jwks("{\"no\":1}"));
  EXPECT_FALSE(jwt::parse_jwks("not json"));
  // About 100,000 nested brackets must be refused by the parser rather than read.
  EXPECT_FALSE(
      jwt::parse_jwks("{\"keys\":[" + std::string(50000, '[') + std::string(50000, ']') + "]}"));
}

TEST(AppleClientSecret, IsSignedByTheTeamKeyAndRenewedBeforeItExpires) {
  TestKeys keys;
  // Built from team id, key id, client id and audience, and signed with the EC key.
  auth::AppleClientSecret secret({"TEAM1", "KEY1", "com.example.web", "https://appleid.apple.com"},
                                 keys.ec);
  std::string first = secret.current(kNow);
  EXPECT_TRUE(es256_signature_holds(first, keys.ec));
  auto header = json::parse(*auth::oauth::decode_base64(first.substr(0, first.find('.'))));
  EXPECT_EQ(header["kid"], "KEY1");
  EXPECT_EQ(header["alg"], "ES256");
  auto claims = json::parse(*auth::oauth::decode_base64(
      first.substr(first.find('.') + 1, first.rfind('.') - first.find('.') - 1)));
  EXPECT_EQ(claims["iss"], "TEAM1");
  EXPECT_EQ(claims["sub"], "com.example.web");
  EXPECT_EQ(claims["aud"], "https://appleid.apple.com");
  // The lifetime constant must be the exact distance from iat to exp.
  EXPECT_EQ(claims["exp"].get<std::int64_t>() - claims["iat"].get<std::int64_t>(),
            auth::AppleClientSecret::kLifetimeSeconds);

  // current(now) returns the same token until now reaches kLifetimeSeconds - kRenewBeforeSeconds
  // after issue; from that moment it mints a new one.
  EXPECT_EQ(secret.current(kNow + 3600), first) << "kept while it has long to live";
  std::int64_t near_expiry = kNow + auth::AppleClientSecret::kLifetimeSeconds -
                             auth::AppleClientSecret::kRenewBeforeSeconds;
  EXPECT_NE(secret.current(near_expiry), first) << "renewed before it expires";

  // Only an EC key can sign ES256, so an RSA key is refused at construction.
  EXPECT_THROW(auth::AppleClientSecret({"T", "K", "C", "A"}, keys.rsa), std::runtime_error);
}

TEST(JwksCache, FetchesWhenStaleOrAskedAndSpacesOutForcedFetches) {
  TestKeys keys;
  int fetches = 0;
  bool fail = false;
  auto fetch = [&](const std::string&) {
    ++fetches;
    auth::outbound::Answer a;
    if (fail) {
      a.error = "unreachable";
    } else {
      a.status = 200;
      a.body = jwks_of(keys);
    }
    return a;
  };
  // Judging by the steps below, 3600 acts as the age after which cached keys are fetched again,
  // and 30 as the least gap between fetches asked for through refetch.
  auth::JwksCache cache(3600, 30);
  const std::string url = "https://id.provider.test/keys";
  struct Step {
    std::int64_t at;
    bool refetch;
    bool failing;
    int fetches_after;
    bool has_keys;
  };
  // Traced: the fetch at +40 makes the keys fresh. At +3700 they are 3660 seconds old, so a fetch
  // is tried; it fails and the old keys are still returned. At +200000 the same failure returns no
  // keys.
  const Step steps[] = {
      {kNow, false, false, 1, true},            // first use fetches
      {kNow + 10, false, false, 1, true},       // fresh: cached
      {kNow + 20, true, false, 1, true},        // unknown key, but fetched moments ago
      {kNow + 40, true, false, 2, true},        // unknown key: fetched again
      {kNow + 3700, false, true, 3, true},      // stale and the provider is down: old keys serve
      {kNow + 200'000, false, true, 4, false},  // far too old to trust without the provider
  };
  for (const auto& s : steps) {
    fail = s.failing;
    // The fetch lambda counts calls and fails while fail is set, so fetches_after shows whether
    // keys() went to the network for this step.
    auto result = cache.keys(url, s.refetch, fetch, s.at);
    EXPECT_EQ(fetches, s.fetches_after) << "at +" << s.at - kNow;
    EXPECT_EQ(result.keys != nullptr, s.has_keys) << "at +" << s.at - kNow << " " << result.error;
  }
}
