// Builds SchemaData from SDL and implements gql::Schema.
#include <utility>

#include "graphql/engine.hpp"
#include "graphql/introspection.hpp"
#include "graphql/parser.hpp"
#include "graphql/schema_data.hpp"
#include "graphql/values.hpp"

namespace gql {

using namespace detail;

json Error::to_json() const {
  json out = json::object();
  out["message"] = message;
  if (!locations.empty()) {
    json locs = json::array();
    for (const auto& l : locations) locs.push_back({{"line", l.line}, {"column", l.column}});
    out["locations"] = std::move(locs);
  }
  if (!path.is_null()) out["path"] = path;
  if (!extensions.is_null()) out["extensions"] = extensions;
  return out;
}

json errors_to_json(const std::vector<Error>& errors) {
  json out = json::array();
  for (const auto& e : errors) out.push_back(e.to_json());
  return out;
}

namespace {

// Joins messages one per line and appends the first location of each as (line:column), so two
// errors give "A (3:5)" then "B" on the next line.
std::string join_messages(const std::vector<Error>& errs) {
  std::string s;
  for (const auto& e : errs) {
    if (!s.empty()) s += "\n";
    s += e.message;
    if (!e.locations.empty()) {
      s += " (" + std::to_string(e.locations[0].line) + ":" +
           std::to_string(e.locations[0].column) + ")";
    }
  }
  return s;
}

// True only for names starting with two underscores, so "_x" is accepted and "__x" is not.
bool reserved(std::string_view name) {
  return name.size() >= 2 && name[0] == '_' && name[1] == '_';
}

// Builds SchemaData in fixed passes: built-in scalars, the document's own base types, the
// introspection types, then extensions, roots, reference checks and default coercion. Errors are
// collected in errors_ and thrown together as one SchemaError at the end, so a single build
// reports every problem it found.
class SchemaBuilder {
 public:
  // `introspection` defines the __Schema, __Type, ... types every schema serves besides its own.
  std::shared_ptr<SchemaData> build(const SchemaDocument& doc,
                                    const SchemaDocument& introspection) {
    data_ = std::make_shared<SchemaData>();
    // Built-in scalars are registered first, so a document type with one of these names is
    // reported as already existing rather than added twice.
    for (auto [n, scalar] :
         {std::pair{"Int", BuiltinScalar::Int}, std::pair{"Float", BuiltinScalar::Float},
          std::pair{"String", BuiltinScalar::String}, std::pair{"Boolean", BuiltinScalar::Boolean},
          std::pair{"ID", BuiltinScalar::ID}}) {
      TypeDef t;
      t.kind = TypeKind::Scalar;
      t.name = n;
      t.builtin = true;
      t.scalar = scalar;
      t.description = builtin_scalar_description(scalar);
      data_->types.emplace(n, std::move(t));
      data_->type_order.push_back(n);
    }
    const TypeSyntax* schema_def = nullptr;
    // First pass: keeps the single base schema definition and creates each named base type.
    // Extensions wait until every base type exists, so they can target types declared later in the
    // document.
    for (const auto& def : doc.definitions) {
      if (def.kind == TypeSyntax::Kind::Schema) {
        if (!def.extension) {
          if (schema_def) error("Must provide only one schema definition.", def.loc);
          schema_def = &def;
        }
        continue;
      }
      if (def.extension || def.name.empty()) continue;
      if (reserved(def.name)) {
        error("Name \"" + def.name +
                  "\" must not begin with \"__\", which is reserved by GraphQL introspection.",
              def.loc);
        continue;
      }
      if (data_->types.count(def.name)) {
        error(data_->types.at(def.name).builtin
                  ? "Type \"" + def.name + "\" already exists in the schema."
                  : "There can be only one type named \"" + def.name + "\".",
              def.loc);
        continue;
      }
      TypeDef t;
      t.name = def.name;
      t.description = def.description;
      t.loc = def.loc;
      t.kind = kind_of(def.kind);
      t.specified_by_url = def.specified_by_url;
      data_->types.emplace(def.name, std::move(t));
      data_->type_order.push_back(def.name);
      // Merging after emplace hands merge a reference into the node-based map, whose address stays
      // valid for defs_.
      merge(data_->types.at(def.name), def);
    }
    // Introspection types are marked builtin, so merge allows their reserved field names, the
    // empty-fields check skips them, and extensions cannot target them.
    for (const auto& def : introspection.definitions) {
      TypeDef t;
      t.name = def.name;
      t.description = def.description;
      t.kind = kind_of(def.kind);
      t.builtin = true;
      data_->types.emplace(def.name, std::move(t));
      data_->type_order.push_back(def.name);
      merge(data_->types.at(def.name), def);
    }
    // Extension pass: schema extensions add root operations. A type extension must target a
    // non-builtin type of the same kind, and its parts are appended by merge.
    for (const auto& def : doc.definitions) {
      if (!def.extension) continue;
      if (def.kind == TypeSyntax::Kind::Schema) {
        roots_from(def);
        continue;
      }
      auto it = data_->types.find(def.name);
      if (it == data_->types.end() || it->second.builtin) {
        error("Cannot extend type \"" + def.name + "\" because it is not defined.", def.loc);
        continue;
      }
      if (it->second.kind != kind_of(def.kind)) {
        error("Cannot extend non-matching type \"" + def.name + "\".", def.loc);
        continue;
      }
      merge(it->second, def);
    }
    // An explicit schema definition sets the roots. Otherwise types named Query, Mutation and
    // Subscription become roots, but only where a schema extension has not already set that root.
    if (schema_def) {
      data_->description = schema_def->description;
      roots_from(*schema_def);
    } else {
      for (auto [op, n] : {std::pair{OperationType::Query, "Query"},
                           std::pair{OperationType::Mutation, "Mutation"},
                           std::pair{OperationType::Subscription, "Subscription"}}) {
        if (data_->types.count(n) && root_name(op).empty()) root_name(op) = n;
      }
    }
    // Without a schema definition, root errors are reported at 1:1.
    check_roots(schema_def ? schema_def->loc : Location{1, 1});
    check_references();
    // Defaults are coerced only on a schema whose references all resolved, because check_type is
    // what fills the def pointers in each TypeRef.
    if (errors_.empty()) {
      coerce_defaults();
      coerce_defaults();  // a second pass sees input types whose own defaults are ready
    }
    if (!errors_.empty()) throw SchemaError(std::move(errors_));
    return data_;
  }

