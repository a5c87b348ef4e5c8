/*
 * Helpers the team, space and invitation resolvers use to read arguments and build errors. Text,
 * boolean and id-list readers are lenient and treat a value of the wrong type as absent. Each
 * error factory puts a code in the error's extensions. checked_name trims and bounds names, and
 * bind_field attaches resolvers to the schema.
 */
#include "domain/teams/arguments.hpp"

#include <algorithm>

#include "config/log.hpp"

namespace brisklane::domain::workspace {

RequestContext& context(const gql::ResolveInfo& info) {
  return info.context<RequestContext>();
}
store::Database& db_of(const gql::ResolveInfo& info) {
  return context(info).services->db;
}

std::string arg_text(const gql::ResolveInfo& info, const char* name) {
  // Absent, null and non-text values all give "", so an empty text cannot be told apart from a
  // missing argument.
  if (!info.args.contains(name)) return "";
  const json& v = info.args.at(name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

bool has_arg(const gql::ResolveInfo& info, const char* name) {
  // An explicit null counts as absent here but as sent for sent().
  return info.args.contains(name) && !info.args.at(name).is_null();
}

bool sent(const gql::ResolveInfo& info, const char* name) {
  return info.args.contains(name);
}

std::optional<bool> arg_bool(const gql::ResolveInfo& info, const char* name) {
  // Null and non-boolean values both give nullopt.
  if (!has_arg(info, name) || !info.args.at(name).is_boolean()) return std::nullopt;
  return info.args.at(name).get<bool>();
}

std::vector<std::string> arg_ids(const gql::ResolveInfo& info, const char* name) {
  std::vector<std::string> out;
  if (!has_arg(info, name) || !info.args.at(name).is_array()) return out;
  for (const auto& v : info.args.at(name)) {
    // Non-text members are skipped, and a repeat keeps its first place: ["a","b","a",3] gives
    // ["a","b"].
    if (!v.is_string()) continue;
    auto id = v.get<std::string>();
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(std::move(id));
  }
  return out;
}

gql::FieldError forbidden(const std::string& message) {
  return gql::FieldError(message, {{"code", "FORBIDDEN"}});
}

gql::FieldError bad_input(const std::string& message) {
  return gql::FieldError(message, {{"code", "BAD_USER_INPUT"}});
}

gql::FieldError not_found(const std::string& message) {
  return gql::FieldError(message, {{"code", "NOT_FOUND"}});
}

std::string checked_name(const std::string& raw, const std::string& what, std::size_t max_length) {
  // Only space, tab, CR and LF count as blanks: "  Ops \n" becomes "Ops", and "\t\n" is refused as
  // empty.
  constexpr const char* kBlanks = " \t\r\n";
  auto first = raw.find_first_not_of(kBlanks);
  if (first == std::string::npos) throw bad_input(what + " cannot be empty");
  std::string name = raw.substr(first, raw.find_last_not_of(kBlanks) - first + 1);
  // The limit is checked after trimming and counts bytes, not characters.
  if (name.size() > max_length) throw bad_input(what + " is too long");
  return name;
}

void bind_field(gql::Schema& schema, const char* type, const char* field, gql::Resolver fn) {
  // A missing field only logs a warning, and startup goes on without that resolver.
  if (!schema.has_field(type, field)) {
    log::warn(std::string("schema has no field ") + type + "." + field + "; not served");
    return;
  }
  schema.resolve(type, field, std::move(fn));
}

}  // namespace brisklane::domain::workspace
