// The host's compiled-in application configuration.
#pragma once

#include <string>
#include <vector>

namespace app {

struct WindowConfig {
  std::string label;
  std::string url;
  std::string title;
  double width = 800;
  double height = 600;
  bool focus = true;
  bool visible = true;
};

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey;  // Base64 of the two-line minisign public key text
  std::string windows_install_mode = "passive";
};

struct CapabilityConfig {
  std::string own_origin;  // e.g. "brisklane-app://localhost"
  std::vector<std::string> remote_patterns;
  std::vector<std::string> window_patterns;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string dev_url;
  std::string frontend_dist;
  std::vector<std::string> icons;
  std::vector<WindowConfig> windows;
  UpdaterConfig updater;
  CapabilityConfig capabilities;
};

inline constexpr const char* kAppScheme = "brisklane-app";
inline constexpr const char* kOwnOrigin = "brisklane-app://localhost";

// The built-in configuration. `main_url_override` (when not empty) replaces the main
// window's address, which lets tests and local runs point the host elsewhere.
AppConfig default_config(const std::string& main_url_override = {});

}  // namespace app
