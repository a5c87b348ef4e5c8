/*
 * Tests Rooms against an in-memory store and a hand-driven runtime. Peers join, leave and send
 * sync messages through FakePeer, and the tests read what each peer got back, what MemoryStore
 * holds and what the settled hook saw. ManualRuntime keeps background jobs and posted callbacks
 * queued until the test calls settle() or advance(), so each test decides when folds and settle
 * delays happen. The fixture sets a 30 ms settle delay and a fold after three updates. Each test
 * builds its Rooms with make() only after setting any hooks it needs.
 */
#include <gtest/gtest.h>

#include "collab/updates.hpp"
#include "rooms/protocol.hpp"
#include "rooms/rooms.hpp"
#include "rooms/tests/fakes.hpp"

using namespace brisklane;
using namespace brisklane::rooms;
using namespace std::chrono_literals;
using rooms::fakes::FakePeer;
using rooms::fakes::kDeleteB;
using rooms::fakes::kFirst;
using rooms::fakes::kSecond;
using rooms::fakes::ManualRuntime;
using rooms::fakes::MemoryStore;

namespace {

// The third field is the room's store key, as the tests' lookups of store.rooms["doc:d1"] show.
RoomGrant document(const std::string& id) {
  return {RoomKind::Document, id, "doc:" + id, "space1"};
}
RoomGrant task(const std::string& id) {
  return {RoomKind::Task, id, "task:" + id, "space1"};
}
// A temp grant has no record id and no space, and its key is made from the user, so each user gets
// a separate room.
RoomGrant temp(const std::string& user) {
  return {RoomKind::Temp, {}, "temp:" + user, {}};
}

// What a client that knows nothing receives as its step 2.
std::string everything_seen_by_a_new_client(Rooms& rooms, FakePeer& peer) {
  // Clearing sent makes received() return only the answer to this step 1.
  peer.sent.clear();
  // An empty state vector claims to have seen nothing, so the step 2 answer carries the room's
  // whole state.
  rooms.receive(peer, encode_sync_step1(collab::empty_state_vector()));
  auto answers = peer.received();
  EXPECT_EQ(answers.size(), 1u);
  return answers.empty() ? std::string() : std::string(answers[0].payload);
}

// Comparing state vectors of the merged updates checks content without depending on how the room
// split it between snapshot and log.
std::string text_state_vector(std::initializer_list<std::string_view> updates) {
  std::vector<std::string_view> parts(updates);
  return collab::state_vector_from_update(collab::merge_updates(parts));
}

class RoomsTest : public ::testing::Test {
 protected:
  RoomsTest() {
    // The hook records what was handed on, and the write it returns is counted only when it runs,
    // so a test can tell handing on apart from the write itself.
    hooks.settled = [this](const RoomGrant& grant, const std::string& state) {
      settled.emplace_back(grant.record_id, state);
      return std::function<void()>([this] { ++settled_writes; });
    };
    settings.settle_delay = 30ms;
    settings.fold_updates = 3;
  }

  Rooms& make() {
    rooms = std::make_unique<Rooms>(store, manual.runtime(), hooks, settings);
    return *rooms;
  }

  MemoryStore store;
  ManualRuntime manual;
  RoomHooks hooks;
  RoomSettings settings;
  std::unique_ptr<Rooms> rooms;
  std::vector<std::pair<std::string, std::string>> settled;
  int settled_writes = 0;
};

}  // namespace

