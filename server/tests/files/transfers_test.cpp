// Uploads and downloads over HTTP against the service on loopback, with an upload limit of
// 1 MiB so that the limit is cheap to cross.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <filesystem>
#include <thread>

#include "file_fixture.hpp"
#include "storage/url_signing.hpp"
#include "store/database.hpp"

using namespace brisklane;
using namespace brisklane::testing;

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class Transfers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The option lambda sets upload_limit_mb to 1, so a body of 1024 * 1024 + 1 = 1048577 bytes is
    // the smallest one over the limit, and the chunked test crosses it after little more than 1
    // MiB.
    service_ = new RunningService([](config::Options& o) { o.upload_limit_mb = 1; });
    // Every test in the suite shares this service and both members, so each test stores under its
    // own path code; reusing a code would meet the 409 "already stored" answer.
    ada_ = new Member(sign_up_member(*service_, "ada@example.com", "Ada"));
    bob_ = new Member(sign_up_member(*service_, "bob@example.com", "Bob"));
  }
  // Deletion runs in the reverse order of creation: both members go before the service they were
  // signed up on.
  static void TearDownTestSuite() {
    delete bob_;
    delete ada_;
    delete service_;
  }

  // Builds a storage path inside ada_'s team and space; for example, code "good" gives
  // "<team>/<space>/files/good". The same string serves as the signed upload path and as the
  // relative path checked under the objects directory on disk.
  static std::string fresh_path(const std::string& code) {
    return ada_->team + "/" + ada_->space + "/files/" + code;
  }

  // A request sent as raw text on its own connection; the connection stays open for more.
  struct RawConnection {
    // io is declared before socket because members are built in declaration order, and the socket
    // needs a live io_context when it is constructed.
    asio::io_context io;
    tcp::socket socket{io};
    // Connects synchronously to loopback; a refused connection throws from connect, which fails
    // the test that made it.
    explicit RawConnection(unsigned short port) {
      socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    }
    // asio::write blocks until every byte is written or throws; tests call it several times so
    // that a head and a partial body can go out separately.
    void send(const std::string& bytes) { asio::write(socket, asio::buffer(bytes)); }
    // Everything the server sends until it closes (or 5 s pass).
    std::string read_all() {
      std::string out;
      char buf[4096];
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // Non-blocking mode makes read_some return would_block instead of hanging, which lets the
      // loop check the 5 s deadline. The socket stays non-blocking after this call returns.
      socket.non_blocking(true);
      while (std::chrono::steady_clock::now() < deadline) {
        boost::system::error_code ec;
        std::size_t n = socket.read_some(asio::buffer(buf), ec);
        // Nothing has arrived yet: wait 5 ms and poll again until the deadline.
        if (ec == asio::error::would_block) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        // Any other error, including end of file when the server closes, ends the read, and the
        // bytes gathered so far are returned.
        if (ec) break;
        out.append(buf, n);
      }
      return out;
    }
  };

  // Builds only the request line and headers. framing supplies one or more header lines, such as
  // "Content-Length: 900000", and the trailing blank line ends the head, so the caller sends the
  // body bytes afterwards in whatever pieces it likes.
  static std::string put_head(const std::string& target, const std::string& type,
                              const std::string& framing) {
    return "PUT " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + type + "\r\n" +
           framing + "\r\n\r\n";
  }

  // These are null until SetUpTestSuite runs.
  static inline RunningService* service_ = nullptr;
  static inline Member* ada_ = nullptr;
  static inline Member* bob_ = nullptr;
};

// Replaces the first occurrence of `from` in `text`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Only the first match is replaced. When from is absent, text comes back unchanged and the case
  // sends the untouched target.
  auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A last character of '0' becomes '1', and any other character becomes '0'; for example "...ab3"
// becomes "...ab0". text must not be empty, because back() on an empty string is undefined.
std::string flip_last_digit(std::string text) {
  text.back() = text.back() == '0' ? '1' : '0';
  return text;
}

}  // namespace

