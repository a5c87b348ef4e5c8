// Rules on arguments, variables and the values written for them.
#include <algorithm>
#include <unordered_set>

#include "graphql/validation/validator.hpp"
#include "graphql/values.hpp"

namespace gql::detail::validation {
namespace {

// Whether a variable of type `var` may be passed where `loc` is expected.
bool type_allows(const TypeRef& var, const TypeRef& loc) {
  // A non-null position accepts only a non-null variable, and the inner types are then compared.
  // For example, variable `Int` at `Int!` fails here, while `Int!` at `Int!` goes on to compare
  // `Int` with `Int`.
  if (loc.kind == TypeRef::Kind::NonNull) {
    return var.kind == TypeRef::Kind::NonNull && type_allows(*var.of, *loc.of);
  }
  // A non-null variable fits a nullable position, so its wrapper is stripped and the comparison
  // goes on against the same location type. For example, `[Int]!` at `[Int]` goes on as `[Int]`
  // against `[Int]`.
  if (var.kind == TypeRef::Kind::NonNull) return type_allows(*var.of, loc);
  // A list position needs a list variable, and the item types are compared one level down.
  if (loc.kind == TypeRef::Kind::List) {
    return var.kind == TypeRef::Kind::List && type_allows(*var.of, *loc.of);
  }
  // A list variable never fits a named, non-list position.
  if (var.kind == TypeRef::Kind::List) return false;
  // Named types match only when the names are equal. Input types have no subtyping.
  return var.name == loc.name;
}

}  // namespace

// `defined` keeps the first definition of each name, so every usage check later runs against that
// one. Directives are checked on every definition, including a repeated one, before the repeat is
// skipped.
void Validator::check_variable_definitions(
    const Operation& op, std::unordered_map<std::string, const VariableDef*>& defined) {
  for (const auto& v : op.variables) {
    check_directives(v.directives, "VARIABLE_DEFINITION");
    if (!defined.emplace(v.name, &v).second) {
      error(ValidationRule::UniqueVariable,
            "There can be only one variable named " + q("$" + v.name) + ".", v.loc);
      continue;
    }
    // named_type strips all list and non-null wrappers, so the lookup uses the bare type name.
    const TypeDef* t = s_.type(named_type(*v.type));
    if (!t) {
      error(ValidationRule::VariableTypeKnown, "Unknown type " + q(named_type(*v.type)) + ".",
            v.type->loc);
      continue;
    }
    if (!t->is_input()) {
      error(ValidationRule::VariableIsInputType,
            "Variable " + q("$" + v.name) + " cannot be non-input type " +
                q(type_to_string(*v.type)) + ".",
            v.type->loc);
      continue;
    }
    if (v.has_default) {
      std::string err;
      // The default literal is coerced against the full declared type, wrappers included. On
      // failure, the message that coerce_literal left in `err` is appended.
      if (!coerce_literal(s_, *v.type, v.default_value, nullptr, err)) {
        error(ValidationRule::VariableDefaultValid,
              "Variable " + q("$" + v.name) + " of type " + q(type_to_string(*v.type)) +
                  " has invalid default value " + print_literal(v.default_value) + ". " + err,
              v.default_value.loc);
      }
    }
  }
}

void Validator::check_variable_usages(
    const Operation& op, const Usage& usage, const std::set<std::string>& reached,
    const std::unordered_map<std::string, const VariableDef*>& defined) {
  std::vector<const VariableUsage*> uses;
  // Uses come from the operation's own body and from every fragment it reaches. A fragment's
  // usages are recorded once, so they are checked again for each operation that reaches it.
  for (const auto& u : usage.variables) uses.push_back(&u);
  for (const auto& name : reached) {
    for (const auto& u : fragment_usage_[name].variables) uses.push_back(&u);
  }
  std::unordered_set<std::string> used;
  for (const VariableUsage* u : uses) {
    // A name is marked used before the definition lookup. An undefined name marked here has no
    // effect, because the unused check walks only op.variables.
    used.insert(u->name);
    auto it = defined.find(u->name);
    if (it == defined.end()) {
      error(ValidationRule::VariableDefined,
            op.name.empty() ? "Variable " + q("$" + u->name) + " is not defined."
                            : "Variable " + q("$" + u->name) + " is not defined by operation " +
                                  q(op.name) + ".",
            u->loc);
      continue;
    }
    const VariableDef& def = *it->second;
    const TypeRef* var_type = def.type.get();
    // A nullable variable may fill a non-null position that has a default of its own, or when
    // the variable has a non-null default.
    if (is_non_null(*u->type) && !is_non_null(*var_type)) {
      // An explicit null default does not count as a default. With `$n: Int = 3` at an `Int!`
      // argument the rule relaxes; with `$n: Int = null` it does not, and `Int` against `Int!`
      // fails.
      bool var_default = def.has_default && def.default_value.kind != Value::Kind::Null;
      if (var_default || u->location_default) var_type = nullptr;
    }
    // When relaxed, the location loses its outer non-null wrapper and the full declared type is
    // compared. In the `Int = 3` example this is `Int` against `Int`, so the use passes.
    bool ok = var_type ? type_allows(*var_type, *u->type)
                       : type_allows(*def.type, unwrap_non_null(*u->type));
    if (!ok) {
      // Both the definition and the use are reported, the definition first.
      error2(ValidationRule::VariableInAllowedPosition,
             "Variable " + q("$" + u->name) + " of type " + q(type_to_string(*def.type)) +
                 " used in position expecting type " + q(type_to_string(*u->type)) + ".",
             def.loc, u->loc);
    }
  }
  for (const auto& v : op.variables) {
    // A repeated definition of a used name is not reported here. Its repeat error comes from
    // check_variable_definitions.
    if (used.count(v.name)) continue;
    error(ValidationRule::VariableUsed,
          op.name.empty()
              ? "Variable " + q("$" + v.name) + " is never used."
              : "Variable " + q("$" + v.name) + " is never used in operation " + q(op.name) + ".",
          v.loc);
  }
}

void Validator::check_arguments(const std::vector<Argument>& args,
                                const std::vector<InputValueDef>& defs, const std::string& owner,
                                Location owner_loc, const std::string& owner_title) {
  // Each argument is checked against every earlier one of the same name. With three `a` arguments,
  // the third is reported once against each of the first two, so the dedup in run keeps both
  // reports because their first locations differ.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Argument& a = args[i];
    bool dup = false;
    for (std::size_t j = 0; j < i; ++j) {
      if (args[j].name == a.name) {
        error2(ValidationRule::UniqueArgument,
               "There can be only one argument named " + q(a.name) + ".", args[j].loc, a.loc);
        dup = true;
      }
    }
    // Only the first of a repeated name is looked up and value-checked.
    if (dup) continue;
    const InputValueDef* def = nullptr;
    for (const auto& d : defs) {
      // A linear scan keeps the last definition of the name if `defs` ever repeats one.
      if (d.name == a.name) def = &d;
    }
    if (!def) {
      error(ValidationRule::ArgumentKnown, "Unknown argument " + q(a.name) + " on " + owner + ".",
            a.loc);
      continue;
    }
    // The definition's default flag becomes the location default. A variable passed here may then
    // be nullable when the argument is non-null.
    check_value(*def->type, a.value, def->has_default);
  }
  for (const auto& d : defs) {
    // Only non-null arguments without a default are required.
    if (!is_non_null(*d.type) || d.has_default) continue;
    bool given =
        std::any_of(args.begin(), args.end(), [&](const Argument& a) { return a.name == d.name; });
    if (!given) {
      error(ValidationRule::RequiredArgument,
            owner_title + " argument " + q(d.name) + " of type " + q(type_to_string(*d.type)) +
                " is required, but it was not provided.",
            owner_loc);
    }
  }
}

