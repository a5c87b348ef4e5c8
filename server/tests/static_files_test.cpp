#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "http/static_files.hpp"

namespace fs = std::filesystem;
using brisklane::http::resolve_static;

class StaticFiles : public ::testing::Test {
 protected:
  void SetUp() override {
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
    if (c.file) {
      EXPECT_EQ(r.file, root_ / c.file);
    }
  }
}

TEST_F(StaticFiles, CachesHashedAssetsForeverAndRevalidatesTheShell) {
  auto asset = resolve_static(root_, "/assets/index-abc123.js");
  EXPECT_EQ(asset.cache_control, "public, max-age=31536000, immutable");
  EXPECT_EQ(asset.content_type, "text/javascript; charset=utf-8");
  auto shell = resolve_static(root_, "/some/route");
  EXPECT_EQ(shell.cache_control, "no-cache");
  EXPECT_EQ(shell.content_type, "text/html; charset=utf-8");
}

TEST_F(StaticFiles, NoIndexMeansNoFallback) {
  fs::remove(root_ / "index.html");
  EXPECT_EQ(resolve_static(root_, "/signin").status, 404u);
}

TEST(UrlPath, DecodesEscapesAndRefusesBrokenOnes) {
  using brisklane::http::decode_url_path;
  EXPECT_EQ(decode_url_path("/a%20b").value(), "/a b");
  EXPECT_EQ(decode_url_path("/%2e%2e/x").value(), "/../x");  // then refused by resolve_static
  EXPECT_FALSE(decode_url_path("/a%2").has_value());
  EXPECT_FALSE(decode_url_path("/a%zz").has_value());
  EXPECT_FALSE(decode_url_path("/a%00b").has_value());
}
