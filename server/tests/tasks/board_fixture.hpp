// The task board's tests run on the in-process service; a board also has columns.
#pragma once

#include <string>
#include <vector>

#include "support/service_fixture.hpp"

namespace brisklane::testing {

class Board : public InProcessService {
 public:
  // The space's columns, in board order.
  std::vector<std::string> columns(const std::string& space);
};

// Task operations as the client sends them, read from its operation modules.
std::string tasks_query();
std::string set_task_mutation();
std::string edi_task_mutation();

}  // namespace brisklane::testing
