/*
 * Parses minisign public keys and signatures from their text form and checks a message against
 * them with libsodium's Ed25519. Parsing only checks layout, lengths and the algorithm tag; verify
 * does the cryptography. It checks the key id, then the signature over the message (BLAKE2b-hashed
 * first for "ED"), then the global signature over the signature and trusted comment.
 */
#include "updater/minisign.hpp"

#include <sodium.h>

#include <cstring>
#include <sstream>

#include "updater/base64.hpp"

namespace app::updater {
namespace {

// Accepts both LF and CRLF line endings by dropping one trailing '\r' from each line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<unsigned char> decode_or_throw(const std::string& text) {
  auto bytes = base64_decode(text);
  if (!bytes) throw VerifyError(kInvalidEncoding);
  return *bytes;
}

void ensure_sodium() {
  if (sodium_init() < 0) throw VerifyError("libsodium could not be initialised");
}

}  // namespace

PublicKey parse_public_key(const std::string& text) {
  auto lines = lines_of(text);
  std::string key_line;
  // Accepts either a comment line followed by the key line, or a single bare key line. Two or more
  // lines without the comment prefix are rejected.
  if (lines.size() >= 2 && lines[0].rfind("untrusted comment:", 0) == 0)
    key_line = lines[1];
  else if (lines.size() == 1)
    key_line = lines[0];
  else
    throw VerifyError(kInvalidEncoding);
  auto bytes = decode_or_throw(key_line);
  // The decoded key is 42 bytes: a 2-byte algorithm tag, an 8-byte key id and a 32-byte Ed25519
  // key, copied out below.
  if (bytes.size() != 42) throw VerifyError(kInvalidEncoding);
  if (bytes[0] != 'E' || bytes[1] != 'd') throw VerifyError(kUnexpectedAlgorithm);
  PublicKey key;
  std::memcpy(key.key_id.data(), bytes.data() + 2, 8);
  std::memcpy(key.key.data(), bytes.data() + 10, 32);
  return key;
}

// The setting is encoded twice: Base64 of the whole key-file text, which itself holds a Base64 key
// line.
PublicKey parse_public_key_setting(const std::string& base64_text) {
  auto text = decode_or_throw(base64_text);
  return parse_public_key(std::string(text.begin(), text.end()));
}

Signature parse_signature(const std::string& text) {
  auto lines = lines_of(text);
  // Lines after the fourth are ignored.
  if (lines.size() < 4 || lines[0].rfind("untrusted comment:", 0) != 0)
    throw VerifyError(kInvalidEncoding);
  static const std::string trusted_prefix = "trusted comment: ";
  if (lines[2].rfind(trusted_prefix, 0) != 0) throw VerifyError(kInvalidEncoding);
  auto sig = decode_or_throw(lines[1]);
  // The decoded signature is 74 bytes: a 2-byte tag, an 8-byte key id and a 64-byte Ed25519
  // signature.
  if (sig.size() != 74) throw VerifyError(kInvalidEncoding);
  Signature s;
  if (sig[0] == 'E' && sig[1] == 'd')
    s.prehashed = false;
  else if (sig[0] == 'E' && sig[1] == 'D')
    s.prehashed = true;
  else
    throw VerifyError(kUnexpectedAlgorithm);
  std::memcpy(s.key_id.data(), sig.data() + 2, 8);
  std::memcpy(s.signature.data(), sig.data() + 10, 64);
  // The trusted comment is kept without its prefix, because that remaining text is what the global
  // signature covers.
  s.trusted_comment = lines[2].substr(trusted_prefix.size());
  auto global = decode_or_throw(lines[3]);
  if (global.size() != 64) throw VerifyError(kInvalidEncoding);
  std::memcpy(s.global_signature.data(), global.data(), 64);
  return s;
}

void verify(const PublicKey& key, const Signature& sig, const std::vector<unsigned char>& message) {
  // sodium_init can be called repeatedly. It fails only when libsodium cannot start.
  ensure_sodium();
  // A key-id mismatch is reported separately from a bad signature, before any cryptographic check.
  if (key.key_id != sig.key_id) throw VerifyError(kDifferentKey);
  int rc;
  // For the prehashed form, the signed message is the 64-byte unkeyed BLAKE2b digest of the
  // package, not the package itself.
  if (sig.prehashed) {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, message.data(), message.size(), nullptr, 0);
    rc = crypto_sign_verify_detached(sig.signature.data(), digest, sizeof digest, key.key.data());
  } else {
    rc = crypto_sign_verify_detached(sig.signature.data(), message.data(), message.size(),
                                     key.key.data());
  }
  if (rc != 0) throw VerifyError(kVerificationFailed);
  // The trusted comment is signed together with the signature, so it cannot be swapped.
  std::vector<unsigned char> global(sig.signature.begin(), sig.signature.end());
  // The global message is the 64 raw signature bytes followed by the trusted comment text, with no
  // separator.
  global.insert(global.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (crypto_sign_verify_detached(sig.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0)
    throw VerifyError(kVerificationFailed);
}

}  // namespace app::updater