 private:
  // Schema has no type kind and falls through to Object. The first pass and the extension pass
  // skip Schema definitions before calling this.
  static TypeKind kind_of(TypeSyntax::Kind k) {
    switch (k) {
      case TypeSyntax::Kind::Scalar:
        return TypeKind::Scalar;
      case TypeSyntax::Kind::Object:
        return TypeKind::Object;
      case TypeSyntax::Kind::Interface:
        return TypeKind::Interface;
      case TypeSyntax::Kind::Union:
        return TypeKind::Union;
      case TypeSyntax::Kind::Enum:
        return TypeKind::Enum;
      case TypeSyntax::Kind::InputObject:
        return TypeKind::InputObject;
      case TypeSyntax::Kind::Schema:
        break;
    }
    return TypeKind::Object;
  }

  void error(std::string message, Location loc) {
    errors_.push_back({std::move(message), {loc}, nullptr, nullptr});
  }

  // Returns a reference to the matching root-name field so callers can both test it and assign it.
  std::string& root_name(OperationType op) {
    return op == OperationType::Query      ? data_->query_type
           : op == OperationType::Mutation ? data_->mutation_type
                                           : data_->subscription_type;
  }

  // Assigns each listed root. When an extension names a root that is already set, it reports an
  // error, but the assignment still runs, so the later name is stored.
  void roots_from(const TypeSyntax& def) {
    for (const auto& [op, n] : def.roots) {
      if (!root_name(op).empty() && def.extension) {
        error("Type for this operation already defined in the schema.", def.loc);
      }
      root_name(op) = n;
    }
  }

