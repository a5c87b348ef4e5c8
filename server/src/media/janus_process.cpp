/*
 * Starts and supervises the child Janus. free_port picks ports, and the constructor forks and
 * execs the resolved binary. It then polls the HTTP info endpoint and a WebSocket handshake every
 * 100 ms until both answer or 10 s pass. running reaps the child without blocking, and stop
 * escalates from SIGTERM to SIGKILL. pid_ is -1 whenever no child is held.
 */
#include "media/janus_process.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "media/janus_api.hpp"

namespace brisklane::media {

namespace {

std::string resolve_binary(const std::string& binary) {
  // A name containing a slash is used as given. Otherwise the PATH directories are searched, or a
  // default list when PATH is unset.
  if (binary.find('/') != std::string::npos) return binary;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The `<=` makes the loop also try the segment after the last colon. An empty segment yields the
  // bare name, which is tried relative to the working directory.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / binary;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  throw MediaError("the Janus program '" + binary + "' is not installed");
}

int connect_to(const std::string& host, unsigned short port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (::inet_pton(AF_INET, host == "0.0.0.0" ? "127.0.0.1" : host.c_str(), &address.sin_addr) != 1)
    return -1;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // One-second send and receive timeouts keep an unresponsive port from stalling the startup poll.
  timeval timeout{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

unsigned short free_port(const std::string& host) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  socklen_t size = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) ::close(fd);
    throw MediaError("no free port for Janus on " + host);
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

bool websocket_answers(const std::string& host, unsigned short port) {
  int fd = connect_to(host, port);
  if (fd < 0) return false;
  // Only the status line of the reply is examined, so the fixed handshake key is never checked
  // against an accept value.
  std::string request =
      "GET / HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) +
      "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
      "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: janus-protocol\r\n\r\n";
  bool ok = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size());
  char head[32] = {};
  // The read must return at least 13 bytes, one more than "HTTP/1.1 101". At most 31 bytes are
  // read, so head stays NUL-terminated.
  ok = ok && ::recv(fd, head, sizeof head - 1, 0) > 12;
  ::close(fd);
  return ok && std::string(head).rfind("HTTP/1.1 101", 0) == 0;
}

JanusProcess::JanusProcess(const std::string& binary, const std::filesystem::path& folder,
                           unsigned short http_port, const std::string& ws_host,
                           unsigned short ws_port) {
  std::string program = resolve_binary(binary);
  std::string folder_text = folder.string();
  std::string log = (folder / "janus.log").string();
  // argv is built before the fork, so the child uses only memory prepared in advance before it
  // calls exec.
  std::vector<std::string> args = {program, "-F", folder_text, "-o", "-N", "-L", log};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) throw MediaError("cannot start Janus");
  if (pid == 0) {
    // Janus goes with the service, even when the service is killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the service died between fork and prctl, the death signal would never arrive, so the
    // child exits instead.
    if (::getppid() != parent) ::_exit(1);
    // The child's standard streams go to /dev/null while Janus writes its own log file. A failed
    // exec ends the child with 127.
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  pid_ = pid;
  // The info endpoint needs no token, so the probe's token function returns an empty string.
  JanusApi probe("http://127.0.0.1:" + std::to_string(http_port) + "/janus", [] { return ""; });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // running() reaps a child that exits early, turning that into an immediate error instead of a
    // 10 s wait.
    if (!running()) throw MediaError("Janus exited at start; see " + log);
    if (probe.answers() && websocket_answers(ws_host, ws_port)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // A throwing constructor never runs the destructor, so the child is stopped here before the
  // exception.
  stop();
  throw MediaError("Janus did not answer on its ports within 10 s; see " + log);
}

JanusProcess::~JanusProcess() {
  stop();
}

bool JanusProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // Once the exited child is reaped, pid_ becomes -1, so later calls to running and stop do
  // nothing with a pid that may be reused.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void JanusProcess::stop() {
  if (!running()) return;
  ::kill(pid_, SIGTERM);
  // 50 polls of 100 ms give the child 5 s after SIGTERM before SIGKILL and a blocking wait.
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace brisklane::media
