// Two teams side by side: no meeting operation crosses from one to the other.
#include <gtest/gtest.h>

#include "meeting_fixture.hpp"

namespace brisklane::testing {
namespace {

TEST(TwoTeams, NoMeetingOperationReachesAnotherTeamsCallsRoomsOrGuests) {
  MeetingTeam t;
  json call = t.joined(t.ada, {{"project", t.launch}});
  auto eves_calls = t.subscribe(t.eve, op("SubVideocall"));
  domain::RequestContext guest = t.context_for("");
  json request = t.run_in(guest, op("SetInvited"),
                          {{"meetingroom", t.room}, {"name", "Grace"}})["data"]["setInvited"];

  struct Case {
    const char* what;
    const char* op;
    json vars;
  };
  const Case cases[] = {
      {"join the space's call", "JoinVideocall", {{"project", t.launch}}},
      {"join the task's call", "JoinVideocall", {{"task", t.task}}},
      {"join the private call", "JoinVideocall", {{"privat", t.privat}}},
      {"join the room's call", "JoinVideocall", {{"meetingroom", t.room}}},
      {"join the call by id", "JoinVideocall", {{"videocall", call["id"]}}},
      {"leave someone else's call", "LeaveVideocall", {{"videocall", call["id"]}}},
      {"open a room in the space",
       "InitiateMeetingroom",
       {{"id", "cmine000000000000000000000"}, {"project", t.launch}}},
      {"answer a guest", "EdiInvited", {{"id", request["id"]}, {"state", "accepted"}}},
  };
  for (const auto& outsider : {t.eve, std::string()}) {
    for (const auto& c : cases) {
      json r = t.run(outsider, op(c.op), c.vars);
      bool refused = r.contains("errors") || r["data"].front().is_null();
      EXPECT_TRUE(refused) << c.what << ": " << r.dump();
      EXPECT_EQ(r.dump().find("joinToken\":\"1"), std::string::npos) << c.what;
    }
    // The room shows its id alone; its guests and calls stay hidden.
    json room =
        t.run(outsider, op("GetMeetingroom"), {{"meetingroom", t.room}})["data"]["getMeetingroom"];
    EXPECT_EQ(room["id"], t.room);
    EXPECT_TRUE(room["team"].is_null());
    EXPECT_TRUE(
        t.run(outsider, op("GetInvited"), {{"meetingroom", t.room}})["data"]["getInvited"].empty());
  }
  EXPECT_TRUE(t.list(t.eve, op("GetVideocalls")).empty());
  EXPECT_THROW(t.subscribe(t.eve, op("SubInvited"), {{"meetingroom", t.room}}), gql::FieldError);
  EXPECT_THROW(t.subscribe("", op("SubVideocall")), gql::FieldError);
  // Carl is in the team but not the space: the space's call is not his either.
  EXPECT_NE(t.error(t.carl, op("JoinVideocall"), {{"project", t.launch}}), "");

  // Ada's call goes on with Ada alone; none of its news reached Eve.
  t.joined(t.bob, {{"project", t.launch}});
  EXPECT_TRUE(eves_calls->events().empty());
  json listed = t.list(t.ada, op("GetVideocalls"));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(sorted_ids(listed[0]["users"]),
            sorted_ids(json::array({{{"id", t.ada}}, {{"id", t.bob}}})));
  EXPECT_EQ(t.list(t.ada, op("GetInvited"), {{"meetingroom", t.room}})[0]["state"], "pending");
}

}  // namespace
}  // namespace brisklane::testing
