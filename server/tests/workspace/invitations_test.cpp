/*
 * Tests invitations to spaces and teams: the mails sent with their links and keys, the invited
 * list kept apart from members, and registration from the mailed key. They also cover joining by
 * link, and show that neither an unconfirmed account nor anyone without the mailed key gains the
 * invited account, the team or a space. The Workspace fixture runs GraphQL as a given user id, or
 * as a visitor with an empty one. It reads the database directly and collects sent mail in
 * outbox(), and invitation_key and link_parameter pull values out of a mail's text. Several tests
 * check that a member ends with exactly one personal space per team.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "domain/accounts/invited_accounts.hpp"
#include "support/client_documents.hpp"
#include "workspace_fixture.hpp"

namespace brisklane::testing {
namespace {

const char* const kSignUpInvited = client_operation("SetUserBasic").c_str();

const char* const kVerifyAccount = client_operation("VerifyAccount").c_str();
const char* const kForgotPassword = client_operation("ForgotPassword").c_str();
const char* const kUpdatePassword = client_operation("UpdatePassword").c_str();

class Invitations : public ::testing::Test {
 protected:
  Workspace w;
  std::string ann = w.user("Ann");
  std::string alpha = w.team("Alpha", ann);

  // Account id for an email, or empty when no row exists, so tests can tell whether an account was
  // made.
  std::string id_of(const std::string& email) {
    auto row = w.db().query_one("SELECT id FROM users WHERE email = ?", {email});
    return row ? store::text(*row, "id") : "";
  }

  // Counts projects in the team that are marked personal and have the user as a member. The row is
  // dereferenced unchecked because COUNT(*) always returns one row.
  std::int64_t personal_spaces(const std::string& team, const std::string& user) {
    return store::integer(
        *w.db().query_one(
            "SELECT COUNT(*) AS n FROM projects p JOIN project_members m ON m.project_id = p.id "
            "WHERE p.team_id = ? AND p.is_personal = 1 AND m.user_id = ?",
            {team, user}),
        "n");
  }
};

TEST_F(Invitations, SpaceInviteMailsTheSignUpLinkOfTheSpace) {
  std::string s = w.space(alpha, "Launch", ann);
  json p = w.data(ann, kEdiProject,
                  {{"id", s},
                   {"users", {ann}},
                   {"newusers", {{{"email", " New@Example.test"}}}}})["ediProject"];
  std::string invitee = id_of("new@example.test");
  ASSERT_FALSE(invitee.empty());
  // The space lists Ann and the invitee, and the invitee shows isAuth false.
  EXPECT_EQ(sorted_ids(p["users"]).size(), 2u);
  for (const auto& u : p["users"])
    if (u["id"] == invitee) {
      EXPECT_EQ(u["isAuth"], false);
    }

  auto mails = w.outbox();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].find("To: new@example.test"), std::string::npos);
  // The invitee has no account yet: the link carries the key that lets them claim it.
  std::string key = invitation_key(mails[0]);
  // Every mailed key in these tests is 43 characters long.
  EXPECT_EQ(key.size(), 43u) << mails[0];
  // A space invitation links to <origin>/signup/invite/<space id>/<key>, and the mail names the
  // space.
  EXPECT_NE(mails[0].find(std::string(kOrigin) + "/signup/invite/" + s + "/" + key),
            std::string::npos)
      << mails[0];
  EXPECT_NE(mails[0].find("Launch"), std::string::npos);

  // The invitee waits in the team's invited list, not among its members.
  json team = w.data(ann, "{ getTeam { users { id } invited { id } } }")["getTeam"];
  EXPECT_EQ(sorted_ids(team["invited"]), std::vector<std::string>{invitee});
  EXPECT_EQ(sorted_ids(team["users"]), std::vector<std::string>{ann});

  // Sending the same address again mails nobody twice.
  w.data(ann, kEdiProject, {{"id", s}, {"newusers", {{{"email", "new@example.test"}}}}});
  EXPECT_EQ(w.outbox().size(), 1u);
}

TEST_F(Invitations, TeamInviteByEmailOrList) {
  std::string bob = w.user("Bob");
  auto bob_email =
      store::text(*w.db().query_one("SELECT email FROM users WHERE id = ?", {bob}), "email");
  // An address that already has an account is added to the team at once, giving two users.
  json t = w.data(ann, kAddUserTeam, {{"email", bob_email}})["addUserTeam"];
  // A registered user joins at once.
  EXPECT_EQ(sorted_ids(t["users"]).size(), 2u);

  // The text field takes a comma-separated list; each unknown address gets an account and a mail.
  // That makes three mails with the one to Bob.
  w.data(ann, kAddUserTeam, {{"text", "one@example.test, two@example.test"}});
  std::string one = id_of("one@example.test");
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(id_of("two@example.test").empty());
  auto mails = w.outbox();
  ASSERT_EQ(mails.size(), 3u);
  std::string to_one;
  for (const auto& m : mails)
    if (m.find("To: one@example.test") != std::string::npos) to_one = m;
  // A team invitation links to <origin>/signup/user/i/<key>, and the account id must not appear
  // anywhere in the mail.
  EXPECT_NE(to_one.find(std::string(kOrigin) + "/signup/user/i/" + invitation_key(to_one)),
            std::string::npos)
      << to_one;
  EXPECT_EQ(to_one.find(one), std::string::npos) << "the account's id is no key";

  // An invalid address and a missing one are refused with these texts, and send no mail.
  EXPECT_EQ(w.error(ann, kAddUserTeam, {{"email", "not-an-address"}}), "Email invalid");
  EXPECT_EQ(w.error(ann, kAddUserTeam, json::object()), "Email is required");
  EXPECT_EQ(w.outbox().size(), 3u);
}

TEST_F(Invitations, InvitedPersonRegistersIntoTheTeam) {
  std::string s = w.space(alpha, "Launch", ann);
  w.data(ann, kEdiProject, {{"id", s}, {"newusers", {{{"email", "new@example.test"}}}}});
  // Signs up as a visitor, naming the space and the key from the latest mail, which is the
  // invitation just sent.
  json r = w.run("", kSignUpInvited,
                 {{"firstname", "New"},
                  {"email", "new@example.test"},
                  {"password", "a long password"},
                  {"project", s},
                  {"invited", invitation_key(w.outbox().back())}});
  ASSERT_FALSE(r.contains("errors")) << r.dump();
  std::string invitee = r["data"]["setUserBasic"]["user"]["id"];
  EXPECT_EQ(w.data(invitee, "{ getTeam { id } }")["getTeam"]["id"], alpha);
  bool sees = false;
  json spaces = w.data(invitee, kGetProjects)["getProjects"];
  for (const auto& p : spaces) sees = sees || p["id"] == s;
  EXPECT_TRUE(sees);
  // Joining the space and setting up the new member leave one personal space, not two.
  EXPECT_EQ(personal_spaces(alpha, invitee), 1);
}

// Knowing an invited address, or the account's id that the team sees, claims nothing: only the
// key mailed to the address does, and the invitee can still use it after someone tried.
TEST_F(Invitations, OnlyTheMailedKeyClaimsAnInvitedAccount) {
  // As a visitor, tries to set the name, email and password of an account chosen by id.
  constexpr const char* kEdiUserBasic =
      "mutation E($id: ID!, $email: String!) { ediUserBasic(id: $id, firstname: \"M\", "
      "lastname: \" \", email: $email, password: \"mallory's password\") { token } }";
  std::string s = w.space(alpha, "Launch", ann);
  w.data(ann, kEdiProject, {{"id", s}, {"newusers", {{{"email", "new@example.test"}}}}});
  std::string invitee = id_of("new@example.test");
  std::string key = invitation_key(w.outbox().back());
  std::string bob = w.user("Bob");
  w.team("Beta", bob);
  // Bob's team Beta invites a different address, so other_key belongs to another account.
  w.data(bob, kAddUserTeam, {{"email", "other@example.test"}});
  std::string other_key = invitation_key(w.outbox().back());
  ASSERT_FALSE(other_key.empty());
  // Solo is invited to Alpha but never claims the account; he is used below to try joinProject
  // with a session.
  w.data(ann, kAddUserTeam, {{"email", "solo@example.test"}});

  auto claim = [&](const json& invited, const json& project) {
    json vars = {
        {"firstname", "New"}, {"email", "new@example.test"}, {"password", "a long password"}};
    if (!invited.is_null()) vars["invited"] = invited;
    if (!project.is_null()) vars["project"] = project;
    json r = w.run("", kSignUpInvited, vars);
    return r.contains("errors") ? r["errors"][0].value("message", "") : std::string();
  };
  // The invitation went out a while ago: a refusal mails the invitee a fresh link, once.
  w.sql("UPDATE invitation_keys SET created_at = created_at - 3600");
  // Baseline mail count: the refused attempts below may add exactly one mail between them.
  std::size_t mails = w.outbox().size();
  struct Attempt {
    const char* name;
    json invited, project;
  };
  const std::vector<Attempt> attempts = {{"no key", nullptr, nullptr},
                                         {"from the space's page", nullptr, s},
                                         {"a guess", "guess", s},
                                         {"the inviter's id", ann, s},
                                         {"another team's invitee's key", other_key, nullptr}};
  for (const auto& a : attempts) {
    SCOPED_TRACE(a.name);
    // Every wrong attempt gets the same kInvitationWaiting text, whatever was wrong with it.
    EXPECT_EQ(claim(a.invited, a.project), domain::accounts::kInvitationWaiting);
  }
  EXPECT_EQ(w.error("", kEdiUserBasic, {{"id", invitee}, {"email", "new@example.test"}}),
            domain::accounts::kInvitationWaiting);
  // Even with a session, an invitee who has not claimed their account joins no space.
  EXPECT_EQ(w.error(id_of("solo@example.test"), kJoinProject, {{"project", s}}), "No such space");

  // Nothing was claimed: the account still waits outside the team, without a password.
  auto row = w.db().query_one("SELECT is_auth, password_hash FROM users WHERE id = ?", {invitee});
  // The account is still unclaimed: is_auth is false and no password hash is set.
  EXPECT_FALSE(store::boolean(*row, "is_auth"));
  EXPECT_TRUE(store::is_null(*row, "password_hash"));
  json team = w.data(ann, "{ getTeam { users { id } invited { id } } }")["getTeam"];
  auto waiting = ids(team["invited"]);
  EXPECT_NE(std::find(waiting.begin(), waiting.end(), invitee), waiting.end());
  EXPECT_EQ(ids(team["users"]), std::vector<std::string>{ann});
  // Six refusals produced only one reminder, addressed to the invitee with a team sign-up link.
  ASSERT_EQ(w.outbox().size(), mails + 1);
  std::string reminder = w.outbox().back();
  EXPECT_NE(reminder.find("To: new@example.test"), std::string::npos);
  EXPECT_NE(reminder.find("/signup/user/i/"), std::string::npos) << reminder;

  // From the fresh link the invitee claims the account and is in the team and the space,
  // their address proven; every key of the account is spent.
  std::string fresh_key = invitation_key(reminder);
  ASSERT_FALSE(fresh_key.empty());
  // Claiming with the fresh key needs no project, yet it puts the invitee into Alpha and the
  // space, and marks the address verified.
  EXPECT_EQ(claim(fresh_key, nullptr), "");
  EXPECT_EQ(w.data(invitee, "{ getTeam { id } }")["getTeam"]["id"], alpha);
  bool in_space = false;
  json spaces = w.data(invitee, kGetProjects)["getProjects"];
  for (const auto& p : spaces) in_space = in_space || p["id"] == s;
  EXPECT_TRUE(in_space);
  EXPECT_TRUE(store::boolean(
      *w.db().query_one("SELECT verified FROM users WHERE id = ?", {invitee}), "verified"));
  // The original key is now refused with "Email already in use", and no key row is left for the
  // account.
  EXPECT_EQ(claim(key, s), "Email already in use");
  EXPECT_FALSE(w.db().query_one("SELECT 1 FROM invitation_keys WHERE user_id = ?", {invitee}));
}

TEST_F(Invitations, RegisteredUserInvitedIntoAnotherTeamGetsOnePersonalSpaceThere) {
  std::string dan = w.user("Dan");
  w.team("Dan's team", dan);
  auto dan_email =
      store::text(*w.db().query_one("SELECT email FROM users WHERE id = ?", {dan}), "email");
  std::string launch = w.space(alpha, "Launch", ann);
  std::string docs = w.space(alpha, "Docs", ann);
  // Two space invitations to a registered member of another team must give Dan one personal space
  // in Alpha, not one per invitation.
  w.data(ann, kEdiProject, {{"id", launch}, {"newusers", {{{"email", dan_email}}}}});
  w.data(ann, kEdiProject, {{"id", docs}, {"newusers", {{{"email", dan_email}}}}});
  EXPECT_EQ(personal_spaces(alpha, dan), 1);
}

TEST_F(Invitations, InvitedUserJoinsByLinkIntoTeamAndSpace) {
  std::string s = w.space(alpha, "Launch", ann);
  std::string dan = w.user("Dan");
  w.team("Dan's team", dan);
  auto dan_email =
      store::text(*w.db().query_one("SELECT email FROM users WHERE id = ?", {dan}), "email");
  w.data(ann, kEdiProject, {{"id", s}, {"newusers", {{{"email", dan_email}}}}});
  // Joining returns the space, moves Dan's current team to Alpha, gives him a personal space there
  // and makes him a team member.
  EXPECT_EQ(w.data(dan, kJoinProject, {{"project", s}})["joinProject"]["id"], s);
  EXPECT_EQ(w.data(dan, "{ getTeam { id } }")["getTeam"]["id"], alpha);
  EXPECT_FALSE(w.personal_space(alpha, dan).empty());
  json team = w.data(ann, "{ getTeam { users { id } } }")["getTeam"];
  EXPECT_EQ(sorted_ids(team["users"]).size(), 2u);
  // Joining twice is harmless.
  EXPECT_EQ(w.data(dan, kJoinProject, {{"project", s}})["joinProject"]["id"], s);
  EXPECT_EQ(w.error(dan, kJoinProject, {{"project", "nope"}}), "No such space");
  // A visitor is refused with some error message.
  EXPECT_EQ(w.error("", kJoinProject, {{"project", s}}).empty(), false);
}

TEST_F(Invitations, VisitorSeesOnlyNameLogoAndColour) {
  std::string s = w.space(alpha, "Launch", ann);
  // A visitor may read a space's basics, but its users come back as an empty array.
  json r = w.run("",
                 "query GetProjectBasic($id: ID!) { getProjectBasic(id: $id) { id name logo "
                 "color users { id } } }",
                 {{"id", s}});
  ASSERT_FALSE(r.contains("errors")) << r.dump();
  json p = r["data"]["getProjectBasic"];
  EXPECT_EQ(p["name"], "Launch");
  EXPECT_EQ(p["color"], "#47A1ED");
  EXPECT_EQ(p["users"], json::array());
  // An unknown id gets the same "No such space" text used elsewhere for refusals.
  EXPECT_EQ(w.error("", kGetProjectBasic, {{"id", "missing"}}), "No such space");
}

TEST_F(Invitations, TeamInvitationOpensTheTeamsSharedSpacesOnly) {
  std::string launch = w.space(alpha, "Launch", ann);
  std::string bob = w.user("Bob");
  auto bob_email =
      store::text(*w.db().query_one("SELECT email FROM users WHERE id = ?", {bob}), "email");
  w.data(ann, kAddUserTeam, {{"email", bob_email}});
  // A team member cannot join Ann's personal space; it answers as if the space did not exist,
  // while the shared Launch space opens.
  EXPECT_EQ(w.error(bob, kJoinProject, {{"project", w.personal_space(alpha, ann)}}),
            "No such space");
  EXPECT_EQ(w.data(bob, kJoinProject, {{"project", launch}})["joinProject"]["id"], launch);
}

// Signing in or up on an invitation page names the space; only an invitation lets it in.
TEST_F(Invitations, SigningInOrUpFromALinkJoinsOnlyAnInvitedSpace) {
  const char* const kSignUp = client_operation("SetUserBasic").c_str();
  const char* const kLogin = client_operation("Login").c_str();
  constexpr const char* kPassword = "a long password";
  auto first_error = [](const json& r) {
    return r.contains("errors") ? r["errors"][0].value("message", "") : std::string();
  };
  std::string launch = w.space(alpha, "Launch", ann);
  // Zed signs up on his own and gets a team of his own, which the checks below expect to stay
  // current.
  json zed = w.run("", kSignUp,
                   {{"firstname", "Zed"}, {"email", "zed@example.test"}, {"password", kPassword}});
  ASSERT_FALSE(zed.contains("errors")) << zed.dump();
  std::string zed_id = zed["data"]["setUserBasic"]["user"]["id"];
  std::string zed_team = w.data(zed_id, "{ getTeam { id } }")["getTeam"]["id"];
  // Logs in as Zed with a project named, as an invitation page does.
  auto sign_in = [&](const std::string& project) {
    return w.run("", kLogin,
                 {{"email", "zed@example.test"}, {"password", kPassword}, {"project", project}});
  };

  // The same answer whether the space exists or not, and nothing joined.
  for (const std::string& project : {launch, std::string("missing")})
    EXPECT_EQ(first_error(sign_in(project)), "No such space") << project;
  EXPECT_FALSE(w.db().query_one("SELECT 1 FROM team_members WHERE team_id = ? AND user_id = ?",
                                {alpha, zed_id}));
  EXPECT_EQ(w.data(zed_id, "{ getTeam { id } }")["getTeam"]["id"], zed_team);

  // A newcomer with a forwarded link is refused before any account is made.
  json stranger = w.run("", kSignUp,
                        {{"firstname", "Sam"},
                         {"email", "sam@example.test"},
                         {"password", kPassword},
                         {"project", launch}});
  EXPECT_EQ(first_error(stranger), "No such space");
  EXPECT_EQ(id_of("sam@example.test"), "");

  // Zed has not confirmed the address yet: the invitation waits for that.
  w.data(ann, kEdiProject, {{"id", launch}, {"newusers", {{{"email", "zed@example.test"}}}}});
  EXPECT_EQ(first_error(sign_in(launch)), "No such space");
  // The token comes from the latest mail, the invitation to Launch; confirming with it lets the
  // next login join Alpha.
  json verified =
      w.run("", kVerifyAccount,
            {{"email", "zed@example.test"}, {"token", link_parameter(w.outbox().back(), "token")}});
  ASSERT_FALSE(verified.contains("errors")) << verified.dump();
  json joined = sign_in(launch);
  ASSERT_FALSE(joined.contains("errors")) << joined.dump();
  EXPECT_EQ(w.data(zed_id, "{ getTeam { id } }")["getTeam"]["id"], alpha);
}

// Registering someone else's address gives an account that is not confirmed; an invitation to
// that address must not open the team or its spaces to whoever registered it. The owner of the
// address gets in by confirming it: with the link of the invitation mail, or by resetting the
// password.
TEST_F(Invitations, AnUnconfirmedAccountJoinsOnlyOnceItsAddressIsConfirmed) {
  const char* const kSignUp = client_operation("SetUserBasic").c_str();
  std::string launch = w.space(alpha, "Launch", ann);
  std::string shared = w.space(alpha, "Shared", ann);
  // Signs up someone else's address; the account exists but stays unconfirmed. Returns its id.
  auto register_address = [&](const std::string& email) {
    json r = w.run("", kSignUp,
                   {{"firstname", "Mallory"}, {"email", email}, {"password", "a long password"}});
    EXPECT_FALSE(r.contains("errors")) << r.dump();
    return r["data"]["setUserBasic"]["user"]["id"].get<std::string>();
  };
  // Whether getTeams for this user lists Alpha.
  auto sees_alpha = [&](const std::string& user) {
    bool in_teams = false;
    for (const auto& t : w.list(user, "{ getTeams { id name } }")) in_teams |= t["id"] == alpha;
    return in_teams;
  };

  struct Case {
    const char* email;
    bool by_reset;  // confirms by resetting the password instead of the invitation's link
  };
  for (const Case& c : {Case{"vic@example.test", false}, Case{"val@example.test", true}}) {
    std::string squatter = register_address(c.email);
    // Ann invites the address both to Launch and to the team.
    w.data(ann, kEdiProject, {{"id", launch}, {"newusers", {{{"email", c.email}}}}});
    w.data(ann, kAddUserTeam, {{"email", c.email}});

    // Neither invitation gives the unconfirmed account the team, Launch or Shared; both spaces
    // answer "No such space".
    EXPECT_FALSE(sees_alpha(squatter)) << c.email;
    for (const auto& p : w.list(squatter, kGetProjects)) EXPECT_NE(p["id"], launch) << c.email;
    for (const std::string& space : {launch, shared})
      EXPECT_EQ(w.error(squatter, kJoinProject, {{"project", space}}), "No such space") << c.email;
    // The team still lists the address among its invitees, not its members.
    json team = w.data(ann, "{ getTeam { users { id } invited { id } } }")["getTeam"];
    EXPECT_EQ(std::ranges::count(ids(team["users"]), squatter), 0) << c.email;
    EXPECT_EQ(std::ranges::count(ids(team["invited"]), squatter), 1) << c.email;

    // The latest mail, the team invitation, asks the owner to confirm and carries a token link.
    std::string mail = w.outbox().back();
    EXPECT_NE(mail.find("Confirm your address to join here:"), std::string::npos) << mail;
    json confirmed;
    // The reset path confirms the address with the forgotPassword token and a new password instead
    // of the invitation's link.
    if (c.by_reset) {
      w.run("", kForgotPassword, {{"email", c.email}});
      confirmed = w.run("", kUpdatePassword,
                        {{"email", c.email},
                         {"token", link_parameter(w.outbox().back(), "token")},
                         {"password", "the owner's password"}});
    } else {
      confirmed =
          w.run("", kVerifyAccount, {{"email", c.email}, {"token", link_parameter(mail, "token")}});
    }
    ASSERT_FALSE(confirmed.contains("errors")) << confirmed.dump();
    // After confirming, the account is in Alpha, is a member of Launch, and has exactly one
    // personal space there.
    EXPECT_TRUE(sees_alpha(squatter)) << c.email;
    EXPECT_TRUE(w.db().query_one(
        "SELECT 1 FROM project_members WHERE project_id = ? AND user_id = ?", {launch, squatter}))
        << c.email;
    EXPECT_EQ(personal_spaces(alpha, squatter), 1) << c.email;
  }
}

}  // namespace
}  // namespace brisklane::testing
