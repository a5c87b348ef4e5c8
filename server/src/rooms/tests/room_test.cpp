/*
 * Tests a single Room with recording peers and the in-memory store. It covers what a joiner is
 * sent first and how step 1 requests are answered with the missing part of the state. It checks
 * that an update is stored before it is relayed to the other peers, and that bad messages and
 * storage failures close the sender without changing the room. It also covers how awareness is
 * relayed and withdrawn, and how taking a fold and applying its result keeps updates that arrive
 * in between.
 */
#include <gtest/gtest.h>

#include <array>

#include "collab/updates.hpp"
#include "rooms/awareness.hpp"
#include "rooms/protocol.hpp"
#include "rooms/room.hpp"
#include "rooms/tests/fakes.hpp"

using namespace brisklane;
using namespace brisklane::rooms;
using rooms::fakes::FakePeer;
using rooms::fakes::kDeleteB;
using rooms::fakes::kFirst;
using rooms::fakes::kSecond;
using rooms::fakes::MemoryStore;

namespace {

// Merges the given updates into one, giving the expected state to compare against.
std::string merged(std::initializer_list<std::string_view> updates) {
  std::vector<std::string_view> parts(updates);
  return collab::merge_updates(parts);
}

// Builds a complete awareness message carrying one client's state.
std::string awareness_message(std::uint64_t client, std::uint64_t clock, std::string state) {
  return encode_awareness(encode_awareness_update({{client, clock, std::move(state)}}));
}

// Decodes an awareness message's entries, and marks the test failed if the message is of another
// kind.
std::vector<AwarenessEntry> awareness_of(const Message& m) {
  EXPECT_EQ(m.kind, MessageKind::Awareness);
  return decode_awareness_update(m.payload);
}

class RoomTest : public ::testing::Test {
 protected:
  MemoryStore store;
  // A room keyed doc:1 that writes to the in-memory store, so tests read store.rooms["doc:1"] to
  // see what was appended.
  Room room{"doc:1", {}, &store};
  FakePeer ann, bob;
};

}  // namespace

// An empty room greets the first peer with step 1 of an empty state vector and no awareness frame.
// Once Ann has written and set her state, Bob's greeting carries the state vector of what is held
// plus her awareness.
TEST_F(RoomTest, OpensWithItsOwnStepOneAndThePresentAwareness) {
  room.join(ann);
  ASSERT_EQ(ann.received().size(), 1u);
  EXPECT_EQ(ann.received()[0].kind, MessageKind::SyncStep1);
  EXPECT_EQ(std::string(ann.received()[0].payload), collab::empty_state_vector());

  // receive returns a close reason only when the message is refused, so a false result means it
  // was taken.
  ASSERT_FALSE(room.receive(ann, encode_sync_update(kFirst)));
  ASSERT_FALSE(room.receive(ann, awareness_message(1, 1, R"({"user":{"name":"Ann"}})")));
  room.join(bob);
  auto opening = bob.received();
  ASSERT_EQ(opening.size(), 2u);
  EXPECT_EQ(opening[0].kind, MessageKind::SyncStep1);
  EXPECT_EQ(std::string(opening[0].payload), collab::state_vector_from_update(kFirst));
  auto states = awareness_of(opening[1]);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].client, 1u);
}

// Each step 1 gets exactly one step 2, holding the diff between everything in the room and that
// client's state vector. This holds for a new client, a partly synced one and one already holding
// everything.
TEST_F(RoomTest, AnswersEachStepOneWithExactlyOneStepTwoOfWhatTheClientLacks) {
  room.join(ann);
  room.receive(ann, encode_sync_update(kFirst));
  room.receive(ann, encode_sync_update(kSecond));
  room.receive(ann, encode_sync_update(kDeleteB));
  const std::string everything = merged({kFirst, kSecond, kDeleteB});

  struct Case {
    const char* who;
    std::string state_vector;
  };
  const Case cases[] = {
      {"a new client", collab::empty_state_vector()},
      {"a client holding the first update", collab::state_vector_from_update(kFirst)},
      {"a client holding everything", collab::state_vector_from_update(everything)},
  };
  for (const auto& c : cases) {
    // Both clears are needed: the first drops the previous round's frames, the second drops the
    // greeting sent on join.
    bob.sent.clear();
    room.join(bob);
    bob.sent.clear();
    ASSERT_FALSE(room.receive(bob, encode_sync_step1(c.state_vector)));
    auto answers = bob.received();
    ASSERT_EQ(answers.size(), 1u) << c.who;
    EXPECT_EQ(answers[0].kind, MessageKind::SyncStep2) << c.who;
    EXPECT_EQ(std::string(answers[0].payload), collab::diff_update(everything, c.state_vector))
        << c.who;
    // Bob leaves so that the next case joins afresh.
    room.leave(bob);
  }
}

