/*
 * Binds resolvers for fields that follow an id kept in a parent record, and for user lists
 * produced by a fixed statement. Each resolver queries only when its field is selected and passes
 * the viewer's id to the loader, or an empty string when no user is signed in. A record the loader
 * does not return becomes null, or is left out of a list.
 */
#include "domain/reads/references.hpp"

#include "domain/accounts/records.hpp"
#include "domain/tasks/records.hpp"

namespace brisklane::domain::reads {

void bind_reference(gql::Schema& schema, const char* type, const char* field, const char* key,
                    Loader load) {
  std::string member = key;
  schema.resolve(type, field, [member, load](const gql::ResolveInfo& info) -> json {
    auto it = info.parent.find(member);
    // A missing or non-string member, such as a null reference, resolves to null without any
    // query.
    if (it == info.parent.end() || !it->is_string()) return nullptr;
    auto& ctx = info.context<RequestContext>();
    auto record = load(ctx.services->db, it->get<std::string>(), ctx.user_id.value_or(""));
    return record ? *record : json(nullptr);
  });
}

void bind_user_reference(gql::Schema& schema, const char* type, const char* field,
                         const char* key) {
  bind_reference(schema, type, field, key, accounts::load_user);
}

void bind_project_reference(gql::Schema& schema, const char* type, const char* field,
                            const char* key) {
  bind_reference(schema, type, field, key, accounts::load_project);
}

void bind_task_reference(gql::Schema& schema, const char* type, const char* field,
                         const char* key) {
  // The task loader takes no viewer, so the viewer argument is ignored here.
  bind_reference(schema, type, field, key,
                 [](store::Database& db, const std::string& id, const std::string&) {
                   return tasks::load_task(db, id);
                 });
}

void bind_user_list(gql::Schema& schema, const char* type, const char* field, const char* sql) {
  std::string statement = sql;
  schema.resolve(type, field, [statement](const gql::ResolveInfo& info) -> json {
    auto& ctx = info.context<RequestContext>();
    auto& db = ctx.services->db;
    json users = json::array();
    // A parent without an id gives an empty list; otherwise the parent's id is the statement's
    // only parameter.
    if (!info.parent.contains("id")) return users;
    // Users the loader does not return are skipped, so the list can be shorter than the rows.
    for (const auto& row : db.query(statement, {info.parent["id"].get<std::string>()})) {
      if (auto user =
              accounts::load_user(db, store::text(row, "user_id"), ctx.user_id.value_or("")))
        users.push_back(*user);
    }
    return users;
  });
}

}  // namespace brisklane::domain::reads
