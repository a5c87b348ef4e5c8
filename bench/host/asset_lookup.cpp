// Times looking up and decompressing the largest entry of the host's embedded asset table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "assets/asset_table.hpp"

int main() {
  const auto& table = app::assets::embedded_table();
  std::string largest;
  size_t largest_size = 0;
  // Finds the largest entry by uncompressed size. get decompresses each entry, and this scan is
  // not timed.
  for (const auto& path : table.paths()) {
    size_t size = table.get(path)->size();
    if (size > largest_size) {
      largest_size = size;
      largest = path;
    }
  }
  if (largest.empty()) {
    std::printf("asset table is empty\n");
    return 0;
  }
  std::vector<double> micros;
  // Runs 200 timed resolves of that path; a missing asset or a size mismatch exits with status 1.
  for (int i = 0; i < 200; ++i) {
    auto start = std::chrono::steady_clock::now();
    auto asset = table.resolve(largest);
    auto end = std::chrono::steady_clock::now();
    if (!asset || asset->bytes.size() != largest_size) return 1;
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  std::printf("asset table: %zu entries\n", table.size());
  std::printf("largest asset: %s, %zu bytes uncompressed\n", largest.c_str(), largest_size);
  // With 200 sorted samples, index 100 is the median and index 190 the p95.
  std::printf("lookup + decompress: median %.1f us, p95 %.1f us, min %.1f us (200 runs)\n",
              micros[micros.size() / 2], micros[micros.size() * 95 / 100], micros.front());
  return 0;
}
