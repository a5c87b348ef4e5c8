// The only translation unit that includes Beast: the HTTP/WebSocket transport (sockets,
// reading and writing, upgrades). Where each request goes is decided in routing.cpp.
#include "http/server.hpp"

#include <algorithm>
#include <atomic>
#include <deque>
#include <iterator>
#include <set>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "config/log.hpp"
#include "http/routing.hpp"

namespace brisklane::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using BeastRequest = bhttp::request<bhttp::string_body>;
using BeastResponse = bhttp::response<bhttp::string_body>;

namespace {

class Closable {
 public:
  virtual ~Closable() = default;
  virtual void shutdown() = 0;
};

struct Shared {
  ServerSettings settings;
  Routes routes;
  std::set<std::shared_ptr<Closable>> live;  // every open connection, for shutdown
  bool stopping = false;
};

Request to_plain(const BeastRequest& req, const std::string& remote) {
  Request out;
  out.method = std::string(req.method_string());
  out.target = std::string(req.target());
  split_target(out.target, out.path, out.query);
  out.body = req.body();
  for (const auto& field : req) {
    std::string name(field.name_string());
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.headers.emplace_back(std::move(name), std::string(field.value()));
  }
  out.remote_address = remote;
  return out;
}

BeastResponse to_beast(const Response& res, unsigned version, bool keep_alive, bool head) {
  BeastResponse out{static_cast<bhttp::status>(res.status), version};
  out.set(bhttp::field::server, "brisklane");
  if (!res.content_type.empty()) out.set(bhttp::field::content_type, res.content_type);
  for (const auto& [name, value] : res.headers) out.insert(name, value);
  out.keep_alive(keep_alive);
  if (head) {
    out.content_length(res.body.size());
  } else {
    out.body() = res.body;
    out.prepare_payload();
  }
  return out;
}

// ---- WebSocket ------------------------------------------------------------------------------

class WsSession : public Closable, public WsSink, public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(Shared& shared, beast::tcp_stream&& stream) : shared_(shared), ws_(std::move(stream)) {}

  void start(BeastRequest req, std::shared_ptr<WsHandler> handler, std::string subprotocol,
             std::size_t message_limit) {
    handler_ = std::move(handler);
    ws_.read_message_max(message_limit ? message_limit : shared_.settings.ws_message_limit);
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.set_option(websocket::stream_base::decorator([subprotocol](websocket::response_type& res) {
      res.set(bhttp::field::server, "brisklane");
      if (!subprotocol.empty()) res.set(bhttp::field::sec_websocket_protocol, subprotocol);
    }));
    ws_.async_accept(req, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->finish();
      self->handler_->on_open(self);
      self->read();
    });
  }

  bool send_text(std::string text) override { return send(Frame{std::move(text), false}); }
  bool send_binary(std::string bytes) override { return send(Frame{std::move(bytes), true}); }

  void close(int code, std::string reason) override {
    if (closing_ || finished_) return;
    closing_ = true;
    close_reason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
    if (!writing_) {
      queue_.clear();
      do_close();
    } else {
      // Let the frame in flight finish; later ones are dropped.
      while (queue_.size() > 1) queue_.pop_back();
    }
  }

  void after(std::chrono::milliseconds delay, std::function<void()> fn) override {
    auto timer = std::make_shared<asio::steady_timer>(ws_.get_executor(), delay);
    timer->async_wait([self = shared_from_this(), timer, fn = std::move(fn)](beast::error_code ec) {
      if (!ec && !self->finished_) fn();
    });
  }

  void shutdown() override { close(1001, "Server shutting down"); }

 private:
  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->on_read(ec);
    });
  }

  void on_read(beast::error_code ec) {
    if (ec == websocket::error::message_too_big) {
      buffer_.consume(buffer_.size());
      close(1009, "Message too big");
      return read_until_closed();
    }
    if (ec) return finish();
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    if (!closing_) {
      if (ws_.got_text())
        handler_->on_text(text);
      else
        handler_->on_binary(text);
    }
    read();
  }

  void read_until_closed() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->finish();
      self->buffer_.consume(self->buffer_.size());
      self->read_until_closed();
    });
  }

  struct Frame {
    std::string data;
    bool binary = false;
  };

  bool send(Frame frame) {
    if (closing_ || finished_) return false;
    if (queue_.size() >= shared_.settings.ws_send_queue_limit) {
      log::warn("closing a WebSocket whose client does not keep up with its messages");
      close(4429, "Too many queued messages");
      return false;
    }
    queue_.push_back(std::move(frame));
    if (!writing_) write_next();
    return true;
  }

  void write_next() {
    writing_ = true;
    ws_.binary(queue_.front().binary);
    ws_.async_write(asio::buffer(queue_.front().data),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      self->writing_ = false;
                      if (!self->queue_.empty()) self->queue_.pop_front();
                      if (ec) return self->finish();
                      if (self->closing_) {
                        self->queue_.clear();
                        return self->do_close();
                      }
                      if (!self->queue_.empty()) self->write_next();
                    });
  }

  void do_close() {
    if (close_started_) return;
    close_started_ = true;
    ws_.async_close(close_reason_, [self = shared_from_this()](beast::error_code) {
      // The read loop ends when the peer's close frame arrives; guard against a silent peer.
      self->after(std::chrono::seconds(5), [self] { self->abort(); });
    });
  }

  void abort() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    finish();
  }

  void finish() {
    if (finished_) return;
    finished_ = true;
    if (handler_) handler_->on_closed();
    handler_.reset();
    shared_.live.erase(shared_from_this());
  }

  Shared& shared_;
  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  std::shared_ptr<WsHandler> handler_;
  std::deque<Frame> queue_;
  bool writing_ = false;
  bool closing_ = false;
  bool close_started_ = false;
  bool finished_ = false;
  websocket::close_reason close_reason_;
};