// With fold_updates at 3, the first two updates queue nothing and the third queues one background
// fold. The log keeps all three entries until settle() runs that fold. The log is then empty,
// folded_through is 3 and the snapshot holds the merged state.
TEST_F(RoomsTest, FoldsTheLogInBatchesOffTheRoomsThread) {
  Rooms& r = make();
  FakePeer ann;
  r.join(ann, document("d1"));
  r.receive(ann, encode_sync_update(kFirst));
  r.receive(ann, encode_sync_update(kSecond));
  EXPECT_TRUE(manual.background.empty());
  r.receive(ann, encode_sync_update(kDeleteB));
  ASSERT_EQ(manual.background.size(), 1u) << "a full batch is folded elsewhere";
  EXPECT_EQ(store.rooms["doc:d1"].log.size(), 3u) << "not on the rooms' thread";
  manual.settle();
  const auto& stored = store.rooms["doc:d1"];
  EXPECT_TRUE(stored.log.empty());
  EXPECT_EQ(stored.folded_through, 3);
  EXPECT_EQ(collab::state_vector_from_update(stored.snapshot),
            text_state_vector({kFirst, kSecond, kDeleteB}));
}

// The room stays loaded after its last peer leaves while the fold of the pending log is queued. It
// unloads once the fold is stored, and a new client later rebuilds both updates from the store.
TEST_F(RoomsTest, UnloadsAfterTheLastLeavesAndLoadsEverythingBack) {
  Rooms& r = make();
  FakePeer ann, bob;
  r.join(ann, document("d1"));
  r.join(bob, document("d1"));
  r.receive(ann, encode_sync_update(kFirst));
  r.receive(bob, encode_sync_update(kSecond));
  r.leave(ann);
  EXPECT_EQ(r.loaded(), 1u);
  r.leave(bob);
  EXPECT_EQ(r.loaded(), 1u) << "kept until its last fold is stored";
  manual.settle();
  EXPECT_EQ(r.loaded(), 0u);
  EXPECT_TRUE(store.rooms["doc:d1"].log.empty());

  FakePeer cy;
  r.join(cy, document("d1"));
  EXPECT_EQ(collab::state_vector_from_update(everything_seen_by_a_new_client(r, cy)),
            text_state_vector({kFirst, kSecond}));
}

// Bob joins while Ann's leave-time fold is still queued. The loaded room is reused, so after
// settle() it still holds kFirst together with Bob's kSecond.
TEST_F(RoomsTest, AJoinWhileTheLastFoldIsStoredKeepsTheSameRoom) {
  Rooms& r = make();
  FakePeer ann, bob;
  r.join(ann, document("d1"));
  r.receive(ann, encode_sync_update(kFirst));
  r.leave(ann);
  ASSERT_EQ(manual.background.size(), 1u);
  r.join(bob, document("d1"));
  r.receive(bob, encode_sync_update(kSecond));
  manual.settle();
  EXPECT_EQ(r.loaded(), 1u);
  EXPECT_EQ(collab::state_vector_from_update(everything_seen_by_a_new_client(r, bob)),
            text_state_vector({kFirst, kSecond}));
}

// The settle delay restarts with each update. kSecond arrives at 10 ms, so at 20 ms only 10 ms of
// quiet has passed. At 60 ms, 50 ms have passed, which is more than 30, so the content is handed
// on once.
TEST_F(RoomsTest, HandsOnADocumentsContentOnceEditsSettleAndOnUnload) {
  Rooms& r = make();
  FakePeer ann;
  r.join(ann, document("d1"));
  r.receive(ann, encode_sync_update(kFirst));
  manual.advance(10ms);
  r.receive(ann, encode_sync_update(kSecond));
  manual.advance(10ms);
  EXPECT_TRUE(settled.empty()) << "still being edited";
  manual.advance(40ms);
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].first, "d1");
  EXPECT_EQ(collab::state_vector_from_update(settled[0].second),
            text_state_vector({kFirst, kSecond}));
  EXPECT_EQ(settled_writes, 1) << "the write runs back on the rooms' thread";
  EXPECT_TRUE(store.rooms["doc:d1"].log.empty());

  r.receive(ann, encode_sync_update(kDeleteB));
  r.leave(ann);
  manual.settle();
  ASSERT_EQ(settled.size(), 2u);
  EXPECT_EQ(collab::state_vector_from_update(settled[1].second),
            text_state_vector({kFirst, kSecond, kDeleteB}));

  // Nothing changed: leaving hands nothing on.
  FakePeer bob;
  r.join(bob, document("d1"));
  r.leave(bob);
  manual.settle();
  EXPECT_EQ(settled.size(), 2u);
}

