// Include as "media/janus_config.hpp"; part of the CMake target brisklane_media.
// The configuration folder of our own Janus: the core, the VideoRoom plugin and the HTTP and
// WebSocket transports, everything else off. Never /etc/janus.
#pragma once

#include <filesystem>
#include <string>

#include "config/options.hpp"

namespace brisklane::media {

struct JanusLayout {
  unsigned short http_port = 0;  // the service's own API calls, on 127.0.0.1 only
  unsigned short ws_port = 0;    // browsers
  std::string admin_key;         // VideoRoom admin_key: only the service creates rooms
  std::string token_secret;      // token_auth_secret
};

// Writes (replacing) janus.jcfg and the plugin and transport files into `folder`, readable by
// the owner only since they hold the secrets. Throws std::runtime_error when a file cannot be
// written.
void write_janus_config(const std::filesystem::path& folder, const config::MeetingSettings& s,
                        const JanusLayout& layout);

// The text of janus.jcfg alone (what write_janus_config puts there).
std::string janus_core_config(const std::filesystem::path& folder, const config::MeetingSettings& s,
                              const JanusLayout& layout);

}  // namespace brisklane::media
