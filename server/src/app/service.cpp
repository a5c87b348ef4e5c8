/*
 * Assembles and runs the whole server. Service keeps every subsystem in Impl, whose member order
 * fixes the reverse order of destruction. open builds the database, sessions, mail, pub/sub, file
 * storage, call media, the GraphQL engine and dictation, once only. start calls open, creates the
 * runtimes whose jobs post back to the server's thread, wires the HTTP routes and starts
 * listening. run then blocks in the server's loop until stop.
 */
#include "app/service.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/ai_routes.hpp"
#include "app/areas.hpp"
#include "app/calendar_feed_route.hpp"
#include "app/calendar_import.hpp"
#include "app/call_seat_sweep.hpp"
#include "app/collaboration_runtime.hpp"
#include "app/file_routes.hpp"
#include "app/graphql_app.hpp"
#include "app/oauth_routes.hpp"
#include "app/report_writer.hpp"
#include "app/speech_runtime.hpp"
#include "app/storage_sweep.hpp"
#include "app/web_push_runtime.hpp"
#include "auth/sessions.hpp"
#include "config/log.hpp"
#include "demo/demo.hpp"
#include "http/server.hpp"
#include "mail/mailer.hpp"
#include "media/call_media.hpp"
#include "pubsub/hub.hpp"
#include "pubsub/live_sockets.hpp"
#include "storage/local_disk_store.hpp"
#include "storage/signing_key.hpp"

