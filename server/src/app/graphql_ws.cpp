#include <chrono>
#include <map>
#include <optional>

#include "app/graphql_app.hpp"
#include "config/log.hpp"
#include "graphql/transport_ws.hpp"

namespace brisklane::app {

using gql::json;

namespace {

constexpr auto kInitTimeout = std::chrono::seconds(10);

class GraphqlWsHandler : public http::WsHandler,
                         public std::enable_shared_from_this<GraphqlWsHandler> {
 public:
  GraphqlWsHandler(GraphqlApp& app, domain::RequestContext cookie_context)
      : app_(app), ctx_(std::move(cookie_context)) {
    ctx_.over_websocket = true;
  }

  void on_open(std::shared_ptr<http::WsSink> sink) override {
    sink_ = sink;
    std::weak_ptr<GraphqlWsHandler> weak = shared_from_this();
    sink->after(kInitTimeout, [weak] {
      auto self = weak.lock();
      if (!self) return;
      if (auto close = self->conn_.on_init_timeout()) self->close(*close);
    });
  }

  void on_text(std::string_view text) override {
    gql::ws::Step step = conn_.on_message(text);
    for (auto& frame : step.replies) send(std::move(frame));
    if (step.init) on_init(step.init->payload);
    if (step.subscribe) on_subscribe(*step.subscribe);
    if (step.complete) stop(*step.complete);
    if (step.close) close(*step.close);
  }

  void on_binary(std::string_view) override {
    close({gql::ws::CloseCode::BadRequest, "Binary messages are not supported"});
  }

  void on_closed() override {
    for (const auto& id : conn_.on_closed()) stop(id);
    for (auto& [id, sub] : subscriptions_) app_.services.hub.unsubscribe(sub);
    subscriptions_.clear();
    if (registration_) app_.services.sockets.remove(*registration_);
    registration_.reset();
    sink_.reset();
  }

 private:
  void send(std::string frame) {
    if (sink_) sink_->send_text(std::move(frame));
  }

  void close(const gql::ws::Close& c) {
    if (sink_) sink_->close(static_cast<int>(c.code), c.reason);
  }

  void on_init(const json& payload) {
    // connection_init carries "Bearer <token>"; without it the session cookie decides.
    std::string authorization;
    if (payload.is_object() && payload.contains("authorization") &&
        payload["authorization"].is_string())
      authorization = payload["authorization"].get<std::string>();
    if (!authorization.empty()) {
      const std::string prefix = "Bearer ";
      // The parameter speaks for the connection in place of the cookie, even when it is bad.
      ctx_.user_id.reset();
      ctx_.access_token =
          authorization.rfind(prefix, 0) == 0 ? authorization.substr(prefix.size()) : std::string();
      if (ctx_.access_token.empty()) {
        close(conn_.reject());
        return;
      }
    }
    if (!ctx_.access_token.empty()) {
      // Looked up again even for the cookie's token: the session may have ended since the
      // upgrade request. A stale token is refused so the client reconnects with the renewed
      // cookie.
      auto grant = app_.services.sessions.grant_for_access(ctx_.access_token);
      if (!grant) {
        close(conn_.reject());
        return;
      }
      ctx_.user_id = grant->user_id;
      ctx_.auth_error.clear();
      register_with_session(*grant);
    }
    send(conn_.acknowledge());
  }

  // From here on the socket lives only as long as the session its token belongs to.
  void register_with_session(const auth::AccessGrant& grant) {
    std::weak_ptr<GraphqlWsHandler> weak = shared_from_this();
    // Deferred like event delivery: a session ends inside a request, and its sockets close
    // after it, once the events that request published have been handed to them.
    registration_ =
        app_.services.sockets.add({grant.session_id, grant.user_id}, [weak, defer = app_.defer] {
          auto end = [weak] {
            if (auto self = weak.lock()) self->end_session();
          };
          if (defer)
            defer(end);
          else
            end();
        });
  }

  void end_session() {
    registration_.reset();  // the registry has already let go of this socket
    for (auto& [id, sub] : subscriptions_) app_.services.hub.unsubscribe(sub);
    subscriptions_.clear();
    close(conn_.reject());
  }

  void on_subscribe(const gql::ws::SubscribeRequest& request) {
    std::string id = request.id;
    gql::Prepared prepared = app_.engine.prepare(request.request);
    if (!prepared.ok()) {
      if (auto f = conn_.error(id, gql::errors_to_json(prepared.errors))) send(*f);
      return;
    }
    if (prepared.type != gql::OperationType::Subscription) {
      json result = app_.engine.execute(prepared, &ctx_);
      if (auto f = conn_.next(id, result)) send(*f);
      if (auto f = conn_.complete(id)) send(*f);
      return;
    }
    auto opener = app_.subscriptions.find(prepared.root_field);
    if (opener == app_.subscriptions.end()) {
      fail(id, std::string(gql::kNotImplemented), "NOT_IMPLEMENTED");
      return;
    }
    domain::SubscriptionSource source;
    try {
      source = opener->second(ctx_, prepared.arguments);
    } catch (const gql::FieldError& e) {
      json error = {{"message", e.what()}};
      if (!e.extensions.is_null()) error["extensions"] = e.extensions;
      if (auto f = conn_.error(id, json::array({error}))) send(*f);
      return;
    }
    std::weak_ptr<GraphqlWsHandler> weak = shared_from_this();
    auto shared_prepared = std::make_shared<gql::Prepared>(std::move(prepared));
    pubsub::Subscriber subscriber;
    subscriber.user_id = ctx_.user_id.value_or("");
    subscriber.topic = source.topic;
    subscriber.matches = source.matches;
    subscriber.deliver = [weak, id, shared_prepared, key = answer_key(request.request),
                          defer = app_.defer](const pubsub::Delivery& delivery) {
      defer([weak, id, shared_prepared, key, delivery] {
        if (auto self = weak.lock()) self->deliver(id, *shared_prepared, key, delivery);
      });
    };
    subscriptions_[id] = app_.services.hub.subscribe(std::move(subscriber));
  }

  // What an event's answer for this socket depends on besides the event: the reader, the
  // address links are written for, and the operation with its variables. A signed-in user's
  // sockets running the same operation share one answer per event; a visitor's never do.
  std::string answer_key(const gql::Request& request) const {
    if (!ctx_.user_id) return {};
    std::string key;
    for (const std::string* part :
         {&*ctx_.user_id, &ctx_.origin, &ctx_.host, &request.query, &request.operation_name}) {
      key += *part;
      key += '\0';
    }
    key += request.variables.dump();
    return key;
  }

  void deliver(const std::string& id, const gql::Prepared& prepared, const std::string& key,
               const pubsub::Delivery& delivery) {
    if (!conn_.is_active(id)) return;
    auto answer = [&] {
      return app_.engine.execute_event(prepared, delivery.event().payload, &ctx_).dump();
    };
    std::optional<std::string> frame;
    if (key.empty())
      frame = conn_.next_serialized(id, answer());
    else
      frame = conn_.next_serialized(id, delivery.answer(key, answer));
    if (frame) send(*frame);
  }

  void fail(const std::string& id, const std::string& message, const char* code) {
    json errors = json::array({{{"message", message}, {"extensions", {{"code", code}}}}});
    if (auto f = conn_.error(id, errors)) send(*f);
  }

  void stop(const std::string& id) {
    auto it = subscriptions_.find(id);
    if (it == subscriptions_.end()) return;
    app_.services.hub.unsubscribe(it->second);
    subscriptions_.erase(it);
  }

  GraphqlApp& app_;
  domain::RequestContext ctx_;
  gql::ws::Connection conn_;
  std::shared_ptr<http::WsSink> sink_;
  std::map<std::string, std::uint64_t> subscriptions_;
  std::optional<std::uint64_t> registration_;  // in the live sockets, while signed in
};

}  // namespace

http::WsAcceptance accept_graphql_ws(GraphqlApp& app, const http::Request& request) {
  http::WsAcceptance out;
  std::string offered = request.header("sec-websocket-protocol");
  bool speaks = false;
  for (size_t start = 0; start <= offered.size();) {
    auto comma = offered.find(',', start);
    std::string item =
        offered.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    auto b = item.find_first_not_of(' ');
    auto e = item.find_last_not_of(' ');
    if (b != std::string::npos && item.substr(b, e - b + 1) == gql::ws::kSubprotocol) speaks = true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!speaks) {
    out.refusal.status = 400;
    out.refusal.body = R"({"errors":[{"message":"Use the graphql-transport-ws subprotocol"}]})";
    return out;
  }
  out.subprotocol = std::string(gql::ws::kSubprotocol);
  out.handler = std::make_shared<GraphqlWsHandler>(app, make_context(app, request));
  return out;
}

}  // namespace brisklane::app
