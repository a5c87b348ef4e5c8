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
  Location loc;
};

struct FieldDef {
  std::string name;
  std::string owner;  // the object or interface type that defines it
  std::string description;
  std::vector<InputValueDef> args;
  TypeRefPtr type;
  bool deprecated = false;
  std::string deprecation_reason;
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
  std::vector<std::string> enum_values;            // enum
  std::unordered_set<std::string> enum_set;        // enum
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
  std::string query_type;
  std::string mutation_type;
  std::string subscription_type;

  const TypeDef* type(std::string_view n) const {
    auto it = types.find(n);
    return it == types.end() ? nullptr : &it->second;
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
