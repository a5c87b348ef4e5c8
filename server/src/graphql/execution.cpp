// Request preparation (cache, validation, variables) and execution of selections.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "graphql/document_cache.hpp"
#include "graphql/engine.hpp"
#include "graphql/parser.hpp"
#include "graphql/schema_data.hpp"
#include "graphql/validation.hpp"
#include "graphql/values.hpp"

namespace gql {
namespace detail {

// Holds the cached document by shared pointer, so `op`, which points into that document, stays
// valid even after the cache evicts the entry; `variables` are already coerced.
struct PreparedOperation {
  std::shared_ptr<const CachedDocument> doc;
  const Operation* op = nullptr;
  json variables;
};

namespace {

// Fields of one response key, merged across fragments.
struct FieldGroup {
  // Points at the alias or name string inside the Selection, so it lives as long as the document
  // does.
  const std::string* key;
  std::vector<const Selection*> selections;
  const FieldDef* def;  // on the object type the group was collected for; null: __typename
  bool sole_reader;     // no other group reads the same member of the parent
};
using FieldGroups = std::vector<FieldGroup>;

// One step of the response path: a field key, or a list index when key is null. Keys compare by
// pointer, and equality is only used to decide how much of the cached resolver path can be kept.
struct PathSegment {
  const std::string* key;  // null for a list index
  std::size_t index;
  bool operator==(const PathSegment& other) const {
    return key == other.key && (key || index == other.index);
  }
};

// Function-local statics give lasting references: the value of a missing parent member and the
// arguments of fields that take none.
const json& null_json() {
  static const json n;
  return n;
}
const json& empty_object() {
  static const json o = json::object();
  return o;
}

// Runs one prepared operation once. It collects selections into groups per object type, resolves
// each field or reads it from the parent, and completes the value against its type. Field errors
// and the current response path are kept as members while it recurses.
class Executor {
 public:
  Executor(const SchemaData& schema, const PreparedOperation& prepared, void* context,
           const EngineOptions& options)
      : s_(schema),
        doc_(prepared.doc->doc),
        vars_(prepared.variables),
        ctx_(context),
        options_(options) {}

  // If a non-null root field fails, "data" becomes null as a whole, but the collected errors are
  // still returned.
  json run(const TypeDef& root, const json& root_value) {
    json data = json::object();
    const FieldGroups& groups = collect_one(root, prepared_selection());
    bool ok = execute_fields(root, groups, root_value, false, data);
    json response = json::object();
    response["data"] = ok ? std::move(data) : json(nullptr);
    if (!errors_.empty()) response["errors"] = errors_to_json(errors_);
    return response;
  }

  // Must be called before run, because prepared_selection dereferences root_set_, which starts
  // null.
  void set_selection(const SelectionSet* set) { root_set_ = set; }
  // Subscription events carry the root field's value, so only queries and mutations refuse.
  void refuse_unresolved_roots() { unresolved_roots_fail_ = true; }

 private:
  const SelectionSet& prepared_selection() const { return *root_set_; }

  // ---- field collection ----
  bool included(const std::vector<Directive>& dirs) const {
    // The `if` argument is resolved against the variables. A missing or non-boolean value counts
    // as false, so @include without a true `if` drops the selection while @skip keeps it. When
    // both are present, each must allow the selection.
    for (const auto& d : dirs) {
      if (d.name != "skip" && d.name != "include") continue;
      bool cond = false;
      for (const auto& a : d.args) {
        if (a.name != "if") continue;
        json v = literal_to_json(a.value, &vars_);
        cond = v.is_boolean() && v.get<bool>();
      }
      if (d.name == "skip" && cond) return false;
      if (d.name == "include" && !cond) return false;
    }
    return true;
  }

  // A condition matches when it is absent, when it names the object itself, or when it names an
  // interface or union whose possible types include the object.
  bool applies(const std::string& condition, const TypeDef& object) const {
    if (condition.empty() || condition == object.name) return true;
    const TypeDef* t = s_.type(condition);
    return t && t->is_abstract() && t->possible_types.count(object.name);
  }

