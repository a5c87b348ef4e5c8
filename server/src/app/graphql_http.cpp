/*
 * Serves GraphQL over HTTP POST and works out who is asking. make_context builds a request context
 * from the bearer header or the access cookie, the refresh and guest cookies, and the configured
 * origin. handle_graphql_post checks the content type and body, executes the request with that
 * context, and turns the session changes and any new guest pass recorded during execution into
 * Set-Cookie headers.
 */
#include "app/graphql_app.hpp"
#include "app/session_cookies.hpp"
#include "auth/api_tokens.hpp"
#include "config/log.hpp"
#include "graphql/json_writer.hpp"
#include "graphql/request_body.hpp"
#include "http/cookies.hpp"

namespace brisklane::app {

using gql::json;

namespace {

http::Response json_response(unsigned status, const json& body) {
  http::Response r;
  r.status = status;
  r.content_type = "application/json; charset=utf-8";
  gql::write_json(body, r.body);
  // Answers depend on the caller's session, so they are never stored by caches.
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

http::Response request_error(unsigned status, const std::string& message, const char* code) {
  return json_response(
      status,
      {{"errors", json::array({{{"message", message}, {"extensions", {{"code", code}}}}})}});
}

std::string bearer(const std::string& authorization) {
  // The match is case-sensitive and needs at least one character after the prefix, so "bearer x"
  // and "Bearer " both give an empty token.
  const std::string prefix = "Bearer ";
  if (authorization.size() > prefix.size() && authorization.compare(0, prefix.size(), prefix) == 0)
    return authorization.substr(prefix.size());
  return {};
}

}  // namespace

domain::RequestContext make_context(GraphqlApp& app, const http::Request& request) {
  domain::RequestContext ctx;
  ctx.services = &app.services;
  const auto& options = app.services.options;
  ctx.origin = options.public_origin.empty() ? "http://" + options.listen : options.public_origin;
  ctx.remote_address = request.remote_address;
  auto cookies = http::parse_cookie_header(request.header("cookie"));
  auto cookie = [&](const char* name) {
    auto it = cookies.find(name);
    return it == cookies.end() ? std::string() : it->second;
  };
  ctx.refresh_token = cookie(kRefreshCookie);
  ctx.host = request.header("host");
  ctx.guest_pass = cookie(kGuestCookie);
  ctx.access_token = bearer(request.header("authorization"));
  if (auth::is_api_token(ctx.access_token)) {
    // A personal token names its user for this request alone: it carries no session (the
    // context keeps no access token), and its refusal is final, so a script is never told to
    // renew.
    if (auto user = auth::user_for_api_token(app.services.db, ctx.access_token))
      ctx.user_id = *user;
    else
      ctx.auth_error = auth::kTokenExpired;
    ctx.access_token.clear();
    return ctx;
  }
  // A bearer header takes precedence over the access cookie.
  if (ctx.access_token.empty()) ctx.access_token = cookie(kAccessCookie);
  if (ctx.access_token.empty()) {
    // The page still holding a refresh cookie only needs to renew.
    ctx.auth_error = ctx.refresh_token.empty() ? auth::kNoAccessToken : auth::kTokenExpired;
  } else if (auto user = app.services.sessions.user_for_access(ctx.access_token)) {
    ctx.user_id = *user;
  } else {
    ctx.auth_error = auth::kTokenExpired;
  }
  return ctx;
}

http::Response handle_graphql_post(GraphqlApp& app, const http::Request& request) {
  std::string type = request.header("content-type");
  if (type.rfind("application/json", 0) != 0)
    return request_error(415, "Send GraphQL requests as application/json", "BAD_REQUEST");
  auto read = gql::read_request_body(request.body);
  if (auto* refused = std::get_if<gql::BodyError>(&read))
    return request_error(400, refused->message, "BAD_REQUEST");
  gql::Request& req = std::get<gql::Request>(read);

  domain::RequestContext ctx = make_context(app, request);
  json result = app.engine.execute(req, &ctx);
  // Errors before execution (syntax, validation, variables) mean the request itself is wrong.
  unsigned status = result.contains("data") ? 200 : 400;
  http::Response response = json_response(status, result);
  // Cookies are added after execution because sessions are created or ended while the request
  // runs.
  for (auto& c : session_cookies(ctx.session_changes, app.services.options))
    response.headers.emplace_back("Set-Cookie", std::move(c));
  if (!ctx.new_guest_pass.empty())
    response.headers.emplace_back("Set-Cookie",
                                  guest_cookie(ctx.new_guest_pass, app.services.options));
  return response;
}

}  // namespace brisklane::app
