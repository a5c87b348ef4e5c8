/*
 * Tests the host's own registration of page commands. ServedCommands builds a Context with a fixed
 * capability table and package, then registers the page commands with a job runner that runs each
 * job at once. The first test tries every served command from each pair of window label and page
 * address, and checks scoped commands against their arguments. The second test pins down the
 * commands the client calls and checks that commands with no handler are refused with one fixed
 * reason.
 */
#include "services/page_commands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace app;
using nlohmann::json;

namespace {

// The host's own registrations over a table with the built-in origin and two remote patterns.
struct ServedCommands {
  Context context;
  // Members are built in declaration order, so the dispatcher is constructed after context.
  Dispatcher dispatcher{context.capabilities};

  ServedCommands() {
    context.config = default_config();
    context.capabilities =
        build_capabilities({"brisklane-app://localhost",
                            {"https://*.brisklane.org/*", "http://127.0.0.1:3000/*"},
                            {"main", "meeting-*"}});
    context.package = {"Brisklane", *parse_version("3.1.54")};
    // The last argument runs each job immediately on the calling thread, so handlers finish before
    // the call returns.
    services::register_page_commands(dispatcher, context, "test", {},
                                     [](std::function<void()> job) { job(); });
  }
};

bool served(const Dispatcher& dispatcher, const std::string& command) {
  auto commands = dispatcher.commands();
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

}  // namespace

TEST(PageCommands, EveryServedCommandIsGrantedToTheAppsWindowsAndPagesWithinItsScope) {
  ServedCommands host;
  // "meeting-x" matches the "meeting-*" glob; the third label matches neither glob.
  const std::vector<std::pair<const char*, bool>> windows = {
      {"main", true}, {"meeting-x", true}, {"window-1700000000000-abc", false}};
  // The calling frame's address; the remote iframe sits inside an allowed page but calls from
  // its own origin.
  const std::vector<std::pair<const char*, bool>> pages = {
      {"brisklane-app://localhost/index.html", true},
      {"https://acme.brisklane.org/dashboard?x=1", true},
      {"http://127.0.0.1:3000/meetingroom/1", true},
      {"https://outside.example/", false},
      {"https://ads.example/frame.html", false},
  };
  struct Scoped {
    const char* name;
    const char* command;
    json args;
    bool in_scope;
  };
  // opener allows https and mailto but not tel, file or a missing url. shell allows https and tel
  // but not local paths, file URLs or text hiding a second line.
  const std::vector<Scoped> scoped = {
      {"opener https", "plugin:opener|open_url", {{"url", "https://example.com/a"}}, true},
      {"opener mailto", "plugin:opener|open_url", {{"url", "mailto:a@example.com"}}, true},
      {"opener tel", "plugin:opener|open_url", {{"url", "tel:+1555"}}, false},
      {"opener file", "plugin:opener|open_url", {{"url", "file:///etc/passwd"}}, false},
      {"opener missing url", "plugin:opener|open_url", json::object(), false},
      {"shell https", "plugin:shell|open", {{"path", "https://example.com"}}, true},
      {"shell tel", "plugin:shell|open", {{"path", "tel:5551234"}}, true},
      {"shell local path", "plugin:shell|open", {{"path", "/usr/bin/xterm"}}, false},
      {"shell file url", "plugin:shell|open", {{"path", "file:///etc/passwd"}}, false},
      {"shell trailing newline",
       "plugin:shell|open",
       {{"path", "https://example.com\n/bin/sh"}},
       false},
  };
  // Commands with scope cases are left out of the plain loop because empty arguments would fail
  // their scope check there.
  auto has_scope_cases = [&](const std::string& command) {
    return std::any_of(scoped.begin(), scoped.end(),
                       [&](const Scoped& s) { return command == s.command; });
  };
  for (const auto& [label, window_ok] : windows)
    for (const auto& [url, page_ok] : pages) {
      for (const auto& command : host.dispatcher.commands()) {
        if (has_scope_cases(command)) continue;
        auto d = host.dispatcher.authorise(command, {label, url}, json::object());
        // Without a scope, a call is allowed exactly when both the window label and the calling
        // page match.
        EXPECT_EQ(d.allowed, window_ok && page_ok) << command << " from " << label << " at " << url;
      }
      for (const auto& s : scoped) {
        ASSERT_TRUE(served(host.dispatcher, s.command)) << s.command;
        auto d = host.dispatcher.authorise(s.command, {label, url}, s.args);
        // A scoped call also needs its arguments to pass the scope check.
        EXPECT_EQ(d.allowed, window_ok && page_ok && s.in_scope)
            << s.name << " from " << label << " at " << url << ": " << d.error;
        if (!d.allowed) {
          // Every refusal starts with "<command> not allowed", whichever of the three checks
          // refused it.
          EXPECT_NE(d.error.find(std::string(s.command) + " not allowed"), std::string::npos);
        }
      }
    }
}

TEST(PageCommands, WhatTheClientCallsIsServedAndNothingElseIsGranted) {
  ServedCommands host;
  for (const char* called :
       {"plugin:app|version", "plugin:notification|is_permission_granted",
        "plugin:notification|request_permission", "plugin:notification|notify",
        "plugin:opener|open_url", "plugin:shell|open", "plugin:updater|check",
        "plugin:updater|install", "plugin:updater|download_and_install",
        "plugin:webview|create_webview_window", "plugin:window|get_all_windows",
        "plugin:window|inner_size", "plugin:window|title", "plugin:window|set_badge_count",
        "plugin:window|set_overlay_icon"})
    EXPECT_TRUE(served(host.dispatcher, called)) << called;
  // Commands the client may try that the host has no handler for: refused everywhere, before
  // the caller is even looked at.
  for (const char* unserved :
       {"plugin:window|show", "plugin:window|set_focus", "plugin:tray|new", "plugin:shell|execute",
        "plugin:menu|new", "plugin:path|resolve_directory", "plugin:image|from_path", ""}) {
    // Even the main window at the app's own origin is refused, and the empty command name is
    // handled like any other.
    auto d = host.dispatcher.authorise(unserved, {"main", "brisklane-app://localhost/"}, {});
    EXPECT_FALSE(d.allowed) << unserved;
    EXPECT_EQ(d.error,
              std::string(unserved) + " not allowed: the command is not granted to any window");
  }
}
