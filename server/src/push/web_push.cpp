/*
 * Implements the sending side of Web Push with OpenSSL. It loads or makes the P-256 VAPID key and
 * builds the Authorization header that names the endpoint's origin. It encrypts a message as one
 * aes128gcm record, and decrypts one for tests. Encryption checks that the receiver's point is on
 * the curve, runs ECDH with an ephemeral sender key, and derives a content key and nonce through
 * HMAC-SHA256 steps from the auth secret and salt. It then seals plaintext plus delimiter and puts
 * the salt, record size and sender point in front. Decryption reads that same header back and runs
 * the steps in reverse.
 */
#include "push/web_push.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "auth/oauth.hpp"

namespace brisklane::push {

namespace {

using auth::jwt::Key;

// An uncompressed P-256 point: one prefix byte and two 32-byte coordinates. The header's key-id
// length byte carries this value, and public_point returns empty for any other length.
constexpr std::size_t kPointBytes = 65;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kTagBytes = 16;
// Written big-endian into the header's four-byte record-size field, so 4096 becomes the bytes 00
// 00 10 00. decrypt_message does not read it back.
constexpr std::uint32_t kRecordSize = 4096;
// 43200 seconds, added to `now` for the token's exp claim.
constexpr std::int64_t kTokenLifetimeSeconds = 12 * 3600;

// Only reinterprets the view's data for OpenSSL's unsigned char parameters; the string must
// outlive the pointer.
const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// The returned Key takes the EVP_PKEY and frees it with EVP_PKEY_free, so callers must not free it
// again.
Key wrap(EVP_PKEY* key) {
  return Key(key, EVP_PKEY_free);
}

// One-shot HMAC with a 32-byte result. content_keys builds HKDF from it by hand: extract is
// HMAC(salt, input), and a single expand block is HMAC(prk, info followed by 0x01). It throws
// instead of returning empty so a failed step cannot feed on into the key derivation.
std::string hmac_sha256(std::string_view key, std::string_view data) {
  unsigned char out[32];
  std::size_t length = 0;
  if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(), bytes(data),
                 data.size(), out, sizeof out, &length))
    throw std::runtime_error("HMAC failed");
  return std::string(reinterpret_cast<char*>(out), length);
}

// Throws when RAND_bytes fails, so a salt is never left as the zero bytes the string starts with.
std::string random_bytes(std::size_t n) {
  std::string out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
    throw std::runtime_error("no randomness");
  return out;
}

// Makes the ephemeral sender key for each message and the VAPID key on first run; throws on
// failure.
Key new_p256_key() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  if (!key) throw std::runtime_error("could not make a P-256 key");
  return wrap(key);
}

// A P-256 key from its public point and, when given, its private scalar; null when unusable.
Key key_from_parts(std::string_view point, const BIGNUM* scalar) {
  // Parameters: the curve name, the raw public point, and the private scalar only when one is
  // given.
  std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> build(OSSL_PARAM_BLD_new(),
                                                                        OSSL_PARAM_BLD_free);
  if (!build ||
      !OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) ||
      !OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(),
                                        point.size()) ||
      (scalar && !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, scalar)))
    return nullptr;
  std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(
      OSSL_PARAM_BLD_to_param(build.get()), OSSL_PARAM_free);
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
      EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr), EVP_PKEY_CTX_free);
  EVP_PKEY* key = nullptr;
  // With a scalar it imports a key pair, otherwise a public key only; failing at any step gives
  // null.
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &key, scalar ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                        params.get()) != 1)
    return nullptr;
  // Wrapped before the curve check so the key is freed when that check returns null.
  Key made = wrap(key);
  // A point off the curve would leak the private key through ECDH; refuse it outright.
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> check(
      EVP_PKEY_CTX_new_from_pkey(nullptr, made.get(), nullptr), EVP_PKEY_CTX_free);
  if (!check || EVP_PKEY_public_check(check.get()) != 1) return nullptr;
  return made;
}

// Two calls to EVP_PKEY_derive: the first, with a null buffer, asks for the length, the second
// fills the secret. Any failure, such as keys on different groups, gives none.
std::optional<std::string> ecdh(const Key& mine, const Key& theirs) {
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
      EVP_PKEY_CTX_new_from_pkey(nullptr, mine.get(), nullptr), EVP_PKEY_CTX_free);
  std::size_t length = 0;
  if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 ||
      EVP_PKEY_derive_set_peer(ctx.get(), theirs.get()) != 1 ||
      EVP_PKEY_derive(ctx.get(), nullptr, &length) != 1)
    return std::nullopt;
  std::string secret(length, '\0');
  if (EVP_PKEY_derive(ctx.get(), reinterpret_cast<unsigned char*>(secret.data()), &length) != 1)
    return std::nullopt;
  secret.resize(length);
  return secret;
}

