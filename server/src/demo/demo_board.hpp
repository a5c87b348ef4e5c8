#pragma once

#include <string>
#include <vector>

#include "store/database.hpp"

namespace brisklane::demo {

// Fills a space with a working board: five columns, tags and lists, and a few hundred tasks
// spread over the columns, the members and due dates around today. Run once, with the demo.
void seed_demo_board(store::Database& db, const std::string& project,
                     const std::vector<std::string>& members);

}  // namespace brisklane::demo
