// The release manifest the update endpoint answers, read for this platform. A manifest that
// is not a valid release is refused with UpdateError, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "updater/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  try {
    app::updater::parse_release(body, "linux-x86_64");
  } catch (const app::updater::UpdateError&) {
  }
  return 0;
}
