// Syntax trees of executable documents and of type-system SDL.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphql/engine.hpp"

namespace gql::detail {

struct FieldDef;
struct TypeDef;

// A type reference such as [String!]!.
struct TypeRef {
  enum class Kind { Named, List, NonNull };
  Kind kind = Kind::Named;
  std::string name;                   // Named only
  std::shared_ptr<const TypeRef> of;  // List / NonNull
  Location loc;
  // Named references inside a built schema point at their definition, so execution
  // does not look types up by name for every value.
  mutable const TypeDef* def = nullptr;
};
using TypeRefPtr = std::shared_ptr<const TypeRef>;

inline bool is_non_null(const TypeRef& t) {
  return t.kind == TypeRef::Kind::NonNull;
}
inline const TypeRef& unwrap_non_null(const TypeRef& t) {
  return is_non_null(t) ? *t.of : t;
}
const std::string& named_type(const TypeRef& t);
std::string type_to_string(const TypeRef& t);
TypeRefPtr make_named(std::string name);
TypeRefPtr make_list(TypeRefPtr of);
TypeRefPtr make_non_null(TypeRefPtr of);

struct ObjectField;

struct Value {
  enum class Kind { Variable, Int, Float, String, Boolean, Null, Enum, List, Object };
  Kind kind = Kind::Null;
  std::string text;  // variable/enum name, number text, decoded string
  bool boolean = false;
  std::vector<Value> list;
  std::vector<ObjectField> fields;  // of an object literal, in the order written
  Location loc;
};

// A named struct rather than a std::pair: clang cannot instantiate a pair holding the type that
// is still being defined.
struct ObjectField {
  std::string name;
  Value value;
};

struct Argument {
  std::string name;
  Value value;
  Location loc;
};

struct Directive {
  std::string name;
  std::vector<Argument> args;
  Location loc;
};

struct Selection;

struct SelectionSet {
  std::vector<Selection> items;
  Location loc;
  bool empty() const { return items.empty(); }
};

struct Selection {
  enum class Kind { Field, FragmentSpread, InlineFragment };
  Kind kind = Kind::Field;
  std::string alias;  // fields: empty when not aliased
  std::string name;   // field name, or fragment name for spreads
  std::vector<Argument> args;
  std::vector<Directive> directives;
  SelectionSet selection;
  std::string type_condition;  // inline fragments; empty when absent
  Location loc;
  // Set by validation: the field definition on the static parent type.
  const FieldDef* def = nullptr;
  const std::string& key() const { return alias.empty() ? name : alias; }
};

struct VariableDef {
  std::string name;
  TypeRefPtr type;
  bool has_default = false;
  Value default_value;
  std::vector<Directive> directives;
  Location loc;
};

struct Operation {
  OperationType type = OperationType::Query;
  std::string name;
  std::vector<VariableDef> variables;
  std::vector<Directive> directives;
  SelectionSet selection;
  Location loc;
};

struct Fragment {
  std::string name;
  std::string type_condition;
  std::vector<Directive> directives;
  SelectionSet selection;
  Location loc;
};

struct Document {
  std::vector<Operation> operations;
  std::vector<Fragment> fragments;
  std::unordered_map<std::string, const Fragment*> fragment_index;  // first of each name
  std::size_t tokens = 0;
};

// ---- type-system SDL ----

// What @deprecated says about a field, argument, input field or enum value.
struct Deprecation {
  bool deprecated = false;
  std::string reason;  // the directive's default reason when it names none
};

struct InputValueSyntax {
  std::string description;
  std::string name;
  TypeRefPtr type;
  bool has_default = false;
  Value default_value;
  Deprecation deprecation;
  Location loc;
};

struct FieldSyntax {
  std::string description;
  std::string name;
  std::vector<InputValueSyntax> args;
  TypeRefPtr type;
  Deprecation deprecation;
  Location loc;
};

struct EnumValueSyntax {
  std::string description;
  std::string name;
  Deprecation deprecation;
  Location loc;
};

struct TypeSyntax {
  enum class Kind { Scalar, Object, Interface, Union, Enum, InputObject, Schema };
  Kind kind = Kind::Object;
  bool extension = false;
  std::string description;
  std::string name;  // empty for schema {...}
  std::vector<std::string> interfaces;
  std::vector<FieldSyntax> fields;
  std::vector<InputValueSyntax> input_fields;
  std::vector<std::string> members;                          // union
  std::vector<EnumValueSyntax> enum_values;                  // enum
  std::string specified_by_url;                              // scalar
  std::vector<std::pair<OperationType, std::string>> roots;  // schema
  Location loc;
};

struct SchemaDocument {
  std::vector<TypeSyntax> definitions;
};

}  // namespace gql::detail
