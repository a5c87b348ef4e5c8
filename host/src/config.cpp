#include "config.hpp"

#include <algorithm>

#include "build_settings.hpp"
#include "url.hpp"

namespace app {

AppConfig default_config(const Overrides& overrides) {
  AppConfig c;
  c.product_name = "Brisklane";
  c.version = "3.1.54";
  c.identifier = "com.brisklane.org";
  c.dev_url = build::kDevUrl;
  c.service_url =
      overrides.service_url.empty() ? std::string(build::kServiceUrl) : overrides.service_url;
  c.frontend_dist = "../dist";
  c.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
             "icons/icon.ico"};
  WindowConfig main;
  main.label = "main";
  main.url = overrides.main_url.empty() ? std::string(build::kMainUrl) : overrides.main_url;
  main.title = "Brisklane";
  main.width = 1600.0;
  main.height = 900.0;
  c.windows.push_back(main);
  c.updater.endpoints = {build::kUpdateEndpoint};
  c.updater.pubkey = build::kUpdatePubkey;
  c.capabilities.own_origin = kOwnOrigin;
  c.capabilities.remote_patterns = {build::kTeamOriginPattern, build::kDevOriginPattern};
  // A main window on another http(s) address (a service on another port, a staging host)
  // gets the same grants as the built-in one; the host's own scheme is granted already. An
  // address that does not parse grants nothing and is refused when the window is created.
  auto& patterns = c.capabilities.remote_patterns;
  if (auto url = parse_url(main.url); url && (url->scheme == "http" || url->scheme == "https")) {
    std::string own = origin_pattern_of(*url);
    if (std::find(patterns.begin(), patterns.end(), own) == patterns.end()) patterns.push_back(own);
  }
  c.capabilities.window_patterns = {"main", "meeting-*"};
  return c;
}

}  // namespace app