  // Flattens fields, inline fragments and spreads into groups, in the order their response keys
  // first appear. A later selection with the same key joins the earlier group, and the group's def
  // comes from the first one.
  void collect(const TypeDef& object, const SelectionSet& set, FieldGroups& out,
               std::set<std::string_view>& visited) const {
    for (const auto& sel : set.items) {
      // Directives are checked before the kind, so @skip on a spread or an inline fragment drops
      // its whole content.
      if (!sel.directives.empty() && !included(sel.directives)) continue;
      switch (sel.kind) {
        case Selection::Kind::Field: {
          const std::string& key = sel.key();
          FieldGroup* group = nullptr;
          // A linear scan rather than a map keeps groups in first-seen key order, which is the
          // order the response follows.
          for (auto& g : out) {
            if (*g.key == key) {
              group = &g;
              break;
            }
          }
          if (group) {
            group->selections.push_back(&sel);
          } else {
            out.push_back({&key, {&sel}, s_.field_of(object, sel.name), true});
          }
          break;
        }
        case Selection::Kind::InlineFragment:
          if (applies(sel.type_condition, object)) collect(object, sel.selection, out, visited);
          break;
        case Selection::Kind::FragmentSpread: {
          // The name is recorded first, so a second spread of the same fragment within one
          // collection, recursive ones included, adds nothing.
          if (!visited.insert(sel.name).second) break;
          auto f = doc_.fragment_index.find(sel.name);
          if (f == doc_.fragment_index.end()) break;
          if (!included(f->second->directives)) break;
          if (applies(f->second->type_condition, object)) {
            collect(object, f->second->selection, out, visited);
          }
          break;
        }
      }
    }
  }

  // Lists of objects reuse the grouping computed for their first element.
  const FieldGroups& collect_one(const TypeDef& object, const SelectionSet& set) {
    // Keyed by the addresses of the selection set and the object type, so every list item of the
    // same type reuses one grouping. The returned reference stays valid because std::map nodes do
    // not move when later entries are inserted.
    auto key = std::make_pair(&set, &object);
    auto it = collected_.find(key);
    if (it != collected_.end()) return it->second;
    FieldGroups groups;
    std::set<std::string_view> visited;
    collect(object, set, groups, visited);
    mark_sole_readers(groups);
    return collected_.emplace(key, std::move(groups)).first->second;
  }

  // Used when several same-key selections merge: their sub-selections are collected together each
  // time, without caching, because the combination belongs to that group.
  FieldGroups collect_many(const TypeDef& object, const std::vector<const Selection*>& fields) {
    FieldGroups groups;
    std::set<std::string_view> visited;
    for (const Selection* f : fields) collect(object, f->selection, groups, visited);
    mark_sole_readers(groups);
    return groups;
  }

  // Clears sole_reader for every group that shares a FieldDef with another. For example, `a:
  // title` and `b: title` both read the member title, so neither may move it out of the parent.
  static void mark_sole_readers(FieldGroups& groups) {
    for (auto& g : groups) {
      for (const auto& other : groups) {
        if (&other != &g && other.def == g.def) g.sole_reader = false;
      }
    }
  }

  // ---- paths and errors ----
  json path_json() const {
    // Rebuilt for each error, with keys as strings and indices as numbers, e.g. ["tasks", 2,
    // "title"].
    json p = json::array();
    for (const auto& seg : path_) {
      if (seg.key) {
        p.push_back(*seg.key);
      } else {
        p.push_back(seg.index);
      }
    }
    return p;
  }

