// A team with a space, a task, a private conversation and a meeting room; a colleague left
// out of the space; a stranger in a team of her own. Calls run on a real Janus child process.
#pragma once

#include <cstdint>
#include <string>

#include "support/service_fixture.hpp"

namespace brisklane::testing {

class MeetingTeam : public InProcessService {
 public:
  MeetingTeam();

  std::string ada, bob;  // space members
  std::string carl;      // in the team, not in the space
  std::string eve;       // another team
  std::string acme, launch, task, privat, room, eves_team;

  // joinVideocall as `user` with the one chat argument given: the whole response.
  json join(const std::string& user, const json& vars);
  // The call of a successful join.
  json joined(const std::string& user, const json& vars);
  json leave(const std::string& user, const std::string& call);
};

const std::string& op(const char* name);

// Janus asked directly over its HTTP API, as anyone on the machine could.
class JanusDirect {
 public:
  explicit JanusDirect(const std::filesystem::path& data_dir);
  // A session (with the VideoRoom plugin attached) opened with `token`; false when Janus refuses.
  bool open(const std::string& token);
  // One VideoRoom request on the open handle: the plugin's data, or Janus's error. Requests
  // the plugin answers later (join, for one) wait, a bounded while, for that answer.
  json send(const json& body);
  // The room's participants, asked with a fresh session of `token`.
  json participants(std::uint64_t room, const std::string& token);

 private:
  json post(const std::string& url, json body);
  // The session's next event, by long poll, or null when none came within `limit_ms`.
  json next_event(long limit_ms);
  std::string base_;
  std::string session_url_;
  std::string handle_url_;
  std::string token_;
};

}  // namespace brisklane::testing
