// Include as "collab/doc_model.hpp" from inside the engine only.
// The records of an integrated document: items in their parents' linked lists, shared
// types, the struct store and the transaction. Items and types live in arenas for the
// document's lifetime, so the plain pointers between them never dangle (garbage collection
// drops an item's content, never the item record).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "collab/document.hpp"
#include "collab/structs.hpp"

namespace brisklane::collab {

struct YType;

struct Item {
  bool gc = false;    // a garbage-collected range, not an item
  bool skip = false;  // only in updates not yet integrated
  Id id;
  std::uint64_t length = 0;
  std::optional<Id> origin;
  std::optional<Id> right_origin;
  Item* left = nullptr;
  Item* right = nullptr;
  YType* parent = nullptr;
  std::optional<Id> parent_id;  // before integration, when the parent is an item
  std::optional<std::u16string> parent_sub;
  Content content;
  YType* type = nullptr;  // when content is a shared type
  bool deleted = false;
  bool countable() const { return !gc && content.countable(); }
  bool is_deleted() const { return gc || skip || deleted; }
  Id last_id() const { return {id.client, id.clock + length - 1}; }
};

// Keys in the order they were first set, as a peer's Map keeps them.
struct OrderedItemMap {
  std::vector<std::pair<std::u16string, Item*>> entries;
  std::unordered_map<std::u16string, std::size_t> index;
  Item* get(const std::u16string& key) const {
    const auto at = index.find(key);
    return at == index.end() ? nullptr : entries[at->second].second;
  }
  void set(const std::u16string& key, Item* item) {
    const auto at = index.find(key);
    if (at != index.end()) {
      entries[at->second].second = item;
    } else {
      index.emplace(key, entries.size());
      entries.emplace_back(key, item);
    }
  }
  void clear() {
    entries.clear();
    index.clear();
  }
};

struct YType {
  std::optional<TypeRef> kind;  // empty for a root nobody declared yet
  std::u16string name;          // element or hook name
  std::u16string root_key;      // for roots
  Item* item = nullptr;         // null for roots
  Item* start = nullptr;
  OrderedItemMap map;
  std::int64_t length = 0;
  bool has_formatting = false;
  bool is_text() const { return kind == TypeRef::Text || kind == TypeRef::XmlText; }
};

struct Transaction {
  DeleteSet delete_set;
  // Clients in the order their first delete came: peers walk deletes in this order, and
  // the formatting clean-up depends on it.
  std::vector<std::uint64_t> delete_order;
  std::map<std::uint64_t, std::uint64_t> before_state;
  std::map<std::uint64_t, std::uint64_t> after_state;
  std::vector<YType*> changed;  // in the order first changed
  std::unordered_set<YType*> changed_set;
  std::vector<Item*> merge_structs;
  bool local = false;
  bool need_formatting_cleanup = false;
};

struct DocumentState {
  std::deque<Item> items;
  std::deque<YType> types;
  std::vector<std::pair<std::u16string, YType*>> shares;
  std::unordered_map<std::uint64_t, std::vector<Item*>> clients;
  std::optional<Bytes> pending_structs;  // an update of structs waiting for what they need
  std::map<std::uint64_t, std::uint64_t> pending_missing;
  std::optional<Bytes> pending_deletes;  // an update holding only deletes not yet applicable
  Transaction* transaction = nullptr;
  std::vector<std::unique_ptr<Transaction>> cleanups;

  Item* new_item() { return &items.emplace_back(); }
  YType* new_type() { return &types.emplace_back(); }
  YType* root(const std::u16string& name);
  std::uint64_t state_of(std::uint64_t client) const;
};

// The index of the struct of `structs` (one client's, in clock order) that holds `clock`.
// Throws DecodeError when none does.
std::size_t find_index(const std::vector<Item*>& structs, std::uint64_t clock);

// Formatting travels in rich text as marks between characters: a mark sets an attribute, or
// removes it with null. The list keeps attributes in the order they were first set.
using FormatAttributes = std::vector<std::pair<std::u16string, const JsValue*>>;
void apply_format_mark(FormatAttributes& attributes, const Content& mark);

}  // namespace brisklane::collab
