/*
 * Caches each JWKS address's parsed key set under one mutex and fetches through the caller's Fetch
 * when the set is older than the lifetime, or when a forced refetch is asked for and the refetch
 * gap has passed. A failed fetch or an unparsable document falls back to older keys where the
 * rules below allow.
 */
#include "auth/jwks_cache.hpp"

namespace brisklane::auth {
namespace {
// Cached keys may still serve after a failed fetch for up to 86400 seconds from their fetch.
constexpr std::int64_t kStaleUseSeconds = 24 * 3600;
}  // namespace

JwksCache::Result JwksCache::keys(const std::string& url, bool refetch, const Fetch& fetch,
                                  std::int64_t now) {
  std::lock_guard lock(mutex_);
  Entry& entry = entries_[url];
  const bool fresh = entry.keys && now - entry.fetched_at < lifetime_;
  // A new entry has fetched_at 0, so its first forced refetch always passes this gap check.
  const bool may_refetch = now - entry.fetched_at >= refetch_gap_;
  if (fresh && !(refetch && may_refetch)) return {entry.keys, {}};

  outbound::Answer answer = fetch(url);
  if (!answer.error.empty() || answer.status != 200) {
    // A provider's brief outage should not stop every sign-in: keys up to a day old still serve.
    if (entry.keys && now - entry.fetched_at < kStaleUseSeconds) return {entry.keys, {}};
    return {nullptr, answer.error.empty()
                         ? "the provider's keys answered HTTP " + std::to_string(answer.status)
                         : "the provider's keys could not be fetched: " + answer.error};
  }
  auto parsed = jwt::parse_jwks(answer.body);
  // An unparsable document keeps whatever keys were cached, whatever their age. It reports an
  // error only when there were none.
  if (!parsed) return {entry.keys, entry.keys ? "" : "the provider's keys are not a JWKS document"};
  entry.keys = std::make_shared<const jwt::KeySet>(std::move(*parsed));
  entry.fetched_at = now;
  return {entry.keys, {}};
}

}  // namespace brisklane::auth
