#include <gtest/gtest.h>

#include "workspace_fixture.hpp"

namespace brisklane::testing {
namespace {

class Invitations : public ::testing::Test {
 protected:
  Workspace w;
  std::string ann = w.user("Ann");
  std::string alpha = w.team("Alpha", ann);

  std::string id_of(const std::string& email) {
    auto row = w.db().query_one("SELECT id FROM users WHERE email = ?", {email});
    return row ? store::text(*row, "id") : "";
  }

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
  EXPECT_EQ(sorted_ids(p["users"]).size(), 2u);
  for (const auto& u : p["users"])
    if (u["id"] == invitee) {
      EXPECT_EQ(u["isAuth"], false);
    }

  auto mails = w.outbox();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].find("To: new@example.test"), std::string::npos);
  EXPECT_NE(mails[0].find(std::string(kOrigin) + "/signup/invite/" + s + "/" + ann),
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
  json t = w.data(ann, kAddUserTeam, {{"email", bob_email}})["addUserTeam"];
  // A registered user joins at once.
  EXPECT_EQ(sorted_ids(t["users"]).size(), 2u);

  w.data(ann, kAddUserTeam, {{"text", "one@example.test, two@example.test"}});
  std::string one = id_of("one@example.test");
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(id_of("two@example.test").empty());
  auto mails = w.outbox();
  ASSERT_EQ(mails.size(), 3u);
  bool found = false;
  for (const auto& m : mails)
    found = found || m.find(std::string(kOrigin) + "/signup/user/u/" + one) != std::string::npos;
  EXPECT_TRUE(found);

  EXPECT_EQ(w.error(ann, kAddUserTeam, {{"email", "not-an-address"}}), "Email invalid");
  EXPECT_EQ(w.error(ann, kAddUserTeam, json::object()), "Email is required");
  EXPECT_EQ(w.outbox().size(), 3u);
}

TEST_F(Invitations, InvitedPersonRegistersIntoTheTeam) {
  std::string s = w.space(alpha, "Launch", ann);
  w.data(ann, kEdiProject, {{"id", s}, {"newusers", {{{"email", "new@example.test"}}}}});
  json r = w.run("",
                 "mutation SetUserBasic($firstname: String, $lastname: String, $email: String, "
                 "$password: String, $project: ID) { setUserBasic(firstname: $firstname, "
                 "lastname: $lastname, email: $email, password: $password, project: $project) { "
                 "user { id } } }",
                 {{"firstname", "New"},
                  {"lastname", "Person"},
                  {"email", "new@example.test"},
                  {"password", "a long password"},
                  {"project", s}});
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

TEST_F(Invitations, RegisteredUserInvitedIntoAnotherTeamGetsOnePersonalSpaceThere) {
  std::string dan = w.user("Dan");
  w.team("Dan's team", dan);
  auto dan_email =
      store::text(*w.db().query_one("SELECT email FROM users WHERE id = ?", {dan}), "email");
  std::string launch = w.space(alpha, "Launch", ann);
  std::string docs = w.space(alpha, "Docs", ann);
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
  EXPECT_EQ(w.data(dan, kJoinProject, {{"project", s}})["joinProject"]["id"], s);
  EXPECT_EQ(w.data(dan, "{ getTeam { id } }")["getTeam"]["id"], alpha);
  EXPECT_FALSE(w.personal_space(alpha, dan).empty());
  json team = w.data(ann, "{ getTeam { users { id } } }")["getTeam"];
  EXPECT_EQ(sorted_ids(team["users"]).size(), 2u);
  // Joining twice is harmless.
  EXPECT_EQ(w.data(dan, kJoinProject, {{"project", s}})["joinProject"]["id"], s);
  EXPECT_EQ(w.error(dan, kJoinProject, {{"project", "nope"}}), "No such space");
  EXPECT_EQ(w.error("", kJoinProject, {{"project", s}}).empty(), false);
}

TEST_F(Invitations, VisitorSeesOnlyNameLogoAndColour) {
  std::string s = w.space(alpha, "Launch", ann);
  json r = w.run("",
                 "query GetProjectBasic($id: ID!) { getProjectBasic(id: $id) { id name logo "
                 "color users { id } } }",
                 {{"id", s}});
  ASSERT_FALSE(r.contains("errors")) << r.dump();
  json p = r["data"]["getProjectBasic"];
  EXPECT_EQ(p["name"], "Launch");
  EXPECT_EQ(p["color"], "#47A1ED");
  EXPECT_EQ(p["users"], json::array());
  EXPECT_EQ(w.error("", kGetProjectBasic, {{"id", "missing"}}), "No such space");
}

TEST_F(Invitations, TeamInvitationOpensTheTeamsSharedSpacesOnly) {
  std::string launch = w.space(alpha, "Launch", ann);
  std::string bob = w.user("Bob");
  auto bob_email =
      store::text(*w.db().query_one("SELECT email FROM users WHERE id = ?", {bob}), "email");
  w.data(ann, kAddUserTeam, {{"email", bob_email}});
  EXPECT_EQ(w.error(bob, kJoinProject, {{"project", w.personal_space(alpha, ann)}}),
            "No such space");
  EXPECT_EQ(w.data(bob, kJoinProject, {{"project", launch}})["joinProject"]["id"], launch);
}

// Signing in or up on an invitation page names the space; only an invitation lets it in.
TEST_F(Invitations, SigningInOrUpFromALinkJoinsOnlyAnInvitedSpace) {
  constexpr const char* kSignUp =
      "mutation SetUserBasic($firstname: String, $email: String, $password: String, $project: "
      "ID) { setUserBasic(firstname: $firstname, lastname: \" \", email: $email, password: "
      "$password, project: $project) { user { id } } }";
  constexpr const char* kLogin =
      "mutation Login($email: String!, $password: String, $project: ID) { login(email: $email, "
      "password: $password, project: $project) { user { id } } }";
  constexpr const char* kPassword = "a long password";
  auto first_error = [](const json& r) {
    return r.contains("errors") ? r["errors"][0].value("message", "") : std::string();
  };
  std::string launch = w.space(alpha, "Launch", ann);
  json zed = w.run("", kSignUp,
                   {{"firstname", "Zed"}, {"email", "zed@example.test"}, {"password", kPassword}});
  ASSERT_FALSE(zed.contains("errors")) << zed.dump();
  std::string zed_id = zed["data"]["setUserBasic"]["user"]["id"];
  std::string zed_team = w.data(zed_id, "{ getTeam { id } }")["getTeam"]["id"];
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

  w.data(ann, kEdiProject, {{"id", launch}, {"newusers", {{{"email", "zed@example.test"}}}}});
  json joined = sign_in(launch);
  ASSERT_FALSE(joined.contains("errors")) << joined.dump();
  EXPECT_EQ(w.data(zed_id, "{ getTeam { id } }")["getTeam"]["id"], alpha);
}

}  // namespace
}  // namespace brisklane::testing
