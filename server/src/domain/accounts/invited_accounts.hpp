#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/context.hpp"

namespace brisklane::domain::accounts {

// An account made by an invitation waits for its owner. Knowing its address (or its id) is not
// enough to claim it: the claimant shows a key that only the invitation mails carry, or the
// sign-in provider vouches for the address.

// A fresh key for the invited account; only its digest is kept. Good for 30 days, alongside
// the keys mailed before.
std::string issue_invitation_key(store::Database& db, const std::string& user_id);

// Whether `key` is a live key of that account. Keys are spent when the account is completed.
bool invitation_key_valid(store::Database& db, const std::string& user_id, const std::string& key);

// The sign-up page that completes an invited account with its key, for an invitation that
// names no space.
std::string invitation_sign_up_link(const std::string& origin, const std::string& key);

// Who claims an invited account.
struct AccountOwner {
  std::string firstname;
  std::string lastname;
  std::string login;                         // email, google, apple
  std::optional<std::string> password_hash;  // none for a provider's sign-in
  std::optional<std::string> profile_img;
};

// The owner has shown they read the address's mail: the account becomes theirs, verified,
// and a member of every team that invited it. Its keys are spent.
void complete_invited_account(store::Database& db, const std::string& user_id,
                              const AccountOwner& owner);

// An account whose address is not confirmed yet is invited into teams and spaces only
// provisionally (team rows marked invited, space rows pending): whoever registered the address
// may not be its owner. Confirming the address (the verification mail, a password reset, a
// sign-in provider) turns them into memberships; this does that. Returns the teams joined.
std::vector<std::string> confirm_pending_memberships(store::Database& db,
                                                     const std::string& user_id);

// Someone tried to register an invited address without its key. The invitee may simply have
// lost the mail, so the address is sent a fresh link, unless one went out in the last ten
// minutes (nobody can fill a stranger's mailbox by trying again and again).
void remind_invitee(RequestContext& ctx, const std::string& user_id, const std::string& email);

// The refusal that goes with remind_invitee.
inline constexpr const char* kInvitationWaiting =
    "This address has an invitation waiting. To accept it, open the link in the invitation mail "
    "sent to this address.";

}  // namespace brisklane::domain::accounts
