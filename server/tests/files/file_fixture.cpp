/*
 * Helpers for file tests that talk to a running service over HTTP as a signed-up member.
 * sign_up_member registers through the client's sign-up document, then reads the team and first
 * space the account was given through the same browser session. An upload asks for a signed
 * address over GraphQL, PUTs the bytes to its path and records the file with setFile. Other
 * helpers read the service's signing key and count files waiting in its incoming folder.
 */
#include "file_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/client_documents.hpp"

namespace brisklane::testing {

namespace {

const char* const kSignUp = client_operation("SetUserBasic").c_str();
const char* const kSignedUpload = client_operation("SignedUploadURL").c_str();
const char* const kSetFile = client_operation("SetFile").c_str();

}  // namespace

// Joins the browser's access-token and user cookies into one header, separated by "; ", and leaves
// out any it doesn't hold; with neither, the header value is empty.
std::vector<std::pair<std::string, std::string>> Member::cookies() const {
  std::string header;
  for (const char* name : {"ws-access-token", "user"})
    if (auto value = browser->cookie(name))
      header += std::string(header.empty() ? "" : "; ") + name + "=" + *value;
  return {{"Cookie", header}};
}

Member sign_up_member(const RunningService& service, const std::string& email,
                      const std::string& firstname) {
  Member m;
  m.browser = std::make_unique<Browser>(service.port());
  json answer = m.browser->graphql(kSignUp, {{"firstname", firstname},
                                             {"lastname", "Tester"},
                                             {"email", email},
                                             {"password", "long enough secret"}});
  m.id = answer["data"]["setUserBasic"]["user"]["id"];
  // These reads go through the member's session, so they succeed only if sign-up left the browser
  // signed in.
  m.team = m.graphql("{ getTeam { id } }")["data"]["getTeam"]["id"];
  m.space = m.graphql("{ getProjects { id } }")["data"]["getProjects"][0]["id"];
  return m;
}

std::string first_error(const json& answer) {
  if (!answer.contains("errors") || answer["errors"].empty()) return {};
  // The message of the first error only; an error without a message gives "".
  return answer["errors"][0].value("message", "");
}

// Keeps everything from the first "/files/" on, so an address ending in /files/a/b?sig=x becomes
// /files/a/b?sig=x; an address without that segment comes back whole.
std::string target_of(const std::string& address) {
  auto at = address.find("/files/");
  return at == std::string::npos ? address : address.substr(at);
}

std::string upload_target(const Member& member, const std::string& path, const std::string& type) {
  json answer = member.graphql(kSignedUpload, {{"filename", path}, {"filetype", type}});
  EXPECT_EQ(first_error(answer), "") << path;
  // On an error, returns an empty target once the failure has been recorded.
  if (!first_error(answer).empty()) return {};
  return target_of(answer["data"]["signedUploadURL"]["original"]);
}

HttpResult put(const RunningService& service, const std::string& target, const std::string& body,
               const char* content_type) {
  std::vector<std::pair<std::string, std::string>> headers;
  if (content_type) headers.emplace_back("Content-Type", content_type);
  return http_request(service.port(), "PUT", target, body, headers);
}

json upload_file(const RunningService& service, const Member& member, const std::string& name,
                 const std::string& type, const std::string& body, const json& owner) {
  // One counter for every call in the process gives each upload its own code and path, e.g.
  // code-1, then code-2.
  static int counter = 0;
  std::string code = "code-" + std::to_string(++counter);
  // The same team/space/files/code path is sent as the upload filename and as setFile's location,
  // tying the stored bytes to the record.
  std::string path = member.team + "/" + member.space + "/files/" + code;
  HttpResult stored = put(service, upload_target(member, path, type), body, type.c_str());
  EXPECT_EQ(stored.status, 200u) << stored.body;
  json vars = {
      {"name", name}, {"code", code}, {"type", type}, {"size", body.size()}, {"location", path}};
  // Owner keys are merged last, so they can also replace any default variable.
  vars.update(owner);
  json answer = member.graphql(kSetFile, vars);
  EXPECT_EQ(first_error(answer), "");
  return answer["data"]["setFile"];
}

storage::SigningKey service_key(const RunningService& service) {
  // Zero-filled before the read, so a short key file leaves zeros at the end, which the gcount
  // check then reports.
  storage::SigningKey key{};
  std::ifstream in(service.root() / "data" / "storage.key", std::ios::binary);
  in.read(reinterpret_cast<char*>(key.data()), static_cast<std::streamsize>(key.size()));
  EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(key.size()));
  return key;
}

std::size_t uploads_arriving(const RunningService& service) {
  std::size_t n = 0;
  // Counts every entry in data/files/incoming, subfolders included.
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(service.root() / "data" / "files" / "incoming"))
    ++n;
  return n;
}

}  // namespace brisklane::testing
