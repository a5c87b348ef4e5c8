// Rules on fields and selection sets: fields exist, leaves have no selection and objects
// one, and fields of the same response key can merge.
#include <algorithm>
#include <unordered_map>

#include "graphql/validation/validator.hpp"
#include "graphql/values.hpp"

namespace gql::detail::validation {
namespace {

// Wrappers must match layer by layer, so `[Int]` against `[Int]!` fails on List versus NonNull.
// Leaf types must have equal names. Two different composite types pass here, because
// check_conflicts compares their subfields.
bool same_shape(const TypeRef& a, const TypeRef& b, const SchemaData& schema) {
  if (a.kind != b.kind) return false;
  if (a.kind != TypeRef::Kind::Named) return same_shape(*a.of, *b.of, schema);
  if (a.name == b.name) return true;
  const TypeDef* ta = schema.type(a.name);
  const TypeDef* tb = schema.type(b.name);
  return ta && tb && ta->is_composite() && tb->is_composite();
}

// The parts are sorted, so argument order does not matter. Both `(b: 1, a: 2)` and `(a: 2, b: 1)`
// print "a:2,b:1,".
std::string print_args(const std::vector<Argument>& args) {
  std::vector<std::string> parts;
  for (const auto& a : args) parts.push_back(a.name + ":" + print_literal(a.value));
  std::sort(parts.begin(), parts.end());
  std::string s;
  for (const auto& p : parts) s += p + ",";
  return s;
}

}  // namespace

void Validator::visit(SelectionSet& set, const TypeDef* parent) {
  for (auto& sel : set.items) {
    switch (sel.kind) {
      case Selection::Kind::Field:
        visit_field(sel, parent);
        break;
      case Selection::Kind::FragmentSpread:
        visit_fragment_spread(sel, parent);
        break;
      case Selection::Kind::InlineFragment:
        visit_inline_fragment(sel, parent);
        break;
    }
  }
  // Each child selection is visited first, and the merge check runs on this set once its fields
  // have their definitions.
  check_field_names_unique_merge(set, parent);
}

void Validator::visit_field(Selection& sel, const TypeDef* parent) {
  check_directives(sel.directives, "FIELD");
  // __typename needs no schema lookup. Only its first argument is reported.
  if (sel.name == "__typename") {
    if (!sel.args.empty()) {
      error(ValidationRule::ArgumentKnown,
            "Unknown argument " + q(sel.args[0].name) + " on field " +
                q(parent->name + ".__typename") + ".",
            sel.args[0].loc);
    }
    if (!sel.selection.empty()) {
      error(ValidationRule::LeafFieldSelections,
            "Field \"__typename\" must not have a selection since type \"String!\" has no "
            "subfields.",
            sel.selection.loc);
    }
    return;
  }
  const FieldDef* def = s_.field_of(*parent, sel.name);
  if (!def) {
    error(ValidationRule::FieldKnown,
          "Cannot query field " + q(sel.name) + " on type " + q(parent->name) + ".", sel.loc);
    return;
  }
  // Introspection fields are recognised by the address of the schema's meta field definitions, not
  // by name.
  if (!limits_.introspection && (def == &s_.schema_meta_field || def == &s_.type_meta_field)) {
    error(ValidationRule::IntrospectionDisabled,
          "GraphQL introspection has been disabled, but the requested query contained the "
          "field " +
              q(sel.name) + ".",
          sel.loc);
    return;
  }
  // sel.def is set only for resolved fields. check_conflicts skips type comparison for fields
  // without it.
  sel.def = def;
  check_arguments(sel.args, def->args, "field " + q(parent->name + "." + sel.name), sel.loc,
                  "Field " + q(sel.name));
  const TypeDef* t = s_.type(named_type(*def->type));
  if (!t) return;
  // A leaf type must have no selection, and any other type must have one before its subfields are
  // visited.
  if (t->is_leaf()) {
    if (!sel.selection.empty()) {
      error(ValidationRule::LeafFieldSelections,
            "Field " + q(sel.name) + " must not have a selection since type " +
                q(type_to_string(*def->type)) + " has no subfields.",
            sel.selection.loc);
    }
    return;
  }
  if (sel.selection.empty()) {
    error(ValidationRule::LeafFieldSelections,
          "Field " + q(sel.name) + " of type " + q(type_to_string(*def->type)) +
              " must have a selection of subfields. Did you mean " + q(sel.name + " { ... }") + "?",
          sel.loc);
    return;
  }
  visit(sel.selection, t);
}

// The fields a selection set selects on `parent`, through its fragments.
void Validator::collect(const SelectionSet& set, const TypeDef* parent,
                        std::vector<FieldInContext>& out, std::set<std::string>& seen_fragments) {
  // Inline fragments without a condition keep the parent type. Unknown type conditions are skipped
  // silently.
  for (const auto& sel : set.items) {
    switch (sel.kind) {
      case Selection::Kind::Field:
        out.push_back({&sel, parent});
        break;
      case Selection::Kind::InlineFragment: {
        const TypeDef* t = sel.type_condition.empty() ? parent : s_.type(sel.type_condition);
        if (t) collect(sel.selection, t, out, seen_fragments);
        break;
      }
      case Selection::Kind::FragmentSpread: {
        auto f = doc_.fragment_index.find(sel.name);
        // `seen_fragments` lets each named fragment be expanded once per collection, which also
        // ends a cycle of spreads. Inline fragments are never deduplicated.
        if (f == doc_.fragment_index.end() || !seen_fragments.insert(sel.name).second) break;
        const TypeDef* t = s_.type(f->second->type_condition);
        if (t) collect(f->second->selection, t, out, seen_fragments);
        break;
      }
    }
  }
}

void Validator::check_field_names_unique_merge(const SelectionSet& set, const TypeDef* parent) {
  std::vector<FieldInContext> fields;
  std::set<std::string> seen;
  // Each set gets a fresh `seen`, so a fragment spread in several sets is collected in each.
  collect(set, parent, fields, seen);
  check_conflicts(fields, 0);
}

// Merging repeated fields can multiply the work at every level, so the check has a
// budget; a document that exhausts it is refused rather than checked for minutes.
bool Validator::spend(std::size_t n, Location where) {
  // The budget is shared by the whole document. For example, from 200000 a group of 10 fields
  // leaves 199990.
  if (n <= conflict_budget_) {
    conflict_budget_ -= n;
    return true;
  }
  // The error is reported once per Validator. The first failure reports it, whether or not budget
  // is left, and afterwards the budget is zero and the flag is set.
  if (conflict_budget_ != 0 || !budget_reported_) {
    error(ValidationRule::MergeBudget,
          "The document repeats fields too often to be checked; simplify its selections.", where);
    budget_reported_ = true;
  }
  // Once exhausted, the budget stays at zero, so every later merge check stops at its first call.
  conflict_budget_ = 0;
  return false;
}

void Validator::check_conflicts(const std::vector<FieldInContext>& fields, int depth) {
  // The recursion stops past 32 nested levels.
  if (fields.size() < 2 || depth > 32) return;
  if (!spend(fields.size(), fields.front().sel->loc)) return;
  std::unordered_map<std::string, std::vector<std::size_t>> by_key;
  std::vector<std::string> order;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Fields are grouped by response key, and `order` keeps groups in first-seen order so errors
    // come out in document order.
    auto& group = by_key[fields[i].sel->key()];
    if (group.empty()) order.push_back(fields[i].sel->key());
    group.push_back(i);
  }
  for (const auto& key : order) {
    const auto& group = by_key[key];
    if (group.size() < 2) continue;
    const FieldInContext& first = fields[group[0]];
    std::vector<FieldInContext> children;
    bool conflict = false;
    // Each field is compared only with the first of its group, and a group stops at its first
    // conflict.
    for (std::size_t gi = 1; gi < group.size() && !conflict; ++gi) {
      const FieldInContext& other = fields[group[gi]];
      const Selection& a = *first.sel;
      const Selection& b = *other.sel;
      // Fields under two different object types can never both apply. Their names and arguments
      // may then differ, but their return types must still have the same shape.
      bool exclusive = first.parent != other.parent && first.parent->kind == TypeKind::Object &&
                       other.parent->kind == TypeKind::Object;
      std::string reason;
      if (!exclusive && a.name != b.name) {
        reason = q(a.name) + " and " + q(b.name) + " are different fields";
      } else if (!exclusive && print_args(a.args) != print_args(b.args)) {
        reason = "they have differing arguments";
      } else if (a.def && b.def && !same_shape(*a.def->type, *b.def->type, s_)) {
        reason = "they return conflicting types " + q(type_to_string(*a.def->type)) + " and " +
                 q(type_to_string(*b.def->type));
      }
      if (!reason.empty()) {
        conflict = true;
        error2(ValidationRule::FieldsMerge,
               "Fields " + q(key) + " conflict because " + reason +
                   ". Use different aliases on the fields to fetch both if this was "
                   "intentional.",
               a.loc, b.loc);
      }
    }
    // A conflicting group is not descended into, so its subfields give no further reports.
    if (conflict) continue;
    // The subfields of every field in the group are merged into one list, so conflicts between
    // subselections of like-keyed fields are found one level down.
    for (std::size_t idx : group) {
      const FieldInContext& f = fields[idx];
      if (!f.sel->def || f.sel->selection.empty()) continue;
      const TypeDef* t = s_.type(named_type(*f.sel->def->type));
      if (!t) continue;
      std::set<std::string> seen;
      collect(f.sel->selection, t, children, seen);
      // Gathering stops once the list is larger than the budget that remains. The recursive call
      // then fails spend and reports it.
      if (children.size() > conflict_budget_) break;
    }
    check_conflicts(children, depth + 1);
  }
}

}  // namespace gql::detail::validation
