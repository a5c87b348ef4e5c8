#pragma once

#include <string>

#include "store/database.hpp"

namespace brisklane::demo {

inline constexpr const char* kDemoTeamUrl = "demo";

struct DemoAccounts {
  bool created = false;  // false: it already existed
  std::string first_email;
  std::string second_email;
};

// Creates, once, a demo team with two users and a few spaces.
DemoAccounts ensure_demo_data(store::Database& db, const std::string& password);

}  // namespace brisklane::demo
