// AI conversations through the client's own operations: each belongs to the user who started
// it, and nobody else, of the same team or another, reads, writes or deletes it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

// Derives from InProcessService so user(), team(), list() and error() are called directly; Ada and
// Bob share Acme, Eve has her own team, and these members are set up after the base service
// exists.
struct Assistants : InProcessService {
  std::string ada = user("Ada"), bob = user("Bob"), eve = user("Eve");
  std::string acme = team("Acme", ada, {bob});
  std::string others = team("Other", eve);

  // Starts a basic conversation as who and returns its id.
  std::string start(const std::string& who) {
    return list(who, client_operation("SetAiConversation"), {{"type", "basic"}})["id"];
  }
  // Stores one message as who; type "ai" stores an assistant reply, the default "user" a question.
  json say(const std::string& who, const std::string& conversation, const std::string& body,
           const std::string& type = "user") {
    return list(who, client_operation("SetAiMessage"),
                {{"aiconversation", conversation}, {"body", body}, {"type", type}});
  }
  json messages(const std::string& who, const std::string& conversation) {
    return list(who, client_operation("GetAiMessages"), {{"aiconversation", conversation}});
  }
};

TEST(AiConversations, StartAskAndDeleteAsTheOwner) {
  Assistants s;
  std::string first = s.start(s.ada);
  std::string second = s.start(s.ada);
  // Times are kept to the millisecond: the question must come after the second conversation.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  json asked = s.say(s.ada, first, "How do I plan a sprint?");
  EXPECT_EQ(asked["type"], "user");
  EXPECT_EQ(asked["body"], "How do I plan a sprint?");
  s.say(s.ada, first, "Split the work into tasks.", "ai");

  // Newest message first; the conversation is named after its first question and moves up.
  EXPECT_EQ(ids(s.messages(s.ada, first)).size(), 2u);
  // The reply was stored after the question, so newest-first order puts it first.
  EXPECT_EQ(s.messages(s.ada, first)[0]["type"], "ai");
  json listed = s.list(s.ada, client_operation("GetAiConversations"));
  // first comes before second because its newest message is later than second's creation, which
  // the 3 ms sleep above guarantees.
  ASSERT_EQ(ids(listed), (std::vector<std::string>{first, second}));
  EXPECT_EQ(listed[0]["name"], "How do I plan a sprint?");
  // A conversation's lastMessage is the createdAt of its newest message.
  EXPECT_EQ(listed[0]["lastMessage"], s.messages(s.ada, first)[0]["createdAt"]);

  json deleted = s.list(s.ada, client_operation("DelAiConversation"), {{"id", first}});
  EXPECT_EQ(deleted["id"], first);
  EXPECT_EQ(ids(s.list(s.ada, client_operation("GetAiConversations"))),
            std::vector<std::string>{second});
  // A deleted conversation answers exactly like one that belongs to someone else.
  EXPECT_EQ(s.error(s.ada, client_operation("GetAiMessages"), {{"aiconversation", first}}),
            "No such conversation");
}

TEST(AiConversations, BadMessagesAreRefused) {
  Assistants s;
  std::string c = s.start(s.ada);
  const std::string set = client_operation("SetAiMessage");
  struct Case {
    json vars;
    std::string error;
  };
  // A blank body of spaces and newlines counts as empty, a type other than user or ai is refused,
  // and the last case names no conversation at all.
  const Case cases[] = {
      {{{"aiconversation", c}, {"body", "  \n "}, {"type", "user"}}, "The message cannot be empty"},
      {{{"aiconversation", c}, {"body", "Hi"}, {"type", "system"}},
       "A message's type is \"user\" or \"ai\""},
      {{{"aiconversation", c}, {"body", std::string(40 * 1024, 'x')}, {"type", "user"}},
       "The message is too long"},
      {{{"body", "Hi"}, {"type", "user"}}, "No such conversation"},
  };
  for (const auto& x : cases) EXPECT_EQ(s.error(s.ada, set, x.vars), x.error) << x.vars.dump();
  EXPECT_EQ(s.error(s.ada, client_operation("SetAiConversation"), {{"type", "agent"}}),
            "Unknown conversation type");
  // Not one of the refused messages was stored.
  EXPECT_TRUE(s.messages(s.ada, c).empty());
}

// A teammate and a stranger from another team try every operation on Ada's conversation.
TEST(AiConversations, NobodyButTheOwnerReachesAConversation) {
  Assistants s;
  std::string c = s.start(s.ada);
  s.say(s.ada, c, "Secret plan");
  struct Case {
    const char* operation;
    json vars;
  };
  const Case cases[] = {
      {"GetAiMessages", {{"aiconversation", c}}},
      {"SetAiMessage", {{"aiconversation", c}, {"body", "Mine now"}, {"type", "user"}}},
      {"SetAiMessage", {{"aiconversation", c}, {"body", "Secret plan"}, {"type", "ai"}}},
      {"DelAiConversation", {{"id", c}}},
  };
  // Bob shares Ada's team yet gets the same "No such conversation" as Eve, so team membership
  // gives no access and neither learns the conversation exists.
  for (const std::string& who : {s.bob, s.eve})
    for (const auto& x : cases) {
      EXPECT_EQ(s.error(who, client_operation(x.operation), x.vars), "No such conversation")
          << x.operation;
    }
  for (const std::string& who : {s.bob, s.eve})
    EXPECT_TRUE(s.list(who, client_operation("GetAiConversations")).empty());
  // With an empty user the calls are made with no signed-in user; only some error is required, not
  // its wording.
  for (const auto& x : cases) EXPECT_NE(s.error("", client_operation(x.operation), x.vars), "");
  // Only Ada's first message remains, so none of the refused writes or deletes took effect.
  EXPECT_EQ(s.messages(s.ada, c).size(), 1u);
}

}  // namespace
}  // namespace brisklane::testing
