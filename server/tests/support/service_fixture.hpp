#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/service.hpp"
#include "config/options.hpp"

namespace brisklane::testing {

// The whole service in this process on a free loopback port, over a fresh data folder and a
// small client folder (index.html, one hashed asset, robots.txt).
class RunningService {
 public:
  explicit RunningService(std::function<void(config::Options&)> adjust = {});
  ~RunningService();

  unsigned short port() const { return port_; }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path database_path() const { return root_ / "data" / "brisklane.db"; }
  // Text of the newest mail in the outbox for that address (empty when none).
  std::string latest_mail_to(const std::string& address) const;
  // Runs one SQL statement on the service's database from a second connection.
  void sql(const std::string& statement) const;

 private:
  std::filesystem::path root_;
  std::unique_ptr<app::Service> service_;
  std::thread thread_;
  unsigned short port_ = 0;
};

// The value of `name=` in a link inside a mail, URI-decoded.
std::string link_parameter(const std::string& mail, const std::string& name);

}  // namespace brisklane::testing
