// Build tool: packs a client build folder into the host's asset table blob (Brotli-compressed
// files behind a perfect-hash index). The build reruns it whenever a file of the folder changes.
#include <brotli/encode.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "assets/perfect_hash.hpp"

namespace fs = std::filesystem;
using app::assets::build_perfect_hash;

namespace {

// A file that cannot be opened reads as empty rather than failing.
std::vector<uint8_t> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> compress(const std::vector<uint8_t>& raw) {
  // Brotli reports 0 when it cannot compute a bound. In that case the buffer falls back to the raw
  // size plus 1024 bytes. On input `size` is the capacity; on success it becomes the compressed
  // length.
  size_t size = BrotliEncoderMaxCompressedSize(raw.size());
  if (size == 0) size = raw.size() + 1024;
  std::vector<uint8_t> out(size);
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             raw.size(), raw.data(), &size, out.data()))
    throw std::runtime_error("brotli compression failed");
  out.resize(size);
  return out;
}

// The client build writes "<file>.br" and "<file>.gz" beside its text files for the service to
// send as they are; the table compresses every file itself, so those copies are left out.
bool is_compressed_copy(const fs::path& p) {
  // "app.js.br" is skipped only when "app.js" exists beside it; a lone ".br" or ".gz" file is
  // packed like any other.
  auto ext = p.extension();
  if (ext != ".br" && ext != ".gz") return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(p).replace_extension(), ec);
}

// Writes the value in the host's byte order.
void put(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  std::memcpy(b, &v, 4);
  out.insert(out.end(), b, b + 4);
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status is 2 for wrong usage and 1 for any exception.
  if (argc != 3) {
    std::cerr << "usage: brisklane_pack_assets <folder> <output>\n";
    return 2;
  }
  try {
    fs::path root = argv[1];
    std::vector<std::string> keys;
    std::vector<fs::path> files;
    // A missing folder still produces a table, one with no entries.
    if (fs::is_directory(root)) {
      for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || is_compressed_copy(e.path())) continue;
        files.push_back(e.path());
      }
    } else {
      std::cerr << "note: " << root << " is missing; the asset table is empty\n";
    }
    // Sorting makes the output the same for the same folder on every run. After it, `keys[i]`
    // names `files[i]`.
    std::sort(files.begin(), files.end());
    // For example, "<folder>/css/a.css" becomes the key "/css/a.css", with forward slashes on
    // every platform.
    for (const auto& f : files) keys.push_back("/" + fs::relative(f, root).generic_string());

    auto ph = build_perfect_hash(keys);
    const uint32_t n = static_cast<uint32_t>(keys.size());
    const uint32_t buckets = static_cast<uint32_t>(ph.displacements.size());
    std::vector<uint32_t> key_at_slot(n);
    // Inverts `slot_of_key`, so that entries are written in slot order and a lookup can index an
    // entry directly by slot.
    for (uint32_t i = 0; i < n; ++i) key_at_slot[ph.slot_of_key[i]] = i;

    std::vector<std::vector<uint8_t>> packed(n);
    std::vector<uint32_t> raw_sizes(n);
    for (uint32_t i = 0; i < n; ++i) {
      auto raw = read_file(files[i]);
      raw_sizes[i] = static_cast<uint32_t>(raw.size());
      packed[i] = compress(raw);
    }

    std::vector<uint8_t> out(app::assets::kMagic, app::assets::kMagic + 4);
    put(out, app::assets::kFormatVersion);
    put(out, n);
    put(out, buckets);
    for (uint32_t d : ph.displacements) put(out, d);
    // The data area starts after the 16-byte header, one word per displacement and `kEntryWords`
    // words per entry. With 2 files and 3 buckets, that is 28 bytes plus the entries.
    size_t offset = out.size() + static_cast<size_t>(n) * app::assets::kEntryWords * 4;
    std::vector<uint8_t> bytes;
    for (uint32_t s = 0; s < n; ++s) {
      uint32_t k = key_at_slot[s];
      // Each entry holds the key's offset and length, the compressed data's offset and length, and
      // the raw size. Key text and compressed bytes follow one another in the data area.
      put(out, static_cast<uint32_t>(offset + bytes.size()));
      put(out, static_cast<uint32_t>(keys[k].size()));
      bytes.insert(bytes.end(), keys[k].begin(), keys[k].end());
      put(out, static_cast<uint32_t>(offset + bytes.size()));
      put(out, static_cast<uint32_t>(packed[k].size()));
      put(out, raw_sizes[k]);
      bytes.insert(bytes.end(), packed[k].begin(), packed[k].end());
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    // Offsets are stored as 32-bit words, so the whole table must stay below 4 GiB.
    if (out.size() > 0xFFFFFFFFull) throw std::runtime_error("asset table exceeds 4 GiB");

    fs::path target = argv[2];
    std::ofstream o(target, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that cannot be opened or fully written leaves the stream failed and ends with status
    // 1.
    if (!o) throw std::runtime_error("cannot write " + target.string());
    std::cout << "asset table: " << n << " files, " << out.size() << " bytes\n";
  } catch (const std::exception& e) {
    std::cerr << "brisklane_pack_assets: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
