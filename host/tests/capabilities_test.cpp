/*
 * Tests the capability table, the dispatcher in front of it and the reading of page calls.
 * authorise must accept a page only when its window label and address match the configured
 * patterns exactly, with no lookalike getting through. Dispatcher must refuse a call before its
 * handler runs and still send one reply per call. parse_page_call must accept only well-formed
 * calls with an integer id and nesting of reasonable depth.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "capabilities.hpp"
#include "dispatch.hpp"
#include "url.hpp"

using namespace app;
using nlohmann::json;

namespace {

// The fields are the app's own origin, the remote page patterns and the window-label globs: "main"
// exactly, or any label beginning "meeting-".
CapabilityConfig test_config() {
  return {"brisklane-app://localhost",
          {"https://*.brisklane.org/*", "http://127.0.0.1:3000/*"},
          {"main", "meeting-*"}};
}

}  // namespace

TEST(Capabilities, LookalikeOriginsAreRefused) {
  const auto table = build_capabilities(test_config());
  // Each address imitates an allowed one: an extra domain suffix, the pattern text in the query or
  // fragment, user information, the wrong scheme, a non-default port, a missing dot, the bare apex
  // that "*." does not cover, the neighbouring loopback port, another host of the app scheme,
  // about:blank and the empty string.
  for (const char* url :
       {"https://brisklane.org.evil.example/", "https://evil.example/?x=.brisklane.org/",
        "https://evil.example/#.brisklane.org", "https://acme.brisklane.org@evil.example/",
        "http://acme.brisklane.org/", "https://acme.brisklane.org:8443/",
        "https://evilbrisklane.org/", "https://brisklane.org/", "http://127.0.0.1:3001/",
        "https://127.0.0.1:3000/", "brisklane-app://elsewhere/index.html", "about:blank", ""}) {
    EXPECT_FALSE(authorise(table, "plugin:app|version", {"main", url}).allowed) << url;
  }
  // Hosts compare case-insensitively, "*" may cover several labels, an explicit :443 equals the
  // https default, and an address with no path counts as "/".
  for (const char* url :
       {"https://ACME.Brisklane.org/", "https://a.b.brisklane.org:443/x", "http://127.0.0.1:3000"})
    EXPECT_TRUE(authorise(table, "plugin:app|version", {"main", url}).allowed) << url;
}

TEST(Capabilities, PatternsThatDoNotParseAreRefused) {
  // A malformed pattern fails when the table is built, with invalid_argument, rather than when a
  // page is checked.
  EXPECT_THROW(build_capabilities({"brisklane-app://localhost", {"https://*evil.org/*"}, {"main"}}),
               std::invalid_argument);
}

TEST(Dispatcher, OnlyRegisteredCommandsAreGrantedAndRefusedCallsRunNothing) {
  const auto table = build_capabilities(test_config());
  Dispatcher dispatcher(table);
  int runs = 0;
  // The third argument is a scope check: an empty string allows the call, and any other text
  // refuses it and becomes the reason in the error.
  dispatcher.add(
      "plugin:window|set_badge_count", sync_handler([&](const json& args, const CallContext&) {
        ++runs;
        return args.at("value");
      }),
      [](const json& args) { return args.value("value", 0) < 0 ? "no negative counts" : ""; });
  dispatcher.add("plugin:window|show", sync_handler([&](const json&, const CallContext&) {
                   ++runs;
                   return json();
                 }));
  // A handler that throws is reported as a failed reply whose payload is the exception's message.
  dispatcher.add("plugin:app|version", sync_handler([](const json&, const CallContext&) -> json {
                   throw std::runtime_error("broken");
                 }));
  struct Answer {
    bool ok;
    json payload;
  };
  // Every dispatch, whether refused, failed or run, must call the reply callback exactly once.
  auto call = [&](const std::string& cmd, const CallContext& who, json args) {
    Answer a{};
    int replies = 0;
    dispatcher.dispatch(cmd, args, who, [&](bool ok, const json& p) {
      a = {ok, p};
      ++replies;
    });
    EXPECT_EQ(replies, 1) << cmd;
    return a;
  };
  const CallContext main{"main", "https://acme.brisklane.org/"};

  auto shown = call("plugin:window|show", main, {{"label", "main"}});
  EXPECT_TRUE(shown.ok);
  EXPECT_EQ(runs, 1);
  // A page outside the patterns is refused and its handler never runs, so runs stays 1.
  auto outside =
      call("plugin:window|set_badge_count", {"main", "https://outside.example/"}, {{"value", 2}});
  EXPECT_FALSE(outside.ok);
  EXPECT_EQ(runs, 1);

  auto badge = call("plugin:window|set_badge_count", main, {{"value", 2}});
  EXPECT_TRUE(badge.ok);
  EXPECT_EQ(badge.payload, 2);
  EXPECT_EQ(runs, 2);

  // A refusal by the scope check also keeps the handler from running.
  auto scoped = call("plugin:window|set_badge_count", main, {{"value", -1}});
  EXPECT_FALSE(scoped.ok);
  EXPECT_EQ(scoped.payload, "plugin:window|set_badge_count not allowed: no negative counts");
  EXPECT_EQ(runs, 2);

  // A command with no registration is refused with the "not granted to any window" reason.
  auto unserved = call("plugin:tray|new", main, json::object());
  EXPECT_FALSE(unserved.ok);
  EXPECT_EQ(unserved.payload,
            "plugin:tray|new not allowed: the command is not granted to any window");

  auto failing = call("plugin:app|version", main, json::object());
  EXPECT_FALSE(failing.ok);
  EXPECT_EQ(failing.payload, "broken");
}

TEST(PageCalls, OnlyWellFormedCallsOfModestDepthAreRead) {
  // 50000 nested arrays, deep enough that the reader must refuse them under its depth limit.
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  struct Case {
    const char* name;
    std::string text;
    bool read;
    const char* command;
    json args;
  };
  // A missing "args" reads as an empty object, and a non-text "cmd" reads as an empty command that
  // the capability check refuses later.
  const Case cases[] = {
      {"a call",
       R"({"id":7,"cmd":"plugin:window|show","args":{"label":"main"}})",
       true,
       "plugin:window|show",
       {{"label", "main"}}},
      {"no arguments", R"({"id":7,"cmd":"plugin:app|version"})", true, "plugin:app|version",
       json::object()},
      // Refused later by the capability check instead of failing while it is read.
      {"a command that is not text", R"({"id":7,"cmd":5})", true, "", json::object()},
      {"arguments nested far too deeply", R"({"id":7,"cmd":"x","args":)" + deep + "}", false, "",
       nullptr},
      {"no id", R"({"cmd":"plugin:app|version"})", false, "", nullptr},
      {"an id that is not an integer", R"({"id":"7","cmd":"x"})", false, "", nullptr},
      {"not JSON", "{", false, "", nullptr},
  };
  for (const auto& c : cases) {
    auto call = parse_page_call(c.text);
    ASSERT_EQ(call.has_value(), c.read) << c.name;
    if (!call) continue;
    EXPECT_EQ(call->id, 7) << c.name;
    EXPECT_EQ(call->command, c.command) << c.name;
    EXPECT_EQ(call->args, c.args) << c.name;
  }
}
