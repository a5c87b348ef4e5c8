/*
 * Thin Base64 helpers over libsodium's original (non-URL) variant. Decoding trims surrounding
 * whitespace and rejects anything that is not one complete encoding.
 */
#include "updater/base64.hpp"

#include <sodium.h>

namespace app::updater {

std::optional<std::vector<unsigned char>> base64_decode(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r\n");
  // Empty or whitespace-only input decodes to nothing rather than to zero bytes.
  if (first == std::string::npos) return std::nullopt;
  auto last = text.find_last_not_of(" \t\r\n");
  std::string trimmed = text.substr(first, last - first + 1);
  // Decoded output is never longer than its input, so a buffer the size of the trimmed text always
  // suffices. It is shrunk to `len` afterwards.
  std::vector<unsigned char> out(trimmed.size());
  size_t len = 0;
  const char* end = nullptr;
  // With a null ignore set, inner whitespace is rejected. The `end` comparison rejects input that
  // libsodium stopped decoding before the end.
  if (sodium_base642bin(out.data(), out.size(), trimmed.data(), trimmed.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != trimmed.data() + trimmed.size())
    return std::nullopt;
  out.resize(len);
  return out;
}

std::string base64_encode(const std::vector<unsigned char>& bytes) {
  // ENCODED_LEN counts a terminating NUL, which sodium_bin2base64 writes into the last byte.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // drop the terminating NUL
  return out;
}

}  // namespace app::updater
