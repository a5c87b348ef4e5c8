// Rules on the document as a whole and on each operation: names, roots, subscriptions, depth.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "graphql/validation/validator.hpp"

namespace gql::detail::validation {

// Operations are checked in document order, and a repeated name is reported against its first use.
// Each anonymous operation is reported whenever the document holds more than one operation.
void Validator::check_operation_names() {
  std::unordered_map<std::string, const Operation*> names;
  for (const auto& op : doc_.operations) {
    if (op.name.empty()) {
      if (doc_.operations.size() > 1) {
        error(ValidationRule::LoneAnonymousOperation,
              "This anonymous operation must be the only defined operation.", op.loc);
      }
      continue;
    }
    auto [it, fresh] = names.emplace(op.name, &op);
    if (!fresh) {
      error2(ValidationRule::UniqueOperationName,
             "There can be only one operation named " + q(op.name) + ".", it->second->loc, op.loc);
    }
  }
}

// The order matters here. current_ must point at this operation's usage before directives and
// selections record variables and spreads. Fragments can only be collected after visit has
// recorded the spreads.
void Validator::check_operation(Operation& op) {
  const char* kind = op.type == OperationType::Query      ? "queries"
                     : op.type == OperationType::Mutation ? "mutations"
                                                          : "subscriptions";
  const TypeDef* root = s_.root(op.type);
  Usage& usage = operation_usage_[&op];
  current_ = &usage;
  check_directives(op.directives, op.type == OperationType::Query      ? "QUERY"
                                  : op.type == OperationType::Mutation ? "MUTATION"
                                                                       : "SUBSCRIPTION");
  std::unordered_map<std::string, const VariableDef*> defined;
  // Variable definitions are checked even when the schema has no root for this operation type.
  check_variable_definitions(op, defined);
  if (!root) {
    error(ValidationRule::OperationRootKnown,
          std::string("Schema is not configured for ") + kind + ".", op.loc);
    // Without a root, the selections, variable usages and fragment reachability are skipped.
    // Fragments spread only from such operations are later reported as unused.
    return;
  }
  visit(op.selection, root);
  std::set<std::string> reached;
  collect_fragments(usage, reached);
  // used_fragments_ builds up across all operations for check_fragment_use, which run calls last.
  for (const std::string& n : reached) used_fragments_.insert(n);
  check_variable_usages(op, usage, reached, defined);
  if (op.type == OperationType::Subscription) check_subscription_root(op, root);

  // A max_depth of zero turns the depth check off.
  if (limits_.max_depth) {
    std::set<std::string> visiting;
    std::size_t depth = depth_of(op.selection, visiting);
    if (depth > limits_.max_depth) {
      error(ValidationRule::DepthLimit,
            "Query is nested too deeply: depth " + std::to_string(depth) +
                " exceeds the maximum of " + std::to_string(limits_.max_depth) + ".",
            op.loc);
    }
  }
}

void Validator::check_subscription_root(const Operation& op, const TypeDef* root) {
  std::vector<FieldInContext> fields;
  std::set<std::string> seen;
  // collect flattens inline fragments and spreads, so a field selected through a fragment counts
  // as top level.
  collect(op.selection, root, fields, seen);
  std::set<std::string> keys;
  for (const auto& f : fields) keys.insert(f.sel->key());
  // Fields are counted by response key, so two selections under one alias count once. An empty
  // selection also fails because zero keys is not one.
  if (keys.size() != 1) {
    error(ValidationRule::SingleSubscriptionRoot,
          op.name.empty() ? "Anonymous Subscription must select only one top level field."
                          : "Subscription " + q(op.name) + " must select only one top level field.",
          op.loc);
  }
  // An introspection field names no event source to listen to.
  for (const auto& f : fields) {
    // rfind with position 0 is a prefix test for "__".
    if (f.sel->name.rfind("__", 0) != 0) continue;
    error(ValidationRule::NoSubscriptionIntrospection,
          op.name.empty()
              ? "Anonymous Subscription must not select an introspection top "
                "level field."
              : "Subscription " + q(op.name) + " must not select an introspection top level field.",
          f.sel->loc);
  }
}

// Each field adds one to the deepest of its children, and fragments add nothing. For example, `{ a
// { b } }` gives `a` 1 + depth({b}) = 1 + 1 = 2.
std::size_t Validator::depth_of(const SelectionSet& set, std::set<std::string>& visiting) {
  std::size_t best = 0;
  for (const auto& sel : set.items) {
    switch (sel.kind) {
      case Selection::Kind::Field:
        best = std::max(best, 1 + (sel.selection.empty() ? 0 : depth_of(sel.selection, visiting)));
        break;
      case Selection::Kind::InlineFragment:
        best = std::max(best, depth_of(sel.selection, visiting));
        break;
      case Selection::Kind::FragmentSpread: {
        // Fragments are measured once: a chain of fragments that each spread the
        // next several times must not cost exponential time.
        auto known = fragment_depth_.find(sel.name);
        if (known != fragment_depth_.end()) {
          best = std::max(best, known->second);
          break;
        }
        auto f = doc_.fragment_index.find(sel.name);
        // An unknown fragment, or one already on the current spread path, adds no depth, which
        // stops a cycle.
        if (f == doc_.fragment_index.end() || !visiting.insert(sel.name).second) break;
        std::size_t d = depth_of(f->second->selection, visiting);
        visiting.erase(sel.name);
        // The memo outlives this operation, so later operations reuse each fragment's measured
        // depth.
        fragment_depth_[sel.name] = d;
        best = std::max(best, d);
        break;
      }
    }
  }
  return best;
}

}  // namespace gql::detail::validation
