/*
 * Serves the browser side of social sign-in and of connecting a Google calendar. A start request
 * checks the client's state, creates a flow with a fresh nonce and PKCE verifier, stores it in a
 * short-lived cookie and redirects to the provider. The callback reads that cookie back and checks
 * it against the provider, the clock, the returned state and the return address. It records the
 * flow's nonce in OAuthRuntime so each flow is answered once, then runs the code exchange (and,
 * for calendars, the calendar listing) on the runtime's worker threads. Their result returns to
 * the server's thread through app.defer, where finish or finish_calendar signs the user in or
 * saves the account and redirects back.
 */
#include "app/oauth_routes.hpp"

#include <chrono>
#include <string>
#include <string_view>

#include "app/calendar_import.hpp"
#include "app/session_cookies.hpp"
#include "auth/crypto.hpp"
#include "auth/oauth.hpp"
#include "auth/oidc_exchange.hpp"
#include "calendar_sync/google_api.hpp"
#include "calendar_sync/sealed_token.hpp"
#include "config/log.hpp"
#include "domain/accounts/social_sign_in.hpp"
#include "domain/calendars/sync_store.hpp"
#include "http/cookies.hpp"

namespace brisklane::app {
namespace {

namespace oauth = auth::oauth;

// Ten minutes, used both for the flow's expires_at checked in the callback and for the cookie's
// Max-Age, so the cookie and the flow lapse together.
constexpr long kFlowLifetimeSeconds = 10 * 60;
// Browsers drop cookies above about 4 KB; a state that large is not from our sign-in page.
constexpr std::size_t kMaxFlowCookieBytes = 3500;
// Thread count for OAuthRuntime's worker pool, which runs the slow calls to the providers.
constexpr std::size_t kProviderThreads = 2;
// Bound on waiting jobs given to the same pool; when submit refuses a job, the callback answers
// that the server is busy instead of queueing it.
constexpr std::size_t kMaxWaitingSignIns = 64;
// Cap on OAuthRuntime::used_nonces; once it is reached after pruning expired entries, callbacks
// get a 503 rather than growing the map further.
constexpr std::size_t kMaxRememberedFlows = 100'000;

// Wall-clock seconds since the epoch; the same clock sets and checks flow expiry, prunes used
// nonces and dates access-token expiry.
std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Replaces the five HTML-special characters so that titles and messages, which can carry a
// provider's error text, cannot add markup; for example "a<b" becomes "a&lt;b".
std::string html_escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// Every HTML answer of these routes goes through here; no-store keeps browsers from caching a
// sign-in outcome, and the page always links back to /signin.
http::Response page(unsigned status, std::string_view title, std::string_view message) {
  http::Response r;
  r.status = status;
  r.content_type = "text/html; charset=utf-8";
  r.headers.emplace_back("Cache-Control", "no-store");
  r.body = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
           html_escape(title) + "</title></head><body><h1>" + html_escape(title) + "</h1><p>" +
           html_escape(message) +
           "</p><p><a href=\"/signin\">Back to sign-in</a></p></body></html>\n";
  return r;
}

// A 302 with no body, so the content type is cleared; no-store matters because the Location can
// carry a session token for phones.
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
  // Without a configured public origin the scheme is always taken as http, with the listen address
  // standing in when the request has no Host header.
  return "http://" + (host.empty() ? options.listen : host);
}

std::string callback_uri(const config::Options& options, const http::Request& request,
                         const oauth::Provider& provider) {
  // With origin O and provider "google" this gives O + "/api/oauth/google/callback"; start and the
  // code exchange both compute it, and the provider expects the same value from both.
  return own_origin(options, request) + "/api/oauth/" + provider.name + "/callback";
}

// Only targets on this service's own origins (as for cross-site checks) are followed, so the
// sign-in cannot be used to bounce users to another site.
bool redirect_allowed(const config::Options& options, const http::Request& request,
                      const std::string& target) {
  // An empty target is accepted; with_query later turns it into "/".
  if (target.empty()) return true;
  // A path on this origin is accepted, but "//x" or "/\x" would be read by browsers as a different
  // host, so those are refused; "/" alone passes.
  if (target.front() == '/') return target.size() == 1 || (target[1] != '/' && target[1] != '\\');
  std::string origin = oauth::origin_of(target);
  // An absolute target whose origin cannot be parsed is refused.
  if (origin.empty()) return false;
  // Only public_origin is copied in, so origin_allowed compares the target against the configured
  // origin or the request's Host, the same rule the server uses for cross-site checks.
  http::ServerSettings settings;
  settings.public_origin = options.public_origin;
  return http::origin_allowed(settings, origin, request.header("host"));
}

// `target` with the parameters added to its query (before any fragment).
std::string with_query(std::string target, const oauth::QueryParams& params) {
  // Worked example: "/app#x" with {error, "no"} gives "/app?error=no#x", and "/app?a=1" gives
  // "/app?a=1&error=no"; names and values are URL-encoded.
  if (target.empty()) target = "/";
  std::string fragment;
  if (auto hash = target.find('#'); hash != std::string::npos) {
    fragment = target.substr(hash);
    target.resize(hash);
  }
  char separator = target.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [name, value] : params) {
    target += separator + oauth::url_encode(name) + "=" + oauth::url_encode(value);
    separator = '&';
  }
  return target + fragment;
}

