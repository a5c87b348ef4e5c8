/*
 * End-to-end tests of the GraphQL-over-WebSocket endpoint against a running service. Helpers sign
 * members up through the HTTP GraphQL API with a Browser, then open WsClient sockets that carry
 * the browser's ws-access-token and user cookies in connection_init. They send subscribe frames
 * and use a ping/pong round trip to show that no other frame is queued. The tests cover sockets
 * closed with 4403 when a session ends or a member is removed, the release of dropped sockets,
 * delivery only to members, refusals outside the caller's teams, close codes for protocol
 * violations, and the handshake's subprotocol and origin checks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <set>
#include <thread>

#include "support/client_documents.hpp"

#include "support/client.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane::testing;

namespace {

const char* const kSignUp = client_operation("SetUserBasic").c_str();

// One signed-up account: its own browser session, account id, current team and first listed
// project.
struct Member {
  Browser browser;
  std::string id;
  std::string team;
  std::string space;
};

// Signs `name` up; with a project, from the invitation mailed to them.
Member join(RunningService& service, const std::string& name, const json& project = nullptr) {
  unsigned short port = service.port();
  // Only the browser is set here; the ids are filled in from the service's answers below.
  Member m{Browser(port), "", "", ""};
  std::string email = name + "@example.com";
  json vars = {{"firstname", name}, {"email", email}, {"password", "long enough secret"}};
  // Invited sign-ups read the key from the latest mail to that address, so the invitation must
  // already have been mailed before join is called.
  if (!project.is_null()) {
    vars["project"] = project;
    vars["invited"] = invitation_key(service.latest_mail_to(email));
  }
  json r = m.browser.graphql(kSignUp, vars);
  m.id = r["data"]["setUserBasic"]["user"]["id"];
  // A fresh account confirms its address, as its owner would, so invitations reach it.
  if (project.is_null())
    m.browser.graphql(
        "query V($email: String!, $token: String!) { verifyAccount(email: $email, token: $token) "
        "{ token } }",
        {{"email", email}, {"token", link_parameter(service.latest_mail_to(email), "token")}});
  // These reads run as the new member, so they return that member's current team and the first
  // project it can see.
  m.team = m.browser.graphql("{ getTeam { id } }")["data"]["getTeam"]["id"];
  m.space = m.browser.graphql("{ getProjects { id } }")["data"]["getProjects"][0]["id"];
  return m;
}

std::unique_ptr<WsClient> connect(unsigned short port, const Browser& browser) {
  // The bearer token and user cookie fall back to empty strings when the browser lacks them. A
  // refused init fails the expectation, but the socket is still returned so the caller can inspect
  // the close.
  auto ws = std::make_unique<WsClient>(port, "/graphql");
  json init = {{"type", "connection_init"},
               {"payload",
                {{"authorization", "Bearer " + browser.cookie("ws-access-token").value_or("")},
                 {"user", browser.cookie("user").value_or("")}}}};
  ws->send(init.dump());
  auto ack = ws->receive_json();
  EXPECT_TRUE(ack && (*ack)["type"] == "connection_ack");
  return ws;
}

std::unique_ptr<WsClient> connect(unsigned short port, const Member& m) {
  return connect(port, m.browser);
}

void subscribe(WsClient& ws, const std::string& id, const std::string& query,
               const json& variables = json::object()) {
  // The subscription id must be unique per socket; reusing a live one closes the socket with 4409
  // in the protocol test below.
  ws.send(json({{"id", id},
                {"type", "subscribe"},
                {"payload", {{"query", query}, {"variables", variables}}}})
              .dump());
}

// A pong proves every frame queued before it has been read.
void expect_only_pong(WsClient& ws) {
  // Any next, error or complete frame still queued would arrive ahead of the pong and fail the
  // type check.
  ws.send(R"({"type":"ping"})");
  auto next = ws.receive_json();
  ASSERT_TRUE(next);
  EXPECT_EQ((*next)["type"], "pong") << next->dump();
}

// The socket closes with 4403 before any further frame.
void expect_forbidden_close(WsClient& ws) {
  // receive must return nothing; only then is the close code read.
  auto frame = ws.receive();
  EXPECT_FALSE(frame) << *frame;
  EXPECT_EQ(ws.wait_close(), 4403);
}

const char* const kSubTeam = client_operation("SubTeam").c_str();

void rename_team(Member& owner, const std::string& name) {
  // Runs as the owner. The rename publishes a subTeam event to the team's members, which the
  // session tests use as their trigger.
  json r = owner.browser.graphql(
      "mutation U($team: ID!, $name: String) { updateTeam(team: $team, name: $name) { id } }",
      {{"team", owner.team}, {"name", name}});
  ASSERT_FALSE(r.contains("errors")) << r.dump();
}

// Bob, a member of Ada's team too, follows it from two devices (two sessions).
struct TwoDevices {
  Member ada, bob;
  Browser laptop;
  std::unique_ptr<WsClient> phone_ws, laptop_ws;

  // Ada adds bob to her team by email. A separate Browser then logs bob in again, so the laptop
  // holds a second session of its own. Both sockets subscribe to bob's subTeam and are drained
  // with a ping, so each test starts with nothing queued.
  explicit TwoDevices(RunningService& service)
      : ada(join(service, "ada")), bob(join(service, "bob")), laptop(service.port()) {
    unsigned short port = service.port();
    ada.browser.graphql("mutation A($email: String) { addUserTeam(email: $email) { id } }",
                        {{"email", "bob@example.com"}});
    laptop.graphql(
        "mutation L($email: String!, $password: String) { login(email: $email, password: "
        "$password) { token } }",
        {{"email", "bob@example.com"}, {"password", "long enough secret"}});
    phone_ws = connect(port, bob);
    laptop_ws = connect(port, laptop);
    for (auto* ws : {phone_ws.get(), laptop_ws.get()}) {
      subscribe(*ws, "t", kSubTeam, {{"user", bob.id}});
      expect_only_pong(*ws);
    }
  }
};

}  // namespace

TEST(GraphqlWebSocket, EndingASessionClosesItsSockets) {
  RunningService service;
  TwoDevices d(service);

  // Signing out on the phone ends that session: its socket hears nothing more of the team.
  EXPECT_EQ(d.bob.browser.graphql("mutation { logout }")["data"]["logout"], true);
  rename_team(d.ada, "Renamed");
  expect_forbidden_close(*d.phone_ws);
  auto renamed = d.laptop_ws->receive_json();
  ASSERT_TRUE(renamed);
  EXPECT_EQ((*renamed)["payload"]["data"]["subTeam"]["name"], "Renamed");

  // A new password ends every session, the laptop's too; the session it opens works.
  Browser reset(service.port());
  // Password reset flow: forgotPassword mails a token link, and updatePassword with that token
  // sets the new password.
  reset.graphql("mutation F($email: String!) { forgotPassword(email: $email) }",
                {{"email", "bob@example.com"}});
  std::string token = link_parameter(service.latest_mail_to("bob@example.com"), "token");
  json updated = reset.graphql(
      "mutation U($email: String!, $password: String!, $token: String!) { updatePassword(email: "
      "$email, password: $password, token: $token) { token } }",
      {{"email", "bob@example.com"}, {"password", "brand new secret"}, {"token", token}});
  ASSERT_FALSE(updated.contains("errors")) << updated.dump();
  // Setting the password ended the laptop's session too, so its socket closes with 4403, while the
  // reset browser's new session can connect and subscribe.
  expect_forbidden_close(*d.laptop_ws);
  auto fresh = connect(service.port(), reset);
  subscribe(*fresh, "t", kSubTeam, {{"user", d.bob.id}});
  expect_only_pong(*fresh);

  // The ended session's token opens no new socket either.
  WsClient stale(service.port(), "/graphql");
  // The old laptop token is refused already at connection_init with 4403.
  stale.send(
      json({{"type", "connection_init"},
            {"payload", {{"authorization", "Bearer " + *d.laptop.cookie("ws-access-token")}}}})
          .dump());
  EXPECT_EQ(stale.wait_close(), 4403);
}

// Clients on flaky networks drop sockets by the thousand; each one the service keeps costs it a
// descriptor until it lets go.
TEST(GraphqlWebSocket, ADroppedSocketIsReleasedAsSoonAsItsEndIsRead) {
  RunningService service;
  Member ada = join(service, "ada");
  // The sockets this process holds, client and service ends alike.
  auto open_sockets = [] {
    std::set<std::string> sockets;
    // This relies on Linux: each entry under /proc/self/fd links to its target, and socket targets
    // begin with "socket:". Unreadable links and other descriptors are skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      auto target = std::filesystem::read_symlink(entry.path(), ec).string();
      if (!ec && target.rfind("socket:", 0) == 0) sockets.insert(target);
    }
    return sockets;
  };
  const auto before = open_sockets();
  auto acknowledged = connect(service.port(), ada);
  subscribe(*acknowledged, "t", "subscription S($team: ID!) { subTask(team: $team) { id } }",
            {{"team", ada.team}});
  expect_only_pong(*acknowledged);
  // This socket never sends connection_init, so it is dropped while still waiting for it.
  WsClient never_initialised(service.port(), "/graphql");
  expect_only_pong(*acknowledged);  // the second socket has been accepted by now
  std::set<std::string> opened;
  for (const auto& s : open_sockets())
    if (!before.count(s)) opened.insert(s);
  // Client and service run in this one process, so each connection shows up as two descriptors.
  ASSERT_GE(opened.size(), 4u);  // both ends of both sockets

  // Both sockets are dropped abruptly, without a close handshake, so the service only learns of it
  // by reading the end of the stream.
  acknowledged->drop();
  never_initialised.drop();
  auto still_open = [&] {
    auto now = open_sockets();
    return std::count_if(opened.begin(), opened.end(), [&](auto& s) { return now.count(s) > 0; });
  };
  // Well within the ten seconds a socket has to send connection_init, which is what a dropped
  // socket used to wait for.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  // Polls every 20 ms until every descriptor opened above has gone or four seconds have passed.
  while (still_open() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(still_open(), 0);

  // The service still serves the member's next socket.
  auto again = connect(service.port(), ada);
  expect_only_pong(*again);
}

TEST(GraphqlWebSocket, RemovalFromATeamClosesTheRemovedMembersSockets) {
  RunningService service;
  TwoDevices d(service);
  // Ada's socket must stay open through bob's removal, as the pong below shows.
  auto ada_ws = connect(service.port(), d.ada);
  json removed = d.ada.browser.graphql(
      "mutation R($team: ID!, $user: ID!) { removeUserTeam(team: $team, user: $user) { id } }",
      {{"team", d.ada.team}, {"user", d.bob.id}});
  ASSERT_FALSE(removed.contains("errors")) << removed.dump();
  // Both of bob's sockets close with 4403 even though his sessions remain valid; only his
  // membership changed.
  for (auto* ws : {d.phone_ws.get(), d.laptop_ws.get()}) EXPECT_EQ(ws->wait_close(), 4403);
  expect_only_pong(*ada_ws);

  // Bob is still signed in, but asked again, the team's events are closed to him.
  auto again = connect(service.port(), d.bob);
  subscribe(*again, "1", "subscription S($team: ID!) { subTask(team: $team) { id } }",
            {{"team", d.ada.team}});
  // The refusal is an error frame with code FORBIDDEN on a socket that stays open.
  auto refused = again->receive_json();
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["type"], "error");
  EXPECT_EQ((*refused)["payload"][0]["extensions"]["code"], "FORBIDDEN");
}

TEST(GraphqlWebSocket, EventsReachMembersOnly) {
  RunningService service;
  Member ada = join(service, "ada");
  Member bob = join(service, "bob");
  // Ada shares a space with Carol and Dan, who have no accounts yet.
  json shared = ada.browser.graphql(
      "mutation S($name: String!, $invite: [Employee]) { setProject(name: $name, newusers: "
      "$invite) { id } }",
      {{"name", "Launch"},
       {"invite", {{{"email", "carol@example.com"}}, {{"email", "dan@example.com"}}}}});
  std::string launch = shared["data"]["setProject"]["id"];
  auto ada_ws = connect(service.port(), ada);
  auto bob_ws = connect(service.port(), bob);
  // The service must pick the graphql-transport-ws subprotocol.
  EXPECT_EQ(ada_ws->accepted_subprotocol(), "graphql-transport-ws");
  for (auto* ws : {ada_ws.get(), bob_ws.get()})
    subscribe(*ws, "p", "subscription SubProject { subProject { id name users { id } } }");
  subscribe(*ada_ws, "u",
            "subscription SubUser($team: ID!) { subUser(team: $team) { id firstname } }",
            {{"team", ada.team}});
  // The ping drains the socket before Carol signs up, so the two frames read below come from that
  // sign-up.
  expect_only_pong(*ada_ws);

  // Carol signs up through Ada's invitation: Ada's space and team change.
  Member carol = join(service, "carol", launch);
  std::map<std::string, json> got;
  // The two next frames may come in either order, so they are stored by subscription id.
  for (int i = 0; i < 2; ++i) {
    auto frame = ada_ws->receive_json();
    ASSERT_TRUE(frame);
    ASSERT_EQ((*frame)["type"], "next") << frame->dump();
    got[(*frame)["id"]] = (*frame)["payload"]["data"];
  }
  EXPECT_EQ(got["p"]["subProject"]["id"], launch);
  EXPECT_EQ(got["p"]["subProject"]["users"].size(), 3u);  // Dan, still invited, is listed too
  EXPECT_EQ(got["u"]["subUser"]["id"], carol.id);
  // Bob is neither in Launch nor in Ada's team, so nothing may be queued for him.
  expect_only_pong(*bob_ws);

  // A completed subscription receives nothing more.
  ada_ws->send(R"({"id":"p","type":"complete"})");
  // Dan's sign-up changes both Launch and the team, but only the "u" frame may arrive, followed by
  // nothing.
  join(service, "dan", launch);
  auto frame = ada_ws->receive_json();
  ASSERT_TRUE(frame);
  EXPECT_EQ((*frame)["id"], "u");
  expect_only_pong(*ada_ws);
}

TEST(GraphqlWebSocket, RefusesSubscriptionsOutsideTheCallersTeams) {
  RunningService service;
  Member ada = join(service, "ada");
  Member bob = join(service, "bob");
  auto ws = connect(service.port(), bob);
  // Bob asks for the user list of Ada's team, which he is not in.
  subscribe(*ws, "1", "subscription S($team: ID!) { subUser(team: $team) { id } }",
            {{"team", ada.team}});
  auto refused = ws->receive_json();
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["type"], "error");
  EXPECT_EQ((*refused)["payload"][0]["extensions"]["code"], "FORBIDDEN");
  subscribe(*ws, "2", "subscription S($user: ID!) { subTeam(user: $user) { id } }",
            {{"user", ada.id}});
  // A subTeam subscription for another user's id is refused too.
  EXPECT_EQ((*ws->receive_json())["type"], "error");
  // Queries also run over the socket, as the caller.
  subscribe(*ws, "3", "query { getUser { id } }");
  auto answer = ws->receive_json();
  EXPECT_EQ((*answer)["payload"]["data"]["getUser"]["id"], bob.id);
  EXPECT_EQ((*ws->receive_json())["type"], "complete");

  // Without credentials, subscriptions get the session text.
  WsClient anonymous(service.port(), "/graphql");
  // An init without a payload is still acknowledged; the refusal comes later, per subscription,
  // carrying the text "No access token".
  anonymous.send(R"({"type":"connection_init"})");
  EXPECT_EQ((*anonymous.receive_json())["type"], "connection_ack");
  subscribe(anonymous, "1", "subscription { subProject { id } }");
  auto denied = anonymous.receive_json();
  EXPECT_EQ((*denied)["payload"][0]["message"], "No access token");
}

TEST(GraphqlWebSocket, ProtocolViolationsCloseWithTheirCodes) {
  RunningService service;
  Member ada = join(service, "ada");
  const std::string init = R"({"type":"connection_init"})";
  const std::string signed_init =
      json({{"type", "connection_init"},
            {"payload", {{"authorization", "Bearer " + *ada.browser.cookie("ws-access-token")}}}})
          .dump();
  // frames are sent in order; binary_last sends the final one as a binary frame, and code is the
  // expected close code.
  struct Case {
    const char* name;
    std::vector<std::string> frames;
    bool binary_last;
    int code;
  };
  // The expected codes: 4400 for malformed JSON, an unknown type or a binary frame; 4401 for
  // subscribe before init; 4429 for a second init; 4409 for a duplicate id; 4403 for an unknown
  // token.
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
    // Each case gets a fresh socket, so one case's close cannot affect the next.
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
  // A wrong subprotocol, a foreign Origin and an unknown path each make the handshake fail, which
  // WsClient reports by throwing.
  EXPECT_ANY_THROW(WsClient(service.port(), "/graphql", "graphql-ws"));
  EXPECT_ANY_THROW(WsClient(service.port(), "/graphql", "graphql-transport-ws",
                            {{"Origin", "https://evil.example"}}));
  EXPECT_ANY_THROW(WsClient(service.port(), "/nowhere"));
  // The test service accepts this origin as its own, and the handshake agrees on the subprotocol.
  WsClient ok(service.port(), "/graphql", "graphql-transport-ws",
              {{"Origin", "http://brisklane.test"}});
  EXPECT_EQ(ok.accepted_subprotocol(), "graphql-transport-ws");
}
