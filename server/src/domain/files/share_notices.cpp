/*
 * Sends a file-create-file notice to each member row of a file's space, but only for files that
 * have a space and no task or private chat.
 */
#include "domain/files/share_notices.hpp"

#include "domain/notices/notices.hpp"

namespace brisklane::domain::files {

void notify_shared(const Services& s, const std::string& file_id) {
  auto file = s.db.query_one(
      "SELECT team_id, author_id, project_id, name FROM files WHERE id = ? AND project_id IS NOT "
      "NULL AND task_id IS NULL AND privat_id IS NULL",
      {file_id});
  // A file outside those conditions, or one that does not exist, produces no notices.
  if (!file) return;
  std::string project = store::text(*file, "project_id");
  // Recipients come from project_members as it stands at the time of the call.
  for (const auto& member :
       s.db.query("SELECT user_id FROM project_members WHERE project_id = ?", {project}))
    notices::notify(s, {.recipient = store::text(member, "user_id"),
                        .author = store::text(*file, "author_id"),
                        .team = store::text(*file, "team_id"),
                        .type = "file-create-file",
                        .option = "file-create-file",
                        .description = "Shared a New File " + store::text(*file, "name"),
                        .project = project,
                        .file = file_id});
}

}  // namespace brisklane::domain::files
