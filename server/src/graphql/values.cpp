/*
 * Turns GraphQL input into JSON checked against schema types. It handles two sources: JSON
 * variable values (coerce_input, driven by coerce_variables) and literals written in a document
 * (coerce_literal, driven by coerce_arguments and by variable defaults). Both walk the TypeRef the
 * same way. NonNull rejects null and recurses, a non-list value given to a List is wrapped as a
 * one-item list, and named types are looked up in the schema and handled by kind: scalar, enum or
 * input object. Failures return nullopt with a message in the caller's error string.
 * coerce_literal also returns nullopt with an empty error for an absent variable, which callers
 * fill from defaults.
 */
#include "graphql/values.hpp"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace gql::detail {
namespace {

// Bounds of GraphQL Int, held as 64-bit values so comparisons against int64 JSON numbers and
// strtoll results cannot overflow.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Renders a value for error messages in JSON form, so strings appear quoted.
std::string show(const json& v) {
  return v.dump();
}

// Applies the built-in scalar rules to a JSON value. Names other than Int, Float, String, Boolean
// and ID pass through unchanged. On failure it sets error and returns nullopt.
std::optional<json> coerce_scalar(const TypeDef& t, const json& v, std::string& error) {
  const std::string& n = t.name;
  if (n == "Int") {
    if (v.is_number_integer()) {
      // Unsigned values are compared without a signed cast. For example, 3000000000 stored as
      // uint64 exceeds kIntMax and is refused, as is -2147483649 on the signed branch.
      if (v.is_number_unsigned()
              ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(kIntMax)
              : (v.get<std::int64_t>() < kIntMin || v.get<std::int64_t>() > kIntMax)) {
        error = "Int cannot represent non 32-bit signed integer value: " + show(v);
        return std::nullopt;
      }
      // The value is known to be in range here, so reading it as int64 gives the exact number
      // whether it was stored signed or unsigned.
      return json(v.get<std::int64_t>());
    }
    // A float counts as Int only when it is finite, whole and in range. 5.0 becomes 5, 5.5 is
    // refused as non-integer, and 3e9 or infinity is refused as out of 32-bit range because floor
    // leaves it unchanged.
    if (v.is_number_float()) {
      double d = v.get<double>();
      if (std::isfinite(d) && std::floor(d) == d && d >= static_cast<double>(kIntMin) &&
          d <= static_cast<double>(kIntMax)) {
        return json(static_cast<std::int64_t>(d));
      }
      error = std::floor(d) == d
                  ? "Int cannot represent non 32-bit signed integer value: " + show(v)
                  : "Int cannot represent non-integer value: " + show(v);
      return std::nullopt;
    }
    // Strings, booleans, null-free objects and arrays are never converted to Int.
    error = "Int cannot represent non-integer value: " + show(v);
    return std::nullopt;
  }
  if (n == "Float") {
    // Any JSON number, integer or float, is accepted and stored as a double.
    if (v.is_number()) return json(v.get<double>());
    error = "Float cannot represent non numeric value: " + show(v);
    return std::nullopt;
  }
  if (n == "String") {
    if (v.is_string()) return v;
    error = "String cannot represent a non string value: " + show(v);
    return std::nullopt;
  }
  if (n == "Boolean") {
    if (v.is_boolean()) return v;
    error = "Boolean cannot represent a non boolean value: " + show(v);
    return std::nullopt;
  }
  if (n == "ID") {
    if (v.is_string()) return v;
    // An integer ID is kept as its decimal text, so 42 becomes "42". Floats are refused.
    if (v.is_number_integer()) return json(v.dump());
    error = "ID cannot represent value: " + show(v);
    return std::nullopt;
  }
  return v;  // custom scalars travel as JSON
}

}  // namespace

