/*
 * Checks an executable document against a schema, collecting every rule violation as an Error and
 * linking each field selection it can resolve to its definition. validate builds a fresh Validator
 * whose run() first checks names, then walks each fragment body and then each operation body
 * through visit(). While walking, visit() records into the Usage that current_ points at every
 * variable use and fragment spread it meets. Each operation then combines its own Usage with that
 * of every fragment it reaches to check variable definitions, mark fragments as used, and apply
 * the subscription and depth rules. Every selection set is also flattened and checked for fields
 * that share a response key but cannot merge, under a work budget shared by the whole document,
 * and duplicate errors are dropped at the end.
 */
#include "graphql/validation.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "graphql/values.hpp"

namespace gql::detail {
namespace {

// One variable reference found inside a value, kept until the operation's definitions are known.
// type does not own its TypeRef, which lives in the schema or in directive_args_, so it must stay
// alive as long as the validator does.
struct VariableUsage {
  std::string name;
  TypeRefPtr type;        // expected type at the position
  bool location_default;  // the argument or input field has a default value
  Location loc;
};

// What one operation or fragment body refers to.
struct Usage {
  // Filled by visit and check_value while current_ points at this Usage. spreads keeps names in
  // the order they are met, with repeats and unknown names included.
  std::vector<VariableUsage> variables;
  std::vector<std::string> spreads;
};

// A field selection paired with the type it was selected on. Inside a fragment with a type
// condition, that type differs from the enclosing set's type, and the merge check compares these
// parents.
struct FieldInContext {
  const Selection* sel;
  const TypeDef* parent;
};

// Wraps a name in double quotes for messages; it escapes nothing.
std::string q(const std::string& s) {
  return "\"" + s + "\"";
}

// Whether a variable of type var may fill a position of type loc. For example, [Int!]! into [Int]:
// var's NonNull is peeled, both are lists, then Int! against Int peels again and the names match,
// so the result is true. Int into Int! is false, because a non-null position needs a non-null
// variable.
bool type_allows(const TypeRef& var, const TypeRef& loc) {
  if (loc.kind == TypeRef::Kind::NonNull) {
    return var.kind == TypeRef::Kind::NonNull && type_allows(*var.of, *loc.of);
  }
  if (var.kind == TypeRef::Kind::NonNull) return type_allows(*var.of, loc);
  if (loc.kind == TypeRef::Kind::List) {
    return var.kind == TypeRef::Kind::List && type_allows(*var.of, *loc.of);
  }
  if (var.kind == TypeRef::Kind::List) return false;
  return var.name == loc.name;
}

// Two field types have the same shape when their list and non-null wrappers match level by level.
// At the named level, equal names match, and so do any two composite types: their contents are
// compared later through their subselections.
bool same_shape(const TypeRef& a, const TypeRef& b, const SchemaData& schema) {
  if (a.kind != b.kind) return false;
  if (a.kind != TypeRef::Kind::Named) return same_shape(*a.of, *b.of, schema);
  if (a.name == b.name) return true;
  const TypeDef* ta = schema.type(a.name);
  const TypeDef* tb = schema.type(b.name);
  return ta && tb && ta->is_composite() && tb->is_composite();
}

// A canonical argument string that ignores order: (b: 1, a: 2) gives "a:2,b:1,", the same as (a:
// 2, b: 1).
std::string print_args(const std::vector<Argument>& args) {
  std::vector<std::string> parts;
  for (const auto& a : args) parts.push_back(a.name + ":" + print_literal(a.value));
  std::sort(parts.begin(), parts.end());
  std::string s;
  for (const auto& p : parts) s += p + ",";
  return s;
}

// Holds the state of one validation run, so a new Validator is needed for each document.
class Validator {
 public:
  Validator(const SchemaData& schema, Document& doc, const ValidationLimits& limits)
      : s_(schema), doc_(doc), limits_(limits) {
    // The argument list shared by @skip and @include, a single required if: Boolean!, so
    // check_directives both type-checks it and reports it when missing.
    auto boolean = make_non_null(make_named("Boolean"));
    InputValueDef if_arg;
    if_arg.name = "if";
    if_arg.type = boolean;
    directive_args_ = {if_arg};
  }

