/*
 * Exposes the asset table linked into the program as a static built on first call from the bytes
 * between the start and end symbols; building throws if they are not a well-formed table.
 */
#include <cstdint>

#include "assets/asset_table.hpp"

extern "C" {
extern const uint8_t brisklane_assets_start[];
extern const uint8_t brisklane_assets_end[];
}

namespace app::assets {

const AssetTable& embedded_table() {
  static const AssetTable table(std::span<const uint8_t>(
      brisklane_assets_start, static_cast<size_t>(brisklane_assets_end - brisklane_assets_start)));
  return table;
}

}  // namespace app::assets