  // Copies the syntax without its default. default_value is filled later by coerce_defaults, once
  // types have resolved.
  static InputValueDef input_value(const InputValueSyntax& s) {
    InputValueDef v;
    v.name = s.name;
    v.description = s.description;
    v.type = s.type;
    v.has_default = s.has_default;
    v.deprecation = s.deprecation;
    v.loc = s.loc;
    return v;
  }

  // Appends a definition's or extension's parts onto t. Interfaces and union members are copied
  // unchecked. Fields, arguments, input fields and enum values are deduplicated by name, and each
  // repeat is reported. Each merged pair is recorded in defs_ for default coercion.
  void merge(TypeDef& t, const TypeSyntax& def) {
    for (const auto& i : def.interfaces) t.interfaces.push_back(i);
    for (const auto& m : def.members) t.members.push_back(m);
    for (const auto& f : def.fields) {
      if (t.field_index.count(f.name)) {
        error("Field \"" + t.name + "." + f.name + "\" can only be defined once.", f.loc);
        continue;
      }
      if (!t.builtin && reserved(f.name)) {
        error("Name \"" + f.name +
                  "\" must not begin with \"__\", which is reserved by GraphQL introspection.",
              f.loc);
        continue;
      }
      FieldDef fd;
      fd.name = f.name;
      fd.owner = t.name;
      fd.description = f.description;
      fd.type = f.type;
      fd.deprecation = f.deprecation;
      fd.loc = f.loc;
      for (const auto& a : f.args) {
        if (fd.arg(a.name)) {
          error("Argument \"" + t.name + "." + f.name + "(" + a.name +
                    ":)\" can only be defined once.",
                a.loc);
          continue;
        }
        fd.args.push_back(input_value(a));
      }
      // The index is taken before push_back, so it equals the new field's slot.
      t.field_index.emplace(f.name, t.fields.size());
      t.fields.push_back(std::move(fd));
    }
    for (const auto& f : def.input_fields) {
      if (t.input_field(f.name)) {
        error("Field \"" + t.name + "." + f.name + "\" can only be defined once.", f.loc);
        continue;
      }
      t.input_fields.push_back(input_value(f));
    }
    for (const auto& v : def.enum_values) {
      if (!t.enum_set.insert(v.name).second) {
        error("Enum value \"" + t.name + "." + v.name + "\" can only be defined once.", v.loc);
        continue;
      }
      t.enum_values.push_back({v.name, v.description, v.deprecation});
    }
    // Records the pair so coerce_defaults can revisit this syntax. Both pointers stay valid during
    // build: the map is node-based and both documents outlive the call.
    defs_.push_back({&t, &def});
  }

  // Query must be provided, and each named root must resolve to an object type.
  void check_roots(Location loc) {
    if (data_->query_type.empty()) error("Query root type must be provided.", loc);
    for (auto op : {OperationType::Query, OperationType::Mutation, OperationType::Subscription}) {
      const std::string& n = root_name(op);
      if (n.empty()) continue;
      const TypeDef* t = data_->type(n);
      if (!t || t->kind != TypeKind::Object) {
        error("Root type \"" + n + "\" must be an object type.", loc);
      }
    }
  }

  // Finds the innermost named type and stores its TypeDef in each Named node of the chain, so def
  // must be mutable through the const reference. It then checks position: [Foo!] used as an
  // argument type, where Foo is an object type, reports an input-type error.
  void check_type(const TypeRef& ref, bool input, const std::string& where) {
    const std::string& n = named_type(ref);
    const TypeDef* t = data_->type(n);
    for (const TypeRef* p = &ref; p; p = p->of.get()) {
      if (p->kind == TypeRef::Kind::Named) p->def = t;
    }
    if (!t) {
      error("Unknown type \"" + n + "\" in " + where + ".", ref.loc);
    } else if (input && !t->is_input()) {
      error("The type of " + where + " must be an input type but got: " + type_to_string(ref) + ".",
            ref.loc);
    } else if (!input && t->kind == TypeKind::InputObject) {
      error(
          "The type of " + where + " must be an output type but got: " + type_to_string(ref) + ".",
          ref.loc);
    }
  }

