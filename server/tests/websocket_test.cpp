#include <gtest/gtest.h>

#include "support/client.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane::testing;

namespace {

const char* kSignUp = R"(mutation SetUserBasic($firstname: String, $email: String,
  $password: String, $project: ID) {
  setUserBasic(firstname: $firstname, lastname: " ", email: $email, password: $password,
    project: $project) { token user { id } } })";

struct Member {
  Browser browser;
  std::string id;
  std::string team;
  std::string space;
};

Member join(unsigned short port, const std::string& name, const json& project = nullptr) {
  Member m{Browser(port), "", "", ""};
  json vars = {
      {"firstname", name}, {"email", name + "@example.com"}, {"password", "long enough secret"}};
  if (!project.is_null()) vars["project"] = project;
  json r = m.browser.graphql(kSignUp, vars);
  m.id = r["data"]["setUserBasic"]["user"]["id"];
  m.team = m.browser.graphql("{ getTeam { id } }")["data"]["getTeam"]["id"];
  m.space = m.browser.graphql("{ getProjects { id } }")["data"]["getProjects"][0]["id"];
  return m;
}

std::unique_ptr<WsClient> connect(unsigned short port, const Member& m) {
  auto ws = std::make_unique<WsClient>(port, "/graphql");
  json init = {{"type", "connection_init"},
               {"payload",
                {{"authorization", "Bearer " + *m.browser.cookie("ws-access-token")},
                 {"user", *m.browser.cookie("user")}}}};
  ws->send(init.dump());
  auto ack = ws->receive_json();
  EXPECT_TRUE(ack && (*ack)["type"] == "connection_ack");
  return ws;
}

void subscribe(WsClient& ws, const std::string& id, const std::string& query,
               const json& variables = json::object()) {
  ws.send(json({{"id", id},
                {"type", "subscribe"},
                {"payload", {{"query", query}, {"variables", variables}}}})
              .dump());
}

// A pong proves every frame queued before it has been read.
void expect_only_pong(WsClient& ws) {
  ws.send(R"({"type":"ping"})");
  auto next = ws.receive_json();
  ASSERT_TRUE(next);
  EXPECT_EQ((*next)["type"], "pong") << next->dump();
}

}  // namespace

TEST(GraphqlWebSocket, EventsReachMembersOnly) {
  RunningService service;
  Member ada = join(service.port(), "ada");
  Member bob = join(service.port(), "bob");
  // Ada shares a space with Carol and Dan, who have no accounts yet.
  json shared = ada.browser.graphql(
      "mutation S($name: String!, $invite: [Employee]) { setProject(name: $name, newusers: "
      "$invite) { id } }",
      {{"name", "Launch"},
       {"invite", {{{"email", "carol@example.com"}}, {{"email", "dan@example.com"}}}}});
  std::string launch = shared["data"]["setProject"]["id"];
  auto ada_ws = connect(service.port(), ada);
  auto bob_ws = connect(service.port(), bob);
  EXPECT_EQ(ada_ws->accepted_subprotocol(), "graphql-transport-ws");
  for (auto* ws : {ada_ws.get(), bob_ws.get()})
    subscribe(*ws, "p", "subscription SubProject { subProject { id name users { id } } }");
  subscribe(*ada_ws, "u",
            "subscription SubUser($team: ID!) { subUser(team: $team) { id firstname } }",
            {{"team", ada.team}});
  expect_only_pong(*ada_ws);

  // Carol signs up through Ada's invitation: Ada's space and team change.
  Member carol = join(service.port(), "carol", launch);
  std::map<std::string, json> got;
  for (int i = 0; i < 2; ++i) {
    auto frame = ada_ws->receive_json();
    ASSERT_TRUE(frame);
    ASSERT_EQ((*frame)["type"], "next") << frame->dump();
    got[(*frame)["id"]] = (*frame)["payload"]["data"];
  }
  EXPECT_EQ(got["p"]["subProject"]["id"], launch);
  EXPECT_EQ(got["p"]["subProject"]["users"].size(), 3u);  // Dan, still invited, is listed too
  EXPECT_EQ(got["u"]["subUser"]["id"], carol.id);
  expect_only_pong(*bob_ws);

  // A completed subscription receives nothing more.
  ada_ws->send(R"({"id":"p","type":"complete"})");
  join(service.port(), "dan", launch);
  auto frame = ada_ws->receive_json();
  ASSERT_TRUE(frame);
  EXPECT_EQ((*frame)["id"], "u");
  expect_only_pong(*ada_ws);
}