const config::OAuthClient& client_for(const config::Options& options,
                                      const oauth::Provider& provider) {
  // Any provider whose name is not "google" gets the Apple client settings.
  return provider.name == "google" ? options.google : options.apple;
}

// The provider as configured: its published addresses, or the replacements given.
oauth::Provider configured(const oauth::Provider& base, const config::OAuthClient& client) {
  oauth::Provider p = base;
  if (!client.issuer.empty()) {
    p.issuer = client.issuer;
    // When the issuer is overridden, the base provider's alternate issuer is dropped too, so only
    // the configured one is carried over.
    p.other_issuer.clear();
  }
  if (!client.authorization_endpoint.empty())
    p.authorization_endpoint = client.authorization_endpoint;
  if (!client.token_endpoint.empty()) p.token_endpoint = client.token_endpoint;
  if (!client.jwks_uri.empty()) p.jwks_uri = client.jwks_uri;
  return p;
}

// A provider that answers with a cross-site form POST (Apple) only gets the flow cookie back
// if it is SameSite=None, and browsers only keep such a cookie when it is Secure; Apple's
// return addresses are HTTPS-only, so nothing is lost. The cookie still proves nothing on its
// own: the callback also needs the matching `state`, which only this browser's flow knows, and
// the ID token must carry the flow's nonce.
http::CookieAttributes flow_cookie(const config::Options& options, const oauth::Provider& provider,
                                   long max_age) {
  http::CookieAttributes a;
  a.http_only = true;
  a.secure = provider.form_post || options.public_origin.rfind("https://", 0) == 0;
  a.max_age_seconds = max_age;
  // Scoped to /api/oauth/ so the flow cookie travels only to these routes and not to the rest of
  // the API.
  a.path = "/api/oauth/";
  a.same_site = provider.form_post ? "None" : "Lax";
  return a;
}

std::string clear_flow_cookie(const config::Options& options, const oauth::Provider& provider) {
  // Empty value with Max-Age 0 and the same path and SameSite attributes, so the browser replaces
  // and drops the very cookie that start set.
  return http::set_cookie_header(kOAuthFlowCookie, "", flow_cookie(options, provider, 0));
}

// 501 tells the browser this server lacks the feature, as opposed to a failed attempt.
http::Response not_configured(const oauth::Provider& provider) {
  return page(501, "Sign-in with " + provider.title + " is not available",
              "Signing in with " + provider.title +
                  " is not configured on this server. Please sign in with your e-mail address "
                  "and password, or ask the administrator to set it up.");
}

bool is_phone(const std::string& platform) {
  return platform == "ios" || platform == "android";
}

