/*
 * Registers the page's window commands with the dispatcher: listing windows, reading window
 * properties, toggling maximize, creating windows, and setting or checking launcher badges and
 * overlay icons. Each handler is built with sync_handler and reports bad input by throwing
 * std::runtime_error. Commands that act on one window first resolve it through target_label, so an
 * unknown label fails before any platform call. Window creation reads its options through the
 * typed field reader and resolves a leading-slash address against the calling page's origin.
 */
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "platform/platform.hpp"
#include "services/badge.hpp"
#include "services/desktop_services.hpp"
#include "url.hpp"

namespace app::services {
namespace {

std::string resolve_against(const std::string& address, const std::string& page_url) {
  if (address.rfind("/", 0) != 0 || address.rfind("//", 0) == 0) return address;
  auto page = parse_url(page_url);
  // A relative address cannot be resolved when the caller's page address does not parse, so this
  // throws instead of guessing.
  if (!page)
    throw std::runtime_error("a relative window address needs a page address to resolve against");
  return origin_of(*page) + address;
}

// Reads one typed option. A missing or null key yields `fallback`, while a present value of the
// wrong JSON type throws a message naming the key and the expected `kind`.
template <typename T>
T field(const nlohmann::json& o, const char* key, T fallback, const char* kind) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string())
      throw std::runtime_error(std::string("window option `") + key + "` must be " + kind);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean())
      throw std::runtime_error(std::string("window option `") + key + "` must be " + kind);
  } else {
    if (!it->is_number())
      throw std::runtime_error(std::string("window option `") + key + "` must be " + kind);
  }
  // The type has already been checked, so this conversion cannot fail on type. For double, an
  // integer JSON value such as 800 converts to 800.0.
  return it->get<T>();
}

platform::WindowOptions window_options(const nlohmann::json& args, const CallContext& caller) {
  // The options may be nested under "options" or be the arguments object itself.
  const nlohmann::json& o = args.contains("options") ? args.at("options") : args;
  if (!o.is_object()) throw std::runtime_error("window options must be an object");
  platform::WindowOptions w;
  w.label = field<std::string>(o, "label", "", "text");
  // The default "/" resolves to the root of the caller's origin when no url is given.
  w.url = resolve_against(field<std::string>(o, "url", "/", "text"), caller.url);
  w.title = field<std::string>(o, "title", "", "text");
  w.width = field<double>(o, "width", 800.0, "a number");
  w.height = field<double>(o, "height", 600.0, "a number");
  w.focus = field<bool>(o, "focus", true, "true or false");
  w.visible = field<bool>(o, "visible", true, "true or false");
  // The check is written in negated form so that a NaN size also fails, because every comparison
  // with NaN is false. Both bounds are exclusive: 0 and 100000 are rejected.
  if (!(w.width > 0 && w.height > 0 && w.width < 100000 && w.height < 100000))
    throw std::runtime_error("window width and height must be positive");
  return w;
}

std::string target_label(const nlohmann::json& args, const CallContext& caller) {
  // A label that is present but not a string is silently ignored, and the caller's own window is
  // targeted.
  std::string label = args.contains("label") && args["label"].is_string()
                          ? args["label"].get<std::string>()
                          : caller.window_label;
  if (!platform::has_window(label))
    throw std::runtime_error("no window with the label `" + label + "`");
  return label;
}

// Null and 0 both yield nullopt, which clears the badge. For example 3 or 3.0 gives 3, while 2.5,
// -1, text, and values above 9.0e15 throw.
std::optional<int64_t> badge_count(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_number() || value.get<double>() < 0 ||
      std::floor(value.get<double>()) != value.get<double>() || value.get<double>() > 9.0e15)
    throw std::runtime_error("the badge count must be a whole number of zero or more, or null");
  // Reached only for whole non-negative numbers within the bound, so the integer read keeps the
  // exact value.
  int64_t count = value.get<int64_t>();
  if (count == 0) return std::nullopt;
  return count;
}

}  // namespace

