// minisign public keys and detached signatures (Ed25519; "ED" prehashes with BLAKE2b-512).
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace app::updater {

struct PublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

struct Signature {
  bool prehashed = false;  // "ED"
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

class VerifyError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kInvalidEncoding = "Invalid encoding in minisign data";
inline constexpr const char* kUnexpectedAlgorithm = "Unexpected signature algorithm";
inline constexpr const char* kDifferentKey =
    "The signature was created with a different key than the one provided";
inline constexpr const char* kVerificationFailed = "The signature verification failed";

// Text of a public key file: "untrusted comment: ..." then the Base64 key line.
PublicKey parse_public_key(const std::string& text);
// The updater's setting form: Base64 of the public key file's text.
PublicKey parse_public_key_setting(const std::string& base64_text);
// Text of a .minisig file: untrusted comment, signature, trusted comment, global signature.
Signature parse_signature(const std::string& text);
// Throws VerifyError with one of the messages above.
void verify(const PublicKey& key, const Signature& sig, const std::vector<unsigned char>& message);

}  // namespace app::updater
