/*
 * Runs events end to end through EventTeam: creating, answering, editing, deleting, validating
 * input, live subscriptions, and meeting-room and task-deadline entries. Each test builds a fresh
 * EventTeam and reads results back either from the mutation's own answer or by listing a user's
 * agenda with GetEvents, so a check covers both what was written and who can now see it. Tables of
 * cases send the same request with one field changed and expect an error for each row.
 */
#include <gtest/gtest.h>

#include "event_fixture.hpp"

namespace brisklane::testing {
namespace {

using Sub = std::unique_ptr<InProcessService::Subscription>;

// The ids in the user's agenda, first page of 20, which is enough for the single event this test
// makes.
std::vector<std::string> agenda_of(EventTeam& t, const std::string& user) {
  return ids(t.list(user, op("GetEvents"), {{"limit", 20}, {"offset", 0}}));
}

// Created, answered, edited by a guest who accepted, left and deleted: each step shows in the
// lists of exactly the people it concerns.
TEST(Events, LifeCycleFromInvitationToDeletion) {
  EventTeam t;
  // The guest list holds an outside e-mail address next to the invited users.
  json event = t.create({t.ada, t.bob}, {{"guests", {"Zoe@Example.org"}}});
  std::string id = event["id"];
  EXPECT_EQ(event["author"]["id"], t.ada);
  // Ada invites herself as well as Bob, so she starts in invited like any guest.
  EXPECT_EQ(lists_of(event)["invited"], json({t.ada, t.bob}));
  EXPECT_EQ(event["startDate"], "2026-03-02T09:00:00.000Z");
  EXPECT_EQ(agenda_of(t, t.bob), std::vector<std::string>{id});
  EXPECT_TRUE(agenda_of(t, t.carl).empty());

  json accepted = t.answer(t.bob, event, true);
  ASSERT_FALSE(accepted.contains("errors")) << accepted.dump();
  event = accepted["data"]["ediEvent"];
  // After answering, Bob has moved from invited to accepted while Ada stays only in invited.
  EXPECT_EQ(lists_of(event)["accepted"], json({t.bob}));
  EXPECT_EQ(lists_of(event)["invited"], json({t.ada}));

  // Having accepted, Bob may change the event and invite Carl.
  json edited = t.edit(t.bob, {{"id", id},
                               {"title", "Planning, moved"},
                               {"startDate", "2026-03-03T09:00:00+01:00"},
                               {"endDate", "2026-03-03T10:00:00+01:00"},
                               {"invited", {t.ada, t.carl}},
                               {"accepted", {t.bob}},
                               {"rejected", json::array()}});
  ASSERT_FALSE(edited.contains("errors")) << edited.dump();
  EXPECT_EQ(edited["data"]["ediEvent"]["title"], "Planning, moved");
  // Times sent with an offset come back in UTC with milliseconds: 09:00+01:00 becomes
  // 08:00:00.000Z.
  EXPECT_EQ(edited["data"]["ediEvent"]["startDate"], "2026-03-03T08:00:00.000Z");
  // Being put into invited by Bob's edit puts the event into Carl's agenda.
  EXPECT_EQ(agenda_of(t, t.carl), std::vector<std::string>{id});

  // Carl rejects, then leaves: off every list and out of his agenda.
  event = t.answer(t.carl, edited["data"]["ediEvent"], false)["data"]["ediEvent"];
  EXPECT_EQ(lists_of(event)["rejected"], json({t.carl}));
  // Leaving means sending lists that don't name Carl at all, rather than keeping him in rejected;
  // that takes the event out of his agenda.
  json left = t.edit(
      t.carl,
      {{"id", id}, {"invited", {t.ada}}, {"accepted", {t.bob}}, {"rejected", json::array()}});
  ASSERT_FALSE(left.contains("errors")) << left.dump();
  EXPECT_TRUE(agenda_of(t, t.carl).empty());

  // Only the author deletes.
  EXPECT_NE(t.error(t.bob, op("DelEvent"), {{"id", id}}), "");
  EXPECT_EQ(t.list(t.ada, op("DelEvent"), {{"id", id}})["id"], id);
  EXPECT_TRUE(agenda_of(t, t.ada).empty());
  EXPECT_TRUE(agenda_of(t, t.bob).empty());
}

// A guest who has not accepted answers for themselves and nothing else; nobody answers for
// another person.
TEST(Events, GuestsAnswerOnlyForThemselves) {
  EventTeam t;
  json event = t.create({t.ada, t.bob});
  std::string id = event["id"];
  struct Case {
    const char* what;
    std::string user;
    json vars;
  };
  // Each row is a change its user may not make: an invited guest changing fields or lists, the
  // author answering for a guest, or a team member who was never invited answering.
  const Case refused[] = {
      {"invited guest renames", t.bob, {{"id", id}, {"title", "Mine"}}},
      {"invited guest invites", t.bob, {{"id", id}, {"invited", {t.ada, t.bob, t.carl}}}},
      {"invited guest removes the author", t.bob, {{"id", id}, {"invited", {t.bob}}}},
      {"author accepts for a guest",
       t.ada,
       {{"id", id}, {"invited", {t.ada}}, {"accepted", {t.bob}}}},
      {"author rejects for a guest",
       t.ada,
       {{"id", id}, {"invited", {t.ada}}, {"rejected", {t.bob}}}},
      {"outsider in the team", t.carl, {{"id", id}, {"accepted", {t.carl}}}},
  };
  for (const auto& c : refused) {
    json r = t.edit(c.user, c.vars);
    EXPECT_TRUE(r.contains("errors")) << c.what << ": " << r.dump();
  }
  // The dialog sends every field back unchanged with an answer: that is no edit.
  json r = t.edit(t.bob, {{"id", id},
                          {"title", "Planning"},
                          {"description", "Next quarter"},
                          {"startDate", "2026-03-02T10:00:00+01:00"},
                          {"endDate", "2026-03-02T10:00:00.000Z"},
                          {"type", "Event"},
                          {"recurring", ""},
                          {"guests", json::array()},
                          {"invited", {t.ada}},
                          {"accepted", {t.bob}},
                          {"rejected", json::array()}});
  // The start is sent as 10:00+01:00, the same instant as the stored 09:00Z, and the end in the
  // stored spelling, so equal values written differently count as unchanged and the answer goes
  // through.
  ASSERT_FALSE(r.contains("errors")) << r.dump();
  EXPECT_EQ(lists_of(r["data"]["ediEvent"])["accepted"], json({t.bob}));
  // Read back as Ada, the stored lists are exactly what Bob sent.
  EXPECT_EQ(lists_of(t.list(t.ada, op("GetEvent"), {{"id", id}})),
            json({{"invited", {t.ada}}, {"accepted", {t.bob}}, {"rejected", json::array()}}));
}

// Each row overrides one field of a valid SetEvent input and expects the error to contain the
// given phrase; the last row reuses the id of Ada's existing event.
TEST(Events, BadInputIsRefusedWithItsReason) {
  EventTeam t;
  std::string id = t.create({t.ada})["id"];
  struct Case {
    const char* what;
    json vars;
    const char* message;
  };
  const Case cases[] = {
      {"type", {{"type", "Party"}}, "type"},
      {"recurrence", {{"recurring", "Yearly"}}, "repeats"},
      {"start", {{"startDate", "next tuesday"}}, "not a date"},
      {"order", {{"endDate", "2026-03-01T00:00:00Z"}}, "end before"},
      {"title", {{"title", "   "}}, "cannot be empty"},
      {"guest address", {{"guests", {"not an address"}}}, "e-mail"},
      {"stranger invited", {{"invited", {t.eve}}}, "No such user"},
      {"taken id", {{"id", id}}, "already in use"},
  };
  for (const auto& c : cases) {
    json vars = {{"title", "T"},
                 {"description", ""},
                 {"startDate", "2026-03-02T09:00:00Z"},
                 {"endDate", "2026-03-02T10:00:00Z"},
                 {"type", "Event"},
                 {"recurring", ""}};
    for (const auto& [k, v] : c.vars.items()) vars[k] = v;
    std::string error = t.error(t.ada, op("SetEvent"), vars);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  // Putting Bob in both invited and accepted is refused; only the phrase "at most" is looked for
  // in the message.
  std::string twice =
      t.error(t.ada, op("ediEvent"), {{"id", id}, {"invited", {t.bob}}, {"accepted", {t.bob}}});
  EXPECT_NE(twice.find("at most"), std::string::npos) << twice;
}

// Live changes reach the author and the guests, each privately; a guest taken off the list
// and everyone at a deletion receive a record that no longer names them.
TEST(Events, LiveChangesReachExactlyTheEventsPeople) {
  EventTeam t;
  std::map<std::string, Sub> on;
  // Every user subscribes before anything happens, so each later events() call shows only what the
  // step before it sent.
  for (const auto& u : {t.ada, t.bob, t.carl, t.eve}) on.emplace(u, t.subscribe(u, op("SubEvent")));

  json event = t.create({t.ada, t.bob});
  std::string id = event["id"];
  for (const auto& u : {t.ada, t.bob}) {
    auto got = on[u]->events();
    ASSERT_EQ(got.size(), 1u) << u;
    EXPECT_EQ(got[0]["data"]["subEvent"]["title"], "Planning");
  }
  for (const auto& u : {t.carl, t.eve}) EXPECT_TRUE(on[u]->events().empty()) << u;

  // Ada takes Bob off the list; Bob still gets one update, and its invited list no longer names
  // him.
  t.edit(t.ada, {{"id", id}, {"invited", {t.ada}}, {"accepted", json::array()}});
  auto bobs = on[t.bob]->events();
  ASSERT_EQ(bobs.size(), 1u);
  EXPECT_EQ(lists_of(bobs[0]["data"]["subEvent"])["invited"], json({t.ada}));
  // Reads and discards Ada's update from the edit, so the count after the deletion covers the
  // deletion alone.
  on[t.ada]->events();

  // At deletion only Ada is still on the event; her update has no author and an empty invited
  // list, while Bob, already taken off, gets nothing.
  t.list(t.ada, op("DelEvent"), {{"id", id}});
  auto gone = on[t.ada]->events();
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_TRUE(gone[0]["data"]["subEvent"]["author"].is_null());
  EXPECT_EQ(lists_of(gone[0]["data"]["subEvent"])["invited"], json::array());
  EXPECT_TRUE(on[t.bob]->events().empty());
  for (const auto& u : {t.carl, t.eve}) EXPECT_TRUE(on[u]->events().empty()) << u;
}

TEST(Events, MeetingRoomsAndTaskDeadlinesAsEntries) {
  EventTeam t;
  std::string id = t.create({t.ada, t.bob}, {{"type", "Meeting"}, {"meeting", t.room}})["id"];
  // Bob, invited, finds the event by its room; Carl, in the team but not invited, does not.
  EXPECT_EQ(t.list(t.bob, op("GetEvent"), {{"meet", t.room}})["id"], id);
  EXPECT_NE(t.error(t.carl, op("GetEvent"), {{"meet", t.room}}), "");

  std::string task = store::new_id();
  std::string now = store::iso_now();
  // A task with a deadline, assigned only to Ada through task_users, should appear in her
  // GetEventsTasks as a tasks entry whose location is the task id and whose start is the deadline.
  t.sql(
      "INSERT INTO tasks (id, project_id, author_id, name, deadline, created_at, updated_at) "
      "VALUES (?, ?, ?, 'Ship', '2026-03-05T17:00:00.000Z', ?, ?)",
      {task, t.space, t.ada, now, now});
  t.sql("INSERT INTO task_users (task_id, user_id) VALUES (?, ?)", {task, t.ada});
  json entries = t.list(t.ada, op("GetEventsTasks"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["calendar"], "tasks");
  EXPECT_EQ(entries[0]["location"], task);
  EXPECT_EQ(entries[0]["title"], "Ship");
  EXPECT_EQ(entries[0]["start"], "2026-03-05T17:00:00.000Z");
  EXPECT_EQ(entries[0]["project"]["id"], t.space);
  // Bob is not assigned, so he sees no task entry, and the task does not show in Ada's
  // GetEventsCalendar.
  EXPECT_TRUE(t.list(t.bob, op("GetEventsTasks")).empty());
  EXPECT_TRUE(t.list(t.ada, op("GetEventsCalendar")).empty());
}

}  // namespace
}  // namespace brisklane::testing