  // Visits every type once. It checks field, argument and input-field types, requires fields on
  // non-builtin objects and interfaces and values on enums, and verifies implemented interfaces.
  // It fills possible_types for interfaces from implementing objects and for unions from their
  // members.
  void check_references() {
    for (auto& [name, t] : data_->types) {
      for (const auto& f : t.fields) {
        check_type(*f.type, false, name + "." + f.name);
        for (const auto& a : f.args) {
          check_type(*a.type, true, name + "." + f.name + "(" + a.name + ":)");
        }
      }
      for (const auto& f : t.input_fields) check_type(*f.type, true, name + "." + f.name);
      if ((t.kind == TypeKind::Object || t.kind == TypeKind::Interface) && t.fields.empty() &&
          !t.builtin) {
        error("Type \"" + name + "\" must define one or more fields.", t.loc);
      }
      if (t.kind == TypeKind::Enum && t.enum_values.empty()) {
        error("Enum type \"" + name + "\" must define one or more values.", t.loc);
      }
      for (const auto& i : t.interfaces) {
        auto it = data_->types.find(i);
        if (it == data_->types.end() || it->second.kind != TypeKind::Interface) {
          error("Type \"" + name + "\" must only implement Interface types, it cannot implement " +
                    i + ".",
                t.loc);
          continue;
        }
        // Only object implementers become possible runtime types. An interface that implements an
        // interface is checked but not recorded.
        if (t.kind == TypeKind::Object) it->second.possible_types.insert(name);
        // Only presence by name is checked. Field types and arguments are not compared here.
        for (const auto& f : it->second.fields) {
          if (!t.field(f.name)) {
            error("Interface field \"" + i + "." + f.name + "\" expected but \"" + name +
                      "\" does not provide it.",
                  t.loc);
          }
        }
      }
      for (const auto& m : t.members) {
        const TypeDef* mt = data_->type(m);
        if (!mt || mt->kind != TypeKind::Object) {
          error("Union type \"" + name + "\" can only include Object types, it cannot include " +
                    m + ".",
                t.loc);
          continue;
        }
        t.possible_types.insert(m);
      }
    }
  }

  // Coerces the literal against the declared type with no variables. On failure it reports at the
  // literal's location, with a generic message when coerce_literal gave none.
  void coerce_default(InputValueDef& v, const Value& literal, const std::string& where) {
    std::string err;
    auto out = coerce_literal(*data_, *v.type, literal, nullptr, err);
    if (!out) {
      if (err.empty()) err = "Invalid value.";
      error("Default value of " + where + " is invalid: " + err, literal.loc);
      return;
    }
    v.default_value = std::move(*out);
  }

  // Matches each syntax argument or input field to its definition by name and by source location.
  // A same-named entry that merge rejected as a duplicate therefore never writes its default onto
  // the accepted one.
  void coerce_defaults() {
    for (auto [t, def] : defs_) {
      for (const auto& fs : def->fields) {
        // field returns a const pointer, but t is non-const, so casting the const away before
        // writing defaults is allowed.
        FieldDef* fd = const_cast<FieldDef*>(t->field(fs.name));
        if (!fd) continue;
        for (const auto& as : fs.args) {
          for (auto& a : fd->args) {
            if (a.name == as.name && as.has_default && a.loc.line == as.loc.line &&
                a.loc.column == as.loc.column) {
              coerce_default(a, as.default_value, t->name + "." + fs.name + "(" + as.name + ":)");
            }
          }
        }
      }
      for (const auto& fs : def->input_fields) {
        for (auto& f : t->input_fields) {
          if (f.name == fs.name && fs.has_default && f.loc.line == fs.loc.line &&
              f.loc.column == fs.loc.column) {
            coerce_default(f, fs.default_value, t->name + "." + fs.name);
          }
        }
      }
    }
  }

