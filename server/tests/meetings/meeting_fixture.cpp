/*
 * Builds the world the meeting tests share and reaches Janus directly over its HTTP API.
 * MeetingTeam's constructor creates four users, two teams, a space, a task and a private chat with
 * Ada and Bob, and a meeting room opened by Ada; the task and private chat are written straight to
 * the database. JanusDirect reads Janus's port from the service's data directory; open then
 * creates a session and attaches the VideoRoom plugin, and send posts on that handle and follows
 * the session's long poll until the plugin answers. The token passed to open goes with each later
 * request of that object.
 */
#include "meeting_fixture.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/client_documents.hpp"

namespace brisklane::testing {

const std::string& op(const char* name) {
  return client_operation(name);
}

MeetingTeam::MeetingTeam() {
  ada = user("Ada");
  bob = user("Bob");
  carl = user("Carl");
  eve = user("Eve");
  acme = team("Acme", ada, {bob, carl});
  eves_team = team("Elsewhere", eve);
  launch = space(acme, "Launch", ada, {bob});
  // The task and private chat are inserted with SQL, not through operations, and share one
  // timestamp for created and updated.
  task = store::new_id();
  std::string now = store::iso_now();
  sql("INSERT INTO tasks (id, project_id, name, created_at, updated_at) VALUES (?, ?, 'Rocket', "
      "?, ?)",
      {task, launch, now, now});
  privat = store::new_id();
  sql("INSERT INTO privats (id, team_id, created_at) VALUES (?, ?, ?)", {privat, acme, now});
  // Only Ada and Bob belong to the private chat.
  sql("INSERT INTO privat_members (privat_id, user_id) VALUES (?, ?), (?, ?)",
      {privat, ada, privat, bob});
  // The room's id is given in the request; the id the service returns is the one kept.
  room =
      data(ada, op("InitiateMeetingroom"),
           {{"id", "cstandup0000000000000000a"}, {"project", launch}})["initiateMeetingroom"]["id"];
}

json MeetingTeam::join(const std::string& user, const json& vars) {
  return run(user, op("JoinVideocall"), vars);
}

// Unlike join, which returns the whole response, errors included, this takes only the
// joinVideocall field from data's result.
json MeetingTeam::joined(const std::string& user, const json& vars) {
  return data(user, op("JoinVideocall"), vars)["joinVideocall"];
}

json MeetingTeam::leave(const std::string& user, const std::string& call) {
  return run(user, op("LeaveVideocall"), {{"videocall", call}});
}

namespace {

// libcurl write callback: appends each chunk to the std::string given as WRITEDATA and returns the
// full size, telling curl the chunk was taken.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

}  // namespace

JanusDirect::JanusDirect(const std::filesystem::path& data_dir) {
  std::ifstream file(data_dir / "janus" / "janus.transport.http.jcfg");
  std::stringstream text;
  text << file.rdbuf();
  std::smatch port;
  std::string config = text.str();
  EXPECT_TRUE(std::regex_search(config, port, std::regex("port = (\\d+)"))) << config;
  base_ = "http://127.0.0.1:" + port[1].str() + "/janus";
}

json JanusDirect::post(const std::string& url, json body) {
  // Each request carries a transaction and, once open has stored one, the token.
  body["transaction"] = "t";
  if (!token_.empty()) body["token"] = token_;
  std::string payload = body.dump(), answer;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, payload.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
  curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  // With exceptions turned off, an empty or broken answer gives a discarded value instead of
  // throwing.
  return json::parse(answer, nullptr, false);
}

bool JanusDirect::open(const std::string& token) {
  // The token is stored first so both the create and the attach carry it; each returned id extends
  // the URL, base_/session and then base_/session/handle.
  token_ = token;
  json session = post(base_, {{"janus", "create"}});
  if (session.value("janus", "") != "success") return false;
  session_url_ = base_ + "/" + std::to_string(session["data"]["id"].get<std::uint64_t>());
  json handle = post(session_url_, {{"janus", "attach"}, {"plugin", "janus.plugin.videoroom"}});
  if (handle.value("janus", "") != "success") return false;
  handle_url_ = session_url_ + "/" + std::to_string(handle["data"]["id"].get<std::uint64_t>());
  return true;
}

json JanusDirect::next_event(long limit_ms) {
  CURL* curl = curl_easy_init();
  char* token = curl_easy_escape(curl, token_.c_str(), static_cast<int>(token_.size()));
  // A GET on the session URL with maxev=1 asks for at most one event; the token goes escaped in
  // the query because a GET has no body.
  std::string url = session_url_ + "?maxev=1&token=" + token, answer;
  curl_free(token);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  // The curl timeout bounds the long poll at limit_ms.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limit_ms);
  curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return json::parse(answer, nullptr, false);
}

json JanusDirect::send(const json& body) {
  json answer = post(handle_url_, {{"janus", "message"}, {"body", body}});
  // Janus acknowledges at once and hands the plugin's answer to the session's long poll.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The 10-second deadline covers all the polls together: each poll waits only for the time that
  // remains.
  while (answer.value("janus", "") == "ack" || answer.value("janus", "") == "keepalive" ||
         (answer.value("janus", "") == "event" && !answer.contains("plugindata"))) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    json event = next_event(left);
    // An empty or unreadable poll ends the wait, and answer keeps the last reply.
    if (event.is_discarded() || event.is_null()) break;
    answer = event;
  }
  // Plugin replies come wrapped in plugindata and only the inner data is returned; a reply without
  // it comes back whole.
  if (answer.contains("plugindata")) return answer["plugindata"]["data"];
  return answer;
}

json JanusDirect::participants(std::uint64_t room, const std::string& token) {
  // Works on a copy so the listing uses a session of `token` and leaves this object's session,
  // handle and token as they were.
  JanusDirect other = *this;
  // Null when Janus refuses the token, and null too when the reply has no participants.
  if (!other.open(token)) return nullptr;
  return other.send({{"request", "listparticipants"}, {"room", room}})
      .value("participants", json());
}

}  // namespace brisklane::testing
