#pragma once

#include <stdexcept>
#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::accounts {

// An account at a sign-in provider, as its verified ID token describes it.
struct SocialIdentity {
  std::string provider;  // google, apple
  std::string subject;   // the provider's stable account id
  std::string email;     // verified by the provider, lower case
  std::string firstname;
  std::string lastname;
};

// What the sign-in page asked for alongside. An invited account being completed needs no
// field of its own: it is found by the verified e-mail, the only address it may be completed
// for.
struct SocialSignInRequest {
  std::string project;  // a space to join; empty or "overview" for none
};

struct SocialSignIn {
  std::string user_id;
  std::string email;
  std::string access_token;
  bool created = false;
};

// Refusals fit to show the visitor.
class SocialSignInRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Finds the account by the provider's identity, else by the verified e-mail (and remembers
// the identity), else creates it as a sign-up would; then joins the asked space and opens a
// session on `ctx` (a session change the transport hands to the browser). All in one transaction: a
// refusal or failure leaves nothing half made.
SocialSignIn social_sign_in(RequestContext& ctx, const SocialIdentity& identity,
                            const SocialSignInRequest& request);

}  // namespace brisklane::domain::accounts
