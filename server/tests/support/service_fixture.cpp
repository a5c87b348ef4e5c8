#include "support/service_fixture.hpp"

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "http/cookies.hpp"

namespace brisklane::testing {
namespace fs = std::filesystem;

namespace {
void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

RunningService::RunningService(std::function<void(config::Options&)> adjust) {
  static std::atomic<int> counter{0};
  root_ = fs::temp_directory_path() /
          ("brisklane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(root_);
  write_file(root_ / "client" / "index.html", "<!doctype html><title>Brisklane</title>");
  write_file(root_ / "client" / "assets" / "index-abc123.js", "console.log('app')");
  write_file(root_ / "client" / "robots.txt", "User-agent: *");
  config::Options options;
  options.listen = "127.0.0.1:0";
  options.data_dir = (root_ / "data").string();
  options.client_dir = (root_ / "client").string();
  options.log_level = "error";
  options.public_origin = "http://brisklane.test";
  if (adjust) adjust(options);
  service_ = std::make_unique<app::Service>(options);
  port_ = service_->start();
  thread_ = std::thread([this] { service_->run(false); });
}

RunningService::~RunningService() {
  service_->stop();
  if (thread_.joinable()) thread_.join();
  service_.reset();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string RunningService::latest_mail_to(const std::string& address) const {
  std::string newest_name, newest_text;
  fs::path outbox = root_ / "data" / "outbox";
  if (!fs::exists(outbox)) return {};
  for (const auto& entry : fs::directory_iterator(outbox)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    if (text.find("To: " + address + "\r\n") == std::string::npos) continue;
    // Names start with the second and an identifier that starts with the second too.
    if (entry.path().filename().string() > newest_name) {
      newest_name = entry.path().filename().string();
      newest_text = text;
    }
  }
  return newest_text;
}

void RunningService::sql(const std::string& statement) const {
  sqlite3* db = nullptr;
  if (sqlite3_open(database_path().c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
  sqlite3_busy_timeout(db, 5000);
  char* error = nullptr;
  int rc = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(message);
}

std::string link_parameter(const std::string& mail, const std::string& name) {
  auto at = mail.find(name + "=");
  if (at == std::string::npos) return {};
  at += name.size() + 1;
  auto end = mail.find_first_of("&\r\n ", at);
  return http::uri_decode_component(mail.substr(at, end - at));
}

}  // namespace brisklane::testing
