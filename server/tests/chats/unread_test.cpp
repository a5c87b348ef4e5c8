#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "chat_fixture.hpp"

namespace brisklane::testing {
namespace {

const char* const kViewed =
    "mutation($project: ID, $privat: ID, $task: ID, $meetingroom: ID) { lastViewed(project: "
    "$project, privat: $privat, task: $task, meetingroom: $meetingroom) }";

struct ChatState {
  std::int64_t unread;
  bool counts_in_total;  // lastMessage later than updated, as the client's total compares
};

ChatState privat_state(ChatTeam& t, const std::string& user, const std::string& id) {
  for (const auto& p : t.list(user, "{ getPrivats { id lastMessage updated unread } }"))
    if (p["id"] == id)
      return {p["unread"].get<std::int64_t>(),
              p["lastMessage"].get<std::string>() > p["updated"].get<std::string>()};
  ADD_FAILURE() << "no private chat " << id;
  return {};
}

ChatState space_state(ChatTeam& t, const std::string& user) {
  for (const auto& p : t.list(user, "{ getProjects { id lastMessage updated unread } }"))
    if (p["id"] == t.space)
      return {p["unread"].get<std::int64_t>(),
              !p["lastMessage"].is_null() &&
                  p["lastMessage"].get<std::string>() > p["updated"].get<std::string>()};
  ADD_FAILURE() << "no space";
  return {};
}

std::int64_t task_unread(ChatTeam& t, const std::string& user) {
  return t.list(user, "query($id: ID!) { getTask(id: $id) { unread } }",
                {{"id", t.task}})["unread"];
}

// Times are kept to the millisecond: a message written in the very millisecond its reader
// looked is not news to them. Steps that must be later than a view wait for the next one.
void next_millisecond() {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Unread counts come from each reader's last-viewed time: others' messages since then count,
// one's own and thread replies do not; marking the chat viewed clears it for that reader only.
TEST(Unread, CountsOthersMessagesSinceTheReaderLastLooked) {
  ChatTeam t;
  std::string dm = t.send(t.ada, "privat", t.bob, "one")["privat"]["id"];
  json second = t.send(t.ada, "privat", dm, "two");
  t.send(t.bob, "privat", dm, "reply in thread", {{"parentId", second["id"]}});
  next_millisecond();
  t.send(t.ada, "privat", dm, "three");

  auto bobs = privat_state(t, t.bob, dm);
  // Bob wrote in the conversation after "two", which marked it read up to his reply.
  EXPECT_EQ(bobs.unread, 1);
  EXPECT_TRUE(bobs.counts_in_total);
  auto adas = privat_state(t, t.ada, dm);
  EXPECT_EQ(adas.unread, 0);
  EXPECT_FALSE(adas.counts_in_total);

  EXPECT_EQ(t.list(t.bob, kViewed, {{"privat", dm}}), true);
  bobs = privat_state(t, t.bob, dm);
  EXPECT_EQ(bobs.unread, 0);
  EXPECT_FALSE(bobs.counts_in_total);

  // A space: three messages from Ada are three unread for Bob until he opens the chat.
  for (const char* text : {"a", "b", "c"}) t.send(t.ada, "project", t.space, text);
  EXPECT_EQ(space_state(t, t.bob).unread, 3);
  EXPECT_TRUE(space_state(t, t.bob).counts_in_total);
  EXPECT_FALSE(space_state(t, t.ada).counts_in_total);
  t.list(t.bob, kViewed, {{"project", t.space}});
  EXPECT_EQ(space_state(t, t.bob).unread, 0);
  EXPECT_FALSE(space_state(t, t.bob).counts_in_total);

  // A task's chat: Bob takes part by writing, then Ada's answers are unread for him.
  t.send(t.bob, "task", t.task, "question");
  next_millisecond();
  t.send(t.ada, "task", t.task, "answer");
  EXPECT_EQ(task_unread(t, t.bob), 1);
  t.list(t.bob, kViewed, {{"task", t.task}});
  EXPECT_EQ(task_unread(t, t.bob), 0);
  EXPECT_EQ(t.error(t.bob, kViewed, {{"task", t.task}, {"project", t.space}}),
            "Mark one chat at a time as read");
}

}  // namespace
}  // namespace brisklane::testing
