/*
 * Provides the OAuth pieces of sign-in: a fixed provider table, Base64 decoding and Base64url
 * encoding, parsing of the client's Base64 JSON state, URL origins, PKCE S256 challenges, query
 * and form parameter lookup, the authorization URL, and the Flow cookie codec. encode_flow and
 * decode_flow form a pair: the cookie written when a sign-in starts is read back at the callback
 * under the same single-letter keys. decode_base64 accepts both alphabets, so the same decoder
 * serves JWT parts, client state and the cookie.
 */
#include "auth/oauth.hpp"

#include <sodium.h>

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "input/json_text.hpp"
#include "input/percent_encoding.hpp"

namespace brisklane::auth::oauth {
namespace {

using json = nlohmann::json;

// Both alphabets are mapped: '+' and '-' are 62, '/' and '_' are 63. Any other character gives -1,
// which makes decoding fail.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

}  // namespace

// The table is built once as a function-local static, so returned pointers stay valid for the rest
// of the program. Names must match exactly.
const Provider* find_provider(std::string_view name) {
  static const std::array<Provider, 2> providers{{
      {"google", "Google", "https://accounts.google.com/o/oauth2/v2/auth",
       "https://oauth2.googleapis.com/token", "https://accounts.google.com",
       "https://www.googleapis.com/oauth2/v3/certs", "openid email profile", false,
       "accounts.google.com"},
      {"apple", "Apple", "https://appleid.apple.com/auth/authorize",
       "https://appleid.apple.com/auth/token", "https://appleid.apple.com",
       "https://appleid.apple.com/auth/keys", "openid name email", true, ""},
  }};
  for (const auto& p : providers)
    if (p.name == name) return &p;
  return nullptr;
}

// Trailing '=' characters are dropped first. A length of 4k+1 is refused, because one leftover
// character holds only 6 bits. Each character adds 6 bits, a byte is emitted whenever 8 are
// buffered, and fewer than 8 leftover bits are discarded. For example, "TWE" is 18 bits: it gives
// the two bytes "Ma", and 2 bits are dropped.
std::optional<std::string> decode_base64(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v = base64_value(c);
    if (v < 0) return std::nullopt;
    // Unsigned shifting is well defined, and only the low 12 bits of the buffer are ever read.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

// Emits one character for each 6 bits as they accumulate, and shifts a final 2 or 4 leftover bits
// up into one last character, with no padding. For example, the single byte 0x4D gives "TQ".
std::string encode_base64url(std::string_view bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    buffer = (buffer << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(alphabet[(buffer >> bits) & 0x3F]);
    }
  }
  if (bits > 0) out.push_back(alphabet[(buffer << (6 - bits)) & 0x3F]);
  return out;
}

// Errors are worded for the user and returned with no state. Each named field must be text or
// null, and an absent or null field stays empty.
ClientStateResult parse_client_state(std::string_view base64) {
  ClientStateResult result;
  if (base64.empty()) {
    result.error = "The sign-in request carries no state.";
    return result;
  }
  auto decoded = decode_base64(base64);
  if (!decoded) {
    result.error = "The sign-in state is not valid Base64.";
    return result;
  }
  auto parsed_text = input::parse_json<json>(*decoded);
  const json& parsed = parsed_text.value;
  // A depth fault is told apart from other parse faults so the message can say which happened.
  if (parsed_text.fault == input::JsonFault::TooDeep) {
    result.error = "The sign-in state is nested too deeply.";
    return result;
  }
  if (!parsed_text.ok() || !parsed.is_object()) {
    result.error = "The sign-in state is not a valid JSON object.";
    return result;
  }
  ClientState state;
  const std::pair<const char*, std::string*> texts[] = {
      {"redirectUri", &state.redirect_uri}, {"authType", &state.auth_type},
      {"project", &state.project},          {"invited", &state.invited},
      {"updated", &state.updated},          {"platform", &state.platform},
      {"userId", &state.user_id},
  };
  for (const auto& [name, target] : texts) {
    auto it = parsed.find(name);
    if (it == parsed.end() || it->is_null()) continue;
    if (!it->is_string()) {
      result.error = std::string("The sign-in state's ") + name + " must be text.";
      return result;
    }
    *target = it->get<std::string>();
  }
  // Only an empty auth_type, "signin" or "calendar" passes.
  if (!state.auth_type.empty() && state.auth_type != "signin" && state.auth_type != "calendar") {
    result.error = "The sign-in state asks for an unknown kind of sign-in.";
    return result;
  }
  // queryParams must be an object whose values are all text. Its pairs are kept in
  // nlohmann::json's key order, which is sorted by key.
  if (auto it = parsed.find("queryParams"); it != parsed.end() && !it->is_null()) {
    if (!it->is_object()) {
      result.error = "The sign-in state's queryParams must be an object.";
      return result;
    }
    for (const auto& [key, value] : it->items()) {
      if (!value.is_string()) {
        result.error = "The sign-in state's queryParams must hold text values.";
        return result;
      }
      state.query_params.emplace_back(key, value.get<std::string>());
    }
  }
  result.state = std::move(state);
  return result;
}

std::string origin_of(std::string_view url) {
  auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return {};
  for (char c : url.substr(0, scheme_end))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  auto authority_start = scheme_end + 3;
  auto authority_end = url.find_first_of("/?#\\", authority_start);
  std::string_view authority = url.substr(authority_start, authority_end == std::string_view::npos
                                                               ? std::string_view::npos
                                                               : authority_end - authority_start);
  // A user part ("https://own@evil.example") would make the origin say something it is not.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
  std::string origin(url.substr(0, scheme_end + 3));
  for (auto& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char c : authority)
    origin.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return origin;
}

// Hashes the verifier bytes with libsodium's SHA-256 and Base64url-encodes the 32-byte digest,
// which gives 43 characters.
std::string pkce_challenge(std::string_view verifier) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()),
                     verifier.size());
  return encode_base64url(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string url_encode(std::string_view text) {
  return input::percent_encode(text, input::kRfc3986Unreserved);
}

namespace {

// Scans the '&'-separated pairs for the first one whose raw, undecoded name matches exactly, so a
// percent-encoded name does not match. A pair without '=' gives an empty value, and when no pair
// matches the result is nullopt.
std::optional<std::string> encoded_param(std::string_view query, std::string_view name,
                                         bool plus_is_blank) {
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    auto eq = pair.find('=');
    if (pair.substr(0, eq) != name) continue;
    std::string_view raw = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    return input::percent_decode(raw, plus_is_blank ? input::Plus::Blank : input::Plus::Literal);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> query_param(std::string_view query, std::string_view name) {
  // '+' stays itself: Base64 values are often sent without escaping it.
  return encoded_param(query, name, false);
}

std::optional<std::string> form_param(std::string_view body, std::string_view name) {
  return encoded_param(body, name, true);
}

// The endpoint may already carry a query, which picks '&' over '?'. The same state value is sent
// as both state and nonce, so the ID token's nonce can later be checked against the value kept in
// the Flow. Extra parameters are encoded and appended last.
std::string authorization_url(const Provider& provider, const std::string& client_id,
                              const std::string& callback_uri, const std::string& state,
                              const std::string& code_challenge, const QueryParams& extra) {
  std::string separator =
      provider.authorization_endpoint.find('?') == std::string::npos ? "?" : "&";
  std::string more;
  for (const auto& [name, value] : extra) more += "&" + url_encode(name) + "=" + url_encode(value);
  return provider.authorization_endpoint + separator +
         "response_type=code&client_id=" + url_encode(client_id) +
         "&redirect_uri=" + url_encode(callback_uri) + "&scope=" + url_encode(provider.scope) +
         "&state=" + url_encode(state) + "&nonce=" + url_encode(state) +
         "&code_challenge=" + url_encode(code_challenge) + "&code_challenge_method=S256" +
         (provider.form_post ? "&response_mode=form_post" : "") + more;
}

// Single-letter keys keep the cookie short. Query parameters are stored as two-element arrays,
// which keeps their order and any repeated names.
std::string encode_flow(const Flow& flow) {
  json query = json::array();
  for (const auto& [k, v] : flow.query_params) query.push_back({k, v});
  json j{{"p", flow.provider},     {"n", flow.nonce},      {"v", flow.verifier},
         {"r", flow.redirect_uri}, {"e", flow.expires_at}, {"j", flow.project},
         {"f", flow.platform},     {"q", query},           {"a", flow.purpose},
         {"u", flow.user_id}};
  return encode_base64url(j.dump());
}

// The fields p, n, v, r and e are required: at() or get() throws a json exception when one is
// missing or mistyped, and the catch turns that into nullopt. Other fields default to empty. Each
// q entry must be an array whose first two elements are text.
std::optional<Flow> decode_flow(std::string_view cookie_value) {
  auto decoded = decode_base64(cookie_value);
  if (!decoded) return std::nullopt;
  auto parsed = input::parse_json<json>(*decoded);
  const json& j = parsed.value;
  if (!parsed.ok() || !j.is_object()) return std::nullopt;
  try {
    Flow flow;
    flow.provider = j.at("p").get<std::string>();
    flow.nonce = j.at("n").get<std::string>();
    flow.verifier = j.at("v").get<std::string>();
    flow.redirect_uri = j.at("r").get<std::string>();
    flow.expires_at = j.at("e").get<std::int64_t>();
    flow.project = j.value("j", "");
    flow.platform = j.value("f", "");
    flow.purpose = j.value("a", "");
    flow.user_id = j.value("u", "");
    if (auto q = j.find("q"); q != j.end())
      for (const auto& pair : *q)
        flow.query_params.emplace_back(pair.at(0).get<std::string>(),
                                       pair.at(1).get<std::string>());
    return flow;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

// Differing lengths return at once. Only the comparison of equal-length contents runs without an
// early exit.
bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace brisklane::auth::oauth
