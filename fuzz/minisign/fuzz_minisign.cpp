// A detached minisign signature as the updater downloads it, then after a NUL byte the signed
// bytes: parsed and verified against a fixed public key. Bad signatures are refused with
// VerifyError; a parse of a public key from the same text must fail as cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "updater/minisign.hpp"

namespace {

// A key made for these inputs only; nothing is signed with it outside the corpus.
const char* const kPublicKey =
    "untrusted comment: minisign public key 1CC9E0C7F06CE546\n"
    "RWQcyeDH8GzlRs9hYolrf/YX8pzK99hc0rptHp1dwEjyYlPTcppp/uE9\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace app::updater;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto split = input.find('\0');
  std::string text(input.substr(0, split));
  std::vector<unsigned char> message;
  if (split != std::string_view::npos)
    message.assign(input.begin() + static_cast<std::ptrdiff_t>(split) + 1, input.end());
  static const PublicKey key = parse_public_key(kPublicKey);
  try {
    verify(key, parse_signature(text), message);
  } catch (const VerifyError&) {
  }
  try {
    parse_public_key(text);
  } catch (const VerifyError&) {
  }
  return 0;
}
