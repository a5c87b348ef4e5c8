/*
 * Builds the server's Options from BRISKLANE_ environment variables and command-line flags, using
 * one table of option specs. Each spec pairs a flag, an environment variable and help text with an
 * apply function that stores the value and reports whether it is acceptable. parse_options applies
 * the environment first and the arguments second, so a flag given on the command line overrides
 * its variable, and the first rejected value ends parsing with exit code 2. help_text walks the
 * same table, so an added spec shows up in help, flags and environment at once; the Google and
 * Apple endpoint specs are appended to it on first use.
 */
#include "config/options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

// The POSIX list of "NAME=value" strings that process_environment reads.
extern char** environ;

namespace brisklane::config {
namespace {

struct OptionSpec {
  std::string flag;  // without the leading dashes
  std::string env;
  std::string value_name;  // empty for a switch
  std::string help;
  // Most apply functions store the value before checking it; a rejection ends parsing and discards
  // the Options being built, so a stored bad value is never returned.
  std::function<bool(Options&, const std::string&)> apply;
};

// Only a whole decimal string giving a positive int passes: "15" gives 15, while "0", "-3", "+5",
// "15m", "" and values beyond int range fail and leave out unchanged.
bool parse_int(const std::string& text, int& out) {
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value <= 0) return false;
  out = value;
  return true;
}

// An empty value counts as true, so a switch given without a value turns on; matching is
// case-sensitive, and unrecognised text such as "True" fails and leaves out unchanged.
bool parse_bool(const std::string& text, bool& out) {
  if (text.empty() || text == "1" || text == "true" || text == "yes" || text == "on") {
    out = true;
    return true;
  }
  if (text == "0" || text == "false" || text == "no" || text == "off") {
    out = false;
    return true;
  }
  return false;
}

// HTTPS, or plain HTTP to this machine (a provider run locally, as in tests).
bool provider_address(const std::string& v) {
  if (v.rfind("https://", 0) == 0) return v.size() > 8;
  for (const char* local : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    // The min keeps substr in range when v is shorter than the prefix; rest is only used once the
    // prefix has matched.
    std::string_view rest = std::string_view(v).substr(std::min(v.size(), std::strlen(local)));
    if (v.rfind(local, 0) == 0 && (rest.empty() || rest[0] == ':' || rest[0] == '/')) return true;
  }
  return false;
}

// A postgresql:// or postgres:// address without a password in it: addresses end up in
// process listings and logs, a password must not.
bool postgres_address(const std::string& v) {
  std::string_view rest = v;
  for (std::string_view scheme : {"postgresql://", "postgres://"})
    if (rest.rfind(scheme, 0) == 0) rest.remove_prefix(scheme.size());
  // Neither scheme removed anything, so the address has another scheme or none.
  if (rest.size() == v.size()) return false;
  std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
  auto at = authority.rfind('@');
  if (at != std::string_view::npos && authority.substr(0, at).find(':') != std::string_view::npos)
    return false;
  // Without a '?' the min makes query empty, so only a query string can trip the password= check.
  std::string_view query = rest.substr(std::min(rest.size(), rest.find('?')));
  return query.find("password=") == std::string_view::npos;
}

OAuthClient& client_named(Options& o, std::string_view provider) {
  // Any provider name other than "google" selects the Apple client.
  return provider == "google" ? o.google : o.apple;
}

// Replacing a provider's published addresses points its sign-in at another OpenID provider.
std::vector<OptionSpec> endpoint_settings(const std::string& provider, const std::string& title) {
  struct Field {
    const char* flag;
    const char* env;
    const char* help;
    // A pointer to a string member, so one lambda can set whichever of the four OAuthClient fields
    // the row names.
    std::string OAuthClient::*member;
  };
  const Field fields[] = {
      {"issuer", "ISSUER", "issuer that ID tokens must name", &OAuthClient::issuer},
      {"authorization-endpoint", "AUTHORIZATION_ENDPOINT", "address the browser signs in at",
       &OAuthClient::authorization_endpoint},
      {"token-endpoint", "TOKEN_ENDPOINT", "address the service exchanges codes at",
       &OAuthClient::token_endpoint},
      {"jwks-uri", "JWKS_URI", "address of the signing keys", &OAuthClient::jwks_uri},
  };
  std::vector<OptionSpec> out;
  std::string env_prefix = "BRISKLANE_" + provider + "_";
  // Upper-cases the whole prefix, turning "BRISKLANE_google_" into "BRISKLANE_GOOGLE_".
  for (auto& c : env_prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& f : fields) {
    auto member = f.member;
    bool is_issuer = member == &OAuthClient::issuer;
    out.push_back({provider + "-" + f.flag, env_prefix + f.env, "URL",
                   title + " sign-in: " + f.help + " (default: " + title + "'s own)",
                   [provider, member, is_issuer](Options& o, const std::string& v) {
                     client_named(o, provider).*member = v;
                     // The issuer is accepted as given; the three addresses must be empty or pass
                     // provider_address.
                     return is_issuer || v.empty() || provider_address(v);
                   }});
  }
  return out;
}

const std::vector<OptionSpec>& specs() {
  // Built on the first call and kept for the process; its order is the order of the help text.
  static std::vector<OptionSpec> table = {
      {"listen", "BRISKLANE_LISTEN", "HOST:PORT", "address to listen on (default 127.0.0.1:3000)",
       [](Options& o, const std::string& v) {
         o.listen = v;
         return v.rfind(':') != std::string::npos;
       }},
      {"data-dir", "BRISKLANE_DATA_DIR", "DIR",
       "data folder: database, mail outbox, uploads (default ./data)",
       [](Options& o, const std::string& v) {
         o.data_dir = v;
         return !v.empty();
       }},
      {"database", "BRISKLANE_DATABASE", "URL",
       "PostgreSQL database to store in, e.g. postgresql://brisklane@db.example.com/brisklane; "
       "its password goes in BRISKLANE_DATABASE_PASSWORD (or PGPASSWORD), never in the address "
       "(default: SQLite in the data folder)",
       [](Options& o, const std::string& v) {
         o.database = v;
         // Empty is accepted; anything else must be a PostgreSQL address with no password in it.
         return v.empty() || postgres_address(v);
       }},
      {"client-dir", "BRISKLANE_CLIENT_DIR", "DIR", "built web client to serve (default ./dist)",
       [](Options& o, const std::string& v) {
         o.client_dir = v;
         return !v.empty();
       }},
      {"public-origin", "BRISKLANE_PUBLIC_ORIGIN", "URL",
       "origin users reach the service at, e.g. https://work.example.com; used in mail links and "
       "the cross-site check",
       [](Options& o, const std::string& v) {
         o.public_origin = v;
         while (!o.public_origin.empty() && o.public_origin.back() == '/')
           o.public_origin.pop_back();
         return true;
       }},
      {"log-level", "BRISKLANE_LOG_LEVEL", "LEVEL", "debug, info, warn or error (default info)",
       [](Options& o, const std::string& v) {
         o.log_level = v;
         // The accepted names are those set_level recognises, plus "info".
         return v == "debug" || v == "dev" || v == "info" || v == "warn" || v == "error";
       }},
      {"demo", "BRISKLANE_DEMO", "",
       "create a demo team with two users once, and print how to sign in",
       [](Options& o, const std::string& v) { return parse_bool(v, o.demo); }},
      {"demo-password", "BRISKLANE_DEMO_PASSWORD", "TEXT",
       "password of the demo users (default: a new one made up and printed at each start)",
       [](Options& o, const std::string& v) {
         o.demo_password = v;
         // Counts bytes, not characters.
         return v.size() >= 8;
       }},
      {"referral-secret", "BRISKLANE_REFERRAL_SECRET", "TEXT",
       "secret the referral widget's tokens are signed with; referrals stay off without it",
       [](Options& o, const std::string& v) {
         o.referral_secret = v;
         return true;
       }},
      {"storage-key", "BRISKLANE_STORAGE_KEY", "TEXT",
       "secret that signs upload and download addresses of stored files; give every node of "
       "one service the same (default: a key made on first start in the data folder)",
       [](Options& o, const std::string& v) {
         o.storage_key = v;
         return true;
       }},
      {"vapid-private-key", "BRISKLANE_VAPID_PRIVATE_KEY", "PEM",
       "P-256 key that signs web pushes; give every node of one service the same (default: a "
       "key made on first start in the data folder)",
       [](Options& o, const std::string& v) {
         o.vapid_private_key = v;
         return true;
       }},
      {"vapid-subject", "BRISKLANE_VAPID_SUBJECT", "URI",
       "contact address push services see with each push (default mailto:admin@localhost)",
       [](Options& o, const std::string& v) {
         o.vapid_subject = v;
         return v.rfind("mailto:", 0) == 0 || v.rfind("https://", 0) == 0;
       }},
      {"push-allow-loopback-http", "BRISKLANE_PUSH_ALLOW_LOOPBACK_HTTP", "on|off",
       "accept push endpoints over plain HTTP on this machine (for tests; default off)",
       [](Options& o, const std::string& v) {
         // Unlike parse_bool alone, an empty value is refused here, since parse_bool would read it
         // as on; the nonempty value_name also makes the command line take the next argument as
         // the value.
         return !v.empty() && parse_bool(v, o.push_allow_loopback_http);
       }},
      {"upload-limit-mb", "BRISKLANE_UPLOAD_LIMIT_MB", "N",
       "largest file one upload may store, in MiB (default 1024)",
       [](Options& o, const std::string& v) { return parse_int(v, o.upload_limit_mb); }},
      {"access-token-minutes", "BRISKLANE_ACCESS_TOKEN_MINUTES", "N",
       "lifetime of an access token (default 15)",
       [](Options& o, const std::string& v) { return parse_int(v, o.access_token_minutes); }},
      {"refresh-token-days", "BRISKLANE_REFRESH_TOKEN_DAYS", "N",
       "lifetime of a refresh token (default 30)",
       [](Options& o, const std::string& v) { return parse_int(v, o.refresh_token_days); }},
      {"collab-message-limit-mb", "BRISKLANE_COLLAB_MESSAGE_LIMIT_MB", "N",
       "largest message a collaboration socket accepts, in MiB (default 8)",
       [](Options& o, const std::string& v) {
         // parse_int already rejects zero and below, so the accepted range is 1 to 256.
         return parse_int(v, o.collab_message_limit_mb) && o.collab_message_limit_mb > 0 &&
                o.collab_message_limit_mb <= 256;
       }},
      {"introspection", "BRISKLANE_INTROSPECTION", "on|off",
       "answer schema introspection (__schema, __type), which schema explorers and code "
       "generators read (default on; off keeps the schema to those who hold it)",
       [](Options& o, const std::string& v) {
         return !v.empty() && parse_bool(v, o.introspection);
       }},
      {"smtp-url", "BRISKLANE_SMTP_URL", "URL",
       "SMTP server, e.g. smtps://mail.example.com:465 (mail stays in the outbox when unset)",
       [](Options& o, const std::string& v) {
         o.smtp.url = v;
         return true;
       }},
      {"smtp-user", "BRISKLANE_SMTP_USER", "NAME", "SMTP user name",
       [](Options& o, const std::string& v) {
         o.smtp.user = v;
         return true;
       }},
      {"smtp-password", "BRISKLANE_SMTP_PASSWORD", "TEXT",
       "SMTP password (prefer the environment variable)",
       [](Options& o, const std::string& v) {
         o.smtp.password = v;
         return true;
       }},
      {"smtp-from", "BRISKLANE_SMTP_FROM", "ADDRESS", "sender of outgoing mail",
       [](Options& o, const std::string& v) {
         o.smtp.from = v;
         return !v.empty();
       }},
      {"google-client-id", "BRISKLANE_GOOGLE_CLIENT_ID", "ID",
       "OAuth client id for signing in with Google (off when unset)",
       [](Options& o, const std::string& v) {
         o.google.client_id = v;
         return true;
       }},
      {"google-client-secret", "BRISKLANE_GOOGLE_CLIENT_SECRET", "TEXT",
       "OAuth client secret for signing in with Google",
       [](Options& o, const std::string& v) {
         o.google.client_secret = v;
         return true;
       }},
      {"google-calendar-api", "BRISKLANE_GOOGLE_CALENDAR_API", "URL",
       "base address of the Google Calendar API that connected calendars are imported from "
       "(default: Google's own)",
       [](Options& o, const std::string& v) {
         o.google_calendar_api = v;
         while (!o.google_calendar_api.empty() && o.google_calendar_api.back() == '/')
           o.google_calendar_api.pop_back();
         // The check runs on the text as given, before slashes were stripped, and an empty value
         // fails provider_address, so this option cannot be set empty.
         return provider_address(v);
       }},
      {"calendar-token-key", "BRISKLANE_CALENDAR_TOKEN_KEY", "TEXT",
       "key that seals connected calendar accounts' tokens in storage; give every node of one "
       "service the same (default: a key made on first start in the data folder)",
       [](Options& o, const std::string& v) {
         o.calendar_token_key = v;
         return true;
       }},
      {"apple-client-id", "BRISKLANE_APPLE_CLIENT_ID", "ID",
       "Services ID for signing in with Apple (off when unset)",
       [](Options& o, const std::string& v) {
         o.apple.client_id = v;
         return true;
       }},
      {"apple-client-secret", "BRISKLANE_APPLE_CLIENT_SECRET", "TEXT",
       "client secret (signed JWT) for signing in with Apple; alternative to the team key below",
       [](Options& o, const std::string& v) {
         o.apple.client_secret = v;
         return true;
       }},
      {"apple-team-id", "BRISKLANE_APPLE_TEAM_ID", "ID",
       "Apple developer team id; with the key id and key file the service mints the client "
       "secret itself and renews it before it expires",
       [](Options& o, const std::string& v) {
         o.apple.team_id = v;
         return true;
       }},
      {"apple-key-id", "BRISKLANE_APPLE_KEY_ID", "ID", "id of the Sign in with Apple key",
       [](Options& o, const std::string& v) {
         o.apple.key_id = v;
         return true;
       }},
      {"apple-private-key-file", "BRISKLANE_APPLE_PRIVATE_KEY_FILE", "FILE",
       "the Sign in with Apple private key (.p8, PEM)",
       [](Options& o, const std::string& v) {
         o.apple.private_key_file = v;
         return true;
       }},
      {"ai-base-url", "BRISKLANE_AI_BASE_URL", "URL",
       "base address of an OpenAI-compatible chat-completions API for the AI assistant, e.g. "
       "https://api.example.com/v1 (HTTPS, or HTTP on this machine; the assistant is off when "
       "unset)",
       [](Options& o, const std::string& v) {
         o.ai.base_url = v;
         while (!o.ai.base_url.empty() && o.ai.base_url.back() == '/') o.ai.base_url.pop_back();
         // Empty is accepted here, unlike google-calendar-api, and the help text says it turns the
         // assistant off.
         return v.empty() || provider_address(v);
       }},
      {"ai-model", "BRISKLANE_AI_MODEL", "NAME", "model the AI assistant asks",
       [](Options& o, const std::string& v) {
         o.ai.model = v;
         return true;
       }},
      {"ai-api-key", "BRISKLANE_AI_API_KEY", "TEXT",
       "key for the AI provider (prefer the environment variable)",
       [](Options& o, const std::string& v) {
         o.ai.api_key = v;
         return true;
       }},
      {"ai-requests-per-hour", "BRISKLANE_AI_REQUESTS_PER_HOUR", "N",
       "questions one user may ask the AI assistant per hour (default 120)",
       [](Options& o, const std::string& v) { return parse_int(v, o.ai.requests_per_hour); }},
      {"ai-concurrent-requests", "BRISKLANE_AI_CONCURRENT_REQUESTS", "N",
       "answers one user may have streaming at once (default 2)",
       [](Options& o, const std::string& v) { return parse_int(v, o.ai.concurrent_requests); }},
      {"speech-model", "BRISKLANE_SPEECH_MODEL", "DIR",
       "pocketsphinx US English model folder for dictation (default "
       "/usr/share/pocketsphinx/model/en-us; empty turns dictation off)",
       [](Options& o, const std::string& v) {
         o.speech.model_dir = v;
         return true;
       }},
      {"speech-max-minutes", "BRISKLANE_SPEECH_MAX_MINUTES", "N",
       "longest dictation, in minutes (default 10)",
       [](Options& o, const std::string& v) { return parse_int(v, o.speech.max_minutes); }},
      {"speech-max-sessions", "BRISKLANE_SPEECH_MAX_SESSIONS", "N",
       "dictations running at once on this service (default 4)",
       [](Options& o, const std::string& v) { return parse_int(v, o.speech.max_sessions); }},
      {"speech-workers", "BRISKLANE_SPEECH_WORKERS", "N",
       "threads that transcribe dictation (default 2)",
       [](Options& o, const std::string& v) { return parse_int(v, o.speech.workers); }},
      {"meetings", "BRISKLANE_MEETINGS", "on|off", "video calls on Janus (default on)",
       [](Options& o, const std::string& v) { return parse_bool(v, o.meetings.enabled); }},
      {"janus-binary", "BRISKLANE_JANUS_BINARY", "PATH",
       "Janus program the service starts for video calls (default janus)",
       [](Options& o, const std::string& v) {
         o.meetings.janus_binary = v;
         return !v.empty();
       }},
      {"janus-url", "BRISKLANE_JANUS_URL", "URL",
       "HTTP API of a Janus run elsewhere, e.g. http://10.0.0.5:8088/janus (default: the "
       "service runs its own)",
       [](Options& o, const std::string& v) {
         o.meetings.url = v;
         while (!o.meetings.url.empty() && o.meetings.url.back() == '/') o.meetings.url.pop_back();
         return v.empty() || v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
       }},
      {"janus-public-url", "BRISKLANE_JANUS_PUBLIC_URL", "URL",
       "WebSocket address browsers reach Janus at, e.g. wss://media.example.com/ (default: this "
       "service's host and Janus's own port)",
       [](Options& o, const std::string& v) {
         o.meetings.public_url = v;
         return v.empty() || v.rfind("ws://", 0) == 0 || v.rfind("wss://", 0) == 0;
       }},
      {"janus-ws-bind", "BRISKLANE_JANUS_WS_BIND", "ADDRESS",
       "address Janus's WebSocket transport listens on (default 127.0.0.1)",
       [](Options& o, const std::string& v) {
         o.meetings.ws_bind = v;
         return !v.empty();
       }},
      {"janus-public-ip", "BRISKLANE_JANUS_PUBLIC_IP", "ADDRESS",
       "public address Janus announces for media when it runs behind NAT",
       [](Options& o, const std::string& v) {
         o.meetings.public_ip = v;
         return true;
       }},
      {"janus-ice-interface", "BRISKLANE_JANUS_ICE_INTERFACE", "NAME",
       "the only network interface Janus gathers media candidates on (default: all)",
       [](Options& o, const std::string& v) {
         o.meetings.ice_interface = v;
         return true;
       }},
      {"janus-rtp-ports", "BRISKLANE_JANUS_RTP_PORTS", "FROM-TO",
       "UDP port range for media (default 20000-40000)",
       [](Options& o, const std::string& v) {
         o.meetings.rtp_ports = v;
         // The range is split at the first dash, so "20000-40000" gives from 20000 and to 40000.
         auto dash = v.find('-');
         int from = 0, to = 0;
         // Both ends must be positive ints with from below to and to at most 65535, so
         // "40000-20000", "20000-20000" and "20000-70000" are refused; the stored text is the
         // original string.
         return dash != std::string::npos && parse_int(v.substr(0, dash), from) &&
                parse_int(v.substr(dash + 1), to) && from > 0 && from < to && to < 65536;
       }},
      {"janus-turn-server", "BRISKLANE_JANUS_TURN_SERVER", "HOST:PORT",
       "TURN server Janus relays media through",
       [](Options& o, const std::string& v) {
         o.meetings.turn_server = v;
         // Empty is allowed; otherwise only a colon is required.
         return v.empty() || v.rfind(':') != std::string::npos;
       }},
      {"janus-turn-user", "BRISKLANE_JANUS_TURN_USER", "NAME", "TURN user name",
       [](Options& o, const std::string& v) {
         o.meetings.turn_user = v;
         return true;
       }},
      {"janus-turn-password", "BRISKLANE_JANUS_TURN_PASSWORD", "TEXT",
       "TURN password (prefer the environment variable)",
       [](Options& o, const std::string& v) {
         o.meetings.turn_password = v;
         return true;
       }},
      {"janus-admin-key", "BRISKLANE_JANUS_ADMIN_KEY", "TEXT",
       "key that creates rooms on Janus (default: made once in the data folder)",
       [](Options& o, const std::string& v) {
         o.meetings.admin_key = v;
         return true;
       }},
      {"janus-token-secret", "BRISKLANE_JANUS_TOKEN_SECRET", "TEXT",
       "secret that signs call seats, Janus's token_auth_secret (default: made once in the data "
       "folder)",
       [](Options& o, const std::string& v) {
         o.meetings.token_secret = v;
         return true;
       }},
  };
  // A static initialised once, after table is built, so the endpoint specs are appended only on
  // the first call and come after the fixed ones in help.
  static const bool with_endpoints = [] {
    for (auto [name, title] : {std::pair{"google", "Google"}, std::pair{"apple", "Apple"}})
      for (const auto& e : endpoint_settings(name, title)) table.push_back(e);
    return true;
  }();
  (void)with_endpoints;
  // Callers hold references and pointers into this table, which stays in place once the appending
  // above is done.
  return table;
}

}  // namespace

