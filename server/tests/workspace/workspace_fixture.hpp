// An in-process service for the workspace tests: schema, engine and every resolver over a
// fresh SQLite database, with users, teams and spaces made directly in storage.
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

inline constexpr const char* kOrigin = "https://app.example.test";

class Workspace {
 public:
  Workspace();
  ~Workspace();

  // The whole response of one operation run as `user` ("" for a visitor).
  json run(const std::string& user, const std::string& query, const json& variables = {});
  // The data of an operation expected to succeed (fails the test otherwise).
  json data(const std::string& user, const std::string& query, const json& variables = {});
  // The first error message ("" when the operation did not fail).
  std::string error(const std::string& user, const std::string& query, const json& variables = {});

  std::string user(const std::string& firstname);
  // A team with `owner` as owner, the members, and a personal space for each.
  std::string team(const std::string& name, const std::string& owner,
                   const std::vector<std::string>& members = {});
  std::string space(const std::string& team, const std::string& name, const std::string& author,
                    const std::vector<std::string>& members = {});
  std::string personal_space(const std::string& team, const std::string& user);

  // The mail files written to the outbox so far, as text.
  std::vector<std::string> outbox() const;

  class Subscription {
   public:
    std::vector<json> events();

   private:
    friend class Workspace;
    Workspace* owner_ = nullptr;
    gql::Prepared prepared_;
    domain::RequestContext ctx_;
    std::shared_ptr<std::deque<json>> queue_ = std::make_shared<std::deque<json>>();
  };
  std::unique_ptr<Subscription> subscribe(const std::string& user, const std::string& query,
                                          const json& variables = json::object());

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
extern const char* const kTeamData;
extern const char* const kProjectData;
extern const char* const kUpdateTeam;
extern const char* const kAddUserTeam;
extern const char* const kRemoveUserTeam;
extern const char* const kLeaveTeam;
extern const char* const kConfigureWorkspace;
extern const char* const kSetProject;
extern const char* const kEdiProject;
extern const char* const kDelProject;
extern const char* const kUpdateSpacePosition;
extern const char* const kJoinProject;
extern const char* const kGetProjectBasic;
extern const char* const kGetProjects;
extern const char* const kSubTeam;
extern const char* const kSubProject;
extern const char* const kSubUser;

// Ids of the members in a `users { id }` selection.
std::vector<std::string> ids(const json& users);

}  // namespace brisklane::testing
