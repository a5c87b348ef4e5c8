// An in-process service for the board's tests: schema, engine and resolvers over a fresh
// SQLite database, with users, teams and spaces made directly in storage.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "auth/sessions.hpp"
#include "config/options.hpp"
#include "domain/context.hpp"
#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"
#include "mail/mailer.hpp"
#include "pubsub/hub.hpp"
#include "store/database.hpp"

namespace brisklane::testing {

using json = nlohmann::ordered_json;

class Board {
 public:
  Board();
  ~Board();

  // The whole response ({"data", "errors"?}) of one operation run as `user`.
  json run(const std::string& user, const std::string& query, const json& variables = {});
  // The data of an operation expected to succeed (fails the test otherwise).
  json data(const std::string& user, const std::string& query, const json& variables = {});
  // The first error message of an operation expected to fail ("" when it did not fail).
  std::string error(const std::string& user, const std::string& query,
                    const json& variables = {});

  std::string user(const std::string& firstname);
  std::string team(const std::string& name, const std::string& owner,
                   const std::vector<std::string>& members = {});
  std::string space(const std::string& team, const std::string& name, const std::string& author,
                    const std::vector<std::string>& members = {});
  std::vector<std::string> columns(const std::string& space);

  // A live subscription of `user`; events() runs it over what was published since.
  class Subscription {
   public:
    std::vector<json> events();

   private:
    friend class Board;
    Board* board_ = nullptr;
    gql::Prepared prepared_;
    domain::RequestContext ctx_;
    std::shared_ptr<std::deque<json>> queue_ = std::make_shared<std::deque<json>>();
  };
  // Throws gql::FieldError when the subscription is refused.
  std::unique_ptr<Subscription> subscribe(const std::string& user, const std::string& query,
                                          const json& variables);

  store::Database& db() { return *db_; }

 private:
  std::filesystem::path root_;
  config::Options options_;
  std::unique_ptr<store::Database> db_;
  std::unique_ptr<auth::Sessions> sessions_;
  std::unique_ptr<mail::Mailer> mailer_;
  std::unique_ptr<pubsub::Hub> hub_;
  std::unique_ptr<domain::Services> services_;
  domain::SubscriptionRegistry subscriptions_;
  std::unique_ptr<gql::Engine> engine_;
  std::vector<std::uint64_t> subscriber_ids_;
};

// Operation documents as the client sends them.
extern const char* const kTaskFields;
std::string tasks_query();  // GetTasksNew with every argument
std::string set_task_mutation();
std::string edi_task_mutation();

}  // namespace brisklane::testing