// Recursive. `where` is built from the inside out as a failure unwinds: each list level prepends
// [i] and each input object prepends .field. A bad second tag inside field tags therefore leaves
// where as ".tags[1]".
std::optional<json> coerce_input(const SchemaData& schema, const TypeRef& type, const json& value,
                                 std::string& error, std::string& where) {
  // NonNull is checked before the general null case below, which would otherwise let null through
  // for any type.
  if (type.kind == TypeRef::Kind::NonNull) {
    if (value.is_null()) {
      error = "Expected non-nullable type \"" + type_to_string(type) + "\" not to be null.";
      return std::nullopt;
    }
    return coerce_input(schema, *type.of, value, error, where);
  }
  if (value.is_null()) return json(nullptr);
  if (type.kind == TypeRef::Kind::List) {
    json out = json::array();
    // A single non-array value for a list type is coerced as one item and wrapped, so 5 for [Int]
    // gives [5]. A failure here adds no index to `where`.
    if (!value.is_array()) {
      auto item = coerce_input(schema, *type.of, value, error, where);
      if (!item) return std::nullopt;
      out.push_back(std::move(*item));
      return out;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto item = coerce_input(schema, *type.of, value[i], error, where);
      if (!item) {
        where = "[" + std::to_string(i) + "]" + where;
        return std::nullopt;
      }
      out.push_back(std::move(*item));
    }
    return out;
  }
  // Named types are resolved through the schema. An unknown name is an error, not a pass-through.
  const TypeDef* t = schema.type(type.name);
  if (!t) {
    error = "Unknown type \"" + type.name + "\".";
    return std::nullopt;
  }
  switch (t->kind) {
    case TypeKind::Scalar:
      return coerce_scalar(*t, value, error);
    case TypeKind::Enum:
      // Enum values must be JSON strings naming a member of enum_set, and the string is returned
      // unchanged.
      if (value.is_string() && t->enum_set.count(value.get<std::string>())) return value;
      error = "Value " + show(value) + " does not exist in \"" + t->name + "\" enum.";
      return std::nullopt;
    case TypeKind::InputObject: {
      if (!value.is_object()) {
        error = "Expected type \"" + t->name + "\" to be an object.";
        return std::nullopt;
      }
      json out = json::object();
      // Iterates in the schema's field order, so output keys follow the type definition rather
      // than the input. A missing field takes its stored default without further coercion. A
      // missing non-null field without a default is an error. A missing nullable field is left out
      // entirely rather than set to null.
      for (const auto& f : t->input_fields) {
        auto it = value.find(f.name);
        if (it == value.end()) {
          if (f.has_default) {
            out[f.name] = f.default_value;
          } else if (is_non_null(*f.type)) {
            error = "Field \"" + f.name + "\" of required type \"" + type_to_string(*f.type) +
                    "\" was not provided.";
            return std::nullopt;
          }
          continue;
        }
        auto item = coerce_input(schema, *f.type, *it, error, where);
        if (!item) {
          where = "." + f.name + where;
          return std::nullopt;
        }
        out[f.name] = std::move(*item);
      }
      // Unknown keys are checked only after every declared field has coerced, so an error in a
      // declared field is reported ahead of an extra key.
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!t->input_field(it.key())) {
          error = "Field \"" + it.key() + "\" is not defined by type \"" + t->name + "\".";
          return std::nullopt;
        }
      }
      return out;
    }
    default:
      error = "Type \"" + t->name + "\" is not an input type.";
      return std::nullopt;
  }
}

// Records one error per failing variable instead of stopping at the first. coerced ends up holding
// only the variables that coerced or had a usable default. When provided is not a JSON object,
// every variable is treated as absent.
std::vector<Error> coerce_variables(const SchemaData& schema, const Operation& op,
                                    const json& provided, json& coerced) {
  std::vector<Error> errors;
  coerced = json::object();
  for (const auto& def : op.variables) {
    const std::string label = "Variable \"$" + def.name + "\"";
    auto it = provided.is_object() ? provided.find(def.name) : provided.end();
    if (!provided.is_object() || it == provided.end()) {
      if (def.has_default) {
        std::string err;
        // Defaults are document literals, coerced in constant context (no variables). If that
        // coercion fails, the variable is left out of coerced and no error is recorded.
        auto v = coerce_literal(schema, *def.type, def.default_value, nullptr, err);
        if (v) coerced[def.name] = std::move(*v);
      } else if (is_non_null(*def.type)) {
        errors.push_back(
            {label + " of required type \"" + type_to_string(*def.type) + "\" was not provided.",
             {def.loc},
             nullptr,
             nullptr});
      }
      continue;
    }
    std::string err, where;
    auto v = coerce_input(schema, *def.type, *it, err, where);
    if (!v) {
      // A null for a non-null variable gets its own message. Every other failure reports the raw
      // value, the nested path when there is one, and the reason from coerce_input.
      if (it->is_null() && is_non_null(*def.type)) {
        errors.push_back(
            {label + " of non-null type \"" + type_to_string(*def.type) + "\" must not be null.",
             {def.loc},
             nullptr,
             nullptr});
      } else {
        // For variable $input failing where ".tags[1]", this gives ` at "input.tags[1]"`. A
        // top-level failure leaves where empty and adds nothing.
        std::string at = where.empty() ? "" : " at \"" + def.name + where + "\"";
        errors.push_back({label + " got invalid value " + show(*it) + at + "; " + err,
                          {def.loc},
                          nullptr,
                          nullptr});
      }
      continue;
    }
    coerced[def.name] = std::move(*v);
  }
  return errors;
}