  // The path handed to resolvers. Consecutive resolvers share most of it (the fields of one
  // list item, the items of one list), so only the segments that changed are rebuilt.
  const json& resolver_path() {
    // Keeps the longest common prefix of the last built path and path_, truncates to it and
    // appends the rest. Going from [tasks,0,title] to [tasks,1,title] keeps one segment and
    // appends two. Because the array is reused, a resolver that keeps its path must copy it.
    auto& items = resolver_path_.get_ref<json::array_t&>();
    std::size_t same = 0;
    while (same < resolver_segments_.size() && same < path_.size() &&
           resolver_segments_[same] == path_[same])
      ++same;
    items.resize(same);
    resolver_segments_.resize(same);
    for (std::size_t i = same; i < path_.size(); ++i) {
      if (path_[i].key) {
        items.emplace_back(*path_[i].key);
      } else {
        items.emplace_back(path_[i].index);
      }
      resolver_segments_.push_back(path_[i]);
    }
    return resolver_path_;
  }

  // The dotted form passed to on_internal_error, e.g. tasks[2].title; indices attach without a
  // dot.
  std::string path_text() const {
    std::string s;
    for (const auto& seg : path_) {
      if (seg.key) {
        if (!s.empty()) s += '.';
        s += *seg.key;
      } else {
        s += "[" + std::to_string(seg.index) + "]";
      }
    }
    return s;
  }

  // Uses the current path_, so it must be called while the failing field's segment is still
  // pushed.
  void field_error(std::string message, const Selection& sel, json extensions = nullptr) {
    errors_.push_back({std::move(message), {sel.loc}, path_json(), std::move(extensions)});
  }

  // ---- execution ----
  // Returns false when a non-null field failed, so the object itself becomes null.
  // `owned`: the parent value belongs to this request alone (a resolver's result), so
  // members read by a single field may be moved into the response instead of copied.
  // Types with bound resolvers never give members away: a resolver may read them.
  bool execute_fields(const TypeDef& object, const FieldGroups& groups, const json& parent,
                      bool owned, json& out) {
    owned = owned && !object.has_resolvers;
    auto& members = out.get_ref<json::object_t&>();
    // ordered_json stores members as a vector of pairs, so emplace_back appends them in selection
    // order.
    members.reserve(groups.size());
    for (const auto& group : groups) {
      const Selection& first = *group.selections.front();
      path_.push_back({group.key, 0});
      // __typename answers with the concrete object type's name and needs no resolver, which is
      // how values of abstract types report their runtime type.
      if (first.name == "__typename") {
        members.emplace_back(*group.key, object.name);
        path_.pop_back();
        continue;
      }
      const FieldDef* def = group.def;
      if (!def) {  // cannot happen after validation; stay defensive
        path_.pop_back();
        continue;
      }
      // The member is added before resolving so that its position follows the selection even if it
      // ends up null; `slot` is then filled in place.
      members.emplace_back(*group.key, json());
      json& slot = members.back().second;
      bool ok = execute_field(object, *def, group, parent, owned, slot);
      path_.pop_back();
      // A failed nullable field stays null and execution continues. A failed non-null field fails
      // the whole object, which the caller nulls in turn, up to the nearest nullable parent.
      if (!ok) {
        slot = nullptr;
        if (is_non_null(*def->type)) return false;
      }
    }
    return true;
  }

