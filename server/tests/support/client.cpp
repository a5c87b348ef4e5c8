/*
 * Test-side clients that talk to a service started on 127.0.0.1. The first is a one-shot blocking
 * HTTP/1.1 request. The second is a cookie-keeping wrapper that posts GraphQL as JSON through it.
 * The third is a WebSocket client that runs its own io_context only while a read is waiting. The
 * cookie wrapper builds a Cookie header from its jar before each post and absorbs Set-Cookie lines
 * afterwards, so cookies carry across calls on one Browser. The WebSocket client keeps its stream,
 * read buffer, accepted subprotocol and close state in a private Impl, and once a read fails or
 * times out, later receives return nullopt at once.
 */
#include "support/client.hpp"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace brisklane::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

// Compares exactly, so callers must pass a lower-case name as stored by http_request; gives the
// first match, and an absent header reads the same as an empty one.
std::string HttpResult::header(const std::string& lower_name) const {
  for (const auto& [n, v] : headers)
    if (n == lower_name) return v;
  return {};
}

// Keeps every set-cookie value in response order, since one response may set several cookies.
std::vector<std::string> HttpResult::set_cookies() const {
  std::vector<std::string> out;
  for (const auto& [n, v] : headers)
    if (n == "set-cookie") out.push_back(v);
  return out;
}

// Parsing with exceptions disabled turns a non-JSON body into a discarded json value instead of
// throwing.
json HttpResult::body_json() const {
  return json::parse(body, nullptr, false);
}

HttpResult http_request(unsigned short port, const std::string& method, const std::string& target,
                        const std::string& body,
                        std::vector<std::pair<std::string, std::string>> headers) {
  // Each call owns its io_context and connection, so requests share no state.
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  bhttp::request<bhttp::string_body> req{bhttp::string_to_verb(method), target, 11};
  req.set(bhttp::field::host, "127.0.0.1:" + std::to_string(port));
  // req.set replaces an existing field, so a caller header named Host overrides the default just
  // set.
  for (const auto& [n, v] : headers) req.set(n, v);
  req.body() = body;
  // Fills in Content-Length from the body.
  req.prepare_payload();
  // One 20-second deadline covers both the write and the read after it.
  stream.expires_after(std::chrono::seconds(20));
  // The write error is not checked, so the response is read whatever happened while sending.
  beast::error_code write_error;
  // The server may answer (413) and close before the whole body is sent.
  bhttp::write(stream, req, write_error);
  beast::flat_buffer buffer;
  bhttp::response_parser<bhttp::string_body> parser;
  // Allows bodies up to 64 MiB before the parser fails with a body-limit error.
  parser.body_limit(64 * 1024 * 1024);
  // A HEAD response announces a length with no body following; skip keeps the parser from waiting
  // for one.
  if (method == "HEAD") parser.skip(true);
  HttpResult out;
  beast::error_code ec;
  bhttp::read(stream, buffer, parser, ec);
  // Connection and parse failures come back as status 0 with the error text as body, not as
  // exceptions.
  if (ec) {
    out.status = 0;
    out.body = ec.message();
    return out;
  }
  auto res = parser.release();
  out.status = res.result_int();
  out.body = res.body();
  // Lower-casing lets header() and set_cookies() match whatever casing the server used; repeated
  // fields are all kept.
  for (const auto& f : res) {
    std::string name(f.name_string());
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.headers.emplace_back(name, std::string(f.value()));
  }
  // A shutdown error lands in ec and is ignored, since the result is already complete.
  stream.socket().shutdown(tcp::socket::shutdown_both, ec);
  return out;
}

HttpResult Browser::post_graphql(const std::string& query, const json& variables,
                                 std::vector<std::pair<std::string, std::string>> headers) {
  std::string cookie;
  // Joins the jar in name order, e.g. "a=1; b=2"; with an empty jar no Cookie header is added.
  for (const auto& [n, v] : jar_) cookie += (cookie.empty() ? "" : "; ") + n + "=" + v;
  // These are appended after the caller's headers, and req.set applies them in order, so this
  // Cookie and the Content-Type below replace any the caller passed.
  if (!cookie.empty()) headers.emplace_back("Cookie", cookie);
  headers.emplace_back("Content-Type", "application/json");
  json body = {{"query", query}, {"variables", variables}};
  HttpResult r = http_request(port_, "POST", "/", body.dump(), headers);
  // Absorbing before returning means the next post already carries cookies this response set.
  absorb(r);
  return r;
}

json Browser::graphql(const std::string& query, const json& variables) {
  return post_graphql(query, variables).body_json();
}

