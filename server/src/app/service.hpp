#pragma once

#include <memory>

#include "config/options.hpp"

namespace brisklane::app {

// The whole service: storage, mail, sessions, GraphQL and the HTTP front, wired together.
class Service {
 public:
  explicit Service(config::Options options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Opens storage, applies migrations and binds the listener; returns the bound port.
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
