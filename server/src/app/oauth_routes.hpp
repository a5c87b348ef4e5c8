#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/graphql_app.hpp"
#include "app/worker_pool.hpp"
#include "auth/apple_client_secret.hpp"
#include "auth/jwks_cache.hpp"
#include "config/options.hpp"
#include "http/server.hpp"

namespace brisklane::app {

class CalendarImport;

inline constexpr const char* kOAuthFlowCookie = "oauth-flow";

// What every social sign-in shares: the providers' keys, Apple's minted client secret and
// the threads that talk to the providers. Destroy it before the HTTP server: its jobs hand
// their answers to the server's thread.
struct OAuthRuntime {
  // Throws std::runtime_error when the Apple key settings point at no usable key.
  explicit OAuthRuntime(const config::Options& options);

  auth::JwksCache keys;
  std::unique_ptr<auth::AppleClientSecret> apple_secret;  // null: static secret or none
  // Flows already answered, until they expire, so that a copied flow cookie and state
  // cannot be played again. Touched on the server's thread only.
  std::map<std::string, std::int64_t> used_nonces;
  // Seals the tokens of connected calendar accounts; null: calendars cannot be connected.
  CalendarImport* calendars = nullptr;
  WorkerPool workers;  // last, so that it stops before the members its jobs use
};

// GET /api/oauth/<provider>/start and /callback (POST for a provider that posts its answer
// back); 404 for any other /api/ path. The callback answers once the provider has.
void handle_oauth(GraphqlApp& app, OAuthRuntime& runtime, const http::Request& request,
                  http::Respond respond);

// Callback paths a provider reaches with a cross-site POST.
std::vector<std::string> oauth_form_post_paths();

}  // namespace brisklane::app
