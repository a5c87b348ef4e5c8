#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/context.hpp"
#include "graphql/engine.hpp"

// Argument reading and error shapes shared by the team, space and invitation resolvers.
namespace brisklane::domain::workspace {

using gql::json;

RequestContext& context(const gql::ResolveInfo& info);
store::Database& db_of(const gql::ResolveInfo& info);

// The text of an argument; "" when absent, null or not text.
std::string arg_text(const gql::ResolveInfo& info, const char* name);
// Present and not null.
bool has_arg(const gql::ResolveInfo& info, const char* name);
// Sent, possibly as an explicit null (which clears a field).
bool sent(const gql::ResolveInfo& info, const char* name);
std::optional<bool> arg_bool(const gql::ResolveInfo& info, const char* name);
// The text members of a list argument, in order, without repeats.
std::vector<std::string> arg_ids(const gql::ResolveInfo& info, const char* name);

gql::FieldError forbidden(const std::string& message);
gql::FieldError bad_input(const std::string& message);
gql::FieldError not_found(const std::string& message);

// Surrounding blanks removed; throws bad_input(`what` + " cannot be empty") when nothing is
// left and a "too long" error past `max_length` bytes.
std::string checked_name(const std::string& raw, const std::string& what,
                         std::size_t max_length = 100);

// Binds a resolver, warning instead of failing when the schema lacks the field.
void bind_field(gql::Schema& schema, const char* type, const char* field, gql::Resolver fn);

}  // namespace brisklane::domain::workspace
