#include "domain/docs/publish.hpp"

#include "domain/docs/records.hpp"

namespace brisklane::domain::docs {

void publish_wall(store::Database& db, pubsub::Hub& hub, const std::string& wall_id) {
  auto row = db.query_one("SELECT * FROM walls WHERE id = ?", {wall_id});
  if (!row) return;
  pubsub::Event event{"subDoc",
                      store::text(*row, "team_id"),
                      store::text(*row, "project_id"),
                      {{"subDoc", wall_from_row(*row)}}};
  if (event.project_id.empty()) {
    event.user_id = store::text(*row, "author_id");
    // Without a space and an author nobody may see it; an empty user would mean the whole team.
    if (event.user_id.empty()) return;
  }
  hub.publish(event);
}

}  // namespace brisklane::domain::docs
