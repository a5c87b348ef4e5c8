#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "auth/jwt.hpp"
#include "auth/outbound_http.hpp"

namespace brisklane::auth {

// Providers' signing keys by JWKS address, shared by every sign-in. Thread-safe.
class JwksCache {
 public:
  using Fetch = std::function<outbound::Answer(const std::string& url)>;
  struct Result {
    std::shared_ptr<const jwt::KeySet> keys;  // null on failure
    std::string error;
  };

  explicit JwksCache(std::int64_t lifetime_seconds = 3600, std::int64_t refetch_gap_seconds = 30)
      : lifetime_(lifetime_seconds), refetch_gap_(refetch_gap_seconds) {}

  // The cached keys while fresh; fetched again when stale, or when `refetch` asks (a token
  // named an unknown key: the provider may have rotated). Forced refetches are spaced out so
  // that made-up key ids cannot turn the service into a load generator.
  Result keys(const std::string& url, bool refetch, const Fetch& fetch, std::int64_t now);

 private:
  struct Entry {
    std::shared_ptr<const jwt::KeySet> keys;
    std::int64_t fetched_at = 0;
  };
  std::int64_t lifetime_;
  std::int64_t refetch_gap_;
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace brisklane::auth
