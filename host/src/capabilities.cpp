/*
 * Expands the configured window and origin patterns into grants and checks a caller against them.
 * Each window pattern is paired with each context pattern, so 2 windows and 3 origins give 6
 * grants; a call is allowed when any grant matches both its window label and its parsed URL.
 */
#include "capabilities.hpp"

#include <stdexcept>

#include "url.hpp"

namespace app {

CapabilityTable build_capabilities(const CapabilityConfig& config) {
  std::vector<std::string> contexts;
  if (!config.own_origin.empty()) contexts.push_back(config.own_origin + "/*");
  for (const auto& p : config.remote_patterns) contexts.push_back(p);
  for (const auto& p : contexts)
    if (!valid_url_pattern(p)) throw std::invalid_argument("invalid origin pattern: " + p);
  CapabilityTable table;
  for (const auto& window : config.window_patterns)
    for (const auto& context : contexts) table.grants.push_back({window, context});
  return table;
}

Decision authorise(const CapabilityTable& table, const std::string& command,
                   const CallContext& caller) {
  // A caller URL that does not parse matches no grant and is refused as coming from an unknown
  // origin.
  auto url = parse_url(caller.url);
  bool granted = false;
  for (const auto& g : table.grants) {
    if (glob_match(g.window_pattern, caller.window_label) && url &&
        url_matches_pattern(g.context_pattern, *url)) {
      granted = true;
      break;
    }
  }
  if (!granted)
    return {false, command + " not allowed: the command is not granted to window `" +
                       caller.window_label + "` at " +
                       (url ? origin_of(*url) : std::string("an unknown origin"))};
  return {true, {}};
}

}  // namespace app
