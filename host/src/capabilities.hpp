// The resolved permission table (fixed at build time) and the check run before every command.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "config.hpp"

namespace app {

// Who is calling: the label of the window and the address of the frame that sent the call.
struct CallContext {
  std::string window_label;
  std::string url;
};

struct Grant {
  std::string window_pattern;   // glob over labels ("meeting-*")
  std::string context_pattern;  // URL pattern of the page's origin
};

struct CapabilityTable {
  std::map<std::string, std::vector<Grant>> grants;  // by command name
};

struct Decision {
  bool allowed = false;
  std::string error;
};

// Every command the page may call, "plugin:<service>|<command>".
const std::vector<std::string>& granted_commands();

// Throws std::invalid_argument when a pattern does not parse.
CapabilityTable build_capabilities(const CapabilityConfig& config);

Decision authorise(const CapabilityTable& table, const std::string& command,
                   const CallContext& caller, const nlohmann::json& args);

}  // namespace app
