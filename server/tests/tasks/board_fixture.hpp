// The task board's tests run on the in-process service; a board also has columns.
#pragma once

#include <gtest/gtest.h>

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
// Ada and Grace in the space Launch of team Acme; Tom in the team but not in the space.
class LaunchBoard : public ::testing::Test {
 protected:
  Board board;
  std::string ada = board.user("Ada");
  std::string grace = board.user("Grace");
  std::string tom = board.user("Tom");
  std::string team = board.team("Acme", ada, {grace, tom});
  std::string space = board.space(team, "Launch", ada, {grace});
};

std::string tasks_query();
std::string set_task_mutation();
std::string edi_task_mutation();

}  // namespace brisklane::testing
