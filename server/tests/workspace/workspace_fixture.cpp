#include "workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "domain/accounts/records.hpp"
#include "domain/accounts/resolvers.hpp"
#include "domain/invitations/resolvers.hpp"
#include "domain/spaces/resolvers.hpp"
#include "domain/teams/resolvers.hpp"

namespace brisklane::testing {

#define TEAM_DATA                                                                               \
  "id logo url name ambientAnswers brainMention reportsAi onboarding { role teamSize workType " \
  "currentTools interestedFeatures setupWorkspace configureWorkspace initialModal createdAt "   \
  "updatedAt } users { id } createdAt"
#define PROJECT_DATA                                                                               \
  "id name isPersonal logo color position updated unread lastMessage createdAt users { id isAuth " \
  "}"
#define USER_DATA                                                                               \
  "id email language theme settings{ id name active } firstname lastname role profileImg "      \
  "logged login createdAt deviceId onboardingChecklist { learnBasics inviteTeam joinCommunity " \
  "checkoutAiAgents askAiForHelp downloadApp personalizePlatform dismissed }"

const char* const kTeamData = TEAM_DATA;
const char* const kProjectData = PROJECT_DATA;
const char* const kUpdateTeam =
    "mutation UpdateTeam($team: ID!, $logo: String, $url: String, $user: ID, $kick: ID, $name: "
    "String, $type: String, $ambientAnswers: Boolean, $brainMention: Boolean, $reportsAi: "
    "Boolean) { updateTeam(team: $team, logo: $logo, url: $url, user: $user, kick: $kick, name: "
    "$name, type: $type, ambientAnswers: $ambientAnswers, brainMention: $brainMention, "
    "reportsAi: $reportsAi) { " TEAM_DATA " } }";
const char* const kAddUserTeam =
    "mutation AddUserTeam($text: String, $email: String, $id: ID, $type: String) { "
    "addUserTeam(text: $text, email: $email, id: $id, type: $type) { " TEAM_DATA " } }";
const char* const kRemoveUserTeam =
    "mutation RemoveUserTeam($user: ID!, $team: ID!) { removeUserTeam(user: $user, team: $team) "
    "{ " TEAM_DATA " } }";
const char* const kLeaveTeam =
    "mutation LeaveTeam($team: ID!) { leaveTeam(team: $team) { " TEAM_DATA " } }";
const char* const kConfigureWorkspace =
    "mutation ConfigureWorkspace($team: ID!, $onboarding: TeamOnboardingInput!) { "
    "configureWorkspace(team: $team, onboarding: $onboarding) { " TEAM_DATA " } }";
const char* const kSetProject =
    "mutation SetProject($name: String!, $description: String, $users: [ID!], $newusers: "
    "[Employee], $logo: String, $color: String, $type: String) { setProject(name: $name, "
    "description: $description, users: $users, newusers: $newusers, logo: $logo, color: $color, "
    "type: $type) { " PROJECT_DATA " } }";
const char* const kEdiProject =
    "mutation EdiProject($id: ID!, $name: String, $description: String, $logo: String, "
    "$newusers: [Employee], $users: [ID], $type: String) { ediProject(id: $id, name: $name, "
    "description: $description, logo: $logo, newusers: $newusers, users: $users, type: $type) "
    "{ " PROJECT_DATA " } }";
const char* const kDelProject =
    "mutation DelProject($project: ID!) { delProject(project: $project) { id } }";
const char* const kUpdateSpacePosition =
    "mutation UpdateSpacePosition($project: ID!, $position: Float!) { "
    "updateSpacePosition(project: $project, position: $position) }";
const char* const kJoinProject =
    "mutation JoinProject($project: ID!) { joinProject(project: $project) { id } }";
const char* const kGetProjectBasic =
    "query GetProjectBasic($id: ID!) { getProjectBasic(id: $id) { id name logo color } }";
const char* const kGetProjects = "query GetProjects { getProjects { " PROJECT_DATA " } }";
const char* const kSubTeam =
    "subscription SubTeam($user: ID!) { subTeam(user: $user) { " TEAM_DATA " } }";
const char* const kSubProject = "subscription SubProject { subProject { " PROJECT_DATA " } }";
const char* const kSubUser =
    "subscription SubUser($team: ID!) { subUser(team: $team) { " USER_DATA " } }";

std::vector<std::string> ids(const json& users) {
  std::vector<std::string> out;
  if (users.is_array())
    for (const auto& u : users) out.push_back(u.value("id", ""));
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

std::string read_schema() {
  std::ifstream in(std::string(BRISKLANE_SOURCE_DIR) + "/server/schema.graphql");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

Workspace::Workspace() {
  std::random_device rd;
  root_ = std::filesystem::temp_directory_path() /
          ("brisklane-workspace-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(root_);
  options_.data_dir = root_.string();
  db_ = store::open_sqlite((root_ / "workspace.db").string());
  sessions_ = std::make_unique<auth::Sessions>(*db_, auth::SessionLifetimes{900, 86400});
  mailer_ = std::make_unique<mail::Mailer>(root_ / "outbox", config::SmtpSettings{});
  store::Database& db = *db_;
  hub_ = std::make_unique<pubsub::Hub>([&db](const std::string& user, const pubsub::Event& e) {
    return domain::may_receive(db, user, e);
  });
  services_ = std::make_unique<domain::Services>(
      domain::Services{*db_, *sessions_, *mailer_, *hub_, options_});
  gql::Schema schema = gql::Schema::parse(read_schema());
  domain::accounts::bind_resolvers(schema, subscriptions_);
  domain::teams::bind_resolvers(schema, subscriptions_);
  domain::spaces::bind_resolvers(schema, subscriptions_);
  domain::invitations::bind_resolvers(schema, subscriptions_);
  gql::EngineOptions options;
  options.on_internal_error = [](std::string_view path, std::string_view what) {
    ADD_FAILURE() << "internal error at " << path << ": " << what;
  };
  engine_ = std::make_unique<gql::Engine>(schema, options);
}

Workspace::~Workspace() {
  for (auto id : subscriber_ids_) hub_->unsubscribe(id);
  engine_.reset();
  db_.reset();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

json Workspace::run(const std::string& user, const std::string& query, const json& variables) {
  domain::RequestContext ctx;
  ctx.services = services_.get();
  ctx.origin = kOrigin;
  if (!user.empty()) ctx.user_id = user;
  return engine_->execute(gql::Request{query, "", variables.is_null() ? json::object() : variables},
                          &ctx);
}

json Workspace::data(const std::string& user, const std::string& query, const json& variables) {
  json r = run(user, query, variables);
  EXPECT_FALSE(r.contains("errors")) << r.dump();
  return r.value("data", json());
}

std::string Workspace::error(const std::string& user, const std::string& query,
                             const json& variables) {
  json r = run(user, query, variables);
  if (!r.contains("errors") || r["errors"].empty()) return "";
  return r["errors"][0].value("message", "");
}

std::string Workspace::user(const std::string& firstname) {
  domain::accounts::NewUser u;
  u.email = firstname + "-" + store::new_id() + "@example.test";
  u.firstname = firstname;
  u.lastname = "Tester";
  u.verified = true;
  return domain::accounts::insert_user(*db_, u);
}

std::string Workspace::team(const std::string& name, const std::string& owner,
                            const std::vector<std::string>& members) {
  std::string id = domain::accounts::create_team(*db_, name, owner);
  domain::accounts::create_project(*db_, id, "Personal", owner, true);
  for (const auto& m : members) {
    domain::accounts::add_team_member(*db_, id, m);
    domain::accounts::create_project(*db_, id, "Personal", m, true);
  }
  return id;
}

std::string Workspace::space(const std::string& team, const std::string& name,
                             const std::string& author, const std::vector<std::string>& members) {
  std::string id = domain::accounts::create_project(*db_, team, name, author, false);
  for (const auto& m : members) domain::accounts::add_project_member(*db_, id, m);
  return id;
}

std::string Workspace::personal_space(const std::string& team, const std::string& user) {
  auto row = db_->query_one(
      "SELECT p.id FROM projects p JOIN project_members m ON m.project_id = p.id WHERE "
      "p.team_id = ? AND p.is_personal = 1 AND m.user_id = ?",
      {team, user});
  return row ? store::text(*row, "id") : "";
}

std::vector<std::string> Workspace::outbox() const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(root_ / "outbox", ec))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  for (const auto& f : files) {
    std::ifstream in(f);
    std::stringstream s;
    s << in.rdbuf();
    out.push_back(s.str());
  }
  return out;
}

std::unique_ptr<Workspace::Subscription> Workspace::subscribe(const std::string& user,
                                                              const std::string& query,
                                                              const json& variables) {
  auto sub = std::make_unique<Subscription>();
  sub->owner_ = this;
  sub->ctx_.services = services_.get();
  sub->ctx_.user_id = user;
  sub->ctx_.over_websocket = true;
  sub->prepared_ = engine_->prepare(gql::Request{query, "", variables});
  if (!sub->prepared_.ok())
    throw std::runtime_error(gql::errors_to_json(sub->prepared_.errors).dump());
  auto source = subscriptions_.at(sub->prepared_.root_field)(sub->ctx_, sub->prepared_.arguments);
  pubsub::Subscriber s;
  s.user_id = user;
  s.topic = source.topic;
  s.matches = source.matches;
  // The service runs delivery after the publishing operation is over; so does this queue.
  s.deliver = [queue = sub->queue_](const pubsub::Event& e) { queue->push_back(e.payload); };
  subscriber_ids_.push_back(hub_->subscribe(std::move(s)));
  return sub;
}

std::vector<json> Workspace::Subscription::events() {
  std::vector<json> out;
  while (!queue_->empty()) {
    out.push_back(owner_->engine_->execute_event(prepared_, queue_->front(), &ctx_));
    queue_->pop_front();
  }
  return out;
}

}  // namespace brisklane::testing
