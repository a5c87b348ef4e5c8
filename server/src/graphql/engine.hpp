// Include as "graphql/engine.hpp"; link the CMake target brisklane_graphql.
// Public API of the GraphQL engine: a schema built from SDL, resolvers bound by
// type and field name, and an engine that parses, validates (with a bounded
// document cache) and executes requests, including subscription events.
//
// Typical use in the service:
//
//   gql::Schema schema = gql::Schema::parse(sdl_text);          // throws gql::SchemaError
//   schema.resolve("Query", "getUser", [](const gql::ResolveInfo& info) {
//     auto& ctx = info.context<RequestContext>();
//     return load_user(ctx, info.args.value("_id", ""));          // a json object
//   });
//   gql::Engine engine(schema);
//   gql::json response = engine.execute({query, operation_name, variables}, &ctx);
//
// Subscriptions:
//
//   gql::Prepared p = engine.prepare(request);          // parse + validate + coerce variables
//   if (!p.ok()) send_error(p.errors);                  // json array of GraphQL errors
//   else if (p.type != gql::OperationType::Subscription) send_next(engine.execute(p, &ctx));
//   else {
//     // p.root_field / p.arguments say which source stream to listen to.
//     // For each published event (the root value, e.g. {"taskUpdated": {...}}):
//     send_next(engine.execute_event(p, event, &ctx));  // {"data": {...}, "errors"?: [...]}
//   }
//
// All values (variables, arguments, parents, results) are gql::json, which keeps
// object members in insertion order so responses follow the selection order.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gql {

using json = nlohmann::ordered_json;

struct Location {
  int line = 0;
  int column = 0;
};

// One GraphQL error; to_json() gives {"message", "locations"?, "path"?, "extensions"?}.
struct Error {
  std::string message;
  std::vector<Location> locations;
  json path;        // null, or an array of field names and list indices
  json extensions;  // null, or an object
  json to_json() const;
};

json errors_to_json(const std::vector<Error>& errors);

// The message of a query or mutation root field that has no resolver (with the extension code
// NOT_IMPLEMENTED): the field is null and the error says the service does not do it yet.
inline constexpr std::string_view kNotImplemented = "Not implemented";

// Thrown by Schema::parse and Schema::resolve; errors carry SDL line/column.
struct SchemaError : std::runtime_error {
  explicit SchemaError(std::vector<Error> errs);
  std::vector<Error> errors;
};

// Thrown by a resolver to fail one field: the field becomes null (propagating to
// the nearest nullable parent) and an error with this message, the field's path and
// location, and the extensions (e.g. {"code": "FORBIDDEN"}) is added to "errors".
// Any other exception becomes a field error with the message "Internal server error"
// (its what() goes to EngineOptions::on_internal_error, never to the client).
struct FieldError : std::runtime_error {
  explicit FieldError(const std::string& message, json extensions = nullptr)
      : std::runtime_error(message), extensions(std::move(extensions)) {}
  json extensions;
};

struct ResolveInfo {
  const json& parent;  // the parent object's value (the root value for root fields)
  const json& args;    // coerced arguments, defaults applied; always an object
  void* context_ptr;   // the pointer given to execute()
  std::string_view parent_type;
  std::string_view field_name;
  std::string_view response_key;  // alias, or the field name
  const json& path;               // response path of this field, e.g. ["getUser","team"]
  // Set through gql::borrow(); the executor reads the field's value there.
  mutable const json* borrowed = nullptr;

  template <class T>
  T& context() const {
    return *static_cast<T*>(context_ptr);
  }
};

// Answers a field with a value that outlives it, typically a member of `info.parent`, without
// copying it: `return gql::borrow(info, info.parent["_members"]);`. The value is only read.
inline json borrow(const ResolveInfo& info, const json& value) {
  info.borrowed = &value;
  return nullptr;
}

// Returns the field's value: a scalar, an object (read further by the default
// resolver: member of the same name), an array for list fields, or null.
// Values of interface/union fields must carry "__typename" (or see resolve_type).
using Resolver = std::function<json(const ResolveInfo&)>;

// Picks the concrete object type name for a value of an interface or union.
using TypeResolver = std::function<std::string(const json& value)>;

namespace detail {
struct SchemaData;
struct PreparedOperation;
class DocumentCache;
}  // namespace detail

