#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brisklane::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

// A request as the routes see it: plain data, no Beast types.
struct Request {
  std::string method;
  std::string target;  // as received, with the query
  std::string path;    // decoded, without the query
  std::string query;
  std::string body;
  Headers headers;  // names in lower case
  std::string remote_address;

  std::string header(std::string_view lower_name) const;
};

// Bytes of a file on disk sent as an answer's body, read as they go out.
struct FileBody {
  std::filesystem::path path;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// The front's side of an answer whose body is written while it is made. Safe to call from any
// thread.
class BodyWriter {
 public:
  virtual ~BodyWriter() = default;
  // Sends a piece of the body as soon as the connection can take it; false once the client has
  // gone away (the piece is then dropped).
  virtual bool write(std::string piece) = 0;
  // Ends the body after what was written; later writes are dropped.
  virtual void end() = 0;
};

// Makes an answer's body while it is sent.
class BodySource {
 public:
  virtual ~BodySource() = default;
  // The head is on its way; called once, on the server's thread.
  virtual void start(std::shared_ptr<BodyWriter> writer) = 0;
  // The client went away before the body ended; called at most once, on the server's thread.
  virtual void client_gone() = 0;
};

struct Response {
  unsigned status = 200;
  std::string content_type = "application/json";
  std::string body;
  Headers headers;               // may repeat (Set-Cookie)
  std::optional<FileBody> file;  // when set, the body is these bytes and `body` is unused
  // When set, the body comes from here in chunks as it is made (`body` is unused) and the
  // connection closes after it.
  std::shared_ptr<BodySource> stream;
};

// Takes a request body piece by piece as it arrives, for routes that must never hold a whole
// body in memory. Destroying a sink before finish() means the body never arrived whole (the
// peer went away or broke the framing): the sink then discards what it received.
class BodySink {
 public:
  virtual ~BodySink() = default;
  // Takes the next piece; an answer means "stop reading and send this" (the connection then
  // closes, since the rest of the body is not read).
  virtual std::optional<Response> write(std::string_view piece) = 0;
  // The body arrived whole; returns the answer.
  virtual Response finish() = 0;
};

struct StreamAcceptance {
  std::unique_ptr<BodySink> sink;  // null: answer `refusal` without reading the body
  Response refusal;
};

// The front's side of one WebSocket, handed to the route that accepted it. Safe to call
// from the server's thread only.
class WsSink {
 public:
  virtual ~WsSink() = default;
  // Queues a text frame; returns false when the connection is closing or its queue is full
  // (the front then closes it with 4429).
  virtual bool send_text(std::string text) = 0;
  // The same for a binary frame.
  virtual bool send_binary(std::string bytes) = 0;
  virtual void close(int code, std::string reason) = 0;
  // Runs fn after the delay unless the connection is gone by then.
  virtual void after(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
};

class WsHandler {
 public:
  virtual ~WsHandler() = default;
  // The handshake completed; the sink stays valid until on_closed.
  virtual void on_open(std::shared_ptr<WsSink> sink) = 0;
  virtual void on_text(std::string_view text) = 0;
  virtual void on_binary(std::string_view bytes) = 0;
  virtual void on_closed() = 0;
};

struct WsAcceptance {
  std::shared_ptr<WsHandler> handler;  // null: refuse the upgrade with `refusal`
  std::string subprotocol;
  Response refusal;
  // The largest message this socket reads; 0 keeps the server's ws_message_limit.
  std::size_t message_limit = 0;
};

using HttpRoute = std::function<Response(const Request&)>;
// Hands an answer to the waiting connection. Call it once, from any thread, while the Server
// exists; an answer for a connection that has gone away is dropped.
using Respond = std::function<void(Response)>;
// A route whose answer may come later, e.g. after a call to another service: the request
// thread is free meanwhile.
using DeferredHttpRoute = std::function<void(const Request&, Respond)>;
// Called once the upgrade request passed the origin check.
using WsRoute = std::function<WsAcceptance(const Request&)>;
// Called with a request's head (its body not read yet) to take the body as a stream.
using StreamRoute = std::function<StreamAcceptance(const Request&)>;

struct Routes {
  HttpRoute graphql;                   // POST / and /graphql
  DeferredHttpRoute graphql_deferred;  // when set, takes those POSTs in place of `graphql`
  HttpRoute api;                       // anything under /api/
  DeferredHttpRoute api_deferred;      // when set, takes /api/ in place of `api`
  WsRoute graphql_ws;                  // /graphql
  WsRoute collaboration_ws;            // /collaboration/<room>
  HttpRoute files;                     // GET and HEAD under /files/
  StreamRoute file_upload;             // PUT under /files/, its body streamed
};

struct ServerSettings {
  std::string host = "127.0.0.1";
  unsigned short port = 3000;  // 0 picks a free port
  std::filesystem::path client_dir = "dist";
  std::string public_origin;  // extra allowed origin besides the request's own
  std::vector<std::string> extra_origins = {"brisklane-app://localhost"};
  // Paths whose routes accept a POST from any site because they check it themselves (a sign-in
  // provider posting its answer back).
  std::vector<std::string> cross_site_post_paths;
  std::size_t body_limit = 8 * 1024 * 1024;
  std::size_t ws_message_limit = 1024 * 1024;
  std::size_t ws_send_queue_limit = 256;  // queued frames before a slow client is closed
};

// Splits "host:port" ("[::1]:3000" for IPv6); false when malformed.
bool split_listen_address(const std::string& text, std::string& host, unsigned short& port);

// True when a request bearing `origin` may act with the user's cookies.
bool origin_allowed(const ServerSettings& settings, std::string_view origin,
                    std::string_view host_header);

class Server {
 public:
  Server(ServerSettings settings, Routes routes);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and listens; returns the bound port. Throws on failure.
  unsigned short start();
  // Serves on the calling thread until stop() (or SIGINT/SIGTERM when handle_signals).
  void run(bool handle_signals);
  // Thread-safe: stops accepting, closes connections, and lets run() return.
  void stop();
  // Runs fn on the server's thread.
  void post(std::function<void()> fn);
  // Runs fn on the server's thread after the delay, unless the server has stopped by then.
  void post_after(std::chrono::milliseconds delay, std::function<void()> fn);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brisklane::http
