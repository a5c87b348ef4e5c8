#include "app/oauth_routes.hpp"

#include <chrono>
#include <string>
#include <string_view>

#include "auth/crypto.hpp"
#include "auth/oauth.hpp"
#include "http/cookies.hpp"

namespace brisklane::app {
namespace {

namespace oauth = auth::oauth;

constexpr long kFlowLifetimeSeconds = 10 * 60;

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string html_escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

http::Response page(unsigned status, std::string_view title, std::string_view message) {
  http::Response r;
  r.status = status;
  r.content_type = "text/html; charset=utf-8";
  r.headers.emplace_back("Cache-Control", "no-store");
  r.body = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
           html_escape(title) + "</title></head><body><h1>" + html_escape(title) + "</h1><p>" +
           html_escape(message) + "</p></body></html>\n";
  return r;
}

http::Response redirect(const std::string& location) {
  http::Response r;
  r.status = 302;
  r.content_type.clear();
  r.headers.emplace_back("Location", location);
  r.headers.emplace_back("Cache-Control", "no-store");
  return r;
}

// The origin this service is reached at: the configured public one, else the request's Host.
std::string own_origin(const config::Options& options, const http::Request& request) {
  if (!options.public_origin.empty()) return options.public_origin;
  std::string host = request.header("host");
  return "http://" + (host.empty() ? options.listen : host);
}

// Only targets on this service's own origins (as for cross-site checks) are followed, so the
// sign-in cannot be used to bounce users to another site.
bool redirect_allowed(const config::Options& options, const http::Request& request,
                      const std::string& target) {
  if (target.empty()) return true;
  if (target.front() == '/')
    return target.size() == 1 || (target[1] != '/' && target[1] != '\\');
  std::string origin = oauth::origin_of(target);
  if (origin.empty()) return false;
  http::ServerSettings settings;
  settings.public_origin = options.public_origin;
  return http::origin_allowed(settings, origin, request.header("host"));
}

const config::OAuthClient& client_for(const config::Options& options,
                                      const oauth::Provider& provider) {
  return provider.name == "google" ? options.google : options.apple;
}

http::CookieAttributes flow_cookie(const config::Options& options, long max_age) {
  http::CookieAttributes a;
  a.http_only = true;
  a.secure = options.public_origin.rfind("https://", 0) == 0;
  a.max_age_seconds = max_age;
  a.path = "/api/oauth/";
  a.same_site = "Lax";
  return a;
}

http::Response not_configured(const oauth::Provider& provider) {
  return page(501, "Sign-in with " + provider.title + " is not available",
              "Signing in with " + provider.title +
                  " is not configured on this server. Please sign in with your e-mail address "
                  "and password, or ask the administrator to set it up.");
}

http::Response start(GraphqlApp& app, const oauth::Provider& provider,
                     const http::Request& request) {
  const auto& options = app.services.options;
  auto parsed = oauth::parse_client_state(oauth::query_param(request.query, "state").value_or(""));
  if (!parsed.state) return page(400, "Sign-in request refused", parsed.error);
  const std::string& target = parsed.state->redirect_uri;
  if (!redirect_allowed(options, request, target))
    return page(400, "Sign-in request refused",
                "The sign-in state asks to return to an address outside this service.");
  const auto& client = client_for(options, provider);
  if (!client.configured()) return not_configured(provider);

  oauth::Flow flow;
  flow.provider = provider.name;
  flow.nonce = auth::random_token();
  flow.verifier = auth::random_token();
  flow.redirect_uri = target;
  flow.expires_at = unix_now() + kFlowLifetimeSeconds;
  std::string callback = own_origin(options, request) + "/api/oauth/" + provider.name + "/callback";
  http::Response r = redirect(oauth::authorization_url(provider, client.client_id, callback,
                                                       flow.nonce,
                                                       oauth::pkce_challenge(flow.verifier)));
  r.headers.emplace_back("Set-Cookie",
                         http::set_cookie_header(kOAuthFlowCookie, oauth::encode_flow(flow),
                                                 flow_cookie(options, kFlowLifetimeSeconds)));
  return r;
}

http::Response callback(GraphqlApp& app, const oauth::Provider& provider,
                        const http::Request& request) {
  const auto& options = app.services.options;
  if (!client_for(options, provider).configured()) return not_configured(provider);
  auto cookies = http::parse_cookie_header(request.header("cookie"));
  auto it = cookies.find(kOAuthFlowCookie);
  auto flow = it == cookies.end() ? std::nullopt : oauth::decode_flow(it->second);
  std::string state = oauth::query_param(request.query, "state").value_or("");
  const bool valid = flow && flow->provider == provider.name && flow->expires_at > unix_now() &&
                     !state.empty() && oauth::same_secret(state, flow->nonce) &&
                     redirect_allowed(options, request, flow->redirect_uri);
  http::Response r;
  if (!valid) {
    r = page(400, "Sign-in could not be completed",
             "This sign-in was not started from this browser or has expired. Please go back "
             "and try again.");
  } else if (auto error = oauth::query_param(request.query, "error")) {
    r = page(400, "Sign-in cancelled",
             provider.title + " did not confirm the sign-in (" + *error + "). Please try again.");
  } else {
    // Exchanging the code for the provider's tokens is not built yet: say so plainly rather
    // than pretend the sign-in worked.
    r = page(501, "Sign-in could not be completed",
             "Completing a sign-in with " + provider.title +
                 " is not available on this server yet. Please sign in with your e-mail "
                 "address and password.");
  }
  // The flow is single-use whatever the outcome.
  r.headers.emplace_back("Set-Cookie",
                         http::set_cookie_header(kOAuthFlowCookie, "", flow_cookie(options, 0)));
  return r;
}

}  // namespace

http::Response handle_oauth(GraphqlApp& app, const http::Request& request) {
  constexpr std::string_view prefix = "/api/oauth/";
  std::string_view path = request.path;
  if (path.rfind(prefix, 0) == 0) {
    path.remove_prefix(prefix.size());
    auto slash = path.find('/');
    const oauth::Provider* provider =
        slash == std::string_view::npos ? nullptr : oauth::find_provider(path.substr(0, slash));
    std::string_view action = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    if (provider && (action == "start" || action == "callback")) {
      if (request.method != "GET" && request.method != "HEAD")
        return page(405, "Method not allowed", "Open this address in the browser.");
      return action == "start" ? start(app, *provider, request)
                               : callback(app, *provider, request);
    }
  }
  return page(404, "Not found", "There is nothing at this address.");
}

}  // namespace brisklane::app
