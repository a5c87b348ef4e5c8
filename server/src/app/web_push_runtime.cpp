/*
 * Delivers web push notifications. send looks up each subscription of a user on the server's
 * thread, filters endpoints by scheme, and queues one job per subscription on a single worker with
 * room for 1000 jobs. Each job encrypts the payload with the browser's keys, signs a VAPID
 * authorization and posts it. A 404 or 410 answer sends a deletion of that subscription back to
 * the server's thread through the app's defer.
 */
#include "app/web_push_runtime.hpp"

#include <chrono>
#include <filesystem>

#include "auth/oauth.hpp"
#include "auth/outbound_http.hpp"
#include "config/log.hpp"

namespace brisklane::app {

namespace {

constexpr std::size_t kWorkers = 1;
constexpr std::size_t kMaxQueued = 1000;
constexpr long kTimeToLiveSeconds = 24 * 3600;

struct Delivery {
  std::string endpoint;
  std::string p256dh;
  std::string auth;
  std::string payload;
};

bool loopback_http(const std::string& url) {
  for (const char* prefix : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:",
                             "http://localhost/", "http://[::1]:", "http://[::1]/"})
    if (url.rfind(prefix, 0) == 0) return true;
  return false;
}

// Where a push service is, for the log: its origin, never the subscription's secret path.
std::string origin_only(const std::string& url) {
  return auth::oauth::origin_of(url);
}

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

push::VapidKeys load_vapid_keys(const config::Options& options) {
  return push::load_or_create_vapid_keys(
      options.vapid_private_key, std::filesystem::path(options.data_dir) / "vapid-private.pem");
}

WebPushRuntime::WebPushRuntime(GraphqlApp& app, push::VapidKeys keys)
    : app_(app), keys_(std::move(keys)), workers_(kWorkers, kMaxQueued) {}

void WebPushRuntime::send(const std::string& user_id, const nlohmann::ordered_json& message) {
  const auto& options = app_.services.options;
  auto rows = app_.services.db.query(
      "SELECT endpoint, p256dh, auth FROM push_subscriptions WHERE user_id = ?", {user_id});
  for (const auto& row : rows) {
    // Copied into the job by value because the job runs on the worker after send returns and
    // `rows` is gone.
    Delivery d{store::text(row, "endpoint"), store::text(row, "p256dh"), store::text(row, "auth"),
               message.dump()};
    // Stored endpoints passed this check when registered; the settings may have changed since.
    bool https = d.endpoint.rfind("https://", 0) == 0;
    if (!https && !(options.push_allow_loopback_http && loopback_http(d.endpoint))) continue;
    // The subject and defer are copied here on the server's thread, so the worker does not read
    // the options or app_ while it runs.
    auto job = [this, d, subject = options.vapid_subject,
                defer = app_.defer](const std::atomic<bool>& stopping) {
      auto receiver = auth::oauth::decode_base64(d.p256dh);
      auto secret = auth::oauth::decode_base64(d.auth);
      auto body =
          receiver && secret ? push::encrypt_message(d.payload, *receiver, *secret) : std::nullopt;
      // A key that fails to decode or encrypt affects only this subscription, which stays stored.
      if (!body) {
        log::warn("web push to " + origin_only(d.endpoint) + " skipped: unusable browser keys");
        return;
      }
      std::vector<std::string> headers = {
          "Content-Type: application/octet-stream", "Content-Encoding: aes128gcm",
          "TTL: " + std::to_string(kTimeToLiveSeconds), "Urgency: normal",
          "Authorization: " + push::vapid_authorization(keys_, d.endpoint, subject, unix_now())};
      auto answer = auth::outbound::post(d.endpoint, *body, headers, stopping);
      if (answer.status == 404 || answer.status == 410) {
        // The browser unsubscribed or the subscription expired: never send there again.
        if (defer)
          defer([this, endpoint = d.endpoint] {
            // Runs on the server's thread, where the database is used; without a defer function
            // the gone subscription stays stored.
            app_.services.db.execute("DELETE FROM push_subscriptions WHERE endpoint = ?",
                                     {endpoint});
          });
        return;
      }
      // Any other non-2xx answer is only logged, with the error text preferred over the bare
      // status when there is one.
      if (answer.status < 200 || answer.status >= 300)
        log::warn(
            "web push to " + origin_only(d.endpoint) + " failed: " +
            (answer.error.empty() ? "status " + std::to_string(answer.status) : answer.error));
    };
    if (!workers_.submit(std::move(job)))
      log::warn("web push queue is full; a push to " + origin_only(d.endpoint) + " was dropped");
  }
}

}  // namespace brisklane::app
