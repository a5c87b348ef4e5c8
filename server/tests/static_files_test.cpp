/*
 * Exercises the HTTP layer's static-file helpers directly, without a server. The fixture builds a
 * fresh client folder in the temp directory for each test and plants a file beside it that path
 * traversal would reach. The tests then check how request paths map to files, statuses and cache
 * headers, and how URL escapes are decoded. They also cover how Accept-Encoding picks a compressed
 * copy, how a Range header is read, and how entity tags answer If-None-Match.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "http/static_files.hpp"

namespace fs = std::filesystem;
using brisklane::http::resolve_static;

class StaticFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart, and remove_all clears whatever an
    // earlier run left.
    root_ = fs::temp_directory_path() / ("brisklane-static-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    write("index.html");
    write("assets/index-abc123.js");
    write("robots.txt");
    write("_app/boot.js");
    write("docs/index.html");
    // A file outside the client folder that traversal would reach.
    std::ofstream(root_.parent_path() / ("secret-" + std::to_string(::getpid()))) << "x";
  }
  void TearDown() override { fs::remove_all(root_); }
  void write(const std::string& relative) {
    fs::create_directories((root_ / relative).parent_path());
    // Each file holds its own relative path as content, so files can be told apart.
    std::ofstream(root_ / relative) << relative;
  }
  fs::path root_;
};

TEST_F(StaticFiles, ServesFilesAndFallsBackOnlyForAppRoutes) {
  struct Case {
    const char* path;
    unsigned status;
    const char* file;  // relative to the client folder, for 200
  };
  // Paths with no dot in the last segment that do not start with "/_" fall back to index.html, and
  // a trailing slash serves that folder's index. A path that names a missing file, or starts with
  // the reserved "/_" prefix, gets 404. Any path climbing with .. (also between backslashes) or
  // not starting with a slash gets 400.
  const Case cases[] = {
      {"/", 200, "index.html"},
      {"/assets/index-abc123.js", 200, "assets/index-abc123.js"},
      {"/robots.txt", 200, "robots.txt"},
      {"/signin", 200, "index.html"},
      {"/0123456789abcdef01234567/tasks", 200, "index.html"},
      {"/docs/", 200, "docs/index.html"},
      {"/_app/boot.js", 200, "_app/boot.js"},
      {"/assets/missing-123.js", 404, nullptr},  // names a file: no fallback
      {"/favicon.ico", 404, nullptr},
      {"/share/doc/v1.2", 404, nullptr},   // a dot in the last segment
      {"/_internal/route", 404, nullptr},  // "/_" never falls back
      {"/_", 404, nullptr},
      {"/../secret", 400, nullptr},
      {"/assets/../../secret", 400, nullptr},
      {"/a\\..\\b", 400, nullptr},
      {"relative", 400, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = resolve_static(root_, c.path);
    EXPECT_EQ(r.status, c.status);
    // The file is compared only for cases that expect a successful answer.
    if (c.file) {
      EXPECT_EQ(r.file, root_ / c.file);
    }
  }
}

TEST_F(StaticFiles, CachesHashedAssetsForeverAndRevalidatesTheShell) {
  auto asset = resolve_static(root_, "/assets/index-abc123.js");
  // Hashed asset names may be cached for 31536000 s, which is 365 days, and never rechecked. The
  // shell's no-cache makes each load revalidate it.
  EXPECT_EQ(asset.cache_control, "public, max-age=31536000, immutable");
  EXPECT_EQ(asset.content_type, "text/javascript; charset=utf-8");
  auto shell = resolve_static(root_, "/some/route");
  EXPECT_EQ(shell.cache_control, "no-cache");
  EXPECT_EQ(shell.content_type, "text/html; charset=utf-8");
}

TEST_F(StaticFiles, NoIndexMeansNoFallback) {
  // Without index.html there is nothing to fall back to, so an app route gets 404.
  fs::remove(root_ / "index.html");
  EXPECT_EQ(resolve_static(root_, "/signin").status, 404u);
}

TEST(UrlPath, DecodesEscapesAndRefusesBrokenOnes) {
  using brisklane::http::decode_url_path;
  EXPECT_EQ(decode_url_path("/a%20b").value(), "/a b");
  EXPECT_EQ(decode_url_path("/%2e%2e/x").value(), "/../x");  // then refused by resolve_static
  // A truncated escape, non-hex digits and an escaped NUL byte all make decoding fail.
  EXPECT_FALSE(decode_url_path("/a%2").has_value());
  EXPECT_FALSE(decode_url_path("/a%zz").has_value());
  EXPECT_FALSE(decode_url_path("/a%00b").has_value());
}

TEST(ContentCoding, ChoosesByAcceptEncodingWithItsWeights) {
  using brisklane::http::choose_coding;
  using C = brisklane::http::ContentCoding;
  struct Case {
    const char* accept;
    bool brotli, gzip;
    C expected;
  };
  // Weights are q-values. q=0 excludes a coding, * covers codings not named, and equal weights go
  // to Brotli. x-gzip counts as gzip, and names and parameters are case-insensitive. An entry with
  // a weight above 1 or not a number offers nothing. A coding is chosen only when its copy exists,
  // which the two flags tell.
  const Case cases[] = {
      {"gzip, deflate, br, zstd", true, true, C::Brotli},  // what Chromium sends
      {"gzip, deflate, br", false, true, C::Gzip},         // no Brotli copy
      {"gzip, deflate", true, true, C::Gzip},
      {"", true, true, C::Identity},
      {"identity", true, true, C::Identity},
      {"br;q=0, gzip", true, true, C::Gzip},
      {"br;q=0.5, gzip;q=0.8", true, true, C::Gzip},
      {"br;q=0.8, gzip;q=0.8", true, true, C::Brotli},  // a tie goes to the smaller copy
      {"BR ; Q=1.0", true, true, C::Brotli},
      {"*", true, true, C::Brotli},
      {"*;q=0, gzip", true, true, C::Gzip},
      {"br;q=0, gzip;q=0, *", true, true, C::Identity},
      {"x-gzip", false, true, C::Gzip},
      {"br;q=2, gzip;q=abc", true, true, C::Identity},  // broken weights offer nothing
      {"br;q=0.001", true, false, C::Brotli},
      {"br, gzip", false, false, C::Identity},
  };
  for (const auto& c : cases)
    EXPECT_EQ(choose_coding(c.accept, c.brotli, c.gzip), c.expected) << "'" << c.accept << "'";
}

TEST(ByteRanges, ParsesOneRangeAndLeavesTheRestWhole) {
  using brisklane::http::parse_range;
  struct Case {
    const char* header;
    std::uint64_t size;
    bool whole, unsatisfiable;
    std::uint64_t first, last;
  };
  // Only a single bytes range is honoured. An end past the file is clipped, and a suffix -N takes
  // the last N bytes, so bytes=-100 of 1000 gives 900-999. A start at the size, -0, or any range
  // on an empty file is unsatisfiable. Several ranges, a reversed range, non-numbers, another unit
  // or an overflowing number leave the file whole.
  const Case cases[] = {
      {"bytes=0-99", 1000, false, false, 0, 99},
      {"bytes=900-", 1000, false, false, 900, 999},
      {"bytes=990-2000", 1000, false, false, 990, 999},  // clipped to the end
      {"bytes=-100", 1000, false, false, 900, 999},
      {"bytes=-5000", 1000, false, false, 0, 999},
      {"Bytes=5-5", 1000, false, false, 5, 5},
      {"bytes=1000-", 1000, false, true, 0, 0},
      {"bytes=-0", 1000, false, true, 0, 0},
      {"bytes=0-", 0, false, true, 0, 0},
      {"bytes=0-1,5-6", 1000, true, false, 0, 0},  // several ranges: the whole file
      {"bytes=9-3", 1000, true, false, 0, 0},
      {"bytes=a-b", 1000, true, false, 0, 0},
      {"items=0-5", 1000, true, false, 0, 0},
      {"bytes=99999999999999999999-", 1000, true, false, 0, 0},
      {"", 1000, true, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    auto r = parse_range(c.header, c.size);
    EXPECT_EQ(r.unsatisfiable, c.unsatisfiable);
    // range is empty both when the whole file is sent and when the range cannot be met;
    // unsatisfiable tells the two apart.
    EXPECT_EQ(!r.range.has_value(), c.whole || c.unsatisfiable);
    if (r.range) {
      EXPECT_EQ(r.range->first, c.first);
      EXPECT_EQ(r.range->last, c.last);
    }
  }
}

TEST(EntityTags, MatchIfNoneMatchListsWeaklyAndChangeWithTheFile) {
  using brisklane::http::none_match_hits;
  EXPECT_TRUE(none_match_hits("\"a\"", "\"a\""));
  // A tag listed among others matches even when marked weak with W/.
  EXPECT_TRUE(none_match_hits("\"x\", W/\"a\"", "\"a\""));
  // The * wildcard matches any existing tag but not an empty one, which is what entity_tag gives
  // for a missing file.
  EXPECT_TRUE(none_match_hits("*", "\"a\""));
  EXPECT_FALSE(none_match_hits("\"ab\"", "\"a\""));
  EXPECT_FALSE(none_match_hits("", "\"a\""));
  EXPECT_FALSE(none_match_hits("*", ""));

  fs::path file = fs::temp_directory_path() / ("brisklane-etag-" + std::to_string(::getpid()));
  std::ofstream(file) << "one";
  std::string before = brisklane::http::entity_tag(file);
  // Rewriting the file with other content must change its tag.
  std::ofstream(file) << "three";
  EXPECT_NE(brisklane::http::entity_tag(file), before);
  EXPECT_EQ(before.front(), '"');
  fs::remove(file);
  // Once the file is removed, its tag is empty.
  EXPECT_EQ(brisklane::http::entity_tag(file), "");
}