TEST(GraphqlWebSocket, RefusesSubscriptionsOutsideTheCallersTeams) {
  RunningService service;
  Member ada = join(service.port(), "ada");
  Member bob = join(service.port(), "bob");
  auto ws = connect(service.port(), bob);
  subscribe(*ws, "1", "subscription S($team: ID!) { subUser(team: $team) { id } }",
            {{"team", ada.team}});
  auto refused = ws->receive_json();
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["type"], "error");
  EXPECT_EQ((*refused)["payload"][0]["extensions"]["code"], "FORBIDDEN");
  subscribe(*ws, "2", "subscription S($user: ID!) { subTeam(user: $user) { id } }",
            {{"user", ada.id}});
  EXPECT_EQ((*ws->receive_json())["type"], "error");
  // A subscription the service has no event source for says so instead of staying silent.
  subscribe(*ws, "4", "subscription { subGithubInstallation { id } }");
  auto unserved = ws->receive_json();
  ASSERT_TRUE(unserved);
  EXPECT_EQ((*unserved)["type"], "error");
  EXPECT_EQ((*unserved)["payload"][0]["message"], "Not implemented");
  EXPECT_EQ((*unserved)["payload"][0]["extensions"]["code"], "NOT_IMPLEMENTED");
  // Queries also run over the socket, as the caller.
  subscribe(*ws, "3", "query { getUser { id } }");
  auto answer = ws->receive_json();
  EXPECT_EQ((*answer)["payload"]["data"]["getUser"]["id"], bob.id);
  EXPECT_EQ((*ws->receive_json())["type"], "complete");

  // Without credentials, subscriptions get the session text.
  WsClient anonymous(service.port(), "/graphql");
  anonymous.send(R"({"type":"connection_init"})");
  EXPECT_EQ((*anonymous.receive_json())["type"], "connection_ack");
  subscribe(anonymous, "1", "subscription { subProject { id } }");
  auto denied = anonymous.receive_json();
  EXPECT_EQ((*denied)["payload"][0]["message"], "No access token");
}

TEST(GraphqlWebSocket, ProtocolViolationsCloseWithTheirCodes) {
  RunningService service;
  Member ada = join(service.port(), "ada");
  const std::string init = R"({"type":"connection_init"})";
  const std::string signed_init =
      json({{"type", "connection_init"},
            {"payload", {{"authorization", "Bearer " + *ada.browser.cookie("ws-access-token")}}}})
          .dump();
  struct Case {
    const char* name;
    std::vector<std::string> frames;
    bool binary_last;
    int code;
  };
  const std::vector<Case> cases = {
      {"garbage", {"not json at all"}, false, 4400},
      {"unknown type", {R"({"type":"shout"})"}, false, 4400},
      {"subscribe before init",
       {R"({"id":"1","type":"subscribe","payload":{"query":"{ getUser { id } }"}})"},
       false,
       4401},
      {"second init", {init, init}, false, 4429},
      {"duplicate id",
       {signed_init,
        R"({"id":"1","type":"subscribe","payload":{"query":"subscription { subProject { id } }"}})",
        R"({"id":"1","type":"subscribe","payload":{"query":"subscription { subProject { id } }"}})"},
       false,
       4409},
      {"binary frame", {"\x01\x02"}, true, 4400},
      {"stale token",
       {R"({"type":"connection_init","payload":{"authorization":"Bearer stale"}})"},
       false,
       4403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WsClient ws(service.port(), "/graphql");
    for (size_t i = 0; i < c.frames.size(); ++i) {
      if (c.binary_last && i + 1 == c.frames.size())
        ws.send_binary(c.frames[i]);
      else
        ws.send(c.frames[i]);
    }
    EXPECT_EQ(ws.wait_close(), c.code);
  }
  // The service keeps serving after all of that.
  auto ws = connect(service.port(), ada);
  expect_only_pong(*ws);
}

TEST(GraphqlWebSocket, HandshakeNeedsTheProtocolAndOurOrigin) {
  RunningService service;
  EXPECT_ANY_THROW(WsClient(service.port(), "/graphql", "graphql-ws"));
  EXPECT_ANY_THROW(WsClient(service.port(), "/graphql", "graphql-transport-ws",
                            {{"Origin", "https://evil.example"}}));
  EXPECT_ANY_THROW(WsClient(service.port(), "/nowhere"));
  WsClient ok(service.port(), "/graphql", "graphql-transport-ws",
              {{"Origin", "http://brisklane.test"}});
  EXPECT_EQ(ok.accepted_subprotocol(), "graphql-transport-ws");
}
