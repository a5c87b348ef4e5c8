/*
 * Backs the GraphQL task fields for code-host links. kLinkFields maps each output field to a
 * github_links column and a conversion kind, and task_github_links turns the query rows into
 * records with it.
 */
#include "domain/tasks/github_links.hpp"

#include "domain/record_table.hpp"
#include "domain/tasks/task_store.hpp"

namespace brisklane::domain::tasks {

using gql::json;
using gql::ResolveInfo;

namespace {

constexpr RecordField kLinkFields[] = {
    {"__typename", "GithubLink", field::Constant},
    {"id", "id", field::Text},
    {"type", "type", field::Text},
    {"githubId", "github_id", field::TextOrNull},
    {"number", "number", field::IntegerOrNull},
    {"title", "title", field::TextOrNull},
    {"url", "url", field::TextOrNull},
    {"branch", "branch", field::TextOrNull},
    {"state", "state", field::TextOrNull},
    {"metadata", "metadata", field::StoredJson},
    {"createdAt", "created_at", field::TextOrNull},
};
// Checked at compile time, so no two output fields share a name.
static_assert(has_unique_names(kLinkFields));

}  // namespace

json link_github_pr(const ResolveInfo& info) {
  auto& db = db_of(info);
  const std::string& me = caller_of(info);
  visible_task_project(db, me, id_arg(info, "taskId").value_or(""));
  bounded_text(text_arg(info, "prUrl"), "The pull request address", 2000);
  // Reached only after both checks pass; the mutation always ends in this error.
  throw not_configured("Pull requests cannot be linked: no code host is connected");
}

json task_github_links(const ResolveInfo& info) {
  // The parent Task's id selects the rows, and id breaks ties between links created at the same
  // moment.
  return records_from_rows(
      kLinkFields,
      db_of(info).query("SELECT id, type, github_id, number, title, url, branch, state, metadata, "
                        "created_at FROM github_links WHERE task_id = ? ORDER BY created_at, id",
                        {info.parent.value("id", "")}));
}

}  // namespace brisklane::domain::tasks