// Values of correct type; variables are recorded and checked by position later.
void Validator::check_value(const TypeRef& type, const Value& v, bool location_default) {
  if (v.kind == Value::Kind::Variable) {
    // The aliasing constructor with an empty owner points at `type` without owning or copying it.
    // The recorded type is valid only while that TypeRef lives.
    current_->variables.push_back(
        {v.text, std::shared_ptr<const TypeRef>(std::shared_ptr<const TypeRef>{}, &type),
         location_default, v.loc});
    // Variables are not coerced here. Their types are compared against this position in
    // check_variable_usages.
    return;
  }
  // Only one non-null wrapper is removed. A list's item type keeps its own wrappers for the
  // recursive call.
  const TypeRef& inner = unwrap_non_null(type);
  if (v.kind == Value::Kind::Null) {
    // Null is accepted for any nullable type and rejected only at the outer non-null layer.
    if (is_non_null(type)) {
      error(ValidationRule::ValueOfCorrectType,
            "Expected value of type " + q(type_to_string(type)) + ", found null.", v.loc);
    }
    return;
  }
  if (inner.kind == TypeRef::Kind::List) {
    if (v.kind == Value::Kind::List) {
      // Each item is checked against the item type, so `[1, null]` for `[Int!]` reports the null
      // item. Nested variables get no location default.
      for (const auto& item : v.list) check_value(*inner.of, item, false);
    } else {
      // A single non-list value is accepted where a list is expected and is checked as one item.
      check_value(*inner.of, v, false);
    }
    return;
  }
  const TypeDef* t = s_.type(inner.name);
  // A type the schema does not know gives no error here.
  if (!t) return;
  if (t->kind == TypeKind::InputObject) {
    if (v.kind != Value::Kind::Object) {
      error(
          ValidationRule::ValueOfCorrectType,
          "Expected value of type " + q(type_to_string(type)) + ", found " + print_literal(v) + ".",
          v.loc);
      return;
    }
    // Object literals are checked field by field against the input type's fields.
    check_input_object(*t, v);
    return;
  }
  std::string err;
  LiteralFault fault = LiteralFault::None;
  if (!coerce_literal(s_, inner, v, nullptr, err, &fault)) {
    // A value of the right kind that the scalar cannot hold, or an enum's unknown value, has
    // its own wording; every other mismatch names the expected type.
    if (t->kind == TypeKind::Enum || fault == LiteralFault::OutOfRange) {
      error(ValidationRule::ValueOfCorrectType, err, v.loc);
    } else {
      error(
          ValidationRule::ValueOfCorrectType,
          "Expected value of type " + q(type_to_string(type)) + ", found " + print_literal(v) + ".",
          v.loc);
    }
  }
}