// ---- HTTP -----------------------------------------------------------------------------------

class HttpSession : public Closable, public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(Shared& shared, tcp::socket&& socket) : shared_(shared), stream_(std::move(socket)) {
    beast::error_code ec;
    auto endpoint = stream_.socket().remote_endpoint(ec);
    if (!ec) remote_ = endpoint.address().to_string();
  }

  void start() { read(); }

  void shutdown() override {
    stopping_ = true;
    if (!busy_) {
      beast::error_code ec;
      stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
      stream_.close();
    }
  }

 private:
  void read() {
    parser_.emplace();
    parser_->body_limit(shared_.settings.body_limit);
    parser_->header_limit(kHeaderLimit);
    stream_.expires_after(std::chrono::seconds(60));
    busy_ = false;
    bhttp::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
  }

  void on_read(beast::error_code ec) {
    busy_ = true;
    if (ec == bhttp::error::end_of_stream || ec == asio::error::operation_aborted ||
        ec == beast::error::timeout || ec == asio::error::eof) {
      return close();
    }
    if (ec == bhttp::error::body_limit) {
      return reply_and_close(unreadable_response(Unreadable::BodyTooLarge));
    }
    if (ec == bhttp::error::header_limit) {
      return reply_and_close(unreadable_response(Unreadable::HeadersTooLarge));
    }
    if (ec) {
      if (ec.category() == beast::error_code(bhttp::error::bad_target).category())
        return reply_and_close(unreadable_response(Unreadable::Malformed));
      return close();
    }
    BeastRequest req = parser_->release();
    Request plain = to_plain(req, remote_);

    if (websocket::is_upgrade(req)) return upgrade(std::move(req), plain);

    const unsigned version = req.version();
    const bool keep_alive = req.keep_alive();
    const bool head = req.method() == bhttp::verb::head;
    auto answered = std::make_shared<std::atomic<bool>>(false);
    Respond done = [self = shared_from_this(), answered, version, keep_alive, head](Response res) {
      if (answered->exchange(true)) return;
      // Back onto the connection's own executor: the answer may come from a worker thread.
      asio::dispatch(self->stream_.get_executor(),
                     [self, res = std::move(res), version, keep_alive, head] {
                       bool keep = keep_alive && !self->shared_.stopping && !self->stopping_;
                       self->write(to_beast(res, version, keep, head));
                     });
    };
    try {
      route_http(shared_.settings, shared_.routes, plain, done);
    } catch (const std::exception& e) {
      log::error(std::string("request failed: ") + e.what());
      done(error_response(500, "Internal server error"));
    }
  }

  void upgrade(BeastRequest req, const Request& plain) {
    WsAcceptance accepted = route_upgrade(shared_.settings, shared_.routes, plain);
    if (!accepted.handler) return reply_and_close(accepted.refusal);
    auto session = std::make_shared<WsSession>(shared_, std::move(stream_));
    shared_.live.erase(shared_from_this());
    shared_.live.insert(session);
    session->start(std::move(req), accepted.handler, accepted.subprotocol, accepted.message_limit);
  }

  void reply_and_close(const Response& res) { write(to_beast(res, 11, false, false)); }

  void write(BeastResponse res) {
    auto shared_res = std::make_shared<BeastResponse>(std::move(res));
    stream_.expires_after(std::chrono::seconds(60));
    bhttp::async_write(
        stream_, *shared_res,
        [self = shared_from_this(), shared_res](beast::error_code ec, std::size_t) {
          if (ec || !shared_res->keep_alive() || self->stopping_ || self->shared_.stopping)
            return self->close();
          self->read();
        });
  }

  void close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
    shared_.live.erase(shared_from_this());
  }

  Shared& shared_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::string remote_;
  bool busy_ = false;
  bool stopping_ = false;
};

}  // namespace

