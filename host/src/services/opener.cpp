#include <gio/gio.h>

#include <stdexcept>

#include "services/desktop_services.hpp"

namespace app::services {

void launch_default_handler(const std::string& uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("could not open the address: " + message);
  }
}

void register_opener(Dispatcher& dispatcher) {
  dispatcher.add("plugin:opener|open_url",
                 sync_handler([](const nlohmann::json& args, const CallContext&) {
                   launch_default_handler(args.at("url").get<std::string>());
                   return nlohmann::json();
                 }));
}

}  // namespace app::services
