/*
 * Renders a room's Yjs state as block JSON and stores it as the document's description;
 * `write_document_description` publishes the wall only when a row actually changed.
 */
#include "rooms/document_content.hpp"

#include "collab/blocks.hpp"
#include "collab/document.hpp"
#include "domain/docs/publish.hpp"

namespace brisklane::rooms {

std::optional<std::string> document_blocks_json(std::string_view state) {
  collab::Document doc;
  try {
    collab::apply_update(doc, state);
  } catch (const collab::DecodeError&) {
    return std::nullopt;
  }
  return collab::blocks_json(doc, "document-store")
      .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool write_document_description(store::Database& db, pubsub::Hub& hub, const std::string& wall_id,
                                const std::string& blocks_json) {
  auto changed = db.execute(
      "UPDATE walls SET description = ?, updated_at = ? WHERE id = ? AND (description IS NULL "
      "OR (description <> ? AND substr(ltrim(description), 1, 8) <> 'https://'))",
      {blocks_json, store::iso_now(), wall_id, blocks_json});
  if (changed == 0) return false;
  domain::docs::publish_wall(db, hub, wall_id);
  return true;
}

}  // namespace brisklane::rooms