// Each spec gives a "  --flag VALUE" line, with VALUE omitted for switches, then an indented line
// with the help and the variable in brackets; --help is added last as it has no spec.
std::string help_text() {
  std::string text =
      "Usage: brisklane-server [options]\n\nThe Brisklane platform service.\n\nOptions "
      "(each can also be set by the environment variable shown):\n";
  for (const auto& s : specs()) {
    std::string left = "  --" + s.flag + (s.value_name.empty() ? "" : " " + s.value_name);
    text += left + "\n      " + s.help + "  [" + s.env + "]\n";
  }
  text += "  --help\n      show this text\n";
  return text;
}

std::vector<std::pair<std::string, std::string>> process_environment() {
  std::vector<std::pair<std::string, std::string>> out;
  // Skips entries without '=' or without the BRISKLANE_ prefix, keeping the order environ lists
  // them in.
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    auto eq = entry.find('=');
    if (eq == std::string::npos) continue;
    if (entry.rfind("BRISKLANE_", 0) != 0) continue;
    out.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
  return out;
}

// Takes the environment as a list, so any list can be given in place of process_environment's.
ParseResult parse_options(const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& environment) {
  ParseResult result;
  Options options;
  // BRISKLANE_ names that match no spec and are not the database password are ignored silently.
  for (const auto& [name, value] : environment) {
    // Only ever from the environment: a command line is visible to every user of the machine.
    if (name == "BRISKLANE_DATABASE_PASSWORD") options.database_password = value;
    for (const auto& s : specs()) {
      if (s.env != name) continue;
      // The first rejected variable ends parsing; result.options is left unset.
      if (!s.apply(options, value)) {
        result.exit_code = 2;
        result.message = "invalid value for " + name;
        return result;
      }
    }
  }
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // Returns the help text as the message without setting exit_code or options.
    if (arg == "--help" || arg == "-h") {
      result.message = help_text();
      return result;
    }
    // Anything not starting with "--" ends parsing, including single-dash forms other than -h and
    // stray values.
    if (arg.rfind("--", 0) != 0) {
      result.exit_code = 2;
      result.message = "unexpected argument: " + arg + "\n\n" + help_text();
      return result;
    }
    std::string flag = arg.substr(2);
    std::optional<std::string> inline_value;
    if (auto eq = flag.find('='); eq != std::string::npos) {
      inline_value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    const OptionSpec* spec = nullptr;
    // A linear search over the table, so an unknown flag leaves spec null.
    for (const auto& s : specs())
      if (s.flag == flag) spec = &s;
    if (!spec) {
      result.exit_code = 2;
      result.message = "unknown option: --" + flag + "\n\n" + help_text();
      return result;
    }
    std::string value;
    if (inline_value) {
      value = *inline_value;
    } else if (!spec->value_name.empty()) {
      if (i + 1 >= args.size()) {
        result.exit_code = 2;
        result.message = "missing value for --" + flag;
        return result;
      }
      value = args[++i];
    }
    // A switch given without '=' arrives with an empty value, which parse_bool reads as on.
    if (!spec->apply(options, value)) {
      result.exit_code = 2;
      result.message = "invalid value for --" + flag;
      return result;
    }
  }
  // Options reach the result only after every variable and argument has been accepted.
  result.options = options;
  return result;
}

}  // namespace brisklane::config
