/*
 * Handles one /collaboration/<room>?token=… WebSocket. On open it exchanges the token for a
 * session, checks the user's grant to the room, and registers with the live-socket registry and
 * the hub. Only then does it join the room. Binary frames go to the room, and a text frame ends
 * the connection. leave_room undoes the join, the registration and the subscription, and refuse,
 * on_closed and on_text reach it. Session ends and space membership changes arrive through
 * callbacks that hold only a weak pointer. accept_collaboration builds one handler per upgrade
 * request.
 */
#include "rooms/collaboration_socket.hpp"

#include <memory>
#include <optional>
#include <string>

#include "input/percent_encoding.hpp"
#include "rooms/protocol.hpp"
#include "rooms/room_access.hpp"

namespace brisklane::rooms {

namespace {

constexpr std::string_view kPathPrefix = "/collaboration/";
// A close frame's reason holds at most 123 bytes.
constexpr std::size_t kMaxCloseReason = 120;
// Sent both in the permission-denied message and as the close reason.
constexpr const char* kNoRoomAccess = "No access to this room";
constexpr const char* kSessionEnded = "The session has ended";

// The first pair whose name matches wins, and its value is percent-decoded. A name without "="
// gives empty, and so does an absent name: "a=1&token=x%20y" gives "x y" for "token".
std::string query_parameter(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    auto eq = pair.find('=');
    if (pair.substr(0, eq) == name)
      return eq == std::string_view::npos ? std::string()
                                          : input::percent_decode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

class CollaborationSocket : public http::WsHandler,
                            public Peer,
                            public std::enable_shared_from_this<CollaborationSocket> {
 public:
  CollaborationSocket(CollaborationServices& services, std::string room, std::string token)
      : s_(services), room_(std::move(room)), token_(std::move(token)) {}

  // Each refusal happens before joined_ is set, so rooms.leave is never called for a socket that
  // never joined.
  void on_open(std::shared_ptr<http::WsSink> sink) override {
    sink_ = std::move(sink);
    if (token_.empty()) return refuse(kCloseUnauthorized, auth::kNoAccessToken);
    auto session = s_.sessions.grant_for_access(token_);
    // The token is dropped once exchanged and is not kept for the socket's lifetime.
    token_.clear();
    if (!session) return refuse(kCloseUnauthorized, auth::kTokenExpired);
    user_id_ = session->user_id;
    auto grant = grant_room(s_.db, user_id_, room_);
    if (!grant) return refuse(kCloseForbidden, kNoRoomAccess);
    // shared_from_this needs an owning shared_ptr, which accept_collaboration's make_shared
    // provides before on_open runs.
    follow_session(*session);
    if (!grant->space_id.empty()) follow_space(grant->space_id);
    joined_ = true;
    s_.rooms.join(*this, *grant);
  }

  // Before joining, text is ignored; after joining, it ends the connection.
  void on_text(std::string_view) override {
    if (!joined_) return;
    leave_room();
    close(kCloseMalformed, "Messages must be binary");
  }

  void on_binary(std::string_view bytes) override {
    if (joined_) s_.rooms.receive(*this, bytes);
  }

  void on_closed() override {
    leave_room();
    sink_.reset();
  }

  // Once on_closed has reset the sink, outgoing room messages are dropped.
  void send(std::string message) override {
    if (sink_) sink_->send_binary(std::move(message));
  }

  void close(int code, std::string reason) override {
    // A 150-byte reason is cut to its first 120 bytes, under the 123-byte limit.
    if (reason.size() > kMaxCloseReason) reason.resize(kMaxCloseReason);
    if (sink_) sink_->close(code, std::move(reason));
  }

 private:
  // The permission-denied message goes out before the close frame, so the client gets the reason
  // in the room protocol too.
  void refuse(int code, const std::string& reason) {
    leave_room();
    send(encode_permission_denied(reason));
    close(code, reason);
  }

  // Each part is reset after it is undone, so a second call is harmless, such as on_closed after
  // refuse.
  void leave_room() {
    if (joined_) s_.rooms.leave(*this);
    joined_ = false;
    if (registration_) s_.sockets.remove(*registration_);
    registration_.reset();
    if (space_subscription_) s_.hub.unsubscribe(*space_subscription_);
    space_subscription_.reset();
  }

  // Deferred like the GraphQL socket's: a session ends inside a request, and the sockets
  // close after it.
  void follow_session(const auth::AccessGrant& session) {
    // A weak pointer keeps the registry from holding the socket alive; a socket already destroyed
    // is skipped.
    std::weak_ptr<CollaborationSocket> weak = shared_from_this();
    registration_ = s_.sockets.add({session.session_id, session.user_id}, [weak, defer = s_.defer] {
      auto end = [weak] {
        if (auto self = weak.lock()) {
          self->registration_.reset();  // the registry has let go of it already
          self->refuse(kCloseUnauthorized, kSessionEnded);
        }
      };
      // With no defer hook the socket is refused at once, inside the call that ended the session.
      if (defer)
        defer(end);
      else
        end();
    });
  }

  // Every change of the space's members is published to its members, those about to leave
  // included; each such change checks again, once its request has finished, whether this
  // user may still use the room.
  void follow_space(const std::string& space_id) {
    std::weak_ptr<CollaborationSocket> weak = shared_from_this();
    pubsub::Subscriber subscriber;
    subscriber.user_id = user_id_;
    subscriber.topic = "subProject";
    // Only events for this room's space reach the socket; the audience check still applies in the
    // hub.
    subscriber.matches = [space_id](const pubsub::Event& e) { return e.project_id == space_id; };
    subscriber.deliver = [weak, defer = s_.defer](const pubsub::Delivery&) {
      auto check = [weak] {
        if (auto self = weak.lock()) self->check_access();
      };
      if (defer)
        defer(check);
      else
        check();
    };
    space_subscription_ = s_.hub.subscribe(std::move(subscriber));
  }

  // Asks grant_room again; a socket that has already left is not re-checked.
  void check_access() {
    if (!joined_) return;
    if (!grant_room(s_.db, user_id_, room_)) refuse(kCloseForbidden, kNoRoomAccess);
  }

  CollaborationServices& s_;
  std::string room_;
  std::string token_;
  std::string user_id_;
  std::shared_ptr<http::WsSink> sink_;
  bool joined_ = false;
  std::optional<std::uint64_t> registration_;
  std::optional<std::uint64_t> space_subscription_;
};

}  // namespace

http::WsAcceptance accept_collaboration(CollaborationServices& services,
                                        const http::Request& request) {
  http::WsAcceptance out;
  // Everything after the prefix's length is the room name; a path no longer than the prefix gives
  // an empty name.
  std::string room =
      request.path.size() > kPathPrefix.size() ? request.path.substr(kPathPrefix.size()) : "";
  out.handler = std::make_shared<CollaborationSocket>(services, std::move(room),
                                                      query_parameter(request.query, "token"));
  // The per-message size limit comes from the services, the same for every collaboration socket.
  out.message_limit = services.message_limit;
  return out;
}

}  // namespace brisklane::rooms
