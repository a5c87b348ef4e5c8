/*
 * Builds the hash-and-displace scheme: keys fall into n/2+1 buckets by the seed-0 hash, and each
 * bucket then gets the smallest displacement that, used as the hash seed, sends all its keys to
 * distinct free slots in 0..n-1. Buckets are placed largest first, while most slots are still
 * free, and stable sorting keeps ties in bucket order so a key list always gives the same result.
 * A reader finds a key by recomputing bucket_of, then slot_of with that bucket's displacement, so
 * both sides depend on hash_key staying unchanged.
 */
#include "assets/perfect_hash.hpp"

#include <algorithm>
#include <stdexcept>

namespace app::assets {

uint64_t hash_key(std::string_view key, uint32_t seed) {
  // The seed is multiplied by a 64-bit constant before being folded into the FNV-1a start value,
  // so nearby seeds such as 1 and 2 begin from widely different states.
  uint64_t h = 0xcbf29ce484222325ULL ^ (static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ULL);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  // splitmix64 finaliser: FNV alone leaves the low bits poorly mixed for the modulo.
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  h ^= h >> 31;
  return h;
}

PerfectHash build_perfect_hash(const std::vector<std::string>& keys) {
  const uint32_t n = static_cast<uint32_t>(keys.size());
  PerfectHash ph;
  // With no keys one bucket with displacement zero is still emitted, so the bucket count is never
  // zero.
  if (n == 0) {
    ph.displacements.assign(1, 0);
    return ph;
  }
  // Example: 5 keys give 5/2+1 = 3 buckets, fewer than two keys per bucket on average.
  const uint32_t buckets = n / 2 + 1;
  std::vector<std::vector<uint32_t>> members(buckets);
  for (uint32_t i = 0; i < n; ++i) members[bucket_of(keys[i], buckets)].push_back(i);
  std::vector<uint32_t> order(buckets);
  for (uint32_t b = 0; b < buckets; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return members[a].size() > members[b].size(); });

  ph.displacements.assign(buckets, 0);
  ph.slot_of_key.assign(n, 0);
  std::vector<bool> taken(n, false);
  for (uint32_t b : order) {
    if (members[b].empty()) continue;
    bool placed = false;
    // Displacements start at 1, so a 0 left in the output marks a bucket that held no keys.
    for (uint32_t d = 1; d < 10'000'000 && !placed; ++d) {
      std::vector<uint32_t> slots;
      bool ok = true;
      for (uint32_t k : members[b]) {
        uint32_t s = slot_of(keys[k], d, n);
        // A candidate fails when any of its slots is already owned by an earlier bucket or repeats
        // among this bucket's own keys; nothing is marked taken until the whole bucket fits.
        if (taken[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) {
          ok = false;
          break;
        }
        slots.push_back(s);
      }
      if (!ok) continue;
      for (size_t j = 0; j < slots.size(); ++j) {
        taken[slots[j]] = true;
        ph.slot_of_key[members[b][j]] = slots[j];
      }
      ph.displacements[b] = d;
      placed = true;
    }
    if (!placed) throw std::runtime_error("no perfect hash displacement found");
  }
  return ph;
}

}  // namespace app::assets
