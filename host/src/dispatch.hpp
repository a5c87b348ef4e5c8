// The page commands the host serves, each with its handler and the scope check of its
// arguments, and the routing of a page's call to them after the capability check.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capabilities.hpp"

namespace app {

// Answers the page exactly once: ok with a JSON result, or not ok with an error text.
using Reply = std::function<void(bool ok, const nlohmann::json& payload)>;
using Handler =
    std::function<void(const nlohmann::json& args, const CallContext& caller, Reply reply)>;

// Why a command's arguments fall outside what it may be asked to do; empty when they are in
// scope. Runs before the handler, on the page's arguments as sent.
using ScopeCheck = std::function<std::string(const nlohmann::json& args)>;

class Dispatcher {
 public:
  explicit Dispatcher(const CapabilityTable& table) : table_(table) {}

  // Serves `command` ("plugin:<service>|<command>") with `handler`; `scope`, when given,
  // limits the arguments it accepts. Registering a command is what grants it to the page.
  void add(const std::string& command, Handler handler, ScopeCheck scope = {});
  // The commands the page may call, in name order.
  std::vector<std::string> commands() const;
  // The check run before every call: the command is registered, the caller's window and page
  // are granted, and the arguments are in the command's scope.
  Decision authorise(const std::string& command, const CallContext& caller,
                     const nlohmann::json& args) const;
  // Refused calls reply with the refusal and run nothing.
  void dispatch(const std::string& command, const nlohmann::json& args, const CallContext& caller,
                Reply reply) const;

 private:
  struct Command {
    Handler handler;
    ScopeCheck scope;
  };
  const CapabilityTable& table_;
  std::map<std::string, Command> commands_;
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

// The text argument `key`, or empty when the arguments lack it or hold something else there.
std::string text_arg(const nlohmann::json& args, const char* key);

// Shorthand for handlers that answer at once; an exception becomes the error reply.
Handler sync_handler(
    std::function<nlohmann::json(const nlohmann::json& args, const CallContext& caller)> fn);

}  // namespace app
