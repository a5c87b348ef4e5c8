// Integration of updates into a document, following the rules and the order of work of
// the yjs library (13.6), so that the document, and the bytes written from it, are those
// a peer holds after the same updates: the conflict rule for concurrent inserts, pending
// structs and deletes, garbage collection of deleted content, joining of adjacent items
// after each transaction, and the clean-up of redundant formatting marks after remote
// changes to rich text.
#include <algorithm>
#include <functional>

#include "collab/doc_model.hpp"

namespace brisklane::collab {

// Binary search over one client's structs, which sit in clock order with no gaps. Example: structs
// at clocks 0 (length 3), 3 (length 2) and 5 (length 4). Clock 4 finds index 1, because 3 ≤ 4 < 5.
// Clock 9 first moves left to 2, then to 3, and then throws.
std::size_t find_index(const std::vector<Item*>& structs, std::uint64_t clock) {
  std::size_t left = 0;
  std::size_t right = structs.size();
  while (left < right) {
    const std::size_t mid = (left + right) / 2;
    const Item* s = structs[mid];
    if (s->id.clock <= clock) {
      if (clock < s->id.clock + s->length) return mid;
      left = mid + 1;
    } else {
      right = mid;
    }
  }
  throw DecodeError("struct not found");
}

namespace {

// Uses at(), so a client with no entry throws std::out_of_range instead of getting an empty list
// made for it.
std::vector<Item*>& structs_of(DocumentState& doc, std::uint64_t client) {
  return doc.clients.at(client);
}

// Returns the struct that contains the clock, which may start before it; nothing is split here.
Item* get_item(DocumentState& doc, const Id& id) {
  auto& structs = structs_of(doc, id.client);
  return structs[find_index(structs, id.clock)];
}

// Keeps each client's list contiguous: a struct must start exactly where the last one ends. After
// (clock 5, length 3), only clock 8 is accepted. A client's first struct is taken at whatever
// clock it has.
void add_struct(DocumentState& doc, Item* s) {
  auto& structs = doc.clients[s->id.client];
  if (!structs.empty()) {
    const Item* last = structs.back();
    if (last->id.clock + last->length != s->id.clock) throw DecodeError("struct out of order");
  }
  structs.push_back(s);
}

// Appends with no sorting or joining of neighbouring ranges.
void add_to_delete_set(DeleteSet& set, std::uint64_t client, std::uint64_t clock,
                       std::uint64_t length) {
  set[client].push_back({clock, length});
}

// try_emplace reports whether the client is new, so delete_order names each client once, in the
// order of its first delete.
void record_delete(Transaction& tr, std::uint64_t client, std::uint64_t clock,
                   std::uint64_t length) {
  auto [at, added] = tr.delete_set.try_emplace(client);
  if (added) tr.delete_order.push_back(client);
  at->second.push_back({clock, length});
}

// Roots always count as changed. A nested type counts only if its item existed before the
// transaction and is not deleted. With before_state {7: 10}, a type whose item is (7, 12) was
// created in this transaction and is not reported.
void add_changed_type(Transaction& tr, YType* type) {
  const Item* item = type->item;
  const auto before = tr.before_state.find(item == nullptr ? 0 : item->id.client);
  const std::uint64_t before_clock = before == tr.before_state.end() ? 0 : before->second;
  if (item == nullptr || (item->id.clock < before_clock && !item->deleted)) {
    if (tr.changed_set.insert(type).second) tr.changed.push_back(type);
  }
}

// The set answers membership cheaply; the vector, kept for order, is only searched when the type
// is really there.
void remove_changed_type(Transaction& tr, YType* type) {
  if (tr.changed_set.erase(type) > 0)
    tr.changed.erase(std::find(tr.changed.begin(), tr.changed.end(), type));
}

// Cuts `left` at offset `diff` into two linked items. Example: left (5, 10) with length 4 and diff
// 1 gives right (5, 11) with length 3 and origin (5, 10), and left keeps length 1. The caller must
// insert the new item into the client's struct list. It is queued in merge_structs so the pieces
// can be joined again when the transaction is cleaned up.
Item* split_item(DocumentState& doc, Transaction& tr, Item* left, std::uint64_t diff) {
  Item* right = doc.new_item();
  right->id = {left->id.client, left->id.clock + diff};
  right->left = left;
  right->origin = Id{left->id.client, left->id.clock + diff - 1};
  right->right = left->right;
  right->right_origin = left->right_origin;
  right->parent = left->parent;
  right->parent_sub = left->parent_sub;
  right->content = left->content.splice(diff);
  right->length = right->content.length();
  right->deleted = left->deleted;
  left->right = right;
  if (right->right != nullptr) right->right->left = right;
  tr.merge_structs.push_back(right);
  // A map entry points at the rightmost item of its key, so when the new piece becomes rightmost
  // the entry must move to it.
  if (right->parent_sub && right->right == nullptr && right->parent != nullptr)
    right->parent->map.set(*right->parent_sub, right);
  left->length = diff;
  return right;
}

// Makes a struct start exactly at `clock` and returns its index. Example: struct (3, 3) with
// length 4 and clock 5 is split at diff 2, and the new piece at index + 1 starts at 5. Gc ranges
// are never split, so for them the index may point at a range that starts earlier.
std::size_t find_index_clean_start(DocumentState& doc, Transaction& tr, std::vector<Item*>& structs,
                                   std::uint64_t clock) {
  const std::size_t index = find_index(structs, clock);
  Item* s = structs[index];
  if (s->id.clock < clock && !s->gc) {
    structs.insert(structs.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                   split_item(doc, tr, s, clock - s->id.clock));
    return index + 1;
  }
  return index;
}

Item* get_item_clean_start(DocumentState& doc, Transaction& tr, const Id& id) {
  auto& structs = structs_of(doc, id.client);
  return structs[find_index_clean_start(doc, tr, structs, id.clock)];
}

// Makes the returned struct end exactly at id.clock by splitting off what follows. Example: a
// struct starting at clock 0 with length 5 and id.clock 2 is split at diff 3, and s then covers
// clocks 0 to 2.
Item* get_item_clean_end(DocumentState& doc, Transaction& tr, const Id& id) {
  auto& structs = structs_of(doc, id.client);
  const std::size_t index = find_index(structs, id.clock);
  Item* s = structs[index];
  if (id.clock != s->id.clock + s->length - 1 && !s->gc)
    structs.insert(structs.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                   split_item(doc, tr, s, id.clock - s->id.clock + 1));
  return s;
}

// Marks one item deleted (not its content); true when it holds a type whose content
// must be deleted too.
bool mark_deleted(Transaction& tr, Item* item) {
  // Only countable list content counts toward the parent's length; map values never did, so they
  // are not subtracted.
  YType* parent = item->parent;
  if (item->countable() && !item->parent_sub)
    parent->length -= static_cast<std::int64_t>(item->length);
  item->deleted = true;
  record_delete(tr, item->id.client, item->id.clock, item->length);
  add_changed_type(tr, parent);
  return item->content.kind == ContentKind::Type && item->type != nullptr;
}

// Deletes an item and, for a type, everything inside it, depth first in list order then
// map order, as peers do. Iterative, so a document nested very deep cannot exhaust the stack.
void delete_item(DocumentState&, Transaction& tr, Item* item) {
  // An item already deleted or collected records nothing, so a repeated delete adds no duplicate
  // range.
  if (item->deleted || item->gc) return;
  if (!mark_deleted(tr, item)) return;
  struct Frame {
    YType* type;
    Item* next_child;
    std::size_t next_entry;
  };
  // Each frame walks the list children first, then the map entries in first-set order. A map entry
  // gives only the item its key currently points to.
  std::vector<Frame> stack = {{item->type, item->type->start, 0}};
  while (!stack.empty()) {
    // Taken by reference, but re-read on each pass, because the push_back below may reallocate the
    // stack.
    Frame& frame = stack.back();
    Item* child = nullptr;
    if (frame.next_child != nullptr) {
      child = frame.next_child;
      frame.next_child = child->right;
    } else if (frame.next_entry < frame.type->map.entries.size()) {
      child = frame.type->map.entries[frame.next_entry++].second;
    } else {
      // A type whose content has all been deleted is dropped from the changed list, so changes
      // inside it are not reported.
      remove_changed_type(tr, frame.type);
      stack.pop_back();
      continue;
    }
    if (!child->deleted && !child->gc) {
      if (mark_deleted(tr, child)) stack.push_back({child->type, child->type->start, 0});
    } else {
      // Deleted earlier: it will be collected, so try to join it with its neighbours.
      const auto before = tr.before_state.find(child->id.client);
      // Only structs from before the transaction are queued; newer ones are joined by the
      // per-client merge pass in cleanup_transaction.
      if (child->id.clock < (before == tr.before_state.end() ? 0 : before->second))
        tr.merge_structs.push_back(child);
    }
  }
}

// The gc record takes the item's place in the client's struct list only; the old record's list
// links and arena slot are left as they are.
void replace_with_gc(DocumentState& doc, Item* item) {
  auto& structs = structs_of(doc, item->id.client);
  const std::size_t index = find_index(structs, item->id.clock);
  Item* gc = doc.new_item();
  gc->gc = true;
  gc->id = item->id;
  gc->length = item->length;
  structs[index] = gc;
}

// When the parent type is collected too, the whole record becomes a gc range. Otherwise the item
// stays linked in its list with Deleted content of the same length, so clocks and positions keep
// working.
void finish_gc(DocumentState& doc, Item* item, bool parent_gcd) {
  if (parent_gcd) {
    replace_with_gc(doc, item);
  } else {
    Content deleted;
    deleted.kind = ContentKind::Deleted;
    deleted.deleted_length = item->length;
    item->content = std::move(deleted);
    item->type = nullptr;
  }
}

// Drops the content of a deleted item; the content of a type goes entirely, its items
// becoming gc ranges. Iterative for the same reason as delete_item.
void gc_item(DocumentState& doc, Item* item, bool parent_gcd) {
  // Each entry pairs an item with whether its parent type is being collected. Children of a
  // collected type are always pushed with true.
  std::vector<std::pair<Item*, bool>> stack = {{item, parent_gcd}};
  while (!stack.empty()) {
    auto [current, gcd] = stack.back();
    stack.pop_back();
    if (current->content.kind == ContentKind::Type && current->type != nullptr) {
      YType* type = current->type;
      // The type is emptied so the collected children can no longer be reached through it.
      for (Item* child = type->start; child != nullptr; child = child->right)
        stack.emplace_back(child, true);
      type->start = nullptr;
      // For each key, the walk goes left from the current value so that earlier, overwritten
      // values of the key are collected too.
      for (const auto& [key, value] : type->map.entries)
        for (Item* entry = value; entry != nullptr; entry = entry->left)
          stack.emplace_back(entry, true);
      type->map.clear();
    }
    finish_gc(doc, current, gcd);
  }
}

// Two empty optionals compare equal; an empty and a set one never do.
bool same_id(const std::optional<Id>& a, const std::optional<Id>& b) {
  return a == b;
}

// `offset` drops the front part that is already held locally. Example: gc (2, 10) with length 5
// and offset 3 becomes (2, 13) with length 2.
void integrate_gc(DocumentState& doc, Item* gc, std::uint64_t offset) {
  if (offset > 0) {
    gc->id.clock += offset;
    gc->length -= offset;
  }
  add_struct(doc, gc);
}

// A positive offset means the first `offset` clocks are already here. Example: item (4, 20) with
// length 5 and a local state of 22 gives offset 2. The item becomes (4, 22) with length 3, and its
// left is the struct that ends at (4, 21).
void integrate_item(DocumentState& doc, Transaction& tr, Item* self, std::uint64_t offset) {
  if (offset > 0) {
    self->id.clock += offset;
    self->left = get_item_clean_end(doc, tr, {self->id.client, self->id.clock - 1});
    self->origin = self->left->last_id();
    self->content = self->content.splice(offset);
    self->length -= offset;
  }
  // get_missing clears the parent when a neighbour or the parent was collected. The item is then
  // kept only as a gc range, so the client's clock stays contiguous.
  if (self->parent == nullptr) {
    Item* gc = doc.new_item();
    gc->gc = true;
    gc->id = self->id;
    gc->length = self->length;
    integrate_gc(doc, gc, 0);
    return;
  }
  YType* parent = self->parent;
  // The conflict scan is needed when other items sit between the origin and the right origin. That
  // is the case when there is no left but the right is not first, or when left's right is not the
  // recorded right.
  if ((self->left == nullptr && (self->right == nullptr || self->right->left != nullptr)) ||
      (self->left != nullptr && self->left->right != self->right)) {
    Item* left = self->left;
    Item* o;
    if (left != nullptr) {
      o = left->right;
    } else if (self->parent_sub) {
      o = parent->map.get(*self->parent_sub);
      while (o != nullptr && o->left != nullptr) o = o->left;
    } else {
      o = parent->start;
    }
    std::unordered_set<Item*> conflicting;
    std::unordered_set<Item*> before_origin;
    // Concurrent inserts with the same origin are ordered by client id. Example: clients 1 and 3
    // insert after the same item with the same right origin. For client 3, client 1's item has the
    // lower id, so left moves past it. For client 1, client 3's item has the same right origin, so
    // the scan stops and client 1's item goes first.
    while (o != nullptr && o != self->right) {
      before_origin.insert(o);
      conflicting.insert(o);
      if (same_id(self->origin, o->origin)) {
        if (o->id.client < self->id.client) {
          left = o;
          conflicting.clear();
        } else if (same_id(self->right_origin, o->right_origin)) {
          break;
        }
      } else if (o->origin && before_origin.count(get_item(doc, *o->origin)) > 0) {
        if (conflicting.count(get_item(doc, *o->origin)) == 0) {
          left = o;
          conflicting.clear();
        }
      } else {
        break;
      }
      o = o->right;
    }
    self->left = left;
  }
  // With no left, a list item becomes the parent's new start, and a map item goes before the key's
  // leftmost item; the map entry changes only below, when self is rightmost.
  if (self->left != nullptr) {
    self->right = self->left->right;
    self->left->right = self;
  } else {
    Item* r;
    if (self->parent_sub) {
      r = parent->map.get(*self->parent_sub);
      while (r != nullptr && r->left != nullptr) r = r->left;
    } else {
      r = parent->start;
      parent->start = self;
    }
    self->right = r;
  }
  if (self->right != nullptr) {
    self->right->left = self;
  } else if (self->parent_sub) {
    parent->map.set(*self->parent_sub, self);
    if (self->left != nullptr) delete_item(doc, tr, self->left);
  }
  // The list length grows only for live countable content.
  if (!self->parent_sub && self->countable() && !self->deleted)
    parent->length += static_cast<std::int64_t>(self->length);
  add_struct(doc, self);
  // Deleted content is recorded in the delete set so it is written back; a format mark flags the
  // text for clean-up; a type learns its item.
  switch (self->content.kind) {
    case ContentKind::Deleted:
      record_delete(tr, self->id.client, self->id.clock, self->length);
      self->deleted = true;
      break;
    case ContentKind::Format:
      parent->has_formatting = true;
      break;
    case ContentKind::Type:
      self->type->item = self;
      break;
    default:
      break;
  }
  add_changed_type(tr, parent);
  // An item inserted into a deleted type is deleted at once. So is a map value with a later value
  // to its right.
  if ((parent->item != nullptr && parent->item->deleted) ||
      (self->parent_sub && self->right != nullptr))
    delete_item(doc, tr, self);
}

// The client whose structs `item` still needs, or nothing once its neighbours are found.
std::optional<std::uint64_t> get_missing(DocumentState& doc, Transaction& tr, Item* item) {
  // Only references to other clients are checked, because a client's own structs arrive in clock
  // order. Example: origin (9, 4) with state_of(9) = 4 is missing, since clock 4 is not yet held.
  if (item->origin && item->origin->client != item->id.client &&
      item->origin->clock >= doc.state_of(item->origin->client))
    return item->origin->client;
  if (item->right_origin && item->right_origin->client != item->id.client &&
      item->right_origin->clock >= doc.state_of(item->right_origin->client))
    return item->right_origin->client;
  if (item->parent_id && item->id.client != item->parent_id->client &&
      item->parent_id->clock >= doc.state_of(item->parent_id->client))
    return item->parent_id->client;
  // Neighbours are resolved with splits, so left ends at the origin and right starts at the right
  // origin, and the ids are rewritten to the resolved structs.
  if (item->origin) {
    item->left = get_item_clean_end(doc, tr, *item->origin);
    item->origin = item->left->last_id();
  }
  if (item->right_origin) {
    item->right = get_item_clean_start(doc, tr, *item->right_origin);
    item->right_origin = item->right->id;
  }
  // A collected neighbour means the position cannot be placed, so the item is left without a
  // parent and later stored as a gc range.
  if ((item->left != nullptr && item->left->gc) || (item->right != nullptr && item->right->gc)) {
    item->parent = nullptr;
  } else if (item->parent == nullptr && !item->parent_id) {
    if (item->left != nullptr) {
      item->parent = item->left->parent;
      item->parent_sub = item->left->parent_sub;
    } else if (item->right != nullptr) {
      item->parent = item->right->parent;
      item->parent_sub = item->right->parent_sub;
    }
  } else if (item->parent_id) {
    Item* parent_item = get_item(doc, *item->parent_id);
    item->parent = parent_item->gc || parent_item->content.kind != ContentKind::Type
                       ? nullptr
                       : parent_item->type;
    item->parent_id.reset();
  }
  return std::nullopt;
}

// `i` is the index of the client's next struct to integrate.
struct ClientRefs {
  std::size_t i = 0;
  std::vector<Item*> refs;
};

// Every struct of the update gets a new arena item, grouped per client in a std::map, so clients
// come out in ascending id order.
std::map<std::uint64_t, ClientRefs> read_client_struct_refs(DocumentState& doc, Reader& reader) {
  std::map<std::uint64_t, ClientRefs> refs;
  StructReader structs(reader, false);
  std::uint64_t section = 0;
  for (Struct* s = structs.current(); s != nullptr; structs.next(), s = structs.current()) {
    // A client listed twice: a peer keeps only the structs of its last section.
    if (structs.section() != section) {
      section = structs.section();
      // A new section resets its client's list, so when a client appears twice only the structs of
      // its last section remain.
      refs[s->id.client] = ClientRefs{};
    }
    // References to the struct's own client point back in time; anything else is forged.
    if (s->kind == Struct::Kind::Item) {
      // A reference is accepted when it is absent, names another client, or has an earlier clock.
      // Struct (5, 10) with origin (5, 12) is rejected.
      const auto backwards = [&](const std::optional<Id>& id) {
        return !id || id->client != s->id.client || id->clock < s->id.clock;
      };
      const Id* parent_id = std::get_if<Id>(&s->parent);
      if (!backwards(s->origin) || !backwards(s->right_origin) ||
          (parent_id != nullptr && !backwards(*parent_id)))
        throw DecodeError("item refers to a later struct of its own client");
    }
    Item* item = doc.new_item();
    item->id = s->id;
    item->length = s->length;
    item->gc = s->kind == Struct::Kind::Gc;
    item->skip = s->kind == Struct::Kind::Skip;
    if (s->kind == Struct::Kind::Item) {
      item->origin = s->origin;
      item->right_origin = s->right_origin;
      if (const auto* key = std::get_if<std::u16string>(&s->parent)) {
        // root() creates a kindless root the first time a name is seen.
        item->parent = doc.root(*key);
      } else if (const auto* id = std::get_if<Id>(&s->parent)) {
        item->parent_id = *id;
      }
      item->parent_sub = s->parent_sub;
      item->content = std::move(s->content);
      // Type content gets its own YType, with the kind and name read from the content.
      if (item->content.kind == ContentKind::Type) {
        YType* type = doc.new_type();
        type->kind = item->content.type_ref;
        type->name = item->content.key;
        item->type = type;
      }
    }
    refs[s->id.client].refs.push_back(item);
  }
  return refs;
}

// Writes not-yet-integrated structs back as an update, as a peer keeps them pending.
Bytes write_pending(const std::map<std::uint64_t, std::vector<Item*>>& rest) {
  StructWriter writer;
  for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
    for (const Item* item : it->second) {
      Struct s;
      s.id = item->id;
      s.length = item->length;
      s.kind = item->gc ? Struct::Kind::Gc : item->skip ? Struct::Kind::Skip : Struct::Kind::Item;
      if (s.kind == Struct::Kind::Item) {
        s.origin = item->origin;
        s.right_origin = item->right_origin;
        if (item->parent_id) {
          s.parent = *item->parent_id;
        } else if (item->parent != nullptr) {
          s.parent = item->parent->root_key;
        }
        s.parent_sub = item->parent_sub;
        s.content = item->content;
      }
      writer.write(s, 0);
    }
  }
  Writer out;
  writer.finish(out);
  out.write_var_uint(0);
  return out.take();
}

// `missing` maps each client to the lowest clock still needed; `update` holds the set-aside
// structs as update bytes.
struct RestStructs {
  std::map<std::uint64_t, std::uint64_t> missing;
  Bytes update;
};

// Clients are taken from the highest id down. When a struct needs another client's struct, it is
// pushed on `stack` and that client's next struct is tried first. A need this update cannot meet
// sets aside every stacked client's remaining structs into `rest`.
std::optional<RestStructs> integrate_structs(DocumentState& doc, Transaction& tr,
                                             std::map<std::uint64_t, ClientRefs>& client_refs) {
  std::vector<std::uint64_t> ids;
  for (const auto& [client, refs] : client_refs) ids.push_back(client);
  if (ids.empty()) return std::nullopt;
  // Returns the last client in `ids` that still has structs, dropping exhausted clients on the
  // way.
  auto next_target = [&]() -> ClientRefs* {
    while (!ids.empty()) {
      ClientRefs& target = client_refs[ids.back()];
      if (target.i < target.refs.size()) return &target;
      ids.pop_back();
    }
    return nullptr;
  };
  ClientRefs* current = next_target();
  if (current == nullptr) return std::nullopt;
  std::map<std::uint64_t, std::vector<Item*>> rest;
  std::map<std::uint64_t, std::uint64_t> missing_sv;
  // Keeps the lowest needed clock per client.
  auto update_missing = [&](std::uint64_t client, std::uint64_t clock) {
    const auto at = missing_sv.find(client);
    if (at == missing_sv.end() || at->second > clock) missing_sv[client] = clock;
  };
  std::vector<Item*> stack;
  Item* head = current->refs[current->i++];
  // Caches local clocks per client; updated after each integration so that later structs of the
  // same update line up.
  std::unordered_map<std::uint64_t, std::uint64_t> state;
  // Each stacked struct was already taken with i++, so the cursor steps back one and everything
  // from there is set aside. The client is then removed, and `current` is cleared if it was that
  // client, so the loop moves on.
  auto add_stack_to_rest = [&]() {
    for (Item* item : stack) {
      const std::uint64_t client = item->id.client;
      auto at = client_refs.find(client);
      if (at != client_refs.end()) {
        ClientRefs& inapplicable = at->second;
        inapplicable.i--;
        rest[client] = std::vector<Item*>(
            inapplicable.refs.begin() + static_cast<std::ptrdiff_t>(inapplicable.i),
            inapplicable.refs.end());
        if (&inapplicable == current) current = nullptr;
        client_refs.erase(at);
      } else {
        rest[client] = {item};
      }
      ids.erase(std::remove(ids.begin(), ids.end(), client), ids.end());
    }
    stack.clear();
  };
  while (true) {
    // Skip structs are never integrated; they only fill clock ranges in updates.
    if (!head->skip) {
      auto cached = state.find(head->id.client);
      if (cached == state.end())
        cached = state.emplace(head->id.client, doc.state_of(head->id.client)).first;
      const std::uint64_t local_clock = cached->second;
      // A gap in the client's own clock. Example: local state 5 and head at clock 8 records
      // missing clock 7; read_update retries once the state passes 7.
      if (local_clock < head->id.clock) {
        stack.push_back(head);
        update_missing(head->id.client, head->id.clock - 1);
        add_stack_to_rest();
      } else {
        // Example: local clock 12 and a head at clock 10 with length 5 give offset 2, so 3 clocks
        // are integrated. A head at clock 10 with length 2 is already fully here and is skipped.
        const std::uint64_t offset = local_clock - head->id.clock;
        const std::optional<std::uint64_t> missing =
            head->gc ? std::nullopt : get_missing(doc, tr, head);
        if (missing) {
          stack.push_back(head);
          auto refs_at = client_refs.find(*missing);
          // The needed client has no unread structs in this update, so the chain waits for that
          // client's current state.
          if (refs_at == client_refs.end() || refs_at->second.i == refs_at->second.refs.size()) {
            update_missing(*missing, doc.state_of(*missing));
            add_stack_to_rest();
          } else {
            // Head stays on the stack, and the struct it depends on is integrated first.
            head = refs_at->second.refs[refs_at->second.i++];
            continue;
          }
        } else if (offset == 0 || offset < head->length) {
          if (head->gc) {
            integrate_gc(doc, head, offset);
          } else {
            integrate_item(doc, tr, head, offset);
          }
          state[head->id.client] = head->id.clock + head->length;
        }
      }
    }
    // Resumes stacked structs first, then the current client, then the next client.
    if (!stack.empty()) {
      head = stack.back();
      stack.pop_back();
    } else if (current != nullptr && current->i < current->refs.size()) {
      head = current->refs[current->i++];
    } else {
      current = next_target();
      if (current == nullptr) break;
      head = current->refs[current->i++];
    }
  }
  if (rest.empty()) return std::nullopt;
  return RestStructs{std::move(missing_sv), write_pending(rest)};
}

// Applies what it can of a delete set; returns the rest (deletes of structs not yet here).
std::optional<Bytes> read_and_apply_delete_set(DocumentState& doc, Transaction& tr,
                                               Reader& reader) {
  DeleteSet unapplied;
  // The delete set holds a client count, then for each client a range count and (clock, length)
  // pairs.
  const std::uint64_t clients = reader.read_var_uint();
  for (std::uint64_t c = 0; c < clients; ++c) {
    const std::uint64_t client = reader.read_var_uint();
    const std::uint64_t count = reader.read_var_uint();
    const std::uint64_t state = doc.state_of(client);
    for (std::uint64_t k = 0; k < count; ++k) {
      const std::uint64_t clock = reader.read_var_uint();
      const std::uint64_t clock_end = clock + reader.read_var_uint();
      // The part of a range beyond the local state is kept for later. Example: state 10 and range
      // 8 to 14 delete clocks 8 and 9 now and keep (10, 4).
      if (clock < state) {
        if (state < clock_end) add_to_delete_set(unapplied, client, state, clock_end - state);
        auto& structs = structs_of(doc, client);
        std::size_t index = find_index(structs, clock);
        Item* s = structs[index];
        // Splits so that the deletion starts exactly at `clock`.
        if (!s->is_deleted() && s->id.clock < clock) {
          structs.insert(structs.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                         split_item(doc, tr, s, clock - s->id.clock));
          index++;
        }
        while (index < structs.size()) {
          s = structs[index++];
          if (s->id.clock < clock_end) {
            if (!s->is_deleted()) {
              // Splits at the range end; the right piece lands at `index`, and the next pass stops
              // on it because it starts at clock_end.
              if (clock_end < s->id.clock + s->length)
                structs.insert(structs.begin() + static_cast<std::ptrdiff_t>(index),
                               split_item(doc, tr, s, clock_end - s->id.clock));
              delete_item(doc, tr, s);
            }
          } else {
            break;
          }
        }
      } else {
        add_to_delete_set(unapplied, client, clock, clock_end - clock);
      }
    }
  }
  if (unapplied.empty()) return std::nullopt;
  Writer out;
  // A zero struct count first, so the leftover is a complete update with no structs.
  out.write_var_uint(0);
  write_delete_set(out, unapplied);
  return out.take();
}

// Clients whose lists are empty are left out.
std::map<std::uint64_t, std::uint64_t> state_vector_of(const DocumentState& doc) {
  std::map<std::uint64_t, std::uint64_t> sv;
  for (const auto& [client, structs] : doc.clients)
    if (!structs.empty()) sv[client] = structs.back()->id.clock + structs.back()->length;
  return sv;
}

void read_update(DocumentState& doc, Transaction& tr, std::string_view update);

void transact(DocumentState& doc, bool local, const std::function<void(Transaction&)>& body);

// Joins structs[pos] into its left neighbours while they can be joined; returns how many.
std::size_t try_merge_with_lefts(std::vector<Item*>& structs, std::size_t pos) {
  // Precondition: pos > 0, since the left neighbour is read. Example: pos 5 with two joins leaves
  // i at 3, erases indices 4 and 5, and structs[3] has absorbed both.
  std::size_t i = pos;
  Item* right = structs[pos];
  Item* left = structs[pos - 1];
  while (i > 0) {
    bool merged = false;
    // Gc ranges join by adding lengths. Items must also be contiguous, linked as neighbours and
    // share origins, so the joined item reads as one run to a peer.
    if (left->is_deleted() == right->is_deleted() && left->gc == right->gc) {
      if (left->gc) {
        left->length += right->length;
        merged = true;
      } else if (left->content.kind == right->content.kind && right->origin == left->last_id() &&
                 left->right == right && left->right_origin == right->right_origin &&
                 left->id.client == right->id.client &&
                 left->id.clock + left->length == right->id.clock &&
                 left->deleted == right->deleted && left->content.merge_with(right->content)) {
        left->right = right->right;
        if (left->right != nullptr) left->right->left = left;
        left->length += right->length;
        merged = true;
        // If the absorbed item was its key's value, the entry moves to the item that absorbed it.
        if (right->parent_sub && right->parent != nullptr &&
            right->parent->map.get(*right->parent_sub) == right)
          right->parent->map.set(*right->parent_sub, left);
      }
    }
    if (!merged) break;
    right = left;
    --i;
    left = i > 0 ? structs[i - 1] : nullptr;
  }
  const std::size_t merged_count = pos - i;
  if (merged_count > 0)
    structs.erase(structs.begin() + static_cast<std::ptrdiff_t>(pos + 1 - merged_count),
                  structs.begin() + static_cast<std::ptrdiff_t>(pos + 1));
  return merged_count;
}

// Ranges are walked from last to first. Deleted items keep their place with Deleted content, while
// the items inside a deleted type become gc ranges.
void try_gc_delete_set(DocumentState& doc, const DeleteSet& ds) {
  for (const auto& [client, ranges] : ds) {
    auto& structs = structs_of(doc, client);
    for (std::size_t di = ranges.size(); di-- > 0;) {
      const DeleteRange& range = ranges[di];
      const std::uint64_t end = range.clock + range.length;
      for (std::size_t si = find_index(structs, range.clock);
           si < structs.size() && structs[si]->id.clock < end; ++si) {
        Item* s = structs[si];
        if (!s->gc && s->deleted) gc_item(doc, s, false);
      }
    }
  }
}

// Starts one past the last struct touching the range, clamped to the last index. Each step jumps
// past whatever it joined and stops at the first struct before range.clock.
void try_merge_delete_set(DocumentState& doc, const DeleteSet& ds) {
  for (const auto& [client, ranges] : ds) {
    auto& structs = structs_of(doc, client);
    for (std::size_t di = ranges.size(); di-- > 0;) {
      const DeleteRange& range = ranges[di];
      auto si = static_cast<std::int64_t>(
          std::min(structs.size() - 1, 1 + find_index(structs, range.clock + range.length - 1)));
      while (si > 0 && structs[static_cast<std::size_t>(si)]->id.clock >= range.clock)
        si -= 1 + static_cast<std::int64_t>(
                      try_merge_with_lefts(structs, static_cast<std::size_t>(si)));
    }
  }
}

// Calls `f` on every struct in [clock, clock + length) of `structs`, splitting at the ends.
void iterate_structs(DocumentState& doc, Transaction& tr, std::vector<Item*>& structs,
                     std::uint64_t clock, std::uint64_t length,
                     const std::function<void(Item*)>& f) {
  // An empty range visits nothing.
  if (length == 0) return;
  const std::uint64_t end = clock + length;
  std::size_t index = find_index_clean_start(doc, tr, structs, clock);
  Item* s;
  do {
    s = structs[index++];
    // Splitting at `end` as well keeps `f` to structs inside [clock, end).
    if (end < s->id.clock + s->length) find_index_clean_start(doc, tr, structs, end);
    f(s);
  } while (index < structs.size() && structs[index]->id.clock < end);
}

using Attributes = std::vector<std::pair<std::u16string, const JsValue*>>;

const JsValue* attribute(const Attributes& attrs, const std::u16string& key) {
  for (const auto& [k, v] : attrs)
    if (k == key) return v;
  return nullptr;
}

// An existing key keeps its position, so the list stays in first-set order.
void set_attribute(Attributes& attrs, const std::u16string& key, const JsValue* value) {
  for (auto& [k, v] : attrs)
    if (k == key) {
      v = value;
      return;
    }
  attrs.emplace_back(key, value);
}

void remove_attribute(Attributes& attrs, const std::u16string& key) {
  attrs.erase(
      std::remove_if(attrs.begin(), attrs.end(), [&](const auto& e) { return e.first == key; }),
      attrs.end());
}

// A missing value, null and undefined all count as nullish here.
bool is_null_value(const JsValue* v) {
  return v == nullptr || v->kind == JsValue::Kind::Null || v->kind == JsValue::Kind::Undefined;
}

// JavaScript's === on attribute values: primitives by value, objects by identity.
bool strictly_equal(const JsValue* a, const JsValue* b) {
  // Two nullish values are equal unless one is undefined and the other is not. nullptr against
  // Null is true; Null against Undefined is false.
  if (is_null_value(a) || is_null_value(b)) {
    const bool a_undef = a != nullptr && a->kind == JsValue::Kind::Undefined;
    const bool b_undef = b != nullptr && b->kind == JsValue::Kind::Undefined;
    return is_null_value(a) && is_null_value(b) && a_undef == b_undef;
  }
  if (a->kind != b->kind) return false;
  switch (a->kind) {
    case JsValue::Kind::Boolean:
      return a->boolean == b->boolean;
    case JsValue::Kind::Number:
      return a->number == b->number;
    case JsValue::Kind::BigInt:
      return a->bigint == b->bigint;
    case JsValue::Kind::String:
      return a->string == b->string;
    default:
      return a == b;
  }
}

// `?? null` of a lookup: a missing key reads as null.
const JsValue* or_null(const JsValue* v) {
  // One shared null, so a missing key compares like an explicit null.
  static const JsValue kNull = JsValue::null();
  return v == nullptr ? &kNull : v;
}

// A null mark removes the attribute; any other value is stored as a pointer into the mark's
// content, which must outlive the list.
void update_current_attributes(Attributes& attrs, const Content& format) {
  if (format.value.kind == JsValue::Kind::Null) {
    remove_attribute(attrs, format.key);
  } else {
    set_attribute(attrs, format.key, &format.value);
  }
}

bool is_format(const Item* item) {
  return !item->gc && item->content.kind == ContentKind::Format;
}

// The first pass finds, in the run of uncountable or deleted items starting at `start`, the last
// live mark for each key. The second pass deletes a live mark when a later mark of the same key
// overrides it, or when it sets the value already in force at `start`. Returns the number deleted.
std::size_t cleanup_formatting_gap(DocumentState& doc, Transaction& tr, Item* start, Item* curr,
                                   const Attributes& start_attributes,
                                   Attributes& curr_attributes) {
  Item* end = start;
  std::vector<std::pair<std::u16string, const Content*>> end_formats;
  while (end != nullptr && (!end->countable() || end->deleted)) {
    if (!end->deleted && is_format(end)) {
      bool found = false;
      for (auto& [k, v] : end_formats)
        if (k == end->content.key) {
          v = &end->content;
          found = true;
        }
      if (!found) end_formats.emplace_back(end->content.key, &end->content);
    }
    end = end->right;
  }
  std::size_t cleanups = 0;
  bool reached_curr = false;
  while (start != end) {
    // Only marks before `curr` feed curr_attributes, since they are what is in force at curr.
    if (curr == start) reached_curr = true;
    if (!start->deleted && is_format(start)) {
      const Content& content = start->content;
      const JsValue* start_value = or_null(attribute(start_attributes, content.key));
      const Content* end_format = nullptr;
      for (const auto& [k, v] : end_formats)
        if (k == content.key) end_format = v;
      if (end_format != &content || strictly_equal(start_value, &content.value)) {
        delete_item(doc, tr, start);
        cleanups++;
        // If the deleted mark had given curr its value, curr goes back to the value in force at
        // start.
        if (!reached_curr &&
            strictly_equal(or_null(attribute(curr_attributes, content.key)), &content.value) &&
            !strictly_equal(start_value, &content.value)) {
          if (start_value->kind == JsValue::Kind::Null) {
            remove_attribute(curr_attributes, content.key);
          } else {
            set_attribute(curr_attributes, content.key, start_value);
          }
        }
      }
      if (!reached_curr && !start->deleted) update_current_attributes(curr_attributes, content);
    }
    start = start->right;
  }
  return cleanups;
}

// Moves to the far end of the run of deleted or uncountable items after `item`, then walks left
// through it. Each live mark whose key was already seen further right is deleted, so only the
// rightmost mark per key remains.
void cleanup_contextless_formatting_gap(DocumentState& doc, Transaction& tr, Item* item) {
  while (item != nullptr && item->right != nullptr &&
         (item->right->deleted || !item->right->countable()))
    item = item->right;
  std::unordered_set<std::u16string> keys;
  while (item != nullptr && (item->deleted || !item->countable())) {
    if (!item->deleted && is_format(item)) {
      if (!keys.insert(item->content.key).second) delete_item(doc, tr, item);
    }
    item = item->left;
  }
}

// Walks the whole list: marks update the current attributes, and each live non-mark item closes a
// gap, which is cleaned against the attributes in force at its start.
void cleanup_text_formatting(DocumentState& doc, Transaction& tr, YType* type) {
  Item* start = type->start;
  Item* end = type->start;
  Attributes start_attributes;
  Attributes current_attributes;
  while (end != nullptr) {
    if (!end->deleted) {
      if (is_format(end)) {
        update_current_attributes(current_attributes, end->content);
      } else {
        cleanup_formatting_gap(doc, tr, start, end, start_attributes, current_attributes);
        start_attributes = current_attributes;
        start = end;
      }
    }
    end = end->right;
  }
}

void cleanup_text_after_transaction(DocumentState& doc, Transaction& tr) {
  std::vector<YType*> full_cleanup;
  auto add_full = [&](YType* t) {
    if (std::find(full_cleanup.begin(), full_cleanup.end(), t) == full_cleanup.end())
      full_cleanup.push_back(t);
  };
  // Types that gained live format marks in this transaction get a full clean-up.
  for (const auto& [client, after_clock] : tr.after_state) {
    const auto before = tr.before_state.find(client);
    const std::uint64_t clock = before == tr.before_state.end() ? 0 : before->second;
    if (after_clock == clock) continue;
    // A peer passes the end clock where a length belongs; the range only runs further.
    iterate_structs(doc, tr, structs_of(doc, client), clock, after_clock, [&](Item* item) {
      if (!item->is_deleted() && is_format(item)) add_full(item->parent);
    });
  }
  // At clean-up time no transaction is open, so this opens a new local one. It is queued in
  // cleanups and cleaned later by the loop in transact. Being local, it does not trigger
  // formatting clean-up again.
  transact(doc, true, [&](Transaction& t) {
    for (const std::uint64_t client : tr.delete_order) {
      const auto& ranges = tr.delete_set.at(client);
      auto found = doc.clients.find(client);
      if (found == doc.clients.end() || found->second.empty()) continue;
      auto& structs = found->second;
      const std::uint64_t state = structs.back()->id.clock + structs.back()->length;
      for (const DeleteRange& range : ranges) {
        // The delete set was sorted and merged in cleanup_transaction, so once a range starts past
        // the client's state, all later ones do too.
        if (range.clock >= state) break;
        // Splits made here go to the outer transaction, whose merge pass still runs after this
        // clean-up.
        iterate_structs(doc, tr, structs, range.clock, range.length, [&](Item* item) {
          if (item->gc || item->parent == nullptr || !item->parent->has_formatting) return;
          if (std::find(full_cleanup.begin(), full_cleanup.end(), item->parent) !=
              full_cleanup.end())
            return;
          // A deleted mark can change formatting anywhere after it, so its whole type is cleaned;
          // other deletes only need the marks around the gap.
          if (is_format(item)) {
            add_full(item->parent);
          } else {
            cleanup_contextless_formatting_gap(doc, t, item);
          }
        });
      }
    }
    for (YType* text : full_cleanup) cleanup_text_formatting(doc, t, text);
  });
}

void cleanup_transaction(DocumentState& doc, Transaction& tr) {
  // The steps that follow rely on ranges in clock order, with no overlaps.
  sort_and_merge(tr.delete_set);
  tr.after_state = state_vector_of(doc);
  for (YType* type : tr.changed) {
    // Changes to deleted types do not call for formatting clean-up.
    if (type->item != nullptr && type->item->deleted) continue;
    if (!tr.local && type->is_text() && type->has_formatting) tr.need_formatting_cleanup = true;
  }
  if (tr.need_formatting_cleanup) cleanup_text_after_transaction(doc, tr);
  try_gc_delete_set(doc, tr.delete_set);
  try_merge_delete_set(doc, tr.delete_set);
  for (const auto& [client, clock] : tr.after_state) {
    const auto before = tr.before_state.find(client);
    const std::uint64_t before_clock = before == tr.before_state.end() ? 0 : before->second;
    if (before_clock == clock) continue;
    auto& structs = structs_of(doc, client);
    // Starts at the struct holding the old state, but at index 1 or later, because a join needs a
    // left neighbour. Going from the end down lets new structs join each other and the struct
    // before them.
    const auto first =
        static_cast<std::int64_t>(std::max<std::size_t>(find_index(structs, before_clock), 1));
    for (auto i = static_cast<std::int64_t>(structs.size()) - 1; i >= first;)
      i -=
          1 + static_cast<std::int64_t>(try_merge_with_lefts(structs, static_cast<std::size_t>(i)));
  }
  // Tries first to join the split piece's right neighbour into it. If more than one join happened,
  // the piece itself has already joined its left; otherwise it tries joining its left directly.
  for (std::size_t i = tr.merge_structs.size(); i-- > 0;) {
    const Id id = tr.merge_structs[i]->id;
    auto& structs = structs_of(doc, id.client);
    const std::size_t pos = find_index(structs, id.clock);
    if (pos + 1 < structs.size() && try_merge_with_lefts(structs, pos + 1) > 1) continue;
    if (pos > 0) try_merge_with_lefts(structs, pos);
  }
}

// A nested call runs inside the open transaction. Only the outermost call cleans up, so clean-up
// sees all the changes at once.
void transact(DocumentState& doc, bool local, const std::function<void(Transaction&)>& body) {
  if (doc.transaction != nullptr) {
    body(*doc.transaction);
    return;
  }
  auto owned = std::make_unique<Transaction>();
  Transaction* tr = owned.get();
  tr->local = local;
  tr->before_state = state_vector_of(doc);
  doc.transaction = tr;
  doc.cleanups.push_back(std::move(owned));
  // True only when no other transaction is waiting for clean-up, counting the one just pushed.
  const bool first = doc.cleanups.size() == 1;
  try {
    body(*tr);
  } catch (...) {
    doc.transaction = nullptr;
    // On failure, the outermost call discards every queued transaction, its own included.
    if (first) doc.cleanups.clear();
    throw;
  }
  doc.transaction = nullptr;
  if (!first) return;
  // Clean-ups may open further transactions; they are cleaned up in turn.
  for (std::size_t i = 0; i < doc.cleanups.size(); ++i) cleanup_transaction(doc, *doc.cleanups[i]);
  doc.cleanups.clear();
}

void read_update(DocumentState& doc, Transaction& tr, std::string_view update) {
  Reader reader(update);
  auto refs = read_client_struct_refs(doc, reader);
  std::optional<RestStructs> rest = integrate_structs(doc, tr, refs);
  bool retry = false;
  if (doc.pending_structs) {
    // Retries once some client's state has passed the clock its pending structs wait for. Example:
    // missing {9: 4} and state_of(9) now 5.
    for (const auto& [client, clock] : doc.pending_missing)
      if (clock < doc.state_of(client)) {
        retry = true;
        break;
      }
    if (rest) {
      for (const auto& [client, clock] : rest->missing) {
        const auto at = doc.pending_missing.find(client);
        if (at == doc.pending_missing.end() || at->second > clock)
          doc.pending_missing[client] = clock;
      }
      std::vector<std::string_view> parts = {*doc.pending_structs, rest->update};
      doc.pending_structs = merge_updates(parts);
    }
  } else if (rest) {
    doc.pending_structs = std::move(rest->update);
    doc.pending_missing = std::move(rest->missing);
  }
  std::optional<Bytes> ds_rest = read_and_apply_delete_set(doc, tr, reader);
  if (doc.pending_deletes) {
    // The reader reads a copy, so the member can be reassigned below.
    const Bytes pending = *doc.pending_deletes;
    Reader pending_reader(pending);
    // Skips the zero struct count at the front of the stored update.
    pending_reader.read_var_uint();
    std::optional<Bytes> ds_rest2 = read_and_apply_delete_set(doc, tr, pending_reader);
    if (ds_rest && ds_rest2) {
      std::vector<std::string_view> parts = {*ds_rest, *ds_rest2};
      doc.pending_deletes = merge_updates(parts);
    } else {
      doc.pending_deletes = ds_rest ? ds_rest : ds_rest2;
    }
  } else {
    doc.pending_deletes = ds_rest;
  }
  if (retry) {
    // Copied before the reset, which would otherwise free the bytes the recursive read uses; that
    // call may store new pending structs.
    const Bytes pending = *doc.pending_structs;
    doc.pending_structs.reset();
    doc.pending_missing.clear();
    read_update(doc, tr, pending);
  }
}

}  // namespace