// For "sid=abc; Path=/", eq is 3 and semi is 7, so name is "sid" and value is substr(4, 3) =
// "abc"; without a semicolon the count is npos and the value runs to the end. raw_ keeps the whole
// line even when Max-Age=0 anywhere in it removes the cookie from the jar.
void Browser::absorb(const HttpResult& r) {
  for (const auto& line : r.set_cookies()) {
    auto eq = line.find('=');
    auto semi = line.find(';');
    std::string name = line.substr(0, eq);
    std::string value = line.substr(eq + 1, semi == std::string::npos ? semi : semi - eq - 1);
    raw_[name] = line;
    if (line.find("Max-Age=0") != std::string::npos)
      jar_.erase(name);
    else
      jar_[name] = value;
  }
}

std::optional<std::string> Browser::cookie(const std::string& name) const {
  auto it = jar_.find(name);
  if (it == jar_.end()) return std::nullopt;
  return it->second;
}

// The whole last Set-Cookie line for the name, or empty when none was seen.
std::string Browser::attributes(const std::string& name) const {
  auto it = raw_.find(name);
  return it == raw_.end() ? std::string() : it->second;
}

// io drives every operation on ws; buffer persists across reads; close_code is filled from the
// peer's close reason when a read ends in error.
struct WsClient::Impl {
  asio::io_context io;
  websocket::stream<beast::tcp_stream> ws{io};
  beast::flat_buffer buffer;
  std::string subprotocol;
  int close_code = 0;
  bool closed = false;
};

// The decorator adds the subprotocol header only when it is non-empty, plus the caller's headers,
// to the upgrade request; handshake throws on failure, and afterwards the subprotocol the server
// echoed is stored, empty if it sent none.
WsClient::WsClient(unsigned short port, const std::string& target, const std::string& subprotocol,
                   std::vector<std::pair<std::string, std::string>> headers)
    : impl_(std::make_unique<Impl>()) {
  beast::get_lowest_layer(impl_->ws).connect(
      tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  impl_->ws.set_option(websocket::stream_base::decorator([=](websocket::request_type& req) {
    if (!subprotocol.empty()) req.set(bhttp::field::sec_websocket_protocol, subprotocol);
    for (const auto& [n, v] : headers) req.set(n, v);
  }));
  websocket::response_type res;
  impl_->ws.handshake(res, "127.0.0.1:" + std::to_string(port), target);
  impl_->subprotocol = std::string(res[bhttp::field::sec_websocket_protocol]);
}

// Sends a close frame only when the connection is not already closed or dropped, swallowing any
// error so destruction never throws.
WsClient::~WsClient() {
  beast::error_code ec;
  if (!impl_->closed) impl_->ws.close(websocket::close_code::normal, ec);
}

// Closes the socket with no close frame and marks it closed so receive and the destructor leave it
// alone.
void WsClient::drop() {
  beast::error_code ignored;
  beast::get_lowest_layer(impl_->ws).socket().close(ignored);
  impl_->closed = true;
}

// The frame type is set per write; both send functions throw on a failed write.
void WsClient::send(const std::string& text) {
  impl_->ws.text(true);
  impl_->ws.write(asio::buffer(text));
}

void WsClient::send_binary(const std::string& data) {
  impl_->ws.binary(true);
  impl_->ws.write(asio::buffer(data));
}

// The read handler runs on this thread inside run_for, which is why it can write the locals by
// reference; restart is needed because the context stopped at the end of the previous run.
std::optional<std::string> WsClient::receive(std::chrono::milliseconds timeout) {
  if (impl_->closed) return std::nullopt;
  std::optional<std::string> out;
  bool done = false;
  impl_->ws.async_read(impl_->buffer, [&](beast::error_code ec, std::size_t) {
    done = true;
    if (ec) {
      impl_->closed = ec == websocket::error::closed || true;
      impl_->close_code = impl_->ws.reason().code;
      return;
    }
    out = beast::buffers_to_string(impl_->buffer.data());
    impl_->buffer.consume(impl_->buffer.size());
  });
  impl_->io.restart();
  impl_->io.run_for(timeout);
  if (!done) {
    // Timed out: abandon the connection (the pending read cannot be resumed reliably).
    beast::get_lowest_layer(impl_->ws).socket().cancel();
    // Gives the cancelled read up to 200 ms to run its handler before this call's locals go out of
    // scope.
    impl_->io.restart();
    impl_->io.run_for(std::chrono::milliseconds(200));
    impl_->closed = true;
  }
  return out;
}

// nullopt when closed or timed out; a frame that is not JSON gives a discarded json value.
std::optional<json> WsClient::receive_json(std::chrono::milliseconds timeout) {
  auto text = receive(timeout);
  if (!text) return std::nullopt;
  return json::parse(*text, nullptr, false);
}

// Frames arriving before the close are read and thrown away, each pass waiting only for the time
// left; returns 0 when the read ended without a close frame.
int WsClient::wait_close(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!impl_->closed && std::chrono::steady_clock::now() < deadline) {
    receive(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
  }
  return impl_->close_code;
}

std::string WsClient::accepted_subprotocol() const {
  return impl_->subprotocol;
}

}  // namespace brisklane::testing
