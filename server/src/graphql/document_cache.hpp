// Parsed-and-validated documents by query text, bounded by least-recent use.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphql/ast.hpp"

namespace gql::detail {

// A document with the outcome of parsing and validating it (errors empty: usable).
struct CachedDocument {
  Document doc;
  std::vector<Error> errors;
};

class DocumentCache {
 public:
  explicit DocumentCache(std::size_t capacity) : capacity_(capacity) {}

  std::shared_ptr<const CachedDocument> find(std::string_view query);
  void insert(std::string query, std::shared_ptr<const CachedDocument> doc);
  std::size_t size() const { return index_.size(); }

 private:
  using Entry = std::pair<std::string, std::shared_ptr<const CachedDocument>>;
  std::size_t capacity_;
  std::list<Entry> order_;  // most recent first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

}  // namespace gql::detail
