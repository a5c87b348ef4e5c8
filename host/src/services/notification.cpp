/*
 * Serves the notification commands through libnotify. The three permission commands always report
 * granted, and notify shows one desktop notification built from title, body and icon strings.
 */
#include <libnotify/notify.h>

#include <stdexcept>

#include "services/desktop_services.hpp"

namespace app::services {
namespace {

// A missing or non-string field reads as an empty string, which callers treat as absent.
std::string text_field(const nlohmann::json& options, const char* key) {
  auto it = options.find(key);
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void register_notification(Dispatcher& dispatcher, const Context& context) {
  // Copied into the notify handler, which gives it to libnotify as the application name on first
  // use.
  std::string app_name = context.config.product_name;
  // The desktop's notification service needs no permission prompt: the user configures it.
  dispatcher.add(
      "plugin:notification|is_permission_granted",
      sync_handler([](const nlohmann::json&, const CallContext&) { return nlohmann::json(true); }));
  dispatcher.add("plugin:notification|request_permission",
                 sync_handler([](const nlohmann::json&, const CallContext&) {
                   return nlohmann::json("granted");
                 }));
  dispatcher.add("plugin:notification|permission_state",
                 sync_handler([](const nlohmann::json&, const CallContext&) {
                   return nlohmann::json("granted");
                 }));
  dispatcher.add("plugin:notification|notify",
                 sync_handler([app_name](const nlohmann::json& args, const CallContext&) {
                   // Accepts either {options: {...}} or the options object itself as the
                   // arguments.
                   const nlohmann::json options = args.contains("options") ? args["options"] : args;
                   if (!options.is_object())
                     throw std::runtime_error("notification options must be an object");
                   std::string title = text_field(options, "title");
                   if (title.empty()) throw std::runtime_error("a notification needs a title");
                   // libnotify is initialised lazily, on the first notification, and only counts
                   // as started once init succeeds. A failed init lets the next call try again.
                   if (!notify_is_initted() && !notify_init(app_name.c_str()))
                     throw std::runtime_error("the desktop notification service is unavailable");
                   std::string body = text_field(options, "body");
                   std::string icon = text_field(options, "icon");
                   // An empty body or icon is passed as null, so the notification has none rather
                   // than an empty one.
                   NotifyNotification* n =
                       notify_notification_new(title.c_str(), body.empty() ? nullptr : body.c_str(),
                                               icon.empty() ? nullptr : icon.c_str());
                   GError* error = nullptr;
                   gboolean shown = notify_notification_show(n, &error);
                   // The reference is dropped right after showing, on success or failure.
                   g_object_unref(n);
                   if (!shown) {
                     // The message is read before the GError is freed. A failure with no GError
                     // still reports "unknown error".
                     std::string message = error ? error->message : "unknown error";
                     g_clear_error(&error);
                     throw std::runtime_error("the notification could not be shown: " + message);
                   }
                   return nlohmann::json();
                 }));
}

}  // namespace app::services
