#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/graphql_app.hpp"
#include "app/service.hpp"
#include "config/options.hpp"
#include "store/database.hpp"
#include "support/test_database.hpp"

namespace brisklane::testing {

using json = nlohmann::ordered_json;

// Where links in mail from the in-process service point.
inline constexpr const char* kOrigin = "https://app.example.test";

// The whole service in this process on a free loopback port, over a fresh data folder and a
// small client folder (index.html, one hashed asset, robots.txt).
class RunningService {
 public:
  explicit RunningService(std::function<void(config::Options&)> adjust = {});
  ~RunningService();

  unsigned short port() const { return port_; }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path database_path() const { return root_ / "data" / "brisklane.db"; }
  // Text of the newest mail in the outbox for that address (empty when none).
  std::string latest_mail_to(const std::string& address) const;
  // Runs one SQL statement on the service's database from a second connection.
  void sql(const std::string& statement) const;
  // A second connection to the service's database.
  std::unique_ptr<store::Database> open_database() const;

 private:
  std::filesystem::path root_;
  TestDatabase database_;
  std::unique_ptr<app::Service> service_;
  std::thread thread_;
  unsigned short port_ = 0;
};

// The service's storage, engine and every resolver in this process, without the HTTP front:
// operations run straight on the engine as a given user, and users, teams and spaces are made
// directly in storage. A resolver's unexpected failure fails the running test.
class InProcessService {
 public:
  explicit InProcessService(std::function<void(config::Options&)> adjust = {});
  ~InProcessService();
  InProcessService(const InProcessService&) = delete;
  InProcessService& operator=(const InProcessService&) = delete;

  // The whole response ({"data", "errors"?}) of one operation run as `user` ("" for a visitor).
  json run(const std::string& user, const std::string& query, const json& variables = {});
  // As run(), in a request context the caller prepared (see context_for), which the operation
  // may change (a guest pass handed out).
  json run_in(domain::RequestContext& ctx, const std::string& query, const json& variables = {});
  domain::RequestContext context_for(const std::string& user);
  // The data of an operation expected to succeed (fails the test otherwise).
  json data(const std::string& user, const std::string& query, const json& variables = {});
  // The root field's value of an operation expected to succeed.
  json list(const std::string& user, const std::string& query, const json& variables = {});
  // The first error message ("" when the operation did not fail).
  std::string error(const std::string& user, const std::string& query, const json& variables = {});

  std::string user(const std::string& firstname);
  std::string team(const std::string& name, const std::string& owner,
                   const std::vector<std::string>& members = {});
  std::string space(const std::string& team, const std::string& name, const std::string& author,
                    const std::vector<std::string>& members = {});
  void sql(const std::string& statement, const store::Params& params = {});

  // The mail files written to the outbox so far, as text, in sending order.
  std::vector<std::string> outbox() const;

  // A live subscription of `user`; events() runs it over what was published since.
  class Subscription {
   public:
    std::vector<json> events();

   private:
    friend class InProcessService;
    app::GraphqlApp* app_ = nullptr;
    gql::Prepared prepared_;
    domain::RequestContext ctx_;
    std::shared_ptr<std::deque<json>> queue_ = std::make_shared<std::deque<json>>();
  };
  // Throws std::runtime_error when the document is invalid and gql::FieldError when the
  // subscription is refused.
  std::unique_ptr<Subscription> subscribe(const std::string& user, const std::string& query,
                                          const json& variables = json::object());

  store::Database& db() { return app_->services.db; }
  app::GraphqlApp& app() { return *app_; }

 private:
  std::filesystem::path root_;
  TestDatabase database_;
  std::unique_ptr<app::Service> service_;
  app::GraphqlApp* app_ = nullptr;
  std::vector<std::uint64_t> subscriber_ids_;
};

// The ids of a list, in order.
std::vector<std::string> ids(const json& list);
// The ids of a list, sorted (for sets such as a team's members).
std::vector<std::string> sorted_ids(const json& list);

// The value of `name=` in a link inside a mail, URI-decoded.
std::string link_parameter(const std::string& mail, const std::string& name);
// The last path segment of the sign-up link inside an invitation mail: the invitation key when
// the invitee has no account yet ("" when the mail has no such link).
std::string invitation_key(const std::string& mail);

}  // namespace brisklane::testing
