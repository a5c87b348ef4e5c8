// Rules on fragment definitions and their use: names, type conditions, use, cycles.
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "graphql/validation/validator.hpp"

namespace gql::detail::validation {

// A repeated name is reported against its first definition. Every definition, repeated or not,
// still gets its type condition checked.
void Validator::check_fragment_definitions() {
  std::unordered_map<std::string, const Fragment*> names;
  for (const auto& f : doc_.fragments) {
    auto [it, fresh] = names.emplace(f.name, &f);
    if (!fresh) {
      error2(ValidationRule::UniqueFragmentName,
             "There can be only one fragment named " + q(f.name) + ".", it->second->loc, f.loc);
    }
    const TypeDef* t = s_.type(f.type_condition);
    if (!t) {
      error(ValidationRule::FragmentTypeKnown, "Unknown type " + q(f.type_condition) + ".", f.loc);
    } else if (!t->is_composite()) {
      error(ValidationRule::FragmentOnCompositeType,
            "Fragment " + q(f.name) + " cannot condition on non composite type " +
                q(f.type_condition) + ".",
            f.loc);
    }
  }
}

// Fragment bodies are checked once, whichever operations spread them.
void Validator::visit_fragments() {
  // Fragments with a repeated name share one usage entry, so the usages of both bodies are merged
  // under that name.
  for (auto& f : doc_.fragments) {
    const TypeDef* t = s_.type(f.type_condition);
    // Variables and spreads found in this body are recorded against the fragment. Each operation
    // that reaches it picks them up.
    current_ = &fragment_usage_[f.name];
    check_directives(f.directives, "FRAGMENT_DEFINITION");
    // An unknown or non-composite type condition skips the body, but its directives are still
    // checked.
    if (t && t->is_composite()) visit(f.selection, t);
  }
}

void Validator::collect_fragments(const Usage& usage, std::set<std::string>& reached) {
  for (const auto& n : usage.spreads) {
    // Unknown names are skipped, and a name already reached is not expanded again, which ends
    // cycles.
    if (!doc_.fragment_index.count(n) || !reached.insert(n).second) continue;
    collect_fragments(fragment_usage_[n], reached);
  }
}

void Validator::check_fragment_use() {
  for (const auto& f : doc_.fragments) {
    // Only fragments reached from an operation with a schema root are marked used.
    if (!used_fragments_.count(f.name)) {
      error(ValidationRule::FragmentUsed, "Fragment " + q(f.name) + " is never used.", f.loc);
    }
  }
  // Cycles: depth-first search over fragment spreads.
  std::unordered_map<std::string, int> state;  // 0 new, 1 on stack, 2 done
  std::vector<std::string> stack;
  std::function<void(const std::string&)> dfs = [&](const std::string& n) {
    state[n] = 1;
    stack.push_back(n);
    for (const auto& next : fragment_usage_[n].spreads) {
      auto f = doc_.fragment_index.find(next);
      if (f == doc_.fragment_index.end()) continue;
      // A spread to a fragment still on the stack closes a cycle. For A→B→A, the stack is [A, B]
      // and the message reads "Cannot spread fragment "A" within itself via "B".".
      if (state[next] == 1) {
        std::string via;
        auto start = std::find(stack.begin(), stack.end(), next);
        for (auto it = start + 1; it != stack.end(); ++it) {
          via += (via.empty() ? "" : ", ") + q(*it);
        }
        // The error points at the definition of the fragment that closes the cycle. A direct
        // self-spread has an empty `via` and ends with a full stop.
        error(ValidationRule::NoFragmentCycles,
              "Cannot spread fragment " + q(next) + " within itself" +
                  (via.empty() ? "." : " via " + via + "."),
              f->second->loc);
      } else if (state[next] == 0) {
        dfs(next);
      }
    }
    stack.pop_back();
    state[n] = 2;
  };
  for (const auto& f : doc_.fragments) {
    // Each fragment not yet reached starts a new search, so a cycle is reported only where its
    // back edge is first met.
    if (state[f.name] == 0) dfs(f.name);
  }
}

void Validator::visit_fragment_spread(const Selection& sel, const TypeDef* parent) {
  check_directives(sel.directives, "FRAGMENT_SPREAD");
  // The spread is recorded even when the fragment is unknown. collect_fragments and the cycle
  // search skip unknown names.
  current_->spreads.push_back(sel.name);
  auto f = doc_.fragment_index.find(sel.name);
  if (f == doc_.fragment_index.end()) {
    error(ValidationRule::FragmentKnown, "Unknown fragment " + q(sel.name) + ".", sel.loc);
    return;
  }
  const TypeDef* t = s_.type(f->second->type_condition);
  // A fragment with an unknown or non-composite condition is not tested here, because
  // check_fragment_definitions reports it.
  if (t && t->is_composite() && !overlap(parent, t)) {
    error(ValidationRule::FragmentSpreadPossible,
          "Fragment " + q(sel.name) + " cannot be spread here as objects of type " +
              q(parent->name) + " can never be of type " + q(t->name) + ".",
          sel.loc);
  }
}

void Validator::visit_inline_fragment(Selection& sel, const TypeDef* parent) {
  check_directives(sel.directives, "INLINE_FRAGMENT");
  const TypeDef* t = parent;
  if (!sel.type_condition.empty()) {
    t = s_.type(sel.type_condition);
    if (!t) {
      error(ValidationRule::FragmentTypeKnown, "Unknown type " + q(sel.type_condition) + ".",
            sel.loc);
      // An unknown or non-composite condition leaves the body unvisited. A condition that does not
      // overlap still has its body visited.
      return;
    }
    if (!t->is_composite()) {
      error(ValidationRule::FragmentOnCompositeType,
            "Fragment cannot condition on non composite type " + q(sel.type_condition) + ".",
            sel.loc);
      return;
    }
    if (!overlap(parent, t)) {
      error(ValidationRule::FragmentSpreadPossible,
            "Fragment cannot be spread here as objects of type " + q(parent->name) +
                " can never be of type " + q(t->name) + ".",
            sel.loc);
    }
  }
  visit(sel.selection, t);
}

// Whether some object can be of both types.
bool Validator::overlap(const TypeDef* a, const TypeDef* b) const {
  // The same type always overlaps with itself. Otherwise an object stands for itself and an
  // abstract type for its possible types; for example, an interface with possible types User and
  // Post overlaps object User.
  if (a == b) return true;
  auto possible = [&](const TypeDef* t) {
    std::unordered_set<std::string> out;
    if (t->kind == TypeKind::Object) {
      out.insert(t->name);
    } else {
      out = t->possible_types;
    }
    return out;
  };
  auto pa = possible(a);
  for (const auto& n : possible(b)) {
    if (pa.count(n)) return true;
  }
  return false;
}

}  // namespace gql::detail::validation