// The cases run in table order through put(), and each checks both the status and a fragment of
// the response body. "the same path twice" relies on "good" having already stored.
TEST_F(Transfers, SignedUploadAddressesAcceptExactlyWhatWasSigned) {
  // With the service's own key, the test can sign grants locally, so a case can carry a genuine
  // signature over values that upload_target is not given, such as a past expiry or another team's
  // path.
  const auto key = service_key(*service_);
  const std::int64_t now = store::epoch_seconds_now();
  auto signed_by = [&](const std::string& path, const std::string& type, const std::string& who,
                       std::int64_t expires) {
    return "/files/" + path + "?" +
           storage::upload_query(key, storage::UploadGrant{path, type, who, expires});
  };
  const std::string limit_plus_one(1024 * 1024 + 1, 'x');

  struct Case {
    const char* name;
    std::string target;
    const char* content_type;
    std::string body;
    unsigned status;
    std::string says;
  };
  // good and other are both signed for ada_ as image/png. other is never stored, so every tampered
  // or refused case starts from a valid address and differs only in the named change.
  const std::string good = upload_target(*ada_, fresh_path("good"), "image/png");
  const std::string other = upload_target(*ada_, fresh_path("other"), "image/png");
  // "expiry changed" inserts a '9' right after "expires=", so the number changes but not the
  // signature. "climbing out of the team" reuses other's signed query on a path with "..", and it
  // expects the 400 path refusal rather than a signature refusal.
  const Case cases[] = {
      {"good", good, "image/png", "picture bytes", 200, "Stored"},
      {"the same path twice", good, "image/png", "again", 409, "already stored"},
      {"expired", signed_by(fresh_path("late"), "image/png", ada_->id, now - 5), "image/png", "x",
       403, "expired"},
      {"path changed", replaced(other, "/other?", "/changed?"), "image/png", "x", 403, "not valid"},
      {"type changed", replaced(other, "image%2Fpng", "text%2Fhtml"), "text/html", "x", 403,
       "not valid"},
      {"expiry changed", replaced(other, "expires=", "expires=9"), "image/png", "x", 403,
       "not valid"},
      {"signature changed", flip_last_digit(other), "image/png", "x", 403, "not valid"},
      {"unsigned", "/files/" + fresh_path("bare"), "image/png", "x", 403, "signed upload"},
      {"other Content-Type", other, "text/html", "x", 403, "\"image/png\""},
      {"no Content-Type", other, nullptr, "x", 403, "Content-Type"},
      {"over the limit", other, "image/png", limit_plus_one, 413, "upload limit of 1 MiB"},
      {"climbing out of the team",
       "/files/" + ada_->team + "/../" + bob_->team + "/x?" + other.substr(other.find('?') + 1),
       "image/png", "x", 400, "dot"},
      {"escaped dots", "/files/" + ada_->team + "/%2e%2e/x", "image/png", "x", 400, "dot"},
      {"empty segment", "/files/" + ada_->team + "//x", "image/png", "x", 400, "empty"},
      {"blank in a name", "/files/" + ada_->team + "/a%20b", "image/png", "x", 400, "letters"},
      // Genuinely signed, but for a team the uploader does not belong to.
      {"another team's path", signed_by(bob_->team + "/files/x", "image/png", ada_->id, now + 60),
       "image/png", "x", 403, "no longer"},
  };
  // The case name is streamed into both failure messages, so a failing row identifies itself
  // together with the server's body.
  for (const auto& c : cases) {
    HttpResult r = put(*service_, c.target, c.body, c.content_type);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
    EXPECT_NE(r.body.find(c.says), std::string::npos) << c.name << ": " << r.body;
  }
  // Nothing but the good upload was stored.
  const auto objects = service_->root() / "data" / "files" / "objects";
  EXPECT_TRUE(std::filesystem::exists(objects / fresh_path("good")));
  for (const char* code : {"other", "changed", "late", "bare"})
    EXPECT_FALSE(std::filesystem::exists(objects / fresh_path(code))) << code;
  // No directory exists for bob_'s team, so the genuinely signed cross-team case wrote nothing.
  EXPECT_FALSE(std::filesystem::exists(objects / bob_->team));
  // uploads_arriving counts uploads still being written to temporary files; zero means no refused
  // upload left a partial file behind.
  EXPECT_EQ(uploads_arriving(*service_), 0u);
}