  std::vector<Error> run() {
    check_operation_names();
    check_fragment_definitions();
    // Fragments are walked before operations so that fragment_usage_ is complete when
    // check_operation follows spreads. A fragment whose type condition is unknown or not composite
    // gets its directives checked, but its body is not visited.
    for (auto& f : doc_.fragments) {
      const TypeDef* t = s_.type(f.type_condition);
      current_ = &fragment_usage_[f.name];
      check_directives(f.directives, "FRAGMENT_DEFINITION");
      if (t && t->is_composite()) visit(f.selection, t);
    }
    // check_fragment_use must come after every operation, because used_fragments_ is filled by
    // check_operation.
    for (auto& op : doc_.operations) check_operation(op);
    check_fragment_use();
    // Rules can reach one fault along several paths; report it once.
    std::vector<Error> unique;
    // Two errors count as the same when their message and first location match, so the first one
    // reported is kept.
    std::set<std::tuple<std::string, int, int>> seen;
    for (auto& e : errors_) {
      // An error without locations is keyed at a default Location.
      Location l = e.locations.empty() ? Location{} : e.locations[0];
      if (seen.insert({e.message, l.line, l.column}).second) unique.push_back(std::move(e));
    }
    return unique;
  }

 private:
  void error(std::string message, Location loc) {
    errors_.push_back({std::move(message), {loc}, nullptr, nullptr});
  }
  // The two locations go first occurrence, then the conflicting one.
  void error2(std::string message, Location a, Location b) {
    errors_.push_back({std::move(message), {a, b}, nullptr, nullptr});
  }

  // ---- documents ----
  void check_operation_names() {
    std::unordered_map<std::string, const Operation*> names;
    for (const auto& op : doc_.operations) {
      // When a document holds more than one operation, each anonymous operation gets its own
      // error.
      if (op.name.empty()) {
        if (doc_.operations.size() > 1) {
          error("This anonymous operation must be the only defined operation.", op.loc);
        }
        continue;
      }
      // The first operation of a name is kept in the map, and every later duplicate is reported
      // together with that first one's location.
      auto [it, fresh] = names.emplace(op.name, &op);
      if (!fresh) {
        error2("There can be only one operation named " + q(op.name) + ".", it->second->loc,
               op.loc);
      }
    }
  }

  void check_fragment_definitions() {
    std::unordered_map<std::string, const Fragment*> names;
    for (const auto& f : doc_.fragments) {
      // A duplicate is reported, but both definitions stay in doc_.fragments and each one still
      // has its type condition checked.
      auto [it, fresh] = names.emplace(f.name, &f);
      if (!fresh) {
        error2("There can be only one fragment named " + q(f.name) + ".", it->second->loc, f.loc);
      }
      const TypeDef* t = s_.type(f.type_condition);
      if (!t) {
        error("Unknown type " + q(f.type_condition) + ".", f.loc);
      } else if (!t->is_composite()) {
        error("Fragment " + q(f.name) + " cannot condition on non composite type " +
                  q(f.type_condition) + ".",
              f.loc);
      }
    }
  }

