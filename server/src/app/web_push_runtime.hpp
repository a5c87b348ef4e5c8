#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/graphql_app.hpp"
#include "app/worker_pool.hpp"
#include "push/web_push.hpp"

namespace brisklane::app {

// Sends web pushes to the browsers users registered: encryption and the HTTP request run on a
// worker, so a slow push service never holds up a request; a subscription the push service
// says is gone (404, 410) is dropped on the server's thread.
class WebPushRuntime {
 public:
  WebPushRuntime(GraphqlApp& app, push::VapidKeys keys);

  // Queues `message` (title, body, url) for every browser of `user_id`. Server thread only.
  void send(const std::string& user_id, const nlohmann::ordered_json& message);

 private:
  GraphqlApp& app_;
  push::VapidKeys keys_;
  WorkerPool workers_;  // last: it stops before the members its jobs use
};

// The VAPID keys from the settings, else from (or made into) the data folder.
push::VapidKeys load_vapid_keys(const config::Options& options);

}  // namespace brisklane::app
