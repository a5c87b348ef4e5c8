/*
 * Test HTTP server: the constructor listens on a free loopback port and starts serve on its own
 * thread, and the destructor sets stop_ and joins that thread. serve handles one connection at a
 * time: it reads one request (the head, then as many body bytes as Content-Length announces),
 * records it, answers with the route set for that exact request target or a 404, and closes the
 * connection. set and the accessors share the route and log maps with serve under mutex_, so tests
 * may change routes or read the log while the server is running.
 */
#include "loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

LoopbackServer::LoopbackServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, and getsockname reads back which one.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("loopback server could not listen");
  port_ = ntohs(addr.sin_port);
  // The thread starts only after port_ is known, so url is correct from the moment the constructor
  // returns.
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  // serve checks stop_ at least every 50 ms because of the poll timeout, so join returns after at
  // most one wait plus any request being handled.
  stop_ = true;
  thread_.join();
  close(listener_);
}

void LoopbackServer::set(const std::string& path, CannedResponse response,
                         std::vector<std::string> headers) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
  headers_[path] = std::move(headers);
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::requested_paths() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

std::vector<std::string> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return raw_requests_;
}

namespace {

// Only these two spellings are recognised, and the leading CRLF keeps the request line from
// matching. Without the header the body length is 0.
size_t content_length(const std::string& head) {
  for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
    auto at = head.find(name);
    if (at != std::string::npos) return std::stoul(head.substr(at + std::strlen(name)));
  }
  return 0;
}

}  // namespace

void LoopbackServer::serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    std::string request;
    char buf[4096];
    // Reads until the blank line that ends the head, or until the peer closes or fails.
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    if (auto end = request.find("\r\n\r\n"); end != std::string::npos) {
      // The head is passed up to and including its last header's CRLF. Example: a blank line found
      // at offset 100 with Content-Length 18 means 100 + 4 + 18 = 122 bytes in all.
      size_t wanted = end + 4 + content_length(request.substr(0, end + 2));
      while (request.size() < wanted) {
        ssize_t n = recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
    }
    // The path is the full request target between the first two spaces, query included, so routes
    // are keyed like "/graphql?op=1". Text with no space at all becomes "/".
    auto first_space = request.find(' ');
    auto second_space = request.find(' ', first_space + 1);
    std::string path = first_space == std::string::npos
                           ? "/"
                           : request.substr(first_space + 1, second_space - first_space - 1);
    CannedResponse response{404, "not found"};
    std::vector<std::string> extra_headers;
    {
      std::lock_guard lock(mutex_);
      requested_.push_back(path);
      raw_requests_.push_back(request);
      if (auto it = routes_.find(path); it != routes_.end()) {
        response = it->second;
        extra_headers = headers_[path];
      }
    }
    // A 204 answer is sent with Content-Length 0 and no body. Connection: close matches closing
    // the socket after one answer.
    std::string head = "HTTP/1.1 " + std::to_string(response.status) +
                       " Canned\r\nContent-Length: " +
                       std::to_string(response.status == 204 ? 0 : response.body.size()) +
                       "\r\nConnection: close\r\n";
    for (const auto& line : extra_headers) head += line + "\r\n";
    head += "\r\n";
    std::string out = head + (response.status == 204 ? std::string() : response.body);
    size_t sent = 0;
    while (sent < out.size()) {
      // MSG_NOSIGNAL keeps a client that has already gone from raising SIGPIPE in the test
      // process.
      ssize_t n = send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(client);
  }
}