  void check_operation(Operation& op) {
    const char* kind = op.type == OperationType::Query      ? "queries"
                       : op.type == OperationType::Mutation ? "mutations"
                                                            : "subscriptions";
    const TypeDef* root = s_.root(op.type);
    Usage& usage = operation_usage_[&op];
    current_ = &usage;
    // check_directives accepts only FIELD, FRAGMENT_SPREAD and INLINE_FRAGMENT, so any directive
    // on an operation or on a variable definition is reported.
    check_directives(op.directives, op.type == OperationType::Query      ? "QUERY"
                                    : op.type == OperationType::Mutation ? "MUTATION"
                                                                         : "SUBSCRIPTION");
    // Variable definitions.
    std::unordered_map<std::string, const VariableDef*> defined;
    for (const auto& v : op.variables) {
      check_directives(v.directives, "VARIABLE_DEFINITION");
      // After a duplicate, only the first definition takes part in the use checks below.
      if (!defined.emplace(v.name, &v).second) {
        error("There can be only one variable named " + q("$" + v.name) + ".", v.loc);
        continue;
      }
      const TypeDef* t = s_.type(named_type(*v.type));
      if (!t) {
        error("Unknown type " + q(named_type(*v.type)) + ".", v.type->loc);
        continue;
      }
      if (!t->is_input()) {
        error("Variable " + q("$" + v.name) + " cannot be non-input type " +
                  q(type_to_string(*v.type)) + ".",
              v.type->loc);
        continue;
      }
      if (v.has_default) {
        std::string err;
        // The default literal must coerce to the declared type; err carries the coercion's own
        // reason.
        if (!coerce_literal(s_, *v.type, v.default_value, nullptr, err)) {
          error("Variable " + q("$" + v.name) + " of type " + q(type_to_string(*v.type)) +
                    " has invalid default value " + print_literal(v.default_value) + ". " + err,
                v.default_value.loc);
        }
      }
    }
    // Without a root type the body is never visited, so this operation gets no variable-use,
    // subscription or depth errors.
    if (!root) {
      error(std::string("Schema is not configured for ") + kind + ".", op.loc);
      return;
    }
    visit(op.selection, root);

    // Variables used across the operation and the fragments it reaches.
    std::vector<const VariableUsage*> uses;
    for (const auto& u : usage.variables) uses.push_back(&u);
    std::set<std::string> reached;
    // reached holds every fragment this operation reaches through spreads, directly or
    // transitively; the variables used in their bodies count as used by this operation.
    collect_fragments(usage, reached);
    for (const auto& name : reached) {
      for (const auto& u : fragment_usage_[name].variables) uses.push_back(&u);
    }
    for (const std::string& n : reached) used_fragments_.insert(n);
    std::unordered_set<std::string> used;
    for (const VariableUsage* u : uses) {
      used.insert(u->name);
      auto it = defined.find(u->name);
      if (it == defined.end()) {
        error(op.name.empty() ? "Variable " + q("$" + u->name) + " is not defined."
                              : "Variable " + q("$" + u->name) + " is not defined by operation " +
                                    q(op.name) + ".",
              u->loc);
        continue;
      }
      const VariableDef& def = *it->second;
      const TypeRef* var_type = def.type.get();
      TypeRefPtr widened;
      // A non-null position may take a nullable variable when the variable has a non-null default
      // or the position has its own default. For example, $n: Int = 5 used where Int! is expected:
      // var_type becomes null, the position is unwrapped to Int, and Int allows Int.
      if (is_non_null(*u->type) && !is_non_null(*var_type)) {
        bool var_default = def.has_default && def.default_value.kind != Value::Kind::Null;
        if (var_default || u->location_default) var_type = nullptr;
      }
      bool ok = var_type ? type_allows(*var_type, *u->type)
                         : type_allows(*def.type, unwrap_non_null(*u->type));
      if (!ok) {
        error2("Variable " + q("$" + u->name) + " of type " + q(type_to_string(*def.type)) +
                   " used in position expecting type " + q(type_to_string(*u->type)) + ".",
               def.loc, u->loc);
      }
    }
    // A definition is unused when neither the operation nor any fragment it reaches refers to it.
    for (const auto& v : op.variables) {
      if (used.count(v.name)) continue;
      error(op.name.empty()
                ? "Variable " + q("$" + v.name) + " is never used."
                : "Variable " + q("$" + v.name) + " is never used in operation " + q(op.name) + ".",
            v.loc);
    }

    if (op.type == OperationType::Subscription) {
      std::vector<FieldInContext> fields;
      std::set<std::string> seen;
      // Fields are flattened through inline fragments and spreads before counting. Response keys
      // are counted, so { a a } passes while { a b } has two keys and fails.
      collect(op.selection, root, fields, seen);
      std::set<std::string> keys;
      for (const auto& f : fields) keys.insert(f.sel->key());
      if (keys.size() != 1) {
        error(op.name.empty()
                  ? "Anonymous Subscription must select only one top level field."
                  : "Subscription " + q(op.name) + " must select only one top level field.",
              op.loc);
      }
      // An introspection field names no event source to listen to.
      for (const auto& f : fields) {
        // rfind with position 0 tests for the "__" prefix only.
        if (f.sel->name.rfind("__", 0) != 0) continue;
        error(op.name.empty() ? "Anonymous Subscription must not select an introspection top "
                                "level field."
                              : "Subscription " + q(op.name) +
                                    " must not select an introspection top level field.",
              f.sel->loc);
      }
    }

    // A max_depth of 0 turns the depth check off.
    if (limits_.max_depth) {
      std::set<std::string> visiting;
      std::size_t depth = depth_of(op.selection, visiting);
      if (depth > limits_.max_depth) {
        error("Query is nested too deeply: depth " + std::to_string(depth) +
                  " exceeds the maximum of " + std::to_string(limits_.max_depth) + ".",
              op.loc);
      }
    }
  }

