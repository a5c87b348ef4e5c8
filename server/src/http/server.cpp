// The only translation unit that includes Beast: the HTTP/WebSocket transport (sockets,
// reading and writing, upgrades). Where each request goes is decided in routing.cpp.
#include "http/server.hpp"

#include <algorithm>
#include <array>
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

// Common base for both session kinds, so that Shared::live can hold either and begin_shutdown can
// ask each one to close without knowing which it is.
class Closable {
 public:
  virtual ~Closable() = default;
  virtual void shutdown() = 0;
};

// State owned by Server::Impl and held by reference in every session, so it must outlive them all;
// it is used only from handlers on the io_context.
struct Shared {
  ServerSettings settings;
  Routes routes;
  // The set owns one reference per session; pending handlers hold their own through
  // shared_from_this, so erasing an entry does not end a session that still has work in flight.
  std::set<std::shared_ptr<Closable>> live;  // every open connection, for shutdown
  // Set once by begin_shutdown. From then on, the accept loop drops new sockets, answers carry
  // Connection: close, and post_after skips its functions.
  bool stopping = false;
};

// A request's head as the routes see it; its body is added by the caller when read.
Request head_of(const BeastRequest& req, const std::string& remote) {
  Request out;
  out.method = std::string(req.method_string());
  out.target = std::string(req.target());
  split_target(out.target, out.path, out.query);
  for (const auto& field : req) {
    std::string name(field.name_string());
    // Header names are lowered here so that Request::header can compare them against lower-case
    // names. The cast to unsigned char keeps tolower defined for bytes above 127.
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.headers.emplace_back(std::move(name), std::string(field.value()));
  }
  // This is empty when the constructor of HttpSession could not read the peer's endpoint.
  out.remote_address = remote;
  return out;
}

// How much of a streamed body is read or written at a time.
constexpr std::size_t kBodyPiece = 256 * 1024;

// A slice of an open file as a response body, read in pieces while it is sent, so that a
// download of any size costs one buffer.
struct FileSliceBody {
  // The file is already open and positioned at the slice's offset before the writer is built.
  // remaining counts the bytes still to send.
  struct value_type {
    beast::file file;
    std::uint64_t remaining = 0;
  };

  // prepare_payload uses this value to set Content-Length to the length of the slice.
  static std::uint64_t size(const value_type& body) { return body.remaining; }

  class writer {
   public:
    using const_buffers_type = asio::const_buffer;

    template <bool isRequest, class Fields>
    writer(bhttp::header<isRequest, Fields>&, value_type& body) : body_(body) {}

    void init(beast::error_code& ec) { ec = {}; }

    // Each call reads at most one buffer. For example, 600 KiB remaining gives pieces of 256, 256
    // and 88 KiB with the "more" flags true, true, false; the next call returns none.
    boost::optional<std::pair<const_buffers_type, bool>> get(beast::error_code& ec) {
      ec = {};
      if (body_.remaining == 0) return boost::none;
      auto want =
          static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), body_.remaining));
      // A read error ends serialization with that error, and the write handler then closes the
      // connection.
      std::size_t got = body_.file.read(buffer_.data(), want, ec);
      if (ec) return boost::none;
      if (got == 0) {
        // The file shrank under us: the promised length can no longer be kept.
        ec = bhttp::error::short_read;
        return boost::none;
      }
      body_.remaining -= got;
      return std::make_pair(asio::const_buffer(buffer_.data(), got), body_.remaining > 0);
    }

   private:
    value_type& body_;
    // The piece buffer lives inside the writer, which lives inside the serializer that write_file
    // keeps on the heap for the whole download.
    std::array<char, kBodyPiece> buffer_;
  };
};
using FileResponse = bhttp::response<FileSliceBody>;

// Headers are added with insert, not set, so that repeated names such as Set-Cookie keep every
// value. The Content-Type header is left out when it is empty.
template <class Body>
void set_head(bhttp::response<Body>& out, const Response& res, bool keep_alive) {
  out.set(bhttp::field::server, "brisklane");
  if (!res.content_type.empty()) out.set(bhttp::field::content_type, res.content_type);
  for (const auto& [name, value] : res.headers) out.insert(name, value);
  // This writes the Connection header to match both the request's HTTP version and the keep
  // decision.
  out.keep_alive(keep_alive);
}

