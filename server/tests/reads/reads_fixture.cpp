/*
 * Builds a complete GraphQL service for tests inside a fresh temporary directory. It opens a
 * SQLite database there, wraps it in sessions, a mailer, a pub/sub hub and the domain services,
 * then parses the schema from the source tree. The accounts, states, tasks and reads resolvers are
 * bound onto that schema before the engine is built. Tests seed rows directly through user, team,
 * space and sql, then read back through run, list or error with a caller's user id. The destructor
 * releases the engine and database before deleting the directory.
 */
#include "reads_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "domain/accounts/records.hpp"
#include "domain/accounts/resolvers.hpp"
#include "domain/reads/resolvers.hpp"
#include "domain/states/resolvers.hpp"
#include "domain/tasks/resolvers.hpp"

namespace brisklane::testing {

namespace docs {
// Each string is a whole query document handed to run, list or error; arguments whose variables
// the caller leaves out are simply absent from the request's variables object.
const char* const kPrivats =
    "query GetPrivats { getPrivats { id logo name lastMessage updated unread users { id } } }";
// Offers five chat scopes (project, invitation, meetingroom, task, privat); the scope tests expect
// an error unless exactly one of them is given.
const char* const kMessages =
    "query GetMessages($project: ID, $invitation: ID, $meetingroom: ID, $task: ID, $privat: ID, "
    "$first: Int) { getMessages(project: $project, invitation: $invitation, meetingroom: "
    "$meetingroom, task: $task, privat: $privat, first: $first) { id body type author { id } "
    "file { id name base64 duration createdAt location size type } createdAt privat { id } "
    "project { id } task { id logo name color } meetingroom { id } entities { id type "
    "idMention start end label } reactions { id emoji user { id } } parent { id body author { "
    "id } } replies { id createdAt } } }";
const char* const kNotifications =
    "query GetNotifications($project: ID, $first: Int, $after: Int) { getNotifications(project: "
    "$project, first: $first, after: $after) { id type description read marked author { id } "
    "project { id } privat { id } task { id name } meetingroom { id } file { id name } doc { id "
    "title folder { id } } createdAt } }";
const char* const kWalls =
    "query GetWalls($project: ID, $folder: ID, $limit: Int, $offset: Int) { getWalls(project: "
    "$project, folder: $folder, limit: $limit, offset: $offset) { id title emoji cover shared "
    "description folder { id } project { id } updatedAt } }";
const char* const kFiles =
    "query GetFiles($project: ID, $task: ID, $privat: ID, $category: String, $portfolio: ID, "
    "$folder: ID, $offset: Int, $limit: Int) { getFiles(project: $project, task: $task, privat: "
    "$privat, category: $category, portfolio: $portfolio, folder: $folder, offset: $offset, "
    "limit: $limit) { id name type shared size url base64 duration location category folder { "
    "id } author { id } project { id } privat { id } task { id } createdAt } }";
const char* const kFolders =
    "query GetFolders($type: String, $project: ID, $folder: ID) { getFolders(type: $type, "
    "project: $project, folder: $folder) { id type name upfolder { id } project { id } } }";
const char* const kEvents =
    "query GetEvents($limit: Int, $offset: Int, $startDate: DateTime, $endDate: DateTime) { "
    "getEvents(limit: $limit, offset: $offset, startDate: $startDate, endDate: $endDate) { id "
    "title description startDate endDate type recurring meet { id } author { id } "
    "usersInvited { id } usersAccepted { id } usersRejected { id } } }";
const char* const kMeetingrooms =
    "query GetMeetingrooms { getMeetingrooms { id name author { id } lastMessage updated unread "
    "createdAt updatedAt } }";
const char* const kVideocalls =
    "query GetVideocalls { getVideocalls { id name createdAt updatedAt finishedAt meetingroom { "
    "id } project { id } task { id } privat { id } meeting { meetingId externalMeetingId "
    "mediaRegion mediaPlacement { audioHostUrl signalingUrl } } } }";
const char* const kAiConversations =
    "query GetAiConversations { getAiConversations { id name type createdAt lastMessage } }";
// Unlike the other documents, its variable is declared non-null (ID!), so under GraphQL rules a
// request without aiconversation does not validate.
const char* const kAiMessages =
    "query GetAiMessages($aiconversation: ID!) { getAiMessages(aiconversation: "
    "$aiconversation) { id body type createdAt } }";
}  // namespace docs

namespace {

// The path comes from BRISKLANE_SOURCE_DIR, so the schema is read from the source tree, not the
// build tree; if the file cannot be opened, nothing is streamed and an empty string reaches
// Schema::parse.
std::string read_schema() {
  std::ifstream in(std::string(BRISKLANE_SOURCE_DIR) + "/server/schema.graphql");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// A non-array, such as the null that list returns on failure, yields an empty vector; an item
// without "id" contributes "", so positions still match the list's.
std::vector<std::string> ids(const json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const auto& item : list) out.push_back(item.value("id", ""));
  return out;
}

// Two random_device draws name the directory, so fixtures running side by side get separate
// databases; construction order matters because sessions, hub and services take references to
// objects built before them.
Reads::Reads() {
  std::random_device rd;
  root_ = std::filesystem::temp_directory_path() /
          ("brisklane-reads-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(root_);
  options_.data_dir = root_.string();
  // The database file lives under root_, so the destructor's remove_all deletes it with everything
  // else.
  db_ = store::open_sqlite((root_ / "reads.db").string());
  sessions_ = std::make_unique<auth::Sessions>(*db_, auth::SessionLifetimes{900, 86400});
  mailer_ = std::make_unique<mail::Mailer>(root_ / "outbox", config::SmtpSettings{});
  store::Database& db = *db_;
  // Every delivery the hub considers is checked with domain::may_receive against the captured
  // database, which must outlive the hub.
  hub_ = std::make_unique<pubsub::Hub>([&db](const std::string& user, const pubsub::Event& e) {
    return domain::may_receive(db, user, e);
  });
  services_ = std::make_unique<domain::Services>(
      domain::Services{*db_, *sessions_, *mailer_, *hub_, options_});
  // All four resolver sets are bound onto the one schema and subscription registry before the
  // engine is built from it.
  gql::Schema schema = gql::Schema::parse(read_schema());
  domain::accounts::bind_resolvers(schema, subscriptions_);
  domain::states::bind_resolvers(schema, subscriptions_);
  domain::tasks::bind_resolvers(schema, subscriptions_);
  domain::reads::bind_resolvers(schema, subscriptions_);
  gql::EngineOptions options;
  // Any internal resolver error becomes a non-fatal gtest failure, so even a test that expects a
  // user-facing error fails if the engine reports an internal one.
  options.on_internal_error = [](std::string_view path, std::string_view what) {
    ADD_FAILURE() << "internal error at " << path << ": " << what;
  };
  engine_ = std::make_unique<gql::Engine>(schema, options);
}

// The engine and then the database are released before the directory is removed, so the SQLite
// file is closed first; the error_code overload keeps a failed removal from throwing out of the
// destructor.
Reads::~Reads() {
  engine_.reset();
  db_.reset();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

// An empty user leaves ctx.user_id unset, making the request anonymous; the default variables
// argument is a null json, which is replaced by an empty object.
json Reads::run(const std::string& user, const std::string& query, const json& variables) {
  domain::RequestContext ctx;
  ctx.services = services_.get();
  if (!user.empty()) ctx.user_id = user;
  return engine_->execute(gql::Request{query, "", variables.is_null() ? json::object() : variables},
                          &ctx);
}

// Returns the value of data's first member, which for a one-field document is the root field, e.g.
// {"data":{"getPrivats":[…]}} gives the array; a response with errors still returns, after a
// non-fatal failure, and an empty or missing data gives null.
json Reads::list(const std::string& user, const std::string& query, const json& variables) {
  json r = run(user, query, variables);
  EXPECT_FALSE(r.contains("errors")) << r.dump();
  const json& data = r.value("data", json::object());
  return data.empty() ? json() : data.begin().value();
}

// Returns "" both when there is no "errors" member and when it is an empty array, so callers can
// compare against an expected message directly.
std::string Reads::error(const std::string& user, const std::string& query, const json& variables) {
  json r = run(user, query, variables);
  if (!r.contains("errors") || r["errors"].empty()) return "";
  return r["errors"][0].value("message", "");
}

// A fresh id in the email keeps addresses distinct when several users share a first name; the user
// is stored already verified.
std::string Reads::user(const std::string& firstname) {
  domain::accounts::NewUser u;
  u.email = firstname + "-" + store::new_id() + "@example.test";
  u.firstname = firstname;
  u.lastname = "Tester";
  u.verified = true;
  return domain::accounts::insert_user(*db_, u);
}

std::string Reads::team(const std::string& name, const std::string& owner,
                        const std::vector<std::string>& members) {
  std::string id = domain::accounts::create_team(*db_, name, owner);
  for (const auto& m : members) domain::accounts::add_team_member(*db_, id, m);
  return id;
}

// The members are added only after the project exists; the author is passed to create_project.
std::string Reads::space(const std::string& team, const std::string& author,
                         const std::vector<std::string>& members) {
  std::string id = domain::accounts::create_project(*db_, team, "Space", author, false);
  for (const auto& m : members) domain::accounts::add_project_member(*db_, id, m);
  return id;
}

// Writes straight to storage, bypassing every resolver and its checks; used to seed exactly the
// rows a test needs.
void Reads::sql(const std::string& statement, const store::Params& params) {
  db_->execute(statement, params);
}

}  // namespace brisklane::testing
