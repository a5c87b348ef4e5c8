/*
 * Seals a secret with libsodium's secretbox under a 32-byte key and opens it again. The sealed
 * form is base64url of the nonce followed by what crypto_secretbox_easy writes, the MAC and then
 * the ciphertext.
 */
#include "calendar_sync/sealed_token.hpp"

#include <sodium.h>

#include <stdexcept>

#include "auth/oauth.hpp"

namespace brisklane::calendar_sync {

std::string seal(const SealingKey& key, std::string_view secret) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
  // The buffer holds the nonce, then the MAC and ciphertext, so it is secret.size() plus a fixed
  // overhead; an empty secret still gives a nonce and a MAC.
  std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size(), '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  // A fresh random nonce on each call, so sealing the same secret twice gives two different texts.
  randombytes_buf(bytes, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(bytes + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), bytes,
                        key.data());
  return auth::oauth::encode_base64url(out);
}

std::optional<std::string> unseal(const SealingKey& key, std::string_view sealed) {
  auto raw = auth::oauth::decode_base64(sealed);
  // Anything shorter than nonce plus MAC cannot hold a sealed secret, not even an empty one.
  if (!raw || raw->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(raw->data());
  std::string secret(raw->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // Opening checks the MAC over everything after the nonce; a wrong key or any changed byte makes
  // it fail, which gives none.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                 bytes + crypto_secretbox_NONCEBYTES,
                                 raw->size() - crypto_secretbox_NONCEBYTES, bytes, key.data()) != 0)
    return std::nullopt;
  return secret;
}

}  // namespace brisklane::calendar_sync
