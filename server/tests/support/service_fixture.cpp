/*
 * Fixtures that run the service against a throwaway directory and database. RunningService starts
 * it on a loopback port chosen by the system, serving on a background thread. InProcessService
 * opens the application without a listener and runs GraphQL straight through its engine. Both
 * accept an optional callback that may change the options before the service is built, and both
 * remove their directory when destroyed. InProcessService also seeds users, teams and spaces
 * through the directory functions and reads mail from the data outbox. Its subscription events are
 * queued on publish and only executed when events() is called.
 */
#include "support/service_fixture.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "domain/directory/records.hpp"
#include "http/cookies.hpp"

namespace brisklane::testing {
namespace fs = std::filesystem;

namespace {
// Parent directories are created first; the temporary stream is flushed and closed at the end of
// the statement.
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An empty folder of this process's own under the temporary directory.
fs::path fresh_root() {
  // The process id plus a per-process counter keeps roots apart across parallel test processes and
  // across fixtures in one process; remove_all clears leftovers from an earlier process that had
  // the same id.
  static std::atomic<int> counter{0};
  fs::path root = fs::temp_directory_path() / ("brisklane-test-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(counter++));
  fs::remove_all(root);
  return root;
}
}  // namespace

RunningService::RunningService(std::function<void(config::Options&)> adjust) {
  root_ = fresh_root();
  write_file(root_ / "client" / "index.html", "<!doctype html><title>Brisklane</title>");
  write_file(root_ / "client" / "assets" / "index-abc123.js", "console.log('app')");
  write_file(root_ / "client" / "robots.txt", "User-agent: *");
  config::Options options;
  // Port 0 lets the system pick a free port, which start() returns.
  options.listen = "127.0.0.1:0";
  options.data_dir = (root_ / "data").string();
  options.database = database_.url();
  options.client_dir = (root_ / "client").string();
  options.log_level = "error";
  options.public_origin = "http://brisklane.test";
  // Runs after every default is set, so a test can override any of them.
  if (adjust) adjust(options);
  service_ = std::make_unique<app::Service>(options);
  port_ = service_->start();
  thread_ = std::thread([this] { service_->run(false); });
}

// service_ is used by the serving thread, so it is stopped and the thread joined before the
// service is destroyed; errors removing the root are ignored.
RunningService::~RunningService() {
  service_->stop();
  if (thread_.joinable()) thread_.join();
  service_.reset();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

// Keeps the file with the greatest name among those carrying the exact line "To: address" plus
// CRLF; empty when none match or there is no outbox.
std::string RunningService::latest_mail_to(const std::string& address) const {
  std::string newest_name, newest_text;
  fs::path outbox = root_ / "data" / "outbox";
  if (!fs::exists(outbox)) return {};
  for (const auto& entry : fs::directory_iterator(outbox)) {
    std::string text = read_file(entry.path());
    if (text.find("To: " + address + "\r\n") == std::string::npos) continue;
    // Names start with the second and an identifier that starts with the second too.
    if (entry.path().filename().string() > newest_name) {
      newest_name = entry.path().filename().string();
      newest_text = text;
    }
  }
  return newest_text;
}

// Opens a new database handle for each statement.
void RunningService::sql(const std::string& statement) const {
  open_database()->execute(statement);
}

std::unique_ptr<store::Database> RunningService::open_database() const {
  return database_.open(database_path().string());
}

InProcessService::InProcessService(std::function<void(config::Options&)> adjust)
    : root_(fresh_root()) {
  config::Options options;
  options.data_dir = (root_ / "data").string();
  options.database = database_.url();
  options.public_origin = kOrigin;
  if (adjust) adjust(options);
  service_ = std::make_unique<app::Service>(options);
  // Any internal error the application reports becomes a non-fatal gtest failure naming its path.
  app_ = &service_->open([](std::string_view path, std::string_view what) {
    ADD_FAILURE() << "internal error at " << path << ": " << what;
  });
}

InProcessService::~InProcessService() {
  // Subscribers are removed while the hub they live in still exists, before the service is
  // destroyed.
  for (auto id : subscriber_ids_) app_->services.hub.unsubscribe(id);
  service_.reset();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

json InProcessService::run(const std::string& user, const std::string& query,
                           const json& variables) {
  domain::RequestContext ctx = context_for(user);
  return run_in(ctx, query, variables);
}

domain::RequestContext InProcessService::context_for(const std::string& user) {
  domain::RequestContext ctx;
  ctx.services = &app_->services;
  ctx.origin = kOrigin;
  // An empty user leaves user_id unset, so the query runs anonymously.
  if (!user.empty()) ctx.user_id = user;
  return ctx;
}

json InProcessService::run_in(domain::RequestContext& ctx, const std::string& query,
                              const json& variables) {
  // Null variables are sent as an empty object, with no operation name.
  return app_->engine.execute(
      gql::Request{query, "", variables.is_null() ? json::object() : variables}, &ctx);
}

json InProcessService::data(const std::string& user, const std::string& query,
                            const json& variables) {
  json r = run(user, query, variables);
  // Records a non-fatal failure on errors but still returns data, or null when absent.
  EXPECT_FALSE(r.contains("errors")) << r.dump();
  return r.value("data", json());
}

json InProcessService::list(const std::string& user, const std::string& query,
                            const json& variables) {
  json r = run(user, query, variables);
  EXPECT_FALSE(r.contains("errors")) << r.dump();
  const json& data = r.value("data", json::object());
  // The value of the first member of data, e.g. {"teams": [...]} gives the array; null when data
  // is missing or empty.
  return data.empty() ? json() : data.begin().value();
}

std::string InProcessService::error(const std::string& user, const std::string& query,
                                    const json& variables) {
  json r = run(user, query, variables);
  // The first error's message, or empty when the result has no errors.
  if (!r.contains("errors") || r["errors"].empty()) return "";
  return r["errors"][0].value("message", "");
}

std::string InProcessService::user(const std::string& firstname) {
  domain::directory::NewUser u;
  // A fresh id in the address keeps repeated first names from colliding.
  u.email = firstname + "-" + store::new_id() + "@example.test";
  u.firstname = firstname;
  u.lastname = "Tester";
  u.verified = true;
  return domain::directory::insert_user(db(), u);
}

std::string InProcessService::team(const std::string& name, const std::string& owner,
                                   const std::vector<std::string>& members) {
  std::string id = domain::directory::create_team(db(), name, owner);
  for (const auto& m : members) domain::directory::add_team_member(db(), id, m);
  return id;
}

std::string InProcessService::space(const std::string& team, const std::string& name,
                                    const std::string& author,
                                    const std::vector<std::string>& members) {
  std::string id = domain::directory::create_project(db(), team, name, author, false);
  for (const auto& m : members) domain::directory::add_project_member(db(), id, m);
  return id;
}

void InProcessService::sql(const std::string& statement, const store::Params& params) {
  db().execute(statement, params);
}

// Files are sorted by path; a missing outbox gives an empty list through the error_code overload.
std::vector<std::string> InProcessService::outbox() const {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root_ / "data" / "outbox", ec))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  for (const auto& f : files) out.push_back(read_file(f));
  return out;
}

std::unique_ptr<InProcessService::Subscription> InProcessService::subscribe(
    const std::string& user, const std::string& query, const json& variables) {
  auto sub = std::make_unique<Subscription>();
  sub->app_ = app_;
  sub->ctx_.services = &app_->services;
  if (!user.empty()) sub->ctx_.user_id = user;
  sub->ctx_.over_websocket = true;
  // Preparation failures throw runtime_error carrying the errors as JSON; a root field with no
  // subscription handler throws FieldError.
  sub->prepared_ = app_->engine.prepare(gql::Request{query, "", variables});
  if (!sub->prepared_.ok())
    throw std::runtime_error(gql::errors_to_json(sub->prepared_.errors).dump());
  auto served = app_->subscriptions.find(sub->prepared_.root_field);
  if (served == app_->subscriptions.end()) throw gql::FieldError("Not implemented");
  auto source = served->second(sub->ctx_, sub->prepared_.arguments);
  pubsub::Subscriber s;
  s.user_id = user;
  s.topic = source.topic;
  s.matches = source.matches;
  // The service runs delivery after the publishing operation is over; so does this queue.
  s.deliver = [queue = sub->queue_](const pubsub::Delivery& d) {
    queue->push_back(d.event().payload);
  };
  subscriber_ids_.push_back(app_->services.hub.subscribe(std::move(s)));
  return sub;
}

// Drains the queue in arrival order, executing each payload against the prepared document and this
// subscription's context.
std::vector<json> InProcessService::Subscription::events() {
  std::vector<json> out;
  while (!queue_->empty()) {
    out.push_back(app_->engine.execute_event(prepared_, queue_->front(), &ctx_));
    queue_->pop_front();
  }
  return out;
}

// A non-array gives an empty list; items without an id contribute "".
std::vector<std::string> ids(const json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const auto& item : list) out.push_back(item.value("id", ""));
  return out;
}

std::vector<std::string> sorted_ids(const json& list) {
  std::vector<std::string> out = ids(list);
  std::sort(out.begin(), out.end());
  return out;
}

// For a mail containing "token=a%2Bb&x=1" and name "token", the value ends at the ampersand and
// decodes to "a+b"; a value may also end at CR, LF, space or the end of the text.
std::string link_parameter(const std::string& mail, const std::string& name) {
  auto at = mail.find(name + "=");
  if (at == std::string::npos) return {};
  at += name.size() + 1;
  auto end = mail.find_first_of("&\r\n ", at);
  return http::uri_decode_component(mail.substr(at, end - at));
}

std::string invitation_key(const std::string& mail) {
  // A space's link ends in the key (/signup/invite/<space>/<key>), as does the plain sign-up
  // link of a team invitation (/signup/user/i/<key>).
  for (const std::string prefix : {"/signup/user/i/", "/signup/invite/"}) {
    auto at = mail.find(prefix);
    if (at == std::string::npos) continue;
    auto end = mail.find_first_of("?\r\n ", at);
    std::string path = mail.substr(at, end - at);
    return http::uri_decode_component(path.substr(path.rfind('/') + 1));
  }
  return {};
}

}  // namespace brisklane::testing