struct ContentKeys {
  std::string cek;    // 16 bytes
  std::string nonce;  // 12 bytes
};

// RFC 8291 section 3.4 and RFC 8188 section 2.2: from the shared secret to the record's key.
ContentKeys content_keys(std::string_view shared, std::string_view auth_secret,
                         std::string_view receiver_public, std::string_view sender_public,
                         std::string_view salt) {
  // The info string is "WebPush: info", a zero byte, the receiver's point and then the sender's
  // point. The trailing 0x01 is the single expand block's counter. Both sides must give the points
  // in this order, which is why decrypt_message passes the receiver's own point first.
  std::string key_info = std::string("WebPush: info") + '\0' + std::string(receiver_public) +
                         std::string(sender_public) + '\x01';
  // The inner HMAC is the extract step with the auth secret as salt. The outer HMAC expands that
  // with key_info into the 32-byte input key.
  std::string ikm = hmac_sha256(hmac_sha256(auth_secret, shared), key_info);
  // A second extract, keyed by the message's salt.
  std::string prk = hmac_sha256(salt, ikm);
  // The first 16 bytes of one expand block make the AES-128 key, and the first 12 bytes of another
  // make the GCM nonce.
  return {
      hmac_sha256(prk, std::string("Content-Encoding: aes128gcm") + '\0' + '\x01').substr(0, 16),
      hmac_sha256(prk, std::string("Content-Encoding: nonce") + '\0' + '\x01').substr(0, 12)};
}

// Serves both directions. The output has room for the input plus 16 bytes so encryption can append
// the tag. Decryption sets the expected tag before the final step, so a wrong tag or a wrong key
// makes EVP_CipherFinal_ex fail and gives none.
std::optional<std::string> aes128gcm(bool encrypt, const ContentKeys& keys, std::string_view in,
                                     std::string_view tag) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, bytes(keys.cek),
                                bytes(keys.nonce), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  std::string out(in.size() + kTagBytes, '\0');
  int length = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &length, bytes(in), static_cast<int>(in.size())) != 1)
    return std::nullopt;
  // GCM needs the expected tag before EVP_CipherFinal_ex checks it.
  if (!encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes,
                                      const_cast<char*>(tag.data())) != 1)
    return std::nullopt;
  int tail = 0;
  if (EVP_CipherFinal_ex(ctx.get(), o + length, &tail) != 1) return std::nullopt;
  length += tail;
  // The record is the ciphertext followed by the 16-byte tag.
  if (encrypt) {
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, o + length) != 1)
      return std::nullopt;
    length += static_cast<int>(kTagBytes);
  }
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string origin_of(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  auto path = url.find('/', scheme + 3);
  return path == std::string::npos ? url : url.substr(0, path);
}

// Writes the key as unencrypted PEM, with no cipher or password.
std::string pem_of(const Key& key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio ||
      PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    throw std::runtime_error("could not write the VAPID key");
  char* data = nullptr;
  long length = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace

// A null key, a failed query or a point of any size other than 65 bytes gives empty, for example a
// key on another curve. Callers treat empty as "not a P-256 key".
std::string public_point(const Key& key) {
  unsigned char point[kPointBytes];
  std::size_t length = 0;
  if (!key ||
      EVP_PKEY_get_octet_string_param(key.get(), OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point,
                                      &length) != 1 ||
      length != kPointBytes)
    return "";
  return std::string(reinterpret_cast<char*>(point), length);
}

// Reads the scalar big-endian and computes its public point d·G, because key_from_parts needs the
// point. Then key_from_parts builds the pair and runs its curve check.
Key private_key_from_scalar(std::string_view scalar) {
  std::unique_ptr<BIGNUM, decltype(&BN_free)> d(
      BN_bin2bn(bytes(scalar), static_cast<int>(scalar.size()), nullptr), BN_free);
  std::unique_ptr<EC_GROUP, decltype(&EC_GROUP_free)> group(
      EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1), EC_GROUP_free);
  if (!d || !group) return nullptr;
  std::unique_ptr<EC_POINT, decltype(&EC_POINT_free)> q(EC_POINT_new(group.get()), EC_POINT_free);
  unsigned char point[kPointBytes];
  if (!q || EC_POINT_mul(group.get(), q.get(), d.get(), nullptr, nullptr, nullptr) != 1 ||
      EC_POINT_point2oct(group.get(), q.get(), POINT_CONVERSION_UNCOMPRESSED, point, sizeof point,
                         nullptr) != kPointBytes)
    return nullptr;
  return key_from_parts(std::string_view(reinterpret_cast<char*>(point), kPointBytes), d.get());
}