TEST_F(RoomTest, StoresAnUpdateBeforeRelayingItToTheOthers) {
  room.join(ann);
  room.join(bob);
  ann.sent.clear();
  bob.sent.clear();
  // Bob has seen exactly what is stored by the time the next update is stored.
  store.before_append = [&] {
    EXPECT_EQ(bob.sent.size(), store.rooms["doc:1"].log.size()) << "relayed before it was stored";
  };

  ASSERT_FALSE(room.receive(ann, encode_sync_step2(kFirst)));
  ASSERT_FALSE(room.receive(ann, encode_sync_update(kSecond)));
  store.before_append = nullptr;
  ASSERT_EQ(store.rooms["doc:1"].log.size(), 2u);
  EXPECT_EQ(store.rooms["doc:1"].log[0].bytes, kFirst);
  // The sender gets nothing back; updates go only to the other peers.
  EXPECT_TRUE(ann.sent.empty());
  auto relayed = bob.received();
  ASSERT_EQ(relayed.size(), 2u);
  EXPECT_EQ(relayed[0].kind, MessageKind::SyncUpdate);
  EXPECT_EQ(std::string(relayed[0].payload), kFirst);
  EXPECT_EQ(std::string(relayed[1].payload), kSecond);

  // An empty step 2 (a client with nothing new) is neither stored nor relayed.
  ASSERT_FALSE(room.receive(ann, encode_sync_step2(empty_update())));
  EXPECT_EQ(store.rooms["doc:1"].log.size(), 2u);
  EXPECT_EQ(bob.sent.size(), 2u);
}

TEST_F(RoomTest, BadMessagesCloseTheSenderAndLeaveTheRoomUntouched) {
  room.join(ann);
  room.join(bob);
  room.receive(ann, encode_sync_update(kFirst));
  bob.sent.clear();
  // Dropping the last three bytes leaves an update that does not decode.
  const std::string truncated = kSecond.substr(0, kSecond.size() - 3);
  const std::string cases[] = {
      encode_sync_update(truncated),
      encode_sync_step2("\x05garbage"),
      std::string("\x00\x02\x40", 3),
      awareness_message(3, 1, "{oops"),
  };
  // Each bad message returns kCloseMalformed with a reason containing Malformed message.
  for (const auto& bad : cases) {
    auto close = room.receive(ann, bad);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->code, kCloseMalformed);
    EXPECT_NE(close->reason.find("Malformed message"), std::string::npos);
  }
  // Only kFirst was stored; no bad message reached the log, Bob, or the room's state.
  EXPECT_EQ(store.rooms["doc:1"].log.size(), 1u);
  EXPECT_TRUE(bob.sent.empty());
  EXPECT_EQ(collab::state_vector_from_update(room.state()),
            collab::state_vector_from_update(kFirst));
}

// With the store failing, the sender is closed with kCloseStorageFailed and Bob is sent nothing,
// so no peer sees an update that was not stored.
TEST_F(RoomTest, AStorageFailureClosesTheSenderAndRelaysNothing) {
  room.join(ann);
  room.join(bob);
  bob.sent.clear();
  store.failing = true;
  auto close = room.receive(ann, encode_sync_update(kFirst));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->code, kCloseStorageFailed);
  EXPECT_TRUE(bob.sent.empty());
}

TEST_F(RoomTest, AwarenessReachesEveryoneAndAClosedConnectionsStatesAreWithdrawn) {
  room.join(ann);
  room.join(bob);
  ann.sent.clear();
  bob.sent.clear();
  ASSERT_FALSE(room.receive(ann, awareness_message(11, 1, R"({"user":{"name":"Ann"}})")));
  ASSERT_EQ(ann.received().size(), 1u) << "the sender hears its own state back";
  ASSERT_EQ(bob.received().size(), 1u);
  EXPECT_EQ(awareness_of(bob.received()[0])[0].client, 11u);

  // A stale repeat is not news.
  ASSERT_FALSE(room.receive(ann, awareness_message(11, 1, R"({"user":{"name":"Ann"}})")));
  EXPECT_EQ(bob.sent.size(), 1u);

  bob.sent.clear();
  // A query for awareness is answered to the asker alone, with every present state.
  ASSERT_FALSE(room.receive(bob, encode_query_awareness()));
  auto answer = awareness_of(bob.received().at(0));
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].client, 11u);

  bob.sent.clear();
  // Ann's leaving withdraws her client: Bob receives client 11 at clock 2 with state null.
  room.leave(ann);
  auto gone = awareness_of(bob.received().at(0));
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].client, 11u);
  EXPECT_EQ(gone[0].clock, 2u);
  EXPECT_EQ(gone[0].state, "null");
}

// take_fold hands over every unfolded update, with the seq of the last as through, and resets the
// count. The merge of base and updates is done outside the room. folded then replaces the state
// with that merge, yet kDeleteB, which arrived after the fold was taken, is still part of the
// state.
TEST(RoomFold, AFoldTakesEverythingAndFoldsInOrderOnly) {
  MemoryStore store;
  Room room("doc:1", {}, &store);
  FakePeer ann;
  room.join(ann);
  room.receive(ann, encode_sync_update(kFirst));
  room.receive(ann, encode_sync_update(kSecond));
  EXPECT_EQ(room.unfolded_updates(), 2u);
  FoldWork work = room.take_fold();
  EXPECT_EQ(room.unfolded_updates(), 0u);
  EXPECT_EQ(work.updates.size(), 2u);
  // The store numbered the two updates 1 and 2, so the fold runs through seq 2.
  EXPECT_EQ(work.through, 2);

  // More arrives while the fold is merged elsewhere; its result must not drop it.
  room.receive(ann, encode_sync_update(kDeleteB));
  std::array<std::string_view, 3> parts{work.base, work.updates[0].bytes, work.updates[1].bytes};
  room.folded(collab::merge_updates(parts), work.through);
  EXPECT_EQ(room.state(), merged({kFirst, kSecond, kDeleteB}));
}
