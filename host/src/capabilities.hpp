// Which windows and pages may call the host (fixed at build time), and the check run before
// every command. Which commands exist, and the scope of their arguments, is the dispatcher's:
// a command is granted only where it is registered with its handler.
#pragma once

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
  std::vector<Grant> grants;  // each window pattern with each page pattern
};

struct Decision {
  bool allowed = false;
  std::string error;
};

// Throws std::invalid_argument when a pattern does not parse.
CapabilityTable build_capabilities(const CapabilityConfig& config);

// Whether the caller's window and page are granted the page commands; the refusal names
// `command`, the window and the page's origin.
Decision authorise(const CapabilityTable& table, const std::string& command,
                   const CallContext& caller);

}  // namespace app
