/*
 * Turns a JWKS document into OpenSSL public keys, checks RS256 or ES256 ID tokens against them,
 * and signs ES256 tokens with a loaded private key. Public keys are built from JWK members through
 * OSSL_PARAM builders and held in shared pointers whose deleter is EVP_PKEY_free, while scoped
 * OpenSSL objects use unique_ptr with their matching free function. verify_id_token checks the
 * shape, the header, the key fit and the signature before it reads any claim, and it flags an
 * unknown key id apart from other refusals so the caller can refetch the set. ES256 signatures
 * travel as raw r||s in tokens and are converted to and from DER where OpenSSL is called.
 */
#include "auth/jwt.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

#include <vector>

#include "auth/oauth.hpp"
#include "input/json_text.hpp"

namespace brisklane::auth::jwt {
namespace {

using json = nlohmann::json;

// Tokens longer than 16 KiB are refused before any decoding.
constexpr std::size_t kMaxTokenBytes = 16 * 1024;
constexpr int kMinRsaBits = 2048;
constexpr std::size_t kP256CoordinateBytes = 32;

// Adapts a C free function to a unique_ptr deleter, so each alias below frees its object on every
// return path.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using BigNum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using EcSignature = std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG, ECDSA_SIG_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// A null pointer gives an empty Key rather than a shared_ptr that would run EVP_PKEY_free on null.
Key wrap(EVP_PKEY* raw) {
  return raw ? Key(raw, EVP_PKEY_free) : Key();
}

const unsigned char* bytes_of(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// JWK members hold unsigned big-endian integers, which BN_bin2bn reads directly. The result is
// null if allocation fails.
BigNum big_number(std::string_view big_endian) {
  return BigNum(BN_bin2bn(bytes_of(big_endian), static_cast<int>(big_endian.size()), nullptr));
}

// Builds a public key of the named type ("RSA" or "EC") from the builder's parameters. The result
// is an empty Key on any failure, including parameters OpenSSL rejects.
Key key_from_params(const char* type, OSSL_PARAM_BLD* builder) {
  Params params(OSSL_PARAM_BLD_to_param(builder));
  KeyContext ctx(EVP_PKEY_CTX_new_from_name(nullptr, type, nullptr));
  EVP_PKEY* raw = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
      EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
    return {};
  return wrap(raw);
}

// Absent, non-text, undecodable and empty members all count as missing, so a zero-length modulus,
// exponent or coordinate never reaches OpenSSL.
std::optional<std::string> member_bytes(const json& jwk, const char* name) {
  auto it = jwk.find(name);
  if (it == jwk.end() || !it->is_string()) return std::nullopt;
  auto decoded = oauth::decode_base64(it->get<std::string>());
  if (!decoded || decoded->empty()) return std::nullopt;
  return decoded;
}

// Keys below 2048 bits are dropped after construction. For example, a 1024-bit modulus builds, but
// the bits check then returns an empty Key.
Key rsa_key(const json& jwk) {
  auto n = member_bytes(jwk, "n");
  auto e = member_bytes(jwk, "e");
  if (!n || !e) return {};
  BigNum modulus = big_number(*n);
  BigNum exponent = big_number(*e);
  ParamBuilder builder(OSSL_PARAM_BLD_new());
  if (!modulus || !exponent || !builder ||
      !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) ||
      !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()))
    return {};
  Key key = key_from_params("RSA", builder.get());
  if (!key || EVP_PKEY_get_bits(key.get()) < kMinRsaBits) return {};
  return key;
}

Key p256_key(const json& jwk) {
  if (jwk.value("crv", "") != "P-256") return {};
  auto x = member_bytes(jwk, "x");
  auto y = member_bytes(jwk, "y");
  // Each coordinate must be exactly 32 bytes, so an encoder that strips leading zero bytes
  // produces a key that is skipped.
  if (!x || !y || x->size() != kP256CoordinateBytes || y->size() != kP256CoordinateBytes) return {};
  // The 0x04 prefix followed by x and y forms the 65-byte uncompressed point OpenSSL takes as the
  // public key.
  std::string point = "\x04" + *x + *y;  // uncompressed point
  ParamBuilder builder(OSSL_PARAM_BLD_new());
  static char group[] = "prime256v1";
  if (!builder ||
      !OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, 0) ||
      !OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(),
                                        point.size()))
    return {};
  return key_from_params("EC", builder.get());
}

// True only for an EC key on prime256v1. The group name is read into a 64-byte buffer and compared
// using the length OpenSSL reports.
bool is_p256(EVP_PKEY* key) {
  if (!EVP_PKEY_is_a(key, "EC")) return false;
  char name[64] = {};
  std::size_t length = 0;
  return EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, name, sizeof name,
                                        &length) == 1 &&
         std::string_view(name, length) == "prime256v1";
}

