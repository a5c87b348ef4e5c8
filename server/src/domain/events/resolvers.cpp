#include "domain/events/resolvers.hpp"

#include "domain/events/records.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::events {

using gql::ResolveInfo;

namespace {

constexpr std::int64_t kMaxEvents = 1000;

// Events the caller wrote, was invited to, or that belong to one of their spaces, that
// overlap the optional window; soonest first.
json get_events(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto page = page_arg(info, "limit", "offset", kMaxEvents, kMaxEvents);
  store::Value from = store::nullable(id_arg(info, "startDate"));
  store::Value to = store::nullable(id_arg(info, "endDate"));
  auto team = current_team_of(db, me);
  if (!team) return json::array();
  json list = json::array();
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

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getEvents", get_events);
  area.reference("Event", "meet", "_meet", "Meetingroom");
  area.reference("Event", "author", "_author", "User");
  area.reference("Event", "project", "_project", "Project");
  area.reference("Event", "team", "_team", "Team");
  area.user_list(
      "Event", "usersInvited",
      "SELECT user_id FROM event_users WHERE event_id = ? AND state = 'invited' ORDER BY rowid");
  area.user_list(
      "Event", "usersAccepted",
      "SELECT user_id FROM event_users WHERE event_id = ? AND state = 'accepted' ORDER BY rowid");
  area.user_list(
      "Event", "usersRejected",
      "SELECT user_id FROM event_users WHERE event_id = ? AND state = 'rejected' ORDER BY rowid");

  area.provide("Event", load_event);
}

}  // namespace brisklane::domain::events
