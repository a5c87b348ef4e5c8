// The engine's view of a schema: type definitions with their resolvers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "graphql/ast.hpp"
#include "graphql/engine.hpp"

namespace gql::detail {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

enum class TypeKind { Scalar, Object, Interface, Union, Enum, InputObject };
enum class BuiltinScalar { None, Int, Float, String, Boolean, ID };

struct InputValueDef {
  std::string name;
  std::string description;
  TypeRefPtr type;
  bool has_default = false;
  json default_value;  // already coerced
  Deprecation deprecation;
  Location loc;
};

struct EnumValueDef {
  std::string name;
  std::string description;
  Deprecation deprecation;
};

struct FieldDef {
  std::string name;
  std::string owner;  // the object or interface type that defines it
  std::string description;
  std::vector<InputValueDef> args;
  TypeRefPtr type;
  Deprecation deprecation;
  Resolver resolver;
  Location loc;
  const InputValueDef* arg(std::string_view n) const {
    for (const auto& a : args) {
      if (a.name == n) return &a;
    }
    return nullptr;
  }
};

struct TypeDef {
  TypeKind kind = TypeKind::Object;
  std::string name;
  std::string description;
  bool builtin = false;
  BuiltinScalar scalar = BuiltinScalar::None;
  bool has_resolvers = false;
  std::vector<FieldDef> fields;                    // object, interface
  std::vector<std::string> interfaces;             // object, interface
  std::vector<std::string> members;                // union
  std::vector<EnumValueDef> enum_values;           // enum
  std::unordered_set<std::string> enum_set;        // enum
  std::string specified_by_url;                    // scalar
  std::vector<InputValueDef> input_fields;         // input object
  std::unordered_set<std::string> possible_types;  // interface, union: object type names
  TypeResolver type_resolver;
  Location loc;

  const FieldDef* field(std::string_view n) const {
    auto it = field_index.find(n);
    return it == field_index.end() ? nullptr : &fields[it->second];
  }
  const InputValueDef* input_field(std::string_view n) const {
    for (const auto& f : input_fields) {
      if (f.name == n) return &f;
    }
    return nullptr;
  }
  bool is_composite() const {
    return kind == TypeKind::Object || kind == TypeKind::Interface || kind == TypeKind::Union;
  }
  bool is_abstract() const { return kind == TypeKind::Interface || kind == TypeKind::Union; }
  bool is_input() const {
    return kind == TypeKind::Scalar || kind == TypeKind::Enum || kind == TypeKind::InputObject;
  }
  bool is_leaf() const { return kind == TypeKind::Scalar || kind == TypeKind::Enum; }

  NameMap<std::size_t> field_index;
};

struct SchemaData {
  NameMap<TypeDef> types;  // node-based: pointers stay valid
  // Built-in scalars, the schema's own types as written, then the introspection types.
  std::vector<std::string> type_order;
  std::string description;
  std::string query_type;
  std::string mutation_type;
  std::string subscription_type;
  // The meta-fields every query root has besides its own: __schema and __type(name:).
  FieldDef schema_meta_field;
  FieldDef type_meta_field;

  const TypeDef* type(std::string_view n) const {
    auto it = types.find(n);
    return it == types.end() ? nullptr : &it->second;
  }
  // A field of `parent` as a selection names it, the query root's meta-fields included.
  const FieldDef* field_of(const TypeDef& parent, std::string_view n) const {
    if (n.size() > 2 && n[0] == '_' && n[1] == '_' && parent.name == query_type) {
      if (n == schema_meta_field.name) return &schema_meta_field;
      if (n == type_meta_field.name) return &type_meta_field;
    }
    return parent.field(n);
  }
  const TypeDef* root(OperationType op) const {
    const std::string& n = op == OperationType::Query      ? query_type
                           : op == OperationType::Mutation ? mutation_type
                                                           : subscription_type;
    return n.empty() ? nullptr : type(n);
  }
  // Whether an object type is a possible runtime type of a composite type.
  bool is_possible(const TypeDef& abstract_or_object, const TypeDef& object) const {
    if (&abstract_or_object == &object) return true;
    return abstract_or_object.possible_types.count(object.name) != 0;
  }
};

}  // namespace gql::detail
