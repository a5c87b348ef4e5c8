/*
 * Checks the asset table from both sides: the embedded table must hold exactly the FIXTURE_SITE
 * files, and tables packed by running PACK_TOOL as a shell command must follow its rules for empty
 * folders and compressed copies. Lookups go two ways: get finds only exact keys, while resolve
 * falls back from the exact path to a ".html" sibling and then to /index.html, reporting each
 * fallback through a logging callback. Broken blobs must throw when the table is built. The
 * perfect-hash test rebuilds every key's slot the way a lookup does and checks that the slots are
 * distinct.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "assets/asset_table.hpp"
#include "assets/perfect_hash.hpp"

namespace fs = std::filesystem;
using app::assets::AssetTable;
using app::assets::embedded_table;

namespace {

// Binary mode keeps the bytes exactly as stored, so the comparison with the table's contents is
// exact.
std::vector<uint8_t> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(AssetTable, EveryFixtureFileComesBackByteIdentical) {
  const auto& table = embedded_table();
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(FIXTURE_SITE)) {
    if (!e.is_regular_file()) continue;
    ++files;
    // Keys are the path relative to the site root, with a leading slash and forward slashes:
    // FIXTURE_SITE/assets/app.js becomes "/assets/app.js".
    std::string key = "/" + fs::relative(e.path(), FIXTURE_SITE).generic_string();
    auto bytes = table.get(key);
    ASSERT_TRUE(bytes.has_value()) << key;
    EXPECT_EQ(*bytes, read_file(e.path())) << key;
  }
  // The count of entries matches the count of regular files, so the table holds nothing beyond the
  // fixture.
  EXPECT_EQ(table.size(), files);
  EXPECT_FALSE(table.get("/assets/missing.js").has_value());
  // Lookup is exact: a key without the leading slash is not found.
  EXPECT_FALSE(table.get("assets/app.js").has_value());
}

TEST(AssetTable, ResolvesPathThenHtmlThenIndex) {
  const auto& table = embedded_table();
  struct Case {
    const char* request;
    const char* served;
    const char* content_type;
    bool logged;
  };
  // Exact hits are served silently; "/about" gains ".html", and "/" or an unknown client route
  // such as "/dashboard/tasks/42" ends at /index.html.
  for (const Case& c :
       {Case{"/assets/app.js", "/assets/app.js", "text/javascript; charset=utf-8", false},
        Case{"/assets/logo.png", "/assets/logo.png", "image/png", false},
        Case{"/about", "/about.html", "text/html; charset=utf-8", true},
        Case{"/", "/index.html", "text/html; charset=utf-8", true},
        Case{"/dashboard/tasks/42", "/index.html", "text/html; charset=utf-8", true}}) {
    std::vector<std::string> log;
    auto asset = table.resolve(c.request, [&](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(asset.has_value()) << c.request;
    EXPECT_EQ(asset->path, c.served) << c.request;
    EXPECT_EQ(asset->content_type, c.content_type) << c.request;
    // Each fallback writes exactly one log line and an exact hit writes none.
    EXPECT_EQ(log.size(), c.logged ? 1u : 0u) << c.request;
  }
}

TEST(AssetTable, EmptyOrMissingFolderBuildsAnEmptyTableThatAnswersNothing) {
  // The process id in the folder name keeps concurrent test runs from sharing the folder.
  fs::path dir = fs::temp_directory_path() / ("brisklane-empty-" + std::to_string(::getpid()));
  fs::create_directories(dir / "empty");
  // An existing empty folder and one that does not exist must both make the tool exit with 0.
  for (const fs::path& input : {dir / "empty", dir / "missing"}) {
    fs::path blob = dir / "table.blob";
    // Paths are single-quoted for the shell and the tool's output is discarded.
    std::string cmd = std::string(PACK_TOOL) + " '" + input.string() + "' '" + blob.string() +
                      "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << input;
    auto bytes = read_file(blob);
    AssetTable table({bytes.data(), bytes.size()});
    EXPECT_EQ(table.size(), 0u);
    EXPECT_FALSE(table.resolve("/index.html").has_value());
  }
  fs::remove_all(dir);
}

TEST(AssetTable, LeavesOutTheBuildsCompressedCopiesButKeepsOtherArchives) {
  fs::path dir = fs::temp_directory_path() / ("brisklane-copies-" + std::to_string(::getpid()));
  fs::create_directories(dir / "site" / "assets");
  for (const char* name : {"assets/app.js", "assets/app.js.br", "assets/app.js.gz", "export.gz"})
    std::ofstream(dir / "site" / name) << name;
  fs::path blob = dir / "table.blob";
  std::string cmd = std::string(PACK_TOOL) + " '" + (dir / "site").string() + "' '" +
                    blob.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto bytes = read_file(blob);
  AssetTable table({bytes.data(), bytes.size()});
  // The two entries are app.js and export.gz; the .br and .gz copies sitting beside app.js are
  // dropped.
  EXPECT_EQ(table.size(), 2u);
  EXPECT_TRUE(table.get("/assets/app.js").has_value());
  EXPECT_TRUE(table.get("/export.gz").has_value());  // no "export" beside it: a file of its own
  EXPECT_FALSE(table.get("/assets/app.js.br").has_value());
  fs::remove_all(dir);
}

TEST(AssetTable, MalformedBlobsAreRejected) {
  std::vector<uint8_t> garbage(64, 0xAB);
  // A blob of repeated filler bytes and a cut-short one must both make the constructor throw
  // runtime_error instead of yielding a table.
  EXPECT_THROW(AssetTable({garbage.data(), garbage.size()}), std::runtime_error);
  std::vector<uint8_t> truncated = {'B', 'L', 'A', 'T', 1, 0, 0, 0, 9, 0, 0, 0, 5, 0, 0, 0};
  EXPECT_THROW(AssetTable({truncated.data(), truncated.size()}), std::runtime_error);
}

TEST(PerfectHash, EveryKeyGetsItsOwnSlot) {
  // The fixed seed makes the same 3000 keys every run.
  std::mt19937 rng(7);
  std::set<std::string> unique;
  while (unique.size() < 3000) unique.insert("/assets/chunk-" + std::to_string(rng()) + ".js");
  std::vector<std::string> keys(unique.begin(), unique.end());
  auto ph = app::assets::build_perfect_hash(keys);
  const auto n = static_cast<uint32_t>(keys.size());
  const auto buckets = static_cast<uint32_t>(ph.displacements.size());
  std::set<uint32_t> slots;
  for (uint32_t i = 0; i < n; ++i) {
    // A lookup's two steps: the key picks a bucket, and that bucket's displacement picks the slot.
    uint32_t d = ph.displacements[app::assets::bucket_of(keys[i], buckets)];
    uint32_t slot = app::assets::slot_of(keys[i], d, n);
    EXPECT_EQ(slot, ph.slot_of_key[i]);
    slots.insert(slot);
  }
  // No two keys share a slot.
  EXPECT_EQ(slots.size(), keys.size());
}
