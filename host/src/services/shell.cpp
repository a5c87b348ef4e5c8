#include <regex>

#include "services/desktop_services.hpp"

namespace app::services {
namespace {

// Only addresses a default handler opens as such; never a program or a local path.
std::string outside_shell_scope(const nlohmann::json& args) {
  static const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  std::string path = text_arg(args, "path");
  // A full match: a trailing line break must not slip past the pattern.
  if (!path.empty() && std::regex_match(path, pattern)) return {};
  return "the path is outside the permitted scope of plugin:shell|open";
}

}  // namespace

void register_shell(Dispatcher& dispatcher) {
  dispatcher.add("plugin:shell|open",
                 sync_handler([](const nlohmann::json& args, const CallContext&) {
                   launch_default_handler(args.at("path").get<std::string>());
                   return nlohmann::json();
                 }),
                 outside_shell_scope);
}

}  // namespace app::services
