#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "auth/jwt.hpp"

namespace brisklane::auth {

// Apple takes as client secret a short JWT signed (ES256) with the developer team's key.
// One is minted on first use and kept until shortly before it expires. Thread-safe.
class AppleClientSecret {
 public:
  struct Settings {
    std::string team_id;
    std::string key_id;
    std::string client_id;
    std::string audience;  // Apple's issuer
  };

  // Throws std::runtime_error when the file holds no P-256 private key.
  static std::unique_ptr<AppleClientSecret> from_key_file(Settings settings,
                                                          const std::string& path);

  AppleClientSecret(Settings settings, jwt::Key private_key);
  std::string current(std::int64_t now);

  static constexpr std::int64_t kLifetimeSeconds = 24 * 3600;
  static constexpr std::int64_t kRenewBeforeSeconds = 3600;

 private:
  Settings settings_;
  jwt::Key key_;
  std::mutex mutex_;
  std::string secret_;
  std::int64_t expires_at_ = 0;
};

}  // namespace brisklane::auth
