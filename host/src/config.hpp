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
  // The platform service that pages of the embedded client talk to, through the host.
  std::string service_url;
  std::string frontend_dist;
  std::vector<std::string> icons;
  std::vector<WindowConfig> windows;
  UpdaterConfig updater;
  CapabilityConfig capabilities;
};

inline constexpr const char* kAppScheme = "brisklane-app";
inline constexpr const char* kOwnOrigin = "brisklane-app://localhost";

// Start-time replacements of built-in addresses (empty: keep the built-in one), which let tests
// and local runs point the host elsewhere.
struct Overrides {
  std::string main_url;     // the main window's address
  std::string service_url;  // the service behind the embedded client
};

// The built-in configuration with the overrides applied. The main window's own origin is
// granted the page commands too: the host trusts the address it was told to open.
AppConfig default_config(const Overrides& overrides = {});

}  // namespace app