  bool execute_field(const TypeDef& object, const FieldDef& def, const FieldGroup& group,
                     const json& parent, bool parent_owned, json& out) {
    const Selection& first = *group.selections.front();
    if (!def.resolver) {
      // A query or mutation root field has no parent value to read, so without a resolver it
      // would answer null as if the operation had succeeded.
      if (unresolved_roots_fail_ && path_.size() == 1) {
        field_error(std::string(kNotImplemented), first, {{"code", "NOT_IMPLEMENTED"}});
        return false;
      }
      // Without a resolver, the value is the parent's member under the schema field name (not the
      // alias); a missing member or a non-object parent gives null.
      const json* value = &null_json();
      if (parent.is_object()) {
        auto it = parent.find(def.name);
        if (it != parent.end()) value = &*it;
      }
      // A member may be moved into the response only when the parent is owned and no other group
      // reads the same member.
      return complete(*def.type, def, group.selections, *value, parent_owned && group.sole_reader,
                      out);
    }
    json args_storage;
    const json* args = &empty_object();
    // Coercion applies argument defaults and variables. When it fails, only this field fails, not
    // the request.
    if (!def.args.empty()) {
      std::string err;
      Location loc;
      if (!coerce_arguments(s_, def.args, first.args, vars_, args_storage, err, loc)) {
        field_error(err, first);
        return false;
      }
      args = &args_storage;
    }
    const json& path = resolver_path();
    // The last value is `borrowed`, which the resolver may set through gql::borrow.
    ResolveInfo info{parent, *args, ctx_, object.name, def.name, *group.key, path, nullptr};
    json value;
    try {
      value = def.resolver(info);
    } catch (const FieldError& e) {
      field_error(e.what(), first, e.extensions);
      return false;
    } catch (const std::exception& e) {
      if (options_.on_internal_error) options_.on_internal_error(path_text(), e.what());
      field_error("Internal server error", first);
      return false;
    }
    // A borrowed value belongs to someone else, usually the parent, so it is completed as not
    // owned and copied; the resolver's own result is owned and may be moved.
    if (info.borrowed)
      return complete(*def.type, def, group.selections, *info.borrowed, false, out);
    return complete(*def.type, def, group.selections, value, true, out);
  }

  bool complete(const TypeRef& type, const FieldDef& def,
                const std::vector<const Selection*>& fields, const json& value, bool owned,
                json& out) {
    // The inner type is completed first and a null result is then rejected. If the inner
    // completion already failed, its error stands and no second error is added.
    if (type.kind == TypeRef::Kind::NonNull) {
      if (!complete(*type.of, def, fields, value, owned, out)) return false;
      if (out.is_null()) {
        field_error("Cannot return null for non-nullable field " + def.owner + "." + def.name + ".",
                    *fields.front());
        return false;
      }
      return true;
    }
    // Null ends completion for a nullable position; the NonNull branch above turns it into an
    // error where needed.
    if (value.is_null()) {
      out = nullptr;
      return true;
    }
    if (type.kind == TypeRef::Kind::List) {
      if (!value.is_array()) {
        field_error(
            "Expected Iterable, but did not find one for field " + def.owner + "." + def.name + ".",
            *fields.front());
        return false;
      }
      out = json::array();
      auto& items = out.get_ref<json::array_t&>();
      items.reserve(value.size());
      // Each item gets its own index segment. A failed nullable item becomes null and the list
      // goes on; a failed non-null item fails the whole list, e.g. [Task!] with one bad item
      // becomes null.
      for (std::size_t i = 0; i < value.size(); ++i) {
        path_.push_back({nullptr, i});
        items.emplace_back();
        bool ok = complete(*type.of, def, fields, value[i], owned, items.back());
        path_.pop_back();
        if (!ok) {
          if (is_non_null(*type.of)) return false;
          items.back() = nullptr;
        }
      }
      return true;
    }
    // Uses the definition linked when the schema was built and falls back to a lookup by name.
    const TypeDef* t = type.def ? type.def : s_.type(type.name);
    if (!t) return false;
    switch (t->kind) {
      case TypeKind::Scalar:
        return serialize_scalar(*t, value, owned, out, *fields.front());
      case TypeKind::Enum:
        // Only a string that is one of the enum's values passes.
        if (value.is_string() && t->enum_set.count(value.get_ref<const std::string&>())) {
          out = value;
          return true;
        }
        field_error("Enum \"" + t->name + "\" cannot represent value: " + value.dump(),
                    *fields.front());
        return false;
      case TypeKind::Object:
        return complete_object(*t, fields, value, owned, out);
      case TypeKind::Interface:
      case TypeKind::Union: {
        const TypeDef* runtime = runtime_type(*t, value);
        if (!runtime) {
          field_error("Abstract type \"" + t->name +
                          "\" must resolve to an Object type at "
                          "runtime for field " +
                          def.owner + "." + def.name + ": the value has no valid \"__typename\".",
                      *fields.front());
          return false;
        }
        return complete_object(*runtime, fields, value, owned, out);
      }
      case TypeKind::InputObject:
        break;
    }
    return false;
  }

