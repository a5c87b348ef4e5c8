// Include as "push/web_push.hpp"; CMake target brisklane_push.
// The standard Web Push protocol as a sender: the message encryption of RFC 8291 (aes128gcm,
// RFC 8188) and the VAPID identification of RFC 8292. Pure functions; sending is the caller's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "auth/jwt.hpp"

namespace brisklane::push {

// The service's VAPID key pair. Browsers subscribe with the public key; every push carries a
// token signed with the private one.
struct VapidKeys {
  auth::jwt::Key private_key;
  std::string public_key;  // the uncompressed P-256 point, base64url without padding
};

// The key given as PEM text when `pem` is set (an unusable key throws std::runtime_error);
// otherwise the one kept in `file`, made there (readable by the owner only) on first use.
VapidKeys load_or_create_vapid_keys(const std::string& pem, const std::filesystem::path& file);

// The Authorization header value for a push to `endpoint`: "vapid t=<ES256 JWT>, k=<key>", the
// token naming the endpoint's origin, valid for 12 hours from `now` (Unix seconds).
std::string vapid_authorization(const VapidKeys& keys, const std::string& endpoint,
                                const std::string& subject, std::int64_t now);

// What the sender picks afresh for each message; tests fix them to reproduce known vectors.
struct SenderSecrets {
  auth::jwt::Key ephemeral_key;  // null: a new P-256 key
  std::string salt;              // empty: 16 random bytes
};

// The body of a push: `plaintext` encrypted for the browser whose subscription holds
// `receiver_public` (65 raw bytes) and `auth_secret` (16 raw bytes), as one aes128gcm record.
// None when the receiver's key is not a P-256 point.
std::optional<std::string> encrypt_message(std::string_view plaintext,
                                           std::string_view receiver_public,
                                           std::string_view auth_secret,
                                           const SenderSecrets& secrets = {});

// The inverse, as a browser does it with its private key: for tests and diagnostics. None when
// the body does not decrypt.
std::optional<std::string> decrypt_message(std::string_view body, const auth::jwt::Key& receiver,
                                           std::string_view auth_secret);

// The raw uncompressed public point of a P-256 key (65 bytes), empty for other keys.
std::string public_point(const auth::jwt::Key& key);
// A P-256 private key from its raw 32-byte scalar; null when unusable.
auth::jwt::Key private_key_from_scalar(std::string_view scalar);

}  // namespace brisklane::push
