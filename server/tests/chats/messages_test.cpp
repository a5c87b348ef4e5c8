#include <gtest/gtest.h>

#include "chat_fixture.hpp"

namespace brisklane::testing {
namespace {

const char* const kPrivats = "{ getPrivats { id name lastMessage updated unread users { id } } }";

// The first message to a colleague starts the conversation; later ones, from either side, go
// to the same one. Each side sees it named after the other person.
TEST(Messages, TheFirstPrivateMessageStartsTheConversation) {
  ChatTeam t;
  EXPECT_TRUE(t.list(t.bob, kPrivats).empty());
  json first = t.send(t.ada, "privat", t.bob, "Hello Bob");
  std::string dm = first["privat"]["id"];
  EXPECT_NE(dm, t.bob);
  EXPECT_EQ(t.send(t.bob, "privat", t.ada, "Hi Ada")["privat"]["id"], dm);
  EXPECT_EQ(t.send(t.bob, "privat", dm, "By its id")["privat"]["id"], dm);

  json bobs = t.list(t.bob, kPrivats);
  ASSERT_EQ(bobs.size(), 1u);
  EXPECT_EQ(bobs[0]["name"], "Ada Tester");
  EXPECT_EQ(sorted_ids(bobs[0]["users"]),
            sorted_ids(json::array({{{"id", t.ada}}, {{"id", t.bob}}})));
  EXPECT_EQ(t.list(t.ada, kPrivats)[0]["name"], "Bob Tester");
  EXPECT_EQ(t.list(t.ada, get_messages_query(), {{"privat", dm}}).size(), 3u);
  // Writing to oneself is not a conversation.
  EXPECT_EQ(t.error(t.ada, set_message_mutation(),
                    {{"body", ChatTeam::paragraph("me")}, {"privat", t.ada}}),
            "No such chat");
}

TEST(Messages, BodiesThatCannotBeReadAreRefusedClearly) {
  ChatTeam t;
  const std::string deep = std::string(300, '[') + std::string(300, ']');
  struct Case {
    const char* what;
    json vars;
    const char* error;
  };
  const Case cases[] = {
      {"plain text as text",
       {{"body", "just words"}},
       "The message body is not a readable block document"},
      {"empty document", {{"body", "[]"}}, "The message body is not a readable block document"},
      {"object",
       {{"body", "{\"type\":\"paragraph\"}"}},
       "The message body is not a readable block document"},
      {"blocks without type",
       {{"body", "[{\"content\":[]}]"}},
       "The message body is not a readable block document"},
      {"too deep", {{"body", deep}}, "The message body is not a readable block document"},
      {"blank text", {{"body", ChatTeam::paragraph("  \n ")}}, "A message cannot be empty"},
      {"too long",
       {{"body", ChatTeam::paragraph(std::string(70 * 1024, 'a'))}},
       "The message is too long"},
      {"activity from a client",
       {{"body", "did things"}, {"type", "Activity"}},
       "Unknown message type"},
      {"file without file",
       {{"body", "📁 Shared a File"}, {"type", "file"}},
       "A file message needs its file"},
      {"two chats",
       {{"body", ChatTeam::paragraph("x")}, {"task", t.task}},
       "A message goes to exactly one chat"},
      {"unknown mention kind",
       {{"body", ChatTeam::paragraph("x")},
        {"entities", {{{"type", "rocket"}, {"start", 0}, {"end", 1}}}}},
       "A mention names an unknown kind of record"},
      {"backwards mention",
       {{"body", ChatTeam::paragraph("x")},
        {"entities", {{{"type", "user"}, {"start", 5}, {"end", 1}}}}},
       "A mention's span is not within the message"},
      {"bad id",
       {{"body", ChatTeam::paragraph("x")}, {"id", "../x"}},
       "A message id holds letters, digits and dashes only"},
  };
  for (const auto& c : cases) {
    json vars = c.vars;
    vars["project"] = t.space;
    EXPECT_EQ(t.error(t.ada, set_message_mutation(), vars), c.error) << c.what;
  }
  EXPECT_TRUE(t.list(t.bob, get_messages_query(), {{"project", t.space}}).empty());
}

TEST(Messages, RepliesMentionsEditsAndDeletions) {
  ChatTeam t;
  json mention_body =
      json::array({{{"type", "paragraph"},
                    {"content",
                     {{{"type", "text"}, {"text", "Hi 😀 "}},
                      {{"type", "mention"},
                       {"props", {{"type", "user"}, {"id", t.bob}, {"label", "Bob Tester"}}}}}}}});
  json root = t.list(t.ada, set_message_mutation(),
                     {{"body", mention_body.dump()},
                      {"project", t.space},
                      {"id", "c0123456789abcdefghijklmn"},
                      {"entities",
                       {{{"type", "user"},
                         {"idMention", t.bob},
                         {"label", "Bob Tester"},
                         {"start", 6},
                         {"end", 18}}}}});
  EXPECT_EQ(root["id"], "c0123456789abcdefghijklmn");
  EXPECT_EQ(root["entities"][0]["start"], 6);
  EXPECT_EQ(
      t.error(t.ada, set_message_mutation(),
              {{"body", ChatTeam::paragraph("again")}, {"project", t.space}, {"id", root["id"]}}),
      "A message with this id already exists");

  // A reply to a reply joins the thread's first message.
  json reply = t.send(t.bob, "project", t.space, "First reply", {{"parentId", root["id"]}});
  json nested = t.send(t.ada, "project", t.space, "Second reply", {{"parentId", reply["id"]}});
  EXPECT_EQ(reply["parent"]["id"], root["id"]);
  EXPECT_EQ(nested["parent"]["id"], root["id"]);
  EXPECT_EQ(
      t.error(t.ada, set_message_mutation(),
              {{"body", ChatTeam::paragraph("x")}, {"task", t.task}, {"parentId", root["id"]}}),
      "The message replied to is not in this chat");
  auto held = t.list(t.bob, get_messages_query(), {{"project", t.space}});
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held[2]["replies"].size(), 2u);

