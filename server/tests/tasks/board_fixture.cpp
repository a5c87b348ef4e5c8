#include "board_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "domain/accounts/records.hpp"
#include "domain/accounts/resolvers.hpp"
#include "domain/states/resolvers.hpp"
#include "domain/tasks/resolvers.hpp"

namespace brisklane::testing {

const char* const kTaskFields =
    "id idCode name color positionSection positionDuedate positionAsignee userPosition updatedAt "
    "deadline parentTask { id name } sprint { id } tags { id } priority stateProject { id icon "
    "value } files { id } users { id } project { id } completedAt recurrentFrequency "
    "recurrentAmount createdAt";

std::string tasks_query() {
  return std::string(
             "query GetTasksNew($project: ID, $stateProject: ID, $assignees: [ID], $duedate: "
             "String, $first: Int, $skip: Int, $sort: String, $sortDirection: String) { "
             "getTasksNew(project: $project, stateProject: $stateProject, assignees: $assignees, "
             "duedate: $duedate, first: $first, skip: $skip, sort: $sort, sortDirection: "
             "$sortDirection) { ") +
         kTaskFields + " } }";
}

std::string set_task_mutation() {
  return std::string(
             "mutation SetTask($id: ID, $stateProject: ID, $name: String!, $project: ID, $color: "
             "String, $sprint: ID, $users: [ID!], $deadline: DateTime, $priority: Int, $tags: "
             "[ID], $parentTask: ID, $positionSection: Float, $positionAsignee: Float, "
             "$positionDuedate: Float, $length: LengthInput) { setTask(id: $id, stateProject: "
             "$stateProject, name: $name, project: $project, color: $color, sprint: $sprint, "
             "users: $users, deadline: $deadline, priority: $priority, tags: $tags, parentTask: "
             "$parentTask, positionSection: $positionSection, positionAsignee: $positionAsignee, "
             "positionDuedate: $positionDuedate, length: $length) { ") +
         kTaskFields + " } }";
}

std::string edi_task_mutation() {
  return std::string(
             "mutation EdiTask($id: ID!, $stateProject: ID, $name: String, $color: String, "
             "$project: ID, $newproject: ID, $users: [ID], $deadline: DateTime, $priority: Int, "
             "$positionSection: Float, $tags: [ID], $sprint: ID, $parentTask: ID) { ediTask(id: "
             "$id, stateProject: $stateProject, name: $name, color: $color, project: $project, "
             "newproject: $newproject, users: $users, deadline: $deadline, priority: $priority, "
             "positionSection: $positionSection, tags: $tags, sprint: $sprint, parentTask: "
             "$parentTask) { ") +
         kTaskFields + " } }";
}

namespace {

std::string read_schema() {
  std::ifstream in(std::string(BRISKLANE_SOURCE_DIR) + "/server/schema.graphql");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

Board::Board() {
  std::random_device rd;
  root_ = std::filesystem::temp_directory_path() /
          ("brisklane-tasks-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(root_);
  options_.data_dir = root_.string();
  db_ = store::open_sqlite((root_ / "board.db").string());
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
  domain::states::bind_resolvers(schema, subscriptions_);
  domain::tasks::bind_resolvers(schema, subscriptions_);
  gql::EngineOptions options;
  options.on_internal_error = [](std::string_view path, std::string_view what) {
    ADD_FAILURE() << "internal error at " << path << ": " << what;
  };
  engine_ = std::make_unique<gql::Engine>(schema, options);
}

Board::~Board() {
  for (auto id : subscriber_ids_) hub_->unsubscribe(id);
  engine_.reset();
  db_.reset();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

json Board::run(const std::string& user, const std::string& query, const json& variables) {
  domain::RequestContext ctx;
  ctx.services = services_.get();
  if (!user.empty()) ctx.user_id = user;
  return engine_->execute(gql::Request{query, "", variables.is_null() ? json::object() : variables},
                          &ctx);
}

json Board::data(const std::string& user, const std::string& query, const json& variables) {
  json r = run(user, query, variables);
  EXPECT_FALSE(r.contains("errors")) << r.dump();
  return r.value("data", json());
}

std::string Board::error(const std::string& user, const std::string& query,
                         const json& variables) {
  json r = run(user, query, variables);
  if (!r.contains("errors") || r["errors"].empty()) return "";
  return r["errors"][0].value("message", "");
}

std::string Board::user(const std::string& firstname) {
  domain::accounts::NewUser u;
  u.email = firstname + "-" + store::new_id() + "@example.test";
  u.firstname = firstname;
  u.lastname = "Tester";
  u.verified = true;
  return domain::accounts::insert_user(*db_, u);
}

std::string Board::team(const std::string& name, const std::string& owner,
                        const std::vector<std::string>& members) {
  std::string id = domain::accounts::create_team(*db_, name, owner);
  for (const auto& m : members) domain::accounts::add_team_member(*db_, id, m);
  return id;
}

std::string Board::space(const std::string& team, const std::string& name,
                         const std::string& author, const std::vector<std::string>& members) {
  std::string id = domain::accounts::create_project(*db_, team, name, author, false);
  for (const auto& m : members) domain::accounts::add_project_member(*db_, id, m);
  return id;
}

std::vector<std::string> Board::columns(const std::string& space) {
  std::vector<std::string> out;
  for (const auto& r : db_->query(
           "SELECT id FROM state_types WHERE project_id = ? ORDER BY position, rowid", {space}))
    out.push_back(store::text(r, "id"));
  return out;
}

std::unique_ptr<Board::Subscription> Board::subscribe(const std::string& user,
                                                      const std::string& query,
                                                      const json& variables) {
  auto sub = std::make_unique<Subscription>();
  sub->board_ = this;
  sub->ctx_.services = services_.get();
  sub->ctx_.user_id = user;
  sub->ctx_.over_websocket = true;
  sub->prepared_ = engine_->prepare(gql::Request{query, "", variables});
  if (!sub->prepared_.ok()) throw std::runtime_error(gql::errors_to_json(sub->prepared_.errors).dump());
  auto source = subscriptions_.at(sub->prepared_.root_field)(sub->ctx_, sub->prepared_.arguments);
  pubsub::Subscriber s;
  s.user_id = user;
  s.topic = source.topic;
  s.matches = source.matches;
  // Delivery waits until the publishing operation is over, as the service defers it.
  s.deliver = [queue = sub->queue_](const pubsub::Event& e) { queue->push_back(e.payload); };
  subscriber_ids_.push_back(hub_->subscribe(std::move(s)));
  return sub;
}

std::vector<json> Board::Subscription::events() {
  std::vector<json> out;
  while (!queue_->empty()) {
    out.push_back(board_->engine_->execute_event(prepared_, queue_->front(), &ctx_));
    queue_->pop_front();
  }
  return out;
}

}  // namespace brisklane::testing
