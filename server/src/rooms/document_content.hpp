// Include as "rooms/document_content.hpp"; part of the CMake target brisklane_rooms.
// A document's readable content kept beside its room: the block JSON in the document's
// `description`, which the public page and the document lists read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pubsub/hub.hpp"
#include "store/database.hpp"

namespace brisklane::rooms {

// The block JSON of a document room's whole state (its "document-store" fragment), or
// nullopt when it cannot be read from the state. Pure; safe on any thread.
std::optional<std::string> document_blocks_json(std::string_view state);

// Stores `blocks_json` as the document's description and tells the document's audience.
// A linked document (whose description is its address) and an unchanged one are left as they
// are. Returns true when the description changed.
bool write_document_description(store::Database& db, pubsub::Hub& hub, const std::string& wall_id,
                                const std::string& blocks_json);

}  // namespace brisklane::rooms
