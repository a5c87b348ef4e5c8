/*
 * Exercises the collaboration socket end to end against an in-process service. A test opens a
 * socket by building a request for /collaboration/<room> with a percent-encoded token, accepting
 * it, and calling on_open with a recording sink. The fixture owns real Rooms backed by an
 * in-memory store and a manual runtime. It also collects the work the handler defers in a queue
 * that run_deferred drains, so a test can see what holds before and after the deferred checks run.
 * A refusal is checked as a close code and reason plus exactly one permission-denied frame.
 */
#include <gtest/gtest.h>

#include <deque>

#include "input/percent_encoding.hpp"
#include "rooms/collaboration_socket.hpp"
#include "rooms/protocol.hpp"
#include "rooms/tests/fakes.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane;
using namespace brisklane::rooms;

namespace {

// The front's side of one socket, recording what the handler does with it.
struct FakeSink : http::WsSink {
  // Text frames are accepted and dropped; only binary frames, which carry the room protocol, are
  // recorded.
  bool send_text(std::string) override { return true; }
  // After close nothing more is recorded and false is returned, as a closed connection would
  // report.
  bool send_binary(std::string bytes) override {
    if (!closed) sent.push_back(std::move(bytes));
    return !closed;
  }
  void close(int code, std::string reason) override {
    // Only the first close is kept, so a test sees the reason that actually ended the socket.
    if (closed) return;
    closed = CloseReason{code, std::move(reason)};
  }
  // Timers handed to the sink are dropped and never run.
  void after(std::chrono::milliseconds, std::function<void()>) override {}

  std::vector<std::string> sent;
  std::optional<CloseReason> closed;
};

struct OpenSocket {
  std::shared_ptr<http::WsHandler> handler;
  std::shared_ptr<FakeSink> sink = std::make_shared<FakeSink>();
  // Decodes the first binary frame; at() throws if nothing was sent.
  MessageKind first_kind() const { return decode_message(sink->sent.at(0)).kind; }
};

class CollaborationSocketTest : public ::testing::Test {
 protected:
  // Members are declared in the order they are built: store_ and manual_ before rooms_, and rooms_
  // and deferred_ before services_. services_ is given rooms_ and a defer function that queues
  // work into deferred_ instead of running it.
  CollaborationSocketTest()
      : rooms_(store_, manual_.runtime(), {}),
        services_{svc.db(),
                  svc.app().services.sessions,
                  svc.app().services.sockets,
                  svc.app().services.hub,
                  rooms_,
                  [this](std::function<void()> fn) { deferred_.push_back(std::move(fn)); }} {
    // Ann and Amy share a team and the space, while Zed is in another team and has no way into
    // task1.
    ann = svc.user("Ann");
    amy = svc.user("Amy");
    zed = svc.user("Zed");
    team = svc.team("Team", ann, {amy});
    svc.team("Other", zed);
    space = svc.space(team, "Space", ann, {ann, amy});
    // task1 lives in the space, so its room is open to the space's members.
    svc.sql(
        "INSERT INTO tasks (id, project_id, name, created_at, updated_at) VALUES ('task1', ?, "
        "'T', '2026-01-01', '2026-01-01')",
        {space});
  }

  OpenSocket open(const std::string& room, const std::string& token) {
    http::Request request;
    request.path = "/collaboration/" + room;
    // Percent-encoding keeps a token containing reserved characters intact inside the query.
    request.query = "token=" + input::encode_uri_component(token);
    OpenSocket socket;
    // Even a refused request yields a handler here; the refusal reaches the sink only once on_open
    // runs.
    socket.handler = accept_collaboration(services_, request).handler;
    socket.handler->on_open(socket.sink);
    return socket;
  }

  std::string token_of(const std::string& user) {
    return svc.app().services.sessions.open(user).access_token;
  }

