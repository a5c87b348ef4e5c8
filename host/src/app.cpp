#include "app.hpp"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "context.hpp"
#include "dispatch.hpp"
#include "platform/platform.hpp"
#include "services/app_info.hpp"
#include "services/desktop_services.hpp"
#include "services/updater_service.hpp"
#include "updater/updater.hpp"

namespace app {
namespace {

using ServiceSetup = std::function<void(Dispatcher&, const Context&)>;

// Collects the services in registration order; they are set up once the context exists.
struct Builder {
  std::vector<ServiceSetup> services;
  Builder& plugin(ServiceSetup setup) {
    services.push_back(std::move(setup));
    return *this;
  }
};

std::string own_program_path() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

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
  Builder builder;
  builder
      .plugin([](Dispatcher& d, const Context& c) {
        services::register_updater(d, updater_options(c), services::detached_thread_runner());
      })
      .plugin([](Dispatcher& d, const Context&) { services::register_shell(d); })
      .plugin([](Dispatcher& d, const Context&) { services::register_opener(d); })
      .plugin([](Dispatcher& d, const Context& c) { services::register_notification(d, c); });

  auto from_environment = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  Overrides overrides{from_environment("BRISKLANE_URL"), from_environment("BRISKLANE_SERVICE_URL")};
  auto outcome = build_on_startup_thread(
      [&] { return build_context(default_config(overrides), assets::embedded_table()); });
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
  for (const auto& setup : builder.services) setup(dispatcher, context);
  services::register_app_info(dispatcher, context, platform::framework_version());
  services::register_windows(dispatcher, context);
  services::register_events(dispatcher);
  platform::set_dispatcher(context, dispatcher);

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
