/*
 * Completes an authorization-code sign-in. It posts the code and PKCE verifier to the provider's
 * token endpoint, verifies the returned ID token against the provider's cached signing keys, and
 * turns the token's claims into a verified account together with the provider's tokens. Each
 * failure yields an ExchangeOutcome with a message for the user and a detail for the logs.
 * account_refused marks refusals about the account itself rather than about the exchange.
 */
#include "auth/oidc_exchange.hpp"

#include <algorithm>
#include <cctype>

#include "auth/jwt.hpp"
#include "auth/outbound_http.hpp"
#include "input/json_text.hpp"

namespace brisklane::auth::oauth {
namespace {

using json = nlohmann::json;

ExchangeOutcome failed(std::string message, std::string detail) {
  ExchangeOutcome out;
  out.message = std::move(message);
  out.detail = std::move(detail);
  return out;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool plausible_email(const std::string& email) {
  auto at = email.find('@');
  return email.size() <= 254 && at != std::string::npos && at > 0 && at + 3 < email.size() &&
         email.find('.', at) != std::string::npos &&
         std::none_of(email.begin(), email.end(), [](unsigned char c) { return c < 0x21; });
}

// Apple states `email_verified` as the text "true"; others as a boolean.
bool says_true(const json& claims, const char* name) {
  auto it = claims.find(name);
  return it != claims.end() &&
         ((it->is_boolean() && it->get<bool>()) || (it->is_string() && *it == "true"));
}

// Gives an empty string when the member is absent or is not text.
std::string text_claim(const json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Builds an application/x-www-form-urlencoded body. Only the values are encoded, since the field
// names are fixed literals.
std::string form(std::initializer_list<std::pair<const char*, std::string>> fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += std::string(name) + "=" + url_encode(value);
  }
  return body;
}

}  // namespace

// The e-mail is lowercased before it is checked. A missing or implausible address, or one not
// marked verified, refuses the account with account_refused set.
ExchangeOutcome account_from_claims(const Provider& provider, const json& claims,
                                    const std::string& apple_user) {
  std::string email = lower(text_claim(claims, "email"));
  auto refused = [](std::string message, std::string detail) {
    ExchangeOutcome out = failed(std::move(message), std::move(detail));
    out.account_refused = true;
    return out;
  };
  if (email.empty() || !plausible_email(email))
    return refused(provider.title + " did not share an e-mail address for this account.",
                   "the ID token carries no usable e-mail");
  if (!says_true(claims, "email_verified"))
    return refused(provider.title +
                       " has not verified the e-mail address of this account. Please verify it "
                       "there, or sign up with your e-mail address and a password.",
                   "the ID token's e-mail is not verified");
  VerifiedAccount account;
  account.subject = text_claim(claims, "sub");
  account.email = email;
  account.firstname = text_claim(claims, "given_name");
  account.lastname = text_claim(claims, "family_name");
  account.picture = text_claim(claims, "picture");
  if (account.picture.rfind("https://", 0) != 0 || account.picture.size() > 2000)
    account.picture.clear();
  // Without given_name, the name claim is split at its first blank: "Ada King Byron" gives
  // firstname "Ada" and lastname "King Byron". With no blank, lastname keeps family_name.
  if (account.firstname.empty()) {
    std::string name = text_claim(claims, "name");
    auto blank = name.find(' ');
    account.firstname = name.substr(0, blank);
    if (blank != std::string::npos) account.lastname = name.substr(blank + 1);
  }
  // Apple names the person only once, in the form it posts back, never in the token.
  const json user = input::parse_json<json>(apple_user).value;
  // The posted user text is used only when both token sources gave no first name and it parses to
  // an object holding a name object.
  if (account.firstname.empty() && user.is_object() && user.contains("name") &&
      user["name"].is_object()) {
    account.firstname = text_claim(user["name"], "firstName");
    account.lastname = text_claim(user["name"], "lastName");
  }
  // Each name is capped at 100 bytes.
  if (account.firstname.size() > 100) account.firstname.resize(100);
  if (account.lastname.size() > 100) account.lastname.resize(100);
  ExchangeOutcome out;
  out.account = std::move(account);
  return out;
}

// The token request carries the client secret and the PKCE verifier. The detail tells transport
// errors apart from non-200 or non-object answers, and the provider's error code is cut to 60
// characters.
ExchangeOutcome exchange_code(const CodeExchange& exchange, JwksCache& keys,
                              const std::atomic<bool>& cancel, std::int64_t now) {
  const Provider& provider = exchange.provider;
  const std::string retry = " Please try again.";
  outbound::Answer answer = outbound::post_form(provider.token_endpoint,
                                                form({{"grant_type", "authorization_code"},
                                                      {"code", exchange.code},
                                                      {"redirect_uri", exchange.callback_uri},
                                                      {"client_id", exchange.client_id},
                                                      {"client_secret", exchange.client_secret},
                                                      {"code_verifier", exchange.verifier}}),
                                                cancel);
  if (!answer.error.empty())
    return failed(provider.title + " could not be reached." + retry,
                  "token endpoint: " + answer.error);
  const json tokens = input::parse_json<json>(answer.body).value;
  if (answer.status != 200 || !tokens.is_object()) {
    std::string code = tokens.is_object() ? text_claim(tokens, "error") : "";
    return failed(provider.title + " did not accept the sign-in." + retry,
                  "token endpoint answered HTTP " + std::to_string(answer.status) +
                      (code.empty() ? "" : " (" + code.substr(0, 60) + ")"));
  }
  std::string id_token = text_claim(tokens, "id_token");
  if (id_token.empty())
    return failed(provider.title + " did not confirm who you are." + retry,
                  "the token endpoint sent no ID token");

  jwt::Expectations expected{provider.issuer, provider.other_issuer, exchange.client_id,
                             exchange.nonce, now};
  auto fetch = [&cancel](const std::string& url) { return outbound::get(url, cancel); };
  jwt::Verification verified;
  // There are at most two passes. The first uses the cached keys, and only an unknown key id leads
  // to a second pass asking for a refetch, which the cache may still answer from its stored set
  // when the refetch gap has not passed.
  for (bool refetch : {false, true}) {
    auto set = keys.keys(provider.jwks_uri, refetch, fetch, now);
    if (!set.keys) return failed(provider.title + " could not be reached." + retry, set.error);
    verified = jwt::verify_id_token(id_token, *set.keys, expected);
    if (!verified.unknown_key) break;
  }
  if (!verified.claims)
    return failed(provider.title + " sent an answer this server cannot trust." + retry,
                  verified.error);
  // Tokens are attached even when the account is refused, because the outcome comes from
  // account_from_claims in either case.
  ExchangeOutcome outcome = account_from_claims(provider, *verified.claims, exchange.apple_user);
  outcome.tokens.access_token = text_claim(tokens, "access_token");
  outcome.tokens.refresh_token = text_claim(tokens, "refresh_token");
  // expires_in is kept only when it is an integer; otherwise the default stays.
  if (auto it = tokens.find("expires_in"); it != tokens.end() && it->is_number_integer())
    outcome.tokens.expires_in = it->get<std::int64_t>();
  return outcome;
}

}  // namespace brisklane::auth::oauth
