/*
 * Runs a per-connection state machine for GraphQL over WebSocket. on_message parses each client
 * frame and returns a Step that may carry replies, an init request, a subscribe request, a
 * completed id or a close. State moves from AwaitingInit to InitReceived on connection_init, then
 * to Acknowledged when the host calls acknowledge, and to Closed on fail, reject, timeout or
 * on_closed. active_ holds the ids of running operations. next, error and complete emit frames
 * only for ids still in it, and error and complete remove the id.
 */
#include "graphql/transport_ws.hpp"

#include <utility>

#include "input/json_text.hpp"

namespace gql::ws {
namespace {

// Serialises an object with an optional id, the type and an optional payload. A null payload is
// left out, so frame("pong") has only a type member.
std::string frame(std::string_view type, const std::string* id = nullptr,
                  const json* payload = nullptr) {
  json m = json::object();
  if (id) m["id"] = *id;
  m["type"] = type;
  if (payload && !payload->is_null()) m["payload"] = *payload;
  return m.dump();
}

}  // namespace

// Closes and forgets all active ids, so later frames for them are dropped.
Step Connection::fail(CloseCode code, std::string reason) {
  state_ = State::Closed;
  active_.clear();
  Step s;
  s.close = Close{code, std::move(reason)};
  return s;
}

Step Connection::on_message(std::string_view text) {
  // Once closed, every message yields an empty Step.
  if (state_ == State::Closed) return {};
  auto parsed = brisklane::input::parse_json<json>(text);
  if (parsed.fault == brisklane::input::JsonFault::TooDeep) {
    return fail(CloseCode::BadRequest, "Invalid message received: " + parsed.error());
  }
  json& msg = parsed.value;
  if (!parsed.ok() || !msg.is_object()) {
    return fail(CloseCode::BadRequest, "Invalid message received");
  }
  auto type_it = msg.find("type");
  if (type_it == msg.end() || !type_it->is_string()) {
    return fail(CloseCode::BadRequest, "Invalid message received");
  }
  const std::string& type = type_it->get_ref<const std::string&>();
  auto payload_it = msg.find("payload");
  const json payload = payload_it == msg.end() ? json(nullptr) : *payload_it;

  if (type == "connection_init") {
    // Shape is checked before state, so a malformed repeat init closes with BadRequest rather than
    // TooManyInitialisationRequests.
    if (!payload.is_null() && !payload.is_object()) {
      return fail(CloseCode::BadRequest, "Invalid message received");
    }
    if (state_ != State::AwaitingInit) {
      return fail(CloseCode::TooManyInitialisationRequests, "Too many initialisation requests");
    }
    state_ = State::InitReceived;
    Step s;
    s.init = InitRequest{payload};
    return s;
  }
  if (type == "ping") {
    Step s;
    s.replies.push_back(frame("pong"));
    return s;
  }
  if (type == "pong") return {};

  if (type == "subscribe") {
    auto id_it = msg.find("id");
    if (id_it == msg.end() || !id_it->is_string() || id_it->get_ref<const std::string&>().empty() ||
        !payload.is_object()) {
      return fail(CloseCode::BadRequest, "Invalid message received");
    }
    auto query = payload.find("query");
    auto name = payload.find("operationName");
    auto vars = payload.find("variables");
    if (query == payload.end() || !query->is_string() ||
        (name != payload.end() && !name->is_null() && !name->is_string()) ||
        (vars != payload.end() && !vars->is_null() && !vars->is_object())) {
      return fail(CloseCode::BadRequest, "Invalid message received");
    }
    // Subscribing before acknowledgement closes as Unauthorized, but only after the frame's shape
    // has passed the checks above.
    if (state_ != State::Acknowledged) return fail(CloseCode::Unauthorized, "Unauthorized");
    const std::string& id = id_it->get_ref<const std::string&>();
    if (active_.count(id)) {
      return fail(CloseCode::SubscriberAlreadyExists, "Subscriber for " + id + " already exists");
    }
    // At the limit, only this subscription is refused, with an error frame for its id. The
    // connection stays open and the id is not recorded.
    if (active_.size() >= options_.max_operations) {
      Step s;
      json errors = json::array({{{"message", "Too many operations on this connection."}}});
      s.replies.push_back(frame("error", &id, &errors));
      return s;
    }
    active_.insert(id);
    SubscribeRequest req;
    req.id = id;
    req.request.query = query->get<std::string>();
    if (name != payload.end() && name->is_string())
      req.request.operation_name = name->get<std::string>();
    if (vars != payload.end() && vars->is_object()) req.request.variables = *vars;
    auto ext = payload.find("extensions");
    if (ext != payload.end()) req.extensions = *ext;
    Step s;
    s.subscribe = std::move(req);
    return s;
  }
  // complete for an unknown id is not an error. Step.complete is set only when the id was active.
  if (type == "complete") {
    auto id_it = msg.find("id");
    if (id_it == msg.end() || !id_it->is_string()) {
      return fail(CloseCode::BadRequest, "Invalid message received");
    }
    Step s;
    auto it = active_.find(id_it->get_ref<const std::string&>());
    if (it != active_.end()) {
      s.complete = *it;
      active_.erase(it);
    }
    return s;
  }
  // Server-to-client types sent by the client close the connection, and so does any other unknown
  // type.
  if (type == "connection_ack" || type == "next" || type == "error") {
    return fail(CloseCode::BadRequest, "Unexpected message of type " + type + " received");
  }
  return fail(CloseCode::BadRequest, "Invalid message received");
}

std::string Connection::acknowledge(const json& payload) {
  state_ = State::Acknowledged;
  return frame("connection_ack", nullptr, &payload);
}

Close Connection::reject() {
  state_ = State::Closed;
  active_.clear();
  return {CloseCode::Forbidden, "Forbidden"};
}

// Fires only before acknowledgement, so a connection still in InitReceived, awaiting the host's
// decision, is closed as well.
std::optional<Close> Connection::on_init_timeout() {
  if (state_ == State::Acknowledged || state_ == State::Closed) return std::nullopt;
  state_ = State::Closed;
  return Close{CloseCode::ConnectionInitTimeout, "Connection initialisation timeout"};
}

// Returns the still-active ids so the caller can stop their operations.
std::vector<std::string> Connection::on_closed() {
  std::vector<std::string> ids(active_.begin(), active_.end());
  active_.clear();
  state_ = State::Closed;
  return ids;
}

std::optional<std::string> Connection::next(const std::string& id, const json& payload) {
  if (!active_.count(id)) return std::nullopt;
  return frame("next", &id, &payload);
}

// Builds the next frame by concatenation around an already serialised payload, so payload must be
// valid JSON text. The id is escaped by dumping it as JSON.
std::optional<std::string> Connection::next_serialized(const std::string& id,
                                                       std::string_view payload) {
  if (!active_.count(id)) return std::nullopt;
  std::string out = R"({"id":)";
  out += json(id).dump();
  out += R"(,"type":"next","payload":)";
  out += payload;
  out += '}';
  return out;
}

std::optional<std::string> Connection::error(const std::string& id, const json& errors) {
  auto it = active_.find(id);
  if (it == active_.end()) return std::nullopt;
  active_.erase(it);
  return frame("error", &id, &errors);
}

std::optional<std::string> Connection::complete(const std::string& id) {
  auto it = active_.find(id);
  if (it == active_.end()) return std::nullopt;
  active_.erase(it);
  return frame("complete", &id);
}

std::string Connection::ping(const json& payload) {
  return frame("ping", nullptr, &payload);
}

}  // namespace gql::ws
