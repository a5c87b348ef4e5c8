// The service's schema, engine and resolvers over a fresh SQLite database, with users,
// teams, spaces and the records under test written directly in storage.
#pragma once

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

class Reads {
 public:
  Reads();
  ~Reads();

  json run(const std::string& user, const std::string& query, const json& variables = {});
  // The root field's value of a query expected to succeed.
  json list(const std::string& user, const std::string& query, const json& variables = {});
  // The first error message ("" when the query did not fail).
  std::string error(const std::string& user, const std::string& query, const json& variables = {});

  std::string user(const std::string& firstname);
  std::string team(const std::string& name, const std::string& owner,
                   const std::vector<std::string>& members = {});
  std::string space(const std::string& team, const std::string& author,
                    const std::vector<std::string>& members = {});
  void sql(const std::string& statement, const store::Params& params = {});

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
};

// The start-up documents, with the selections the client sends.
namespace docs {
extern const char* const kPrivats;
extern const char* const kMessages;
extern const char* const kNotifications;
extern const char* const kWalls;
extern const char* const kFiles;
extern const char* const kFolders;
extern const char* const kEvents;
extern const char* const kMeetingrooms;
extern const char* const kVideocalls;
extern const char* const kAiConversations;
extern const char* const kAiMessages;
}  // namespace docs

// The ids of a list, in order.
std::vector<std::string> ids(const json& list);

}  // namespace brisklane::testing
