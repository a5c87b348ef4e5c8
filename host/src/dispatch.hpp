// Routes a page's command to its service after the capability check.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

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

// Shorthand for handlers that answer at once; an exception becomes the error reply.
Handler sync_handler(
    std::function<nlohmann::json(const nlohmann::json& args, const CallContext& caller)> fn);

}  // namespace app