// The checks run through the signedUploadURL query, so each odd path is refused when an address is
// asked for, before any upload; every row expects the exact first error text.
TEST_F(Transfers, OddStoragePathsAreRefusedBeforeSigning) {
  struct Case {
    std::string path;
    std::string error;
  };
  // The rows cover a dot segment, a character outside the allowed set, a missing team, an overlong
  // path (600 'a's after the team), bob_'s own path, and paths in ada_'s team that name one of
  // bob_'s spaces.
  const Case cases[] = {
      {ada_->team + "/../" + bob_->team + "/x", "A storage path segment may not start with a dot"},
      {ada_->team + "/" + ada_->space + "/files/<script>",
       "A storage path may hold only letters, digits, '-', '_' and '.' between slashes"},
      {ada_->team, "The storage path must start with a team"},
      {"someone/files/x", "The storage path must start with a team"},
      {ada_->team + "/" + std::string(600, 'a'), "The storage path is too long"},
      {bob_->team + "/" + bob_->space + "/files/x", "You may not store files at this path"},
      // Ada's team, but a space of Bob's named inside the path.
      {ada_->team + "/" + bob_->space + "/files/x", "You may not store files at this path"},
      {ada_->team + "/docs/" + bob_->space + "/room/x", "You may not store files at this path"},
  };
  const char* kSigned = R"(query S($filename: String!, $filetype: String!) {
    signedUploadURL(filename: $filename, filetype: $filetype) { original } })";
  for (const auto& c : cases)
    EXPECT_EQ(
        first_error(ada_->graphql(kSigned, {{"filename", c.path}, {"filetype", "text/plain"}})),
        c.error)
        << c.path;
  // A CR LF inside filetype is refused as an invalid media type, so no extra header line can ride
  // inside the signed type.
  EXPECT_EQ(first_error(ada_->graphql(
                kSigned, {{"filename", fresh_path("t")}, {"filetype", "text/plain\r\nX: y"}})),
            "The file type is not a valid media type");
  // A visitor without a session must get some error; only its presence is asserted, not its text.
  Browser visitor(service_->port());
  EXPECT_NE(first_error(visitor.graphql(
                kSigned, {{"filename", fresh_path("v")}, {"filetype", "text/plain"}})),
            "");
}