// A calendar connection goes back to the page it came from, with the reason in `error`; the
// page shows it.
http::Response back_with_error(const std::string& redirect_uri, const std::string& why) {
  return redirect(with_query(redirect_uri, {{"error", why}}));
}

constexpr const char* kCalendarNotConfigured = "Calendar sync is not configured on this server.";

// Starts connecting a Google calendar for the signed-in user the state names: the sign-in
// client asks for read access to calendars, offline, so that the service can import them
// later without the user.
// A flow just started with this provider: fresh secrets, back to the page, short-lived.
oauth::Flow new_flow(const oauth::Provider& provider, const std::string& redirect_uri) {
  // The nonce doubles as the state the callback must echo (it is compared with the returned state
  // there), while the verifier stays only in the cookie; the provider sees just its PKCE
  // challenge.
  oauth::Flow flow;
  flow.provider = provider.name;
  flow.nonce = auth::random_token();
  flow.verifier = auth::random_token();
  flow.redirect_uri = redirect_uri;
  flow.expires_at = unix_now() + kFlowLifetimeSeconds;
  return flow;
}

http::Response start_calendar(GraphqlApp& app, const oauth::Provider& base,
                              const http::Request& request, const oauth::ClientState& state) {
  const auto& options = app.services.options;
  const auto& client = client_for(options, base);
  // Only Google can connect calendars, and only with a configured client; failures go back to the
  // requesting page rather than to an HTML page.
  if (base.name != "google" || !client.configured())
    return back_with_error(state.redirect_uri, kCalendarNotConfigured);
  // A current session is required, and its user must be the one named in the state, so the grant
  // cannot be stored for a different account than the one that asked.
  domain::RequestContext ctx = make_context(app, request);
  if (!ctx.user_id)
    return back_with_error(state.redirect_uri,
                           "Your session has expired. Please try connecting your calendar again.");
  if (state.user_id != *ctx.user_id)
    return back_with_error(state.redirect_uri,
                           "This calendar connection was started for another account.");
  oauth::Provider provider = configured(base, client);
  // Replaces the sign-in scope with the calendar scope for this flow only; base and the configured
  // client are left unchanged.
  provider.scope = calendar_sync::kCalendarScope;
  oauth::Flow flow = new_flow(provider, state.redirect_uri);
  // purpose and user_id travel in the cookie, so the callback routes to finish_calendar and stores
  // the grant for this user.
  flow.purpose = "calendar";
  flow.user_id = *ctx.user_id;
  std::string cookie = oauth::encode_flow(flow);
  // Checked after encoding because the cookie carries the whole flow, including the
  // client-supplied return address.
  if (cookie.size() > kMaxFlowCookieBytes)
    return back_with_error(state.redirect_uri, "The calendar connection request is too large.");
  http::Response r = redirect(oauth::authorization_url(
      provider, client.client_id, callback_uri(options, request, provider), flow.nonce,
      oauth::pkce_challenge(flow.verifier),
      {{"access_type", "offline"}, {"prompt", "consent"}, {"include_granted_scopes", "true"}}));
  r.headers.emplace_back(
      "Set-Cookie", http::set_cookie_header(kOAuthFlowCookie, cookie,
                                            flow_cookie(options, provider, kFlowLifetimeSeconds)));
  return r;
}

