#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/context.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain::tasks {

// Readers of coerced GraphQL arguments and the errors that the board's resolvers raise.
inline RequestContext& context_of(const gql::ResolveInfo& info) {
  return info.context<RequestContext>();
}
inline store::Database& db_of(const gql::ResolveInfo& info) {
  return context_of(info).services->db;
}

// Sent at all (null included), as opposed to left out.
inline bool sent(const gql::ResolveInfo& info, const char* name) {
  return info.args.contains(name);
}
inline bool sent_null(const gql::ResolveInfo& info, const char* name) {
  return sent(info, name) && info.args.at(name).is_null();
}
inline std::optional<std::string> text_arg(const gql::ResolveInfo& info, const char* name) {
  if (!sent(info, name) || !info.args.at(name).is_string()) return std::nullopt;
  return info.args.at(name).get<std::string>();
}

inline gql::FieldError forbidden(const std::string& message) {
  return gql::FieldError(message, {{"code", "FORBIDDEN"}});
}
inline gql::FieldError bad_input(const std::string& message) {
  return gql::FieldError(message, {{"code", "BAD_USER_INPUT"}});
}

// The ids of a list argument, each once, in the order sent; nulls are refused.
std::vector<std::string> id_list(const gql::ResolveInfo& info, const char* name);

// Binds a resolver when the schema has the field; warns and skips otherwise.
void bind_field(gql::Schema& schema, const char* type, const char* field, gql::Resolver fn);

}  // namespace brisklane::domain::tasks