namespace brisklane::app {

// schema.graphql, compiled in so the binary runs from anywhere.
extern const char* const kSchemaText;

struct Service::Impl {
  config::Options options;
  std::unique_ptr<store::Database> db;
  std::unique_ptr<auth::Sessions> sessions;
  std::unique_ptr<mail::Mailer> mailer;
  std::unique_ptr<pubsub::Hub> hub;
  storage::FileStorage files;
  // Before the server: calls still running when it stops take Janus down with them.
  std::unique_ptr<media::CallMedia> calls;
  // Before the server: sockets it closes at shutdown leave the registry.
  pubsub::LiveSockets sockets;
  auth::LoginThrottle login_throttle;
  // Before the server and the GraphQL side: the decoding threads use it until they stop.
  std::unique_ptr<domain::speech::Dictation> dictation;
  std::unique_ptr<GraphqlApp> graphql;
  std::unique_ptr<http::Server> server;
  std::unique_ptr<OAuthRuntime> oauth;              // after the server: its jobs post to it
  std::unique_ptr<CalendarImport> calendar_import;  // likewise
  std::unique_ptr<AiRuntime> ai;                    // after the server, for the same reason
  std::unique_ptr<WebPushRuntime> web_push;         // after the server, for the same reason
  std::unique_ptr<ReportWriter> reports;            // likewise
  std::unique_ptr<WorkerPool> speech_workers;       // likewise
  // Collaboration rooms, after the server too: their fold worker posts to it.
  std::unique_ptr<CollaborationRuntime> collaboration;
};

// Only stores the options; nothing is opened until open or start.
Service::Service(config::Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

Service::~Service() = default;

GraphqlApp& Service::open(InternalErrorReport report) {
  auto& s = *impl_;
  // A second call returns the existing app and ignores report.
  if (s.graphql) return *s.graphql;
  const auto& o = s.options;
  // The data directory must exist before the database, outbox, files and key files are placed
  // under it.
  std::filesystem::create_directories(o.data_dir);
  s.db = store::open_database(o.database, o.database_password,
                              (std::filesystem::path(o.data_dir) / "brisklane.db").string());
  s.sessions = std::make_unique<auth::Sessions>(
      *s.db,
      auth::SessionLifetimes{o.access_token_minutes * 60LL, o.refresh_token_days * 24LL * 3600LL});
  s.mailer = std::make_unique<mail::Mailer>(std::filesystem::path(o.data_dir) / "outbox", o.smtp);
  // Ending a session closes its live sockets, so a signed-out client stops receiving events.
  s.sessions->on_ended([&sockets = s.sockets](const std::vector<std::string>& ended) {
    sockets.close_sessions(ended);
  });
  store::Database& db = *s.db;
  // The hub asks may_receive, per user and event, whether to deliver it.
  s.hub = std::make_unique<pubsub::Hub>([&db](const std::string& user, const pubsub::Event& e) {
    return domain::may_receive(db, user, e);
  });

  s.files.objects = storage::open_local_disk_store(std::filesystem::path(o.data_dir) / "files");
  s.files.key =
      storage::load_signing_key(o.storage_key, std::filesystem::path(o.data_dir) / "storage.key");
  // Widened to 64 bits before multiplying so large limits cannot overflow an int; 10 MB becomes
  // 10,485,760 bytes.
  s.files.settings.upload_limit = static_cast<std::uint64_t>(o.upload_limit_mb) * 1024 * 1024;
  s.files.settings.public_origin = o.public_origin;

  s.calls = std::make_unique<media::CallMedia>(o.meetings, o.data_dir);

  gql::Schema schema = gql::Schema::parse(kSchemaText);
  domain::SubscriptionRegistry subscriptions;
  bind_areas(schema, subscriptions);
  gql::EngineOptions engine_options;
  engine_options.introspection = o.introspection;
  engine_options.on_internal_error = std::move(report);
  // Without a caller-supplied handler, resolver failures are logged.
  if (!engine_options.on_internal_error)
    engine_options.on_internal_error = [](std::string_view path, std::string_view what) {
      log::error("resolver " + std::string(path) + " failed: " + std::string(what));
    };
  // Services left null or empty here are filled in further down, as dictation and, in start, the
  // web-push key and sender.
  s.graphql.reset(new GraphqlApp{domain::Services{*s.db,
                                                  *s.sessions,
                                                  *s.mailer,
                                                  *s.hub,
                                                  s.sockets,
                                                  s.options,
                                                  &s.login_throttle,
                                                  &s.files,
                                                  s.calls.get(),
                                                  nullptr,
                                                  {},
                                                  {}},
                                 gql::Engine(schema, engine_options), std::move(subscriptions),
                                 nullptr});
  // Dictation needs the GraphQL app, so it is created afterwards and then linked into the
  // services.
  s.dictation = open_dictation(o.speech, *s.graphql);
  s.graphql->services.dictation = s.dictation.get();
  return *s.graphql;
}

unsigned short Service::start() {
  auto& s = *impl_;
  const auto& o = s.options;
  http::ServerSettings settings;
  // A listen address that cannot be split into host and port aborts start.
  if (!http::split_listen_address(o.listen, settings.host, settings.port))
    throw std::runtime_error("listen address must be HOST:PORT, got " + o.listen);
  settings.client_dir = o.client_dir;
  settings.public_origin = o.public_origin;
  // open without a report, so resolver errors use the logging default unless open was called
  // earlier.
  open();

  std::optional<demo::DemoSignIn> demo;
  // Prepared before serving so that its sign-in details are ready for the banner.
  if (o.demo) demo = demo::prepare_demo(*s.db, o.demo_password);

  http::Routes routes;
  GraphqlApp& app = *s.graphql;
  routes.graphql = [&app](const http::Request& r) { return handle_graphql_post(app, r); };
  s.oauth = std::make_unique<OAuthRuntime>(o);
  s.calendar_import = std::make_unique<CalendarImport>(
      app, storage::load_signing_key(o.calendar_token_key,
                                     std::filesystem::path(o.data_dir) / "calendar-token.key"));
  // Lets calendar callbacks seal tokens; until this is set, OAuth treats calendars as not
  // configured.
  s.oauth->calendars = s.calendar_import.get();
  // Ending a speech session waits for dictation to be prepared. A signed-in user's calendar-entry
  // read waits for that user's calendars to refresh; every other request is answered at once.
  routes.graphql_deferred = [&app, &calendars = *s.calendar_import, &dictation = *s.dictation](
                                const http::Request& r, http::Respond done) {
    if (ends_speech_session(r.body))
      return prepare_speech_end(app, dictation, r,
                                [&app, r, done] { done(handle_graphql_post(app, r)); });
    std::optional<std::string> user;
    if (reads_calendar_entries(r.body)) user = make_context(app, r).user_id;
    if (!user) return done(handle_graphql_post(app, r));
    calendars.refresh_then(*user, [&app, r, done] { done(handle_graphql_post(app, r)); });
  };
  s.ai = std::make_unique<AiRuntime>(o);
  // Calendar feed, then AI, and any other /api/ path goes to handle_oauth, which answers 404 for
  // what it does not serve.
  routes.api_deferred = [&app, &oauth = *s.oauth, &ai = *s.ai](const http::Request& r,
                                                               http::Respond done) {
    if (is_calendar_feed_path(r.path)) return done(calendar_feed_response(app, r));
    if (is_ai_path(r.path)) return handle_ai(app, ai, r, std::move(done));
    handle_oauth(app, oauth, r, std::move(done));
  };
  // Apple-style callbacks arrive as cross-site POSTs, which the server would otherwise refuse.
  settings.cross_site_post_paths = oauth_form_post_paths();
  routes.graphql_ws = [&app](const http::Request& r) { return accept_graphql_ws(app, r); };
  routes.collaboration_ws = [&s](const http::Request& r) {
    return rooms::accept_collaboration(*s.collaboration->services, r);
  };
  routes.files = file_download_route(app, s.files);
  routes.file_upload = file_upload_route(app, s.files);
  s.server = std::make_unique<http::Server>(settings, routes);
  http::Server& server = *s.server;
  // Every deferred result from worker threads runs on the server's loop through this, so it is set
  // before the runtimes that use it start.
  app.defer = [&server](std::function<void()> fn) { server.post(std::move(fn)); };
  s.collaboration = start_collaboration(o, app.services, server, app.defer);
  schedule_storage_sweep(server, *s.db, *s.files.objects);
  schedule_call_seat_sweep(server, app.services);
  s.speech_workers = start_dictation_workers(o.speech, *s.dictation, app, server);
  push::VapidKeys vapid = load_vapid_keys(o);
  app.services.web_push_public_key = vapid.public_key;
  s.web_push = std::make_unique<WebPushRuntime>(app, std::move(vapid));
  app.services.web_push = [&push = *s.web_push](const std::string& user,
                                                const nlohmann::ordered_json& message) {
    push.send(user, message);
  };
  // The report writer exists only when an AI provider is configured.
  if (o.ai.configured()) s.reports = std::make_unique<ReportWriter>(app);
  unsigned short port = s.server->start();
  if (demo) {
    // IPv6 hosts are bracketed for the banner address; for example, "::1" becomes "[::1]".
    std::string host =
        settings.host.find(':') == std::string::npos ? settings.host : "[" + settings.host + "]";
    std::string origin =
        o.public_origin.empty() ? "http://" + host + ":" + std::to_string(port) : o.public_origin;
    std::fputs(demo::banner(*demo, origin).c_str(), stdout);
    std::fflush(stdout);
  }
  return port;
}

void Service::run(bool handle_signals) {
  impl_->server->run(handle_signals);
}

void Service::stop() {
  if (impl_->server) impl_->server->stop();
}

int run_service(const config::Options& options) {
  Service service(options);
  unsigned short port = service.start();
  // Logs the listen host with the port actually bound, which start returns.
  log::info("serving on " + options.listen.substr(0, options.listen.rfind(':')) + ":" +
            std::to_string(port) + ", client from " + options.client_dir + ", data in " +
            options.data_dir);
  // true lets the server handle signals for stopping.
  service.run(true);
  return 0;
}

}  // namespace brisklane::app
