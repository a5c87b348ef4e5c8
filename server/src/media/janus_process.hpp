// Include as "media/janus_process.hpp"; part of the CMake target brisklane_media.
// Our own Janus as a child process: started in the foreground on a configuration folder,
// checked until both transports answer, stopped with SIGTERM (SIGKILL if it lingers).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace brisklane::media {

class JanusProcess {
 public:
  // Starts `binary` on `folder` (logging to janus.log there) and waits up to 10 s for the HTTP
  // API on 127.0.0.1:`http_port` and a WebSocket upgrade on `ws_host`:`ws_port`. Janus keeps
  // running with HTTP alone when its WebSocket port is taken, so both are checked. Throws
  // MediaError (after stopping the child) when either never answers.
  JanusProcess(const std::string& binary, const std::filesystem::path& folder,
               unsigned short http_port, const std::string& ws_host, unsigned short ws_port);
  ~JanusProcess();
  JanusProcess(const JanusProcess&) = delete;
  JanusProcess& operator=(const JanusProcess&) = delete;

  // False once the child has exited.
  bool running();

 private:
  void stop();
  pid_t pid_ = -1;
};

// A TCP port free on `host` at this moment (the kernel's choice).
unsigned short free_port(const std::string& host);
// Whether `host`:`port` answers a WebSocket upgrade for Janus's protocol with 101.
bool websocket_answers(const std::string& host, unsigned short port);

}  // namespace brisklane::media
