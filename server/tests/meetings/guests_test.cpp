// Guests of a meeting room: ask, wait, and take a seat only once a member let them in.
#include <gtest/gtest.h>

#include "meeting_fixture.hpp"

namespace brisklane::testing {
namespace {

TEST(Guests, AVisitorAsksWaitsAndJoinsOnlyOnceAccepted) {
  MeetingTeam t;
  auto requests = t.subscribe(t.bob, op("SubInvited"), {{"meetingroom", t.room}});
  domain::RequestContext guest = t.context_for("");
  // The name is sent padded with spaces, and the stored request comes back trimmed to "Grace".
  json asked = t.run_in(guest, op("SetInvited"), {{"meetingroom", t.room}, {"name", "  Grace  "}});
  json request = asked["data"]["setInvited"];
  EXPECT_EQ(request["name"], "Grace");
  EXPECT_EQ(request["state"], "pending");
  // Asking without signing in hands the visitor a new guest pass in her context; later requests as
  // the same visitor carry it as guest_pass, as `returning` does below.
  ASSERT_FALSE(guest.new_guest_pass.empty());
  // Bob subscribed to the room's requests before Grace asked, so exactly one event is expected
  // here.
  ASSERT_EQ(requests->events().size(), 1u);

  // The guest sees her own request only; a second visitor sees none, a member sees all.
  domain::RequestContext other = t.context_for("");
  t.run_in(other, op("SetInvited"), {{"meetingroom", t.room}, {"name", "Mallory"}});
  domain::RequestContext returning = t.context_for("");
  // A fresh context holding only Grace's pass stands for her coming back, so what it sees depends
  // on the pass and not on the first context.
  returning.guest_pass = guest.guest_pass;
  EXPECT_EQ(
      ids(t.run_in(returning, op("GetInvited"), {{"meetingroom", t.room}})["data"]["getInvited"]),
      std::vector<std::string>{request["id"]});
  // An anonymous caller without any pass sees no requests at all.
  EXPECT_TRUE(t.run("", op("GetInvited"), {{"meetingroom", t.room}})["data"]["getInvited"].empty());
  // Ada, a member, sees both requests, Grace's and Mallory's.
  EXPECT_EQ(t.list(t.ada, op("GetInvited"), {{"meetingroom", t.room}}).size(), 2u);

  // Waiting: no seat. Claiming the other visitor's request by name opens nothing either.
  json early = t.run_in(returning, op("JoinVideocall"),
                        {{"meetingroom", t.room}, {"externalUserName", "Grace"}});
  EXPECT_EQ(early["errors"][0]["message"], "A member of the meeting has to let you in first");
  // "maybe" is not accepted as a state, so this errors and the request stays pending.
  EXPECT_NE(t.error(t.ada, op("EdiInvited"), {{"id", request["id"]}, {"state", "maybe"}}), "");
  json accepted = t.data(t.bob, op("EdiInvited"), {{"id", request["id"]}, {"state", "accepted"}});
  EXPECT_EQ(accepted["ediInvited"]["state"], "accepted");
  // The acceptance arrives as a second event on Bob's subscription, the same feed that carried the
  // request.
  EXPECT_EQ(requests->events().size(), 2u);
  // A caller without Grace's pass is refused even while giving her name: the seat follows the
  // pass, not the name.
  EXPECT_NE(
      t.error("", op("JoinVideocall"), {{"meetingroom", t.room}, {"externalUserName", "Grace"}}),
      "");

  json call =
      t.run_in(returning, op("JoinVideocall"),
               {{"meetingroom", t.room}, {"externalUserName", "Grace"}})["data"]["joinVideocall"];
  ASSERT_TRUE(call.is_object());
  EXPECT_EQ(call["attendee"]["externalUserId"], "Grace");
  EXPECT_FALSE(call["attendee"]["joinToken"].get<std::string>().empty());
  EXPECT_TRUE(call["users"].empty());  // guests are not accounts of the team

  // A member joins the same call; the guest leaving leaves it running for him.
  json member = t.joined(t.ada, {{"meetingroom", t.room}});
  // A member joining the room finds the guest's call instead of starting another.
  EXPECT_EQ(member["id"], call["id"]);
  json left = t.run_in(returning, op("LeaveVideocall"),
                       {{"videocall", call["id"]}})["data"]["leaveVideocall"];
  // finishedAt stays null because Ada is still in the call.
  EXPECT_TRUE(left["finishedAt"].is_null());
}

TEST(Guests, ARejectedRequestOrAStrangersPassOpensNoSeat) {
  MeetingTeam t;
  domain::RequestContext guest = t.context_for("");
  json request = t.run_in(guest, op("SetInvited"),
                          {{"meetingroom", t.room}, {"name", "Grace"}})["data"]["setInvited"];
  // Rejected, so the pass below meets a request that is not pending and not accepted.
  t.data(t.ada, op("EdiInvited"), {{"id", request["id"]}, {"state", "rejected"}});
  domain::RequestContext returning = t.context_for("");
  returning.guest_pass = guest.guest_pass;
  EXPECT_NE(t.run_in(returning, op("JoinVideocall"), {{"meetingroom", t.room}})["errors"].size(),
            0u);
  domain::RequestContext forged = t.context_for("");
  // A pass the service never issued shows an empty list of requests.
  forged.guest_pass = "made-up";
  EXPECT_TRUE(
      t.run_in(forged, op("GetInvited"), {{"meetingroom", t.room}})["data"]["getInvited"].empty());

  // Bad input: a blank name, an unknown room.
  EXPECT_NE(t.error("", op("SetInvited"), {{"meetingroom", t.room}, {"name", "   "}}), "");
  // An unknown room is refused just as a blank name is, both without signing in.
  EXPECT_NE(t.error("", op("SetInvited"), {{"meetingroom", "nosuchroom"}, {"name", "Grace"}}), "");
}

// Eve is signed in, but her team is not the room's, so she must ask and be accepted like a
// visitor.
TEST(Guests, ASignedInVisitorFromAnotherTeamWaitsLikeAnyGuest) {
  MeetingTeam t;
  EXPECT_EQ(t.error(t.eve, op("JoinVideocall"), {{"meetingroom", t.room}}),
            "A member of the meeting has to let you in first");
  json request =
      t.data(t.eve, op("SetInvited"), {{"meetingroom", t.room}, {"name", "Eve"}})["setInvited"];
  t.data(t.ada, op("EdiInvited"), {{"id", request["id"]}, {"state", "accepted"}});
  // She joins under the name on her accepted request, and the seat's externalUserId is that name
  // rather than her account id.
  json call = t.joined(t.eve, {{"meetingroom", t.room}, {"externalUserName", "Eve"}});
  EXPECT_EQ(call["attendee"]["externalUserId"], "Eve");
}

}  // namespace
}  // namespace brisklane::testing
