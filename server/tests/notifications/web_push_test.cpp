// Web push as a browser's push service sees it: a fake push service on loopback receives what
// the service sends, checks the VAPID token and decrypts the message with the browser's key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "app/graphql_app.hpp"
#include "app/web_push_runtime.hpp"
#include "auth/oauth.hpp"
#include "http/server.hpp"
#include "oauth/fake_provider.hpp"
#include "push/web_push.hpp"
#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

namespace fs = std::filesystem;
using auth::oauth::decode_base64;
using auth::oauth::encode_base64url;

const std::string& op(const char* name) {
  return client_operation(name);
}

// One request as the fake push service saw it: its path, the four headers a push must carry, and
// the raw encrypted body.
struct Received {
  std::string path;
  std::map<std::string, std::string> headers;
  std::string body;
};

// A browser vendor's push service in miniature: records each push and answers with the status
// the test chose.
class FakePushService {
 public:
  // Port 0 lets the system choose a free port; start returns the bound port, from which endpoint
  // and origin build their addresses.
  FakePushService() {
    http::ServerSettings settings;
    settings.port = 0;
    settings.client_dir = "/nonexistent";
    http::Routes routes;
    // Runs on the server thread, so it records under the mutex and answers with whatever status
    // the test last set, 201 by default.
    routes.api = [this](const http::Request& r) {
      std::lock_guard lock(mutex_);
      Received got{r.path, {}, r.body};
      for (const char* name : {"authorization", "content-encoding", "ttl", "content-type"})
        got.headers[name] = r.header(name);
      received_.push_back(got);
      http::Response answer;
      answer.status = status_;
      return answer;
    };
    server_ = std::make_unique<http::Server>(settings, routes);
    port_ = server_->start();
    thread_ = std::thread([this] { server_->run(false); });
  }
  // stop comes before join so run can return and the join does not wait forever.
  ~FakePushService() {
    server_->stop();
    thread_.join();
  }
  // A plain HTTP loopback address, accepted only because the WebPush fixture turns on
  // push_allow_loopback_http.
  std::string endpoint(const std::string& id) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/api/push/" + id;
  }
  // Scheme, host and port with no path; the VAPID token's aud claim must equal this.
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void answer_with(unsigned status) {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  // Waits up to five seconds for the n-th push.
  std::optional<Received> push(std::size_t n) {
    // 500 tries of 10 ms make the five seconds; the lock is held only for the check, so the server
    // thread can record between tries. n counts from zero.
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (received_.size() > n) return received_[n];
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

 private:
  std::mutex mutex_;
  std::vector<Received> received_;
  unsigned status_ = 201;
  std::unique_ptr<http::Server> server_;
  std::thread thread_;
  unsigned short port_ = 0;
};

// A browser's side of a subscription: its key pair and auth secret.
struct BrowserKeys {
  // Built from a fixed scalar so the browser's key pair is the same on every run; token gives the
  // registration JSON: the endpoint plus the base64url public point and auth secret.
  auth::jwt::Key key = push::private_key_from_scalar(std::string(31, '\x11') + '\x07');
  std::string auth = "0123456789abcdef";
  std::string token(const std::string& endpoint) const {
    return json{
        {"endpoint", endpoint},
        {"keys",
         {{"p256dh", encode_base64url(push::public_point(key))}, {"auth", encode_base64url(auth)}}}}
        .dump();
  }
};

TEST(WebPushMessages, EncryptedForTheBrowserOnly) {
  BrowserKeys browser;
  std::string point = push::public_point(browser.key);
  ASSERT_EQ(point.size(), 65u);
  // The body starts with a 16-byte salt, a 4-byte record size (4096, big-endian), a 1-byte key-id
  // length of 65 and the 65-byte sender point, 86 bytes in all, which a second encryption must not
  // repeat.
  auto body = push::encrypt_message("hello", point, browser.auth);
  ASSERT_TRUE(body);
  // RFC 8188 header: salt, record size 4096, and the sender's key as key id.
  EXPECT_EQ(body->substr(16, 4), std::string("\x00\x00\x10\x00", 4));
  EXPECT_EQ(static_cast<unsigned char>((*body)[20]), 65u);
  EXPECT_EQ(push::decrypt_message(*body, browser.key, browser.auth), "hello");
  // Two messages never share a key or salt.
  EXPECT_NE(push::encrypt_message("hello", point, browser.auth)->substr(0, 86),
            body->substr(0, 86));

  // A wrong auth secret and a body with its last bit flipped both fail to decrypt rather than
  // yield altered text.
  EXPECT_FALSE(push::decrypt_message(*body, browser.key, "another secret!!"));
  std::string tampered = *body;
  tampered.back() ^= 1;
  EXPECT_FALSE(push::decrypt_message(tampered, browser.key, browser.auth));
  std::string off_curve = point;
  // Flipping one byte of the point takes it off the curve, and encryption refuses it.
  off_curve[40] ^= 1;
  EXPECT_FALSE(push::encrypt_message("hello", off_curve, browser.auth));
}

TEST(WebPushKeys, MadeOnceInTheDataFolderOrGiven) {
  fs::path dir = fs::temp_directory_path() / ("vapid-" + store::new_id());
  fs::create_directories(dir);
  fs::path file = dir / "vapid-private.pem";
  // With no key given, the first call makes a key file readable and writable by the owner alone
  // and the second reads the same key back; a given value that does not parse throws instead.
  auto made = push::load_or_create_vapid_keys("", file);
  EXPECT_EQ(decode_base64(made.public_key)->size(), 65u);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(push::load_or_create_vapid_keys("", file).public_key, made.public_key);
  EXPECT_THROW(push::load_or_create_vapid_keys("not a key", file), std::runtime_error);
  fs::remove_all(dir);
}

// Members are built in declaration order, so the fake push service is listening before the service
// starts, and each test gets its own VAPID key file under the temp directory.
class WebPush : public ::testing::Test {
 protected:
  FakePushService pushes;
  InProcessService s{[](config::Options& o) { o.push_allow_loopback_http = true; }};
  std::string ann = s.user("Ann");
  std::string bob = s.user("Bob");
  std::string alpha = s.team("Alpha", ann, {bob});
  std::string launch = s.space(alpha, "Launch", ann, {bob});
  // Work the runtime hands back to the server's thread; the test plays that thread.
  std::mutex deferred_mutex;
  std::vector<std::function<void()>> deferred;
  std::unique_ptr<app::WebPushRuntime> runtime;
  push::VapidKeys keys = push::load_or_create_vapid_keys(
      "", fs::temp_directory_path() / ("vapid-" + store::new_id() + ".pem"));

  void SetUp() override {
    // defer is replaced before the runtime is made, so work the runtime hands back waits here
    // until run_deferred_within_five_seconds runs it; the web_push hook then routes every
    // notification through the real runtime.
    s.app().defer = [this](std::function<void()> fn) {
      std::lock_guard lock(deferred_mutex);
      deferred.push_back(std::move(fn));
    };
    runtime = std::make_unique<app::WebPushRuntime>(s.app(), keys);
    s.app().services.web_push = [this](const std::string& user, const nlohmann::ordered_json& m) {
      runtime->send(user, m);
    };
  }
  // The runtime is dropped first, before the service's app and the keys it was built from.
  void TearDown() override { runtime.reset(); }

  void assign(const std::string& name) {
    s.data(ann, op("SetTask"), {{"name", name}, {"project", launch}, {"users", {bob}}});
  }
  // The queue is swapped out under the lock and run outside it, so a callback may defer more work;
  // returns true after the first round that ran anything, false after 500 rounds of 10 ms.
  bool run_deferred_within_five_seconds() {
    for (int i = 0; i < 500; ++i) {
      std::vector<std::function<void()>> now;
      {
        std::lock_guard lock(deferred_mutex);
        now.swap(deferred);
      }
      for (auto& fn : now) fn();
      if (!now.empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(WebPush, APushCarriesASignedTokenAndAMessageOnlyTheBrowserReads) {
  BrowserKeys browser;
  s.data(bob, op("SetIdbrowser"), {{"token", browser.token(pushes.endpoint("bob-1"))}});
  assign("Ship");
  // After Bob registers the fake endpoint, assigning him a task must reach it at the registered
  // path, as aes128gcm with a one-day TTL of 86400 seconds.
  auto got = pushes.push(0);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->path, "/api/push/bob-1");
  EXPECT_EQ(got->headers["content-encoding"], "aes128gcm");
  EXPECT_EQ(got->headers["ttl"], "86400");

  // Authorization: vapid t=<JWT>, k=<the service's public key>
  const std::string& authorization = got->headers["authorization"];
  ASSERT_EQ(authorization.rfind("vapid t=", 0), 0u);
  auto comma = authorization.find(", k=");
  ASSERT_NE(comma, std::string::npos);
  // The 8 characters of "vapid t=" are skipped and the token runs up to the ", k=" separator; the
  // k part must be the service's public key.
  std::string token = authorization.substr(8, comma - 8);
  EXPECT_EQ(authorization.substr(comma + 4), keys.public_key);
  EXPECT_TRUE(es256_signature_holds(token, keys.private_key));
  auto first_dot = token.find('.');
  // The claims are the JWT's middle part, between the first and last dots.
  auto claims =
      json::parse(*decode_base64(token.substr(first_dot + 1, token.rfind('.') - first_dot - 1)));
  EXPECT_EQ(claims["aud"], pushes.origin());
  EXPECT_EQ(claims["sub"], "mailto:admin@localhost");
  EXPECT_GT(claims["exp"].get<std::int64_t>(), 0);

  // Only the browser's private key and auth secret recover the title, body and url the push hook
  // carries.
  auto plain = push::decrypt_message(got->body, browser.key, browser.auth);
  ASSERT_TRUE(plain);
  json message = json::parse(*plain);
  EXPECT_EQ(message["title"], "Ann Tester");
  EXPECT_EQ(message["body"], "Assign you to Ship 🆕");
  EXPECT_EQ(message["url"], "/" + launch);
}

TEST_F(WebPush, AnExpiredSubscriptionIsDropped) {
  BrowserKeys browser;
  s.data(bob, op("SetIdbrowser"), {{"token", browser.token(pushes.endpoint("gone"))}});
  // A 410 answer marks the subscription gone; the deletion is handed back through defer, so the
  // row disappears only once the test runs the deferred work.
  pushes.answer_with(410);
  assign("Ship");
  ASSERT_TRUE(pushes.push(0));
  ASSERT_TRUE(run_deferred_within_five_seconds());
  EXPECT_TRUE(s.db().query("SELECT 1 FROM push_subscriptions").empty());
}

}  // namespace
}  // namespace brisklane::testing