  // The reached set stops the recursion on cycles, and spreads of unknown fragments are skipped.
  void collect_fragments(const Usage& usage, std::set<std::string>& reached) {
    for (const auto& n : usage.spreads) {
      if (!doc_.fragment_index.count(n) || !reached.insert(n).second) continue;
      collect_fragments(fragment_usage_[n], reached);
    }
  }

  void check_fragment_use() {
    for (const auto& f : doc_.fragments) {
      if (!used_fragments_.count(f.name)) {
        error("Fragment " + q(f.name) + " is never used.", f.loc);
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
        // For example, A spreads B and B spreads A. dfs(A) enters B, and B meets A on the stack;
        // the fragments after A on the stack form the path, giving "Cannot spread fragment "A"
        // within itself via "B".". A fragment that spreads itself gets no path.
        if (state[next] == 1) {
          std::string via;
          auto start = std::find(stack.begin(), stack.end(), next);
          for (auto it = start + 1; it != stack.end(); ++it) {
            via += (via.empty() ? "" : ", ") + q(*it);
          }
          // The error points at the definition of the fragment being re-entered.
          error("Cannot spread fragment " + q(next) + " within itself" +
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
      if (state[f.name] == 0) dfs(f.name);
    }
  }

  // Only fields add a level, while fragments add none: { a { b ... F } } with fragment F { c { d }
  // } has depth 3.
  std::size_t depth_of(const SelectionSet& set, std::set<std::string>& visiting) {
    std::size_t best = 0;
    for (const auto& sel : set.items) {
      switch (sel.kind) {
        case Selection::Kind::Field:
          best =
              std::max(best, 1 + (sel.selection.empty() ? 0 : depth_of(sel.selection, visiting)));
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
          // A spread already being measured on the current path adds nothing, which ends cycles.
          if (f == doc_.fragment_index.end() || !visiting.insert(sel.name).second) break;
          std::size_t d = depth_of(f->second->selection, visiting);
          visiting.erase(sel.name);
          fragment_depth_[sel.name] = d;
          best = std::max(best, d);
          break;
        }
      }
    }
    return best;
  }

  // ---- selections ----
  void visit(SelectionSet& set, const TypeDef* parent) {
    for (auto& sel : set.items) {
      switch (sel.kind) {
        case Selection::Kind::Field:
          visit_field(sel, parent);
          break;
        case Selection::Kind::FragmentSpread: {
          check_directives(sel.directives, "FRAGMENT_SPREAD");
          // The spread is recorded before the lookup, so unknown names also reach
          // collect_fragments and dfs, where they are skipped.
          current_->spreads.push_back(sel.name);
          auto f = doc_.fragment_index.find(sel.name);
          if (f == doc_.fragment_index.end()) {
            error("Unknown fragment " + q(sel.name) + ".", sel.loc);
            break;
          }
          const TypeDef* t = s_.type(f->second->type_condition);
          // Unknown or non-composite fragment type conditions were already reported by
          // check_fragment_definitions, so only the overlap is checked here.
          if (t && t->is_composite() && !overlap(parent, t)) {
            error("Fragment " + q(sel.name) + " cannot be spread here as objects of type " +
                      q(parent->name) + " can never be of type " + q(t->name) + ".",
                  sel.loc);
          }
          break;
        }
        case Selection::Kind::InlineFragment: {
          check_directives(sel.directives, "INLINE_FRAGMENT");
          const TypeDef* t = parent;
          if (!sel.type_condition.empty()) {
            t = s_.type(sel.type_condition);
            if (!t) {
              error("Unknown type " + q(sel.type_condition) + ".", sel.loc);
              // After an error in the type condition, the fragment's body is not visited at all.
              break;
            }
            if (!t->is_composite()) {
              error(
                  "Fragment cannot condition on non composite type " + q(sel.type_condition) + ".",
                  sel.loc);
              break;
            }
            if (!overlap(parent, t)) {
              error("Fragment cannot be spread here as objects of type " + q(parent->name) +
                        " can never be of type " + q(t->name) + ".",
                    sel.loc);
            }
          }
          visit(sel.selection, t);
          break;
        }
      }
    }
    // Runs on every selection set that visit reaches, including nested ones. check_conflicts also
    // descends into children, so one fault can be found twice; run drops the repeat.
    check_field_names_unique_merge(set, parent);
  }

  // An object type stands for itself and an abstract type for its possible_types. For example, an
  // interface whose possible types are User and Post overlaps the object User.
  bool overlap(const TypeDef* a, const TypeDef* b) const {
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

  void visit_field(Selection& sel, const TypeDef* parent) {
    check_directives(sel.directives, "FIELD");
    // __typename is handled before the schema lookup, so it is accepted on any composite parent;
    // it takes no arguments and no subselection.
    if (sel.name == "__typename") {
      if (!sel.args.empty()) {
        error("Unknown argument " + q(sel.args[0].name) + " on field " +
                  q(parent->name + ".__typename") + ".",
              sel.args[0].loc);
      }
      if (!sel.selection.empty()) {
        error(
            "Field \"__typename\" must not have a selection since type \"String!\" has no "
            "subfields.",
            sel.selection.loc);
      }
      return;
    }
    const FieldDef* def = s_.field_of(*parent, sel.name);
    if (!def) {
      error("Cannot query field " + q(sel.name) + " on type " + q(parent->name) + ".", sel.loc);
      return;
    }
    if (!limits_.introspection && (def == &s_.schema_meta_field || def == &s_.type_meta_field)) {
      error(
          "GraphQL introspection has been disabled, but the requested query contained the "
          "field " +
              q(sel.name) + ".",
          sel.loc);
      return;
    }
    // def is set only once the field is found and allowed; the later checks and execution read it.
    sel.def = def;
    check_arguments(sel.args, def->args, "field " + q(parent->name + "." + sel.name), sel.loc,
                    "Field " + q(sel.name));
    const TypeDef* t = s_.type(named_type(*def->type));
    // When the field's named type is missing from the schema, the field is not checked any
    // further.
    if (!t) return;
    if (t->is_leaf()) {
      if (!sel.selection.empty()) {
        error("Field " + q(sel.name) + " must not have a selection since type " +
                  q(type_to_string(*def->type)) + " has no subfields.",
              sel.selection.loc);
      }
      return;
    }
    if (sel.selection.empty()) {
      error("Field " + q(sel.name) + " of type " + q(type_to_string(*def->type)) +
                " must have a selection of subfields. Did you mean " + q(sel.name + " { ... }") +
                "?",
            sel.loc);
      return;
    }
    visit(sel.selection, t);
  }

  void check_arguments(const std::vector<Argument>& args, const std::vector<InputValueDef>& defs,
                       const std::string& owner, Location owner_loc,
                       const std::string& owner_title) {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const Argument& a = args[i];
      bool dup = false;
      // Each argument is compared with all earlier ones. The first of a name is validated, and
      // every repeat is reported and skipped.
      for (std::size_t j = 0; j < i; ++j) {
        if (args[j].name == a.name) {
          error2("There can be only one argument named " + q(a.name) + ".", args[j].loc, a.loc);
          dup = true;
        }
      }
      if (dup) continue;
      const InputValueDef* def = nullptr;
      for (const auto& d : defs) {
        if (d.name == a.name) def = &d;
      }
      if (!def) {
        error("Unknown argument " + q(a.name) + " on " + owner + ".", a.loc);
        continue;
      }
      check_value(*def->type, a.value, def->has_default);
    }
    // Only a non-null argument without a default is required. An explicit null counts as given
    // here and is reported by check_value instead.
    for (const auto& d : defs) {
      if (!is_non_null(*d.type) || d.has_default) continue;
      bool given = std::any_of(args.begin(), args.end(),
                               [&](const Argument& a) { return a.name == d.name; });
      if (!given) {
        error(owner_title + " argument " + q(d.name) + " of type " + q(type_to_string(*d.type)) +
                  " is required, but it was not provided.",
              owner_loc);
      }
    }
  }

  // Values of correct type; variables are recorded and checked by position later.
  void check_value(const TypeRef& type, const Value& v, bool location_default) {
    if (v.kind == Value::Kind::Variable) {
      // The aliasing constructor with an empty owner gives a pointer that shares no ownership and
      // only points at type.
      current_->variables.push_back(
          {v.text, std::shared_ptr<const TypeRef>(std::shared_ptr<const TypeRef>{}, &type),
           location_default, v.loc});
      return;
    }
    const TypeRef& inner = unwrap_non_null(type);
    if (v.kind == Value::Kind::Null) {
      if (is_non_null(type)) {
        error("Expected value of type " + q(type_to_string(type)) + ", found null.", v.loc);
      }
      return;
    }
    // A single value in a list position is checked as one item, so 1 is accepted for [Int]. Items
    // inside a list literal are checked without a location default.
    if (inner.kind == TypeRef::Kind::List) {
      if (v.kind == Value::Kind::List) {
        for (const auto& item : v.list) check_value(*inner.of, item, false);
      } else {
        check_value(*inner.of, v, false);
      }
      return;
    }
    const TypeDef* t = s_.type(inner.name);
    if (!t) return;
    if (t->kind == TypeKind::InputObject) {
      if (v.kind != Value::Kind::Object) {
        error("Expected value of type " + q(type_to_string(type)) + ", found " + print_literal(v) +
                  ".",
              v.loc);
        return;
      }
      for (std::size_t i = 0; i < v.fields.size(); ++i) {
        const auto& [name, fv] = v.fields[i];
        // A repeated input field is reported, but it is still checked against its definition.
        for (std::size_t j = 0; j < i; ++j) {
          if (v.fields[j].first == name) {
            error("There can be only one input field named " + q(name) + ".", fv.loc);
          }
        }
        const InputValueDef* f = t->input_field(name);
        if (!f) {
          error("Field " + q(name) + " is not defined by type " + q(t->name) + ".", fv.loc);
          continue;
        }
        check_value(*f->type, fv, f->has_default);
      }
      for (const auto& f : t->input_fields) {
        // As with arguments, an input field is required only when it is non-null and has no
        // default.
        if (!is_non_null(*f.type) || f.has_default) continue;
        bool given = std::any_of(v.fields.begin(), v.fields.end(),
                                 [&](const auto& p) { return p.first == f.name; });
        if (!given) {
          error("Field " + q(t->name + "." + f.name) + " of required type " +
                    q(type_to_string(*f.type)) + " was not provided.",
                v.loc);
        }
      }
      return;
    }
    std::string err;
    if (!coerce_literal(s_, inner, v, nullptr, err)) {
      // Enum errors, and coercion errors starting with "Int cannot" or "Float cannot", are
      // reported in coerce_literal's own words; any other failure gets the generic message.
      if (t->kind == TypeKind::Enum || err.rfind("Int cannot", 0) == 0 ||
          err.rfind("Float cannot", 0) == 0) {
        error(err, v.loc);
      } else {
        error("Expected value of type " + q(type_to_string(type)) + ", found " + print_literal(v) +
                  ".",
              v.loc);
      }
    }
  }

  void check_directives(const std::vector<Directive>& dirs, const char* location) {
    for (std::size_t i = 0; i < dirs.size(); ++i) {
      const Directive& d = dirs[i];
      // Only skip and include are known; any other name is reported and its arguments are not
      // checked.
      if (d.name != "skip" && d.name != "include") {
        error("Unknown directive " + q("@" + d.name) + ".", d.loc);
        continue;
      }
      std::string loc(location);
      if (loc != "FIELD" && loc != "FRAGMENT_SPREAD" && loc != "INLINE_FRAGMENT") {
        error("Directive " + q("@" + d.name) + " may not be used on " + loc + ".", d.loc);
        continue;
      }
      // Every repeat of a directive on the same node is reported, one error for each earlier
      // occurrence.
      for (std::size_t j = 0; j < i; ++j) {
        if (dirs[j].name == d.name) {
          error("The directive " + q("@" + d.name) + " can only be used once at this location.",
                d.loc);
        }
      }
      check_arguments(d.args, directive_args_, "directive " + q("@" + d.name), d.loc,
                      "Directive " + q("@" + d.name));
    }
  }

  // ---- overlapping fields ----
  void collect(const SelectionSet& set, const TypeDef* parent, std::vector<FieldInContext>& out,
               std::set<std::string>& seen_fragments) {
    // Flattens a selection set into its fields, each tagged with the type it was selected on. An
    // inline fragment whose type is unknown contributes nothing.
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
          // seen_fragments stops cycles, and it also means that a fragment spread twice within one
          // collection contributes its fields once.
          if (f == doc_.fragment_index.end() || !seen_fragments.insert(sel.name).second) break;
          const TypeDef* t = s_.type(f->second->type_condition);
          if (t) collect(f->second->selection, t, out, seen_fragments);
          break;
        }
      }
    }
  }

