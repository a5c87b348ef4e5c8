#include "services/desktop_services.hpp"

namespace app::services {

void register_shell(Dispatcher& dispatcher) {
  dispatcher.add("plugin:shell|open",
                 sync_handler([](const nlohmann::json& args, const CallContext&) {
                   launch_default_handler(args.at("path").get<std::string>());
                   return nlohmann::json();
                 }));
}

}  // namespace app::services
