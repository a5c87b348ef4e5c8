#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "auth/jwks_cache.hpp"
#include "auth/oauth.hpp"

namespace brisklane::auth::oauth {

// One callback's code, to be swapped for the provider's verified account.
struct CodeExchange {
  Provider provider;  // with any configured address replacements applied
  std::string client_id;
  std::string client_secret;
  std::string callback_uri;  // exactly as sent to the authorization endpoint
  std::string code;
  std::string verifier;
  std::string nonce;
  std::string apple_user;  // Apple's `user` form field on the first sign-in (names)
};

struct VerifiedAccount {
  std::string subject;
  std::string email;  // lower case
  std::string firstname;
  std::string lastname;
  std::string picture;  // an image address, or empty
};

// What the token endpoint handed over besides the ID token; kept only for a calendar
// connection, never logged.
struct GrantedTokens {
  std::string access_token;
  std::string refresh_token;
  std::int64_t expires_in = 0;  // seconds; 0 when not stated
};

struct ExchangeOutcome {
  std::optional<VerifiedAccount> account;
  std::string message;           // for the visitor when it failed
  std::string detail;            // for the log; never a token, code or secret
  bool account_refused = false;  // the provider answered, but the account does not qualify
  GrantedTokens tokens;
};

// Posts the code to the token endpoint (with the PKCE verifier), verifies the returned ID
// token against the provider's keys and reads a verified e-mail from it. Runs network calls:
// keep it off the request thread.
ExchangeOutcome exchange_code(const CodeExchange& exchange, JwksCache& keys,
                              const std::atomic<bool>& cancel, std::int64_t now);

// The account an already verified ID token describes; refuses an unverified or missing
// e-mail. `apple_user` may supply names.
ExchangeOutcome account_from_claims(const Provider& provider, const nlohmann::json& claims,
                                    const std::string& apple_user);

}  // namespace brisklane::auth::oauth
