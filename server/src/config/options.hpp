#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brisklane::config {

struct SmtpSettings {
  std::string url;  // e.g. smtps://mail.example.com:465; empty disables SMTP
  std::string user;
  std::string password;
  std::string from = "Brisklane <no-reply@localhost>";
};

// A sign-in provider's registered client; without an id and a way to a secret the provider
// stays off.
struct OAuthClient {
  std::string client_id;
  std::string client_secret;
  // Apple: the secret is minted from the developer team's key instead of given as text.
  std::string team_id;
  std::string key_id;
  std::string private_key_file;
  // Replacements for the provider's published addresses, for another OpenID provider.
  std::string issuer;
  std::string authorization_endpoint;
  std::string token_endpoint;
  std::string jwks_uri;

  bool mints_secret() const {
    return !team_id.empty() && !key_id.empty() && !private_key_file.empty();
  }
  bool configured() const {
    return !client_id.empty() && (!client_secret.empty() || mints_secret());
  }
};

// The chat-completions provider behind the AI assistant; without a base address and a model
// the assistant answers that it is not configured.
struct AiProvider {
  std::string base_url;  // e.g. https://api.example.com/v1; "/chat/completions" is appended
  std::string model;
  std::string api_key;          // sent as a bearer token; best given through the environment
  int requests_per_hour = 120;  // per user
  int concurrent_requests = 2;  // per user

  bool configured() const { return !base_url.empty() && !model.empty(); }
};

// Video calls run on Janus (VideoRoom). By default the service starts its own Janus as a child
// process the first time a call needs it; with `url` it talks to one run elsewhere instead.
struct MeetingSettings {
  bool enabled = true;
  std::string janus_binary = "janus";
  // An external Janus: its HTTP API base (e.g. http://10.0.0.5:8088/janus) and the WebSocket
  // address browsers reach it at. Empty url: our own child process.
  std::string url;
  // Where browsers reach the WebSocket transport; empty: the service's own host name and the
  // child's WebSocket port (ws, or wss behind an https public origin).
  std::string public_url;
  std::string ws_bind = "127.0.0.1";  // address the child's WebSocket transport listens on
  std::string public_ip;              // the address Janus announces (behind NAT)
  std::string ice_interface;          // the only interface ICE may use; empty: all
  std::string rtp_ports = "20000-40000";
  std::string turn_server;  // host:port of a TURN server for media behind strict NAT
  std::string turn_user;
  std::string turn_password;
  // Empty: made once and kept in the data folder.
  std::string admin_key;
  std::string token_secret;
  std::string region = "local";  // shown to clients as the meeting's media region
};

// Dictation on the offline recogniser. Without the model's files dictation is unavailable.
struct SpeechSettings {
  std::string model_dir = "/usr/share/pocketsphinx/model/en-us";
  int max_minutes = 10;  // longest recording
  int max_sessions = 4;  // recordings at once; each holds about 100 MB while it runs
  int workers = 2;       // threads that decode
};

struct Options {
  std::string listen = "127.0.0.1:3000";
  std::string data_dir = "./data";
  // A PostgreSQL address (postgresql://user@host/name) to store in instead of the SQLite file
  // in the data folder. Its password comes only from the environment, never the address.
  std::string database;
  std::string database_password;
  std::string client_dir = "./dist";
  std::string public_origin;  // empty: derived from the request's Host
  std::string log_level = "info";
  bool demo = false;
  std::string demo_password;  // empty: made up at each start and printed
  int access_token_minutes = 15;
  int refresh_token_days = 30;
  bool introspection = true;  // queries may read the schema (__schema, __type)
  // Largest message a collaboration socket reads.
  int collab_message_limit_mb = 8;
  SmtpSettings smtp;
  OAuthClient google;
  OAuthClient apple;
  // Calendar import through the Google sign-in client: the calendar API's base address, and the
  // key that seals the accounts' tokens in storage (empty: a key made once in the data folder).
  std::string google_calendar_api = "https://www.googleapis.com/calendar/v3";
  std::string calendar_token_key;
  // Signs the referral widget's tokens (HS512); empty: referrals are off.
  std::string referral_secret;
  // Signs stored files' addresses; empty: a key made once and kept in the data folder.
  std::string storage_key;
  int upload_limit_mb = 1024;  // largest file one upload may store
  AiProvider ai;
  // Web push: the VAPID signing key as PEM (empty: a key made on first start in the data
  // folder), the contact the push services see, and whether plain HTTP endpoints on this
  // machine are allowed (tests run a push service on loopback).
  std::string vapid_private_key;
  std::string vapid_subject = "mailto:admin@localhost";
  bool push_allow_loopback_http = false;
  MeetingSettings meetings;
  SpeechSettings speech;
};

struct ParseResult {
  std::optional<Options> options;  // empty when the program should exit
  int exit_code = 0;
  std::string message;  // help text or the error
};

// Environment first, then the command line on top of it.
ParseResult parse_options(const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& environment);

std::vector<std::pair<std::string, std::string>> process_environment();

std::string help_text();

}  // namespace brisklane::config
