/*
 * Signs in a visitor whose identity an outside provider vouched for, finding or creating the
 * account in one transaction. A known provider and subject pair wins. Otherwise an account with
 * the same address is linked: an invited placeholder is completed with the provider's names, and a
 * registered one is marked verified with its pending memberships confirmed. Failing both, a new
 * verified account is inserted. Either of the last two paths records the identity, so later
 * sign-ins take the first one. An optional space is joined, new members are set up and a session
 * is opened, and after the commit the user and the space are published.
 */
#include "domain/accounts/social_sign_in.hpp"

#include "domain/accounts/invited_accounts.hpp"
#include "domain/accounts/session.hpp"
#include "domain/directory/joining.hpp"
#include "domain/directory/publish.hpp"
#include "domain/directory/records.hpp"

namespace brisklane::domain::accounts {

using namespace directory;

namespace {

// Looks up by the provider and subject pair only, not by address.
std::optional<std::string> user_by_identity(store::Database& db, const SocialIdentity& identity) {
  auto row = db.query_one("SELECT user_id FROM user_identities WHERE provider = ? AND subject = ?",
                          {identity.provider, identity.subject});
  if (!row) return std::nullopt;
  return store::text(*row, "user_id");
}

void remember_identity(store::Database& db, const SocialIdentity& identity,
                       const std::string& user_id) {
  db.execute(
      "INSERT INTO user_identities (provider, subject, user_id, email, created_at) "
      "VALUES (?, ?, ?, ?, ?)",
      {identity.provider, identity.subject, user_id, identity.email, store::iso_now()});
}

}  // namespace

SocialSignIn social_sign_in(RequestContext& ctx, const SocialIdentity& identity,
                            const SocialSignInRequest& request) {
  auto& db = ctx.services->db;
  // An empty project or "overview" means no space to join.
  const bool with_space = !request.project.empty() && request.project != "overview";
  SocialSignIn result;
  result.email = identity.email;
  db.transaction([&] {
    bool first_session = false;
    if (auto known = user_by_identity(db, identity)) {
      result.user_id = *known;
    } else if (auto row = db.query_one("SELECT id, is_auth, email FROM users WHERE email = ?",
                                       {identity.email})) {
      result.user_id = store::text(*row, "id");
      if (!store::boolean(*row, "is_auth")) {
        // An invitation waiting for this address gets its owner: the provider has shown that
        // the visitor controls it, as the invitation mail's key would have.
        complete_invited_account(
            db, result.user_id,
            {identity.firstname, identity.lastname, identity.provider, std::nullopt, std::nullopt});
        // A completed invitation counts as a first session, so set_up_new_member runs and `logged`
        // stays unset.
        first_session = true;
      } else {
        // For an account that already registered, the provider's word on the address stands in for
        // the verification link.
        db.execute("UPDATE users SET verified = 1, updated_at = ? WHERE id = ?",
                   {store::iso_now(), result.user_id});
        confirm_pending_memberships(db, result.user_id);
      }
      remember_identity(db, identity, result.user_id);
    } else {
      NewUser user;
      user.email = identity.email;
      user.firstname = identity.firstname;
      user.lastname = identity.lastname;
      user.verified = true;
      user.login = identity.provider;
      result.user_id = insert_user(db, user);
      result.created = true;
      first_session = true;
      remember_identity(db, identity, result.user_id);
    }
    // A refused space throws inside the transaction, so no session is opened and nothing is
    // published.
    if (with_space && !join_space(db, result.user_id, request.project))
      throw SocialSignInRefused(
          "The space you were invited to does not exist or is not open to you.");
    if (first_session) set_up_new_member(db, result.user_id, identity.firstname);
    auth::IssuedTokens tokens = ctx.services->sessions.open(result.user_id);
    start_session(ctx, result.user_id, tokens);
    result.access_token = tokens.access_token;
    // `logged` stays false through the first session after sign-up, as with a password
    // sign-up, so the client can tell it apart; any later sign-in sets it.
    if (!first_session) db.execute("UPDATE users SET logged = 1 WHERE id = ?", {result.user_id});
  });
  // Published only after the transaction has returned.
  publish_user(*ctx.services, result.user_id);
  if (with_space) publish_project(*ctx.services, request.project);
  return result;
}

}  // namespace brisklane::domain::accounts
