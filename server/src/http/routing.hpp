// Include as "http/routing.hpp"; part of the CMake target brisklane_http.
// The front's routing policy, apart from the transport: which path goes to which route, the
// methods each accepts, the Origin and cross-site refusals, CORS answers and the refusals for
// requests over the limits. Plain data in and out, so it is tested without sockets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "http/server.hpp"

namespace brisklane::http {

// The largest request head the front reads.
inline constexpr std::size_t kHeaderLimit = 16 * 1024;

// A request the transport could not read whole.
enum class Unreadable { BodyTooLarge, HeadersTooLarge, Malformed };

// {"errors":[{"message":...}]} with the status.
Response error_response(unsigned status, std::string_view message);
// The answer to a request the transport could not read whole.
Response unreadable_response(Unreadable why);

// Splits a request target into its decoded path ("" when the path is malformed) and its query.
void split_target(std::string_view target, std::string& path, std::string& query);

// Answers one HTTP request through `done` (at once, or later for a deferred route).
void route_http(const ServerSettings& settings, const Routes& routes, const Request& request,
                const Respond& done);

// Whether the request's body goes to a stream route instead of being read into memory.
bool streams_body(const Routes& routes, const Request& head);
// Runs the stream route for a request head that streams_body accepted. Its answers, the
// refusal and the sink's, carry the same CORS headers as any other answer.
StreamAcceptance route_stream(const ServerSettings& settings, const Routes& routes,
                              const Request& head);

// Picks the WebSocket route for an upgrade request and runs it. The answer's handler is null
// when the upgrade is refused; its refusal is then the response to send.
WsAcceptance route_upgrade(const ServerSettings& settings, const Routes& routes,
                           const Request& request);

}  // namespace brisklane::http
