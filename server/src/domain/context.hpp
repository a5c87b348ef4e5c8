#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "auth/sessions.hpp"
#include "auth/throttle.hpp"
#include "config/options.hpp"
#include "domain/session_change.hpp"
#include "mail/mailer.hpp"
#include "pubsub/hub.hpp"
#include "pubsub/live_sockets.hpp"
#include "store/database.hpp"

namespace brisklane::storage {
struct FileStorage;
}
namespace brisklane::media {
class CallMedia;
}
namespace brisklane::domain::speech {
class Dictation;
}

namespace brisklane::domain {

// What every resolver may use. Lives as long as the service.
struct Services {
  store::Database& db;
  auth::Sessions& sessions;
  mail::Mailer& mailer;
  pubsub::Hub& hub;
  // Sockets close when their session ends (the sessions tell them); what changes a user's
  // access without ending a session closes theirs here.
  pubsub::LiveSockets& sockets;
  const config::Options& options;
  auth::LoginThrottle* login_throttle = nullptr;  // null: sign-ins are not throttled
  storage::FileStorage* files = nullptr;          // null: nothing can be stored
  media::CallMedia* calls = nullptr;              // null: no video calls
  speech::Dictation* dictation = nullptr;         // null: no dictation
  // Hands a message (title, body, url) to the user's registered browsers; empty: no web push.
  std::function<void(const std::string& user_id, const nlohmann::ordered_json& message)> web_push;
  std::string web_push_public_key;  // the VAPID key browsers subscribe with; empty: no web push
};

// One GraphQL request (or one WebSocket connection's operations).
struct RequestContext {
  Services* services = nullptr;
  std::optional<std::string> user_id;
  std::string auth_error;  // why user_id is empty; one of the texts in auth/sessions.hpp
  std::string access_token;
  std::string refresh_token;
  std::string origin;  // where links in mail point
  std::string remote_address;
  std::string host;  // the Host the request arrived at
  // A visitor's proof of their own join requests (an HttpOnly cookie); new_guest_pass is one
  // the transport hands out with the answer.
  std::string guest_pass;
  std::string new_guest_pass;
  bool over_websocket = false;
  std::vector<SessionChange> session_changes;  // in the order made; the transport applies them
};

// The caller's id, or a field error with the session text the client acts on.
const std::string& require_user(const RequestContext& ctx);

}  // namespace brisklane::domain