TEST_F(Transfers, AnInterruptedUploadLeavesNothingBehind) {
  const std::string path = fresh_path("interrupted");
  const std::string target = upload_target(*ada_, path, "video/mp4");
  {
    RawConnection connection(service_->port());
    // The head declares 900000 bytes but only 300000 follow, so the server is left waiting
    // mid-body.
    connection.send(put_head(target, "video/mp4", "Content-Length: 900000"));
    connection.send(std::string(300000, 'v'));
    // The upload is under way: its bytes are arriving in a temporary file.
    for (int i = 0; i < 200 && uploads_arriving(*service_) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above polls up to 200 times at 10 ms, about 2 s, for the temporary file to appear
    // before this is asserted.
    EXPECT_EQ(uploads_arriving(*service_), 1u);
  }  // the socket closes mid-body
  // Leaving the block destroyed the connection, which is the interruption; this polls up to 2 s
  // for the temporary file to be removed.
  for (int i = 0; i < 200 && uploads_arriving(*service_) > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(uploads_arriving(*service_), 0u);
  EXPECT_FALSE(std::filesystem::exists(service_->root() / "data" / "files" / "objects" / path));
  // ada_ gets 404 rather than 403: access is allowed, but no object was kept.
  EXPECT_EQ(http_request(service_->port(), "GET", "/files/" + path, "", ada_->cookies()).status,
            404u);
  // The address is still good for a complete upload.
  EXPECT_EQ(put(*service_, target, "whole", "video/mp4").status, 200u);
}

TEST_F(Transfers, ChunkedUploadsAreStreamedAndHeldToTheLimit) {
  const std::string small = upload_target(*ada_, fresh_path("chunked"), "text/plain");
  RawConnection ok(service_->port());
  // The chunk sizes are hex lengths, 5 for "hello" and 6 for " world", and the zero-size chunk
  // ends the body. With Connection: close the server closes after answering, so read_all returns
  // promptly instead of waiting out 5 s.
  ok.send(put_head(small, "text/plain", "Transfer-Encoding: chunked\r\nConnection: close") +
          "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n");
  // The first 15 characters are exactly the status line.
  std::string answer = ok.read_all().substr(0, 15);
  EXPECT_EQ(answer, "HTTP/1.1 200 OK");
  HttpResult stored =
      http_request(service_->port(), "GET", "/files/" + fresh_path("chunked"), "", ada_->cookies());
  EXPECT_EQ(stored.body, "hello world");

  const std::string big = upload_target(*ada_, fresh_path("chunked-big"), "text/plain");
  RawConnection over(service_->port());
  // There is no Connection: close here, so read_all ends when the server closes after the 413 or
  // when the 5 s deadline passes.
  over.send(put_head(big, "text/plain", "Transfer-Encoding: chunked"));
  // At 262144 bytes per chunk, four chunks make exactly 1048576, equal to the limit, and the fifth
  // brings the total to 1310720, past it.
  const std::string piece(256 * 1024, 'z');
  char size_line[32];
  // %zx writes the size in lowercase hex; 262144 becomes "40000\r\n".
  std::snprintf(size_line, sizeof size_line, "%zx\r\n", piece.size());
  // Write errors are ignored because the server may close the connection once the limit is
  // crossed, before all five chunks are out.
  boost::system::error_code ignored;
  for (int i = 0; i < 5; ++i) {
    std::string chunk = size_line + piece + "\r\n";
    asio::write(over.socket, asio::buffer(chunk), ignored);
  }
  std::string refused = over.read_all();
  EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 413") << refused.substr(0, 200);
  EXPECT_NE(refused.find("upload limit of 1 MiB"), std::string::npos);
  // The refused upload's temporary file must disappear too, within about 2 s.
  for (int i = 0; i < 200 && uploads_arriving(*service_) > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(uploads_arriving(*service_), 0u);
  EXPECT_FALSE(std::filesystem::exists(service_->root() / "data" / "files" / "objects" /
                                       fresh_path("chunked-big")));
}

TEST_F(Transfers, DownloadsServeRangesTypesAndOnlyToThoseAllowed) {
  std::string bytes;
  // The 1000 bytes cycle through 'a' to 'z', so any range's expected content is just a substring
  // of bytes.
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  // The name holds a space and double quotes so that the Content-Disposition escaping can be
  // checked later.
  json file = upload_file(*service_, *ada_, "notes \"final\".pdf", "application/pdf", bytes,
                          {{"project", ada_->space}});
  const std::string path = file["location"];
  const std::string bare = "/files/" + path;
  EXPECT_EQ(file["url"], "http://brisklane.test" + bare);

  // A member reads it with the session cookie, whole and in part.
  HttpResult whole = http_request(service_->port(), "GET", bare, "", ada_->cookies());
  EXPECT_EQ(whole.status, 200u);
  EXPECT_EQ(whole.body, bytes);
  EXPECT_EQ(whole.header("content-type"), "application/pdf");
  EXPECT_EQ(whole.header("x-content-type-options"), "nosniff");
  EXPECT_EQ(whole.header("accept-ranges"), "bytes");
  // with adds the given headers after ada_'s cookies and repeats the GET of bare.
  auto with = [&](std::vector<std::pair<std::string, std::string>> extra) {
    auto headers = ada_->cookies();
    headers.insert(headers.end(), extra.begin(), extra.end());
    return http_request(service_->port(), "GET", bare, "", headers);
  };
  // The range 100-199 is inclusive, which makes 100 bytes, and Content-Range reports the full
  // length of 1000.
  HttpResult part = with({{"Range", "bytes=100-199"}});
  EXPECT_EQ(part.status, 206u);
  EXPECT_EQ(part.body, bytes.substr(100, 100));
  EXPECT_EQ(part.header("content-range"), "bytes 100-199/1000");
  // A suffix range of -10 yields the last ten bytes, offsets 990 to 999.
  EXPECT_EQ(with({{"Range", "bytes=-10"}}).body, bytes.substr(990));
  // A start beyond the 1000 stored bytes is unsatisfiable: the answer is 416, with "*" in place of
  // the range.
  HttpResult beyond = with({{"Range", "bytes=5000-"}});
  EXPECT_EQ(beyond.status, 416u);
  EXPECT_EQ(beyond.header("content-range"), "bytes */1000");
  // Sending back the ETag of the whole response yields 304 Not Modified.
  EXPECT_EQ(with({{"If-None-Match", whole.header("etag")}}).status, 304u);
  HttpResult head = http_request(service_->port(), "HEAD", bare, "", ada_->cookies());
  EXPECT_EQ(head.status, 200u);
  EXPECT_EQ(head.header("content-length"), "1000");

  // The signed address serves anyone, under the file's name, until it expires.
  json signed_answer = ada_->graphql("query D($file: ID!) { signedDownloadPublicURL(file: $file) }",
                                     {{"file", file["id"]}});
  const std::string download = target_of(signed_answer["data"]["signedDownloadPublicURL"]);
  // No cookies are sent, so the signature alone grants access.
  HttpResult anyone = http_request(service_->port(), "GET", download);
  EXPECT_EQ(anyone.status, 200u);
  EXPECT_EQ(anyone.body, bytes);
  // The quoted form keeps the space and turns each double quote into '_', while filename*
  // percent-encodes the space as %20 and each quote as %22.
  EXPECT_EQ(anyone.header("content-disposition"),
            "inline; filename=\"notes _final_.pdf\"; filename*=UTF-8''notes%20%22final%22.pdf");
  HttpResult anyone_part =
      http_request(service_->port(), "GET", download, "", {{"Range", "bytes=0-3"}});
  EXPECT_EQ(anyone_part.body, "abcd");

  const auto key = service_key(*service_);
  const std::int64_t now = store::epoch_seconds_now();
  // The grant is signed with the real key but expired one second ago, so the 403 text names the
  // expiry rather than a bad signature.
  const std::string expired =
      bare + "?" + storage::download_query(key, storage::DownloadGrant{path, now - 1, ""});
  HttpResult late = http_request(service_->port(), "GET", expired);
  EXPECT_EQ(late.status, 403u);
  EXPECT_EQ(late.body, "This download address has expired");
  // Changing only the name parameter of a genuine address gets it refused.
  EXPECT_EQ(
      http_request(service_->port(), "GET", replaced(download, "name=notes", "name=other")).status,
      403u);

  // Without a signature: refused to visitors and to other teams, whatever exists.
  for (const auto& [who, headers] :
       std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>{
           {"visitor", {}}, {"bob", bob_->cookies()}}) {
    // A visitor and bob_ get the same 403 and text for this existing file and for a missing path,
    // so a refusal does not show whether a path exists.
    HttpResult refused = http_request(service_->port(), "GET", bare, "", headers);
    EXPECT_EQ(refused.status, 403u) << who;
    EXPECT_EQ(refused.body, "You do not have access to this file") << who;
    EXPECT_EQ(
        http_request(service_->port(), "GET", "/files/" + ada_->team + "/missing", "", headers)
            .status,
        403u)
        << who;
  }
  // Only a member of the team learns that a path holds nothing.
  EXPECT_EQ(http_request(service_->port(), "GET", "/files/" + ada_->team + "/missing", "",
                         ada_->cookies())
                .status,
            404u);
  // Files accept no POST; uploads go through PUT.
  EXPECT_EQ(http_request(service_->port(), "POST", bare, "x", ada_->cookies()).status, 405u);
}

TEST_F(Transfers, ActivePagesAreOfferedAsDownloadsNeverShownInPlace) {
  json page = upload_file(*service_, *ada_, "page.html", "text/html",
                          "<script>alert(document.cookie)</script>", {{"project", ada_->space}});
  HttpResult served =
      http_request(service_->port(), "GET", "/files/" + page["location"].get<std::string>(), "",
                   ada_->cookies());
  EXPECT_EQ(served.status, 200u);
  // rfind with position 0 tests whether the header starts with "attachment;", so the page is
  // downloaded rather than shown in place.
  EXPECT_EQ(served.header("content-disposition").rfind("attachment;", 0), 0u);
  EXPECT_EQ(served.header("content-security-policy"), "sandbox; default-src 'none'");
}
