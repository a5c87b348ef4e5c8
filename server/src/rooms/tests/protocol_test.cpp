/*
 * Checks the wire format of room messages and awareness updates. Each encoder's output reads back
 * through decode_message with the same kind and payload. Chosen encodings are compared byte for
 * byte with the y-protocols layout. Malformed input raises DecodeError. Tests of the awareness
 * table check that it keeps only newer states per client and withdraws a connection's states when
 * it closes.
 */
#include <gtest/gtest.h>

#include "collab/lib0.hpp"
#include "rooms/awareness.hpp"
#include "rooms/protocol.hpp"
#include "rooms/tests/fakes.hpp"

using namespace brisklane::rooms;
using brisklane::collab::DecodeError;
using fakes::from_hex;

TEST(RoomProtocol, MessagesReadBackAsWritten) {
  struct Case {
    std::string bytes;
    MessageKind kind;
    std::string payload;
  };
  // The permission-denied message decodes as Auth with an empty payload, so its reason is not read
  // back as payload.
  const Case cases[] = {
      {encode_sync_step1("\x01\x01\x03"), MessageKind::SyncStep1, "\x01\x01\x03"},
      {encode_sync_step2(fakes::kFirst), MessageKind::SyncStep2, fakes::kFirst},
      {encode_sync_update(fakes::kSecond), MessageKind::SyncUpdate, fakes::kSecond},
      {encode_awareness(std::string("\x00", 1)), MessageKind::Awareness, std::string("\x00", 1)},
      {encode_query_awareness(), MessageKind::QueryAwareness, ""},
      {encode_permission_denied("No access"), MessageKind::Auth, ""},
  };
  for (const auto& c : cases) {
    Message m = decode_message(c.bytes);
    EXPECT_EQ(m.kind, c.kind);
    EXPECT_EQ(std::string(m.payload), c.payload);
  }
}

TEST(RoomProtocol, WireBytesMatchThoseOfYProtocols) {
  // y-websocket: [messageSync, messageYjsSyncStep1, length, state vector...]
  EXPECT_EQ(encode_sync_step1(std::string("\x00", 1)), std::string("\x00\x00\x01\x00", 4));
  EXPECT_EQ(encode_query_awareness(), "\x03");
  // [messageAuth, messagePermissionDenied, length, reason]
  EXPECT_EQ(encode_permission_denied("no"), std::string("\x02\x00\x02no", 5));
}

TEST(RoomProtocol, MalformedMessagesAreRefusedAndUnknownKindsPassOver) {
  // None of these is a complete, well-formed message, so each must throw. The streamed size tells
  // a failing case apart from the others.
  for (const std::string& bytes :
       {std::string(), std::string("\x00", 1), std::string("\x00\x07\x00", 3),
        std::string("\x00\x02\x05"
                    "ab",
                    5),
        std::string("\x01\x09", 2), std::string("\xff", 1)})
    EXPECT_THROW(decode_message(bytes), DecodeError) << bytes.size();
  // A top-level kind the decoder does not know is returned as Unknown rather than thrown, so it
  // can be passed over.
  EXPECT_EQ(decode_message("\x09").kind, MessageKind::Unknown);
}

TEST(RoomAwareness, UpdatesRoundTripAndBadStatesAreRefused) {
  std::vector<AwarenessEntry> entries{{7, 3, R"({"user":{"name":"Ann"}})"}, {9, 1, "null"}};
  auto back = decode_awareness_update(encode_awareness_update(entries));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].client, 7u);
  EXPECT_EQ(back[0].clock, 3u);
  EXPECT_EQ(back[0].state, entries[0].state);
  EXPECT_EQ(back[1].state, "null");

  EXPECT_THROW(decode_awareness_update(encode_awareness_update({{1, 1, "{not json"}})),
               DecodeError);
  // A state nested 500 arrays deep is refused at decode, even though it is valid JSON.
  EXPECT_THROW(decode_awareness_update(encode_awareness_update(
                   {{1, 1, std::string(500, '[') + std::string(500, ']')}})),
               DecodeError);
  // A count far beyond what the bytes can hold is refused before anything is reserved.
  EXPECT_THROW(decode_awareness_update("\xff\xff\xff\x0f\x01"), DecodeError);
}

TEST(RoomAwareness, AppliesOnlyNewerStatesAndWithdrawsAClosedConnections) {
  AwarenessTable table;
  int ann = 0, bob = 0;
  // A first state for client 1 is news and is returned for relaying.
  EXPECT_EQ(table.apply(&ann, {{1, 1, R"({"n":"a"})"}}).size(), 1u);
  // The same or an older clock changes nothing, unless it withdraws a present state.
  EXPECT_TRUE(table.apply(&bob, {{1, 1, R"({"n":"x"})"}}).empty());
  EXPECT_TRUE(table.apply(&bob, {{1, 0, R"({"n":"x"})"}}).empty());
  // Clock 0 is never news (y-protocols' rule): a fresh client starts from 1.
  EXPECT_TRUE(table.apply(&bob, {{2, 0, R"({"n":"b"})"}}).empty());
  EXPECT_EQ(table.apply(&bob, {{2, 1, R"({"n":"b"})"}}).size(), 1u);
  ASSERT_EQ(table.present().size(), 2u);

  // Withdrawing Ann's connection yields client 1 at clock 2 with state null. The clock moves one
  // past the last one seen, so other peers accept the removal as newer.
  auto withdrawn = table.withdraw(&ann);
  ASSERT_EQ(withdrawn.size(), 1u);
  EXPECT_EQ(withdrawn[0].client, 1u);
  EXPECT_EQ(withdrawn[0].clock, 2u);
  EXPECT_EQ(withdrawn[0].state, "null");
  ASSERT_EQ(table.present().size(), 1u);
  EXPECT_EQ(table.present()[0].client, 2u);

  // A client that reconnected elsewhere belongs to its new connection: closing the old one
  // leaves it present.
  table.apply(&ann, {{2, 5, R"({"n":"b2"})"}});
  // Client 2 now belongs to Ann's connection at clock 5, so closing Bob's connection withdraws
  // nothing.
  EXPECT_TRUE(table.withdraw(&bob).empty());
  EXPECT_EQ(table.present().size(), 1u);
}
