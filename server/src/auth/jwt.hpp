#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// OpenSSL's key type, kept out of the includers.
struct evp_pkey_st;

namespace brisklane::auth::jwt {

using Key = std::shared_ptr<evp_pkey_st>;

// A provider's published signing keys (a JWKS document), by key id.
struct KeySet {
  struct Entry {
    Key key;
    std::string alg;  // empty when the document names none
  };
  std::map<std::string, Entry> keys;
};

// Keeps the RSA (at least 2048 bits) and P-256 keys meant for signatures; skips others.
// Empty when the text is not a JWKS document.
std::optional<KeySet> parse_jwks(std::string_view text);

// What an ID token must say to be accepted.
struct Expectations {
  std::string issuer;
  std::string other_issuer;  // a second spelling the provider also signs with; empty for none
  std::string audience;
  std::string nonce;
  std::int64_t now = 0;           // Unix seconds
  std::int64_t clock_skew = 120;  // seconds either way
};

struct Verification {
  std::optional<nlohmann::json> claims;
  std::string error;         // why it was refused; never contains the token
  bool unknown_key = false;  // the key id is not in the set (worth one refetch)
};

// RS256 or ES256 only: "none" and shared-secret algorithms are refused outright, so a
// public key can never be used as an HMAC secret.
Verification verify_id_token(std::string_view token, const KeySet& keys,
                             const Expectations& expected);

// A PEM private key (PKCS#8 or SEC1); null when the text holds none.
Key load_private_key_pem(std::string_view pem);

// header.payload.signature with ES256 (raw r||s, as JWS wants) and the given key id.
std::string sign_es256(const nlohmann::json& payload, const Key& private_key,
                       const std::string& key_id);

}  // namespace brisklane::auth::jwt
