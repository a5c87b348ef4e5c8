/*
 * Runs a one-thread HTTP server on a loopback port chosen by the kernel, answering each connection
 * in turn with a server-sent event stream of chat-completion chunks. The test thread calls
 * script() and release() while the server thread, inside answer(), waits on the condition variable
 * until released_ passes each piece's index; mutex_ guards every field the two threads share. Each
 * request's JSON body and Authorization header are recorded before the answer begins. The
 * destructor sets stopping_, wakes any waiting answer and shuts the listener so accept() fails and
 * the thread ends.
 */
#include "fake_chat_provider.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace brisklane::testing {

namespace {

// Loops because send may write only part; MSG_NOSIGNAL makes a peer that has gone return an error
// instead of raising SIGPIPE in the test process.
bool send_all(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// The cast to unsigned char keeps tolower defined for bytes above 127.
std::string lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The value of a header in a raw request head ("" when absent).
std::string header_of(const std::string& head, const std::string& name) {
  // Searching for a preceding CRLF matches names only at the start of a header line, never the
  // request line; the offset found in the lowered copy is used on the original since lowering
  // keeps lengths, and with no later CRLF substr takes the rest.
  std::string wanted = "\r\n" + lower(name) + ":";
  auto at = lower(head).find(wanted);
  if (at == std::string::npos) return {};
  at += wanted.size();
  auto end = head.find("\r\n", at);
  std::string value = head.substr(at, end - at);
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return value;
}

// Wraps one piece as a single streamed chunk whose delta carries the text, framed as one "data:
// ... blank line" event.
std::string event_for(const std::string& piece) {
  nlohmann::json chunk = {
      {"id", "chatcmpl-test"},
      {"object", "chat.completion.chunk"},
      {"choices", {{{"index", 0}, {"delta", {{"content", piece}}}, {"finish_reason", nullptr}}}}};
  return "data: " + chunk.dump() + "\n\n";
}

}  // namespace

FakeChatProvider::FakeChatProvider() {
  // Binding to port 0 lets the kernel choose a free port; getsockname reads it back for
  // base_url().
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0)
    throw std::runtime_error("the fake provider cannot listen");
  socklen_t size = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // Started last, so serve() only ever sees a bound, listening socket.
  thread_ = std::thread([this] { serve(); });
}

// stopping_ is set under the lock so an answer checking its wait predicate cannot miss the notify;
// shutdown makes a blocked accept() return so the join below can finish.
FakeChatProvider::~FakeChatProvider() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  thread_.join();
}

std::string FakeChatProvider::base_url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/v1";
}

// Resets released_ and hung_up_, so releases and hang-ups from an earlier answer do not carry over
// to the next one.
void FakeChatProvider::script(std::vector<std::string> pieces, Ending ending) {
  std::lock_guard lock(mutex_);
  pieces_ = std::move(pieces);
  ending_ = ending;
  released_ = 0;
  hung_up_ = false;
}

// Releases may come before the request arrives or while it streams; they simply accumulate.
void FakeChatProvider::release(int count) {
  {
    std::lock_guard lock(mutex_);
    released_ += count;
  }
  changed_.notify_all();
}

std::vector<nlohmann::json> FakeChatProvider::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> FakeChatProvider::authorizations() const {
  std::lock_guard lock(mutex_);
  return authorizations_;
}

// The predicate is checked before waiting, so a hang-up already recorded returns true at once.
bool FakeChatProvider::wait_for_hang_up(int seconds) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(seconds), [this] { return hung_up_; });
}

// Connections are answered one at a time; another one waits in the listen backlog until the
// current answer returns.
void FakeChatProvider::serve() {
  for (;;) {
    int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    answer(fd);
    ::close(fd);
  }
}

// Reads until the head and then Content-Length bytes of body have arrived; the request must carry
// Content-Length, since stoul throws on the empty value header_of gives for a missing header.
void FakeChatProvider::answer(int fd) {
  std::string raw;
  char buffer[4096];
  std::size_t head_end = std::string::npos;
  std::size_t length = 0;
  for (;;) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    raw.append(buffer, static_cast<std::size_t>(n));
    // The head's end is searched for only until found; after that each read just checks whether
    // the body is complete.
    if (head_end == std::string::npos && (head_end = raw.find("\r\n\r\n")) != std::string::npos)
      length = std::stoul(header_of(raw.substr(0, head_end), "content-length"));
    if (head_end != std::string::npos && raw.size() >= head_end + 4 + length) break;
  }
  std::string head = raw.substr(0, head_end);
  {
    std::lock_guard lock(mutex_);
    // The body is exactly length bytes after the blank line and must be JSON, since parse throws
    // otherwise.
    requests_.push_back(nlohmann::json::parse(raw.substr(head_end + 4, length)));
    authorizations_.push_back(header_of(head, "authorization"));
  }
  if (!send_all(fd,
                "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: "
                "close\r\n\r\n"))
    return;
  std::unique_lock lock(mutex_);
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    // Piece i waits until released_ exceeds i: with released_ at 1 only piece 0 goes out; the lock
    // is dropped while sending so the test can release or read requests meanwhile.
    changed_.wait(lock, [&] { return stopping_ || released_ > static_cast<int>(i); });
    if (stopping_) return;
    std::string event = event_for(pieces_[i]);
    lock.unlock();
    bool sent = send_all(fd, event);
    lock.lock();
    if (!sent) return;
  }
  // Done ends the stream with the [DONE] marker before the connection closes.
  if (ending_ == Ending::Done) {
    lock.unlock();
    send_all(fd, "data: [DONE]\n\n");
    return;
  }
  if (ending_ == Ending::BreakOff) return;  // closed without finishing the answer
  // Stalls: says nothing more and waits for the service to hang up.
  lock.unlock();
  // Polls every 100 ms for up to 30 s; a read of zero or an error means the service closed the
  // connection, which sets hung_up_ and wakes wait_for_hang_up. stopping_ is atomic, so the loop
  // reads it without the lock.
  pollfd watch{fd, POLLIN, 0};
  for (int waited = 0; waited < 30'000 && !stopping_; waited += 100) {
    if (::poll(&watch, 1, 100) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) {
      lock.lock();
      hung_up_ = true;
      lock.unlock();
      changed_.notify_all();
      return;
    }
  }
}

}  // namespace brisklane::testing
