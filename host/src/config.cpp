#include "config.hpp"

#include "build_settings.hpp"

namespace app {

AppConfig default_config(const std::string& main_url_override) {
  AppConfig c;
  c.product_name = "Brisklane";
  c.version = "3.1.54";
  c.identifier = "com.brisklane.org";
  c.dev_url = build::kDevUrl;
  c.frontend_dist = "../dist";
  c.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
             "icons/icon.ico"};
  WindowConfig main;
  main.label = "main";
  main.url = main_url_override.empty() ? std::string(build::kMainUrl) : main_url_override;
  main.title = "Brisklane";
  main.width = 1600.0;
  main.height = 900.0;
  c.windows.push_back(main);
  c.updater.endpoints = {build::kUpdateEndpoint};
  c.updater.pubkey = build::kUpdatePubkey;
  c.capabilities.own_origin = kOwnOrigin;
  c.capabilities.remote_patterns = {build::kTeamOriginPattern, build::kDevOriginPattern};
  c.capabilities.window_patterns = {"main", "meeting-*"};
  return c;
}

}  // namespace app