http::Response start(GraphqlApp& app, const oauth::Provider& base, const http::Request& request) {
  const auto& options = app.services.options;
  // A missing state parameter is parsed as an empty string, and the parser's error text is shown
  // on the 400 page.
  auto parsed = oauth::parse_client_state(oauth::query_param(request.query, "state").value_or(""));
  if (!parsed.state) return page(400, "Sign-in request refused", parsed.error);
  const oauth::ClientState& state = *parsed.state;
  // The return address is checked before any flow exists, so a refused address never reaches a
  // cookie or the provider.
  if (!redirect_allowed(options, request, state.redirect_uri))
    return page(400, "Sign-in request refused",
                "The sign-in state asks to return to an address outside this service.");
  // Calendar connections branch off before the sign-in client check because start_calendar makes
  // its own checks.
  if (state.auth_type == "calendar") return start_calendar(app, base, request, state);
  const auto& client = client_for(options, base);
  if (!client.configured()) return not_configured(base);
  oauth::Provider provider = configured(base, client);

  oauth::Flow flow = new_flow(provider, state.redirect_uri);
  // The "overview" project is handed to social_sign_in as no project at all.
  flow.project = state.project == "overview" ? "" : state.project;
  flow.platform = state.platform;
  // Extra parameters from the client's state ride in the cookie and are appended to the return
  // address in finish.
  flow.query_params = state.query_params;
  std::string cookie = oauth::encode_flow(flow);
  if (cookie.size() > kMaxFlowCookieBytes)
    return page(400, "Sign-in request refused", "The sign-in state is too large.");
  http::Response r = redirect(
      oauth::authorization_url(provider, client.client_id, callback_uri(options, request, provider),
                               flow.nonce, oauth::pkce_challenge(flow.verifier)));
  r.headers.emplace_back(
      "Set-Cookie", http::set_cookie_header(kOAuthFlowCookie, cookie,
                                            flow_cookie(options, provider, kFlowLifetimeSeconds)));
  return r;
}

// After the provider vouched for the account: sign in on the server's thread.
http::Response finish(GraphqlApp& app, const oauth::Provider& provider, const oauth::Flow& flow,
                      const oauth::ExchangeOutcome& outcome, const http::Request& request) {
  // No account means the exchange or token checks failed; 403 when the provider's account itself
  // was refused, otherwise 502 as an upstream failure. The detail goes only to the log, and the
  // user sees the message.
  if (!outcome.account) {
    log::warn("sign-in with " + provider.title + " failed: " + outcome.detail);
    return page(outcome.account_refused ? 403 : 502, "Sign-in could not be completed",
                outcome.message);
  }
  const auto& account = *outcome.account;
  domain::accounts::SocialIdentity identity{provider.name, account.subject, account.email,
                                            account.firstname, account.lastname};
  domain::RequestContext ctx = make_context(app, request);
  domain::accounts::SocialSignIn signed_in;
  try {
    // Creates or finds the user for this identity and opens a session, recording cookie changes in
    // ctx.session_changes. A refusal shows its own reason with 403, and any other error is logged
    // and shown as a generic 500.
    signed_in = domain::accounts::social_sign_in(ctx, identity, {flow.project});
  } catch (const domain::accounts::SocialSignInRefused& e) {
    return page(403, "Sign-in could not be completed", e.what());
  } catch (const std::exception& e) {
    log::error("sign-in with " + provider.title + " failed while saving: " + e.what());
    return page(500, "Sign-in could not be completed",
                "Something went wrong on this server. Please try again.");
  }
  // Only the phone's hand-over page needs the session in the address (it passes it to the
  // app); a browser already holds it in the cookies, and addresses end up in histories and
  // logs.
  oauth::QueryParams params;
  if (is_phone(flow.platform)) {
    params.emplace_back("token", signed_in.access_token);
    params.emplace_back("email", signed_in.email);
  }
  // Parameters carried from the start cannot override token or email; for example, a state that
  // carried token=x is dropped here.
  for (const auto& [name, value] : flow.query_params)
    if (name != "token" && name != "email") params.emplace_back(name, value);
  http::Response r = redirect(with_query(flow.redirect_uri, params));
  // The session cookies are set on the redirect itself, so the browser is already signed in when
  // it lands on the return address.
  for (auto& c : session_cookies(ctx.session_changes, app.services.options))
    r.headers.emplace_back("Set-Cookie", std::move(c));
  return r;
}

// What a calendar connection brought from Google, on the way to the server's thread.
struct CalendarGrant {
  // Result of the code exchange; list is only fetched when this outcome carries an account.
  oauth::ExchangeOutcome outcome;
  calendar_sync::CalendarList list;
};

