/*
 * Reads a blob of native-order 32-bit words: magic, format version, entry count, bucket count, one
 * displacement per bucket, then fixed-size entries. Each entry holds path offset and length, data
 * offset and length, and uncompressed length. The constructor bounds-checks everything once. A
 * lookup hashes the path to a bucket, uses that bucket's displacement to pick one slot and
 * confirms by comparing the stored path. get Brotli-decompresses the entry, and resolve adds .html
 * and /index.html fallbacks.
 */
#include "assets/asset_table.hpp"

#include <brotli/decode.h>

#include <cstring>
#include <stdexcept>

#include "assets/mime.hpp"
#include "assets/perfect_hash.hpp"

namespace app::assets {

// Checks that the header and every entry's path and data ranges lie inside the blob, so later
// reads need no checks; 64-bit sums keep offset plus length from wrapping.
AssetTable::AssetTable(std::span<const uint8_t> blob) : blob_(blob) {
  auto bad = [] { return std::runtime_error("asset table is malformed"); };
  if (blob_.size() < 16 || std::memcmp(blob_.data(), kMagic, 4) != 0) throw bad();
  if (word(1) != kFormatVersion) throw bad();
  count_ = word(2);
  buckets_ = word(3);
  entries_at_ = 4 + static_cast<size_t>(buckets_);
  size_t header_words = entries_at_ + static_cast<size_t>(count_) * kEntryWords;
  if (buckets_ == 0 || header_words * 4 > blob_.size()) throw bad();
  for (uint32_t s = 0; s < count_; ++s) {
    size_t e = entries_at_ + static_cast<size_t>(s) * kEntryWords;
    uint64_t path_end = uint64_t{word(e)} + word(e + 1);
    uint64_t data_end = uint64_t{word(e + 2)} + word(e + 3);
    if (path_end > blob_.size() || data_end > blob_.size()) throw bad();
  }
}

// memcpy avoids misaligned reads.
uint32_t AssetTable::word(size_t index) const {
  uint32_t v;
  std::memcpy(&v, blob_.data() + index * 4, 4);
  return v;
}

std::string_view AssetTable::entry_path(uint32_t slot) const {
  size_t e = entries_at_ + static_cast<size_t>(slot) * kEntryWords;
  return {reinterpret_cast<const char*>(blob_.data()) + word(e), word(e + 1)};
}

long AssetTable::find(std::string_view path) const {
  if (count_ == 0) return -1;
  uint32_t d = word(4 + bucket_of(path, buckets_));
  if (d == 0) return -1;  // an empty bucket: no key hashes here
  uint32_t slot = slot_of(path, d, count_);
  // A path that hashes to an occupied slot but is not stored fails this comparison.
  return entry_path(slot) == path ? static_cast<long>(slot) : -1;
}

std::vector<std::string> AssetTable::paths() const {
  std::vector<std::string> out;
  for (uint32_t s = 0; s < count_; ++s) out.emplace_back(entry_path(s));
  return out;
}

std::optional<std::vector<uint8_t>> AssetTable::get(std::string_view path) const {
  long slot = find(path);
  if (slot < 0) return std::nullopt;
  size_t e = entries_at_ + static_cast<size_t>(slot) * kEntryWords;
  const uint8_t* data = blob_.data() + word(e + 2);
  size_t data_len = word(e + 3);
  size_t raw_len = word(e + 4);
  std::vector<uint8_t> out(raw_len);
  size_t decoded = raw_len;
  // The decoded size must equal the stored length exactly, so a stream that yields fewer bytes
  // also throws.
  if (BrotliDecoderDecompress(data_len, data, &decoded, out.data()) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != raw_len)
    throw std::runtime_error("asset " + std::string(path) + " does not decompress");
  return out;
}

std::optional<Asset> AssetTable::resolve(std::string_view request_path,
                                         const std::function<void(const std::string&)>& log) const {
  // An empty request path is treated as "/".
  std::string path = request_path.empty() ? "/" : std::string(request_path);
  auto answer = [&](const std::string& key) -> std::optional<Asset> {
    auto bytes = get(key);
    if (!bytes) return std::nullopt;
    return Asset{key, content_type_for(key), std::move(*bytes)};
  };
  // Tries the exact path, then path + ".html", then /index.html: "/about" serves "/about.html" if
  // that is stored, and an unknown "/x" gets the index page.
  if (auto a = answer(path)) return a;
  if (auto a = answer(path + ".html")) {
    if (log) log("asset " + path + " not found, serving " + path + ".html");
    return a;
  }
  if (auto a = answer("/index.html")) {
    if (log) log("asset " + path + " not found, falling back to /index.html");
    return a;
  }
  if (log) log("asset " + path + " not found and the table has no /index.html");
  return std::nullopt;
}

}  // namespace app::assets
