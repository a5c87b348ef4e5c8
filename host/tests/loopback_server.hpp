// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one canned answer per path.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CannedResponse {
  int status = 200;
  std::string body;
};

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  // `headers`: extra "Name: value" lines of the answer.
  void set(const std::string& path, CannedResponse response, std::vector<std::string> headers = {});
  std::string url(const std::string& path) const;
  std::vector<std::string> requested_paths() const;
  // Every request as received: head and body.
  std::vector<std::string> requests() const;

 private:
  void serve();
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, CannedResponse> routes_;
  std::map<std::string, std::vector<std::string>> headers_;
  std::vector<std::string> requested_;
  std::vector<std::string> raw_requests_;
  std::thread thread_;
};
