#pragma once

#include <functional>
#include <memory>

#include "domain/context.hpp"
#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"
#include "http/server.hpp"

namespace brisklane::app {

// The GraphQL side of the service: engine, resolvers' services and subscription sources.
struct GraphqlApp {
  domain::Services services;
  gql::Engine engine;
  domain::SubscriptionRegistry subscriptions;
  // Runs work after the current request, on the server's thread (event delivery must not
  // re-enter the engine while it executes a mutation).
  std::function<void(std::function<void()>)> defer;
};

// Identity of a request from the access token (Authorization header or cookie).
domain::RequestContext make_context(GraphqlApp& app, const http::Request& request);

http::Response handle_graphql_post(GraphqlApp& app, const http::Request& request);

http::WsAcceptance accept_graphql_ws(GraphqlApp& app, const http::Request& request);

}  // namespace brisklane::app
