/*
 * Names the client's task operations and reads a space's columns straight from storage.
 */
#include "board_fixture.hpp"

#include "support/client_documents.hpp"

namespace brisklane::testing {

std::string tasks_query() {
  return client_operation("GetTasksNew");
}
std::string set_task_mutation() {
  return client_operation("SetTask");
}
std::string edi_task_mutation() {
  return client_operation("EdiTask");
}

std::vector<std::string> Board::columns(const std::string& space) {
  std::vector<std::string> out;
  // Ordering by rowid after position keeps columns that share a position in insertion order.
  for (const auto& r : db().query(
           "SELECT id FROM state_types WHERE project_id = ? ORDER BY position, rowid", {space}))
    out.push_back(store::text(r, "id"));
  return out;
}

}  // namespace brisklane::testing
