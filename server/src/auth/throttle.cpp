/*
 * Keeps sign-in failure counts in memory in two tables, one keyed by e-mail and one by client,
 * both guarded by one mutex. record_failure adds a timestamp to each key's sliding window and sets
 * a lockout once the window holds the limit. refusal reports the later of the two lockouts as a
 * message in minutes, rounded up. make_room bounds each table and runs only when a new key is
 * about to be added.
 */
#include "auth/throttle.hpp"

#include <algorithm>

namespace brisklane::auth {

std::string throttle_message(std::chrono::seconds remaining) {
  // Rounds up to whole minutes, with at least one: 61 s gives (61+59)/60 = 2, and 0 s gives 1.
  long long minutes = std::max<long long>(1, (remaining.count() + 59) / 60);
  return "Too many sign-in attempts. Try again in " + std::to_string(minutes) +
         (minutes == 1 ? " minute." : " minutes.");
}

std::optional<std::string> LoginThrottle::refusal(const std::string& email,
                                                  const std::string& client,
                                                  Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Clock::time_point until{};
  if (auto it = by_address_.find(email); it != by_address_.end())
    until = std::max(until, it->second.locked_until);
  if (!client.empty())
    if (auto it = by_client_.find(client); it != by_client_.end())
      until = std::max(until, it->second.locked_until);
  // An empty client skips the client table. A lockout ending exactly at now no longer refuses.
  if (until <= now) return std::nullopt;
  return throttle_message(std::chrono::ceil<std::chrono::seconds>(until - now));
}

void LoginThrottle::record_failure(const std::string& email, const std::string& client,
                                   Clock::time_point now) {
  std::lock_guard lock(mutex_);
  fail(by_address_, email, limits_.failures_per_address, now);
  if (!client.empty()) fail(by_client_, client, limits_.failures_per_client, now);
}

void LoginThrottle::record_success(const std::string& email) {
  std::lock_guard lock(mutex_);
  by_address_.erase(email);
}

std::size_t LoginThrottle::tracked_addresses() {
  std::lock_guard lock(mutex_);
  return by_address_.size();
}

void LoginThrottle::fail(Table& table, const std::string& key, std::size_t limit,
                         Clock::time_point now) {
  if (!table.count(key)) make_room(table, now);
  Entry& entry = table[key];
  entry.last_seen = now;
  // Failures older than the window are dropped. With limit 5, the fifth failure within 15 minutes
  // locks the key for 15 minutes and clears the list, so counting starts afresh after the lockout.
  while (!entry.failures.empty() && now - entry.failures.front() >= limits_.window)
    entry.failures.pop_front();
  entry.failures.push_back(now);
  if (entry.failures.size() >= limit) {
    entry.locked_until = now + limits_.lockout;
    entry.failures.clear();
  }
}

void LoginThrottle::make_room(Table& table, Clock::time_point now) {
  if (table.size() < limits_.max_tracked) return;
  for (auto it = table.begin(); it != table.end();) {
    // The first pass drops only keys that are neither locked nor seen within the window, so an
    // active lockout survives unless the table is still full afterwards.
    bool stale = it->second.locked_until <= now && now - it->second.last_seen >= limits_.window;
    it = stale ? table.erase(it) : std::next(it);
  }
  // Still full: forget the entry seen longest ago rather than grow without bound.
  while (table.size() >= limits_.max_tracked) {
    auto oldest = std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
      return a.second.last_seen < b.second.last_seen;
    });
    table.erase(oldest);
  }
}

}  // namespace brisklane::auth
