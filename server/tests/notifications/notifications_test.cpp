/*
 * Checks notifications on an in-process service: who is told when a task is assigned, a message
 * mentions someone, or an event invites or is answered, how the list pages, and how reading and
 * marking work. The fixture makes Ann, Bob and Cid one team, Zed another, and a space with Ann and
 * Bob only; the mention test relies on Cid being outside the space. Members initialise in
 * declaration order, so s exists before the users and teams built from it.
 */
#include <gtest/gtest.h>

#include "two_teams.hpp"

namespace brisklane::testing {
namespace {

class Notifications : public ::testing::Test {
 protected:
  InProcessService s;
  std::string ann = s.user("Ann");
  std::string bob = s.user("Bob");
  std::string cid = s.user("Cid");
  std::string zed = s.user("Zed");
  std::string alpha = s.team("Alpha", ann, {bob, cid});
  std::string beta = s.team("Beta", zed);
  std::string launch = s.space(alpha, "Launch", ann, {bob});

  // first is the page size and after the number of notifications skipped, counted from the newest,
  // as the paging test shows.
  json notifications(const std::string& user, int first = 20, int after = 0) {
    return s.list(user, op("GetNotifications"), {{"first", first}, {"after", after}});
  }
  // Ann creates each task in the space, so she is the author of every assignment notice.
  std::string new_task(const std::vector<std::string>& users, const std::string& name = "Ship") {
    return s.data(ann, op("SetTask"),
                  {{"name", name}, {"project", launch}, {"users", users}})["setTask"]["id"];
  }
};

TEST_F(Notifications, AssignmentReachesTheAssigneeLiveAndOnceOnly) {
  auto to_bob = s.subscribe(bob, op("SubNotification"));
  auto to_ann = s.subscribe(ann, op("SubNotification"));
  auto to_zed = s.subscribe(zed, op("SubNotification"));
  // Ann assigns herself and Bob; only Bob should hear of it.
  std::string task = new_task({ann, bob});

  auto events = to_bob->events();
  ASSERT_EQ(events.size(), 1u);
  const json& live = events[0]["data"]["subNotification"];
  EXPECT_EQ(live["type"], "task-join");
  EXPECT_EQ(live["description"], "Assign you to Ship 🆕");
  EXPECT_EQ(live["task"]["id"], task);
  EXPECT_EQ(live["author"]["id"], ann);
  EXPECT_EQ(live["read"], false);
  // The author assigned themself: nothing to hear about. Strangers hear nothing at all.
  EXPECT_TRUE(to_ann->events().empty());
  EXPECT_TRUE(to_zed->events().empty());

  // Saving the task again with the same people tells nobody twice; a newcomer is told.
  s.data(ann, op("EdiTask"), {{"id", task}, {"users", {ann, bob}}});
  EXPECT_TRUE(to_bob->events().empty());
  EXPECT_EQ(notifications(bob).size(), 1u);
}

TEST_F(Notifications, PagingReadingAndMarking) {
  // Three tasks give Bob three notices, Task 0 the oldest.
  for (int i = 0; i < 3; ++i) new_task({bob}, "Task " + std::to_string(i));
  json first = notifications(bob, 2);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["description"], "Assign you to Task 2 🆕");  // newest first
  // With after set to 2 the page starts at the third newest, so only Task 0 remains.
  json rest = notifications(bob, 2, 2);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0]["description"], "Assign you to Task 0 🆕");
  // Skipping all three gives an empty page rather than an error.
  EXPECT_TRUE(notifications(bob, 2, 3).empty());

  // ReadNotifications sets read on all of the caller's notifications and answers true; marked is a
  // separate flag it leaves false.
  EXPECT_EQ(s.data(bob, op("ReadNotifications"))["readNotifications"], true);
  for (const auto& n : notifications(bob)) {
    EXPECT_EQ(n["read"], true);
    EXPECT_EQ(n["marked"], false);
  }
  // MarkNotification sets marked on one notification, named by id.
  json marked = s.data(bob, op("MarkNotification"), {{"notification", rest[0]["id"]}});
  EXPECT_EQ(marked["markNotification"]["marked"], true);
}

