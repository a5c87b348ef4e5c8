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

// Creates, once, a demo team with two users and a few spaces; their password is `password`.
DemoAccounts ensure_demo_data(store::Database& db, const std::string& password);

// What the service tells the operator at start.
struct DemoSignIn {
  DemoAccounts accounts;
  // The password the service made up (and so must show); empty when the operator gave one.
  std::string made_up_password;
};

// Ensures the demo team and sets both demo users' password to `given_password`, or, when it is
// empty, to a fresh one the service makes up: a password that only the service knows is only
// useful if it is shown, and the operator's own is never echoed to a log.
DemoSignIn prepare_demo(store::Database& db, const std::string& given_password);

// Sixteen letters and digits in groups of four, without look-alike characters.
std::string make_up_password();

// The start banner: where and as whom to sign in, with the password only when it was made up.
std::string banner(const DemoSignIn& demo, const std::string& origin);

}  // namespace brisklane::demo
