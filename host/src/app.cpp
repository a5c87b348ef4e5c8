/*
 * Starts the host. It reads URL overrides from the environment, builds the context on a start-up
 * thread, and opens the display. It then registers page commands (with updater options) on a
 * dispatcher, creates each configured window and runs the event loop. The context is built first
 * because the dispatcher, commands and windows all read it.
 */
#include "app.hpp"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "context.hpp"
#include "dispatch.hpp"
#include "platform/platform.hpp"
#include "services/page_commands.hpp"
#include "updater/updater.hpp"

namespace app {
namespace {

// readlink does not NUL-terminate, so the returned length bounds the string; an error gives an
// empty path.
std::string own_program_path() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Collects the updater's settings: endpoints and key from config, version from the package, this
// platform's target and arch, and the binary's own path as the install location.
updater::UpdaterOptions updater_options(const Context& context) {
  updater::UpdaterOptions o;
  o.endpoints = context.config.updater.endpoints;
  o.pubkey = context.config.updater.pubkey;
  o.current_version = to_string(context.package.version);
  o.target = updater::current_target();
  o.arch = updater::current_arch();
  o.install_path = own_program_path();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  auto from_environment = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  // An unset variable becomes an empty string in Overrides.
  Overrides overrides{from_environment("BRISKLANE_URL"), from_environment("BRISKLANE_SERVICE_URL")};
  auto outcome = build_on_startup_thread(
      [&] { return build_context(default_config(overrides), assets::embedded_table()); });
  // A failed start-up thread aborts the process; a panic during context creation instead exits
  // with status 101.
  if (outcome.status == ContextOutcome::Status::ThreadFailed) {
    std::fprintf(stderr, "%s\n", outcome.error.c_str());
    std::abort();
  }
  if (outcome.status == ContextOutcome::Status::Panicked) {
    std::fprintf(stderr, "the generated context panicked during creation: %s\n",
                 outcome.error.c_str());
    return 101;
  }
  const Context& context = *outcome.context;

  if (!platform::init(&argc, &argv)) {
    std::fprintf(stderr, "error while running the application: the display could not be opened\n");
    std::abort();
  }
  Dispatcher dispatcher(context.capabilities);
  services::register_page_commands(dispatcher, context, platform::framework_version(),
                                   updater_options(context), services::detached_thread_runner());
  platform::set_dispatcher(context, dispatcher);

  // Any exception while creating windows aborts with its message.
  try {
    for (const auto& w : context.config.windows)
      platform::create_window({w.label, w.url, w.title, w.width, w.height, w.focus, w.visible});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error while running the application: %s\n", e.what());
    std::abort();
  }
  platform::run();
  return 0;
}

}  // namespace app
