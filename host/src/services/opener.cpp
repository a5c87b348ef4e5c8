/*
 * Serves open_url by handing the address to GIO's default handler. outside_opener_scope is
 * registered as the command's scope check; it returns an empty string for an allowed address and a
 * reason otherwise.
 */
#include <gio/gio.h>

#include <stdexcept>

#include "services/desktop_services.hpp"
#include "url.hpp"

namespace app::services {
namespace {

// Web and mail addresses only: the browser or mail program opens them, nothing else.
std::string outside_opener_scope(const nlohmann::json& args) {
  std::string url = text_arg(args, "url");
  for (const char* allowed : {"https://*", "http://*", "mailto:*"})
    if (!url.empty() && glob_match(allowed, url)) return {};
  return "the url is outside the permitted scope of plugin:opener|open_url";
}

}  // namespace

void launch_default_handler(const std::string& uri) {
  GError* error = nullptr;
  // A failure becomes a runtime_error carrying GLib's message, read before the GError is freed.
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
                 }),
                 outside_opener_scope);
}

}  // namespace app::services