// Linear search by name. A root named for the first time is created without a kind, and shares
// keeps roots in the order first seen.
YType* DocumentState::root(const std::u16string& name) {
  for (const auto& [key, type] : shares)
    if (key == name) return type;
  YType* type = new_type();
  type->root_key = name;
  shares.emplace_back(name, type);
  return type;
}

// The next clock expected from the client, or 0 if it has none. A last struct at clock 7 with
// length 2 gives 9.
std::uint64_t DocumentState::state_of(std::uint64_t client) const {
  const auto at = clients.find(client);
  if (at == clients.end() || at->second.empty()) return 0;
  return at->second.back()->id.clock + at->second.back()->length;
}

void apply_update(Document& doc, std::string_view update) {
  // Validation comes before the transaction, so malformed bytes throw before any state changes.
  validate_update(update);
  DocumentState& state = doc.state();
  // Remote transaction, so rich-text roots with formatting get the clean-up in
  // cleanup_transaction.
  transact(state, false, [&](Transaction& tr) { read_update(state, tr, update); });
}

void declare_root(Document& doc, std::string_view name, TypeRef kind) {
  YType* type = doc.state().root(utf8_to_utf16(name));
  // Only the first declaration sets the kind; a later one with another kind changes nothing.
  if (!type->kind) {
    type->kind = kind;
    // A peer builds a fresh typed object here, which starts without formatting seen.
    type->has_formatting = false;
  }
}

}  // namespace brisklane::collab
