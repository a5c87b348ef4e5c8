/*
 * Holds a least-recently-used cache: a list, most recent first, owns each query string and its
 * document, while a map of views into those strings points at the list nodes; find and insert both
 * splice the entry they touch to the front.
 */
#include "graphql/document_cache.hpp"

namespace gql::detail {

std::shared_ptr<const CachedDocument> DocumentCache::find(std::string_view query) {
  auto it = index_.find(query);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  return it->second->second;
}

void DocumentCache::insert(std::string query, std::shared_ptr<const CachedDocument> doc) {
  // With capacity zero nothing is kept, so callers must still hold their own pointer to the
  // document.
  if (capacity_ == 0) return;
  auto it = index_.find(query);
  if (it != index_.end()) {
    it->second->second = std::move(doc);
    order_.splice(order_.begin(), order_, it->second);
    return;
  }
  order_.emplace_front(std::move(query), std::move(doc));
  // The key views the string held by the list node, which never moves.
  index_.emplace(order_.front().first, order_.begin());
  // The map key is erased before pop_back frees the string that the key views.
  while (index_.size() > capacity_) {
    index_.erase(order_.back().first);
    order_.pop_back();
  }
}

}  // namespace gql::detail
