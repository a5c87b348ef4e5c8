/*
 * Registers the event commands. listen and unlisten only do bookkeeping for the page's bridge.
 * emit and emit_to pass an event name and payload to platform::emit, with an empty target or with
 * one window's label.
 */
#include <atomic>
#include <stdexcept>

#include "platform/platform.hpp"
#include "services/desktop_services.hpp"

namespace app::services {

void register_events(Dispatcher& dispatcher) {
  // Listening happens in the page's bridge; the host only hands out handler ids.
  static std::atomic<long long> next_listener{1};
  dispatcher.add("plugin:event|listen", sync_handler([](const nlohmann::json&, const CallContext&) {
                   return nlohmann::json(next_listener++);
                 }));
  dispatcher.add(
      "plugin:event|unlisten",
      sync_handler([](const nlohmann::json&, const CallContext&) { return nlohmann::json(); }));
  // Throws unless "event" is a non-empty string. Both emit commands send a missing payload as
  // null.
  auto event_name = [](const nlohmann::json& args) {
    if (!args.contains("event") || !args["event"].is_string() ||
        args["event"].get<std::string>().empty())
      throw std::runtime_error("an event name is required");
    return args["event"].get<std::string>();
  };
  dispatcher.add("plugin:event|emit",
                 sync_handler([event_name](const nlohmann::json& args, const CallContext&) {
                   platform::emit("", event_name(args),
                                  args.contains("payload") ? args["payload"] : nlohmann::json());
                   return nlohmann::json();
                 }));
  dispatcher.add("plugin:event|emit_to",
                 sync_handler([event_name](const nlohmann::json& args, const CallContext&) {
                   std::string target;
                   // The target may be a plain label or an object with a string "label". Any other
                   // form leaves it empty, which is refused below.
                   if (auto t = args.find("target"); t != args.end()) {
                     if (t->is_string()) target = t->get<std::string>();
                     if (t->is_object() && t->contains("label") && (*t)["label"].is_string())
                       target = (*t)["label"].get<std::string>();
                   }
                   // An unknown or empty label is refused before emitting, and the error names it.
                   if (target.empty() || !platform::has_window(target))
                     throw std::runtime_error("no window with the label `" + target + "`");
                   platform::emit(target, event_name(args),
                                  args.contains("payload") ? args["payload"] : nlohmann::json());
                   return nlohmann::json();
                 }));
}

}  // namespace app::services
