/*
 * Tests how the application context is built at startup, plus the version parsing it relies on.
 * build_on_startup_thread runs a build function on a thread whose stack is at least
 * kContextStackSize and reports either Built with the context or Panicked with a non-empty error.
 * The overrides given to default_config change the first window's address, and with it the origins
 * trusted with page commands. Versions must parse strictly and compare by semantic-version
 * precedence.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <nlohmann/json.hpp>

#include "capabilities.hpp"
#include "context.hpp"
#include "semver.hpp"

using namespace app;

TEST(Context, BuildsOnAThreadWithAnEightMebibyteStack) {
  size_t stack = 0;
  auto outcome = build_on_startup_thread([&] {
    pthread_attr_t attr;
    // pthread_getattr_np reads the attributes of the running thread, so this measures the build
    // thread's own stack.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    return build_context(default_config(), assets::embedded_table());
  });
  ASSERT_EQ(outcome.status, ContextOutcome::Status::Built) << outcome.error;
  // The check is "at least" because the stack may end up larger than the size requested.
  EXPECT_GE(stack, kContextStackSize);
  EXPECT_EQ(to_string(outcome.context->package.version), "3.1.54");
  EXPECT_EQ(outcome.context->config.windows.size(), 1u);
  EXPECT_EQ(outcome.context->config.windows[0].label, "main");
}

TEST(Context, ConfigurationThatDoesNotParsePanicsTheStartupThread) {
  auto bad_version = default_config();
  bad_version.version = "3.1";
  auto bad_pattern = default_config();
  bad_pattern.capabilities.remote_patterns.push_back("not a pattern");
  // The second override is a file: address, which the build must refuse.
  auto bad_service = default_config({"", "file:///srv/brisklane"});
  for (const auto& config : {bad_version, bad_pattern, bad_service}) {
    auto outcome =
        build_on_startup_thread([&] { return build_context(config, assets::embedded_table()); });
    // A build that fails is caught on the startup thread and reported as Panicked, not raised to
    // the caller.
    EXPECT_EQ(outcome.status, ContextOutcome::Status::Panicked);
    EXPECT_FALSE(outcome.error.empty());
  }
}

TEST(Context, TheMainWindowsOwnOriginIsTrustedWithThePageCommands) {
  // Asks, for the "main" window, whether the table built from this configuration allows a page
  // command at the given address.
  auto decide = [](const AppConfig& config, const char* page) {
    auto table = build_capabilities(config.capabilities);
    return authorise(table, "plugin:notification|is_permission_granted", {"main", page}).allowed;
  };
  const AppConfig built_in = default_config();
  const AppConfig other_port = default_config({"http://127.0.0.1:4100/", ""});
  const AppConfig embedded = default_config({"brisklane-app://localhost/", ""});
  EXPECT_EQ(other_port.windows[0].url, "http://127.0.0.1:4100/");
  // Overriding the window address with port 4100 grants that origin, keeps the built-in 3000 one,
  // and refuses port 4101 and https on 4100.
  EXPECT_FALSE(decide(built_in, "http://127.0.0.1:4100/overview"));
  EXPECT_TRUE(decide(other_port, "http://127.0.0.1:4100/overview"));
  EXPECT_TRUE(decide(other_port, "http://127.0.0.1:3000/overview"));  // the built-in one stays
  EXPECT_FALSE(decide(other_port, "http://127.0.0.1:4101/overview"));
  EXPECT_FALSE(decide(other_port, "https://127.0.0.1:4100/overview"));
  // An override at the app's own origin adds no remote pattern.
  EXPECT_EQ(embedded.capabilities.remote_patterns.size(), 2u);  // the two built-in patterns
  EXPECT_TRUE(decide(embedded, "brisklane-app://localhost/overview"));
}

TEST(Semver, ParsesStrictlyAndOrdersByPrecedence) {
  // Refused: too few or too many parts, a leading zero, a non-numeric part, a "v" prefix, an empty
  // pre-release, a numeric pre-release with a leading zero, the empty string and an empty part.
  for (const char* bad :
       {"3.1", "3.1.54.1", "03.1.54", "3.1.x", "v3.1.54", "3.1.54-", "3.1.54-01", "", "3..4"})
    EXPECT_FALSE(parse_version(bad).has_value()) << bad;
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Parts compare as numbers (10 > 9), a pre-release ranks below its release, numeric identifiers
  // compare by value (2 < 10), a shorter identifier list ranks lower when the longer one starts
  // with it, numeric ranks below alphanumeric, and build metadata is ignored.
  for (const Case& c :
       {Case{"3.1.54", "3.1.54", 0}, Case{"3.1.55", "3.1.54", 1}, Case{"3.1.54", "3.2.0", -1},
        Case{"10.0.0", "9.9.9", 1}, Case{"3.1.54-beta.1", "3.1.54", -1},
        Case{"3.1.54-beta.2", "3.1.54-beta.10", -1}, Case{"3.1.54-alpha", "3.1.54-alpha.1", -1},
        Case{"3.1.54-1", "3.1.54-alpha", -1}, Case{"3.1.54+build.7", "3.1.54", 0}}) {
    auto a = parse_version(c.a), b = parse_version(c.b);
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    int got = compare_versions(*a, *b);
    // Only the sign of compare_versions is checked, so any magnitude passes.
    EXPECT_EQ((got > 0) - (got < 0), c.expected) << c.a << " vs " << c.b;
  }
}
