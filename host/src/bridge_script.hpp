// Scripts the host puts into every page before the page's own scripts run.
#pragma once

#include <string>

namespace app {

// The isolated script world that alone holds the `brisklane` message handler. Page scripts
// and frames never see it; only the relay below, injected into the top frame, posts to it.
inline constexpr const char* kBridgeWorld = "brisklane-bridge";
inline constexpr const char* kMessageHandler = "brisklane";

// Page world: the bridge object, both link-click interceptors and the notification API; on pages
// of the host's own scheme also the service's address and the session's document.cookie.
std::string page_script(const std::string& window_label, const std::string& service_url);
// Bridge world: hands the page's calls to the message handler.
std::string relay_script();
// Answer for call `id`, evaluated in the page world.
std::string settle_script(long long id, bool ok, const std::string& payload_json);
std::string emit_script(const std::string& event, const std::string& payload_json);

}  // namespace app
