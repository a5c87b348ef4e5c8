/*
 * Runs the real service and checks how it serves files in its client folder over HTTP. It checks
 * the choice between a build's Brotli and gzip copies by Accept-Encoding, and the headers each
 * answer carries. It also covers revalidation with entity tags, HEAD, and byte ranges, which
 * address only the uncompressed file. The compressed copies have distinct short bodies, so each
 * answer's body shows which file was sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/client.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane::testing;
namespace fs = std::filesystem;

namespace {

// Writes the bytes unchanged in binary mode.
void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// The client build leaves Brotli and gzip copies beside its text files; their bytes stand in
// here, so the test sees which file the service chose.
TEST(StaticFront, SendsTheBuildsCompressedCopiesToBrowsersThatTakeThem) {
  RunningService service;
  const fs::path assets = service.root() / "client" / "assets";
  // 4000 bytes keep the plain file clearly apart from the short compressed copies.
  const std::string plain(4000, 'a');
  write(assets / "index-abc123.js", plain);
  write(assets / "index-abc123.js.br", "brotli bytes");
  write(assets / "index-abc123.js.gz", "gzip bytes");
  const auto port = service.port();
  const char* js = "/assets/index-abc123.js";

  auto brotli = http_request(port, "GET", js, "", {{"Accept-Encoding", "gzip, deflate, br, zstd"}});
  EXPECT_EQ(brotli.status, 200u);
  EXPECT_EQ(brotli.body, "brotli bytes");
  EXPECT_EQ(brotli.header("content-encoding"), "br");
  // The length is that of the copy sent: "brotli bytes" is 12 bytes.
  EXPECT_EQ(brotli.header("content-length"), "12");
  EXPECT_EQ(brotli.header("content-type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(brotli.header("vary"), "Accept-Encoding");
  EXPECT_EQ(brotli.header("cache-control"), "public, max-age=31536000, immutable");

  // br at q=0.1 loses to gzip at the default weight of 1.
  auto gzip = http_request(port, "GET", js, "", {{"Accept-Encoding", "br;q=0.1, gzip"}});
  EXPECT_EQ(gzip.body, "gzip bytes");
  EXPECT_EQ(gzip.header("content-encoding"), "gzip");

  auto identity = http_request(port, "GET", js);
  EXPECT_EQ(identity.body, plain);
  EXPECT_EQ(identity.header("content-encoding"), "");
  // The uncompressed answer still carries Vary, since the same URL has other representations.
  EXPECT_EQ(identity.header("vary"), "Accept-Encoding");
  EXPECT_EQ(identity.header("accept-ranges"), "bytes");

  // Each representation has its own tag, and revalidation answers 304 with the same headers.
  EXPECT_NE(brotli.header("etag"), identity.header("etag"));
  auto unchanged = http_request(
      port, "GET", js, "", {{"Accept-Encoding", "br"}, {"If-None-Match", brotli.header("etag")}});
  EXPECT_EQ(unchanged.status, 304u);
  EXPECT_EQ(unchanged.body, "");
  EXPECT_EQ(unchanged.header("etag"), brotli.header("etag"));
  EXPECT_EQ(unchanged.header("vary"), "Accept-Encoding");
  // Without Accept-Encoding the request would get the plain copy, whose tag differs, so the Brotli
  // tag does not match and the full 200 comes back.
  EXPECT_EQ(http_request(port, "GET", js, "", {{"If-None-Match", brotli.header("etag")}}).status,
            200u);

  // HEAD carries the chosen copy's headers and length but no body.
  auto head = http_request(port, "HEAD", js, "", {{"Accept-Encoding", "br"}});
  EXPECT_EQ(head.status, 200u);
  EXPECT_EQ(head.header("content-encoding"), "br");
  EXPECT_EQ(head.header("content-length"), "12");
  EXPECT_EQ(head.body, "");
}

TEST(StaticFront, RangesAddressTheFilesOwnBytes) {
  RunningService service;
  const fs::path file = service.root() / "client" / "assets" / "sound-1.mp3";
  std::string bytes;
  // Bytes cycle through 0 to 250, so a slice taken at the wrong offset would differ.
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i % 251));
  write(file, bytes);
  // A .gz copy exists, yet a range request gets the plain file with no content-encoding.
  write(file.string() + ".gz", "never sliced");
  const auto port = service.port();
  const char* path = "/assets/sound-1.mp3";

  auto part =
      http_request(port, "GET", path, "", {{"Range", "bytes=10-19"}, {"Accept-Encoding", "gzip"}});
  EXPECT_EQ(part.status, 206u);
  EXPECT_EQ(part.body, bytes.substr(10, 10));
  EXPECT_EQ(part.header("content-range"), "bytes 10-19/1000");
  EXPECT_EQ(part.header("content-encoding"), "");

  // bytes=-4 of 1000 bytes gives 996-999.
  auto tail = http_request(port, "GET", path, "", {{"Range", "bytes=-4"}});
  EXPECT_EQ(tail.body, bytes.substr(996));
  EXPECT_EQ(tail.header("content-range"), "bytes 996-999/1000");

  auto beyond = http_request(port, "GET", path, "", {{"Range", "bytes=1000-"}});
  EXPECT_EQ(beyond.status, 416u);
  EXPECT_EQ(beyond.header("content-range"), "bytes */1000");

  // A range on a changed file is not spliced onto an old copy: If-Range with another tag gets
  // the whole file.
  auto stale =
      http_request(port, "GET", path, "", {{"Range", "bytes=0-1"}, {"If-Range", "\"old\""}});
  EXPECT_EQ(stale.status, 200u);
  EXPECT_EQ(stale.body, bytes);
  auto fresh = http_request(port, "GET", path, "",
                            {{"Range", "bytes=0-1"}, {"If-Range", part.header("etag")}});
  // The tag from the earlier partial answer still matches, so the range is honoured.
  EXPECT_EQ(fresh.status, 206u);

  // The page shell is revalidated on every load, and falls back for app routes.
  auto shell = http_request(port, "GET", "/overview");
  // /overview names no file, so the shell answers with no-cache, and its tag then earns a 304.
  EXPECT_EQ(shell.header("cache-control"), "no-cache");
  EXPECT_FALSE(shell.header("etag").empty());
  EXPECT_EQ(
      http_request(port, "GET", "/overview", "", {{"If-None-Match", shell.header("etag")}}).status,
      304u);
}
