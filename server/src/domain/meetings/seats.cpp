/*
 * Tracks seats in a video call. A seat is a videocall_users or videocall_guests row carrying a
 * Janus feed id and its token's expiry. end_seat deletes the exact seat row first and only then
 * touches Janus, meetingroom_users and the call, so a second attempt on the same seat deletes
 * nothing and stops. With the last seat gone, the call is marked finished and its Janus room
 * closed. publish_call then sends the call's current record as one event per entitled user.
 */
#include "domain/meetings/seats.hpp"

#include <algorithm>

#include "config/log.hpp"
#include "domain/meetings/records.hpp"
#include "media/call_media.hpp"

namespace brisklane::domain::meetings {

namespace {

// Counts every member row, with or without a feed, plus every guest row. For example, 1 member and
// 2 guests give 3.
std::int64_t seats_left(store::Database& db, const std::string& call) {
  auto row = db.query_one(
      "SELECT (SELECT COUNT(*) FROM videocall_users WHERE videocall_id = ?) + (SELECT COUNT(*) "
      "FROM videocall_guests WHERE videocall_id = ?) AS n",
      {call, call});
  return store::integer(*row, "n");
}

}  // namespace

std::optional<Seat> seat_of(store::Database& db, const std::string& call, const Participant& who) {
  // A participant without a user id is looked up as a guest. A member row counts as a seat only
  // once it has a feed.
  auto row = who.user_id.empty() ? db.query_one(
                                       "SELECT feed, seat_expires_at FROM videocall_guests WHERE "
                                       "videocall_id = ? AND guest_id = ?",
                                       {call, who.guest_id})
                                 : db.query_one(
                                       "SELECT feed, seat_expires_at FROM videocall_users WHERE "
                                       "videocall_id = ? AND user_id = ? AND feed IS NOT NULL",
                                       {call, who.user_id});
  if (!row) return std::nullopt;
  return Seat{store::integer(*row, "feed"), store::integer(*row, "seat_expires_at")};
}

void set_in_call(store::Database& db, const ChatRef& chat, const std::string& user, bool in_call) {
  // Only meeting rooms keep an in_call mark, and a guest's empty user id matches no
  // meetingroom_users row.
  if (chat.kind != "meetingroom" || user.empty()) return;
  db.execute("UPDATE meetingroom_users SET in_call = ? WHERE meetingroom_id = ? AND user_id = ?",
             {static_cast<std::int64_t>(in_call ? 1 : 0), chat.id, user});
}

bool end_seat(Services& services, const store::Row& call, const Participant& who,
              const Seat& seat) {
  auto& db = services.db;
  std::string id = store::text(call, "id");
  // Only this very seat: a newer one the same person took meanwhile stays.
  std::int64_t removed =
      who.user_id.empty()
          ? db.execute(
                "DELETE FROM videocall_guests WHERE videocall_id = ? AND guest_id = ? AND feed = ?",
                {id, who.guest_id, seat.feed})
          : db.execute(
                "DELETE FROM videocall_users WHERE videocall_id = ? AND user_id = ? AND feed = ?",
                {id, who.user_id, seat.feed});
  // Nothing deleted means the seat was already ended or replaced, so nothing else runs.
  if (removed == 0) return false;
  auto room = static_cast<std::uint64_t>(store::integer(call, "room"));
  // With no media service, only the database side of the seat ends.
  if (auto* calls = services.calls) {
    try {
      // The dismissal uses the seat's own token, rebuilt from the room, feed and stored expiry.
      calls->dismiss(
          room, static_cast<std::uint64_t>(seat.feed),
          calls->seat_token(room, static_cast<std::uint64_t>(seat.feed), seat.expires_at));
    } catch (const media::MediaError& e) {
      log::warn("a seat could not be removed from its call room: " + std::string(e.what()));
    }
  }
  // The in_call mark is cleared even when Janus failed.
  set_in_call(db, chat_of_call(call), who.user_id, false);
  std::string now = store::iso_now();
  // While seats remain, only updated_at moves; otherwise the call finishes at that same instant.
  if (seats_left(db, id) > 0) {
    db.execute("UPDATE videocalls SET updated_at = ? WHERE id = ?", {now, id});
    return true;
  }
  db.execute("UPDATE videocalls SET updated_at = ?, finished_at = ? WHERE id = ?", {now, now, id});
  if (auto* calls = services.calls) {
    try {
      calls->close_room(room);
    } catch (const media::MediaError& e) {
      log::warn("a finished call's room could not be closed: " + std::string(e.what()));
    }
  }
  return true;
}

// An unknown call id publishes nothing.
void publish_call(Services& services, const std::string& call_id) {
  auto& db = services.db;
  auto row = db.query_one("SELECT * FROM videocalls WHERE id = ?", {call_id});
  if (!row) return;
  std::vector<std::string> audience = chat_audience(db, chat_of_call(*row));
  // Seat holders are added so they hear even when outside the chat's audience. Sorting and unique
  // then leave one event per user.
  for (const auto& r :
       db.query("SELECT user_id FROM videocall_users WHERE videocall_id = ?", {call_id}))
    audience.push_back(store::text(r, "user_id"));
  std::sort(audience.begin(), audience.end());
  audience.erase(std::unique(audience.begin(), audience.end()), audience.end());
  json record = videocall_from_row(*row);
  std::string team = store::text(*row, "team_id");
  for (const auto& user : audience)
    services.hub.publish(pubsub::Event{"subVideocall", team, "", {{"subVideocall", record}}, user});
}

}  // namespace brisklane::domain::meetings