// Has three outcomes: a value, nullopt with an error, or nullopt with an empty error for a
// variable missing from `variables`. The wrappers below handle that third case differently.
// NonNull turns it into a mismatch message, lists put null in its slot unless items are non-null,
// and input objects fall back to defaults.
std::optional<json> coerce_literal(const SchemaData& schema, const TypeRef& type, const Value& v,
                                   const json* variables, std::string& error, LiteralFault* fault) {
  // Variables are handled before the type is unwrapped, so a variable at a NonNull position is
  // checked for null here against the full type.
  if (v.kind == Value::Kind::Variable) {
    if (!variables) {
      error = "Variable \"$" + v.text + "\" is not allowed in a constant value.";
      return std::nullopt;
    }
    auto it = variables->find(v.text);
    if (it == variables->end()) return std::nullopt;  // absent: caller applies defaults
    if (it->is_null() && is_non_null(type)) {
      error = "Expected non-nullable type \"" + type_to_string(type) + "\" not to be null.";
      return std::nullopt;
    }
    return *it;  // already coerced against the variable's own (compatible) type
  }
  if (type.kind == TypeRef::Kind::NonNull) {
    if (v.kind == Value::Kind::Null) {
      error = "Expected value of type \"" + type_to_string(type) + "\", found null.";
      return std::nullopt;
    }
    auto out = coerce_literal(schema, *type.of, v, variables, error, fault);
    // Gives an absent variable under a non-null type a message naming it, e.g. Expected value of
    // type "Int!", found $x.
    if (!out && error.empty()) {
      error = "Expected value of type \"" + type_to_string(type) + "\", found " + print_literal(v) +
              ".";
    }
    return out;
  }
  if (v.kind == Value::Kind::Null) return json(nullptr);
  if (type.kind == TypeRef::Kind::List) {
    json out = json::array();
    // A non-list literal for a list type is coerced as one item and wrapped, matching
    // coerce_input.
    if (v.kind != Value::Kind::List) {
      auto item = coerce_literal(schema, *type.of, v, variables, error, fault);
      if (!item) return std::nullopt;
      out.push_back(std::move(*item));
      return out;
    }
    for (const auto& item_v : v.list) {
      auto item = coerce_literal(schema, *type.of, item_v, variables, error, fault);
      if (!item) {
        // An item failure that carries an error aborts the whole list. An error-free failure (an
        // absent variable) aborts only when items are non-null; otherwise it becomes null below.
        if (!error.empty() || is_non_null(*type.of)) {
          if (error.empty()) {
            error = "Expected value of type \"" + type_to_string(*type.of) + "\", found " +
                    print_literal(item_v) + ".";
          }
          return std::nullopt;
        }
        out.push_back(nullptr);  // absent variable inside a list is null
        continue;
      }
      out.push_back(std::move(*item));
    }
    return out;
  }
  const TypeDef* t = schema.type(type.name);
  if (!t) {
    error = "Unknown type \"" + type.name + "\".";
    return std::nullopt;
  }
  // Shared message for a literal of the wrong kind, naming the schema type and the literal as
  // written.
  auto mismatch = [&]() -> std::optional<json> {
    error = "Expected value of type \"" + t->name + "\", found " + print_literal(v) + ".";
    return std::nullopt;
  };
  switch (t->kind) {
    case TypeKind::Scalar: {
      const std::string& n = t->name;
      if (n == "Int") {
        if (v.kind != Value::Kind::Int) return mismatch();
        // errno is cleared first because strtoll signals overflow only through ERANGE. Both a
        // literal beyond 64 bits and one such as 3000000000 end as OutOfRange.
        errno = 0;
        long long x = std::strtoll(v.text.c_str(), nullptr, 10);
        if (errno == ERANGE || x < kIntMin || x > kIntMax) {
          error = "Int cannot represent non 32-bit signed integer value: " + v.text;
          if (fault) *fault = LiteralFault::OutOfRange;
          return std::nullopt;
        }
        return json(static_cast<std::int64_t>(x));
      }
      if (n == "Float") {
        // Int literals are accepted for Float and parsed as double. A literal too large for a
        // double parses as infinite and is refused as OutOfRange.
        if (v.kind != Value::Kind::Int && v.kind != Value::Kind::Float) return mismatch();
        double d = std::strtod(v.text.c_str(), nullptr);
        if (!std::isfinite(d)) {
          error = "Float cannot represent non numeric value: " + v.text;
          if (fault) *fault = LiteralFault::OutOfRange;
          return std::nullopt;
        }
        return json(d);
      }
      if (n == "String") {
        if (v.kind != Value::Kind::String) return mismatch();
        return json(v.text);
      }
      if (n == "Boolean") {
        if (v.kind != Value::Kind::Boolean) return mismatch();
        return json(v.boolean);
      }
      if (n == "ID") {
        // ID keeps the literal text for both kinds, so 42 and "42" both coerce to the string "42".
        if (v.kind != Value::Kind::String && v.kind != Value::Kind::Int) return mismatch();
        return json(v.text);
      }
      // Custom scalars take the literal converted without a type, with any variables inside it
      // resolved.
      return literal_to_json(v, variables);
    }
    case TypeKind::Enum:
      // Only enum literals match an enum, so a quoted string naming a member is refused.
      if (v.kind != Value::Kind::Enum || !t->enum_set.count(v.text)) {
        error = "Value " + print_literal(v) + " does not exist in \"" + t->name + "\" enum.";
        return std::nullopt;
      }
      return json(v.text);
    case TypeKind::InputObject: {
      if (v.kind != Value::Kind::Object) return mismatch();
      // Rejects unknown and repeated names first, in the literal's order. Each field is compared
      // only with earlier ones, so the second of two fields named a is the one reported.
      for (std::size_t i = 0; i < v.fields.size(); ++i) {
        if (!t->input_field(v.fields[i].name)) {
          error = "Field \"" + v.fields[i].name + "\" is not defined by type \"" + t->name + "\".";
          return std::nullopt;
        }
        for (std::size_t j = 0; j < i; ++j) {
          if (v.fields[j].name == v.fields[i].name) {
            error = "There can be only one input field named \"" + v.fields[i].name + "\".";
            return std::nullopt;
          }
        }
      }
      json out = json::object();
      for (const auto& f : t->input_fields) {
        const Value* given = nullptr;
        // The scan has no early exit, but duplicates were refused above, so at most one entry
        // matches.
        for (const auto& [name, fv] : v.fields) {
          if (name == f.name) given = &fv;
        }
        std::optional<json> item;
        if (given) {
          item = coerce_literal(schema, *f.type, *given, variables, error, fault);
          // A given field whose variable is absent falls through like a missing field: it takes
          // the default, fails as required, or is omitted.
          if (!item && !error.empty()) return std::nullopt;
        }
        if (!item) {
          if (f.has_default) {
            out[f.name] = f.default_value;
          } else if (is_non_null(*f.type)) {
            error = "Field \"" + t->name + "." + f.name + "\" of required type \"" +
                    type_to_string(*f.type) + "\" was not provided.";
            return std::nullopt;
          }
          continue;
        }
        out[f.name] = std::move(*item);
      }
      return out;
    }
    default:
      error = "Type \"" + t->name + "\" is not an input type.";
      return std::nullopt;
  }
}

