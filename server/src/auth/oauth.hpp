#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisklane::auth::oauth {

struct Provider {
  std::string name;   // as in the path: google, apple
  std::string title;  // for pages: Google, Apple
  std::string authorization_endpoint;
  std::string token_endpoint;
  std::string issuer;
  std::string jwks_uri;
  std::string scope;
  bool form_post = false;    // answers with a cross-site POST (Apple, when asked for names)
  std::string other_issuer;  // Google also signs as the bare host name
};

// Null for a provider this service does not know.
const Provider* find_provider(std::string_view name);

// Standard or URL-safe Base64, padding optional; empty on any stray character.
std::optional<std::string> decode_base64(std::string_view text);
std::string encode_base64url(std::string_view bytes);

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// The `state` the web client sends to the start endpoint: Base64 of a JSON object.
struct ClientState {
  std::string redirect_uri;  // empty when the client named none
  std::string auth_type;     // "signin" (or empty), or "calendar"
  std::string project;       // a space to join; empty for none
  std::string invited;
  std::string updated;  // the invited account being completed
  std::string platform;
  std::string user_id;  // the signed-in user a calendar connection is for
  QueryParams query_params;
};
struct ClientStateResult {
  std::optional<ClientState> state;
  std::string error;  // why it was refused, fit to show the user
};
ClientStateResult parse_client_state(std::string_view base64);

// The origin ("scheme://host[:port]") of an absolute URL; empty when it has none.
std::string origin_of(std::string_view url);

// RFC 7636 S256: Base64url(SHA-256(verifier)) without padding.
std::string pkce_challenge(std::string_view verifier);

std::string url_encode(std::string_view text);
// The decoded value of one parameter in a raw query string.
std::optional<std::string> query_param(std::string_view query, std::string_view name);
// The same for an application/x-www-form-urlencoded body, where '+' stands for a blank.
std::optional<std::string> form_param(std::string_view body, std::string_view name);

// `extra` parameters are appended as given (e.g. offline access for a calendar connection).
std::string authorization_url(const Provider& provider, const std::string& client_id,
                              const std::string& callback_uri, const std::string& state,
                              const std::string& code_challenge, const QueryParams& extra = {});

// What the start endpoint remembers for the callback, in a short-lived HttpOnly cookie.
struct Flow {
  std::string provider;
  std::string nonce;  // sent as `state` and as the ID token's `nonce`
  std::string verifier;
  std::string redirect_uri;
  std::int64_t expires_at = 0;  // Unix seconds
  // What the client asked for, carried to the callback.
  std::string project;
  std::string platform;
  QueryParams query_params;
  // "calendar" when the flow connects a calendar account for `user_id` instead of signing in.
  std::string purpose;
  std::string user_id;
};
std::string encode_flow(const Flow& flow);
std::optional<Flow> decode_flow(std::string_view cookie_value);

// Length and content compared without an early exit.
bool same_secret(std::string_view a, std::string_view b);

}  // namespace brisklane::auth::oauth
