// Seats whose participant never reached Janus, or left it without leaving the call, end after
// a grace period as if their holder had left.
#include <gtest/gtest.h>

#include "domain/meetings/stale_seats.hpp"
#include "meeting_fixture.hpp"

namespace brisklane::testing {
namespace {

TEST(StaleSeats, ASeatMissingFromJanusEndsAfterTheGraceAndTheCallWithItsLast) {
  MeetingTeam t;
  json call = t.joined(t.ada, {{"project", t.launch}});  // Ada's browser never reaches Janus
  json bobs = t.joined(t.bob, {{"videocall", call["id"]}});
  std::uint64_t room = std::stoull(call["meeting"]["meetingId"].get<std::string>());
  std::string bobs_token = bobs["attendee"]["joinToken"];
  JanusDirect bob(std::filesystem::path(t.app().services.options.data_dir));
  ASSERT_TRUE(bob.open(bobs_token));
  json joined = bob.send({{"request", "join"},
                          {"ptype", "publisher"},
                          {"room", room},
                          {"id", std::stoull(bobs["attendee"]["attendeeId"].get<std::string>())},
                          {"display", t.bob},
                          {"token", bobs_token}});
  ASSERT_EQ(joined.value("videoroom", ""), "joined") << joined.dump();
  auto news = t.subscribe(t.bob, op("SubVideocall"));

  domain::meetings::SeatSightings sightings;
  auto sweep = [&](std::int64_t at) {
    return domain::meetings::end_stale_seats(t.app().services, sightings, {at, 45});
  };
  const std::int64_t start = 1'000'000;
  EXPECT_EQ(sweep(start), 0u);
  EXPECT_EQ(sweep(start + 44), 0u);
  EXPECT_TRUE(news->events().empty());

  // Past the grace Ada's seat ends; Bob, present in the room, keeps the call going.
  EXPECT_EQ(sweep(start + 45), 1u);
  auto events = news->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(ids(events[0]["data"]["subVideocall"]["users"]), std::vector<std::string>{t.bob});
  EXPECT_TRUE(events[0]["data"]["subVideocall"]["finishedAt"].is_null());
  EXPECT_EQ(sweep(start + 200), 0u);

  // Ada comes back with a new seat: its grace starts afresh, unlike her old seat's.
  t.joined(t.ada, {{"videocall", call["id"]}});
  EXPECT_EQ(sweep(start + 210), 0u);
  EXPECT_EQ(sweep(start + 255), 1u);

  // Bob's browser goes without leaving: Janus drops him, and the call ends with his seat.
  bob.send({{"request", "leave"}});
  EXPECT_EQ(sweep(start + 300), 0u);
  EXPECT_EQ(sweep(start + 345), 1u);
  events = news->events();
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(events.back()["data"]["subVideocall"]["users"].empty());
  EXPECT_FALSE(events.back()["data"]["subVideocall"]["finishedAt"].is_null());
  EXPECT_TRUE(t.list(t.bob, op("GetVideocalls")).empty());
  EXPECT_TRUE(sightings.empty());
  JanusDirect late(std::filesystem::path(t.app().services.options.data_dir));
  ASSERT_TRUE(late.open(bobs_token));
  EXPECT_EQ(late.send({{"request", "exists"}, {"room", room}}).value("exists", true), false);
}

}  // namespace
}  // namespace brisklane::testing
