/*
 * Puts people into video calls held on a media server reached through media::CallMedia.
 * joinVideocall resolves the named chat, or the chat of a given call, and checks that the caller
 * is a member or an accepted meeting-room guest. It starts the chat's call and Janus room if none
 * is running, replaces any earlier seat, admits a signed seat token, and records the seat in
 * videocall_users or videocall_guests. The record it returns carries the seat under _attendee,
 * which the attendee and meeting resolvers reuse; otherwise they rebuild the seat from what is
 * stored.
 */
#include "domain/meetings/calls.hpp"

#include <sodium.h>

#include "config/log.hpp"
#include "domain/meetings/chats.hpp"
#include "domain/meetings/guests.hpp"
#include "domain/meetings/records.hpp"
#include "domain/meetings/seats.hpp"
#include "domain/membership.hpp"
#include "media/call_media.hpp"

namespace brisklane::domain::meetings {

using gql::ResolveInfo;

namespace {

// Janus checks a seat's token on every request of the session, keep-alives included, and a
// session whose token has expired times out: the token must outlive the call. Admission itself
// ends the moment the seat does (kick, and the token leaves the room's allowed list).
constexpr std::int64_t kSeatSeconds = 12 * 3600;

// Throws when the service has no call backend or it is switched off, so every path that needs the
// media server fails with the same message.
media::CallMedia& calls_of(const ResolveInfo& info) {
  auto* calls = context_of(info).services->calls;
  if (!calls || !calls->enabled())
    throw not_configured("Video calls are not set up on this service");
  return *calls;
}

// Janus room and participant ids: random, below 2^52 so that browsers hold them exactly.
std::int64_t random_media_id() {
  std::uint64_t value = 0;
  // libsodium fills all 64 bits; the mask keeps the low 52, and zero is raised to 1, so ids fall
  // between 1 and 2^52-1.
  randombytes_buf(&value, sizeof value);
  value &= (std::uint64_t{1} << 52) - 1;
  return static_cast<std::int64_t>(value == 0 ? 1 : value);
}

// A user allowed in the chat is identified by their id, which is also their display value.
// Otherwise only a meeting room admits anyone, and only through the caller's own request in
// accepted state, shown under the request's name.
std::optional<Participant> participant_for(const ResolveInfo& info, const ChatRef& chat) {
  auto& ctx = context_of(info);
  auto& db = db_of(info);
  if (ctx.user_id && may_join_chat(db, *ctx.user_id, chat))
    return Participant{*ctx.user_id, "", *ctx.user_id};
  if (chat.kind != "meetingroom") return std::nullopt;
  auto request = own_request(db, ctx, chat.id, "accepted");
  if (!request) return std::nullopt;
  return Participant{"", store::text(*request, "id"), store::text(*request, "name")};
}

// The running call of a chat, started (with its Janus room) when there is none.
store::Row running_call(const ResolveInfo& info, const ChatRef& chat, const std::string& team) {
  auto& db = db_of(info);
  std::string column = chat_column(chat.kind);
  // The column depends on the chat kind; an unfinished call found here is reused rather than
  // opening a second room.
  std::string find = "SELECT * FROM videocalls WHERE " + column + " = ? AND finished_at IS NULL";
  if (auto row = db.query_one(find, {chat.id})) return *row;
  auto& calls = calls_of(info);
  std::int64_t room = random_media_id();
  // The room is opened before the row is written, so a media failure leaves no call row; the error
  // is logged and the caller is asked to retry.
  try {
    calls.open_room(static_cast<std::uint64_t>(room));
  } catch (const media::MediaError& e) {
    log::error("cannot start a call: " + std::string(e.what()));
    throw not_configured("The call could not be started; try again in a moment");
  }
  std::string id = store::new_id();
  std::string now = store::iso_now();
  auto name = name_of_chat(db, chat);
  db.execute(
      "INSERT INTO videocalls (id, team_id, name, room, " + column +
          ", created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {id, team, name ? store::Value(*name) : store::Value(nullptr), room, chat.id, now, now});
  // Re-read so the new call is returned as a stored row, just like the reuse path above.
  return *db.query_one("SELECT * FROM videocalls WHERE id = ?", {id});
}

// attendeeId is the feed number as text; externalUserId is the user id for members and the
// request's name for guests.
json attendee_json(const std::string& token, const Seat& seat, const Participant& who) {
  return {{"__typename", "Attendee"},
          {"attendeeId", std::to_string(seat.feed)},
          {"joinToken", token},
          {"externalUserId", who.display}};
}

std::optional<ChatRef> chat_argument(const ResolveInfo& info) {
  std::optional<ChatRef> chat;
  int named = 0;
  // Every kind is checked, so naming two ids fails instead of one silently winning.
  for (const char* kind : {"privat", "project", "task", "meetingroom", "videocall"}) {
    if (auto id = id_arg(info, kind)) {
      ++named;
      chat = ChatRef{kind, *id};
    }
  }
  if (named != 1)
    throw bad_input("Name exactly one of privat, project, task, meetingroom or videocall");
  return chat;
}

json join_videocall(const ResolveInfo& info) {
  auto& db = db_of(info);
  ChatRef chat = *chat_argument(info);
  // A call id is turned into its chat. A finished, missing or off-limits call all give the same
  // error.
  if (chat.kind == "videocall") {
    auto call =
        db.query_one("SELECT * FROM videocalls WHERE id = ? AND finished_at IS NULL", {chat.id});
    if (!call) throw forbidden("No such call");
    ChatRef of_call = chat_of_call(*call);
    if (!participant_for(info, of_call)) throw forbidden("No such call");
    chat = of_call;
  }
  auto team = team_of_chat(db, chat);
  // When the chat has no team, the caller counts as no participant, so an unknown chat gets the
  // not-found error rather than the meeting-room hint.
  auto who = team ? participant_for(info, chat) : std::nullopt;
  if (!who) {
    if (chat.kind == "meetingroom" && team)
      throw forbidden("A member of the meeting has to let you in first");
    throw forbidden(no_such_chat(chat.kind));
  }
  auto& calls = calls_of(info);
  store::Row call = running_call(info, chat, *team);
  std::string call_id = store::text(call, "id");
  auto room = static_cast<std::uint64_t>(store::integer(call, "room"));
  // A second join from the same person replaces the first seat, so one person never holds two.
  if (auto old = seat_of(db, call_id, *who)) {
    // The old token is rebuilt from the stored feed and expiry because dismiss needs it; a failure
    // is only logged, and the new join goes ahead.
    try {
      calls.dismiss(room, static_cast<std::uint64_t>(old->feed),
                    calls.seat_token(room, static_cast<std::uint64_t>(old->feed), old->expires_at));
    } catch (const media::MediaError& e) {
      log::warn("an earlier seat could not be removed: " + std::string(e.what()));
    }
  }
  // Joining at epoch second 1000 gives expires_at 44200 (1000 + 12 * 3600).
  Seat seat{random_media_id(), store::epoch_seconds_now() + kSeatSeconds};
  std::string token =
      calls.seat_token(room, static_cast<std::uint64_t>(seat.feed), seat.expires_at);
  try {
    // Admission comes before the seat row is written, so a refused token leaves the database
    // unchanged.
    calls.admit(room, token);
  } catch (const media::MediaError& e) {
    log::error("cannot admit a seat to its call: " + std::string(e.what()));
    throw not_configured("The call could not be joined; try again in a moment");
  }
  // An empty user id marks a guest. The upsert keeps one row per person and call, overwriting an
  // earlier seat's feed and expiry, and only members are flagged as in the call.
  if (who->user_id.empty()) {
    db.execute(
        "INSERT INTO videocall_guests (videocall_id, guest_id, feed, seat_expires_at) VALUES (?, "
        "?, ?, ?) ON CONFLICT (videocall_id, guest_id) DO UPDATE SET feed = excluded.feed, "
        "seat_expires_at = excluded.seat_expires_at",
        {call_id, who->guest_id, seat.feed, seat.expires_at});
  } else {
    db.execute(
        "INSERT INTO videocall_users (videocall_id, user_id, feed, seat_expires_at) VALUES (?, ?, "
        "?, ?) ON CONFLICT (videocall_id, user_id) DO UPDATE SET feed = excluded.feed, "
        "seat_expires_at = excluded.seat_expires_at",
        {call_id, who->user_id, seat.feed, seat.expires_at});
    set_in_call(db, chat, who->user_id, true);
  }
  db.execute("UPDATE videocalls SET updated_at = ? WHERE id = ?", {store::iso_now(), call_id});
  publish_call(*context_of(info).services, call_id);
  json record =
      videocall_from_row(*db.query_one("SELECT * FROM videocalls WHERE id = ?", {call_id}));
  // Carrying the seat on the record lets the attendee and meeting resolvers return this token
  // without another lookup.
  record["_attendee"] = attendee_json(token, seat, *who);
  return record;
}

json leave_videocall(const ResolveInfo& info) {
  auto& db = db_of(info);
  // A missing argument becomes an empty id, which finds no call and gets the same error.
  std::string id = id_arg(info, "videocall").value_or("");
  // Unlike joining, this lookup does not exclude finished calls.
  auto call = db.query_one("SELECT * FROM videocalls WHERE id = ?", {id});
  if (!call) throw forbidden("No such call");
  auto who = participant_for(info, chat_of_call(*call));
  if (!who) throw forbidden("No such call");
  if (auto seat = seat_of(db, id, *who)) {
    // The call is published only when end_seat returns true.
    if (end_seat(*context_of(info).services, *call, *who, *seat))
      publish_call(*context_of(info).services, id);
  }
  return videocall_from_row(*db.query_one("SELECT * FROM videocalls WHERE id = ?", {id}));
}

// The caller's own seat: the one just taken, else the one they hold.
json videocall_attendee(const ResolveInfo& info) {
  // Other reads rebuild the token from the stored seat of an unfinished call. They give null when
  // calls are unavailable or the caller holds no seat.
  if (info.parent.contains("_attendee")) return info.parent["_attendee"];
  auto* calls = context_of(info).services->calls;
  auto& db = db_of(info);
  std::string id = info.parent.value("id", std::string());
  auto call = db.query_one("SELECT * FROM videocalls WHERE id = ? AND finished_at IS NULL", {id});
  if (!calls || !call) return nullptr;
  auto who = participant_for(info, chat_of_call(*call));
  auto seat = who ? seat_of(db, id, *who) : std::nullopt;
  if (!seat) return nullptr;
  auto room = static_cast<std::uint64_t>(store::integer(*call, "room"));
  return attendee_json(
      calls->seat_token(room, static_cast<std::uint64_t>(seat->feed), seat->expires_at), *seat,
      *who);
}

// Where and how to join: the Janus room and the WebSocket that reaches it. The address is
// given only to those holding a seat, and it starts Janus only for them.
json videocall_meeting(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  // A parent with no room number has no meeting object.
  if (!info.parent.contains("_room") || info.parent["_room"].is_null()) return nullptr;
  json placement = {{"__typename", "MediaPlacement"}, {"audioHostUrl", nullptr},
                    {"screenDataUrl", nullptr},       {"screenSharingUrl", nullptr},
                    {"screenViewingUrl", nullptr},    {"signalingUrl", nullptr},
                    {"turnControlUrl", nullptr}};
  auto* calls = ctx.services->calls;
  // A caller without a seat, or a finished call, gets the meeting with every placement address
  // null.
  bool seated = info.parent.contains("_attendee") || !videocall_attendee(info).is_null();
  if (calls && calls->enabled() && seated && info.parent.value("finishedAt", json()).is_null()) {
    try {
      // Failing to build the signalling address is logged and leaves it null instead of failing
      // the query.
      placement["signalingUrl"] = calls->signaling_url(ctx.origin, ctx.host);
    } catch (const media::MediaError& e) {
      log::warn("no signalling address for a call: " + std::string(e.what()));
    }
  }
  return {{"__typename", "Meeting"},
          {"meetingId", std::to_string(info.parent["_room"].get<std::int64_t>())},
          {"externalMeetingId", info.parent.value("id", std::string())},
          {"mediaRegion", calls ? calls->settings().region : "local"},
          {"mediaPlacement", placement}};
}

SubscriptionSource open_sub_videocall(RequestContext& ctx, const json&) {
  const std::string& me = require_user(ctx);
  // Opening the subscription requires a signed-in user who has a current team.
  if (!current_team_of(ctx.services->db, me)) throw forbidden("You do not belong to a team");
  // Every delivery is addressed to one person, so the topic alone is the whole filter.
  return {"subVideocall", {}};
}

}  // namespace

// Registers both mutations, the two Videocall fields that read _attendee and _room, and the call
// subscription.
void bind_calls(Binder& area) {
  area.field("Mutation", "joinVideocall", join_videocall);
  area.field("Mutation", "leaveVideocall", leave_videocall);
  area.field("Videocall", "attendee", videocall_attendee);
  area.field("Videocall", "meeting", videocall_meeting);
  area.subscription("subVideocall", open_sub_videocall);
}

}  // namespace brisklane::domain::meetings
