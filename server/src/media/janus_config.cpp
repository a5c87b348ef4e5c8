/*
 * Generates the libconfig files for the child Janus. janus_core_config builds the janus.jcfg text
 * from the settings and layout. write_janus_config creates the owner-only folder and writes the
 * core, VideoRoom and two transport files through write_private. Setting values pass through
 * config_string, and the layout's secrets go only into files forced to mode 0600.
 */
#include "media/janus_config.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace brisklane::media {

namespace {

// Fixed location of the plugin, transport, event and logger libraries, joined into the four
// *_folder entries.
constexpr const char* kLibraries = "/usr/lib/x86_64-linux-gnu/janus";

// Settings reach the file as libconfig strings: quotes and backslashes escaped, line breaks
// dropped, so no setting can add a line of its own.
std::string config_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n' || c == '\r') continue;
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void write_private(const std::filesystem::path& file, const std::string& text) {
  // The mode given to open applies only when the file is created, and umask reduces it; fchmod
  // also sets 0600 on a file that already existed.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
  ::fchmod(fd, 0600);
  // The text is written in one call. A short write counts as failure, just as a failed open does.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!ok) throw std::runtime_error("cannot write " + file.string());
}

std::string split_turn_host(const std::string& server, std::string& port) {
  // The port is the digits after the last colon and the host is what comes before it, so
  // "turn.example:5349" gives host "turn.example" and port "5349". No digits gives port 3478.
  auto colon = server.rfind(':');
  port.clear();
  for (char c : server.substr(colon + 1))
    if (c >= '0' && c <= '9') port += c;
  if (port.empty()) port = "3478";
  return server.substr(0, colon);
}

}  // namespace

std::string janus_core_config(const std::filesystem::path& folder, const config::MeetingSettings& s,
                              const JanusLayout& layout) {
  std::string lib = kLibraries;
  std::string text = "general: {\n";
  text += "  configs_folder = " + config_string(folder.string()) + "\n";
  text += "  plugins_folder = \"" + lib + "/plugins\"\n";
  text += "  transports_folder = \"" + lib + "/transports\"\n";
  text += "  events_folder = \"" + lib + "/events\"\n";
  text += "  loggers_folder = \"" + lib + "/loggers\"\n";
  // Level 4 logs no request bodies, so seat tokens stay out of the log.
  text += "  debug_level = 4\n";
  // Janus then demands a token signed with this secret. sign_seat_token signs with the same
  // token_secret that CallMedia passes through the layout.
  text += "  token_auth = true\n";
  text += "  token_auth_secret = " + config_string(layout.token_secret) + "\n";
  // No Admin API: nothing here uses it, so it gets no secret to guess.
  text += "  session_timeout = 60\n";
  text +=
      "  protected_folders = [\"/bin\", \"/boot\", \"/dev\", \"/etc\", \"/lib\", \"/proc\", "
      "\"/sbin\", \"/sys\", \"/usr\", \"/var\"]\n";
  text += "}\ncertificates: {\n}\n";
  // The RTP port range from the settings is written quoted, as a single string.
  text += "media: {\n  rtp_port_range = " + config_string(s.rtp_ports) + "\n}\n";
  text += "nat: {\n  ignore_mdns = true\n  nice_debug = false\n";
  // Each NAT entry is written only when its setting is non-empty.
  if (!s.ice_interface.empty())
    text += "  ice_enforce_list = " + config_string(s.ice_interface) + "\n";
  if (!s.public_ip.empty()) text += "  nat_1_1_mapping = " + config_string(s.public_ip) + "\n";
  if (!s.turn_server.empty()) {
    std::string port;
    std::string host = split_turn_host(s.turn_server, port);
    // The port goes in unquoted as a number; split_turn_host leaves nothing but digits in it.
    text += "  turn_server = " + config_string(host) + "\n  turn_port = " + port + "\n";
    text += "  turn_type = \"udp\"\n";
    text += "  turn_user = " + config_string(s.turn_user) + "\n";
    text += "  turn_pwd = " + config_string(s.turn_password) + "\n";
  }
  text += "}\n";
  // The listed plugins, transports and logger are switched off by file name.
  text +=
      "plugins: {\n  disable = \"libjanus_audiobridge.so,libjanus_duktape.so,"
      "libjanus_echotest.so,libjanus_lua.so,libjanus_nosip.so,libjanus_recordplay.so,"
      "libjanus_sip.so,libjanus_streaming.so,libjanus_textroom.so,libjanus_videocall.so,"
      "libjanus_voicemail.so\"\n}\n";
  text +=
      "transports: {\n  disable = \"libjanus_mqtt.so,libjanus_nanomsg.so,libjanus_pfunix.so,"
      "libjanus_rabbitmq.so\"\n}\n";
  text += "loggers: {\n  disable = \"libjanus_jsonlog.so\"\n}\n";
  text += "events: {\n  broadcast = false\n}\n";
  return text;
}

void write_janus_config(const std::filesystem::path& folder, const config::MeetingSettings& s,
                        const JanusLayout& layout) {
  std::filesystem::create_directories(folder);
  // replace sets the folder to owner-only (0700) even when it already existed with wider
  // permissions.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  write_private(folder / "janus.jcfg", janus_core_config(folder, s, layout));
  // Rooms exist only while a call does: the service creates each with the admin key, so none
  // is configured here, and forwarding media elsewhere stays locked behind the room secret.
  write_private(folder / "janus.plugin.videoroom.jcfg",
                "general: {\n  admin_key = " + config_string(layout.admin_key) +
                    "\n  lock_rtp_forward = true\n}\n");
  write_private(folder / "janus.transport.http.jcfg",
                "general: {\n  json = \"compact\"\n  base_path = \"/janus\"\n  http = true\n"
                "  port = " +
                    std::to_string(layout.http_port) +
                    "\n  ip = \"127.0.0.1\"\n  https = false\n}\n"
                    "admin: {\n  admin_http = false\n  admin_https = false\n}\n");
  // The WebSocket transport on ws_bind:ws_port is what browsers reach. It is plain ws, and its
  // admin endpoints are off.
  write_private(folder / "janus.transport.websockets.jcfg",
                "general: {\n  json = \"compact\"\n  ws = true\n  ws_port = " +
                    std::to_string(layout.ws_port) + "\n  ws_ip = " + config_string(s.ws_bind) +
                    "\n  wss = false\n}\nadmin: {\n  admin_ws = false\n  admin_wss = false\n}\n");
}

}  // namespace brisklane::media