struct Server::Impl {
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  Shared shared;
  std::optional<asio::signal_set> signals;
  std::atomic<bool> stop_requested{false};

  void accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec) {
        if (!acceptor.is_open()) return;
        return accept();
      }
      if (shared.stopping) return;
      auto session = std::make_shared<HttpSession>(shared, std::move(socket));
      shared.live.insert(session);
      session->start();
      accept();
    });
  }

  void begin_shutdown() {
    if (shared.stopping) return;
    shared.stopping = true;
    beast::error_code ec;
    acceptor.close(ec);
    if (signals) signals->cancel(ec);
    auto live = shared.live;  // shutdown() may erase from the set
    for (const auto& c : live) c->shutdown();
    // Give open connections a moment to say goodbye, then end the loop regardless.
    wait_for_connections(std::chrono::steady_clock::now() + std::chrono::seconds(3));
  }

  void wait_for_connections(std::chrono::steady_clock::time_point deadline) {
    if (shared.live.empty() || std::chrono::steady_clock::now() >= deadline) return io.stop();
    auto timer = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(20));
    timer->async_wait(
        [this, timer, deadline](beast::error_code) { wait_for_connections(deadline); });
  }
};

Server::Server(ServerSettings settings, Routes routes) : impl_(std::make_unique<Impl>()) {
  impl_->shared.settings = std::move(settings);
  impl_->shared.routes = std::move(routes);
}

Server::~Server() = default;

unsigned short Server::start() {
  auto address = asio::ip::make_address(impl_->shared.settings.host);
  tcp::endpoint endpoint{address, impl_->shared.settings.port};
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen(asio::socket_base::max_listen_connections);
  impl_->accept();
  return impl_->acceptor.local_endpoint().port();
}

void Server::run(bool handle_signals) {
  if (handle_signals) {
    impl_->signals.emplace(impl_->io, SIGINT, SIGTERM);
    impl_->signals->async_wait([this](beast::error_code ec, int) {
      if (ec) return;
      log::info("shutting down");
      impl_->begin_shutdown();
    });
  }
  if (impl_->stop_requested) impl_->begin_shutdown();
  impl_->io.run();
}

void Server::stop() {
  impl_->stop_requested = true;
  asio::post(impl_->io, [this] { impl_->begin_shutdown(); });
}

void Server::post(std::function<void()> fn) {
  asio::post(impl_->io, std::move(fn));
}

void Server::post_after(std::chrono::milliseconds delay, std::function<void()> fn) {
  auto timer = std::make_shared<asio::steady_timer>(impl_->io, delay);
  timer->async_wait([this, timer, fn = std::move(fn)](beast::error_code ec) {
    if (!ec && !impl_->shared.stopping) fn();
  });
}

}  // namespace brisklane::http
