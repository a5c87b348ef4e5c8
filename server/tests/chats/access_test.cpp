#include <gtest/gtest.h>

#include "chat_fixture.hpp"

namespace brisklane::testing {
namespace {

// Every chat operation, tried by someone who may not read the chat: a stranger from another
// team, and a colleague who is neither in the space nor in the private conversation.
TEST(ChatAccess, EveryOperationStopsAtTheChatsReaders) {
  ChatTeam t;
  std::string dm = t.send(t.ada, "privat", t.bob, "Secret plan")["privat"]["id"];
  std::string in_space = t.send(t.ada, "project", t.space, "Secret plan")["id"];
  std::string in_dm = t.list(t.ada, get_messages_query(), {{"privat", dm}})[0]["id"];
  std::string reaction = t.list(t.ada,
                                "mutation($m: ID!) { setReaction(messageId: $m, emoji: \"👍\") "
                                "{ id } }",
                                {{"m", in_dm}})["id"];

  struct Case {
    const char* what;
    std::string query;
    json vars;
  };
  const std::string set = set_message_mutation();
  const std::string body = ChatTeam::paragraph("Mine now");
  const std::string edit =
      "mutation($id: ID!, $b: String) { ediMessage(id: $id, body: $b) { id body } }";
  const std::string del = "mutation($id: ID!) { delMessage(id: $id) { id body } }";
  const std::string react =
      "mutation($m: ID!) { setReaction(messageId: $m, emoji: \"😊\") { id message { body } } }";
  const std::string viewed =
      "mutation($project: ID, $privat: ID, $task: ID, $meetingroom: ID) { lastViewed(project: "
      "$project, privat: $privat, task: $task, meetingroom: $meetingroom) }";
  const Case cases[] = {
      {"read space chat", get_messages_query(), {{"project", t.space}}},
      {"read task chat", get_messages_query(), {{"task", t.task}}},
      {"read room chat", get_messages_query(), {{"meetingroom", t.room}}},
      {"read private chat", get_messages_query(), {{"privat", dm}}},
      {"write to space", set, {{"body", body}, {"project", t.space}}},
      {"write to task", set, {{"body", body}, {"task", t.task}}},
      {"write to room", set, {{"body", body}, {"meetingroom", t.room}}},
      {"write to private chat", set, {{"body", body}, {"privat", dm}}},
      {"reply in space", set, {{"body", body}, {"project", t.eves_space}, {"parentId", in_space}}},
      {"edit message", edit, {{"id", in_space}, {"b", body}}},
      {"delete message", del, {{"id", in_dm}}},
      {"react", react, {{"m", in_dm}}},
      {"take back reaction",
       "mutation($id: ID!) { delReaction(id: $id) { id } }",
       {{"id", reaction}}},
      {"mark space read", viewed, {{"project", t.space}}},
      {"mark private chat read", viewed, {{"privat", dm}}},
  };
  for (const std::string& who : {t.eve, t.carl})
    for (const auto& c : cases) {
      json r = t.run(who, c.query, c.vars);
      EXPECT_TRUE(r.contains("errors")) << c.what << ": " << r.dump();
      EXPECT_EQ(r.dump().find("Secret plan"), std::string::npos) << c.what;
    }
  // Eve cannot open a conversation with someone outside her teams; Carl may write to Bob,
  // which starts a conversation of their own.
  EXPECT_EQ(t.error(t.eve, set, {{"body", body}, {"privat", t.bob}}), "No such chat");
  std::string carls = t.send(t.carl, "privat", t.bob, "Hi")["privat"]["id"];
  EXPECT_NE(carls, dm);

  // Nothing changed, and a visitor gets nothing.
  auto messages = t.list(t.bob, get_messages_query(), {{"privat", dm}});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["reactions"].size(), 1u);
  EXPECT_NE(t.error("", get_messages_query(), {{"project", t.space}}), "");
  EXPECT_NE(t.error("", set, {{"body", body}, {"project", t.space}}), "");
}

// Only the author edits or deletes a message, and only its author takes a reaction back,
// even among the chat's own readers.
TEST(ChatAccess, ReadersChangeOnlyWhatIsTheirs) {
  ChatTeam t;
  std::string mine = t.send(t.ada, "project", t.space, "Ada's words")["id"];
  std::string reaction =
      t.list(t.ada, "mutation($m: ID!) { setReaction(messageId: $m, emoji: \"❤️\") { id } }",
             {{"m", mine}})["id"];
  EXPECT_EQ(t.error(t.bob, "mutation($id: ID!) { ediMessage(id: $id, body: \"[]\") { id } }",
                    {{"id", mine}}),
            "Only the author may change this message");
  EXPECT_EQ(t.error(t.bob, "mutation($id: ID!) { delMessage(id: $id) { id } }", {{"id", mine}}),
            "Only the author may change this message");
  EXPECT_NE(
      t.error(t.bob, "mutation($id: ID!) { delReaction(id: $id) { id } }", {{"id", reaction}}), "");
  EXPECT_EQ(t.list(t.bob, get_messages_query(), {{"project", t.space}})[0]["reactions"].size(), 1u);
}

}  // namespace
}  // namespace brisklane::testing