// After Google vouched for the account and listed its calendars: keep them for the user the
// flow was started for, on the server's thread.
http::Response finish_calendar(GraphqlApp& app, const oauth::Flow& flow, CalendarGrant grant,
                               const calendar_sync::SealingKey& key) {
  const auto& outcome = grant.outcome;
  if (!outcome.account) {
    log::warn("connecting a Google calendar failed: " + outcome.detail);
    return back_with_error(flow.redirect_uri, outcome.message);
  }
  // No calendars means the listing failed; revoked separates a user who withheld calendar access
  // from Google being unreachable.
  if (!grant.list.calendars) {
    log::warn("connecting a Google calendar failed: " + grant.list.failure.detail);
    return back_with_error(flow.redirect_uri,
                           grant.list.failure.revoked
                               ? "Google did not allow reading your calendars. Please try again "
                                 "and allow access to your calendars."
                               : "Google Calendar could not be reached. Please try again.");
  }
  domain::calendars::ConnectedAccount account;
  account.user_id = flow.user_id;
  account.subject = outcome.account->subject;
  account.email = outcome.account->email;
  account.name = outcome.account->firstname +
                 (outcome.account->lastname.empty() ? "" : " " + outcome.account->lastname);
  account.picture = outcome.account->picture;
  // Google does not always send a refresh token, so sealed_refresh is only set when one arrived.
  if (!outcome.tokens.refresh_token.empty())
    account.sealed_refresh = calendar_sync::seal(key, outcome.tokens.refresh_token);
  account.sealed_access = calendar_sync::seal(key, outcome.tokens.access_token);
  // A missing or zero expires_in is taken as 3600 seconds; for example, at unix_now 1000 with
  // expires_in 0, the access token counts as valid until 4600.
  account.access_expires_at =
      unix_now() + (outcome.tokens.expires_in > 0 ? outcome.tokens.expires_in : 3600);
  account.calendars = std::move(*grant.list.calendars);
  try {
    domain::calendars::save_connected_account(app.services.db, account);
  } catch (const std::exception& e) {
    log::error("saving a connected Google calendar failed: " + std::string(e.what()));
    return back_with_error(flow.redirect_uri,
                           "Something went wrong on this server. Please try again.");
  }
  // calendar=1 tells the returning page that the connection was saved.
  return redirect(with_query(flow.redirect_uri, {{"calendar", "1"}}));
}