// Order of sources: the PEM setting, then the file, and only when the file cannot be opened, a new
// key.
VapidKeys load_or_create_vapid_keys(const std::string& pem, const std::filesystem::path& file) {
  Key key;
  if (!pem.empty()) {
    key = auth::jwt::load_private_key_pem(pem);
    if (!key || public_point(key).empty())
      throw std::runtime_error("the VAPID key setting holds no P-256 private key");
  } else if (std::ifstream in(file); in) {
    std::stringstream text;
    text << in.rdbuf();
    key = auth::jwt::load_private_key_pem(text.str());
    if (!key || public_point(key).empty())
      throw std::runtime_error("the VAPID key file " + file.string() + " holds no P-256 key");
  } else {
    key = new_p256_key();
    std::filesystem::path partial = file;
    partial += ".new";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out << pem_of(key);
      if (!out) throw std::runtime_error("could not write " + partial.string());
    }
    std::filesystem::permissions(
        partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::rename(partial, file);
  }
  // The public half is the raw 65-byte point in base64url, the form browsers subscribe with.
  return {key, auth::oauth::encode_base64url(public_point(key))};
}

// The claims are aud = origin of the endpoint, exp = now + 43200 and sub = subject, signed ES256
// with the VAPID private key.
std::string vapid_authorization(const VapidKeys& keys, const std::string& endpoint,
                                const std::string& subject, std::int64_t now) {
  nlohmann::json claims = {
      {"aud", origin_of(endpoint)}, {"exp", now + kTokenLifetimeSeconds}, {"sub", subject}};
  return "vapid t=" + auth::jwt::sign_es256(claims, keys.private_key, "") +
         ", k=" + keys.public_key;
}

std::optional<std::string> encrypt_message(std::string_view plaintext,
                                           std::string_view receiver_public,
                                           std::string_view auth_secret,
                                           const SenderSecrets& secrets) {
  // Parses and curve-checks the browser's point; none when it is not a valid P-256 point.
  Key receiver = key_from_parts(receiver_public, nullptr);
  if (!receiver) return std::nullopt;
  Key sender = secrets.ephemeral_key ? secrets.ephemeral_key : new_p256_key();
  std::string sender_public = public_point(sender);
  // Fixed secrets make the output reproducible; otherwise each message gets a new key and salt.
  std::string salt = secrets.salt.empty() ? random_bytes(kSaltBytes) : secrets.salt;
  auto shared = ecdh(sender, receiver);
  if (!shared || sender_public.size() != kPointBytes) return std::nullopt;
  ContentKeys keys = content_keys(*shared, auth_secret, receiver_public, sender_public, salt);
  // One record, so it is the last: its padding delimiter is 2.
  auto sealed = aes128gcm(true, keys, std::string(plaintext) + '\x02', {});
  if (!sealed) return std::nullopt;
  // The header is salt (16) | record size (4, big-endian) | key-id length (1) = 65 | sender point
  // (65): 86 bytes. The sealed part is the plaintext plus 1 + 16 bytes, so 10 bytes of plaintext
  // give a 113-byte body.
  std::string header = salt;
  for (int shift = 24; shift >= 0; shift -= 8)
    header += static_cast<char>((kRecordSize >> shift) & 0xff);
  header += static_cast<char>(kPointBytes);
  header += sender_public;
  return header + *sealed;
}

std::optional<std::string> decrypt_message(std::string_view body, const Key& receiver,
                                           std::string_view auth_secret) {
  // 21 bytes: salt 16, record size 4, key-id length 1.
  constexpr std::size_t kHeader = kSaltBytes + 4 + 1;
  if (body.size() < kHeader) return std::nullopt;
  std::string_view salt = body.substr(0, kSaltBytes);
  auto id_length = static_cast<unsigned char>(body[kSaltBytes + 4]);
  // The smallest acceptable body is 21 + 65 + 16 = 102 bytes: a header, a point and a bare tag.
  if (id_length != kPointBytes || body.size() < kHeader + id_length + kTagBytes)
    return std::nullopt;
  std::string_view sender_public = body.substr(kHeader, id_length);
  // Everything after the key id is taken as one record; the record-size field is skipped.
  std::string_view sealed = body.substr(kHeader + id_length);
  Key sender = key_from_parts(sender_public, nullptr);
  if (!sender) return std::nullopt;
  auto shared = ecdh(receiver, sender);
  if (!shared) return std::nullopt;
  // The receiver's own point goes where the sender put it, so both sides build the same info
  // string.
  ContentKeys keys =
      content_keys(*shared, auth_secret, public_point(receiver), sender_public, salt);
  // The last 16 bytes are the tag, and the rest is ciphertext.
  auto plain = aes128gcm(false, keys, sealed.substr(0, sealed.size() - kTagBytes),
                         sealed.substr(sealed.size() - kTagBytes));
  if (!plain) return std::nullopt;
  while (!plain->empty() && plain->back() == '\0') plain->pop_back();
  if (plain->empty() || plain->back() != '\x02') return std::nullopt;
  plain->pop_back();
  return plain;
}

}  // namespace brisklane::push
