#include "domain/accounts/profile.hpp"

#include <array>
#include <string_view>

#include "auth/crypto.hpp"
#include "domain/accounts/credentials.hpp"
#include "domain/accounts/session.hpp"
#include "domain/directory/publish.hpp"
#include "domain/directory/records.hpp"

namespace brisklane::domain::accounts {

using gql::ResolveInfo;

namespace {

constexpr std::array<std::string_view, 10> kLanguages = {"en", "es", "fr", "it", "pt",
                                                         "de", "vi", "ja", "ko", "cs"};
constexpr std::array<const char*, 8> kChecklistItems = {
    "learnBasics",  "inviteTeam",  "joinCommunity",       "checkoutAiAgents",
    "askAiForHelp", "downloadApp", "personalizePlatform", "dismissed"};
// A cropped 150 x 150 picture as a data address stays well below this.
constexpr std::size_t kMaxPictureBytes = 512 * 1024;

// The user named by `id`, which must be the caller: nobody edits another's account, and a
// stranger learns nothing about which ids exist.
const std::string& own_account(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  if (text_arg(info, "id") != me) throw forbidden("No such user");
  return me;
}

json edited_user(const ResolveInfo& info, const std::string& me) {
  directory::publish_user(*context_of(info).services, me);
  auto user = directory::load_user(db_of(info), me, me);
  if (!user) throw unauthenticated(auth::kTokenExpired);
  return *user;
}

// Only the known items, each true or false; the client always sends the whole record.
std::string checklist_text(const json& sent) {
  json checklist = json::object();
  for (const char* key : kChecklistItems)
    if (sent.contains(key) && sent[key].is_boolean()) checklist[key] = sent[key];
  return checklist.dump();
}

void change_password(const ResolveInfo& info, const std::string& me) {
  auto& ctx = context_of(info);
  std::string password = text_arg(info, "password");
  check_password(password);
  std::string hash = auth::hash_password(password);
  auto& db = ctx.services->db;
  db.execute("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?",
             {hash, store::iso_now(), me});
  // A new password ends every session the old one opened; a browser asking gets a fresh one.
  bool in_session = !ctx.access_token.empty();
  ctx.services->sessions.close_all_for_user(me);
  if (in_session) start_session(ctx, me, ctx.services->sessions.open(me));
}

json edi_user(const ResolveInfo& info) {
  const std::string& me = own_account(info);
  auto& db = db_of(info);
  for (const char* unsupported : {"resume", "rate", "project"})
    if (given(info, unsupported))
      throw bad_input(std::string("The profile has no field ") + unsupported);
  if (given(info, "email")) {
    auto row = db.query_one("SELECT email FROM users WHERE id = ?", {me});
    // The address signs the user in: it changes only through a proven address, never here.
    if (!row ||
        normalise_email(text_arg(info, "email")) != normalise_email(store::text(*row, "email")))
      throw bad_input("The e-mail address cannot be changed here");
  }
  std::vector<std::pair<const char*, store::Value>> changes;
  // Clearing a field (null or blanks) stores nothing, except for the name people are shown by.
  auto text_field = [&](const char* arg, const char* column, const char* what, std::size_t limit) {
    if (!sent(info, arg)) return;
    std::string value = text_arg(info, arg);
    bool blank = value.find_first_not_of(" \t\r\n") == std::string::npos;
    if (blank && std::string_view(arg) != "firstname")
      return changes.emplace_back(column, store::Value(nullptr)), void();
    changes.emplace_back(column, bounded_text(value, what, limit));
  };
  text_field("firstname", "firstname", "First name", 100);
  text_field("lastname", "lastname", "Last name", 100);
  text_field("description", "description", "Description", 2000);
  text_field("role", "role", "Role", 100);
  text_field("theme", "theme", "Theme", 40);
  text_field("profileImg", "profile_img", "Picture", kMaxPictureBytes);
  if (given(info, "onboardingChecklist"))
    changes.emplace_back("onboarding_checklist",
                         checklist_text(object_arg(info, "onboardingChecklist")));
  db.transaction([&] {
    for (auto& [column, value] : changes)
      db.execute(std::string("UPDATE users SET ") + column + " = ?, updated_at = ? WHERE id = ?",
                 {value, store::iso_now(), me});
    if (given(info, "password")) change_password(info, me);
  });
  return edited_user(info, me);
}

json edi_user_language(const ResolveInfo& info) {
  const std::string& me = own_account(info);
  std::string language = text_arg(info, "language");
  bool known = false;
  for (auto code : kLanguages) known = known || code == language;
  if (!known) throw bad_input("Unknown language");
  db_of(info).execute("UPDATE users SET language = ?, updated_at = ? WHERE id = ?",
                      {language, store::iso_now(), me});
  return edited_user(info, me);
}

}  // namespace

void bind_profile(Binder& area) {
  area.field("Mutation", "ediUser", edi_user);
  area.field("Mutation", "ediUserLanguage", edi_user_language);
  bind_personal_token(area);
  bind_account_removal(area);
}

}  // namespace brisklane::domain::accounts