void callback(GraphqlApp& app, OAuthRuntime& runtime, const oauth::Provider& base,
              const http::Request& request, http::Respond respond) {
  const auto& options = app.services.options;
  const auto& client = client_for(options, base);
  // Configured before the client check so the clearing cookie gets the same attributes as the one
  // start set.
  oauth::Provider provider = configured(base, client);
  // The flow is single-use whatever the outcome.
  std::string clear_cookie = clear_flow_cookie(options, provider);
  // Captures by reference and so is only usable while callback itself runs; the worker paths use
  // reply instead.
  auto answer = [&](http::Response r) {
    r.headers.emplace_back("Set-Cookie", clear_cookie);
    respond(std::move(r));
  };
  if (!client.configured()) return answer(not_configured(provider));

  // Providers that answer with a form POST put their parameters in the body, and the others put
  // them in the query.
  auto param = [&](std::string_view name) {
    return provider.form_post ? oauth::form_param(request.body, name)
                              : oauth::query_param(request.query, name);
  };
  auto cookies = http::parse_cookie_header(request.header("cookie"));
  auto it = cookies.find(kOAuthFlowCookie);
  // A missing or undecodable cookie leaves no flow, and the check below then fails.
  auto flow = it == cookies.end() ? std::nullopt : oauth::decode_flow(it->second);
  std::string state = param("state").value_or("");
  // Short-circuits, so flow is only dereferenced once known present. Each condition has a job: the
  // cookie must be for this provider and unexpired, the returned state must be non-empty and equal
  // to the flow's nonce, and the return address must still pass the redirect rule.
  const bool valid = flow && flow->provider == provider.name && flow->expires_at > unix_now() &&
                     !state.empty() && oauth::same_secret(state, flow->nonce) &&
                     redirect_allowed(options, request, flow->redirect_uri);
  if (!valid)
    return answer(page(400, "Sign-in could not be completed",
                       "This sign-in was not started from this browser or has expired. Please "
                       "go back and try again."));
  // Drops every remembered nonce whose flow has expired; this is linear in the map's size, which
  // the cap below bounds.
  for (auto used = runtime.used_nonces.begin(); used != runtime.used_nonces.end();)
    used = used->second <= unix_now() ? runtime.used_nonces.erase(used) : std::next(used);
  // The cap is checked after pruning, so only unexpired flows count against it.
  if (runtime.used_nonces.size() >= kMaxRememberedFlows)
    return answer(page(503, "Sign-in could not be completed",
                       "This server is busy with other sign-ins. Please try again in a moment."));
  // emplace fails for a nonce already present, i.e. a replayed cookie and state. The nonce is
  // recorded before the error and code checks, so even a cancelled answer spends the flow.
  if (!runtime.used_nonces.emplace(flow->nonce, flow->expires_at).second)
    return answer(page(400, "Sign-in could not be completed",
                       "This sign-in has already been used. Please go back and try again."));
  const bool calendar = flow->purpose == "calendar";
  if (calendar) {
    // runtime.calendars is set by the service at start; without it no sealing key exists to store
    // the tokens.
    if (!runtime.calendars || !client.configured())
      return answer(back_with_error(flow->redirect_uri, kCalendarNotConfigured));
    // The flow cookie already ties the answer to the browser and user that started it; a
    // session there now must still be that user's.
    domain::RequestContext ctx = make_context(app, request);
    // No session is accepted, since the flow already names its user; a session for someone else is
    // refused.
    if (ctx.user_id && *ctx.user_id != flow->user_id)
      return answer(back_with_error(flow->redirect_uri,
                                    "This calendar connection was started for another account."));
  }
  // For sign-in, the provider's error code is shown in the page (escaped there); for calendars, a
  // fixed message goes back to the page.
  if (auto error = param("error"))
    return answer(calendar ? back_with_error(flow->redirect_uri,
                                             "Google did not confirm the calendar connection.")
                           : page(400, "Sign-in cancelled",
                                  provider.title + " did not confirm the sign-in (" + *error +
                                      "). Please try again."));
  auto code = param("code");
  if (!code || code->empty())
    return answer(calendar ? back_with_error(flow->redirect_uri,
                                             "Google sent no authorisation code. Please try again.")
                           : page(400, "Sign-in could not be completed",
                                  provider.title + " sent no sign-in code. Please try again."));

  oauth::CodeExchange exchange{
      provider, client.client_id, client.client_secret, callback_uri(options, request, provider),
      *code,    flow->verifier,   flow->nonce,          param("user").value_or("")};
  // When Apple's secret is minted from a key, it replaces the static client secret, computed for
  // the current time.
  if (runtime.apple_secret && provider.name == "apple")
    exchange.client_secret = runtime.apple_secret->current(unix_now());

  // Copies respond and the clearing cookie, so it stays valid after callback has returned and can
  // run later on the server's thread.
  auto reply = [respond, clear_cookie](http::Response r) {
    r.headers.emplace_back("Set-Cookie", clear_cookie);
    respond(std::move(r));
  };
  if (calendar) {
    // The sealing key and calendar API settings are copied into the job, and stopping is passed to
    // each network call so shutdown can cut them short. The calendar list is only fetched once the
    // exchange produced an account; both results then move to the server's thread for
    // finish_calendar.
    bool queued =
        runtime.workers.submit([&app, &runtime, exchange = std::move(exchange), flow = *flow, reply,
                                key = runtime.calendars->key(), api = options.google_calendar_api](
                                   const std::atomic<bool>& stopping) mutable {
          CalendarGrant grant;
          grant.outcome = oauth::exchange_code(exchange, runtime.keys, stopping, unix_now());
          if (grant.outcome.account)
            grant.list = calendar_sync::fetch_calendar_list(api, grant.outcome.tokens.access_token,
                                                            stopping);
          app.defer([&app, flow = std::move(flow), grant = std::move(grant), key,
                     reply = std::move(reply)]() mutable {
            reply(finish_calendar(app, flow, std::move(grant), key));
          });
        });
    // When the pool refuses the job, the browser is answered at once; flow is still the local copy
    // here.
    if (!queued)
      answer(back_with_error(flow->redirect_uri,
                             "This server is busy. Please try connecting your calendar again."));
    return;
  }
  // The request is copied into the job because finish needs it on the server's thread to build the
  // request context and its session.
  bool queued = runtime.workers.submit([&app, &runtime, exchange = std::move(exchange),
                                        flow = *flow, request,
                                        reply](const std::atomic<bool>& stopping) mutable {
    auto outcome = oauth::exchange_code(exchange, runtime.keys, stopping, unix_now());
    // Storage and sessions belong to the server's thread. The connection moves along
    // with the answer, so that it is never released on this thread.
    app.defer([&app, provider = exchange.provider, flow = std::move(flow),
               outcome = std::move(outcome), request = std::move(request),
               reply = std::move(reply)] { reply(finish(app, provider, flow, outcome, request)); });
  });
  // The nonce stays spent in this case, so the user has to start the sign-in again.
  if (!queued)
    answer(page(503, "Sign-in could not be completed",
                "This server is busy with other sign-ins. Please try again in a moment."));
}

}  // namespace

