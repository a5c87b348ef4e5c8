/*
 * Checks the storage helpers directly, with no service running. Object paths are parsed into keys
 * or refused with a message, and signed upload and download grants are issued as query strings and
 * checked against a path, a key and the current time. Media types are sorted into those that may
 * be signed and those shown in place, and Content-Disposition values are built from them.
 * Addresses built from a path are read back to the same path.
 */
#include <gtest/gtest.h>

#include "storage/file_storage.hpp"
#include "storage/media_type.hpp"
#include "storage/object_key.hpp"
#include "storage/url_signing.hpp"

using namespace brisklane::storage;

namespace {

// A team id in the lower-case form the key parser accepts; it is the first segment of every path
// below.
const std::string kTeam = "65f1c0ffee0000000000abcd";

}  // namespace

TEST(StoragePath, AcceptsTheClientsLayoutsAndRefusesEverythingElse) {
  struct Case {
    std::string path;
    bool accepted;
  };
  // Only the three client layouts, the path of just the team and one other segment, and the
  // 12-segment path are accepted; every other case must be refused.
  const Case cases[] = {
      {kTeam + "/65f1c0ffee0000000000beef/files/3b2f6c1e-8d4a-4b7e-9f00-1c2d3e4f5a6b", true},
      {kTeam + "/docs/65f1c0ffee0000000000beef/room-1/3b2f6c1e.png", true},
      {kTeam + "/privates/65f1c0ffee0000000000beef/code", true},
      {kTeam, false},  // the team alone names no object
      {"", false},
      {"/" + kTeam + "/files/x", false},  // empty first segment
      {kTeam + "/files//x", false},       // empty segment
      {kTeam + "/files/x/", false},       // trailing slash
      {kTeam + "/../other/x", false},     // climbing out
      {kTeam + "/./x", false},
      {kTeam + "/.hidden", false},
      {kTeam + "/files/a b", false},          // blank
      {kTeam + "/files/a\\b", false},         // backslash
      {kTeam + "/files/caf\xc3\xa9", false},  // outside ASCII
      {kTeam + "/files/a%2fb", false},        // an escape is not decoded here
      {"NOT-A-TEAM-000000000000/files/x", false},
      {"65F1C0FFEE0000000000ABCD/files/x", false},  // ids are lower-case
      {kTeam + "/" + std::string(129, 'a'), false},
      {kTeam + "/a/b/c/d/e/f/g/h/i/j/k", true},  // 12 segments
      {kTeam + "/a/b/c/d/e/f/g/h/i/j/k/l", false},
  };
  // A refusal must always come with a message, so the checks print the reason on failure.
  for (const auto& c : cases) {
    KeyCheck checked = parse_object_key(c.path);
    EXPECT_EQ(checked.key.has_value(), c.accepted) << c.path << ": " << checked.error;
    if (!c.accepted) {
      EXPECT_FALSE(checked.error.empty()) << c.path;
    }
  }
  // The key keeps its first segment as the team.
  EXPECT_EQ(parse_object_key(kTeam + "/x").key->team(), kTeam);
  // A 600-character segment is refused with the length message. The 129-character case above is
  // checked only for refusal.
  EXPECT_EQ(parse_object_key(kTeam + "/" + std::string(600, 'a')).error,
            "The storage path is too long");
}