void Validator::check_input_object(const TypeDef& t, const Value& v) {
  // Unlike a repeated argument, a repeated field is reported against each earlier copy and is
  // still checked further. Each copy is then looked up and value-checked.
  for (std::size_t i = 0; i < v.fields.size(); ++i) {
    const auto& [name, fv] = v.fields[i];
    for (std::size_t j = 0; j < i; ++j) {
      if (v.fields[j].name == name) {
        error(ValidationRule::UniqueInputField,
              "There can be only one input field named " + q(name) + ".", fv.loc);
      }
    }
    const InputValueDef* f = t.input_field(name);
    if (!f) {
      error(ValidationRule::InputFieldKnown,
            "Field " + q(name) + " is not defined by type " + q(t.name) + ".", fv.loc);
      continue;
    }
    // A field default relaxes a variable used here, in the same way as an argument default.
    check_value(*f->type, fv, f->has_default);
  }
  for (const auto& f : t.input_fields) {
    if (!is_non_null(*f.type) || f.has_default) continue;
    // Required input fields are matched by name among the literal's fields. A missing one is
    // reported at the object literal.
    bool given = std::any_of(v.fields.begin(), v.fields.end(),
                             [&](const auto& p) { return p.name == f.name; });
    if (!given) {
      error(ValidationRule::RequiredInputField,
            "Field " + q(t.name + "." + f.name) + " of required type " +
                q(type_to_string(*f.type)) + " was not provided.",
            v.loc);
    }
  }
}

}  // namespace gql::detail::validation
