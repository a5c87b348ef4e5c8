#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace brisklane::auth {

struct ThrottleLimits {
  std::size_t failures_per_address = 5;
  std::size_t failures_per_client = 20;
  std::chrono::seconds window{15 * 60};
  std::chrono::seconds lockout{15 * 60};
  std::size_t max_tracked = 10000;  // keys per table; the stalest go first when full
};

// Counts failed sign-ins per e-mail address and per client address, in memory, and refuses
// further attempts for a while once either passes its limit.
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LoginThrottle(ThrottleLimits limits = {}) : limits_(limits) {}

  // The refusal text while the address or the client is locked out.
  std::optional<std::string> refusal(const std::string& email, const std::string& client,
                                     Clock::time_point now = Clock::now());
  void record_failure(const std::string& email, const std::string& client,
                      Clock::time_point now = Clock::now());
  // A correct password clears the address's count; the client's stays.
  void record_success(const std::string& email);
  std::size_t tracked_addresses();

 private:
  struct Entry {
    std::deque<Clock::time_point> failures;
    Clock::time_point locked_until{};
    Clock::time_point last_seen{};
  };
  using Table = std::unordered_map<std::string, Entry>;

  void fail(Table& table, const std::string& key, std::size_t limit, Clock::time_point now);
  void make_room(Table& table, Clock::time_point now);

  ThrottleLimits limits_;
  std::mutex mutex_;
  Table by_address_;
  Table by_client_;
};

// "Too many sign-in attempts. Try again in N minutes." with N rounded up.
std::string throttle_message(std::chrono::seconds remaining);

}  // namespace brisklane::auth
