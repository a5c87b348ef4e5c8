// Editing one's own profile: the fields, language and checklist are stored and read back,
// nobody edits another's account, and bad values get clear errors with nothing stored.
#include <gtest/gtest.h>

#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

// Each test gets a fresh in-process service with two users, each owning one team; members are
// initialised in declaration order, so s exists before user() and team() are called on it.
class Profile : public ::testing::Test {
 protected:
  InProcessService s;
  std::string ada = s.user("Ada");
  std::string eve = s.user("Eve");
  std::string acme = s.team("Acme", ada);
  std::string other = s.team("Other", eve);
  const std::string& edit = client_operation("EdiUser");
  const std::string& language = client_operation("EdiUserLanguage");
};

TEST_F(Profile, FieldsLanguageAndChecklistAreStoredForTheUserThemself) {
  // s.list returns the operation's result object itself, so the edited fields are read at its top
  // level.
  json edited = s.list(ada, edit,
                       {{"id", ada},
                        {"firstname", "Ada"},
                        {"lastname", "Lovelace"},
                        {"role", "Engineer"},
                        {"theme", "ocean"},
                        {"onboardingChecklist", {{"learnBasics", true}, {"dismissed", false}}}});
  EXPECT_EQ(edited["lastname"], "Lovelace");
  EXPECT_EQ(edited["role"], "Engineer");
  EXPECT_EQ(edited["theme"], "ocean");
  EXPECT_EQ(edited["onboardingChecklist"]["learnBasics"], true);
  // inviteTeam was never sent, yet it reads false: checklist items not given come back false.
  EXPECT_EQ(edited["onboardingChecklist"]["inviteTeam"], false);

  // A field not sent stays; a cleared one is emptied.
  json cleared = s.list(ada, edit, {{"id", ada}, {"role", nullptr}});
  EXPECT_EQ(cleared["lastname"], "Lovelace");
  EXPECT_TRUE(cleared["role"].is_null());

  // The result is ignored; the stored language is checked by reading it back through getUser.
  s.list(ada, language, {{"id", ada}, {"language", "de"}, {"type", "profile"}});
  EXPECT_EQ(s.list(ada, "{ getUser { language } }")["language"], "de");
}

TEST_F(Profile, RefusesBadValuesAndOtherPeoplesAccounts) {
  // One refused edit: who calls, with which variables, and the exact error expected; what only
  // labels a failing expectation.
  struct Case {
    const char* what;
    std::string user;
    json variables;
    const char* message;
  };
  // Eve editing Ada's id is told the user does not exist, the same answer as for an unknown id, so
  // she cannot learn whether it does.
  const Case cases[] = {
      {"another's account", eve, {{"id", ada}, {"firstname", "Mallory"}}, "No such user"},
      {"an empty first name",
       ada,
       {{"id", ada}, {"firstname", "  "}},
       "First name cannot be empty"},
      {"a new e-mail address",
       ada,
       {{"id", ada}, {"email", "new@example.com"}},
       "The e-mail address cannot be changed here"},
      {"a short password",
       ada,
       {{"id", ada}, {"password", "short"}},
       "Password must be at least 8 characters"},
      {"a huge picture",
       ada,
       {{"id", ada}, {"profileImg", std::string(600 * 1024, 'x')}},
       "Picture is too long"},
  };
  // Each case runs on the same fixture, so a case that wrongly stored something would show in the
  // read-back below.
  for (const auto& c : cases) EXPECT_EQ(s.error(c.user, edit, c.variables), c.message) << c.what;
  EXPECT_EQ(s.error(eve, language, {{"id", ada}, {"language", "fr"}}), "No such user");
  EXPECT_EQ(s.error(ada, language, {{"id", ada}, {"language", "xx"}}), "Unknown language");
  // After every refusal Ada's first name is still "Ada" and her language still null, so neither
  // the blank name nor the unknown language "xx" was stored.
  json ada_now = s.list(ada, "{ getUser { firstname language } }");
  EXPECT_EQ(ada_now["firstname"], "Ada");
  EXPECT_TRUE(ada_now["language"].is_null()) << "no language until the person picks one";
}

TEST_F(Profile, TheSameAddressInAnyCaseIsAccepted) {
  std::string email = s.list(ada, "{ getUser { email } }")["email"];
  std::string shouted = email;
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (auto& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Sending one's own address in capitals is not a change of address, so this edit returns no
  // error, unlike the new address in the previous test.
  EXPECT_EQ(s.error(ada, edit, {{"id", ada}, {"email", shouted}, {"firstname", "Ada"}}), "");
}

}  // namespace
}  // namespace brisklane::testing