  // A bound type resolver takes precedence over "__typename". The resulting name must be an object
  // type among the abstract type's possible types; otherwise null is returned and the caller
  // reports the error.
  const TypeDef* runtime_type(const TypeDef& abstract, const json& value) const {
    std::string name;
    if (abstract.type_resolver) {
      name = abstract.type_resolver(value);
    } else if (value.is_object()) {
      auto it = value.find("__typename");
      if (it != value.end() && it->is_string()) name = it->get<std::string>();
    }
    const TypeDef* t = s_.type(name);
    if (!t || t->kind != TypeKind::Object || !abstract.possible_types.count(t->name)) {
      return nullptr;
    }
    return t;
  }

  bool complete_object(const TypeDef& object, const std::vector<const Selection*>& fields,
                       const json& value, bool owned, json& out) {
    out = json::object();
    // A single selection reuses the cached grouping of its set; merged selections are grouped anew
    // by collect_many.
    if (fields.size() == 1) {
      return execute_fields(object, collect_one(object, fields.front()->selection), value, owned,
                            out);
    }
    FieldGroups groups = collect_many(object, fields);
    return execute_fields(object, groups, value, owned, out);
  }

  static void take(const json& value, bool owned, json& out) {
    // `owned` is true only for a resolver's result, or for a member with a sole reader in an owned
    // parent of a type without resolvers; only then is the source moved instead of copied.
    if (owned) {
      out = std::move(const_cast<json&>(value));  // nobody else reads this value
    } else {
      out = value;
    }
  }

  bool serialize_scalar(const TypeDef& t, const json& value, bool owned, json& out,
                        const Selection& sel) {
    auto fail = [&](const std::string& what) {
      field_error(t.name + " cannot represent " + what + ": " + value.dump(), sel);
      return false;
    };
    switch (t.scalar) {
      case BuiltinScalar::String:
        if (value.is_string()) {
          take(value, owned, out);
        } else if (value.is_number() || value.is_boolean()) {
          // Numbers and booleans become their JSON text, e.g. 42 becomes "42" and true becomes
          // "true".
          out = value.dump();
        } else {
          return fail("value");
        }
        return true;
      case BuiltinScalar::ID:
        if (value.is_string()) {
          take(value, owned, out);
        } else if (value.is_number_integer()) {
          // Integers are turned into their text, e.g. 7 becomes "7"; floats and booleans fail.
          out = value.dump();
        } else {
          return fail("value");
        }
        return true;
      case BuiltinScalar::Int: {
        constexpr double lo = std::numeric_limits<std::int32_t>::min();
        constexpr double hi = std::numeric_limits<std::int32_t>::max();
        // Booleans become 1 or 0. Other numbers are checked as doubles and must be whole and
        // within 32-bit range: 3.0 gives 3, 2.5 fails as non-integer, and 3000000000 fails as out
        // of range.
        if (value.is_boolean()) {
          out = value.get<bool>() ? 1 : 0;
          return true;
        }
        if (!value.is_number()) return fail("non-integer value");
        double d = value.get<double>();
        if (std::floor(d) != d) return fail("non-integer value");
        if (d < lo || d > hi) return fail("non 32-bit signed integer value");
        out = static_cast<std::int64_t>(d);
        return true;
      }
      case BuiltinScalar::Float:
        if (value.is_number()) {
          out = value;
        } else if (value.is_boolean()) {
          out = value.get<bool>() ? 1.0 : 0.0;
        } else {
          return fail("non numeric value");
        }
        return true;
      case BuiltinScalar::Boolean:
        if (value.is_boolean()) {
          out = value;
        } else if (value.is_number()) {
          // Any non-zero number is true, e.g. 0.5 gives true.
          out = value.get<double>() != 0;
        } else {
          return fail("a non boolean value");
        }
        return true;
      case BuiltinScalar::None:
        break;
    }
    take(value, owned, out);  // custom scalars travel as JSON
    return true;
  }

