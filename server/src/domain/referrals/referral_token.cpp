/*
 * Builds the referral widget's signed token. The JSON header and payload are each serialised,
 * Base64url-encoded and joined with a dot. That text is signed with HMAC-SHA-512 under the secret,
 * and the signature, encoded the same way, is appended after a second dot.
 */
#include "domain/referrals/referral_token.hpp"

#include <sodium.h>

#include <array>

#include <nlohmann/json.hpp>

#include "auth/oauth.hpp"

namespace brisklane::domain::referrals {

namespace {

// HMAC-SHA-512 with a key of any length, as JWS HS512 wants (libsodium's one-shot call takes
// a fixed 32-byte key).
std::string hmac_sha512(std::string_view key, std::string_view message) {
  crypto_auth_hmacsha512_state state;
  std::array<unsigned char, crypto_auth_hmacsha512_BYTES> mac{};
  crypto_auth_hmacsha512_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                              key.size());
  crypto_auth_hmacsha512_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  crypto_auth_hmacsha512_final(&state, mac.data());
  // The hashing state holds material derived from the key, so it is wiped before the function
  // returns.
  sodium_memzero(&state, sizeof state);
  // These are the raw 64 MAC bytes; the caller encodes them.
  return std::string(reinterpret_cast<const char*>(mac.data()), mac.size());
}

}  // namespace

std::string referral_token(std::string_view email, std::string_view secret,
                           std::int64_t issued_at) {
  const nlohmann::json header = {{"alg", "HS512"}, {"typ", "JWT"}};
  const nlohmann::json payload = {
      {"ProductId", kReferralProduct}, {"UserId", email}, {"iat", issued_at}};
  std::string signed_part = auth::oauth::encode_base64url(header.dump()) + "." +
                            auth::oauth::encode_base64url(payload.dump());
  // The MAC covers exactly the encoded header.payload text, which is the text a verifier
  // recomputes before comparing signatures.
  return signed_part + "." + auth::oauth::encode_base64url(hmac_sha512(secret, signed_part));
}

}  // namespace brisklane::domain::referrals
