/*
 * Supplies the introspection part of every schema: the SDL for __Schema, __Type and related types,
 * parsed once by introspection_document, and the resolvers that bind_introspection attaches to
 * those types and to the query root's __schema and __type meta-fields. __Type values pass between
 * resolvers as small JSON objects: {"name"} for a named type, or {"kind","ofType"} for a list or
 * non-null wrapper. Each __Type resolver looks the named definition up in the SchemaData whose
 * pointer it captured, so the schema must outlive its resolvers. Field, argument and enum value
 * lists are built from the schema's definitions and filtered by includeDeprecated. print_value
 * renders default values as GraphQL literal text for __InputValue.defaultValue.
 */
#include "graphql/introspection.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "graphql/parser.hpp"

namespace gql::detail {
namespace {

// The introspection types in SDL. The bind calls below resolve the fields declared here, looking
// each one up by its type name and field name.
constexpr const char* kIntrospectionSdl = R"(
"""
A GraphQL service's schema: every type and directive it knows, and the types that query,
mutation and subscription operations start at.
"""
type __Schema {
  description: String
  "Every type the service knows."
  types: [__Type!]!
  "The type query operations start at."
  queryType: __Type!
  "The type mutation operations start at, when the service takes mutations."
  mutationType: __Type
  "The type subscription operations start at, when the service offers subscriptions."
  subscriptionType: __Type
  "Every directive the service understands."
  directives(includeDeprecated: Boolean! = false): [__Directive!]!
}

"""
A type of the schema, or a list or non-null wrapper around one (see `ofType`). Which fields
apply depends on `kind`; the others are null.
"""
type __Type {
  kind: __TypeKind!
  name: String
  description: String
  specifiedByURL: String
  fields(includeDeprecated: Boolean = false): [__Field!]
  interfaces: [__Type!]
  possibleTypes: [__Type!]
  enumValues(includeDeprecated: Boolean = false): [__EnumValue!]
  inputFields(includeDeprecated: Boolean = false): [__InputValue!]
  ofType: __Type
  isOneOf: Boolean
}

"What kind of type a `__Type` describes."
enum __TypeKind {
  "A leaf value such as Int or String."
  SCALAR
  "An object type: `fields` and `interfaces` apply."
  OBJECT
  "An interface: `fields`, `interfaces` and `possibleTypes` apply."
  INTERFACE
  "A union: `possibleTypes` applies."
  UNION
  "An enum: `enumValues` applies."
  ENUM
  "An input object: `inputFields` applies."
  INPUT_OBJECT
  "A list: `ofType` is the type of its items."
  LIST
  "A non-null wrapper: `ofType` is the type it wraps."
  NON_NULL
}

"A field of an object or interface type."
type __Field {
  name: String!
  description: String
  args(includeDeprecated: Boolean = false): [__InputValue!]!
  type: __Type!
  isDeprecated: Boolean!
  deprecationReason: String
}

"An argument of a field or directive, or a field of an input object."
type __InputValue {
  name: String!
  description: String
  type: __Type!
  "The default value as GraphQL literal text; null when there is none."
  defaultValue: String
  isDeprecated: Boolean!
  deprecationReason: String
}

"One value of an enum."
type __EnumValue {
  name: String!
  description: String
  isDeprecated: Boolean!
  deprecationReason: String
}

"A directive the service understands: where it may stand and what arguments it takes."
type __Directive {
  name: String!
  description: String
  isRepeatable: Boolean!
  locations: [__DirectiveLocation!]!
  args(includeDeprecated: Boolean = false): [__InputValue!]!
  isDeprecated: Boolean!
  deprecationReason: String
}

"Where a directive may stand."
enum __DirectiveLocation {
  "On a query operation."
  QUERY
  "On a mutation operation."
  MUTATION
  "On a subscription operation."
  SUBSCRIPTION
  "On a field selection."
  FIELD
  "On a fragment definition."
  FRAGMENT_DEFINITION
  "On a fragment spread."
  FRAGMENT_SPREAD
  "On an inline fragment."
  INLINE_FRAGMENT
  "On a variable definition."
  VARIABLE_DEFINITION
  "On a schema definition."
  SCHEMA
  "On a scalar definition."
  SCALAR
  "On an object type definition."
  OBJECT
  "On a field definition."
  FIELD_DEFINITION
  "On an argument definition."
  ARGUMENT_DEFINITION
  "On an interface definition."
  INTERFACE
  "On a union definition."
  UNION
  "On an enum definition."
  ENUM
  "On an enum value definition."
  ENUM_VALUE
  "On an input object type definition."
  INPUT_OBJECT
  "On an input object field definition."
  INPUT_FIELD_DEFINITION
}
)";

// Empty text becomes null, so a missing description and an empty one both come out as null.
json text_or_null(const std::string& text) {
  return text.empty() ? json(nullptr) : json(text);
}

// A __Type value: {"name": ...} for a named type, {"kind", "ofType"} for a wrapper. The
// resolvers below look named types up in the schema when a field asks for them.
json type_value(const TypeRef& ref) {
  switch (ref.kind) {
    case TypeRef::Kind::Named:
      return json::object({{"name", ref.name}});
    case TypeRef::Kind::List:
      // Recursion follows ref.of down to the named type. For example, [User!] gives
      // {"kind":"LIST","ofType":{"kind":"NON_NULL","ofType":{"name":"User"}}}.
      return json::object({{"kind", "LIST"}, {"ofType", type_value(*ref.of)}});
    case TypeRef::Kind::NonNull:
      return json::object({{"kind", "NON_NULL"}, {"ofType", type_value(*ref.of)}});
  }
  // Reached only for a Kind outside the three enumerators.
  return nullptr;
}

// Maps a TypeKind to its __TypeKind name. LIST and NON_NULL never come from here, because wrapper
// values carry their kind themselves (see type_value). A value outside the enumerators falls back
// to SCALAR.
const char* kind_name(TypeKind kind) {
  switch (kind) {
    case TypeKind::Scalar:
      return "SCALAR";
    case TypeKind::Object:
      return "OBJECT";
    case TypeKind::Interface:
      return "INTERFACE";
    case TypeKind::Union:
      return "UNION";
    case TypeKind::Enum:
      return "ENUM";
    case TypeKind::InputObject:
      return "INPUT_OBJECT";
  }
  return "SCALAR";
}

// Writes both deprecation fields. The reason is null unless the element is deprecated, so a reason
// kept on a non-deprecated element never shows.
void add_deprecation(json& out, const Deprecation& d) {
  out["isDeprecated"] = d.deprecated;
  out["deprecationReason"] = d.deprecated ? json(d.reason) : json(nullptr);
}

// One __InputValue. defaultValue is null when there is no default; otherwise it is the default
// printed as a literal of the value's own type, so an enum default shows as ADMIN rather than
// "ADMIN".
json input_value(const SchemaData& s, const InputValueDef& v) {
  json out = json::object();
  out["name"] = v.name;
  out["description"] = text_or_null(v.description);
  out["type"] = type_value(*v.type);
  out["defaultValue"] = v.has_default ? json(print_value(s, v.default_value, *v.type)) : json();
  add_deprecation(out, v.deprecation);
  return out;
}

json input_values(const SchemaData& s, const std::vector<InputValueDef>& values) {
  json out = json::array();
  for (const auto& v : values) out.push_back(input_value(s, v));
  return out;
}

// True only when the argument is present and is the boolean true. A missing, null or non-boolean
// value means deprecated items are left out.
bool include_deprecated(const ResolveInfo& info) {
  auto it = info.args.find("includeDeprecated");
  return it != info.args.end() && it->is_boolean() && it->get<bool>();
}

// The members of a list of __Field, __InputValue or __EnumValue values that the caller asked
// for: all of them, or only those still in use.
json current(const json& items, bool with_deprecated) {
  // A missing list or any non-array gives an empty list. Items that lack isDeprecated count as
  // current.
  if (!items.is_array()) return json::array();
  json out = json::array();
  for (const auto& item : items) {
    if (with_deprecated || !item.value("isDeprecated", false)) out.push_back(item);
  }
  return out;
}

// One __Field with all of its arguments. The __Field.args resolver filters them later by its own
// includeDeprecated argument.
json field_value(const SchemaData& s, const FieldDef& f) {
  json out = json::object();
  out["name"] = f.name;
  out["description"] = text_or_null(f.description);
  out["args"] = input_values(s, f.args);
  out["type"] = type_value(*f.type);
  add_deprecation(out, f.deprecation);
  return out;
}

// A built-in directive before it becomes a __Directive value. Its locations are
// __DirectiveLocation names.
struct DirectiveSpec {
  const char* name;
  const char* description;
  std::vector<const char*> locations;
  std::vector<InputValueDef> args;
};

// A null default_value means no default at all, so this helper cannot declare an explicit null
// default.
InputValueDef argument(const char* name, const char* description, TypeRefPtr type,
                       json default_value = nullptr) {
  InputValueDef a;
  a.name = name;
  a.description = description;
  a.type = std::move(type);
  a.has_default = !default_value.is_null();
  a.default_value = std::move(default_value);
  return a;
}

// The directives this engine understands, as __Directive values.
json directive_values(const SchemaData& s) {
  const auto boolean = make_non_null(make_named("Boolean"));
  const DirectiveSpec specs[] = {
      {"include",
       "Includes this field or fragment only when the `if` argument is true.",
       {"FIELD", "FRAGMENT_SPREAD", "INLINE_FRAGMENT"},
       {argument("if", "Included when true.", boolean)}},
      {"skip",
       "Leaves this field or fragment out when the `if` argument is true.",
       {"FIELD", "FRAGMENT_SPREAD", "INLINE_FRAGMENT"},
       {argument("if", "Skipped when true.", boolean)}},
      {"deprecated",
       "Marks an element of the schema as no longer supported.",
       {"FIELD_DEFINITION", "ARGUMENT_DEFINITION", "INPUT_FIELD_DEFINITION", "ENUM_VALUE"},
       {argument("reason", "Why it is deprecated and what to use instead (Markdown).",
                 make_named("String"), "No longer supported")}},
      {"specifiedBy",
       "Exposes a URL that specifies the behaviour of this scalar.",
       {"SCALAR"},
       {argument("url", "The URL that specifies the behaviour of this scalar.",
                 make_non_null(make_named("String")))}},
  };
  json out = json::array();
  for (const auto& spec : specs) {
    json d = json::object();
    d["name"] = spec.name;
    d["description"] = spec.description;
    // None of these directives may be repeated at one location. Their deprecation fields come from
    // an empty Deprecation.
    d["isRepeatable"] = false;
    d["locations"] = json::array();
    for (const char* l : spec.locations) d["locations"].push_back(l);
    // Defaults are printed here by their type, so the reason argument of deprecated reports the
    // quoted String literal "No longer supported" as its defaultValue.
    d["args"] = input_values(s, spec.args);
    add_deprecation(d, {});
    out.push_back(std::move(d));
  }
  return out;
}

// Attaches fn as the resolver of type.field and flags the type as having resolvers. It expects
// both the type and the field to be defined in s.
void bind(SchemaData& s, std::string_view type, std::string_view field, Resolver fn) {
  TypeDef& t = s.types.find(type)->second;
  t.fields[t.field_index.find(field)->second].resolver = std::move(fn);
  t.has_resolvers = true;
}

// Points the named parts of a hand-made type reference at their definitions, as the schema
// builder does for the ones it reads.
TypeRefPtr linked(TypeRefPtr ref, const SchemaData& s) {
  // Walks the chain through of. For String!, the NonNull node is passed over and the String node
  // gets its definition.
  for (const TypeRef* p = ref.get(); p; p = p->of.get()) {
    if (p->kind == TypeRef::Kind::Named) p->def = s.type(p->name);
  }
  return ref;
}

// Resolvers for __Schema. The type list and the directive list are built once here and shared by
// the lambdas through shared_ptr, so they reflect s.type_order at bind time. The other fields read
// the schema through the captured pointer on each call.
void bind_schema_type(SchemaData& s) {
  const SchemaData* schema = &s;
  auto types = std::make_shared<json>(json::array());
  for (const auto& name : s.type_order) types->push_back(json::object({{"name", name}}));
  auto directives = std::make_shared<json>(directive_values(s));
  // An unset root name gives null, which is how mutationType and subscriptionType report a schema
  // without those roots.
  auto root = [](const std::string& name) {
    return name.empty() ? json(nullptr) : json::object({{"name", name}});
  };
  bind(s, "__Schema", "description",
       [schema](const ResolveInfo&) { return text_or_null(schema->description); });
  // Each entry is only {"name": ...}; the __Type resolvers fill in the rest when the query asks
  // for it.
  bind(s, "__Schema", "types", [types](const ResolveInfo& info) { return borrow(info, *types); });
  bind(s, "__Schema", "queryType",
       [schema, root](const ResolveInfo&) { return root(schema->query_type); });
  bind(s, "__Schema", "mutationType",
       [schema, root](const ResolveInfo&) { return root(schema->mutation_type); });
  bind(s, "__Schema", "subscriptionType",
       [schema, root](const ResolveInfo&) { return root(schema->subscription_type); });
  bind(s, "__Schema", "directives", [directives](const ResolveInfo& info) {
    return current(*directives, include_deprecated(info));
  });
}

// Resolvers for __Type, each reading the parent __Type value. Wrappers answer kind and ofType from
// that value directly, while named types are looked up by name. Fields that do not apply to a
// type's kind resolve to null.
void bind_type_type(SchemaData& s) {
  const SchemaData* schema = &s;
  // The named type a __Type value stands for; null for list and non-null wrappers.
  auto named = [schema](const ResolveInfo& info) -> const TypeDef* {
    // A name unknown to the schema also gives null.
    auto it = info.parent.find("name");
    return it != info.parent.end() && it->is_string() ? schema->type(it->get<std::string>())
                                                      : nullptr;
  };
  bind(s, "__Type", "kind", [named](const ResolveInfo& info) -> json {
    // Wrapper values carry their kind; a named value gets its kind from its definition.
    if (auto it = info.parent.find("kind"); it != info.parent.end()) return *it;
    const TypeDef* t = named(info);
    return t ? json(kind_name(t->kind)) : json(nullptr);
  });
  // name and ofType exist on only one of the two value shapes, so each is null on the other.
  bind(s, "__Type", "name",
       [](const ResolveInfo& info) -> json { return info.parent.value("name", json(nullptr)); });
  bind(s, "__Type", "ofType",
       [](const ResolveInfo& info) -> json { return info.parent.value("ofType", json(nullptr)); });
  bind(s, "__Type", "description", [named](const ResolveInfo& info) -> json {
    const TypeDef* t = named(info);
    return t ? text_or_null(t->description) : json(nullptr);
  });
  bind(s, "__Type", "specifiedByURL", [named](const ResolveInfo& info) -> json {
    const TypeDef* t = named(info);
    return t && t->kind == TypeKind::Scalar ? text_or_null(t->specified_by_url) : json(nullptr);
  });
  bind(s, "__Type", "fields", [schema, named](const ResolveInfo& info) -> json {
    const TypeDef* t = named(info);
    // Only object and interface types have fields. Every other kind, and every wrapper, gets null
    // rather than an empty list.
    if (!t || (t->kind != TypeKind::Object && t->kind != TypeKind::Interface)) return nullptr;
    const bool with_deprecated = include_deprecated(info);
    json out = json::array();
    for (const auto& f : t->fields) {
      if (with_deprecated || !f.deprecation.deprecated) out.push_back(field_value(*schema, f));
    }
    return out;
  });
  bind(s, "__Type", "interfaces", [named](const ResolveInfo& info) -> json {
    const TypeDef* t = named(info);
    if (!t || (t->kind != TypeKind::Object && t->kind != TypeKind::Interface)) return nullptr;
    json out = json::array();
    // Interfaces are stored by name, so each becomes a named __Type value, in declared order.
    for (const auto& i : t->interfaces) out.push_back(json::object({{"name", i}}));
    return out;
  });
  bind(s, "__Type", "possibleTypes", [schema, named](const ResolveInfo& info) -> json {
    const TypeDef* t = named(info);
    // Types that are not abstract, and wrappers, get null.
    if (!t || !t->is_abstract()) return nullptr;
    json out = json::array();
    // A union lists its members in declared order. Otherwise possible_types is tested for each
    // name in type_order, so the results follow the schema's type order rather than the set's
    // order.
    if (t->kind == TypeKind::Union) {
      for (const auto& m : t->members) out.push_back(json::object({{"name", m}}));
      return out;
    }
    for (const auto& name : schema->type_order) {
      if (t->possible_types.count(name)) out.push_back(json::object({{"name", name}}));
    }
    return out;
  });
  bind(s, "__Type", "enumValues", [named](const ResolveInfo& info) -> json {
    const TypeDef* t = named(info);
    if (!t || t->kind != TypeKind::Enum) return nullptr;
    const bool with_deprecated = include_deprecated(info);
    json out = json::array();
    for (const auto& v : t->enum_values) {
      if (!with_deprecated && v.deprecation.deprecated) continue;
      json value = json::object();
      value["name"] = v.name;
      value["description"] = text_or_null(v.description);
      add_deprecation(value, v.deprecation);
      out.push_back(std::move(value));
    }
    return out;
  });
  bind(s, "__Type", "inputFields", [schema, named](const ResolveInfo& info) -> json {
    const TypeDef* t = named(info);
    if (!t || t->kind != TypeKind::InputObject) return nullptr;
    // Unlike fields, the whole list is built first and then filtered on its isDeprecated entries.
    return current(input_values(*schema, t->input_fields), include_deprecated(info));
  });
  bind(s, "__Type", "isOneOf", [named](const ResolveInfo& info) -> json {
    const TypeDef* t = named(info);
    // Every input object reports false; every other kind, and every wrapper, gets null.
    return t && t->kind == TypeKind::InputObject ? json(false) : json(nullptr);
  });
}

// Defines the query root's two meta-fields in the schema's own slots, with the query type as
// owner, rather than in the query type's field list.
void bind_meta_fields(SchemaData& s) {
  const SchemaData* schema = &s;
  FieldDef& of_schema = s.schema_meta_field;
  of_schema.name = "__schema";
  of_schema.owner = s.query_type;
  of_schema.description = "The schema of this service: its types, directives and roots.";
  of_schema.type = linked(make_non_null(make_named("__Schema")), s);
  // An empty object is enough, because every __Schema resolver reads the captured schema and not
  // its parent value.
  of_schema.resolver = [](const ResolveInfo&) { return json::object(); };

  FieldDef& of_type = s.type_meta_field;
  of_type.name = "__type";
  of_type.owner = s.query_type;
  of_type.description = "One type of the schema by name; null when there is no such type.";
  of_type.type = linked(make_named("__Type"), s);
  of_type.args.push_back(
      argument("name", "The type's name.", linked(make_non_null(make_named("String")), s)));
  of_type.resolver = [schema](const ResolveInfo& info) -> json {
    // Reads the name argument with at as a string, so it must be present and a string when this
    // runs; the argument is declared String!.
    const std::string& name = info.args.at("name").get_ref<const std::string&>();
    // A known name yields the {"name"} shape that the __Type resolvers read; an unknown name gives
    // null.
    return schema->type(name) ? json::object({{"name", name}}) : json(nullptr);
  };
}

// Fallback printer for values that no enum or input-object type guides. Arrays and objects use
// GraphQL syntax with unquoted keys, so {"limit":5} gives {limit: 5}.
std::string print_plain(const json& value) {
  switch (value.type()) {
    case json::value_t::array: {
      std::string out = "[";
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (i) out += ", ";
        out += print_plain(value[i]);
      }
      return out + "]";
    }
    case json::value_t::object: {
      std::string out = "{";
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        out += it.key() + ": " + print_plain(it.value());
      }
      return out + "}";
    }
    default:
      // JSON's strings, numbers, booleans and null are GraphQL literals as they are written.
      return value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

}  // namespace