  void check_field_names_unique_merge(const SelectionSet& set, const TypeDef* parent) {
    std::vector<FieldInContext> fields;
    std::set<std::string> seen;
    collect(set, parent, fields, seen);
    check_conflicts(fields, 0);
  }

  // Merging repeated fields can multiply the work at every level, so the check has a
  // budget; a document that exhausts it is refused rather than checked for minutes.
  bool spend(std::size_t n, Location where) {
    // For example, with a budget of 3, spend(2) leaves 1. A later spend(5) fails, reports once and
    // drops the budget to 0. Every spend after that fails silently, except a spend(0), which still
    // succeeds.
    if (n <= conflict_budget_) {
      conflict_budget_ -= n;
      return true;
    }
    if (conflict_budget_ != 0 || !budget_reported_) {
      error("The document repeats fields too often to be checked; simplify its selections.", where);
      budget_reported_ = true;
    }
    conflict_budget_ = 0;
    return false;
  }

  void check_conflicts(const std::vector<FieldInContext>& fields, int depth) {
    // Fewer than two fields cannot conflict. Nesting beyond 32 levels below the starting set is
    // not checked.
    if (fields.size() < 2 || depth > 32) return;
    if (!spend(fields.size(), fields.front().sel->loc)) return;
    std::unordered_map<std::string, std::vector<std::size_t>> by_key;
    std::vector<std::string> order;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // Fields are grouped by response key (alias or name), and groups are visited in first-seen
      // order so that errors come out in document order.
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
      // Each field is compared only against the group's first field, and the group stops at its
      // first conflict.
      for (std::size_t gi = 1; gi < group.size() && !conflict; ++gi) {
        const FieldInContext& other = fields[group[gi]];
        const Selection& a = *first.sel;
        const Selection& b = *other.sel;
        // Fields selected on two different object types can never apply to the same result, so
        // they may differ in name and arguments, but they must still return the same shape.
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
          error2("Fields " + q(key) + " conflict because " + reason +
                     ". Use different aliases on the fields to fetch both if this was "
                     "intentional.",
                 a.loc, b.loc);
        }
      }
      if (conflict) continue;
      // The subfields of every field in the group are pooled, so that fields merged under one key
      // are checked against each other one level down.
      for (std::size_t idx : group) {
        const FieldInContext& f = fields[idx];
        if (!f.sel->def || f.sel->selection.empty()) continue;
        const TypeDef* t = s_.type(named_type(*f.sel->def->type));
        if (!t) continue;
        std::set<std::string> seen;
        collect(f.sel->selection, t, children, seen);
        // Collection stops once the pool exceeds the remaining budget; the spend in the recursive
        // call then fails and reports.
        if (children.size() > conflict_budget_) break;
      }
      check_conflicts(children, depth + 1);
    }
  }

  const SchemaData& s_;
  // doc_ is not const because visit_field writes Selection::def.
  Document& doc_;
  ValidationLimits limits_;
  std::vector<Error> errors_;
  std::vector<InputValueDef> directive_args_;
  // Where visit records variable uses and spreads. It is set before each fragment or operation
  // body is walked.
  Usage* current_ = nullptr;
  std::unordered_map<std::string, Usage> fragment_usage_;
  // Keyed by address, since operations may be anonymous or share a name.
  std::unordered_map<const Operation*, Usage> operation_usage_;
  std::unordered_set<std::string> used_fragments_;
  std::unordered_map<std::string, std::size_t> fragment_depth_;
  // One budget for the whole document, measured in fields compared by check_conflicts.
  std::size_t conflict_budget_ = 200000;
  bool budget_reported_ = false;
};

}  // namespace

// Each call builds a fresh Validator, so no state carries over between documents.
std::vector<Error> validate(const SchemaData& schema, Document& doc,
                            const ValidationLimits& limits) {
  return Validator(schema, doc, limits).run();
}

}  // namespace gql::detail
