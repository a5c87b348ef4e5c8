/*
 * Tests ws::Connection, a state machine for the graphql-transport-ws protocol. Each incoming frame
 * goes through on_message, which returns a Step: any init or subscribe request, a client complete,
 * reply frames, or a close code and reason. The server answers with acknowledge, next, error,
 * complete and reject, which build outgoing frames and keep the set of active operation ids.
 * Subscribing needs a prior acknowledge, and a closed connection ignores further frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphql/transport_ws.hpp"

namespace gql::ws {
namespace {

const char* kSubscribe =
    R"({"id":"1","type":"subscribe","payload":{"query":"subscription { pinged }","variables":{"a":1},"operationName":null}})";

// Returns a connection that got connection_init and was acknowledged. The init payload reaches the
// caller through the Step, before acknowledge is sent.
Connection acknowledged() {
  Connection c;
  Step s = c.on_message(R"({"type":"connection_init","payload":{"token":"t"}})");
  EXPECT_TRUE(s.init.has_value());
  EXPECT_EQ(s.init->payload["token"], "t");
  EXPECT_EQ(c.acknowledge(), R"({"type":"connection_ack"})");
  return c;
}

TEST(TransportWs, RunsAnOperationFromSubscribeToComplete) {
  Connection c = acknowledged();
  Step s = c.on_message(kSubscribe);
  ASSERT_TRUE(s.subscribe.has_value());
  EXPECT_EQ(s.subscribe->id, "1");
  EXPECT_EQ(s.subscribe->request.query, "subscription { pinged }");
  EXPECT_EQ(s.subscribe->request.variables["a"], 1);
  EXPECT_EQ(c.next("1", {{"data", {{"pinged", "x"}}}}),
            R"({"id":"1","type":"next","payload":{"data":{"pinged":"x"}}})");
  EXPECT_EQ(c.complete("1"), R"({"id":"1","type":"complete"})");
  // complete removes the id, so a later next for it returns no frame.
  EXPECT_FALSE(c.next("1", json::object()).has_value());  // late results are dropped

  // Once completed, id 1 can be subscribed again without SubscriberAlreadyExists.
  c.on_message(kSubscribe);  // the id is free again
  Step done = c.on_message(R"({"id":"1","type":"complete"})");
  EXPECT_EQ(done.complete, "1");
  EXPECT_FALSE(c.is_active("1"));
  // A client complete for an id that is no longer active yields no complete in the Step.
  EXPECT_FALSE(c.on_message(R"({"id":"1","type":"complete"})").complete.has_value());

  c.on_message(kSubscribe);
  EXPECT_EQ(c.error("1", json::array({{{"message", "bad"}}})),
            R"({"id":"1","type":"error","payload":[{"message":"bad"}]})");
  // Sending error also ends the operation, leaving no active ids.
  EXPECT_EQ(c.active_count(), 0u);
}

TEST(TransportWs, PingIsAnsweredInAnyState) {
  Connection c;
  // ping gets a pong even before connection_init, and the ping payload is not echoed back.
  EXPECT_EQ(c.on_message(R"({"type":"ping","payload":{"x":1}})").replies,
            std::vector<std::string>{R"({"type":"pong"})"});
  EXPECT_TRUE(c.on_message(R"({"type":"pong"})").replies.empty());
  EXPECT_EQ(Connection::ping(), R"({"type":"ping"})");
}

TEST(TransportWs, ProtocolViolationsCloseWithTheirCodes) {
  const std::string kDeepPing =
      R"({"type":"ping","payload":{"a":)" + std::string(129, '[') + std::string(129, ']') + "}}";
  struct Case {
    bool acknowledge;
    std::vector<const char*> frames;
    CloseCode code;
    const char* reason;
  };
  // Frames that are not an object with a known string type, or that carry a malformed payload or
  // id, close with BadRequest. subscribe before acknowledge closes with Unauthorized, even after
  // connection_init. A second init closes with TooManyInitialisationRequests, and reusing an
  // active id with SubscriberAlreadyExists. The deep ping nests 129 arrays, one over the 128-level
  // limit.
  const Case cases[] = {
      {false, {"not json"}, CloseCode::BadRequest, "Invalid message received"},
      {false, {"[1]"}, CloseCode::BadRequest, "Invalid message received"},
      {false, {R"({"type":5})"}, CloseCode::BadRequest, "Invalid message received"},
      {false, {R"({"type":"bogus"})"}, CloseCode::BadRequest, "Invalid message received"},
      {false,
       {R"({"type":"connection_init","payload":"x"})"},
       CloseCode::BadRequest,
       "Invalid message received"},
      {true,
       {R"({"type":"next","id":"1"})"},
       CloseCode::BadRequest,
       "Unexpected message of type next received"},
      {false, {kSubscribe}, CloseCode::Unauthorized, "Unauthorized"},
      {false,
       {R"({"type":"connection_init"})", kSubscribe},
       CloseCode::Unauthorized,
       "Unauthorized"},
      {false,
       {R"({"type":"connection_init"})", R"({"type":"connection_init"})"},
       CloseCode::TooManyInitialisationRequests,
       "Too many initialisation requests"},
      {true,
       {kSubscribe, kSubscribe},
       CloseCode::SubscriberAlreadyExists,
       "Subscriber for 1 already exists"},
      {true,
       {R"({"type":"subscribe","payload":{"query":"{a}"}})"},
       CloseCode::BadRequest,
       "Invalid message received"},
      {true,
       {R"({"id":"2","type":"subscribe","payload":{"query":1}})"},
       CloseCode::BadRequest,
       "Invalid message received"},
      {true,
       {R"({"id":"2","type":"subscribe","payload":{"query":"{a}","variables":[1]}})"},
       CloseCode::BadRequest,
       "Invalid message received"},
      {true, {R"({"type":"complete"})"}, CloseCode::BadRequest, "Invalid message received"},
      {false,
       {kDeepPing.c_str()},
       CloseCode::BadRequest,
       "Invalid message received: JSON nested more than 128 levels deep"},
  };
  for (const auto& tc : cases) {
    Connection c = tc.acknowledge ? acknowledged() : Connection();
    Step last;
    for (const char* f : tc.frames) last = c.on_message(f);
    ASSERT_TRUE(last.close.has_value()) << tc.frames.back();
    EXPECT_EQ(last.close->code, tc.code) << tc.frames.back();
    EXPECT_EQ(last.close->reason, tc.reason);
    EXPECT_EQ(c.state(), State::Closed);
    // Nothing more happens on a closed connection.
    EXPECT_FALSE(c.on_message(kSubscribe).subscribe.has_value());
  }
}

TEST(TransportWs, InitTimeoutRejectionAndTeardown) {
  Connection waiting;
  waiting.on_message(R"({"type":"connection_init"})");
  // The init timeout closes a connection that sent connection_init but was never acknowledged, and
  // returns nothing once acknowledged.
  auto close = waiting.on_init_timeout();
  ASSERT_TRUE(close.has_value());
  EXPECT_EQ(close->code, CloseCode::ConnectionInitTimeout);

  Connection ok = acknowledged();
  EXPECT_FALSE(ok.on_init_timeout().has_value());
  ok.on_message(kSubscribe);
  ok.on_message(R"({"id":"2","type":"subscribe","payload":{"query":"{a}"}})");
  // on_closed returns the ids still active, here "1" and "2", and clears them.
  EXPECT_EQ(ok.on_closed(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ok.active_count(), 0u);

  Connection refused;
  refused.on_message(R"({"type":"connection_init"})");
  // reject answers a pending init with Forbidden and moves the connection to Closed.
  EXPECT_EQ(refused.reject().code, CloseCode::Forbidden);
  EXPECT_EQ(refused.state(), State::Closed);
}

TEST(TransportWs, LimitsConcurrentOperationsWithoutClosing) {
  // The option caps concurrent operations at 1. The second subscribe gets an error frame for id 2,
  // and the connection stays open.
  Connection c({1});
  c.on_message(R"({"type":"connection_init"})");
  c.acknowledge();
  c.on_message(kSubscribe);
  Step s = c.on_message(R"({"id":"2","type":"subscribe","payload":{"query":"{a}"}})");
  EXPECT_FALSE(s.subscribe.has_value());
  EXPECT_FALSE(s.close.has_value());
  ASSERT_EQ(s.replies.size(), 1u);
  EXPECT_NE(s.replies[0].find(R"("id":"2","type":"error")"), std::string::npos);
}

}  // namespace
}  // namespace gql::ws