// For each defined argument in order, takes the first written argument with that name and coerces
// it with the request's variables. It stops at the first failure, setting error and error_loc.
// Written arguments not in defs are never examined. A missing argument, or one whose variable is
// absent, takes its default, fails when non-null, or is left out of out.
bool coerce_arguments(const SchemaData& schema, const std::vector<InputValueDef>& defs,
                      const std::vector<Argument>& args, const json& variables, json& out,
                      std::string& error, Location& error_loc) {
  out = json::object();
  for (const auto& def : defs) {
    const Argument* given = nullptr;
    for (const auto& a : args) {
      if (a.name == def.name) {
        given = &a;
        break;
      }
    }
    std::optional<json> value;
    if (given) {
      std::string err;
      value = coerce_literal(schema, *def.type, given->value, &variables, err);
      if (!value && !err.empty()) {
        error = "Argument \"" + def.name + "\" has invalid value " + print_literal(given->value) +
                ". " + err;
        // For an invalid value, the location is the value's own position rather than the argument
        // name's.
        error_loc = given->value.loc;
        return false;
      }
    }
    if (!value) {
      if (def.has_default) {
        out[def.name] = def.default_value;
      } else if (is_non_null(*def.type)) {
        error = "Argument \"" + def.name + "\" of required type \"" + type_to_string(*def.type) +
                "\" was not provided.";
        // For a required argument that was never written there is no location, so error_loc keeps
        // whatever the caller passed in.
        if (given) error_loc = given->loc;
        return false;
      }
      continue;
    }
    out[def.name] = std::move(*value);
  }
  return true;
}

