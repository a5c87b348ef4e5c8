#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "app/graphql_app.hpp"
#include "app/worker_pool.hpp"
#include "config/options.hpp"
#include "http/server.hpp"

namespace brisklane::app {

// What the AI endpoints share: each user's recent and running requests, and the threads that
// talk to the provider. Destroy it before the HTTP server: its jobs hand their ends to the
// server's thread.
struct AiRuntime {
  explicit AiRuntime(const config::Options& options);

  // Touched on the server's thread only.
  std::map<std::string, std::deque<std::int64_t>> asked;  // per user: when, in the last hour
  std::map<std::string, int> streaming;                   // per user: answers running now
  WorkerPool workers;  // last, so that it stops before the members its jobs use
};

// api/brain, api/ai-request and api/ai-request-2.
bool is_ai_path(std::string_view path);

// Answers a question with a stream in the assistant's wire format: at once with the
// not-configured line when no provider is set, else relayed from the provider as it arrives.
void handle_ai(GraphqlApp& app, AiRuntime& runtime, const http::Request& request,
               http::Respond respond);

}  // namespace brisklane::app
