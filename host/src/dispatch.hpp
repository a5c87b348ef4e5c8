// Routes a page's command to its service after the capability check.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "capabilities.hpp"

namespace app {

// Answers the page exactly once: ok with a JSON result, or not ok with an error text.
using Reply = std::function<void(bool ok, const nlohmann::json& payload)>;
using Handler =
    std::function<void(const nlohmann::json& args, const CallContext& caller, Reply reply)>;

class Dispatcher {
 public:
  explicit Dispatcher(const CapabilityTable& table) : table_(table) {}

  void add(const std::string& command, Handler handler);
  // Refused calls reply with the refusal and run nothing. Granted commands without a
  // handler on this platform reply with a clear "not supported" error.
  void dispatch(const std::string& command, const nlohmann::json& args, const CallContext& caller,
                Reply reply) const;

 private:
  const CapabilityTable& table_;
  std::map<std::string, Handler> handlers_;
};

// A command call as the page's bridge posts it: {"id": <integer>, "cmd": "...", "args": {...}}.
struct PageCall {
  long long id = 0;
  std::string command;
  nlohmann::json args;  // as the page sent it; {} when the call has none
};

// Nullopt for a message that is not such a call: not JSON, nested too deeply, or without an
// integer id (the page then has nothing to wait for).
std::optional<PageCall> parse_page_call(std::string_view text);

// Shorthand for handlers that answer at once; an exception becomes the error reply.
Handler sync_handler(
    std::function<nlohmann::json(const nlohmann::json& args, const CallContext& caller)> fn);

}  // namespace app
