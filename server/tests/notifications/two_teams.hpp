#pragma once

#include <string>

#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {

inline const std::string& op(const char* name) {
  return client_operation(name);
}

// Ann and Bob in team Alpha, sharing the space Launch; Zed alone in team Beta.
class TwoTeams : public ::testing::Test {
 protected:
  InProcessService s;
  std::string ann = s.user("Ann");
  std::string bob = s.user("Bob");
  std::string zed = s.user("Zed");
  std::string alpha = s.team("Alpha", ann, {bob});
  std::string beta = s.team("Beta", zed);
  std::string launch = s.space(alpha, "Launch", ann, {bob});
};

}  // namespace brisklane::testing
