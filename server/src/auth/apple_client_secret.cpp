/*
 * Builds and caches the ES256-signed client secret Apple expects. It loads the team's private key
 * from a PEM file and re-signs under a mutex only when the cached secret is missing or near
 * expiry.
 */
#include "auth/apple_client_secret.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brisklane::auth {

std::unique_ptr<AppleClientSecret> AppleClientSecret::from_key_file(Settings settings,
                                                                    const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the Apple private key file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  jwt::Key key = jwt::load_private_key_pem(text.str());
  if (!key) throw std::runtime_error("the Apple private key file " + path + " holds no PEM key");
  return std::make_unique<AppleClientSecret>(std::move(settings), std::move(key));
}

AppleClientSecret::AppleClientSecret(Settings settings, jwt::Key private_key)
    : settings_(std::move(settings)), key_(std::move(private_key)) {
  // Fail at start-up, not at the first sign-in, when the key is of the wrong kind.
  current(0);
}

// A secret is reused while now + 3600 is before its expiry. One made at T expires at T + 86400 and
// is re-signed from T + 82800 on. The start-up call with now 0 caches one expiring at 86400, which
// any real clock is past.
std::string AppleClientSecret::current(std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (!secret_.empty() && now + kRenewBeforeSeconds < expires_at_) return secret_;
  nlohmann::json claims{{"iss", settings_.team_id},
                        {"iat", now},
                        {"exp", now + kLifetimeSeconds},
                        {"aud", settings_.audience},
                        {"sub", settings_.client_id}};
  secret_ = jwt::sign_es256(claims, key_, settings_.key_id);
  expires_at_ = now + kLifetimeSeconds;
  return secret_;
}

}  // namespace brisklane::auth
