// Include as "media/call_media.hpp"; part of the CMake target brisklane_media.
// The media side of video calls: one Janus VideoRoom room per call, admission by signed seat
// tokens on the room's allowed list, removal by kick. Runs our own Janus as a child process,
// started when the first call needs it (and again should it have died), or talks to the
// external Janus the settings name. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "config/options.hpp"
#include "media/janus_api.hpp"

namespace brisklane::media {

class JanusProcess;

class CallMedia {
 public:
  // Reads or makes the admin key and the token secret (settings first, else files kept in
  // `data_dir`); starts nothing yet. Throws std::runtime_error when a key file is unusable.
  CallMedia(config::MeetingSettings settings, const std::filesystem::path& data_dir);
  ~CallMedia();

  bool enabled() const { return settings_.enabled; }
  const config::MeetingSettings& settings() const { return settings_; }

  // Every call below throws MediaError when Janus cannot be started, reached, or refuses.
  // Creates the room: private, joined only with a seat token on its allowed list, subscribed
  // to only by its own publishers (require_pvtid).
  void open_room(std::uint64_t room);
  // The token of one seat, valid until `expires_at` (UNIX seconds).
  std::string seat_token(std::uint64_t room, std::uint64_t feed, std::int64_t expires_at) const;
  // Puts the token on the room's allowed list, creating the room again first when Janus has
  // lost it (a restarted Janus keeps no rooms).
  void admit(std::uint64_t room, const std::string& token);
  // Takes the token off the list and removes the seat's participant at once, media included.
  // A seat that never joined, or a room already gone, is not an error.
  void dismiss(std::uint64_t room, std::uint64_t feed, const std::string& token);
  // Ends the room for everyone in it; a room already gone is not an error.
  void close_room(std::uint64_t room);
  // The seats (feeds) in the room now. A room Janus does not hold holds nobody, and neither
  // does our own Janus when it is not running (it is not started to find that out).
  std::set<std::uint64_t> participants(std::uint64_t room);

  // The WebSocket address browsers reach Janus at, for a request that arrived at `host`
  // (the Host header) over a page of `origin`.
  std::string signaling_url(const std::string& origin, const std::string& host);

 private:
  JanusApi& api();  // with mutex_ held
  nlohmann::json request(nlohmann::json body);
  // As request, but none when our own Janus is not running: a Janus that is not running
  // holds no rooms, so there is nothing in one to ask about or remove.
  std::optional<nlohmann::json> request_if_running(nlohmann::json body);

  config::MeetingSettings settings_;
  std::filesystem::path folder_;
  std::string admin_key_;
  std::string token_secret_;
  std::mutex mutex_;
  unsigned short ws_port_ = 0;
  std::unique_ptr<JanusProcess> process_;
  std::unique_ptr<JanusApi> api_;
};

}  // namespace brisklane::media
