/*
 * Implements the read side of calendar events and registers every event query, mutation,
 * subscription, reference and guest list with the binder. The list queries are scoped to the
 * caller's current team and return an empty list when there is none. Their results are capped by
 * kMaxEvents and kMaxTaskEntries. The mutations are implemented in writes.cpp and only bound here.
 * The subscription filters by topic alone, because publish.cpp addresses every delivery to one
 * user.
 */
#include "domain/events/resolvers.hpp"

#include "domain/events/calendar_feed.hpp"
#include "domain/events/records.hpp"
#include "domain/events/writes.hpp"
#include "domain/membership.hpp"
#include "domain/record_table.hpp"
#include "domain/tasks/due_date.hpp"

namespace brisklane::domain::events {

using gql::ResolveInfo;

namespace {

constexpr std::int64_t kMaxEvents = 1000;
constexpr std::int64_t kMaxTaskEntries = 2000;

// An absent argument becomes SQL null, which the "? IS NULL" branches in get_events read as no
// bound on that side. A value that normalise_iso rejects raises bad_input with the argument's
// name.
store::Value window_arg(const ResolveInfo& info, const char* name) {
  auto raw = id_arg(info, name);
  if (!raw) return nullptr;
  auto normal = tasks::normalise_iso(*raw);
  if (!normal) throw bad_input(std::string("The ") + name + " is not a date");
  return *normal;
}

// Events the caller wrote, was invited to, or that belong to one of their spaces, that
// overlap the optional window; soonest first.
json get_events(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto page = page_arg(info, "limit", "offset", kMaxEvents, kMaxEvents);
  store::Value from = window_arg(info, "startDate");
  store::Value to = window_arg(info, "endDate");
  auto team = current_team_of(db, me);
  // A caller with no current team gets an empty list rather than an error.
  if (!team) return json::array();
  json list = json::array();
  // An event overlaps the window when its end is at or after `from` and its start is at or before
  // `to`; an event with no end date uses its start. Ordering by start_date and then rowid keeps
  // LIMIT/OFFSET pages stable when starts are equal.
  for (const auto& row : db.query(
           "SELECT e.* FROM events e WHERE e.team_id = ? AND (e.author_id = ? OR EXISTS (SELECT "
           "1 FROM event_users u WHERE u.event_id = e.id AND u.user_id = ?) OR e.project_id IN "
           "(SELECT project_id FROM project_members WHERE user_id = ?)) AND (? IS NULL OR "
           "COALESCE(e.end_date, e.start_date) >= ?) AND (? IS NULL OR e.start_date <= ?) ORDER "
           "BY e.start_date, e.rowid LIMIT ? OFFSET ?",
           {*team, me, me, me, from, from, to, to, page.limit, page.offset}))
    list.push_back(event_from_row(row));
  return list;
}

// One event by its id, or the event that links a meeting room.
json get_event(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  // When both are sent, `id` wins and `meet` is ignored.
  if (auto id = id_arg(info, "id")) return event_from_row(visible_event(db, me, *id));
  auto room = id_arg(info, "meet");
  if (!room) throw bad_input("Name an event or a meeting room");
  // Several events may link one room. Hidden ones are skipped rather than refused, and the first
  // visible one in insertion order is returned.
  for (const auto& row : db.query("SELECT * FROM events WHERE meet_id = ? ORDER BY rowid", {*room}))
    if (may_see_event(db, me, row)) return event_from_row(row);
  // No visible event for the room gives the same error as an unknown or hidden id.
  throw forbidden("No such event");
}

// Tasks reuse the event record shape. The deadline fills all four date keys, so each task shows as
// a single instant, the task id travels in `location`, and `calendar` is the constant "tasks". The
// no_* columns are not selected by the query below.
constexpr RecordField kTaskEntryFields[] = {
    {"__typename", "EventCalendar", field::Constant},
    {"title", "name", field::TextOrNull},
    {"description", "no_description", field::TextOrNull},
    {"recurring", "no_recurrence", field::TextOrNull},
    {"start", "deadline", field::TextOrNull},
    {"end", "deadline", field::TextOrNull},
    {"startDate", "deadline", field::TextOrNull},
    {"endDate", "deadline", field::TextOrNull},
    {"type", "no_type", field::TextOrNull},
    {"location", "id", field::Text},
    {"calendar", "tasks", field::Constant},
    {"_project", "project_id", field::TextOrNull},
};
static_assert(has_unique_names(kTaskEntryFields));

// The deadlines of the caller's open tasks in the spaces they belong to, as calendar entries.
json get_events_tasks(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto team = current_team_of(db, me);
  if (!team) return json::array();
  // The joins keep tasks assigned to the caller whose project is in the caller's team and where
  // the caller is still a project member. Null, empty and completed deadlines are dropped, and the
  // earliest deadline comes first.
  return records_from_rows(
      kTaskEntryFields,
      db.query("SELECT t.id, t.name, t.deadline, t.project_id FROM tasks t JOIN task_users a ON "
               "a.task_id = t.id AND a.user_id = ?1 JOIN projects p ON p.id = t.project_id AND "
               "p.team_id = ?2 JOIN project_members m ON m.project_id = t.project_id AND "
               "m.user_id = ?1 WHERE t.deadline IS NOT NULL AND t.deadline <> '' AND "
               "t.completed_at IS NULL ORDER BY t.deadline, t.rowid LIMIT ?3",
               {me, *team, kMaxTaskEntries}));
}

SubscriptionSource open_sub_event(RequestContext& ctx, const json&) {
  const std::string& me = require_user(ctx);
  // Refusing here, when the subscription opens, stops a user with no team from listening at all.
  if (!current_team_of(ctx.services->db, me)) throw forbidden("You do not belong to a team");
  // Every delivery is addressed to one person, so the topic alone is the whole filter.
  return {"subEvent", {}};
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getEvents", get_events);
  area.field("Query", "getEvent", get_event);
  area.field("Query", "getEventsTasks", get_events_tasks);
  area.field("Mutation", "setEvent", set_event);
  area.field("Mutation", "ediEvent", edi_event);
  area.field("Mutation", "delEvent", del_event);
  area.subscription("subEvent", open_sub_event);
  area.reference("Event", "meet", "_meet", "Meetingroom");
  area.reference("Event", "author", "_author", "User");
  area.reference("Event", "project", "_project", "Project");
  area.reference("Event", "team", "_team", "Team");
  area.reference("EventCalendar", "project", "_project", "Project");
  // Guest lists come out in rowid order, which write_answers arranges to follow the order the
  // client sent.
  area.user_list(
      "Event", "usersInvited",
      "SELECT user_id FROM event_users WHERE event_id = ? AND state = 'invited' ORDER BY rowid");
  area.user_list(
      "Event", "usersAccepted",
      "SELECT user_id FROM event_users WHERE event_id = ? AND state = 'accepted' ORDER BY rowid");
  area.user_list(
      "Event", "usersRejected",
      "SELECT user_id FROM event_users WHERE event_id = ? AND state = 'rejected' ORDER BY rowid");

  // Other areas that resolve an Event by id go through load_event, so they get nothing when the
  // viewer may not see it.
  area.provide("Event", load_event);
  bind_calendar_feed(area);
}

}  // namespace brisklane::domain::events
