/*
 * Runs a meeting room's lobby, where requests to join are rows in meeting_guests. setInvited
 * creates or renames a request, a room member answers it through ediInvited, getInvited lists
 * requests, and subInvited streams changes. A caller is recognised by account when signed in, or
 * else by a guest pass: a random token whose digest is stored in pass_hash and which a first
 * request issues. Every change is re-read and published to the room's team as one subInvited
 * event, and each subscription filters those events down to one room by _meetingroom.
 */
#include "domain/meetings/guests.hpp"

#include "auth/crypto.hpp"
#include "domain/meetings/chats.hpp"
#include "domain/record_table.hpp"

namespace brisklane::domain::meetings {

using gql::ResolveInfo;

namespace {

// Beyond this many people waiting, a room takes no more requests until someone answers.
constexpr std::int64_t kMaxPendingPerRoom = 50;

// _meetingroom is carried in the record so subscribers can filter team-wide events by room.
constexpr RecordField kGuestFields[] = {
    {"__typename", "InvitedUser", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},
    {"state", "state", field::Text},
    {"createdAt", "created_at", field::TextOrNull},
    {"_meetingroom", "meetingroom_id", field::Text},
};
static_assert(has_unique_names(kGuestFields));

// Also serves as the existence check: a room that does not exist has no team.
std::optional<std::string> room_team(store::Database& db, const std::string& room) {
  return team_of_chat(db, {"meetingroom", room});
}

// Membership means may_join_chat for the room, so anyone in the room's team counts. A caller
// without an account never does.
bool is_room_member(store::Database& db, const RequestContext& ctx, const std::string& room) {
  return ctx.user_id && may_join_chat(db, *ctx.user_id, {"meetingroom", room});
}

// Events go out on the room's team channel; a row whose room has no team is not published.
void publish(const ResolveInfo& info, const store::Row& row) {
  auto& db = db_of(info);
  std::string room = store::text(row, "meetingroom_id");
  auto team = room_team(db, room);
  if (!team) return;
  context_of(info).services->hub.publish(
      pubsub::Event{"subInvited", *team, "", {{"subInvited", record_from_row(kGuestFields, row)}}});
}

json set_invited(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = db_of(info);
  std::string room = id_arg(info, "meetingroom").value_or("");
  std::string name = bounded_text(text_arg(info, "name"), "Your name", 80);
  // The room must exist, but the caller need not belong to it, since this is how outsiders ask in.
  if (!room_team(db, room)) throw forbidden("No such meeting room");
  // A request already made from this browser (or account) is renamed, not repeated.
  if (auto mine = own_request(db, ctx, room, "pending")) {
    db.execute("UPDATE meeting_guests SET name = ? WHERE id = ?", {name, store::text(*mine, "id")});
    auto row =
        *db.query_one("SELECT * FROM meeting_guests WHERE id = ?", {store::text(*mine, "id")});
    publish(info, row);
    return record_from_row(kGuestFields, row);
  }
  // Only pending rows count toward the cap, so answered requests free a place. A rename above
  // never meets the cap.
  auto waiting = db.query_one(
      "SELECT COUNT(*) AS n FROM meeting_guests WHERE meetingroom_id = ? AND state = 'pending'",
      {room});
  if (store::integer(*waiting, "n") >= kMaxPendingPerRoom)
    throw bad_input("Too many people are waiting to join this meeting; try again later");
  // A caller without a pass gets a fresh one, also recorded in new_guest_pass. Later requests from
  // the same browser then find this row through own_request.
  if (ctx.guest_pass.empty()) ctx.new_guest_pass = ctx.guest_pass = auth::random_token();
  std::string id = store::new_id();
  // Only the pass's digest is stored. user_id is NULL for a visitor without an account.
  db.execute(
      "INSERT INTO meeting_guests (id, meetingroom_id, name, state, created_at, pass_hash, "
      "user_id) VALUES (?, ?, ?, 'pending', ?, ?, ?)",
      {id, room, name, store::iso_now(), auth::token_digest(ctx.guest_pass),
       ctx.user_id ? store::Value(*ctx.user_id) : store::Value(nullptr)});
  auto row = *db.query_one("SELECT * FROM meeting_guests WHERE id = ?", {id});
  publish(info, row);
  return record_from_row(kGuestFields, row);
}

json edi_invited(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string id = id_arg(info, "id").value_or("");
  std::string state = text_arg(info, "state");
  // The current state is not checked, so a request can be answered again, for example an accepted
  // guest later rejected.
  if (state != "accepted" && state != "rejected")
    throw bad_input("The state must be accepted or rejected");
  auto row = db.query_one("SELECT * FROM meeting_guests WHERE id = ?", {id});
  // A missing request and one whose room the caller may not join give the same error.
  if (!row || !is_room_member(db, ctx, store::text(*row, "meetingroom_id")))
    throw forbidden("No such request");
  // answered_by holds whoever answered last.
  db.execute("UPDATE meeting_guests SET state = ?, answered_by = ? WHERE id = ?", {state, me, id});
  row = db.query_one("SELECT * FROM meeting_guests WHERE id = ?", {id});
  publish(info, *row);
  return record_from_row(kGuestFields, *row);
}

json get_invited(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = db_of(info);
  std::string room = id_arg(info, "meetingroom").value_or("");
  // Members see every request for the room, oldest first, with id breaking ties.
  if (is_room_member(db, ctx, room))
    return records_from_rows(
        kGuestFields,
        db.query("SELECT * FROM meeting_guests WHERE meetingroom_id = ? ORDER BY created_at, id",
                 {room}));
  // Anyone else sees their own requests alone.
  json out = json::array();
  // An empty state means any state, so a visitor also sees their accepted or rejected request.
  if (auto mine = own_request(db, ctx, room, ""))
    out.push_back(record_from_row(kGuestFields, *mine));
  return out;
}

SubscriptionSource open_sub_invited(RequestContext& ctx, const json& args) {
  // The subscriber must be signed in and able to join the room, so a visitor holding only a pass
  // cannot subscribe.
  require_user(ctx);
  std::string room = args.value("meetingroom", std::string());
  if (!is_room_member(ctx.services->db, ctx, room)) throw forbidden("No such meeting room");
  // Events are published per team, so this filter keeps only those whose record names this room.
  return {"subInvited", [room](const pubsub::Event& e) {
            return e.payload["subInvited"].value("_meetingroom", std::string()) == room;
          }};
}

}  // namespace

// A match by account needs a non-NULL user_id equal to the caller's, and a match by pass needs a
// non-empty digest. The state is bound twice so that '' disables the state filter. Only the newest
// match is returned, so a visitor who asked twice gets their second request.
std::optional<store::Row> own_request(store::Database& db, const RequestContext& ctx,
                                      const std::string& room, const std::string& state) {
  // With neither an account nor a pass nobody can match, so the query is skipped.
  std::string pass = ctx.guest_pass.empty() ? "" : auth::token_digest(ctx.guest_pass);
  if (!ctx.user_id && pass.empty()) return std::nullopt;
  return db.query_one(
      "SELECT * FROM meeting_guests WHERE meetingroom_id = ? AND (? = '' OR state = ?) AND ("
      "(user_id IS NOT NULL AND user_id = ?) OR (? <> '' AND pass_hash = ?)) ORDER BY "
      "created_at DESC, id DESC LIMIT 1",
      {room, state, state, ctx.user_id.value_or(""), pass, pass});
}

void bind_guests(Binder& area) {
  area.field("Query", "getInvited", get_invited);
  area.field("Mutation", "setInvited", set_invited);
  area.field("Mutation", "ediInvited", edi_invited);
  area.subscription("subInvited", open_sub_invited);
}

}  // namespace brisklane::domain::meetings
