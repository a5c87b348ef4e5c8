// Joining and leaving calls, and what a seat token opens on Janus itself.
#include <gtest/gtest.h>

#include "media/seat_token.hpp"
#include "meeting_fixture.hpp"

namespace brisklane::testing {
namespace {

std::uint64_t room_of(const json& call) {
  return std::stoull(call["meeting"]["meetingId"].get<std::string>());
}

TEST(Calls, TwoPeopleShareOneCallUntilTheLastLeaves) {
  MeetingTeam t;
  json first = t.joined(t.ada, {{"project", t.launch}});
  EXPECT_EQ(first["name"], "Launch");
  EXPECT_EQ(first["project"]["id"], t.launch);
  EXPECT_EQ(first["meeting"]["externalMeetingId"], first["id"]);
  std::string signaling = first["meeting"]["mediaPlacement"]["signalingUrl"];
  EXPECT_EQ(signaling.rfind("wss://app.example.test:", 0), 0u) << signaling;
  EXPECT_EQ(first["attendee"]["externalUserId"], t.ada);
  EXPECT_FALSE(first["attendee"]["joinToken"].get<std::string>().empty());

  // Bob joins the same call by its id and gets a seat of his own.
  json second = t.joined(t.bob, {{"videocall", first["id"]}});
  EXPECT_EQ(second["id"], first["id"]);
  EXPECT_EQ(second["meeting"]["meetingId"], first["meeting"]["meetingId"]);
  EXPECT_EQ(second["attendee"]["externalUserId"], t.bob);
  EXPECT_NE(second["attendee"]["attendeeId"], first["attendee"]["attendeeId"]);
  EXPECT_EQ(sorted_ids(second["users"]),
            sorted_ids(json::array({{{"id", t.ada}}, {{"id", t.bob}}})));
  // Each sees their own seat in the list, never the other's.
  json listed = t.list(t.bob, op("GetVideocalls"));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["attendee"]["attendeeId"], second["attendee"]["attendeeId"]);

  auto ended = t.subscribe(t.bob, op("SubVideocall"));
  json after_ada = t.leave(t.ada, first["id"])["data"]["leaveVideocall"];
  EXPECT_EQ(ids(after_ada["users"]), std::vector<std::string>{t.bob});
  EXPECT_TRUE(after_ada["finishedAt"].is_null());
  json after_bob = t.leave(t.bob, first["id"])["data"]["leaveVideocall"];
  EXPECT_TRUE(after_bob["users"].empty());
  EXPECT_FALSE(after_bob["finishedAt"].is_null());
  EXPECT_TRUE(t.list(t.ada, op("GetVideocalls")).empty());
  auto events = ended->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events.back()["data"]["subVideocall"]["users"].empty());

  // The next join starts a new call in a new room.
  json again = t.joined(t.ada, {{"project", t.launch}});
  EXPECT_NE(again["id"], first["id"]);
  EXPECT_NE(again["meeting"]["meetingId"], first["meeting"]["meetingId"]);
}

TEST(Calls, EveryKindOfChatHasItsCallAndAskingTwiceNamesOneChat) {
  MeetingTeam t;
  for (const char* kind : {"task", "privat", "meetingroom"}) {
    std::string id = kind == std::string("task")     ? t.task
                     : kind == std::string("privat") ? t.privat
                                                     : t.room;
    json call = t.joined(t.bob, {{kind, id}});
    EXPECT_EQ(call[kind]["id"], id) << kind;
  }
  EXPECT_NE(t.error(t.ada, op("JoinVideocall"), {{"project", t.launch}, {"task", t.task}}), "");
  EXPECT_NE(t.error(t.ada, op("JoinVideocall"), json::object()), "");
}

TEST(Calls, ASeatTokenOpensItsOwnRoomAloneAndLeavingClosesItAtOnce) {
  MeetingTeam t;
  json call = t.joined(t.ada, {{"project", t.launch}});
  json other = t.joined(t.ada, {{"task", t.task}});
  std::uint64_t room = room_of(call);
  std::string token = call["attendee"]["joinToken"];
  std::uint64_t feed = std::stoull(call["attendee"]["attendeeId"].get<std::string>());
  JanusDirect janus(std::filesystem::path(t.app().services.options.data_dir));

  // A token signed with another secret opens nothing at all.
  std::string forged =
      media::sign_seat_token("not the secret", store::epoch_seconds_now() + 60, {});
  EXPECT_FALSE(JanusDirect(janus).open(forged));

  // Another room's seat token is genuine, but not on this room's list.
  JanusDirect intruder(janus);
  ASSERT_TRUE(intruder.open(other["attendee"]["joinToken"]));
  json refused = intruder.send({{"request", "join"},
                                {"ptype", "publisher"},
                                {"room", room},
                                {"token", other["attendee"]["joinToken"]}});
  EXPECT_TRUE(refused.contains("error_code")) << refused.dump();
  // Nor can anyone watch without having joined (no private id of their own).
  json watch =
      intruder.send({{"request", "join"}, {"ptype", "subscriber"}, {"room", room}, {"feed", feed}});
  EXPECT_TRUE(watch.contains("error_code")) << watch.dump();

  // Ada's own token admits her; leaving removes her from the room at once and for good.
  JanusDirect ada(janus);
  ASSERT_TRUE(ada.open(token));
  json joined = ada.send({{"request", "join"},
                          {"ptype", "publisher"},
                          {"room", room},
                          {"id", feed},
                          {"display", t.ada},
                          {"token", token}});
  EXPECT_EQ(joined.value("videoroom", ""), "joined") << joined.dump();
  json bob = t.joined(t.bob, {{"project", t.launch}});
  std::string bobs_token = bob["attendee"]["joinToken"];
  EXPECT_EQ(janus.participants(room, bobs_token).size(), 1u);
  t.leave(t.ada, call["id"]);
  EXPECT_TRUE(janus.participants(room, bobs_token).empty());
  JanusDirect back(janus);
  ASSERT_TRUE(back.open(token));
  json rejoin =
      back.send({{"request", "join"}, {"ptype", "publisher"}, {"room", room}, {"token", token}});
  EXPECT_TRUE(rejoin.contains("error_code")) << rejoin.dump();

  // The last leave ends the room itself.
  t.leave(t.bob, call["id"]);
  JanusDirect late(janus);
  ASSERT_TRUE(late.open(bobs_token));
  json gone = late.send({{"request", "exists"}, {"room", room}});
  EXPECT_EQ(gone.value("exists", true), false) << gone.dump();
}

}  // namespace
}  // namespace brisklane::testing