  std::shared_ptr<SchemaData> data_;
  std::vector<Error> errors_;
  // Each merged (type, syntax) pair in merge order. A type that has extensions appears once per
  // definition.
  std::vector<std::pair<TypeDef*, const TypeSyntax*>> defs_;
};

}  // namespace

// what() carries all messages joined, while errors keeps them structured for to_json.
SchemaError::SchemaError(std::vector<Error> errs)
    : std::runtime_error(join_messages(errs)), errors(std::move(errs)) {}

// Parses the SDL and turns a SyntaxError into a one-error SchemaError. It then builds against the
// introspection document and binds introspection resolvers before wrapping the data.
Schema Schema::parse(std::string_view sdl) {
  SchemaDocument doc;
  try {
    doc = parse_schema_document(sdl);
  } catch (const SyntaxError& e) {
    throw SchemaError({{e.what(), {e.loc}, nullptr, nullptr}});
  }
  auto data = SchemaBuilder().build(doc, introspection_document());
  bind_introspection(*data);
  return Schema(std::move(data));
}

// Binds fn to an existing field by its index and marks the type as having resolvers. An unknown
// type or field throws. Returns *this so bindings can be chained.
Schema& Schema::resolve(std::string_view type_name, std::string_view field_name, Resolver fn) {
  // The transparent StringHash and equal_to<> let a string_view key be looked up without building
  // a std::string.
  auto it = data_->types.find(type_name);
  if (it == data_->types.end()) {
    throw SchemaError({{"Cannot bind a resolver: unknown type \"" + std::string(type_name) + "\".",
                        {},
                        nullptr,
                        nullptr}});
  }
  auto f = it->second.field_index.find(field_name);
  if (f == it->second.field_index.end()) {
    throw SchemaError({{"Cannot bind a resolver: type \"" + std::string(type_name) +
                            "\" has no field \"" + std::string(field_name) + "\".",
                        {},
                        nullptr,
                        nullptr}});
  }
  it->second.fields[f->second].resolver = std::move(fn);
  it->second.has_resolvers = true;
  return *this;
}

// Accepts only interfaces and unions, since only those need their runtime object type chosen.
Schema& Schema::resolve_type(std::string_view abstract_type, TypeResolver fn) {
  auto it = data_->types.find(abstract_type);
  if (it == data_->types.end() || !it->second.is_abstract()) {
    throw SchemaError({{"Cannot bind a type resolver: \"" + std::string(abstract_type) +
                            "\" is not an interface or union.",
                        {},
                        nullptr,
                        nullptr}});
  }
  it->second.type_resolver = std::move(fn);
  return *this;
}

bool Schema::has_type(std::string_view name) const {
  return data_->type(name) != nullptr;
}

bool Schema::has_field(std::string_view type_name, std::string_view field_name) const {
  const TypeDef* t = data_->type(type_name);
  return t && t->field(field_name);
}

// Returns names in declaration order, with no meta-fields. An unknown type gives an empty list.
std::vector<std::string> Schema::field_names(std::string_view type_name) const {
  std::vector<std::string> names;
  if (const TypeDef* t = data_->type(type_name)) {
    for (const auto& f : t->fields) names.push_back(f.name);
  }
  return names;
}

bool Schema::has_resolver(std::string_view type_name, std::string_view field_name) const {
  const TypeDef* t = data_->type(type_name);
  const FieldDef* f = t ? t->field(field_name) : nullptr;
  return f && f->resolver;
}

std::string Schema::query_type() const {
  return data_->query_type;
}
std::string Schema::mutation_type() const {
  return data_->mutation_type;
}
std::string Schema::subscription_type() const {
  return data_->subscription_type;
}

}  // namespace gql
