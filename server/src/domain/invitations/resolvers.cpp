/*
 * Resolvers for bringing people into a team and a space. addUserTeam invites one or many
 * addresses, plus optionally a user known by id, through invite_by_email in one transaction, then
 * publishes the affected users and the team. joinProject lets the caller join a space they are
 * allowed to join. getProjectBasic returns the small space view an invite page shows. Missing and
 * closed spaces give one shared error, so an id does not reveal whether a space exists.
 */
#include "domain/invitations/resolvers.hpp"

#include <algorithm>

#include "domain/directory/joining.hpp"
#include "domain/directory/publish.hpp"
#include "domain/directory/records.hpp"
#include "domain/directory/space_rules.hpp"
#include "domain/invitations/invite.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::invitations {

using gql::ResolveInfo;
using namespace directory;

namespace {

constexpr const char* kNoSuchSpace = "No such space";
// The cap is checked after duplicates are dropped, so sixty copies of one address count as one.
constexpr std::size_t kMaxInvitesAtOnce = 50;

// `email`, or a list in `text` separated by commas, semicolons or blanks.
std::vector<std::string> requested_emails(const ResolveInfo& info) {
  std::vector<std::string> out;
  auto take = [&](const std::string& raw) {
    std::string email = normalised_email(raw);
    // One bad address rejects the whole request before anything is written.
    if (email.empty()) throw bad_input("Email invalid");
    if (std::find(out.begin(), out.end(), email) == out.end()) out.push_back(email);
  };
  if (given(info, "email")) take(text_arg(info, "email"));
  std::string text = text_arg(info, "text");
  std::string word;
  for (char c : text + " ") {
    if (c == ',' || c == ';' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      if (!word.empty()) take(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (out.size() > kMaxInvitesAtOnce) throw bad_input("Too many addresses at once");
  return out;
}

json add_user_team(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  const std::string team = caller_team(info);
  auto emails = requested_emails(info);
  if (given(info, "id")) {
    // By id only someone the caller already works with, so ids cannot probe for accounts.
    std::string id = text_arg(info, "id");
    auto row = db.query_one("SELECT email FROM users WHERE id = ?", {id});
    if (!row || !share_a_team(db, me, id)) throw bad_input("No such user");
    emails.push_back(store::text(*row, "email"));
  }
  if (emails.empty()) throw bad_input("Email is required");

  std::vector<Invitee> invitees;
  // If any address throws, the database writes for every address in the batch are rolled back
  // together.
  db.transaction([&] {
    for (const auto& email : emails)
      invitees.push_back(invite_by_email(ctx, me, team, std::nullopt, email));
  });
  bool team_changed = false;
  for (const auto& i : invitees) {
    if (!i.newly_in_team) continue;
    publish_user(*ctx.services, i.user_id);
    // Every newcomer's user record is republished, but the team only when at least one newcomer
    // already had an account.
    team_changed = team_changed || i.registered;
  }
  if (team_changed) publish_team(*ctx.services, team);
  auto t = load_team(db, team);
  return t ? *t : json(nullptr);
}

json join_project(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  auto space = space_facts(db, text_arg(info, "project"));
  // One answer for a missing space and a closed one: the id must not tell which it is.
  if (!space || !may_join(db, me, *space)) throw bad_input(kNoSuchSpace);
  // Both flags are read before joining, so only what actually changed is published afterwards.
  bool already = is_project_member(db, me, space->id);
  bool new_in_team = !is_team_member(db, me, space->team_id);
  db.transaction([&] {
    // A refused join gives the same missing-space error, and the throw rolls the transaction back.
    if (!join_space(db, me, space->id)) throw bad_input(kNoSuchSpace);
  });
  if (new_in_team) {
    publish_team(*ctx.services, space->team_id);
    publish_user(*ctx.services, me);
  }
  if (!already) publish_project(*ctx.services, space->id);
  auto p = load_project(db, space->id, me);
  return p ? *p : json(nullptr);
}

json get_project_basic(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  std::string id = text_arg(info, "id");
  auto row =
      db.query_one("SELECT id, name, logo, color, is_personal FROM projects WHERE id = ?", {id});
  // A personal space is shown only to its members; any other space shows its basic fields even to
  // a visitor who is not signed in.
  bool member = row && ctx.user_id && is_project_member(db, *ctx.user_id, id);
  if (!row || (store::boolean(*row, "is_personal") && !member)) throw bad_input(kNoSuchSpace);
  // A visitor holding an invite link sees what the page shows and nothing else.
  return basic_project_from_row(*row);
}

}  // namespace

// Registers two mutations and one query under their schema names.
void bind_resolvers(Binder& area) {
  area.field("Mutation", "addUserTeam", add_user_team);
  area.field("Mutation", "joinProject", join_project);
  area.field("Query", "getProjectBasic", get_project_basic);
}

}  // namespace brisklane::domain::invitations
