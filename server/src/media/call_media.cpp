/*
 * Drives the media side of calls through Janus VideoRoom. The constructor only loads the two keys.
 * The first request through api() either builds a client for the configured external URL or writes
 * a configuration folder and starts a child Janus, and it starts the child again if it has died.
 * Each room request holds mutex_ while api() runs and the request is sent. Rooms are addressed by
 * a secret recomputed from the admin key and room number, so no per-room state is kept. Requests
 * that only remove or inspect go through request_if_running, which never starts Janus.
 */
#include "media/call_media.hpp"

#include <chrono>

#include "config/log.hpp"
#include "media/janus_config.hpp"
#include "media/janus_process.hpp"
#include "media/seat_token.hpp"
#include "storage/signing_key.hpp"

namespace brisklane::media {

namespace {

using json = nlohmann::json;

// Loads or creates the key and writes each byte as two lowercase hex digits, high nibble first, so
// the byte 0xA7 becomes "a7".
std::string hex_key(const std::string& setting, const std::filesystem::path& file) {
  storage::SigningKey key = storage::load_signing_key(setting, file);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : key) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// VideoRoom error codes that mean the room or the participant is already gone.
bool already_gone(const MediaError& e) {
  // Matches on the message text, because MediaError carries nothing else; JanusApi::videoroom puts
  // VideoRoom's error wording into that text.
  std::string what = e.what();
  return what.find("No such room") != std::string::npos ||
         what.find("No such user") != std::string::npos ||
         what.find("No such feed") != std::string::npos;
}

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CallMedia::CallMedia(config::MeetingSettings settings, const std::filesystem::path& data_dir)
    : settings_(std::move(settings)), folder_(data_dir / "janus") {
  // When meetings are disabled no keys are loaded, so admin_key_ and token_secret_ stay empty and
  // api() refuses every request.
  if (!settings_.enabled) return;
  admin_key_ = hex_key(settings_.admin_key, data_dir / "janus-admin.key");
  token_secret_ = hex_key(settings_.token_secret, data_dir / "janus-token.key");
}

CallMedia::~CallMedia() = default;

JanusApi& CallMedia::api() {
  if (!settings_.enabled) throw MediaError("video calls are turned off");
  // Each service request signs a fresh token valid for 60 seconds from the moment of signing,
  // scoped to the "service" descriptor.
  auto sign = [this] { return sign_seat_token(token_secret_, now_seconds() + 60, {"service"}); };
  if (!settings_.url.empty()) {
    // For an external Janus the client is made once and reused; nothing is started or restarted on
    // this path.
    if (!api_) api_ = std::make_unique<JanusApi>(settings_.url, sign);
    return *api_;
  }
  // Our own Janus is still alive, so the client made with it still points at the right port.
  if (process_ && process_->running()) return *api_;
  if (process_) log::warn("Janus stopped; starting it again");
  // Destroying the old JanusProcess stops and reaps any child it still holds before new ports are
  // chosen.
  process_.reset();
  JanusLayout layout;
  // The kernel picks both ports now and they are written into the configuration the child reads.
  // The HTTP API listens on loopback only, and the WebSocket uses the configured bind address.
  layout.http_port = free_port("127.0.0.1");
  layout.ws_port = free_port(settings_.ws_bind);
  layout.admin_key = admin_key_;
  layout.token_secret = token_secret_;
  // The files must be on disk before the child starts, because Janus reads them at launch.
  write_janus_config(folder_, settings_, layout);
  process_ = std::make_unique<JanusProcess>(settings_.janus_binary, folder_, layout.http_port,
                                            settings_.ws_bind, layout.ws_port);
  // Kept so that signaling_url can give browsers this port.
  ws_port_ = layout.ws_port;
  api_ = std::make_unique<JanusApi>(
      "http://127.0.0.1:" + std::to_string(layout.http_port) + "/janus", sign);
  log::info("Janus is serving video calls, WebSocket on " + settings_.ws_bind + ":" +
            std::to_string(ws_port_));
  return *api_;
}

json CallMedia::request(json body) {
  std::lock_guard lock(mutex_);
  return api().videoroom(body);
}

std::optional<json> CallMedia::request_if_running(json body) {
  std::lock_guard lock(mutex_);
  // An external Janus is always asked. Our own Janus is asked only while a child is running, so
  // dismissing, closing or listing never starts it.
  if (settings_.url.empty() && !(process_ && process_->running())) return std::nullopt;
  return api().videoroom(body);
}

void CallMedia::open_room(std::uint64_t room) {
  // The room starts with an empty allowed list, so nobody can join until admit adds a token. Its
  // secret is recomputed from the admin key by every later request.
  request({{"request", "create"},
           {"room", room},
           {"admin_key", admin_key_},
           {"secret", room_secret(admin_key_, room)},
           {"is_private", true},
           {"require_pvtid", true},
           {"allowed", json::array()},
           {"publishers", 16},
           // The quality profile's ceiling: 1600 kbit/s per camera.
           {"bitrate", 1600000},
           {"permanent", false}});
}

std::string CallMedia::seat_token(std::uint64_t room, std::uint64_t feed,
                                  std::int64_t expires_at) const {
  return sign_seat_token(token_secret_, expires_at,
                         {"room-" + std::to_string(room), "seat-" + std::to_string(feed)});
}

void CallMedia::admit(std::uint64_t room, const std::string& token) {
  json body = {{"request", "allowed"},
               {"room", room},
               {"secret", room_secret(admin_key_, room)},
               {"action", "add"},
               {"allowed", json::array({token})}};
  try {
    request(body);
  } catch (const MediaError& e) {
    // Only a room-or-participant-gone error leads to one re-creation and one retry; a failure of
    // the retry propagates.
    if (!already_gone(e)) throw;
    open_room(room);
    request(body);
  }
}

void CallMedia::dismiss(std::uint64_t room, std::uint64_t feed, const std::string& token) {
  std::string secret = room_secret(admin_key_, room);
  try {
    // The token is removed first so the seat cannot join again, then the participant is kicked. If
    // the first request reports the room gone, the catch also skips the kick.
    request_if_running({{"request", "allowed"},
                        {"room", room},
                        {"secret", secret},
                        {"action", "remove"},
                        {"allowed", json::array({token})}});
    request_if_running({{"request", "kick"}, {"room", room}, {"secret", secret}, {"id", feed}});
  } catch (const MediaError& e) {
    if (!already_gone(e)) throw;
  }
}

void CallMedia::close_room(std::uint64_t room) {
  try {
    request_if_running(
        {{"request", "destroy"}, {"room", room}, {"secret", room_secret(admin_key_, room)}});
  } catch (const MediaError& e) {
    if (!already_gone(e)) throw;
  }
}

std::set<std::uint64_t> CallMedia::participants(std::uint64_t room) {
  std::set<std::uint64_t> feeds;
  std::optional<json> answer;
  try {
    answer = request_if_running({{"request", "listparticipants"}, {"room", room}});
  } catch (const MediaError& e) {
    if (!already_gone(e)) throw;
  }
  if (!answer) return feeds;
  // A missing "participants" field yields an empty set. Entries without an unsigned numeric id are
  // skipped.
  for (const auto& p : answer->value("participants", json::array()))
    if (p.contains("id") && p["id"].is_number_unsigned())
      feeds.insert(p["id"].get<std::uint64_t>());
  return feeds;
}

std::string CallMedia::signaling_url(const std::string& origin, const std::string& host) {
  // A configured public URL is returned as is, before any other check.
  if (!settings_.public_url.empty()) return settings_.public_url;
  if (!settings_.url.empty())
    throw MediaError("set the WebSocket address browsers reach the external Janus at");
  {
    std::lock_guard lock(mutex_);
    // Calls api() only to make sure our Janus is running, so that ws_port_ holds its WebSocket
    // port.
    api();
  }
  std::string name = host;
  if (name.empty()) {
    auto scheme_end = origin.find("://");
    name = scheme_end == std::string::npos ? origin : origin.substr(scheme_end + 3);
    name = name.substr(0, name.find('/'));
  }
  // Without the port: Janus listens on its own.
  if (!name.empty() && name.front() == '[') {
    name = name.substr(0, name.find(']') + 1);
  } else {
    name = name.substr(0, name.find(':'));
  }
  bool secure = origin.rfind("https://", 0) == 0;
  return std::string(secure ? "wss://" : "ws://") + name + ":" + std::to_string(ws_port_) + "/";
}

}  // namespace brisklane::media
