/*
 * Exercises the per-user setting mutation and the push path that reads those settings, on the
 * TwoTeams fixture where Ann and Bob share the space Launch and Zed sits in another team. The set
 * helper sends SetSetting and returns its result object, and settings_of reads the list back
 * through GetUser. The tests cover one row per name, ownership, name checks, and how the desktop
 * options gate pushes. They also cover how a browser's push subscription is registered, moved
 * between users and refused.
 */
#include <gtest/gtest.h>

#include "app/graphql_app.hpp"
#include "two_teams.hpp"

namespace brisklane::testing {
namespace {

class Preferences : public TwoTeams {
 protected:
  // The id is sent only when given, so the default null lets the server find the row by name
  // alone.
  json set(const std::string& user, const std::string& name, bool active, json id = nullptr) {
    json vars = {{"name", name}, {"active", active}};
    if (!id.is_null()) vars["id"] = id;
    return s.data(user, op("SetSetting"), vars)["setSetting"];
  }
  json settings_of(const std::string& user) {
    return s.data(user, op("GetUser"))["getUser"]["settings"];
  }
};

TEST_F(Preferences, ASettingIsOneRowPerNameAndReadsBackOnTheUser) {
  json made = set(bob, "desktop_task-join", false);
  EXPECT_EQ(made["name"], "desktop_task-join");
  EXPECT_EQ(made["active"], false);
  // The client's provisional id finds the row by name; the real id finds it too.
  json again = set(bob, "desktop_task-join", true, "temp-desktop_task-join");
  EXPECT_EQ(again["id"], made["id"]);
  EXPECT_EQ(set(bob, "desktop_task-join", false, made["id"])["active"], false);
  json listed = settings_of(bob);
  // Three writes to one name leave one row, and Ann, who wrote nothing, has an empty list.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["id"], made["id"]);
  EXPECT_TRUE(settings_of(ann).empty());
}

TEST_F(Preferences, NoOneChangesAnotherUsersSetting) {
  json bobs = set(bob, "email", true);
  // Zed naming Bob's real id gets the same message as for an unknown id, and Bob's value stays
  // true.
  EXPECT_EQ(
      s.error(zed, op("SetSetting"), {{"id", bobs["id"]}, {"name", "email"}, {"active", false}}),
      "No such setting");
  EXPECT_EQ(settings_of(bob)[0]["active"], true);
  // An empty user acts as a request with no session; any error text passes.
  EXPECT_NE(s.error("", op("SetSetting"), {{"name", "email"}, {"active", false}}), "");
}

TEST_F(Preferences, BadNamesAreRefused) {
  // Blank, whitespace-only, punctuated and spaced names are all refused; the streamed name tells
  // which case failed.
  for (const char* name : {"", "   ", "desktop; DROP TABLE settings", "a b"})
    EXPECT_NE(s.error(bob, op("SetSetting"), {{"name", name}, {"active", true}}), "") << name;
  EXPECT_NE(s.error(bob, op("SetSetting"), {{"name", std::string(101, 'a')}, {"active", true}}),
            "");
}

// Pushes follow the desktop channel and its option; the in-app list keeps every notification.
TEST_F(Preferences, WebPushHonoursTheDesktopChannelAndOption) {
  std::vector<std::pair<std::string, json>> pushed;
  // Swapping the web_push hook for a recorder lets the test see each push without any push
  // service; pushed outlives every call because it is captured by reference from the test body.
  s.app().services.web_push = [&](const std::string& user, const nlohmann::ordered_json& message) {
    pushed.emplace_back(user, message);
  };
  auto assign = [&](const char* name) {
    s.data(ann, op("SetTask"), {{"name", name}, {"project", launch}, {"users", {bob}}});
  };
  // Ann assigning Bob to a task pushes once to Bob, titled with Ann's full name and linking to the
  // space's path.
  assign("One");
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(pushed[0].first, bob);
  EXPECT_EQ(pushed[0].second["title"], "Ann Tester");
  EXPECT_EQ(pushed[0].second["body"], "Assign you to One 🆕");
  EXPECT_EQ(pushed[0].second["url"], "/" + launch);

  set(bob, "desktop_task-join", false);
  // With the option for this kind of notification off, Two sends nothing; with that option back on
  // but the whole desktop channel off, Three sends nothing either.
  assign("Two");
  set(bob, "desktop_task-join", true);
  set(bob, "desktop", false);
  assign("Three");
  EXPECT_EQ(pushed.size(), 1u);
  // The in-app list still holds all three notifications, whatever the push options said.
  EXPECT_EQ(s.list(bob, op("GetNotifications"), {{"first", 20}}).size(), 3u);
}

TEST_F(Preferences, BrowserRegistrationTakesAPushSubscription) {
  const std::string key =
      "BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4";
  const std::string auth = "BTBZMqHH6r4Tts7J_aSIgg";
  auto token = [&](const std::string& endpoint, const std::string& k) {
    return json{{"endpoint", endpoint}, {"keys", {{"p256dh", k}, {"auth", auth}}}}.dump();
  };
  // Reads the table directly, sorted by endpoint, so the comparison does not depend on row order.
  auto registered = [&](const std::string& user) {
    std::vector<std::string> endpoints;
    for (const auto& r : s.db().query(
             "SELECT endpoint FROM push_subscriptions WHERE user_id = ? ORDER BY endpoint", {user}))
      endpoints.push_back(store::text(r, "endpoint"));
    return endpoints;
  };
  const std::string endpoint = "https://push.example.test/send/abc";
  EXPECT_EQ(s.data(bob, op("SetIdbrowser"), {{"token", token(endpoint, key)}})["setIdbrowser"],
            true);
  EXPECT_EQ(registered(bob), std::vector<std::string>{endpoint});
  // The same browser signed in as someone else serves them alone from then on.
  s.data(ann, op("SetIdbrowser"), {{"token", token(endpoint, key)}});
  // Ann registering the same endpoint takes it away from Bob rather than adding a second row.
  EXPECT_TRUE(registered(bob).empty());
  EXPECT_EQ(registered(ann), std::vector<std::string>{endpoint});

  struct Case {
    std::string token;
    const char* error;
  };
  const Case refused[] = {
      {"an-opaque-token", "This browser's push registration is not understood"},
      {token("http://push.example.test/x", key), "Push endpoints must use HTTPS"},
      {token("http://127.0.0.1:9/x", key), "Push endpoints must use HTTPS"},
      {token("file:///etc/passwd", key), "Push endpoints must use HTTPS"},
      {token(endpoint, "AAAA"), "This browser's push registration is not understood"},
  };
  for (const auto& c : refused)
    EXPECT_EQ(s.error(bob, op("SetIdbrowser"), {{"token", c.token}}), c.error) << c.token;
  // Without a session the registration fails.
  EXPECT_NE(s.error("", op("SetIdbrowser"), {{"token", token(endpoint, key)}}), "");
}

}  // namespace
}  // namespace brisklane::testing
