#include "domain/events/resolvers.hpp"

#include "domain/accounts/records.hpp"
#include "domain/events/records.hpp"
#include "domain/meetings/records.hpp"
#include "domain/membership.hpp"
#include "domain/reads/references.hpp"

namespace brisklane::domain::events {

using gql::ResolveInfo;
using reads::json;

namespace {

constexpr std::int64_t kMaxEvents = 1000;

// Events the caller wrote, was invited to, or that belong to one of their spaces, that
// overlap the optional window; soonest first.
json get_events(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto& db = caller.db;
  const std::string& me = caller.id;
  auto page = reads::page_arg(info, "limit", "offset", kMaxEvents, kMaxEvents);
  store::Value from = store::nullable(reads::id_arg(info, "startDate"));
  store::Value to = store::nullable(reads::id_arg(info, "endDate"));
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

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  schema.resolve("Query", "getEvents", get_events);
  reads::bind_reference(schema, "Event", "meet", "_meet", meetings::load_meetingroom);
  reads::bind_user_reference(schema, "Event", "author", "_author");
  reads::bind_project_reference(schema, "Event", "project", "_project");
  reads::bind_reference(schema, "Event", "team", "_team",
                        [](store::Database& db, const std::string& id, const std::string&) {
                          return accounts::load_team(db, id);
                        });
  reads::bind_user_list(
      schema, "Event", "usersInvited",
      "SELECT user_id FROM event_users WHERE event_id = ? AND state = 'invited' ORDER BY rowid");
  reads::bind_user_list(
      schema, "Event", "usersAccepted",
      "SELECT user_id FROM event_users WHERE event_id = ? AND state = 'accepted' ORDER BY rowid");
  reads::bind_user_list(
      schema, "Event", "usersRejected",
      "SELECT user_id FROM event_users WHERE event_id = ? AND state = 'rejected' ORDER BY rowid");
}

}  // namespace brisklane::domain::events