// Parsed on the first call and kept for the rest of the program. C++ runs the static's
// initialization once, even when callers arrive concurrently.
const SchemaDocument& introspection_document() {
  static const SchemaDocument doc = parse_schema_document(kIntrospectionSdl);
  return doc;
}

// Descriptions of the built-in scalars. None gives an empty string, which text_or_null reports as
// null.
std::string builtin_scalar_description(BuiltinScalar scalar) {
  switch (scalar) {
    case BuiltinScalar::Int:
      return "A signed 32-bit integer.";
    case BuiltinScalar::Float:
      return "A signed double-precision floating-point number.";
    case BuiltinScalar::String:
      return "Text in UTF-8.";
    case BuiltinScalar::Boolean:
      return "true or false.";
    case BuiltinScalar::ID:
      return "A unique identifier, written as text; also accepts an integer as input.";
    case BuiltinScalar::None:
      break;
  }
  return {};
}

void bind_introspection(SchemaData& schema) {
  bind_schema_type(schema);
  bind_type_type(schema);
  // The full argument lists were built when the parent value was made; these resolvers apply
  // includeDeprecated to them.
  bind(schema, "__Field", "args", [](const ResolveInfo& info) {
    return current(info.parent.value("args", json::array()), include_deprecated(info));
  });
  bind(schema, "__Directive", "args", [](const ResolveInfo& info) {
    return current(info.parent.value("args", json::array()), include_deprecated(info));
  });
  // linked looks up __Schema, __Type and String in the schema while these meta-fields are defined.
  bind_meta_fields(schema);
}