// Tampering with any signed part of a grant, or checking it with another key, is caught. The two
// kinds of grant cannot stand in for each other.
TEST(SignedGrants, EveryFieldIsBoundByTheSignature) {
  SigningKey key{};
  key.fill(7);
  // A fixed clock; the grant expires 60 seconds after it.
  const std::int64_t now = 1'800'000'000;
  UploadGrant grant{kTeam + "/files/a", "image/png", "65f1c0ffee0000000000aaaa", now + 60};
  const std::string query = upload_query(key, grant);
  UploadGrant read;
  ASSERT_EQ(check_upload(key, grant.path, query, now, read), GrantCheck::Valid);
  EXPECT_EQ(read.content_type, "image/png");
  EXPECT_EQ(read.uploader, grant.uploader);

  // Replaces only the first match in a copy of the signed query, so each check below changes
  // exactly one field.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string q = query;
    q.replace(q.find(from), from.size(), to);
    return q;
  };
  // The other key differs from the first in one byte only.
  SigningKey other = key;
  other[0] = 8;
  // The path does not appear in the query, yet checking the same query for another path fails, so
  // the path is part of what is signed.
  EXPECT_EQ(check_upload(key, kTeam + "/files/b", query, now, read), GrantCheck::BadSignature);
  EXPECT_EQ(check_upload(key, grant.path, replaced("image%2Fpng", "text%2Fhtml"), now, read),
            GrantCheck::BadSignature);
  EXPECT_EQ(check_upload(key, grant.path, replaced("aaaa", "bbbb"), now, read),
            GrantCheck::BadSignature);
  EXPECT_EQ(check_upload(key, grant.path,
                         replaced(std::to_string(now + 60), std::to_string(now + 6000)), now, read),
            GrantCheck::BadSignature);
  EXPECT_EQ(check_upload(other, grant.path, query, now, read), GrantCheck::BadSignature);
  // One second past the expiry is already expired; at the expiry itself the test does not check.
  EXPECT_EQ(check_upload(key, grant.path, query, now + 61, read), GrantCheck::Expired);
  EXPECT_EQ(check_upload(key, grant.path, "type=image%2Fpng", now, read), GrantCheck::Unsigned);
  // A non-numeric expiry is reported as malformed, not as a bad signature, so the query is parsed
  // before the signature is compared.
  EXPECT_EQ(check_upload(key, grant.path, replaced("expires=", "expires=x"), now, read),
            GrantCheck::Malformed);

  // A download grant cannot pass for an upload grant of the same path, nor the reverse.
  DownloadGrant download{grant.path, now + 60, "report.pdf"};
  std::string download_q = download_query(key, download);
  DownloadGrant read_download;
  EXPECT_EQ(check_download(key, grant.path, download_q, now, read_download), GrantCheck::Valid);
  EXPECT_EQ(read_download.filename, "report.pdf");
  // A download query checked as an upload lacks what an upload grant carries and is refused as
  // malformed.
  EXPECT_EQ(check_upload(key, grant.path, download_q, now, read), GrantCheck::Malformed);
  EXPECT_NE(check_download(key, grant.path, query, now, read_download), GrantCheck::Valid);
  std::string renamed = download_q;
  // The 10 characters of "report.pdf" are swapped for another name; the filename is signed too, so
  // the check fails.
  renamed.replace(renamed.find("report.pdf"), 10, "evil.html");
  EXPECT_EQ(check_download(key, grant.path, renamed, now, read_download), GrantCheck::BadSignature);
}

TEST(MediaTypes, WhatMayBeSignedAndWhatIsShownInPlace) {
  // An empty type, a type with parameters and vendor types are accepted.
  for (const char* good :
       {"", "image/png", "application/vnd.ms-excel", "text/plain; charset=utf-8", "video/mp4"})
    EXPECT_TRUE(acceptable_media_type(good)) << good;
  // Refused: a missing subtype or main type, a line break in the value, and a space inside the
  // type.
  for (const char* bad : {"png", "/png", "image/", "image/png\r\nX-Evil: 1", "ima ge/png"})
    EXPECT_FALSE(acceptable_media_type(bad)) << bad;
  EXPECT_FALSE(acceptable_media_type(std::string(300, 'a')));

  // Matching ignores case, as the upper-case JPEG shows.
  for (const char* in_place :
       {"image/png", "video/webm", "audio/mpeg", "application/pdf", "text/plain", "IMAGE/JPEG"})
    EXPECT_TRUE(shown_in_place(in_place)) << in_place;
  // These types are served as downloads. An empty type and octet-stream are among them.
  for (const char* download : {"text/html", "image/svg+xml", "application/javascript",
                               "application/xhtml+xml", "", "application/octet-stream"})
    EXPECT_FALSE(shown_in_place(download)) << download;

  // In the plain filename, each byte outside ASCII and each quote becomes an underscore, so each
  // accented letter gives two. filename* keeps the UTF-8 bytes, with the quotes and the space
  // percent-encoded.
  EXPECT_EQ(content_disposition(false, "r\xc3\xa9sum\xc3\xa9 \"1\".pdf"),
            "attachment; filename=\"r__sum__ _1_.pdf\"; "
            "filename*=UTF-8''r%C3%A9sum%C3%A9%20%221%22.pdf");
  // Shown in place with no name, the header is just "inline".
  EXPECT_EQ(content_disposition(true, ""), "inline");
}

TEST(Addresses, PathsAreReadBackFromTheAddressesHandedOut) {
  FileStorage storage;
  // Addresses are built on this origin, and the /files/ prefix follows it.
  storage.settings.public_origin = "https://work.example.com";
  const std::string path = kTeam + "/docs/space/room/code.png";
  EXPECT_EQ(object_address(storage, path), "https://work.example.com/files/" + path);
  EXPECT_EQ(path_of_address(object_address(storage, path)), path);
  // The query string of a signed address is ignored when the path is read back.
  EXPECT_EQ(path_of_address(signed_download_address(storage, path, "a.png", 1)), path);
  // A relative address works too, and its fragment is dropped.
  EXPECT_EQ(path_of_address("/files/" + path + "#x"), path);
  // Addresses not on the files route, and an origin with no path, give no path at all.
  EXPECT_EQ(path_of_address("https://elsewhere.example/other/" + path), std::nullopt);
  EXPECT_EQ(path_of_address("https://work.example.com"), std::nullopt);
}
