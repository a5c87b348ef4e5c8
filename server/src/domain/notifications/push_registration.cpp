// A browser registers for web push with the subscription the Push API gave it, as JSON:
// {"endpoint": "https://…", "keys": {"p256dh": "<base64url P-256 point>", "auth": "<base64url>"}}.
#include <string>

#include "auth/oauth.hpp"
#include "domain/notifications/resolvers.hpp"

namespace brisklane::domain::notifications {

namespace {

constexpr std::size_t kMaxTokenBytes = 4096;
constexpr std::size_t kPublicKeyBytes = 65;  // an uncompressed P-256 point
constexpr std::size_t kAuthSecretBytes = 16;

struct Registration {
  std::string endpoint;
  std::string p256dh;
  std::string auth;
};

bool loopback_http(const std::string& url) {
  for (const char* prefix : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:",
                             "http://localhost/", "http://[::1]:", "http://[::1]/"})
    if (url.rfind(prefix, 0) == 0) return true;
  return false;
}

std::size_t decoded_size(const std::string& text) {
  auto bytes = auth::oauth::decode_base64(text);
  return bytes ? bytes->size() : 0;
}

Registration parse_registration(const std::string& token, bool allow_loopback_http) {
  const char* unclear = "This browser's push registration is not understood";
  if (token.size() > kMaxTokenBytes) throw bad_input(unclear);
  json parsed = json::parse(token, nullptr, false);
  if (!parsed.is_object() || !parsed["endpoint"].is_string() || !parsed["keys"].is_object())
    throw bad_input(unclear);
  const json& keys = parsed["keys"];
  if (!keys["p256dh"].is_string() || !keys["auth"].is_string()) throw bad_input(unclear);
  Registration r{parsed["endpoint"].get<std::string>(), keys["p256dh"].get<std::string>(),
                 keys["auth"].get<std::string>()};
  // Pushes go only where a browser's push service listens: HTTPS, or plain HTTP on this
  // machine when the operator allows it for tests.
  bool https = r.endpoint.rfind("https://", 0) == 0 && r.endpoint.size() > 8;
  if (!https && !(allow_loopback_http && loopback_http(r.endpoint)))
    throw bad_input("Push endpoints must use HTTPS");
  if (decoded_size(r.p256dh) != kPublicKeyBytes || decoded_size(r.auth) != kAuthSecretBytes)
    throw bad_input(unclear);
  return r;
}

}  // namespace

json set_idbrowser(const gql::ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  std::string token = text_arg(info, "token");
  if (token.empty()) {
    db.execute("UPDATE users SET browser_id = NULL WHERE id = ?", {me});
    return true;
  }
  Registration r = parse_registration(token, ctx.services->options.push_allow_loopback_http);
  db.transaction([&] {
    // The browser now serves whoever signed in on it last, never two people at once.
    db.execute(
        "INSERT INTO push_subscriptions (endpoint, user_id, p256dh, auth, created_at) VALUES (?, "
        "?, ?, ?, ?) ON CONFLICT (endpoint) DO UPDATE SET user_id = excluded.user_id, p256dh = "
        "excluded.p256dh, auth = excluded.auth, created_at = excluded.created_at",
        {r.endpoint, me, r.p256dh, r.auth, store::iso_now()});
    db.execute("UPDATE users SET browser_id = ? WHERE id = ?", {r.endpoint, me});
  });
  return true;
}

}  // namespace brisklane::domain::notifications