std::string print_value(const SchemaData& schema, const json& value, const TypeRef& type) {
  // Null prints as null at any depth, whatever the type.
  if (value.is_null()) return "null";
  // Wrappers are peeled one at a time. For example, ["ADMIN"] of type [Role!], with Role an enum,
  // gives [ADMIN].
  if (type.kind == TypeRef::Kind::NonNull) return print_value(schema, value, *type.of);
  if (type.kind == TypeRef::Kind::List) {
    // A single value under a list type is printed as one item of the item type, without brackets.
    if (!value.is_array()) return print_value(schema, value, *type.of);
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i) out += ", ";
      out += print_value(schema, value[i], *type.of);
    }
    return out + "]";
  }
  // The linked definition is preferred; an unlinked reference falls back to a lookup by name.
  const TypeDef* t = type.def ? type.def : schema.type(type.name);
  if (t && t->kind == TypeKind::Enum && value.is_string()) return value.get<std::string>();
  if (t && t->kind == TypeKind::InputObject && value.is_object()) {
    std::string out = "{";
    bool first = true;
    // Fields print in the input type's declared order, whatever their JSON order, and fields
    // absent from value are left out.
    for (const auto& f : t->input_fields) {
      auto it = value.find(f.name);
      if (it == value.end()) continue;
      if (!first) out += ", ";
      first = false;
      out += f.name + ": " + print_value(schema, *it, *f.type);
    }
    return out + "}";
  }
  // Scalars, types the schema does not know and values whose shape does not match their type are
  // printed plainly.
  return print_plain(value);
}

}  // namespace gql::detail
