#include "capabilities.hpp"

#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>

#include "url.hpp"

namespace app {
namespace {

void add(std::vector<std::string>& out, const std::string& service,
         std::initializer_list<const char*> commands) {
  for (const char* c : commands) out.push_back("plugin:" + service + "|" + c);
}

std::vector<std::string> make_commands() {
  std::vector<std::string> c;
  add(c, "app",
      {"version", "name", "framework_version", "identifier", "bundle_type", "register_listener",
       "remove_listener"});
  add(c, "event", {"listen", "unlisten", "emit", "emit_to"});
  add(c, "image", {"new", "from_bytes", "from_path", "rgba", "size"});
  add(c, "menu",
      {"new",
       "append",
       "prepend",
       "insert",
       "remove",
       "remove_at",
       "items",
       "get",
       "popup",
       "create_default",
       "set_as_app_menu",
       "set_as_window_menu",
       "set_as_windows_menu_for_nsapp",
       "set_as_help_menu_for_nsapp",
       "text",
       "set_text",
       "is_enabled",
       "set_enabled",
       "set_accelerator",
       "is_checked",
       "set_checked",
       "set_icon"});
  add(c, "path",
      {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename",
       "is_absolute"});
  add(c, "resources", {"close"});
  add(c, "tray",
      {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
       "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_show_menu_on_left_click"});
  add(c, "webview",
      {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools",
       "create_webview", "create_webview_window"});
  add(c, "window",
      {"get_all_windows",
       "scale_factor",
       "inner_position",
       "outer_position",
       "inner_size",
       "outer_size",
       "is_fullscreen",
       "is_minimized",
       "is_maximized",
       "is_focused",
       "is_decorated",
       "is_resizable",
       "is_maximizable",
       "is_minimizable",
       "is_closable",
       "is_visible",
       "is_enabled",
       "title",
       "current_monitor",
       "primary_monitor",
       "monitor_from_point",
       "available_monitors",
       "cursor_position",
       "theme",
       "is_always_on_top",
       "internal_toggle_maximize",
       "create",
       "set_badge_count",
       "set_badge_label",
       "set_overlay_icon"});
  add(c, "notification",
      {"is_permission_granted", "request_permission", "notify", "register_action_types",
       "register_listener", "cancel", "get_pending", "remove_active", "get_active",
       "check_permissions", "show", "batch", "list_channels", "delete_channel", "create_channel",
       "permission_state"});
  add(c, "opener", {"open_url"});
  add(c, "shell", {"open"});
  add(c, "updater", {"check", "download", "install", "download_and_install"});
  return c;
}

std::string string_arg(const nlohmann::json& args, const char* key) {
  if (!args.is_object()) return {};
  auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Scopes restrict the arguments of a granted command; an empty string means in scope.
std::string check_scope(const std::string& command, const nlohmann::json& args) {
  if (command == "plugin:opener|open_url") {
    std::string url = string_arg(args, "url");
    for (const char* allowed : {"https://*", "http://*", "mailto:*"})
      if (!url.empty() && glob_match(allowed, url)) return {};
    return "the url is outside the permitted scope of " + command;
  }
  if (command == "plugin:shell|open") {
    static const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
    std::string path = string_arg(args, "path");
    // A full match: a trailing line break must not slip past the pattern.
    if (!path.empty() && std::regex_match(path, pattern)) return {};
    return "the path is outside the permitted scope of " + command;
  }
  return {};
}

}  // namespace

const std::vector<std::string>& granted_commands() {
  static const std::vector<std::string> commands = make_commands();
  return commands;
}

CapabilityTable build_capabilities(const CapabilityConfig& config) {
  std::vector<std::string> contexts;
  if (!config.own_origin.empty()) contexts.push_back(config.own_origin + "/*");
  for (const auto& p : config.remote_patterns) contexts.push_back(p);
  for (const auto& p : contexts)
    if (!valid_url_pattern(p)) throw std::invalid_argument("invalid origin pattern: " + p);
  CapabilityTable table;
  for (const auto& command : granted_commands())
    for (const auto& window : config.window_patterns)
      for (const auto& context : contexts) table.grants[command].push_back({window, context});
  return table;
}

Decision authorise(const CapabilityTable& table, const std::string& command,
                   const CallContext& caller, const nlohmann::json& args) {
  auto refused = [&](const std::string& why) {
    return Decision{false, command + " not allowed: " + why};
  };
  auto it = table.grants.find(command);
  if (it == table.grants.end()) return refused("the command is not granted to any window");
  auto url = parse_url(caller.url);
  bool granted = false;
  for (const auto& g : it->second) {
    if (glob_match(g.window_pattern, caller.window_label) && url &&
        url_matches_pattern(g.context_pattern, *url)) {
      granted = true;
      break;
    }
  }
  if (!granted)
    return refused("the command is not granted to window `" + caller.window_label + "` at " +
                   (url ? origin_of(*url) : std::string("an unknown origin")));
  if (auto scope_error = check_scope(command, args); !scope_error.empty())
    return refused(scope_error);
  return {true, {}};
}

}  // namespace app
