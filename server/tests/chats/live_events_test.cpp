#include <gtest/gtest.h>

#include "chat_fixture.hpp"

namespace brisklane::testing {
namespace {

using Sub = std::unique_ptr<InProcessService::Subscription>;

struct Listeners {
  Sub messages, privats, reactions;
};

Listeners listen(ChatTeam& t, const std::string& user) {
  return {t.subscribe(user,
                      "subscription SubMessage { subMessage { id body author { id } privat "
                      "{ id } project { id } } }"),
          t.subscribe(user, "subscription SubPrivat { subPrivat { id name unread users { id } } }"),
          t.subscribe(user,
                      "subscription SubReaction { subReaction { id emoji message { id } } "
                      "}")};
}

std::size_t count(Sub& sub) {
  return sub->events().size();
}

// Live chat events reach exactly the chat's readers: nobody of another team, no colleague
// outside the space, nobody but the two people of a private conversation.
TEST(LiveEvents, ReachOnlyTheChatsReaders) {
  ChatTeam t;
  std::map<std::string, Listeners> on;
  for (const auto& u : {t.ada, t.bob, t.carl, t.eve}) on.emplace(u, listen(t, u));

  // A private conversation starts: both of its people hear of it and of the message.
  t.send(t.ada, "privat", t.bob, "psst");
  auto bobs = on[t.bob].privats->events();
  ASSERT_EQ(bobs.size(), 1u);
  EXPECT_EQ(bobs[0]["data"]["subPrivat"]["name"], "Ada Tester");
  EXPECT_EQ(bobs[0]["data"]["subPrivat"]["unread"], 1);
  auto bobs_messages = on[t.bob].messages->events();
  ASSERT_EQ(bobs_messages.size(), 1u);
  EXPECT_EQ(bobs_messages[0]["data"]["subMessage"]["author"]["id"], t.ada);
  EXPECT_EQ(count(on[t.ada].privats), 1u);
  EXPECT_EQ(count(on[t.ada].messages), 1u);

  // The space's chat, and a reaction in it.
  std::string in_space = t.send(t.bob, "project", t.space, "team news")["id"];
  t.run(t.ada, "mutation($m: ID!) { setReaction(messageId: $m, emoji: \"👍\") { id } }",
        {{"m", in_space}});
  EXPECT_EQ(count(on[t.ada].messages), 1u);
  EXPECT_EQ(count(on[t.bob].messages), 1u);
  EXPECT_EQ(count(on[t.bob].reactions), 1u);
  EXPECT_EQ(count(on[t.ada].reactions), 1u);

  // A task's chat reaches its participants (author, assignees, followers) in the space.
  t.send(t.ada, "task", t.task, "on the task");
  EXPECT_EQ(count(on[t.ada].messages), 1u);
  EXPECT_EQ(count(on[t.bob].messages), 0u);
  t.send(t.bob, "task", t.task, "joining in");
  t.send(t.ada, "task", t.task, "welcome");
  EXPECT_EQ(count(on[t.bob].messages), 2u);

  // An edit is announced to the same readers; a deletion to nobody.
  t.run(t.bob, "mutation($id: ID!, $b: String) { ediMessage(id: $id, body: $b) { id } }",
        {{"id", in_space}, {"b", ChatTeam::paragraph("edited news")}});
  EXPECT_EQ(count(on[t.ada].messages), 3u);  // the two task messages, then the edit
  t.run(t.bob, "mutation($id: ID!) { delMessage(id: $id) { id } }", {{"id", in_space}});
  EXPECT_EQ(count(on[t.ada].messages), 0u);

  for (const auto& outsider : {t.carl, t.eve}) {
    EXPECT_EQ(count(on[outsider].messages), 0u) << outsider;
    EXPECT_EQ(count(on[outsider].privats), 0u) << outsider;
    EXPECT_EQ(count(on[outsider].reactions), 0u) << outsider;
  }
}

// Reading a conversation on one device clears its unread mark on the reader's other devices,
// and only theirs.
TEST(LiveEvents, MarkingReadReachesTheReadersOtherDevices) {
  ChatTeam t;
  std::string dm = t.send(t.ada, "privat", t.bob, "psst")["privat"]["id"];
  auto bobs_phone = t.subscribe(t.bob, "subscription { subPrivat { id unread } }");
  auto adas = t.subscribe(t.ada, "subscription { subPrivat { id unread } }");
  t.list(t.bob, "mutation($p: ID) { lastViewed(privat: $p) }", {{"p", dm}});
  auto got = bobs_phone->events();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["data"]["subPrivat"]["unread"], 0);
  EXPECT_TRUE(adas->events().empty());
}

}  // namespace
}  // namespace brisklane::testing
