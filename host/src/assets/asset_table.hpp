// Read side of the embedded asset table: perfect-hash lookup, Brotli decompression on demand.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app::assets {

struct Asset {
  std::string path;  // the table key that answered
  std::string content_type;
  std::vector<uint8_t> bytes;
};

class AssetTable {
 public:
  AssetTable() = default;
  // Throws std::runtime_error when the blob is not a well-formed table.
  explicit AssetTable(std::span<const uint8_t> blob);

  size_t size() const { return count_; }
  std::vector<std::string> paths() const;
  bool contains(std::string_view path) const { return find(path) >= 0; }
  // Exact key lookup; throws std::runtime_error if the stored bytes do not decompress.
  std::optional<std::vector<uint8_t>> get(std::string_view path) const;

  // The request path itself, then with ".html" appended, then "/index.html"; each
  // fallback is reported through `log`.
  std::optional<Asset> resolve(std::string_view request_path,
                               const std::function<void(const std::string&)>& log = {}) const;

 private:
  long find(std::string_view path) const;
  uint32_t word(size_t index) const;
  std::string_view entry_path(uint32_t slot) const;

  std::span<const uint8_t> blob_;
  uint32_t count_ = 0;
  uint32_t buckets_ = 0;
  size_t entries_at_ = 0;  // word index of the first entry
};

// The table linked into this program.
const AssetTable& embedded_table();

}  // namespace app::assets
