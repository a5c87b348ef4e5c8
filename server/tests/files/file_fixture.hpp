#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "storage/url_signing.hpp"
#include "support/client.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {

// A signed-up user with the team and personal space sign-up gave them.
struct Member {
  std::unique_ptr<Browser> browser;
  std::string id, team, space;

  json graphql(const std::string& query, const json& variables = json::object()) const {
    return browser->graphql(query, variables);
  }
  // The Cookie header a browser of this member sends.
  std::vector<std::pair<std::string, std::string>> cookies() const;
};

Member sign_up_member(const RunningService& service, const std::string& email,
                      const std::string& firstname);

// The first error message of a GraphQL answer ("" when none).
std::string first_error(const json& answer);

// The path and query of an address the service handed out (its origin dropped).
std::string target_of(const std::string& address);

// A signed upload address for the member, asked over GraphQL, as a request target.
std::string upload_target(const Member& member, const std::string& path, const std::string& type);

// PUT of `body` with the Content-Type header (none when `content_type` is null).
HttpResult put(const RunningService& service, const std::string& target, const std::string& body,
               const char* content_type);

// Uploads through a signed address and records the file with setFile; the new record.
json upload_file(const RunningService& service, const Member& member, const std::string& name,
                 const std::string& type, const std::string& body, const json& owner);

// The key the service signs with, read from its data folder.
storage::SigningKey service_key(const RunningService& service);

// Files in the service's folder of uploads still arriving.
std::size_t uploads_arriving(const RunningService& service);

}  // namespace brisklane::testing
