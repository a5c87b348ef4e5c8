// Socket-free state machine of the graphql-transport-ws protocol (server side).
// The WebSocket front feeds every text frame to on_message() and acts on the
// returned Step; it sends frames built by next()/error()/complete() for results.
//
//   gql::ws::Connection conn;
//   // on text frame:
//   gql::ws::Step s = conn.on_message(text);
//   for (auto& f : s.replies) send(f);
//   if (s.init) { if (authorised(s.init->payload)) send(conn.acknowledge());
//                 else close(conn.reject()); }
//   if (s.subscribe) start(s.subscribe->id, s.subscribe->request);
//   if (s.complete) stop(*s.complete);
//   if (s.close) close(*s.close);
//   // init timer fired: if (auto c = conn.on_init_timeout()) close(*c);
//   // results: if (auto f = conn.next(id, payload)) send(*f);  (nullopt: id not active)
//
// Binary frames are not part of the protocol: close with CloseCode::BadRequest.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine.hpp"

namespace gql::ws {

inline constexpr std::string_view kSubprotocol = "graphql-transport-ws";

enum class CloseCode : int {
  Normal = 1000,
  InternalError = 4500,
  BadRequest = 4400,
  Unauthorized = 4401,
  Forbidden = 4403,
  BadResponse = 4004,
  ConnectionInitTimeout = 4408,
  SubscriberAlreadyExists = 4409,
  TooManyInitialisationRequests = 4429,
};

struct Close {
  CloseCode code;
  std::string reason;
};

struct InitRequest {
  json payload;  // connection_init payload (null when absent)
};

struct SubscribeRequest {
  std::string id;
  Request request;  // query, operationName, variables from the payload
  json extensions;  // payload.extensions, null when absent
};

// What one incoming frame asks of the service.
struct Step {
  std::vector<std::string> replies;  // frames to send now (e.g. pong)
  std::optional<InitRequest> init;   // decide with acknowledge() or reject()
  std::optional<SubscribeRequest> subscribe;
  std::optional<std::string> complete;  // client stopped this operation id
  std::optional<Close> close;           // close the socket (protocol violation)
};

enum class State { AwaitingInit, InitReceived, Acknowledged, Closed };

struct ConnectionOptions {
  std::size_t max_operations = 100;  // concurrent operations per connection
};

class Connection {
 public:
  explicit Connection(ConnectionOptions options = {}) : options_(options) {}

  Step on_message(std::string_view text);

  // After an init request: the connection_ack frame (payload omitted when null).
  std::string acknowledge(const json& payload = nullptr);
  // After an init request the service refuses: close with 4403 "Forbidden".
  Close reject();
  // The init timer fired: a close (4408) unless the connection was acknowledged.
  std::optional<Close> on_init_timeout();
  // The socket is gone: every active id that the service should stop.
  std::vector<std::string> on_closed();

  // Result frames for an active operation; nullopt when the id is not active
  // (completed by the client meanwhile), so late results are dropped.
  std::optional<std::string> next(const std::string& id, const json& payload);
  // The same with the payload already serialised (one answer shared by several sockets).
  std::optional<std::string> next_serialized(const std::string& id, std::string_view payload);
  std::optional<std::string> error(const std::string& id, const json& errors);  // ends id
  std::optional<std::string> complete(const std::string& id);                   // ends id
  // A server-initiated ping frame.
  static std::string ping(const json& payload = nullptr);

  State state() const { return state_; }
  bool is_active(const std::string& id) const { return active_.count(id) != 0; }
  std::size_t active_count() const { return active_.size(); }

 private:
  Step fail(CloseCode code, std::string reason);
  ConnectionOptions options_;
  State state_ = State::AwaitingInit;
  std::set<std::string, std::less<>> active_;
};

}  // namespace gql::ws
