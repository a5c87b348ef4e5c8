/*
 * Reads deduplicated id lists from arguments, and binds resolvers only to fields the schema
 * actually has.
 */
#include "domain/tasks/arguments.hpp"

#include <algorithm>

#include "config/log.hpp"

namespace brisklane::domain::tasks {

std::vector<std::string> id_list(const gql::ResolveInfo& info, const char* name) {
  std::vector<std::string> out;
  // A missing, null or non-array argument yields an empty list rather than an error.
  if (!sent(info, name) || !info.args.at(name).is_array()) return out;
  for (const auto& v : info.args.at(name)) {
    if (!v.is_string()) throw bad_input(std::string("The list ") + name + " holds an empty id");
    std::string id = v.get<std::string>();
    // Each id keeps its first position: [a, b, a] gives [a, b].
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(std::move(id));
  }
  return out;
}

void bind_field(gql::Schema& schema, const char* type, const char* field, gql::Resolver fn) {
  if (!schema.has_field(type, field)) {
    // Logged and skipped rather than thrown, so startup goes on without this field.
    log::warn(std::string("schema has no field ") + type + "." + field + "; not served");
    return;
  }
  schema.resolve(type, field, std::move(fn));
}

}  // namespace brisklane::domain::tasks
