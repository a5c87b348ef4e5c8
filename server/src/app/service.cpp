#include "app/service.hpp"

#include <filesystem>
#include <stdexcept>

#include "config/log.hpp"
#include "http/server.hpp"

namespace brisklane::app {

struct Service::Impl {
  config::Options options;
  std::unique_ptr<http::Server> server;
};

Service::Service(config::Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

Service::~Service() = default;

unsigned short Service::start() {
  const auto& o = impl_->options;
  http::ServerSettings settings;
  if (!http::split_listen_address(o.listen, settings.host, settings.port))
    throw std::runtime_error("listen address must be HOST:PORT, got " + o.listen);
  settings.client_dir = o.client_dir;
  settings.public_origin = o.public_origin;
  http::Routes routes;
  impl_->server = std::make_unique<http::Server>(settings, routes);
  unsigned short port = impl_->server->start();
  return port;
}

void Service::run(bool handle_signals) { impl_->server->run(handle_signals); }

void Service::stop() {
  if (impl_->server) impl_->server->stop();
}

int run_service(const config::Options& options) {
  Service service(options);
  unsigned short port = service.start();
  log::info("serving on " + options.listen.substr(0, options.listen.rfind(':')) + ":" +
            std::to_string(port) + ", client from " + options.client_dir);
  service.run(true);
  return 0;
}

}  // namespace brisklane::app
