/*
 * Implements the three event mutations. Each one checks its arguments before writing, writes
 * inside a transaction, and after the commit publishes the event and sends any invitation notices.
 * set_event creates an event with the caller as author and an optional invited list. edi_event
 * applies only fields that differ from the stored row and checks guest-list changes through
 * answers_after and check_answers. del_event is for the author only and publishes the removal to
 * the audience read before the delete. Guest answers are held as a user-to-state map, and a
 * separate order vector decides row order in event_users.
 */
#include "domain/events/writes.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "domain/events/invitation_notices.hpp"
#include "domain/events/publish.hpp"
#include "domain/events/records.hpp"
#include "domain/membership.hpp"
#include "domain/tasks/due_date.hpp"

namespace brisklane::domain::events {

using gql::ResolveInfo;

namespace {

constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxTitleLength = 500;
constexpr std::size_t kMaxDescriptionLength = 20000;
// The cap applies separately to team-member answers and to outside e-mail guests.
constexpr std::size_t kMaxGuests = 200;
constexpr std::size_t kMaxAddressLength = 254;

const std::set<std::string> kTypes = {"Event", "Meeting"};
// Matching is exact and case-sensitive; the empty recurrence means the event does not repeat.
const std::set<std::string> kRecurrences = {"", "Daily", "Weekly", "Monthly", "Weekdays"};

// Accepts only letters, digits, '-' and '_', from 1 to kMaxIdLength characters. "a b" fails on the
// space, and generated ids go through the same test.
bool client_id_ok(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  return std::all_of(id.begin(), id.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

std::string instant_arg(const ResolveInfo& info, const char* name, const char* what) {
  auto normal = tasks::normalise_iso(text_arg(info, name));
  if (!normal) throw bad_input(std::string(what) + " is not a date");
  return *normal;
}

std::string type_arg(const ResolveInfo& info) {
  std::string type = text_arg(info, "type");
  if (!kTypes.count(type)) throw bad_input("An event's type is Event or Meeting");
  return type;
}

std::string recurring_arg(const ResolveInfo& info) {
  std::string recurring = text_arg(info, "recurring");
  if (!kRecurrences.count(recurring))
    throw bad_input("An event repeats Daily, Weekly, Monthly, on Weekdays, or not at all");
  return recurring;
}

std::string description_arg(const ResolveInfo& info) {
  std::string description = text_arg(info, "description");
  if (description.size() > kMaxDescriptionLength) throw bad_input("The description is too long");
  return description;
}

bool plausible_address(const std::string& address) {
  auto at = address.find('@');
  if (at == std::string::npos || at == 0 || at != address.rfind('@')) return false;
  if (address.size() > kMaxAddressLength) return false;
  if (address.find('.', at) == std::string::npos || address.back() == '.') return false;
  return std::none_of(address.begin(), address.end(),
                      [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); });
}

// Outside guests by e-mail address, each once, in the order sent.
std::vector<std::string> guest_addresses(const ResolveInfo& info) {
  std::vector<std::string> addresses;
  for (const auto& raw : id_list_arg(info, "guests")) {
    std::string address = raw;
    std::transform(address.begin(), address.end(), address.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!plausible_address(address)) throw bad_input("A guest's e-mail address is not valid");
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
      addresses.push_back(address);
  }
  if (addresses.size() > kMaxGuests) throw bad_input("An event holds at most 200 guests");
  return addresses;
}

// A meeting room the caller may enter, or null to clear the link.
store::Value meeting_arg(const ResolveInfo& info, store::Database& db, const std::string& me,
                         const std::string& team) {
  // An absent argument yields null, which edi_event stores to clear the link. An unknown room, a
  // room in another team and a room the caller may not see all raise the same error.
  auto room = id_arg(info, "meeting");
  if (!room) return nullptr;
  auto row = db.query_one("SELECT team_id FROM meetingrooms WHERE id = ?", {*room});
  if (!row || store::text(*row, "team_id") != team || !may_see_meetingroom(db, me, *room))
    throw forbidden("No such meeting room");
  return *room;
}

using Answers = std::map<std::string, std::string>;  // user → invited, accepted or rejected

Answers stored_answers(store::Database& db, const std::string& event_id) {
  Answers answers;
  for (const auto& row :
       db.query("SELECT user_id, state FROM event_users WHERE event_id = ?", {event_id}))
    answers[store::text(row, "user_id")] = store::text(row, "state");
  return answers;
}

// The guest lists after a change: each list sent is taken as it stands, and a user it names
// leaves whichever list held them; lists not sent keep their people. Someone named in two
// lists sent is a contradiction the client must resolve.
Answers answers_after(const ResolveInfo& info, Answers answers) {
  // The first loop clears every list that was sent, and only then does the second refill them.
  // Clearing after refilling would erase users just moved into that state. For example, with
  // before {a: invited, b: accepted} and only accepted=[a] sent, b is dropped and a moves to
  // accepted.
  static constexpr const char* kLists[][2] = {
      {"invited", "invited"}, {"accepted", "accepted"}, {"rejected", "rejected"}};
  std::set<std::string> named;
  for (const auto& [arg, state] : kLists) {
    if (!sent(info, arg)) continue;
    std::erase_if(answers, [&](const auto& entry) { return entry.second == state; });
  }
  for (const auto& [arg, state] : kLists) {
    if (!sent(info, arg)) continue;
    for (const auto& user : id_list_arg(info, arg)) {
      // `named` also catches one user listed twice within a single list.
      if (!named.insert(user).second)
        throw bad_input("A guest is in one of invited, accepted and rejected at most");
      answers[user] = state;
    }
  }
  return answers;
}

// Whoever joins the lists belongs to the event's team; answers are one's own alone; only the
// event's editors invite or remove others.
void check_answers(store::Database& db, const std::string& me, const std::string& team, bool editor,
                   const Answers& before, const Answers& after) {
  // The cap counts team-member answers only.
  if (after.size() > kMaxGuests) throw bad_input("An event holds at most 200 guests");
  for (const auto& [user, state] : after) {
    auto was = before.find(user);
    bool is_new = was == before.end();
    if (is_new && !is_team_member(db, user, team)) throw bad_input("No such user in this team");
    // The caller may put themselves into any state, or drop themselves from the lists, without
    // being an editor.
    if (user == me) continue;
    // Another user may only be placed in, or left in, "invited"; keeping an unchanged accepted or
    // rejected state passes. For example, a non-editor who resends b as accepted passes, while
    // moving b from invited to accepted is forbidden.
    if (state != "invited" && (is_new || was->second != state))
      throw forbidden("Only the guest may answer an invitation");
    if (is_new && !editor) throw forbidden("Only the author or a guest who accepted may invite");
  }
  for (const auto& [user, state] : before)
    if (user != me && !after.count(user) && !editor)
      throw forbidden("Only the author or a guest who accepted may remove guests");
}

// Every row is deleted and rewritten, so rowid order becomes display order. Users in `order` go
// first, skipping repeats and names missing from `answers`. Users left over follow in map key
// order.
void write_answers(store::Database& db, const std::string& event_id, const Answers& answers,
                   const std::vector<std::string>& order) {
  db.execute("DELETE FROM event_users WHERE event_id = ?", {event_id});
  // The order sent is the order shown: accepted, invited and rejected users list as given.
  std::set<std::string> written;
  for (const auto& user : order) {
    auto it = answers.find(user);
    if (it == answers.end() || !written.insert(user).second) continue;
    db.execute("INSERT INTO event_users (event_id, user_id, state) VALUES (?, ?, ?)",
               {event_id, user, it->second});
  }
  for (const auto& [user, state] : answers)
    if (!written.count(user))
      db.execute("INSERT INTO event_users (event_id, user_id, state) VALUES (?, ?, ?)",
                 {event_id, user, state});
}

// Lists that were sent come first, in invited, accepted, rejected order, followed by the previous
// row order for users who were already guests. write_answers keeps only each user's first place,
// so a user named in a list takes that position.
std::vector<std::string> order_of(const ResolveInfo& info, const Answers& before,
                                  const std::vector<std::string>& previous_order) {
  std::vector<std::string> order;
  for (const char* arg : {"invited", "accepted", "rejected"})
    for (const auto& user : id_list_arg(info, arg)) order.push_back(user);
  for (const auto& user : previous_order)
    if (before.count(user)) order.push_back(user);
  return order;
}

// The outside guests are replaced as a whole; an empty list removes them all.
void write_guests(store::Database& db, const std::string& event_id,
                  const std::vector<std::string>& addresses) {
  db.execute("DELETE FROM event_guests WHERE event_id = ?", {event_id});
  for (const auto& address : addresses)
    db.execute("INSERT INTO event_guests (event_id, email) VALUES (?, ?)", {event_id, address});
}

void check_order(const std::string& start, const std::string& end) {
  // The stored form's text order is time order.
  if (end < start) throw bad_input("An event cannot end before it starts");
}

// `audience` holds the users who heard of the event before the change. Merging it with the current
// audience lets users dropped by the change receive the record that no longer names them.
void publish(const ResolveInfo& info, const std::string& event_id,
             std::vector<std::string> audience) {
  auto& db = db_of(info);
  auto now = event_audience(db, event_id);
  audience.insert(audience.end(), now.begin(), now.end());
  std::sort(audience.begin(), audience.end());
  audience.erase(std::unique(audience.begin(), audience.end()), audience.end());
  publish_event(db, context_of(info).services->hub, event_id, audience);
}

// Re-reading after the commit makes the response match what was stored, including defaults and
// timestamps.
json stored_event(store::Database& db, const std::string& id) {
  auto row = db.query_one("SELECT * FROM events WHERE id = ?", {id});
  if (!row) throw not_found("No such event");
  return event_from_row(*row);
}

}  // namespace

json set_event(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string team = caller_team(info);
  // A client-supplied id is kept so the client can refer to the event before the reply arrives;
  // otherwise one is generated.
  std::string id = id_arg(info, "id").value_or(store::new_id());
  if (!client_id_ok(id)) throw bad_input("An event id holds letters, digits and dashes only");
  std::string title = bounded_text(text_arg(info, "title"), "The title", kMaxTitleLength);
  std::string description = description_arg(info);
  std::string start = instant_arg(info, "startDate", "The start");
  std::string end = instant_arg(info, "endDate", "The end");
  check_order(start, end);
  std::string type = type_arg(info);
  std::string recurring = recurring_arg(info);
  store::Value meeting = meeting_arg(info, db, me, team);
  std::vector<std::string> addresses = guest_addresses(info);

  Answers answers;
  std::vector<std::string> order;
  // On creation only the invited list is read. Repeated users collapse in the map but stay in
  // `order`, where write_answers skips the repeats.
  for (const auto& user : id_list_arg(info, "invited")) {
    if (!is_team_member(db, user, team)) throw bad_input("No such user in this team");
    answers[user] = "invited";
    order.push_back(user);
  }
  if (answers.size() > kMaxGuests) throw bad_input("An event holds at most 200 guests");

  // Checking the id inside the same transaction as the insert keeps the existence test and the
  // write together.
  db.transaction([&] {
    if (db.query_one("SELECT 1 FROM events WHERE id = ?", {id}))
      throw bad_input("This event id is already in use");
    std::string now = store::iso_now();
    db.execute(
        "INSERT INTO events (id, team_id, meet_id, author_id, title, description, start_date, "
        "end_date, type, recurring, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?)",
        {id, team, meeting, me, title, description, start, end, type, recurring, now, now});
    write_answers(db, id, answers, order);
    write_guests(db, id, addresses);
  });
  publish(info, id, {});
  // With an empty `before`, every invited user except the caller is notified.
  notify_answers(*context_of(info).services, me, id, {}, answers);
  return stored_event(db, id);
}

json edi_event(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string id = id_arg(info, "id").value_or("");
  store::Row row = visible_event(db, me, id);
  std::string team = store::text(row, "team_id");
  Answers before = stored_answers(db, id);
  bool author = store::text(row, "author_id") == me;
  auto mine = before.find(me);
  // An editor is the author or a guest whose stored answer is accepted; being invited alone is not
  // enough.
  bool editor = author || (mine != before.end() && mine->second == "accepted");

  // What a guest who may not edit sends back unchanged is no edit; anything else is refused.
  auto change = [&](const char* arg, const char* column, const std::string& value) {
    if (!sent(info, arg)) return false;
    if (store::text(row, column) == value) return false;
    if (!editor) throw forbidden("Only the author or a guest who accepted may change this event");
    return true;
  };
  std::map<std::string, store::Value> columns;
  if (sent(info, "title")) {
    std::string title = bounded_text(text_arg(info, "title"), "The title", kMaxTitleLength);
    if (change("title", "title", title)) columns["title"] = title;
  }
  if (sent(info, "description")) {
    std::string description = description_arg(info);
    if (change("description", "description", description)) columns["description"] = description;
  }
  // Stored values are the defaults, so check_order tests the resulting pair even when only one end
  // is sent.
  std::string start = store::text(row, "start_date");
  std::string end = store::text(row, "end_date");
  if (sent(info, "startDate")) {
    start = instant_arg(info, "startDate", "The start");
    if (change("startDate", "start_date", start)) columns["start_date"] = start;
  }
  if (sent(info, "endDate")) {
    end = instant_arg(info, "endDate", "The end");
    if (change("endDate", "end_date", end)) columns["end_date"] = end;
  }
  check_order(start, end);
  if (sent(info, "type")) {
    std::string type = type_arg(info);
    if (change("type", "type", type)) columns["type"] = type;
  }
  if (sent(info, "recurring")) {
    std::string recurring = recurring_arg(info);
    if (change("recurring", "recurring", recurring)) columns["recurring"] = recurring;
  }
  if (sent(info, "meeting")) {
    auto room = id_arg(info, "meeting");
    // A null room compares as "" against the stored meet_id. meeting_arg re-checks the room only
    // when it differs, and then also yields null to clear the link.
    if (change("meeting", "meet_id", room.value_or("")))
      columns["meet_id"] = meeting_arg(info, db, me, team);
  }
  std::optional<std::vector<std::string>> addresses;
  if (sent(info, "guests")) {
    addresses = guest_addresses(info);
    std::vector<std::string> stored;
    for (const auto& g :
         db.query("SELECT email FROM event_guests WHERE event_id = ? ORDER BY rowid", {id}))
      stored.push_back(store::text(g, "email"));
    // The lists compare in order after lowercasing and dedupe, so the same addresses in another
    // order count as a change and need an editor.
    if (*addresses == stored)
      addresses.reset();
    else if (!editor)
      throw forbidden("Only the author or a guest who accepted may invite");
  }
  bool lists_sent = sent(info, "invited") || sent(info, "accepted") || sent(info, "rejected");
  // When no list is sent, the answers stay as stored, and check_answers passes them unchanged.
  Answers after = lists_sent ? answers_after(info, before) : before;
  check_answers(db, me, team, editor, before, after);

  // The previous row order has to be read now, because write_answers deletes those rows.
  std::vector<std::string> previous_order;
  for (const auto& u :
       db.query("SELECT user_id FROM event_users WHERE event_id = ? ORDER BY rowid", {id}))
    previous_order.push_back(store::text(u, "user_id"));
  // The audience is read before the writes, so guests removed by this edit still get the updated
  // record.
  std::vector<std::string> audience = event_audience(db, id);

  db.transaction([&] {
    for (const auto& [column, value] : columns)
      // Column names come from the fixed table above, never from the request.
      db.execute("UPDATE events SET " + column + " = ? WHERE id = ?", {value, id});
    // The rows are rewritten only when the answers differ, since a rewrite would reset their rowid
    // order.
    if (after != before) write_answers(db, id, after, order_of(info, before, previous_order));
    if (addresses) write_guests(db, id, *addresses);
    // updated_at is set on every call that reaches the transaction, even when no column or list
    // changed.
    db.execute("UPDATE events SET updated_at = ? WHERE id = ?", {store::iso_now(), id});
  });
  publish(info, id, audience);
  // notify_answers compares per user, so only users whose state changed are told.
  if (after != before) notify_answers(*context_of(info).services, me, id, before, after);
  return stored_event(db, id);
}

json del_event(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string id = id_arg(info, "id").value_or("");
  store::Row row = visible_event(db, me, id);
  // Guests, including accepted ones, can leave an event through edi_event but cannot delete it.
  if (store::text(row, "author_id") != me)
    throw forbidden("Only the author may delete this event; guests leave it instead");
  // The audience must be read before the delete; afterwards the events row is gone, so its author
  // and project members can no longer be found.
  std::vector<std::string> audience = event_audience(db, id);
  db.execute("DELETE FROM events WHERE id = ?", {id});
  publish_removal(context_of(info).services->hub, row, audience);
  // Only the id and type are returned, because no stored record remains to read back.
  return json{{"__typename", "Event"}, {"id", id}};
}

}  // namespace brisklane::domain::events