// The file answer of a GET; nullopt when the file cannot be opened at the promised offset.
std::optional<FileResponse> file_response(const Response& res, unsigned version, bool keep_alive) {
  // The route's status number is cast straight to Beast's status, and the version echoes the
  // request's.
  FileResponse out{static_cast<bhttp::status>(res.status), version};
  set_head(out, res, keep_alive);
  beast::error_code ec;
  // Open and seek share one error code. If either fails, the caller answers 404 instead of sending
  // a body shorter than the promised length.
  out.body().file.open(res.file->path.c_str(), beast::file_mode::scan, ec);
  if (!ec) out.body().file.seek(res.file->offset, ec);
  if (ec) return std::nullopt;
  out.body().remaining = res.file->length;
  out.prepare_payload();
  return out;
}

// A HEAD answer gets the Content-Length its GET would have but no body. For example, a file slice
// of 1000 bytes yields Content-Length: 1000 and zero body bytes.
BeastResponse to_beast(const Response& res, unsigned version, bool keep_alive, bool head) {
  BeastResponse out{static_cast<bhttp::status>(res.status), version};
  set_head(out, res, keep_alive);
  if (head) {
    out.content_length(res.file ? res.file->length : res.body.size());
  } else {
    out.body() = res.body;
    out.prepare_payload();
  }
  return out;
}

// ---- WebSocket ------------------------------------------------------------------------------

class WsSession : public Closable, public WsSink, public std::enable_shared_from_this<WsSession> {
 public:
  // Takes over the HTTP session's tcp_stream, including any bytes and timer state it carries.
  WsSession(Shared& shared, beast::tcp_stream&& stream) : shared_(shared), ws_(std::move(stream)) {}