TEST_F(Notifications, NobodyReadsOrMarksAnotherUsersNotifications) {
  new_task({bob});
  std::string id = notifications(bob)[0]["id"];
  // Another team's user and a teammate alike meet a notification that does not exist.
  for (const auto& other : {zed, cid})
    EXPECT_EQ(s.error(other, op("MarkNotification"), {{"notification", id}}),
              "No such notification");
  // Zed's own list is empty, and his ReadNotifications must leave Bob's read flags untouched.
  EXPECT_TRUE(notifications(zed).empty());
  s.data(zed, op("ReadNotifications"));
  EXPECT_EQ(notifications(bob)[0]["read"], false);
  EXPECT_EQ(notifications(bob)[0]["marked"], false);
  // Without a user the list is refused.
  EXPECT_NE(s.error("", op("GetNotifications"), {{"first", 20}}), "");
}

TEST_F(Notifications, MentionsReachOnlyPeopleWhoMayReadTheChat) {
  auto to_bob = s.subscribe(bob, op("SubNotification"));
  auto to_cid = s.subscribe(cid, op("SubNotification"));
  // Bob is mentioned twice and Cid once, at offsets matching "@Bob @Cid @Bob": 0 to 4, 5 to 9 and
  // 10 to 14.
  json entities = json::array(
      {{{"type", "user"}, {"idMention", bob}, {"label", "@Bob"}, {"start", 0}, {"end", 4}},
       {{"type", "user"}, {"idMention", cid}, {"label", "@Cid"}, {"start", 5}, {"end", 9}},
       {{"type", "user"}, {"idMention", bob}, {"label", "@Bob"}, {"start", 10}, {"end", 14}}});
  // The body is sent as a string holding JSON editor blocks with that text, not as a JSON value.
  s.data(ann, op("SetMessage"),
         {{"body",
           json::array(
               {{{"id", "b1"},
                 {"type", "paragraph"},
                 {"props", json::object()},
                 {"content",
                  {{{"type", "text"}, {"text", "@Bob @Cid @Bob"}, {"styles", json::object()}}}},
                 {"children", json::array()}}})
               .dump()},
          {"type", "text"},
          {"project", launch},
          {"entities", entities}});
  auto events = to_bob->events();
  ASSERT_EQ(events.size(), 1u);  // one notice, however often the name appears
  EXPECT_EQ(events[0]["data"]["subNotification"]["type"], "mentions");
  EXPECT_EQ(events[0]["data"]["subNotification"]["project"]["id"], launch);
  // Cid is in the team but not in the space: mentioning him opens nothing to him.
  EXPECT_TRUE(to_cid->events().empty());
  EXPECT_TRUE(notifications(cid).empty());
}

TEST_F(Notifications, EventInvitationsAndAnswers) {
  json event = s.data(ann, op("SetEvent"),
                      {{"title", "Review"},
                       {"description", ""},
                       {"type", "Event"},
                       {"recurring", ""},
                       {"startDate", "2030-01-01T10:00:00.000Z"},
                       {"endDate", "2030-01-01T11:00:00.000Z"},
                       {"invited", {bob}}})["setEvent"];
  // Inviting Bob leaves him a single event-invite-invited notice that names the event.
  json invited = notifications(bob);
  ASSERT_EQ(invited.size(), 1u);
  EXPECT_EQ(invited[0]["type"], "event-invite-invited");
  EXPECT_EQ(invited[0]["event"]["id"], event["id"]);

  // Bob accepts by moving himself from invited to accepted, and Ann, who made the event, gets the
  // answer.
  s.data(bob, op("ediEvent"),
         {{"id", event["id"]}, {"invited", json::array()}, {"accepted", {bob}}});
  json answered = notifications(ann);
  // Ann's list holds only the answer: creating the event told her nothing.
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(answered[0]["type"], "event-invite-accepted");
  EXPECT_EQ(answered[0]["author"]["id"], bob);
}

}  // namespace
}  // namespace brisklane::testing