// An immutable-after-setup type system. Copies share the same definitions and
// resolvers (a cheap handle); bind resolvers before serving requests.
class Schema {
 public:
  // Parses type-system SDL: type, input, enum, scalar, interface, union, schema {...},
  // descriptions, @deprecated and @specifiedBy (other directives on definitions are ignored)
  // and extend type/input/enum/... Every schema also holds the introspection types and answers
  // __schema and __type on its query root; names beginning with "__" are reserved for them.
  // Throws SchemaError with every problem found (unknown types, duplicates, ...).
  static Schema parse(std::string_view sdl);

  // Binds a resolver; throws SchemaError if the type or field does not exist.
  Schema& resolve(std::string_view type_name, std::string_view field_name, Resolver fn);
  // Overrides the "__typename" lookup for one interface or union.
  Schema& resolve_type(std::string_view abstract_type, TypeResolver fn);

  bool has_type(std::string_view name) const;
  bool has_field(std::string_view type_name, std::string_view field_name) const;
  // Field names of an object or interface type in the order written; empty for other types.
  std::vector<std::string> field_names(std::string_view type_name) const;
  // Whether a resolver is bound to the field (false for unknown fields).
  bool has_resolver(std::string_view type_name, std::string_view field_name) const;
  // Root operation type names ("Query", "Mutation", "Subscription" unless renamed);
  // empty when the schema has no such root.
  std::string query_type() const;
  std::string mutation_type() const;
  std::string subscription_type() const;

  const detail::SchemaData& data() const { return *data_; }

 private:
  explicit Schema(std::shared_ptr<detail::SchemaData> d) : data_(std::move(d)) {}
  std::shared_ptr<detail::SchemaData> data_;
};

struct Request {
  std::string query;
  std::string operation_name;       // empty: the document's only operation
  json variables = json::object();  // null is treated as {}
};

enum class OperationType { Query, Mutation, Subscription };

// A validated operation with coerced variables, ready to run (possibly many times,
// as for a subscription's events).
struct Prepared {
  std::vector<Error> errors;  // non-empty: the request is invalid and cannot run
  OperationType type = OperationType::Query;
  std::string operation_name;
  // Subscriptions only: the single root field (schema name), its response key and
  // coerced arguments, so the service can pick the event source to listen to.
  std::string root_field;
  std::string response_key;
  json arguments = json::object();

  bool ok() const { return errors.empty(); }
  std::shared_ptr<const detail::PreparedOperation> op;  // engine-internal
};

struct EngineOptions {
  std::size_t max_depth = 15;      // nesting of selection sets
  std::size_t max_tokens = 20000;  // lexical tokens in one document
  std::size_t max_document_bytes = 512 * 1024;
  std::size_t cache_capacity = 512;  // parsed-and-validated documents kept (LRU)
  // Whether queries may read the schema through __schema and __type (__typename always works).
  bool introspection = true;
  // Receives the what() of unexpected resolver exceptions (e.g. to log them).
  std::function<void(std::string_view field_path, std::string_view what)> on_internal_error;
};

// Not thread-safe: one engine per thread (the service runs single-threaded).
class Engine {
 public:
  explicit Engine(Schema schema, EngineOptions options = {});
  ~Engine();
  Engine(Engine&&) noexcept;
  Engine& operator=(Engine&&) noexcept;

  // Parse, validate, coerce and execute a query or mutation (mutation root fields run
  // serially in document order). A root field without a resolver fails with kNotImplemented. A
  // subscription operation gets an error here; use prepare + execute_event. Returns {"data": ...,
  // "errors"?: [...]}; request-level errors (syntax, validation, variables) give {"errors": [...]}
  // without "data".
  json execute(const Request& request, void* context = nullptr);

  Prepared prepare(const Request& request);
  // Runs a prepared query or mutation.
  json execute(const Prepared& prepared, void* context = nullptr);
  // Runs a prepared subscription's selection set over one event. The event is the
  // root value: the root field's resolver (if bound on the Subscription type) gets
  // it as parent; otherwise the field's value is event[root_field].
  json execute_event(const Prepared& prepared, const json& event, void* context = nullptr);

  const Schema& schema() const { return schema_; }
  std::size_t cached_documents() const;

 private:
  Schema schema_;
  EngineOptions options_;
  std::unique_ptr<detail::DocumentCache> cache_;
};

}  // namespace gql
