#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "config/options.hpp"

namespace brisklane::app {

struct GraphqlApp;

// Receives a resolver's unexpected failure: the field's path and the exception's text.
using InternalErrorReport = std::function<void(std::string_view field_path, std::string_view what)>;

// The whole service: storage, mail, sessions, GraphQL and the HTTP front, wired together.
class Service {
 public:
  explicit Service(config::Options options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Opens storage, applies migrations and wires every area's resolvers, without the HTTP
  // front; start() does this first when it has not been done. `report` replaces the log as
  // the place resolver failures go.
  GraphqlApp& open(InternalErrorReport report = {});
  // Opens (when not yet open) and binds the listener; returns the bound port.
  unsigned short start();
  // Serves on the calling thread until stop() or, when handle_signals, SIGINT/SIGTERM.
  void run(bool handle_signals);
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

int run_service(const config::Options& options);

}  // namespace brisklane::app
