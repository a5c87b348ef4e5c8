/*
 * Registers the app service's commands, each answering with a fixed value computed once at
 * registration.
 */
#include "services/app_info.hpp"

namespace app::services {

void register_app_info(Dispatcher& dispatcher, const Context& context,
                       const std::string& framework_version) {
  const std::string version = to_string(context.package.version);
  const std::string name = context.package.name;
  const std::string identifier = context.config.identifier;
  // Each value is copied into its handler, so the locals above need not outlive registration. The
  // call's arguments are ignored.
  auto constant = [&](const char* command, nlohmann::json value) {
    dispatcher.add(command, sync_handler([value](const nlohmann::json&, const CallContext&) {
                     return value;
                   }));
  };
  constant("plugin:app|version", version);
  constant("plugin:app|name", name);
  constant("plugin:app|framework_version", framework_version);
  constant("plugin:app|identifier", identifier);
  // The program is a single file that the updater replaces in place.
  constant("plugin:app|bundle_type", "binary");
}

}  // namespace app::services