void register_windows(Dispatcher& dispatcher, const Context& context) {
  // The launcher badge is keyed by the app's desktop entry name, not by a window, so every window
  // shares one badge.
  std::string desktop_id = context.config.identifier + ".desktop";
  // One handler object is registered under both the window and webview command names.
  auto labels = sync_handler([](const nlohmann::json&, const CallContext&) {
    return nlohmann::json(platform::window_labels());
  });
  dispatcher.add("plugin:window|get_all_windows", labels);
  dispatcher.add("plugin:webview|get_all_webviews", labels);

  // Each query name becomes its own "plugin:window|<name>" command that forwards the name and raw
  // arguments to platform::window_query.
  for (const char* query : {"title",
                            "scale_factor",
                            "inner_size",
                            "outer_size",
                            "inner_position",
                            "outer_position",
                            "is_fullscreen",
                            "is_minimized",
                            "is_maximized",
                            "is_always_on_top",
                            "is_focused",
                            "is_decorated",
                            "is_resizable",
                            "is_maximizable",
                            "is_minimizable",
                            "is_closable",
                            "is_visible",
                            "is_enabled",
                            "theme",
                            "current_monitor",
                            "primary_monitor",
                            "available_monitors",
                            "monitor_from_point",
                            "cursor_position"}) {
    // The name is copied into a std::string so that each lambda owns its own name.
    std::string name = query;
    dispatcher.add("plugin:window|" + name,
                   sync_handler([name](const nlohmann::json& args, const CallContext& caller) {
                     return platform::window_query(target_label(args, caller), name, args);
                   }));
  }
  dispatcher.add("plugin:window|internal_toggle_maximize",
                 sync_handler([](const nlohmann::json& args, const CallContext& caller) {
                   platform::toggle_maximize(target_label(args, caller));
                   return nlohmann::json();
                 }));

  auto create = sync_handler([](const nlohmann::json& args, const CallContext& caller) {
    platform::create_window(window_options(args, caller));
    return nlohmann::json();
  });
  dispatcher.add("plugin:webview|create_webview_window", create);
  dispatcher.add("plugin:window|create", create);

  dispatcher.add("plugin:window|set_badge_count",
                 sync_handler([desktop_id](const nlohmann::json& args, const CallContext& caller) {
                   // This call only checks that the window exists. The badge itself applies
                   // app-wide through desktop_id.
                   target_label(args, caller);
                   set_launcher_badge(
                       desktop_id,
                       badge_count(args.contains("value") ? args["value"] : nlohmann::json()));
                   return nlohmann::json();
                 }));
  // Linux docks draw numbers only: a numeric label becomes the count.
  dispatcher.add("plugin:window|set_badge_label",
                 sync_handler([desktop_id](const nlohmann::json& args, const CallContext& caller) {
                   target_label(args, caller);
                   nlohmann::json value = args.contains("value") ? args["value"] : nlohmann::json();
                   if (value.is_null()) {
                     set_launcher_badge(desktop_id, std::nullopt);
                     return nlohmann::json();
                   }
                   if (!value.is_string())
                     throw std::runtime_error("the badge label must be text or null");
                   std::string text = value.get<std::string>();
                   char* end = nullptr;
                   // Empty text maps to -1 so that it fails the check below. For example "12"
                   // gives 12; "12a" stops at 'a' and is rejected; "0" clears the badge.
                   long long n = text.empty() ? -1 : std::strtoll(text.c_str(), &end, 10);
                   if (n < 0 || *end != '\0')
                     throw std::runtime_error(
                         "badge labels other than numbers are not supported on this platform");
                   set_launcher_badge(desktop_id,
                                      n == 0 ? std::nullopt : std::optional<int64_t>(n));
                   return nlohmann::json();
                 }));
  // Overlay icons belong to the Windows taskbar; Linux has nothing to draw them on.
  dispatcher.add("plugin:window|set_overlay_icon",
                 sync_handler([](const nlohmann::json& args, const CallContext& caller) {
                   target_label(args, caller);
                   nlohmann::json value = args.contains("value") ? args["value"] : nlohmann::json();
                   // Only the value's shape is checked. The command always returns null.
                   if (!value.is_null() && !value.is_array())
                     throw std::runtime_error("the overlay icon must be PNG bytes or null");
                   return nlohmann::json();
                 }));
}

}  // namespace app::services
