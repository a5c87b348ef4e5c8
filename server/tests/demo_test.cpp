#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "auth/crypto.hpp"
#include "demo/demo.hpp"
#include "store/database.hpp"

using namespace brisklane;
namespace fs = std::filesystem;

namespace {

bool signs_in(store::Database& db, const std::string& email, const std::string& password) {
  auto row = db.query_one("SELECT password_hash FROM users WHERE email = ?", {email});
  return row && auth::verify_password(store::text(*row, "password_hash"), password);
}

}  // namespace

TEST(DemoBanner, ShowsThePasswordOnlyWhenTheServiceMadeItUp) {
  fs::path dir = fs::temp_directory_path() / ("brisklane-demo-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto db = store::open_sqlite((dir / "brisklane.db").string());

  auto made = demo::prepare_demo(*db, "");
  EXPECT_TRUE(made.accounts.created);
  EXPECT_EQ(made.made_up_password.size(), 19u);
  std::string shown = demo::banner(made, "http://127.0.0.1:3000");
  EXPECT_NE(shown.find("http://127.0.0.1:3000/signin"), std::string::npos);
  EXPECT_NE(shown.find(made.made_up_password), std::string::npos);
  EXPECT_TRUE(signs_in(*db, made.accounts.first_email, made.made_up_password));

  // The operator's own password works, for a team made on an earlier start too, and is never
  // echoed.
  const std::string given = "operators own secret";
  auto set = demo::prepare_demo(*db, given);
  EXPECT_FALSE(set.accounts.created);
  EXPECT_EQ(set.made_up_password, "");
  EXPECT_EQ(demo::banner(set, "http://127.0.0.1:3000").find(given), std::string::npos);
  EXPECT_TRUE(signs_in(*db, set.accounts.first_email, given));
  EXPECT_TRUE(signs_in(*db, set.accounts.second_email, given));
  EXPECT_FALSE(signs_in(*db, set.accounts.first_email, made.made_up_password));

  // A later start without one makes up a fresh password rather than show one it cannot know.
  auto again = demo::prepare_demo(*db, "");
  EXPECT_NE(again.made_up_password, made.made_up_password);
  EXPECT_TRUE(signs_in(*db, again.accounts.second_email, again.made_up_password));
  db.reset();
  fs::remove_all(dir);
}
