#pragma once

#include <string>

#include "pubsub/hub.hpp"
#include "store/database.hpp"

namespace brisklane::domain::docs {

// Sends the document as it now stands to the members of its space (subDoc), or to its author
// alone when it belongs to no space. Does nothing when the document is gone.
void publish_wall(store::Database& db, pubsub::Hub& hub, const std::string& wall_id);

}  // namespace brisklane::domain::docs
