/*
 * Signs Janus tokens and derives per-room secrets with OpenSSL HMAC.
 */
#include "media/seat_token.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace brisklane::media {

std::string sign_seat_token(const std::string& secret, std::int64_t expires_at,
                            const std::vector<std::string>& descriptors) {
  // For expiry 1000, room 7 and seat 3 the text is
  // "1000,janus,janus.plugin.videoroom,room-7,seat-3". The token is that text, a colon, and the
  // base64 of its HMAC-SHA1 under the secret.
  std::string signed_text = std::to_string(expires_at) + ",janus,janus.plugin.videoroom";
  for (const auto& d : descriptors) signed_text += "," + d;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int mac_size = 0;
  HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(signed_text.data()), signed_text.size(), mac,
       &mac_size);
  // SHA-1 gives 20 bytes, which encode to 4*((20+2)/3) = 28 characters. The extra byte holds the
  // NUL that EVP_EncodeBlock writes, and resize drops it.
  std::string encoded(4 * ((mac_size + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), mac,
                          static_cast<int>(mac_size));
  encoded.resize(static_cast<std::size_t>(n));
  return signed_text + ":" + encoded;
}

}  // namespace brisklane::media

namespace brisklane::media {

// HMAC-SHA256 of "room:<n>" keyed by the admin key, as 64 lowercase hex characters. The same key
// and room always give the same secret, so each request recomputes it.
std::string room_secret(const std::string& admin_key, std::uint64_t room) {
  std::string label = "room:" + std::to_string(room);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int mac_size = 0;
  HMAC(EVP_sha256(), admin_key.data(), static_cast<int>(admin_key.size()),
       reinterpret_cast<const unsigned char*>(label.data()), label.size(), mac, &mac_size);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < mac_size; ++i) {
    out += kHex[mac[i] >> 4];
    out += kHex[mac[i] & 15];
  }
  return out;
}

}  // namespace brisklane::media