// JWS carries ECDSA signatures as fixed-size r||s; OpenSSL speaks DER.
std::optional<std::string> ecdsa_raw_to_der(std::string_view raw) {
  // A P-256 JWS signature is exactly 64 bytes: r in the first 32 and s in the last 32.
  if (raw.size() != 2 * kP256CoordinateBytes) return std::nullopt;
  EcSignature sig(ECDSA_SIG_new());
  BIGNUM* r = BN_bin2bn(bytes_of(raw), kP256CoordinateBytes, nullptr);
  BIGNUM* s = BN_bin2bn(bytes_of(raw) + kP256CoordinateBytes, kP256CoordinateBytes, nullptr);
  // ECDSA_SIG_set0 takes ownership of r and s only when it succeeds, so they are freed here on
  // every failure. BN_free ignores null.
  if (!sig || !r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
    BN_free(r);
    BN_free(s);
    return std::nullopt;
  }
  unsigned char* der = nullptr;
  // With der null, i2d_ECDSA_SIG allocates the buffer itself. Its bytes are copied into a string
  // and then released with OPENSSL_free.
  int length = i2d_ECDSA_SIG(sig.get(), &der);
  if (length <= 0) return std::nullopt;
  std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return out;
}

// Converts a signature from DER back to 64 raw bytes, with r and s each left-padded with zeros to
// 32 bytes. For example, an r that is 31 bytes long gets one leading zero byte.
std::optional<std::string> ecdsa_der_to_raw(std::string_view der) {
  const unsigned char* p = bytes_of(der);
  EcSignature sig(d2i_ECDSA_SIG(nullptr, &p, static_cast<long>(der.size())));
  if (!sig) return std::nullopt;
  std::string raw(2 * kP256CoordinateBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(raw.data());
  if (BN_bn2binpad(ECDSA_SIG_get0_r(sig.get()), out, kP256CoordinateBytes) < 0 ||
      BN_bn2binpad(ECDSA_SIG_get0_s(sig.get()), out + kP256CoordinateBytes, kP256CoordinateBytes) <
          0)
    return std::nullopt;
  return raw;
}

// SHA-256 is used for both algorithms. For ES256 the raw signature is first rewritten as DER, and
// `signature` is repointed at the local string, which lives until the return.
bool signature_holds(const std::string& alg, EVP_PKEY* key, std::string_view signed_part,
                     std::string_view signature) {
  std::string der;
  if (alg == "ES256") {
    auto converted = ecdsa_raw_to_der(signature);
    if (!converted) return false;
    der = std::move(*converted);
    signature = der;
  }
  DigestContext ctx(EVP_MD_CTX_new());
  return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) == 1 &&
         EVP_DigestVerify(ctx.get(), bytes_of(signature), signature.size(), bytes_of(signed_part),
                          signed_part.size()) == 1;
}

// Decodes one Base64url token part and accepts it only when it parses as a JSON object.
std::optional<json> decode_part(std::string_view part) {
  auto text = oauth::decode_base64(part);
  if (!text) return std::nullopt;
  auto parsed = input::parse_json<json>(*text);
  if (!parsed.ok() || !parsed.value.is_object()) return std::nullopt;
  return std::move(parsed.value);
}

// aud may be a string or an array. An array must list the audience, and when it has more than one
// entry, azp must name the audience too. For example, aud ["a","b"] with azp "a" passes for
// audience "a", but fails when azp is absent.
bool audience_matches(const json& claims, const std::string& audience) {
  auto aud = claims.find("aud");
  if (aud == claims.end()) return false;
  if (aud->is_string()) return *aud == audience;
  if (!aud->is_array()) return false;
  bool listed = false;
  for (const auto& a : *aud) listed = listed || (a.is_string() && a == audience);
  // With several audiences the token must say it was issued to us.
  return listed && (aud->size() == 1 || claims.value("azp", "") == audience);
}

Verification refused(std::string why, bool unknown_key = false) {
  Verification v;
  v.error = std::move(why);
  v.unknown_key = unknown_key;
  return v;
}

}  // namespace

// Keys without a text kid, with a use other than sig, of another type, or failing construction are
// skipped. A later entry with the same kid replaces an earlier one. An empty keys array yields an
// empty set, not nullopt.
std::optional<KeySet> parse_jwks(std::string_view text) {
  auto parsed = input::parse_json<json>(text);
  const json& doc = parsed.value;
  if (!parsed.ok() || !doc.is_object() || !doc.contains("keys") || !doc["keys"].is_array())
    return std::nullopt;
  KeySet set;
  for (const auto& jwk : doc["keys"]) {
    if (!jwk.is_object() || !jwk.contains("kid") || !jwk["kid"].is_string()) continue;
    // A JWK without a use member counts as a signing key.
    if (jwk.value("use", "sig") != "sig") continue;
    std::string kty = jwk.value("kty", "");
    Key key = kty == "RSA" ? rsa_key(jwk) : kty == "EC" ? p256_key(jwk) : Key();
    if (!key) continue;
    set.keys[jwk["kid"].get<std::string>()] = {std::move(key), jwk.value("alg", "")};
  }
  return set;
}