// Converts without a schema. Absent variables, or variables in a constant context, become null.
// Integer literals beyond 64 bits fall back to double, and enum names become plain strings.
json literal_to_json(const Value& v, const json* variables) {
  switch (v.kind) {
    case Value::Kind::Variable:
      if (variables) {
        auto it = variables->find(v.text);
        if (it != variables->end()) return *it;
      }
      return nullptr;
    case Value::Kind::Int: {
      errno = 0;
      long long x = std::strtoll(v.text.c_str(), nullptr, 10);
      // An overflowing integer literal becomes a double instead of being refused, so
      // 99999999999999999999 becomes about 1e20.
      if (errno == ERANGE) return json(std::strtod(v.text.c_str(), nullptr));
      return json(static_cast<std::int64_t>(x));
    }
    case Value::Kind::Float:
      return json(std::strtod(v.text.c_str(), nullptr));
    case Value::Kind::String:
    case Value::Kind::Enum:
      return json(v.text);
    case Value::Kind::Boolean:
      return json(v.boolean);
    case Value::Kind::Null:
      return nullptr;
    case Value::Kind::List: {
      json out = json::array();
      for (const auto& item : v.list) out.push_back(literal_to_json(item, variables));
      return out;
    }
    case Value::Kind::Object: {
      json out = json::object();
      for (const auto& [name, fv] : v.fields) out[name] = literal_to_json(fv, variables);
      return out;
    }
  }
  return nullptr;
}

// Re-renders a literal in GraphQL syntax for messages. Strings are escaped by dumping them as
// JSON, while numbers and enum names keep their source text.
std::string print_literal(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Variable:
      return "$" + v.text;
    case Value::Kind::Int:
    case Value::Kind::Float:
    case Value::Kind::Enum:
      return v.text;
    case Value::Kind::String:
      return json(v.text).dump();
    case Value::Kind::Boolean:
      return v.boolean ? "true" : "false";
    case Value::Kind::Null:
      return "null";
    case Value::Kind::List: {
      std::string s = "[";
      for (std::size_t i = 0; i < v.list.size(); ++i) {
        if (i) s += ", ";
        s += print_literal(v.list[i]);
      }
      return s + "]";
    }
    case Value::Kind::Object: {
      std::string s = "{";
      for (std::size_t i = 0; i < v.fields.size(); ++i) {
        if (i) s += ", ";
        s += v.fields[i].name + ": " + print_literal(v.fields[i].value);
      }
      return s + "}";
    }
  }
  return "";
}

}  // namespace gql::detail
