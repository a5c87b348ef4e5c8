// Two teams side by side, and a colleague outside the event: no event operation reaches them.
#include <gtest/gtest.h>

#include "event_fixture.hpp"

namespace brisklane::testing {
namespace {

// Ada makes one event shared with Bob, then every event operation is played as Eve, from another
// team, and Carl, in Ada's team but not invited. A refusal is either a GraphQL error or a null
// first data field, and the title must not show up in either form.
TEST(TwoTeams, EveryEventOperationStopsAtTheEventsPeople) {
  EventTeam t;
  std::string id = t.create({t.ada, t.bob}, {{"title", "Secret plan"}})["id"];
  // Eve's own meeting room, in her team, used below to check that Ada cannot link it to her event.
  std::string eves_room = store::new_id();
  std::string now = store::iso_now();
  t.sql(
      "INSERT INTO meetingrooms (id, team_id, name, author_id, created_at, updated_at) VALUES "
      "(?, ?, 'Hers', ?, ?, ?)",
      {eves_room, t.eves_team, t.eve, now, now});

  struct Case {
    const char* what;
    const char* op;
    json vars;
  };
  const Case cases[] = {
      {"read one", "GetEvent", {{"id", id}}},
      {"read by room", "GetEvent", {{"meet", t.room}}},
      {"rename", "ediEvent", {{"id", id}, {"title", "Mine now"}}},
      {"join", "ediEvent", {{"id", id}, {"accepted", {t.eve}}}},
      {"delete", "DelEvent", {{"id", id}}},
  };
  for (const auto& outsider : {t.eve, t.carl}) {
    for (const auto& c : cases) {
      json r = t.run(outsider, op(c.op), c.vars);
      // front() takes the single top-level field of data whatever its name, so one check fits
      // GetEvent, ediEvent and DelEvent alike.
      bool refused = r.contains("errors") || r["data"].front().is_null();
      EXPECT_TRUE(refused) << c.what << ": " << r.dump();
      EXPECT_EQ(r.dump().find("Secret plan"), std::string::npos) << c.what;
    }
    EXPECT_TRUE(t.list(outsider, op("GetEvents")).empty());
  }
  // Her own event cannot take Ada's id, link Ada's room or invite Ada's people; Ada cannot
  // link Eve's room.
  auto create_as_eve = [&](const json& extra) {
    // A complete, valid SetEvent input, so only the merged extra keys can make the request fail.
    json vars = {{"title", "T"},
                 {"description", ""},
                 {"startDate", "2026-03-02T09:00:00Z"},
                 {"endDate", "2026-03-02T10:00:00Z"},
                 {"type", "Meeting"},
                 {"recurring", ""}};
    // Entries of extra replace the defaults key by key.
    for (const auto& [k, v] : extra.items()) vars[k] = v;
    return t.error(t.eve, op("SetEvent"), vars);
  };
  EXPECT_NE(create_as_eve({{"id", id}}), "");
  EXPECT_NE(create_as_eve({{"meeting", t.room}}), "");
  EXPECT_NE(create_as_eve({{"invited", {t.ada}}}), "");
  EXPECT_NE(t.error(t.ada, op("ediEvent"), {{"id", id}, {"meeting", eves_room}}), "");
  // Nothing reaches a visitor either.
  EXPECT_NE(t.error("", op("GetEvents")), "");
  // An empty user is a visitor with no session; even a valid event input is refused.
  EXPECT_NE(t.error("", op("SetEvent"),
                    {{"title", "T"},
                     {"description", ""},
                     {"startDate", "2026-03-02T09:00:00Z"},
                     {"endDate", "2026-03-02T10:00:00Z"},
                     {"type", "Event"},
                     {"recurring", ""}}),
            "");
  // Without a user, the subscription is refused by a thrown FieldError, not by an error inside a
  // response.
  EXPECT_THROW(t.subscribe("", op("SubEvent")), gql::FieldError);

  // Ada's event is as she left it.
  json mine = t.list(t.ada, op("GetEvent"), {{"id", id}});
  EXPECT_EQ(mine["title"], "Secret plan");
  EXPECT_EQ(lists_of(mine)["accepted"], json::array());
}

}  // namespace
}  // namespace brisklane::testing