  // An edit reads its mentions from the new document: the emoji counts two code units.
  json edited_body =
      json::array({{{"type", "paragraph"},
                    {"content",
                     {{{"type", "text"}, {"text", "See 😀"}},
                      {{"type", "mention"},
                       {"props", {{"type", "task"}, {"id", t.task}, {"label", "Plan"}}}}}}}});
  json edited = t.list(t.ada,
                       "mutation($id: ID!, $b: String) { ediMessage(id: $id, body: $b) { id body "
                       "entities { type idMention start end label } } }",
                       {{"id", root["id"]}, {"b", edited_body.dump()}});
  EXPECT_EQ(edited["body"], edited_body.dump());
  ASSERT_EQ(edited["entities"].size(), 1u);
  EXPECT_EQ(edited["entities"][0]["type"], "task");
  EXPECT_EQ(edited["entities"][0]["start"], 6);
  EXPECT_EQ(edited["entities"][0]["end"], 12);
  EXPECT_EQ(t.error(t.ada, "mutation($id: ID!) { ediMessage(id: $id, body: \"[]\") { id } }",
                    {{"id", root["id"]}}),
            "The message body is not a readable block document");

  // Deleting the newest message moves the chat's last-message time back to the one before.
  json last = t.send(t.ada, "project", t.space, "Oops");
  auto space_last = [&] {
    for (const auto& p : t.list(t.ada, "{ getProjects { id lastMessage } }"))
      if (p["id"] == t.space) return p["lastMessage"];
    return json();
  };
  EXPECT_EQ(space_last(), last["createdAt"]);
  EXPECT_EQ(t.list(t.ada, "mutation($id: ID!) { delMessage(id: $id) { id } }",
                   {{"id", last["id"]}})["id"],
            last["id"]);
  EXPECT_EQ(space_last(), nested["createdAt"]);
  t.list(t.ada, "mutation($id: ID!) { delMessage(id: $id) { id } }", {{"id", root["id"]}});
  EXPECT_TRUE(t.list(t.bob, get_messages_query(), {{"project", t.space}}).empty());
}

TEST(Messages, AttachmentsAreFilesOfTheChatOrOfTheSender) {
  ChatTeam t;
  std::string now = store::iso_now();
  std::string bobs = store::new_id(), elsewhere = store::new_id(), own = store::new_id();
  t.sql(
      "INSERT INTO files (id, team_id, author_id, project_id, name, created_at) VALUES (?, ?, ?, "
      "?, 'a.png', ?)",
      {bobs, t.team, t.bob, t.space, now});
  t.sql(
      "INSERT INTO files (id, team_id, author_id, project_id, name, created_at) VALUES (?, ?, ?, "
      "?, 'b.png', ?)",
      {elsewhere, t.eves_team, t.eve, t.eves_space, now});
  t.sql("INSERT INTO files (id, team_id, author_id, name, created_at) VALUES (?, ?, ?, 'c.png', ?)",
        {own, t.team, t.ada, now});
  json file_msg = {{"body", "📁 Shared a File"}, {"type", "file"}, {"project", t.space}};
  for (const auto& [file, ok] : {std::pair{bobs, true}, {own, true}, {elsewhere, false}}) {
    json vars = file_msg;
    vars["file"] = file;
    json r = t.run(t.ada, set_message_mutation(), vars);
    EXPECT_EQ(r.contains("errors"), !ok) << r.dump();
    if (ok) {
      EXPECT_EQ(r["data"]["setMessage"]["file"]["id"], file);
    }
  }
  json r = t.run(t.ada, set_message_mutation(),
                 {{"body", "📁 Shared a File"}, {"type", "file"}, {"task", t.task}, {"file", bobs}});
  EXPECT_EQ(r["errors"][0]["message"], "No such file to attach");
}

}  // namespace
}  // namespace brisklane::testing