// The worker pool is sized here. An Apple secret is only minted when the Apple settings ask for
// it, using the issuer from configured so that an issuer override reaches the secret too.
OAuthRuntime::OAuthRuntime(const config::Options& options)
    : workers(kProviderThreads, kMaxWaitingSignIns) {
  const auto& apple = options.apple;
  if (apple.mints_secret()) {
    oauth::Provider provider = configured(*oauth::find_provider("apple"), apple);
    apple_secret = auth::AppleClientSecret::from_key_file(
        {apple.team_id, apple.key_id, apple.client_id, provider.issuer}, apple.private_key_file);
  }
}

void handle_oauth(GraphqlApp& app, OAuthRuntime& runtime, const http::Request& request,
                  http::Respond respond) {
  constexpr std::string_view prefix = "/api/oauth/";
  std::string_view path = request.path;
  // For "/api/oauth/google/start" the provider part is "google" and the action is "start"; a path
  // without a second slash names no provider.
  if (path.rfind(prefix, 0) == 0) {
    path.remove_prefix(prefix.size());
    auto slash = path.find('/');
    const oauth::Provider* provider =
        slash == std::string_view::npos ? nullptr : oauth::find_provider(path.substr(0, slash));
    std::string_view action = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    // Any unknown provider, other action or other prefix falls through to the 404 below.
    if (provider && (action == "start" || action == "callback")) {
      // A callback spends its single-use flow and code, so only the method the provider
      // sends the browser back with is taken; a HEAD there would spend them for nothing.
      const char* allowed = action == "start" ? "GET, HEAD" : provider->form_post ? "POST" : "GET";
      // start takes GET or HEAD; a callback takes exactly the one method its provider uses.
      const bool method_fits = action == "start"
                                   ? request.method == "GET" || request.method == "HEAD"
                                   : request.method == std::string_view(allowed);
      if (!method_fits) {
        http::Response r = page(405, "Method not allowed", "Open this address in the browser.");
        // The Allow header lists the one method, or the two, that this route accepts.
        r.headers.emplace_back("Allow", allowed);
        return respond(std::move(r));
      }
      if (action == "start") return respond(start(app, *provider, request));
      return callback(app, runtime, *provider, request, std::move(respond));
    }
  }
  respond(page(404, "Not found", "There is nothing at this address."));
}

std::vector<std::string> oauth_form_post_paths() {
  std::vector<std::string> paths;
  // Only providers flagged form_post are listed; service.cpp hands these paths to the HTTP server
  // as cross_site_post_paths.
  for (const char* name : {"google", "apple"})
    if (const auto* p = oauth::find_provider(name); p && p->form_post)
      paths.push_back("/api/oauth/" + p->name + "/callback");
  return paths;
}

}  // namespace brisklane::app