  void start(BeastRequest req, std::shared_ptr<WsHandler> handler, std::string subprotocol,
             std::size_t message_limit) {
    handler_ = std::move(handler);
    // A message limit of 0 from the route keeps the server's default. For example, 0 here means
    // the default 1 MiB limit applies.
    ws_.read_message_max(message_limit ? message_limit : shared_.settings.ws_message_limit);
    // The HTTP idle timer would otherwise keep running. Beast's suggested server timeouts
    // (handshake limit and idle pings) replace it.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // The decorator stamps the handshake answer with the Server header and the chosen subprotocol.
    // An empty subprotocol sends no Sec-WebSocket-Protocol header.
    ws_.set_option(websocket::stream_base::decorator([subprotocol](websocket::response_type& res) {
      res.set(bhttp::field::server, "brisklane");
      if (!subprotocol.empty()) res.set(bhttp::field::sec_websocket_protocol, subprotocol);
    }));
    // The handshake is accepted from the request already read by HttpSession, so the upgrade
    // request is not read a second time.
    ws_.async_accept(req, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->finish();
      // on_open runs before the first read, so the handler holds its sink before any message can
      // reach it.
      self->handler_->on_open(self);
      self->read();
    });
  }

  bool send_text(std::string text) override { return send(Frame{std::move(text), false}); }
  bool send_binary(std::string bytes) override { return send(Frame{std::move(bytes), true}); }

  // Calling close again is harmless. Setting closing_ makes send refuse every later frame.
  void close(int code, std::string reason) override {
    if (closing_ || finished_) return;
    closing_ = true;
    close_reason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
    // Only one write may be outstanding. With none in flight, the close frame goes out now;
    // otherwise write_next's completion starts it after the current frame.
    if (!writing_) {
      queue_.clear();
      do_close();
    } else {
      // Let the frame in flight finish; later ones are dropped.
      while (queue_.size() > 1) queue_.pop_back();
    }
  }

  // The timer does not keep the session alive: a socket whose peer has gone is released at
  // once, not when its longest timer runs out.
  void after(std::chrono::milliseconds delay, std::function<void()> fn) override {
    // The timer is captured in its own handler, which keeps the timer alive until it fires.
    auto timer = std::make_shared<asio::steady_timer>(ws_.get_executor(), delay);
    timer->async_wait([weak = weak_from_this(), timer, fn = std::move(fn)](beast::error_code ec) {
      auto self = weak.lock();
      // fn does not run if the timer was cancelled, the session was destroyed, or finish already
      // ran.
      if (!ec && self && !self->finished_) fn();
    });
  }

  // Close code 1001 means "going away".
  void shutdown() override { close(1001, "Server shutting down"); }

 private:
  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->on_read(ec);
    });
  }

  void on_read(beast::error_code ec) {
    // The partial message is discarded and the close starts with 1009. Reading continues only to
    // see the peer's close frame, which ends the read loop with an error.
    if (ec == websocket::error::message_too_big) {
      buffer_.consume(buffer_.size());
      close(1009, "Message too big");
      return read_until_closed();
    }
    // Any other error ends the session. This includes the error that completes a read once the
    // close handshake finishes.
    if (ec) return finish();
    std::string text = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    // Messages that arrive after close() was called are read but not passed on to the handler.
    if (!closing_) {
      if (ws_.got_text())
        handler_->on_text(text);
      else
        handler_->on_binary(text);
    }
    read();
  }

  // Reads and drops every message until the read fails, which happens when the close handshake
  // completes or the socket is closed.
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
    // The queue is bounded. With the default limit of 256 and 256 frames waiting, the next send
    // closes the socket with 4429 and returns false.
    if (queue_.size() >= shared_.settings.ws_send_queue_limit) {
      log::warn("closing a WebSocket whose client does not keep up with its messages");
      close(4429, "Too many queued messages");
      return false;
    }
    queue_.push_back(std::move(frame));
    // When a write is already running, its completion chain picks up the new frame.
    if (!writing_) write_next();
    return true;
  }

  void write_next() {
    writing_ = true;
    // The text or binary flag is set per frame, just before that frame's write.
    ws_.binary(queue_.front().binary);
    ws_.async_write(asio::buffer(queue_.front().data),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      self->writing_ = false;
                      // Pops the frame that was just written. Any remaining frames go out one at a
                      // time, in order.
                      if (!self->queue_.empty()) self->queue_.pop_front();
                      if (ec) return self->finish();
                      // Once close was requested, nothing more is written and the close handshake
                      // begins.
                      if (self->closing_) {
                        self->queue_.clear();
                        return self->do_close();
                      }
                      if (!self->queue_.empty()) self->write_next();
                    });
  }

  void do_close() {
    // This guard prevents a second async_close, which could otherwise come from close() and from
    // write_next's completion.
    if (close_started_) return;
    close_started_ = true;
    // The 5-second wait gives the peer time to answer the close frame. After that, abort closes
    // the socket, but only if finish has not already run.
    ws_.async_close(close_reason_, [self = shared_from_this()](beast::error_code) {
      // The read loop ends when the peer's close frame arrives; guard against a silent peer.
      self->after(std::chrono::seconds(5), [self] { self->abort(); });
    });
  }

  void abort() {
    beast::error_code ignored;
    // Closing the socket makes the pending read fail, which leads into finish. finish runs only
    // once, so the second call is harmless.
    beast::get_lowest_layer(ws_).socket().close(ignored);
    finish();
  }

  // Lets go of the connection itself too: operations still pending end with an error at once,
  // and the descriptor is free before the last of them has run.
  void finish() {
    // finish runs only once, so on_closed is called at most once per session.
    if (finished_) return;
    finished_ = true;
    if (handler_) handler_->on_closed();
    // Dropping the handler breaks any cycle formed by a handler that kept the sink it got in
    // on_open.
    handler_.reset();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    // The session itself lives on until the last pending handler that holds self has run.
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
    // remote_endpoint fails when the peer has already gone. In that case remote_ stays empty.
    auto endpoint = stream_.socket().remote_endpoint(ec);
    if (!ec) remote_ = endpoint.address().to_string();
  }

  void start() { read(); }

  // A session waiting for the next request head (busy_ false) closes at once. A busy one finishes
  // its answer, then sees stopping_ in answer or after_answer and closes instead of reading again.
  void shutdown() override {
    stopping_ = true;
    // A body still being made is cut short, so that its maker stops too.
    if (source_) return stream_ended_by_client();
    if (!busy_) {
      beast::error_code ec;
      stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
      stream_.close();
    }
  }

 private:
  void read() {
    // Each request gets a fresh parser. emplace destroys the previous one, which release() left
    // empty.
    parser_.emplace();
    upload_parser_.reset();
    // No limit while reading the head: which limit applies depends on where the body goes.
    parser_->body_limit(boost::none);
    parser_->header_limit(kHeaderLimit);
    // This 60-second limit covers both a keep-alive connection that is idle between requests and a
    // slow head.
    stream_.expires_after(std::chrono::seconds(60));
    // busy_ is false only while the session waits for a request head.
    busy_ = false;
    bhttp::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_header(ec); });
  }

  // Closes quietly or answers a request that could not be read; true when it did either.
  bool ended_by(beast::error_code ec) {
    if (!ec) return false;
    // These errors mean the peer left, went idle, or the read was cancelled. The connection closes
    // without sending an answer.
    if (ec == bhttp::error::end_of_stream || ec == asio::error::operation_aborted ||
        ec == beast::error::timeout || ec == asio::error::eof) {
      close();
    } else if (ec == bhttp::error::body_limit) {
      reply_and_close(unreadable_response(Unreadable::BodyTooLarge));
    } else if (ec == bhttp::error::header_limit) {
      reply_and_close(unreadable_response(Unreadable::HeadersTooLarge));
    } else if (ec.category() == beast::error_code(bhttp::error::bad_target).category()) {
      reply_and_close(unreadable_response(Unreadable::Malformed));
    } else {
      close();
    }
    return true;
  }

  void on_header(beast::error_code ec) {
    busy_ = true;
    if (ended_by(ec)) return;
    Request head = head_of(parser_->get(), remote_);
    // The route table decides from the head alone whether the body is streamed into a sink instead
    // of read into a string.
    if (streams_body(shared_.routes, head)) return start_stream(head);
    const auto length = parser_->content_length();
    // A declared length over the limit is refused before any body byte is read. Chunked bodies
    // have no declared length, so the parser's body_limit catches them during the read.
    if (length && *length > shared_.settings.body_limit)
      return reply_and_close(unreadable_response(Unreadable::BodyTooLarge));
    parser_->body_limit(shared_.settings.body_limit);
    bhttp::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
  }

  void on_read(beast::error_code ec) {
    if (ended_by(ec)) return;
    // release moves the message out of the parser, which stays unused until read() emplaces a new
    // one.
    BeastRequest req = parser_->release();
    Request plain = head_of(req, remote_);
    plain.body = std::move(req.body());

    if (websocket::is_upgrade(req)) return upgrade(std::move(req), plain);

    const unsigned version = req.version();
    const bool keep_alive = req.keep_alive();
    const bool head = req.method() == bhttp::verb::head;
    // All copies of done share this flag. It is atomic because done may be called from any thread,
    // and only the first call answers.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // done holds self, which keeps the connection alive until the answer is written, however late
    // it comes.
    Respond done = [self = shared_from_this(), answered, version, keep_alive, head](Response res) {
      if (answered->exchange(true)) return;
      // Back onto the connection's own executor: the answer may come from a worker thread.
      asio::dispatch(self->stream_.get_executor(),
                     [self, res = std::move(res), version, keep_alive, head] {
                       self->answer(res, version, keep_alive, head);
                     });
    };
    try {
      // The route may call done before returning, or later from another thread.
      route_http(shared_.settings, shared_.routes, plain, done);
    } catch (const std::exception& e) {
      log::error(std::string("request failed: ") + e.what());
      // If the route had already answered before it threw, this 500 is dropped by the answered
      // flag.
      done(error_response(500, "Internal server error"));
    }
  }

  void answer(const Response& res, unsigned version, bool keep_alive, bool head) {
    // During shutdown, keep is false even when the client asked for keep-alive, so the answer
    // carries Connection: close.
    bool keep = keep_alive && !shared_.stopping && !stopping_;
    // A HEAD request for a stream or a file falls through to to_beast, which sends only the head
    // and the length.
    if (res.stream && !head) return write_streamed(res, version);
    if (res.file && !head) {
      if (auto file = file_response(res, version, keep)) return write_file(std::move(*file));
      // A file that cannot be opened or positioned at the answer's offset is answered with 404.
      return write(to_beast(error_response(404, "Not found"), version, keep, false));
    }
    write(to_beast(res, version, keep, head));
  }

  // ---- an answer whose body is made while it is sent ----

  class ChunkWriter : public BodyWriter {
   public:
    // The writer holds the session strongly, so the connection lives as long as the source keeps
    // its writer.
    explicit ChunkWriter(std::shared_ptr<HttpSession> session) : session_(std::move(session)) {}
    bool write(std::string piece) override {
      // client_gone_ is atomic because the source may call write from any thread. Once it is set,
      // pieces are dropped and write returns false.
      if (session_->client_gone_->load()) return false;
      // Each piece is posted to the connection's executor, so chunks_ and the write state are
      // touched only there.
      asio::post(session_->stream_.get_executor(),
                 [s = session_, piece = std::move(piece)]() mutable {
                   s->queue_chunk(std::move(piece), false);
                 });
      return true;
    }
    void end() override {
      // end queues the terminating chunk behind every piece posted before it.
      asio::post(session_->stream_.get_executor(), [s = session_] { s->queue_chunk({}, true); });
    }

   private:
    std::shared_ptr<HttpSession> session_;
  };

  // Chunked, and the connection closes after it: nothing else is read from the client
  // meanwhile except its hang-up.
  void write_streamed(const Response& res, unsigned version) {
    // The head and the serializer live on the heap and are captured by the handler, so they
    // outlive the asynchronous write.
    auto head = std::make_shared<bhttp::response<bhttp::empty_body>>(
        static_cast<bhttp::status>(res.status), version);
    // The answer is sent with Connection: close, because the connection is not reused after a
    // stream.
    set_head(*head, res, false);
    // Chunked encoding is used because the body's length is unknown when the head goes out.
    head->chunked(true);
    auto serializer = std::make_shared<bhttp::response_serializer<bhttp::empty_body>>(*head);
    source_ = res.stream;
    // A quiet stretch is the maker's to judge (an answer may think for a while).
    stream_.expires_never();
    bhttp::async_write_header(
        stream_, *serializer,
        [self = shared_from_this(), head, serializer](beast::error_code ec, std::size_t) {
          if (ec) return self->stream_ended_by_client();
          // source_ is null here when shutdown or a hang-up ended the stream before the head
          // finished writing.
          if (!self->source_) return;
          // The hang-up watch starts before the source, so that a client leaving during production
          // is noticed.
          self->watch_for_hang_up();
          self->source_->start(std::make_shared<ChunkWriter>(self));
        });
  }

  void queue_chunk(std::string piece, bool last) {
    // Once the stream has ended, pieces that arrive late are dropped.
    if (stream_done_) return;
    // An empty piece is skipped, because an empty chunk would read on the wire as the end of the
    // body.
    if (last)
      last_queued_ = true;
    else if (!piece.empty())
      chunks_.push_back(std::move(piece));
    flush_chunks();
  }

  // Only one chunk write runs at a time, and each completion calls flush again. Pieces therefore
  // go out in order, and the last chunk goes only after the queue is empty.
  void flush_chunks() {
    if (chunk_writing_ || stream_done_) return;
    if (!chunks_.empty()) {
      chunk_writing_ = true;
      // The piece is moved into a shared string held by the handler, so its bytes outlive the
      // write.
      auto data = std::make_shared<std::string>(std::move(chunks_.front()));
      chunks_.pop_front();
      asio::async_write(stream_, bhttp::make_chunk(asio::buffer(*data)),
                        [self = shared_from_this(), data](beast::error_code ec, std::size_t) {
                          self->chunk_writing_ = false;
                          if (ec) return self->stream_ended_by_client();
                          self->flush_chunks();
                        });
      return;
    }
    // When nothing is queued and end has not come, this waits for the next queue_chunk.
    if (!last_queued_) return;
    chunk_writing_ = true;
    asio::async_write(stream_, bhttp::make_chunk_last(),
                      [self = shared_from_this()](beast::error_code, std::size_t) {
                        self->stream_done_ = true;
                        self->source_.reset();
                        self->close();
                      });
  }

  // A streamed answer reads nothing more, so a finished read means the client hung up.
  void watch_for_hang_up() {
    // Whatever the client sends is read into probe_ and discarded. Only an error, such as the
    // client's EOF, counts as a hang-up.
    stream_.socket().async_read_some(
        asio::buffer(probe_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
          // Once the stream is done, the read error caused by close() is not a hang-up.
          if (self->stream_done_) return;
          if (ec) return self->stream_ended_by_client();
          self->watch_for_hang_up();
        });
  }

  // This also runs for write errors and for server shutdown. source_ is moved out before
  // client_gone is called, so client_gone runs at most once and any re-entry finds no source.
  void stream_ended_by_client() {
    if (stream_done_) return;
    stream_done_ = true;
    client_gone_->store(true);
    auto source = std::move(source_);
    if (source) source->client_gone();
    close();
  }

  // ---- a request body taken as a stream ----

  void start_stream(const Request& head) {
    // The stream route sees only the head; the body has not been read yet.
    StreamAcceptance accepted = route_stream(shared_.settings, shared_.routes, head);
    if (!accepted.sink) return refuse_stream(accepted.refusal);
    sink_ = std::move(accepted.sink);
    // The version and keep-alive values are saved now, because parser_ is moved into
    // upload_parser_ just below.
    stream_version_ = parser_->get().version();
    stream_keep_alive_ = parser_->get().keep_alive();
    // A client sending Expect: 100-continue waits for a 100 before it sends the body. A refused
    // upload gets its final answer without a 100.
    const bool wants_continue =
        beast::iequals(parser_->get()[bhttp::field::expect], "100-continue");
    // The upload parser is built from the header parser, keeping the head it already parsed, and
    // switches to a buffer body.
    upload_parser_.emplace(std::move(*parser_));
    upload_parser_->body_limit(boost::none);  // the sink enforces its own limit
    // chunk_ is allocated on the first streamed request and reused by later streams and by drain.
    if (chunk_.empty()) chunk_.resize(kBodyPiece);
    // The parser reads as much as the buffer has room for: room for whole pieces keeps the
    // number of system calls per megabyte small.
    buffer_.reserve(kBodyPiece);
    if (!wants_continue) return read_body_piece();
    auto interim = std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_,
                                                                        stream_version_);
    bhttp::async_write(stream_, *interim,
                       [self = shared_from_this(), interim](beast::error_code ec, std::size_t) {
                         if (ec) return self->abandon_stream();
                         self->read_body_piece();
                       });
  }

  void read_body_piece() {
    // The buffer body points the parser at chunk_. The parser writes body bytes there and lowers
    // body.size by the number it wrote.
    auto& body = upload_parser_->get().body();
    body.data = chunk_.data();
    body.size = chunk_.size();
    // An idle timeout per piece: a large body on a slow link may take as long as it needs.
    stream_.expires_after(std::chrono::seconds(60));
    bhttp::async_read_some(stream_, buffer_, *upload_parser_,
                           [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             self->on_body_piece(ec);
                           });
  }

  void on_body_piece(beast::error_code ec) {
    // need_buffer only means chunk_ is full, which is a piece ready to hand on, not a failure.
    if (ec == bhttp::error::need_buffer) ec = {};
    if (ec) return abandon_stream();
    // For example, if 100,000 bytes arrived into the 262,144-byte chunk, body.size is left at
    // 162,144 and got is 100,000.
    std::size_t got = chunk_.size() - upload_parser_->get().body().size;
    if (got > 0) {
      if (auto refusal = sink_->write(std::string_view(chunk_.data(), got))) {
        // The sink is dropped before the refusal is sent, so it discards what it took.
        sink_.reset();
        return refuse_stream(*refusal);
      }
    }
    // Reading repeats until the parser has the whole message, whether it was framed by length or
    // chunked.
    if (!upload_parser_->is_done()) return read_body_piece();
    Response res = sink_->finish();
    sink_.reset();
    // This gives back the room reserved for streaming, so an idle keep-alive connection does not
    // hold it.
    buffer_.shrink_to_fit();
    // The saved keep-alive lets the connection read the next request after the upload is answered.
    answer(res, stream_version_, stream_keep_alive_, false);
  }

  // The body did not arrive whole: the sink discards what it has.
  void abandon_stream() {
    // Destroying the sink before finish() tells it the body never arrived whole.
    sink_.reset();
    close();
  }

  // Answers without reading the rest of the body, then reads and drops what the peer still
  // sends for a moment, so that it sees the answer instead of a reset connection.
  void refuse_stream(const Response& res) {
    // The answer is sent as HTTP/1.1 with Connection: close, because the unread rest of the body
    // leaves the connection unusable.
    auto out = std::make_shared<BeastResponse>(to_beast(res, 11, false, false));
    stream_.expires_after(std::chrono::seconds(10));
    bhttp::async_write(stream_, *out,
                       [self = shared_from_this(), out](beast::error_code ec, std::size_t) {
                         if (ec) return self->close();
                         beast::error_code ignored;
                         // Shutting down the send side lets the peer see the end of the answer
                         // while its own sending is still read.
                         self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                         self->drain(std::chrono::steady_clock::now() + std::chrono::seconds(2));
                       });
  }

  // The fixed deadline means a peer that keeps sending cannot stretch the drain past it. Draining
  // ends on timeout, error or the peer closing.
  void drain(std::chrono::steady_clock::time_point until) {
    if (chunk_.empty()) chunk_.resize(kBodyPiece);
    stream_.expires_at(until);
    stream_.async_read_some(asio::buffer(chunk_),
                            [self = shared_from_this(), until](beast::error_code ec, std::size_t) {
                              if (ec) return self->close();
                              self->drain(until);
                            });
  }

  void upgrade(BeastRequest req, const Request& plain) {
    WsAcceptance accepted = route_upgrade(shared_.settings, shared_.routes, plain);
    if (!accepted.handler) return reply_and_close(accepted.refusal);
    // The tcp_stream moves into the WebSocket session. This HttpSession does no further I/O and
    // ends when its last self reference goes.
    auto session = std::make_shared<WsSession>(shared_, std::move(stream_));
    // Swapping the entries in live lets shutdown reach the WebSocket session instead of this one.
    shared_.live.erase(shared_from_this());
    shared_.live.insert(session);
    session->start(std::move(req), accepted.handler, accepted.subprotocol, accepted.message_limit);
  }

  // The answer is sent as HTTP/1.1 with Connection: close, since the request could not be read or
  // was refused.
  void reply_and_close(const Response& res) { write(to_beast(res, 11, false, false)); }

  void write(BeastResponse res) {
    // The response lives on the heap until the write completes.
    auto shared_res = std::make_shared<BeastResponse>(std::move(res));
    stream_.expires_after(std::chrono::seconds(60));
    bhttp::async_write(stream_, *shared_res,
                       [self = shared_from_this(), shared_res](beast::error_code ec, std::size_t) {
                         // The response's keep-alive flag already combines the client's wish with
                         // the stopping flags set in answer().
                         self->after_answer(ec, shared_res->keep_alive());
                       });
  }

  // A file goes out piece by piece, each with its own idle timeout.
  void write_file(FileResponse res) {
    // The serializer refers to the response, so both are kept on the heap and passed along each
    // piece.
    auto shared_res = std::make_shared<FileResponse>(std::move(res));
    auto serializer = std::make_shared<bhttp::response_serializer<FileSliceBody>>(*shared_res);
    write_file_piece(shared_res, serializer);
  }

  void write_file_piece(std::shared_ptr<FileResponse> res,
                        std::shared_ptr<bhttp::response_serializer<FileSliceBody>> serializer) {
    stream_.expires_after(std::chrono::seconds(60));
    bhttp::async_write_some(
        stream_, *serializer,
        [self = shared_from_this(), res, serializer](beast::error_code ec, std::size_t) {
          // Each write_some sends about one file piece. The 60-second idle timer is reset before
          // every piece, so only a stalled piece times out.
          if (!ec && !serializer->is_done()) return self->write_file_piece(res, serializer);
          self->after_answer(ec, res->keep_alive());
        });
  }

  void after_answer(beast::error_code ec, bool keep_alive) {
    // Otherwise the same connection reads its next request.
    if (ec || !keep_alive || stopping_ || shared_.stopping) return close();
    read();
  }

  void close() {
    beast::error_code ec;
    // close can run more than once for a session; erasing a session that is already gone from the
    // set does nothing.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
    shared_.live.erase(shared_from_this());
  }

  Shared& shared_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::optional<bhttp::request_parser<bhttp::buffer_body>> upload_parser_;
  std::unique_ptr<BodySink> sink_;
  std::vector<char> chunk_;  // one piece of a streamed body
  unsigned stream_version_ = 11;
  bool stream_keep_alive_ = false;
  std::string remote_;
  bool busy_ = false;
  bool stopping_ = false;
  // A streamed answer: its maker, the chunks waiting to go out, and whether the client left.
  std::shared_ptr<BodySource> source_;
  std::deque<std::string> chunks_;
  bool chunk_writing_ = false;
  bool last_queued_ = false;
  bool stream_done_ = false;
  // The flag is atomic because ChunkWriter::write reads it from the source's threads.
  std::shared_ptr<std::atomic<bool>> client_gone_ = std::make_shared<std::atomic<bool>>(false);
  // This is the hang-up probe's scratch space; what lands here is never used.
  std::array<char, 512> probe_{};
};

}  // namespace

