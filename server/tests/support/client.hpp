#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace brisklane::testing {

using json = nlohmann::ordered_json;

struct HttpResult {
  unsigned status = 0;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-case
  std::string header(const std::string& lower_name) const;
  std::vector<std::string> set_cookies() const;
  json body_json() const;
};

// One HTTP/1.1 request on a fresh connection to 127.0.0.1:port.
HttpResult http_request(unsigned short port, const std::string& method, const std::string& target,
                        const std::string& body = "",
                        std::vector<std::pair<std::string, std::string>> headers = {});

// A browser-like cookie jar over GraphQL POSTs.
class Browser {
 public:
  explicit Browser(unsigned short port) : port_(port) {}
  HttpResult post_graphql(const std::string& query, const json& variables = json::object(),
                          std::vector<std::pair<std::string, std::string>> headers = {});
  json graphql(const std::string& query, const json& variables = json::object());
  std::optional<std::string> cookie(const std::string& name) const;
  void set_cookie(const std::string& name, const std::string& value) { jar_[name] = value; }
  void forget_cookie(const std::string& name) { jar_.erase(name); }
  // The Set-Cookie attributes last seen for a cookie name.
  std::string attributes(const std::string& name) const;

 private:
  void absorb(const HttpResult& r);
  unsigned short port_;
  std::map<std::string, std::string> jar_;
  std::map<std::string, std::string> raw_;
};

// A blocking WebSocket client speaking text frames.
class WsClient {
 public:
  WsClient(unsigned short port, const std::string& target,
           const std::string& subprotocol = "graphql-transport-ws",
           std::vector<std::pair<std::string, std::string>> headers = {});
  ~WsClient();
  void send(const std::string& text);
  void send_binary(const std::string& data);
  // Next text frame, or nullopt when the socket closed or the wait timed out.
  std::optional<std::string> receive(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  std::optional<json> receive_json(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Reads until the server closes; returns its close code (0 if none arrived in time).
  int wait_close(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  std::string accepted_subprotocol() const;
  // Ends the connection without a closing handshake, as a client whose network went away.
  void drop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brisklane::testing