  // Each job is taken out of the queue before it runs, so any job it defers lands behind it; the
  // loop ends only when no work is left.
  void run_deferred() {
    while (!deferred_.empty()) {
      auto fn = std::move(deferred_.front());
      deferred_.pop_front();
      fn();
    }
  }

  brisklane::testing::InProcessService svc;
  fakes::MemoryStore store_;
  fakes::ManualRuntime manual_;
  Rooms rooms_;
  std::deque<std::function<void()>> deferred_;
  CollaborationServices services_;
  std::string ann, amy, zed, team, space;
};

void expect_refused(const OpenSocket& socket, int code, const std::string& reason) {
  ASSERT_TRUE(socket.sink->closed) << reason;
  EXPECT_EQ(socket.sink->closed->code, code) << reason;
  EXPECT_EQ(socket.sink->closed->reason, reason);
  // Exactly one frame is expected, the permission-denied message, with no sync step 1 before it.
  ASSERT_EQ(socket.sink->sent.size(), 1u) << reason;
  EXPECT_EQ(socket.sink->sent[0], encode_permission_denied(reason));
}

}  // namespace

// A member's first frame is the room's sync step 1. Zed is refused in the same way for an existing
// record and for an unknown id, so a refusal does not tell whether a room exists. A bad token and
// an empty token get distinct unauthorized reasons.
TEST_F(CollaborationSocketTest, AdmitsAMemberAndRefusesEveryoneElseWithTheAuthMessage) {
  auto member = open("task1", token_of(amy));
  EXPECT_FALSE(member.sink->closed);
  EXPECT_EQ(member.first_kind(), MessageKind::SyncStep1);

  expect_refused(open("task1", token_of(zed)), kCloseForbidden, "No access to this room");
  expect_refused(open("0123456789abcdef01234567", token_of(zed)), kCloseForbidden,
                 "No access to this room");
  expect_refused(open("task1", "not-a-token"), kCloseUnauthorized, "Token expired or invalid");
  expect_refused(open("task1", ""), kCloseUnauthorized, "No access token");
}

// Removing Amy from the space closes both of her sockets, but only once deferred work runs; Ann's
// socket stays open until her sessions end.
TEST_F(CollaborationSocketTest, ClosesWhenTheSessionEndsOrTheUserLeavesTheSpace) {
  auto ann_socket = open("task1", token_of(ann));
  auto amy_socket = open("task1", token_of(amy));
  auto amy_other = open("task1", token_of(amy));
  ASSERT_FALSE(amy_socket.sink->closed);

  // Ann takes Amy out of the space: Amy's sockets close once the change is made.
  svc.data(ann, "mutation ($id: ID!, $users: [ID]) { ediProject(id: $id, users: $users) { id } }",
           {{"id", space}, {"users", {ann}}});
  EXPECT_FALSE(amy_socket.sink->closed) << "checked after the request, not inside it";
  run_deferred();
  ASSERT_TRUE(amy_socket.sink->closed);
  EXPECT_EQ(amy_socket.sink->closed->code, kCloseForbidden);
  EXPECT_TRUE(amy_other.sink->closed);
  EXPECT_FALSE(ann_socket.sink->closed);

  // Signing out everywhere closes Ann's.
  svc.app().services.sessions.close_all_for_user(ann);
  run_deferred();
  ASSERT_TRUE(ann_socket.sink->closed);
  EXPECT_EQ(ann_socket.sink->closed->code, kCloseUnauthorized);
  // An ended session sends the auth message as its last frame before the close.
  EXPECT_EQ(decode_message(ann_socket.sink->sent.back()).kind, MessageKind::Auth);
  // Once every handler reports its close, each peer has left. With nothing written there is no
  // fold to wait for, so the room is unloaded and loaded() returns to zero.
  for (auto* s : {&ann_socket, &amy_socket, &amy_other}) s->handler->on_closed();
  EXPECT_EQ(rooms_.loaded(), 0u);
}