TEST_F(RoomsTest, TaskRoomsStartFromTheTasksFirstStateAndKeepIt) {
  // t1 is seeded with kFirst, t2 with bytes that do not decode as an update, and other tasks get
  // no seed.
  hooks.seed = [](const RoomGrant& grant) -> std::optional<std::string> {
    if (grant.record_id == "t1") return kFirst;
    if (grant.record_id == "t2") return std::string("\x07junk", 5);
    return std::nullopt;
  };
  Rooms& r = make();
  FakePeer ann;
  r.join(ann, task("t1"));
  // The step 1 sent on join already reflects the seed, so the seed is applied before the peer
  // hears from the room.
  EXPECT_EQ(std::string(ann.received().at(0).payload), collab::state_vector_from_update(kFirst));
  // The delete builds on the seed; both survive a reload before any fold.
  r.receive(ann, encode_sync_update(kDeleteB));
  r.leave(ann);
  // Dropping the queued jobs means the leave-time fold never runs, so the new Rooms must rebuild
  // from what the store logged as the update arrived.
  manual.background.clear();
  manual.posted.clear();
  rooms.reset();
  Rooms& again = make();
  FakePeer bob;
  again.join(bob, task("t1"));
  EXPECT_EQ(collab::state_vector_from_update(everything_seen_by_a_new_client(again, bob)),
            text_state_vector({kFirst, kDeleteB}));
  EXPECT_TRUE(settled.empty()) << "task descriptions are not handed on";

  FakePeer cy;
  again.join(cy, task("t2"));
  EXPECT_FALSE(cy.closed) << "an undecodable first state is ignored";
  EXPECT_EQ(everything_seen_by_a_new_client(again, cy), empty_update());
}

// Each user's updates stay in that user's room, and nothing about either room is written to the
// store.
TEST_F(RoomsTest, TempRoomsAreKeptApartPerUserAndNeverStored) {
  Rooms& r = make();
  FakePeer ann, bob;
  r.join(ann, temp("u1"));
  r.join(bob, temp("u2"));
  r.receive(ann, encode_sync_update(kFirst));
  // Bob gets nothing beyond the step 1 sent on join, so Ann's update is not relayed across users.
  EXPECT_TRUE(bob.received().size() == 1u) << "only its opening step 1";
  EXPECT_TRUE(store.rooms.empty());
  r.leave(ann);
  r.leave(bob);
  manual.settle();
  EXPECT_EQ(r.loaded(), 0u);
  EXPECT_TRUE(store.rooms.empty());
}

// A malformed update closes only its sender, with kCloseMalformed. A load failure closes the
// joining peer with kCloseStorageFailed, and the room it asked for is not kept: loaded() stays 1
// (d1 only).
TEST_F(RoomsTest, BadMessagesAndStorageFailuresCloseOnlyTheirSender) {
  Rooms& r = make();
  FakePeer ann, bob;
  r.join(ann, document("d1"));
  r.join(bob, document("d1"));
  r.receive(ann, encode_sync_update("\x01\x02"));
  ASSERT_TRUE(ann.closed);
  EXPECT_EQ(ann.closed->code, kCloseMalformed);
  EXPECT_FALSE(bob.closed);
  // The closed peer is out of the room: what it sends later is ignored.
  r.receive(ann, encode_sync_update(kFirst));
  EXPECT_TRUE(store.rooms["doc:d1"].log.empty());

  store.failing = true;
  FakePeer cy;
  r.join(cy, document("d2"));
  ASSERT_TRUE(cy.closed);
  EXPECT_EQ(cy.closed->code, kCloseStorageFailed);
  EXPECT_EQ(r.loaded(), 1u);
}
