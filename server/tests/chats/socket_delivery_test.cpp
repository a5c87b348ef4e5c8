// Live chat events over real graphql-transport-ws sockets against the service on loopback: the
// readers of a chat receive its messages and reactions, and nobody else's socket sees a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "chat_fixture.hpp"
#include "support/client.hpp"
#include "support/client_documents.hpp"

namespace brisklane::testing {
namespace {

struct Person {
  std::unique_ptr<Browser> browser;
  std::string id, email;
  json graphql(const std::string& query, const json& variables = json::object()) const {
    json answer = browser->graphql(query, variables);
    EXPECT_FALSE(answer.contains("errors")) << answer.dump();
    return answer["data"];
  }
};

// Signs `name` up and confirms the address from the mailed link, as its owner would.
Person sign_up(const RunningService& service, const std::string& name) {
  std::string email = name + "@example.com";
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Person p{std::make_unique<Browser>(service.port()), "", email};
  json made = p.graphql(client_operation("SetUserBasic"), {{"firstname", name},
                                                           {"lastname", "Tester"},
                                                           {"email", p.email},
                                                           {"password", "long enough secret"}});
  p.id = made["setUserBasic"]["user"]["id"];
  p.graphql(
      client_operation("VerifyAccount"),
      {{"email", p.email}, {"token", link_parameter(service.latest_mail_to(p.email), "token")}});
  return p;
}

// A socket of `p` following every chat event the client listens to, each subscription's id
// being its root field; open once the pong to the ping sent after them arrives.
std::unique_ptr<WsClient> follow_chats(const RunningService& service, const Person& p) {
  auto ws = std::make_unique<WsClient>(service.port(), "/graphql");
  ws->send(
      json{{"type", "connection_init"},
           {"payload",
            {{"authorization", "Bearer " + p.browser->cookie("ws-access-token").value_or("")}}}}
          .dump());
  auto ack = ws->receive_json();
  EXPECT_TRUE(ack && (*ack)["type"] == "connection_ack");
  for (const auto& [field, operation] :
       {std::pair{"subMessage", "SubMessage"}, std::pair{"subPrivat", "SubPrivat"},
        std::pair{"subReaction", "SubReaction"}})
    ws->send(json{
        {"id", field}, {"type", "subscribe"}, {"payload", {{"query", client_operation(operation)}}}}
                 .dump());
  ws->send(R"({"type":"ping"})");
  auto pong = ws->receive_json();
  EXPECT_TRUE(pong && (*pong)["type"] == "pong") << (pong ? pong->dump() : "nothing");
  return ws;
}

// The record of the next event on each of the subscriptions `fields`, in whatever order they
// come, skipping events of the others; a field whose event does not arrive fails the test.
std::map<std::string, json> next_events(WsClient& ws, std::set<std::string> fields) {
  std::map<std::string, json> got;
  while (!fields.empty()) {
    auto frame = ws.receive_json();
    if (!frame) break;
    std::string id = frame->value("id", "");
    if ((*frame)["type"] == "next" && fields.erase(id)) got[id] = (*frame)["payload"]["data"][id];
  }
  for (const auto& missing : fields) ADD_FAILURE() << "no " << missing << " event arrived";
  return got;
}

json next_event(WsClient& ws, const std::string& field) {
  return next_events(ws, {field})[field];
}

TEST(ChatSockets, EventsReachTheChatsReadersAndNobodyElse) {
  RunningService service;
  Person ada = sign_up(service, "Ada"), bob = sign_up(service, "Bob"),
         carl = sign_up(service, "Carl"), eve = sign_up(service, "Eve");
  std::string team = ada.graphql("{ getTeam { id } }")["getTeam"]["id"];
  for (const Person* colleague : {&bob, &carl}) {
    ada.graphql(client_operation("AddUserTeam"), {{"email", colleague->email}});
    colleague->graphql(client_operation("UpdateTeam"), {{"team", team}, {"user", colleague->id}});
  }
  // Carl is in the team but neither in the space nor in Ada and Bob's conversation; Eve is in
  // a team of her own.
  std::string space = ada.graphql(client_operation("SetProject"),
                                  {{"name", "Launch"}, {"users", {bob.id}}})["setProject"]["id"];

  std::map<std::string, std::unique_ptr<WsClient>> socket;
  for (const Person* p : {&ada, &bob, &carl, &eve}) socket[p->id] = follow_chats(service, *p);

  // A message in the space's chat reaches Bob.
  const std::string& set_message = client_operation("SetMessage");
  json news = ada.graphql(set_message, {{"body", ChatTeam::paragraph("team news")},
                                        {"type", "text"},
                                        {"project", space}})["setMessage"];
  json heard = next_event(*socket[bob.id], "subMessage");
  EXPECT_EQ(heard["id"], news["id"]);
  EXPECT_EQ(heard["project"]["id"], space);
  EXPECT_EQ(heard["author"]["id"], ada.id);

  // Bob's reaction to it reaches Ada.
  json reaction = bob.graphql(client_operation("SetReaction"),
                              {{"messageId", news["id"]}, {"emoji", "👍"}})["setReaction"];
  json reacted = next_event(*socket[ada.id], "subReaction");
  EXPECT_EQ(reacted["id"], reaction["id"]);
  EXPECT_EQ(reacted["emoji"], "👍");

  // A private message starts a conversation Bob hears of, and reaches him.
  json psst = ada.graphql(
      set_message,
      {{"body", ChatTeam::paragraph("psst")}, {"type", "text"}, {"privat", bob.id}})["setMessage"];
  auto bobs = next_events(*socket[bob.id], {"subPrivat", "subMessage"});
  EXPECT_EQ(bobs["subPrivat"]["id"], psst["privat"]["id"]);
  EXPECT_EQ(bobs["subPrivat"]["name"], "Ada Tester");
  EXPECT_EQ(bobs["subMessage"]["id"], psst["id"]);
  EXPECT_EQ(bobs["subMessage"]["body"], ChatTeam::paragraph("psst"));

  // Bob has had everything; what reached nobody else would have arrived by now. The wait is
  // short and bounded: the outsiders' sockets stay silent through it.
  for (const Person* outsider : {&carl, &eve}) {
    auto frame = socket[outsider->id]->receive(std::chrono::milliseconds(300));
    EXPECT_FALSE(frame) << outsider->email << " received " << *frame;
  }
}

}  // namespace
}  // namespace brisklane::testing