  const SchemaData& s_;
  const Document& doc_;
  const json& vars_;
  void* ctx_;
  const EngineOptions& options_;
  const SelectionSet* root_set_ = nullptr;
  bool unresolved_roots_fail_ = false;
  std::vector<Error> errors_;
  // The current response path during the walk; every push is matched by a pop before the same call
  // returns.
  std::vector<PathSegment> path_;
  // resolver_path_ and resolver_segments_ change together and always have equal length, segment
  // for segment.
  json resolver_path_ = json::array();
  std::vector<PathSegment> resolver_segments_;
  std::map<std::pair<const SelectionSet*, const TypeDef*>, FieldGroups> collected_;
};

// Request-level failures carry only "errors", with no "data" member.
json request_errors(std::vector<Error> errors) {
  json out = json::object();
  out["errors"] = errors_to_json(errors);
  return out;
}

// Request-level errors have no locations, path or extensions.
Error plain_error(std::string message) {
  return {std::move(message), {}, nullptr, nullptr};
}

}  // namespace
}  // namespace detail

using namespace detail;

Engine::Engine(Schema schema, EngineOptions options)
    : schema_(std::move(schema)),
      options_(std::move(options)),
      cache_(std::make_unique<DocumentCache>(options_.cache_capacity)) {}
Engine::~Engine() = default;
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;

std::size_t Engine::cached_documents() const {
  return cache_->size();
}

Prepared Engine::prepare(const Request& request) {
  Prepared out;
  // The size is checked before the cache lookup and before parsing, so oversized documents never
  // enter the cache.
  if (request.query.size() > options_.max_document_bytes) {
    out.errors.push_back(plain_error(
        "Document is too large: " + std::to_string(request.query.size()) +
        " bytes exceed the maximum of " + std::to_string(options_.max_document_bytes) + "."));
    return out;
  }
  // Keyed by the full query text. Failed documents are cached too, so a repeated invalid query
  // skips parsing and validation; this holds because the schema and options are fixed for the
  // engine.
  auto cached = cache_->find(request.query);
  if (!cached) {
    auto fresh = std::make_shared<CachedDocument>();
    try {
      fresh->doc = parse_document(request.query, options_.max_tokens);
      auto faults =
          validate(schema_.data(), fresh->doc, {options_.max_depth, options_.introspection});
      fresh->errors.assign(faults.begin(), faults.end());
    } catch (const SyntaxError& e) {
      fresh->errors = {{e.what(), {e.loc}, nullptr, nullptr}};
    }
    // `cached` takes its own reference before `fresh` is moved, so the document stays alive even
    // if insert drops it at once.
    cached = fresh;
    cache_->insert(request.query, std::move(fresh));
  }
  if (!cached->errors.empty()) {
    out.errors = cached->errors;
    return out;
  }
  const Document& doc = cached->doc;
  const Operation* op = nullptr;
  // Without a name there must be exactly one operation, so an empty document fails here too. With
  // a name, the loop keeps the last operation that matches.
  if (request.operation_name.empty()) {
    if (doc.operations.size() != 1) {
      out.errors.push_back(
          plain_error("Must provide operation name if query contains multiple operations."));
      return out;
    }
    op = &doc.operations.front();
  } else {
    for (const auto& candidate : doc.operations) {
      if (candidate.name == request.operation_name) op = &candidate;
    }
    if (!op) {
      out.errors.push_back(
          plain_error("Unknown operation named \"" + request.operation_name + "\"."));
      return out;
    }
  }
  // Null variables are accepted and coerced as if they were empty.
  if (!request.variables.is_null() && !request.variables.is_object()) {
    out.errors.push_back(plain_error("Variables must be provided as an object."));
    return out;
  }
  auto prepared = std::make_shared<PreparedOperation>();
  prepared->doc = cached;
  prepared->op = op;
  out.errors = coerce_variables(schema_.data(), *op, request.variables, prepared->variables);
  if (!out.errors.empty()) return out;
  out.type = op->type;
  out.operation_name = op->name;

  // Walks a stack of selection sets, going into inline fragments and into each named fragment
  // once, and stops at the first field found. A direct field of a set wins over the fragments
  // listed before it.
  if (op->type == OperationType::Subscription) {
    // The single root field names the event source; find it after @skip/@include.
    const TypeDef* root = schema_.data().root(op->type);
    const Selection* field = nullptr;
    std::vector<const SelectionSet*> pending{&op->selection};
    std::set<std::string_view> visited;
    while (!pending.empty() && !field) {
      const SelectionSet* set = pending.back();
      pending.pop_back();
      for (const auto& sel : set->items) {
        if (sel.kind == Selection::Kind::Field) {
          field = &sel;
          break;
        }
        if (sel.kind == Selection::Kind::InlineFragment) {
          pending.push_back(&sel.selection);
        } else if (visited.insert(sel.name).second) {
          auto f = doc.fragment_index.find(sel.name);
          if (f != doc.fragment_index.end()) pending.push_back(&f->second->selection);
        }
      }
    }
    if (field && root) {
      out.root_field = field->name;
      out.response_key = field->key();
      // Arguments are coerced with the same variables the operation will run with; an unknown root
      // field leaves them as {}.
      if (const FieldDef* def = root->field(field->name)) {
        std::string err;
        Location loc;
        if (!coerce_arguments(schema_.data(), def->args, field->args, prepared->variables,
                              out.arguments, err, loc)) {
          out.errors.push_back({err, {field->loc}, nullptr, nullptr});
          return out;
        }
      }
    }
  }
  // `op` is set only when every step succeeded; both execute overloads and execute_event check it.
  out.op = std::move(prepared);
  return out;
}

json Engine::execute(const Request& request, void* context) {
  Prepared prepared = prepare(request);
  if (!prepared.ok()) return request_errors(std::move(prepared.errors));
  // Subscriptions are refused here because they need prepare and execute_event for each event.
  if (prepared.type == OperationType::Subscription) {
    return request_errors(
        {plain_error("Subscription operations cannot run as a single request; subscribe over the "
                     "WebSocket.")});
  }
  return execute(prepared, context);
}

json Engine::execute(const Prepared& prepared, void* context) {
  // Catches a default-constructed Prepared as well as one that failed.
  if (!prepared.ok() || !prepared.op) {
    return request_errors(prepared.errors.empty()
                              ? std::vector<Error>{plain_error("The request was not prepared.")}
                              : prepared.errors);
  }
  const TypeDef* root = schema_.data().root(prepared.type);
  if (!root) return request_errors({plain_error("The schema has no root for this operation.")});
  Executor exec(schema_.data(), *prepared.op, context, options_);
  exec.set_selection(&prepared.op->op->selection);
  // Only queries and mutations fail on root fields without a resolver; execute_event leaves this
  // off, because the event carries the value.
  exec.refuse_unresolved_roots();
  // Queries and mutations start from an empty root value, so root fields get their data only from
  // resolvers.
  return exec.run(*root, empty_object());
}

json Engine::execute_event(const Prepared& prepared, const json& event, void* context) {
  if (!prepared.ok() || !prepared.op || prepared.type != OperationType::Subscription) {
    return request_errors({plain_error("The request is not a prepared subscription.")});
  }
  const TypeDef* root = schema_.data().root(prepared.type);
  if (!root) return request_errors({plain_error("The schema has no subscription root.")});
  Executor exec(schema_.data(), *prepared.op, context, options_);
  exec.set_selection(&prepared.op->op->selection);
  // The event is the root value, so a root field without a resolver reads its own member of the
  // event.
  return exec.run(*root, event);
}

}  // namespace gql
