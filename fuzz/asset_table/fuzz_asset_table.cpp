// An asset table blob: a table that is not well-formed is refused with std::runtime_error
// when it is opened; a well-formed one answers every lookup, its stored bytes decompressing
// or failing with std::runtime_error, never reading outside the blob.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "assets/asset_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> blob(data, size);
  try {
    app::assets::AssetTable table(blob);
    for (const auto& path : table.paths()) table.get(path);
    table.resolve("/");
    table.resolve("/index");
    table.resolve("/assets/missing.js");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
