/*
 * Reads the caller and GraphQL arguments for read resolvers, and builds the two errors they throw,
 * each tagged with an extension code the client can match.
 */
#include "domain/reads/arguments.hpp"

#include <algorithm>

namespace brisklane::domain::reads {

Caller caller_of(const gql::ResolveInfo& info) {
  // The returned Caller refers to the request's database and user id, so it is usable only while
  // the request context lives.
  auto& ctx = info.context<RequestContext>();
  const std::string& me = require_user(ctx);
  return Caller{ctx.services->db, me};
}

std::optional<std::string> id_arg(const gql::ResolveInfo& info, const char* name) {
  auto it = info.args.find(name);
  if (it == info.args.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

namespace {

std::optional<std::int64_t> int_arg(const gql::ResolveInfo& info, const char* name) {
  auto it = info.args.find(name);
  // A missing, null or non-integer argument reads as none; only a present negative integer throws.
  if (it == info.args.end() || !it->is_number_integer()) return std::nullopt;
  std::int64_t value = it->get<std::int64_t>();
  if (value < 0) throw bad_input(std::string("The ") + name + " must not be negative");
  return value;
}

}  // namespace

Page page_arg(const gql::ResolveInfo& info, const char* limit_name, const char* offset_name,
              std::int64_t fallback, std::int64_t cap) {
  // Example: first = 500 with cap 200 gives limit 200; a null offset_name gives offset 0.
  std::int64_t limit = int_arg(info, limit_name).value_or(fallback);
  std::int64_t offset = offset_name ? int_arg(info, offset_name).value_or(0) : 0;
  return Page{std::min(limit, cap), offset};
}

gql::FieldError not_found(const std::string& message) {
  // Uses the same FORBIDDEN code as a refusal, so a client cannot tell a missing record from one
  // it may not see.
  return gql::FieldError(message, {{"code", "FORBIDDEN"}});
}

gql::FieldError bad_input(const std::string& message) {
  return gql::FieldError(message, {{"code", "BAD_USER_INPUT"}});
}

}  // namespace brisklane::domain::reads