struct Server::Impl {
  // The concurrency hint of 1 matches run(), which serves on a single thread.
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  Shared shared;
  std::optional<asio::signal_set> signals;
  std::atomic<bool> stop_requested{false};

  void accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec) {
        // A closed acceptor means shutdown has begun, so accepting stops. Other accept errors are
        // skipped and accepting goes on.
        if (!acceptor.is_open()) return;
        return accept();
      }
      // A socket accepted during shutdown is dropped and closes when it is destroyed.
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
    // The set is copied because shutdown() may erase entries from it while the loop runs.
    auto live = shared.live;  // shutdown() may erase from the set
    for (const auto& c : live) c->shutdown();
    // Give open connections a moment to say goodbye, then end the loop regardless.
    wait_for_connections(std::chrono::steady_clock::now() + std::chrono::seconds(3));
  }

  void wait_for_connections(std::chrono::steady_clock::time_point deadline) {
    // The loop polls every 20 ms. It stops once no connection is left or 3 seconds have passed,
    // and any handlers still pending are then abandoned.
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

// Asio's throwing overloads are used throughout, so a bad host or a failed bind throws. With port
// 0 the system picks a port, and local_endpoint reports it.
unsigned short Server::start() {
  auto address = asio::ip::make_address(impl_->shared.settings.host);
  tcp::endpoint endpoint{address, impl_->shared.settings.port};
  impl_->acceptor.open(endpoint.protocol());
  // reuse_address lets a restarted server bind while sockets from a previous run linger.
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
  // A stop() that came before run() takes effect before the loop starts. The task stop() posted
  // then finds stopping set and returns.
  if (impl_->stop_requested) impl_->begin_shutdown();
  impl_->io.run();
}

void Server::stop() {
  impl_->stop_requested = true;
  // Shutdown is posted because begin_shutdown touches state that only the loop thread may use.
  asio::post(impl_->io, [this] { impl_->begin_shutdown(); });
}

void Server::post(std::function<void()> fn) {
  asio::post(impl_->io, std::move(fn));
}

void Server::post_after(std::chrono::milliseconds delay, std::function<void()> fn) {
  auto timer = std::make_shared<asio::steady_timer>(impl_->io, delay);
  // The timer is captured in its own handler, which keeps it alive. fn is skipped once shutdown
  // has begun, and it never runs if io.stop() drops the handler first.
  timer->async_wait([this, timer, fn = std::move(fn)](beast::error_code ec) {
    if (!ec && !impl_->shared.stopping) fn();
  });
}

}  // namespace brisklane::http
