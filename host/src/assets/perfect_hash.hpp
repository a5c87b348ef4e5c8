// Hash-and-displace perfect hashing shared by the table packer and the table reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app::assets {

uint64_t hash_key(std::string_view key, uint32_t seed);

struct PerfectHash {
  std::vector<uint32_t> displacements;  // one per bucket
  std::vector<uint32_t> slot_of_key;    // slot assigned to keys[i]
};

// Keys must be distinct. Throws std::runtime_error when no displacement is found.
PerfectHash build_perfect_hash(const std::vector<std::string>& keys);

inline uint32_t bucket_of(std::string_view key, uint32_t buckets) {
  return static_cast<uint32_t>(hash_key(key, 0) % buckets);
}
inline uint32_t slot_of(std::string_view key, uint32_t displacement, uint32_t slots) {
  return static_cast<uint32_t>(hash_key(key, displacement) % slots);
}

// Blob layout (little-endian u32 words):
//   "BLAT" version count buckets | displacement[buckets] | entry[count] | bytes...
//   entry = path_offset path_length data_offset data_length raw_length, stored in slot order.
inline constexpr char kMagic[4] = {'B', 'L', 'A', 'T'};
inline constexpr uint32_t kFormatVersion = 1;
inline constexpr uint32_t kEntryWords = 5;

}  // namespace app::assets