Verification verify_id_token(std::string_view token, const KeySet& keys,
                             const Expectations& expected) {
  if (token.empty() || token.size() > kMaxTokenBytes) return refused("the ID token is missing");
  // The token needs exactly two dots, giving three parts. For "a.b.c", first is 1 and second is 3,
  // and no third dot is found; "a.b" and "a.b.c.d" are both refused.
  auto first = token.find('.');
  auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
    return refused("the ID token is not a signed token");
  auto header = decode_part(token.substr(0, first));
  auto claims = decode_part(token.substr(first + 1, second - first - 1));
  auto signature = oauth::decode_base64(token.substr(second + 1));
  if (!header || !claims || !signature) return refused("the ID token is malformed");

  std::string alg = header->value("alg", "");
  if (alg != "RS256" && alg != "ES256") return refused("the ID token's algorithm is not accepted");
  if (header->contains("crit")) return refused("the ID token has critical extensions");
  auto kid = header->find("kid");
  if (kid == header->end() || !kid->is_string())
    return refused("the ID token names no signing key");
  auto entry = keys.keys.find(kid->get<std::string>());
  // unknown_key is set so the caller can fetch the set again once, in case the keys were rotated.
  if (entry == keys.keys.end()) return refused("the ID token's signing key is unknown", true);
  EVP_PKEY* key = entry->second.key.get();
  // The key's type must fit the header's alg, and the JWK's own alg, when given, must equal it.
  // This stops an RSA key from checking an ES256 token, and the reverse.
  const bool key_fits = alg == "RS256" ? EVP_PKEY_is_a(key, "RSA") == 1 : is_p256(key);
  if (!key_fits || (!entry->second.alg.empty() && entry->second.alg != alg))
    return refused("the ID token's algorithm does not match its key");
  // The signed bytes are header.payload exactly as they appear in the token, up to the second dot,
  // not a re-encoding of the decoded parts.
  if (!signature_holds(alg, key, token.substr(0, second), *signature))
    return refused("the ID token's signature is not valid");

  const json& c = *claims;
  // iss must equal the issuer, or other_issuer when that is non-empty.
  if (!c.contains("iss") || !c["iss"].is_string() ||
      (c["iss"] != expected.issuer &&
       (expected.other_issuer.empty() || c["iss"] != expected.other_issuer)))
    return refused("the ID token comes from another issuer");
  if (!audience_matches(c, expected.audience))
    return refused("the ID token was issued to another application");
  // exp is compared as a double with the skew added. With exp 1000 and skew 120, a now of 1120 is
  // refused and 1119 passes.
  if (!c.contains("exp") || !c["exp"].is_number() ||
      c["exp"].get<double>() + static_cast<double>(expected.clock_skew) <=
          static_cast<double>(expected.now))
    return refused("the ID token has expired");
  // iat is optional, but when present it must be a number no later than now plus the skew.
  if (c.contains("iat") &&
      (!c["iat"].is_number() ||
       c["iat"].get<double>() > static_cast<double>(expected.now + expected.clock_skew)))
    return refused("the ID token is dated in the future");
  auto nonce = c.find("nonce");
  // The nonce is compared without an early exit against the value kept for this sign-in.
  if (nonce == c.end() || !nonce->is_string() ||
      !oauth::same_secret(nonce->get<std::string>(), expected.nonce))
    return refused("the ID token belongs to another sign-in");
  if (!c.contains("sub") || !c["sub"].is_string() || c["sub"].get<std::string>().empty())
    return refused("the ID token names no account");
  Verification ok;
  ok.claims = std::move(claims);
  return ok;
}

// No password callback or passphrase is given. A text that holds no readable private key gives an
// empty Key.
Key load_private_key_pem(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return {};
  return wrap(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

// Failures throw instead of returning an empty string. The header carries a kid only when one is
// given.
std::string sign_es256(const json& payload, const Key& private_key, const std::string& key_id) {
  if (!private_key || !is_p256(private_key.get()))
    throw std::runtime_error("the signing key is not a P-256 private key");
  json header{{"alg", "ES256"}, {"typ", "JWT"}};
  // Tokens checked against a key given beside them (VAPID) name no key id.
  if (!key_id.empty()) header["kid"] = key_id;
  std::string signed_part =
      oauth::encode_base64url(header.dump()) + "." + oauth::encode_base64url(payload.dump());
  DigestContext ctx(EVP_MD_CTX_new());
  std::size_t length = 0;
  // This first EVP_DigestSign call, with a null buffer, only reports the largest length a
  // signature can take.
  if (!ctx ||
      EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, private_key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &length, bytes_of(signed_part), signed_part.size()) != 1)
    throw std::runtime_error("signing failed");
  std::string der(length, '\0');
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(der.data()), &length,
                     bytes_of(signed_part), signed_part.size()) != 1)
    throw std::runtime_error("signing failed");
  // DER signatures vary in length, so the buffer is shrunk to the bytes actually written before
  // the conversion to raw r||s.
  der.resize(length);
  auto raw = ecdsa_der_to_raw(der);
  if (!raw) throw std::runtime_error("signing failed");
  return signed_part + "." + oauth::encode_base64url(*raw);
}

}  // namespace brisklane::auth::jwt
