// GTK 3 + WebKitGTK 4.1 back-end of the platform layer: windows, webviews, the host's URI
// scheme serving the asset table, and the page bridge transport.
#include <gio/gunixinputstream.h>
#include <gtk/gtk.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "bridge_script.hpp"
#include "platform/platform.hpp"
#include "proxy/forward.hpp"
#include "proxy/service_proxy.hpp"
#include "url.hpp"

extern "C" {
// These are the bounds of the window icon image linked into the binary, and their difference is
// its size in bytes.
extern const uint8_t brisklane_icon_start[];
extern const uint8_t brisklane_icon_end[];
}

namespace app::platform {
namespace {

// Feeds the embedded icon bytes to a pixbuf loader. Only when both the write and the close succeed
// and a pixbuf results does it become the default icon of every later window. If the write fails,
// the loader is still closed before its reference is dropped.
void set_window_icon() {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  gsize size = static_cast<gsize>(brisklane_icon_end - brisklane_icon_start);
  if (gdk_pixbuf_loader_write(loader, brisklane_icon_start, size, nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_default_icon(icon);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

// One toplevel window and the webview filling it, keyed in g_windows by its label. Its address is
// the user data of every signal handler connected in create_window, so it must not move while the
// window lives; the unique_ptr held in the map keeps it in place.
struct HostWindow {
  std::string label;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // Bumped on every committed navigation so that a late answer never reaches a newer page.
  unsigned long long generation = 0;
};

// Set by set_dispatcher and null until then. While null, scheme requests are answered 404 and page
// calls are settled with an error.
const Context* g_context = nullptr;
const Dispatcher* g_dispatcher = nullptr;
// Live windows by label. An entry is added at the end of create_window and erased by on_destroy,
// and the loop quits when the map empties. Work on other threads reaches the map only through
// run_on_main.
std::map<std::string, std::unique_ptr<HostWindow>> g_windows;
// A script is read only when a window is created, so only windows created after add_page_script
// run it.
std::vector<std::string> g_extra_page_scripts;
// Set in init from the environment. When on, each bridge answer and each page title change is
// printed to stdout.
bool g_trace = false;

// Returns null when no window has the label. The pointer stays valid until that window's destroy
// signal erases its entry.
HostWindow* find_window(const std::string& label) {
  auto it = g_windows.find(label);
  return it == g_windows.end() ? nullptr : it->second.get();
}

// Produces compact JSON with non-ASCII characters escaped and invalid UTF-8 replaced instead of
// throwing, so any payload becomes a literal that can be spliced into script text.
std::string to_js(const nlohmann::json& value) {
  return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// Fire-and-forget: there is no cancellable and no callback, so the script's result and any error
// are discarded.
void evaluate(WebKitWebView* view, const std::string& script) {
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Returns an empty string when GLib rejects an escape, such as an escaped NUL. For example,
// "%2Fa%20b" becomes "/a b".
std::string percent_decode(const std::string& s) {
  char* decoded = g_uri_unescape_string(s.c_str(), nullptr);
  if (!decoded) return {};
  std::string out = decoded;
  g_free(decoded);
  return out;
}

// Answers a scheme request from memory with a plain-text body of known length, plus any extra
// headers. The local references to bytes, stream and response are released once the request is
// finished.
void finish_text(WebKitURISchemeRequest* request, int status, const std::string& text,
                 const proxy::Headers& headers = {}) {
  GBytes* bytes = g_bytes_new(text.data(), text.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(text.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, "text/plain; charset=utf-8");
  if (!headers.empty()) {
    SoupMessageHeaders* soup = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : headers)
      soup_message_headers_append(soup, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, soup);
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Logs the decoded path, which is empty when the URI did not parse.
void finish_not_found(WebKitURISchemeRequest* request, const std::string& path) {
  finish_text(request, 404, "Not found");
  std::fprintf(stderr, "[assets] %s: not found\n", path.c_str());
}

// ---- the service behind the embedded client ---------------------------------------------------

// The service's cookies for pages of the embedded client. Touched on the main thread only.
proxy::CookieJar g_service_cookies;

// Wall-clock Unix seconds. This is the timebase for every expiry check and Max-Age computation in
// the cookie jar.
std::int64_t now_seconds() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

// Copies the request's headers into owned strings, keeping their order and any duplicates. A
// request without a header set yields an empty list.
proxy::Headers request_headers(WebKitURISchemeRequest* request) {
  proxy::Headers out;
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  if (!headers) return out;
  SoupMessageHeadersIter iter;
  soup_message_headers_iter_init(&iter, headers);
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&iter, &name, &value)) out.emplace_back(name, value);
  return out;
}

// Scans the '&'-separated pairs after the first '?' and returns the percent-decoded value of the
// first pair that begins with "key=". For example, target "/c?x=1&path=%2Fa" with key "path" gives
// "/a". A missing query or key gives an empty string.
std::string query_value(const std::string& target, const std::string& key) {
  auto q = target.find('?');
  if (q == std::string::npos) return {};
  std::string rest = target.substr(q + 1);
  while (!rest.empty()) {
    auto amp = rest.find('&');
    std::string pair = rest.substr(0, amp);
    // rfind anchored at position 0 is a prefix test.
    if (pair.rfind(key + "=", 0) == 0) return percent_decode(pair.substr(key.size() + 1));
    rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
  }
  return {};
}

// document.cookie of an embedded-client page (see the page script).
void answer_cookie_read(WebKitURISchemeRequest* request, const std::string& target) {
  // The read is refused with 403 unless both checks pass: the marker header must be present (its
  // name compared case-insensitively), and proxy::from_own_origin must accept the headers.
  auto headers = request_headers(request);
  bool marked = false;
  for (const auto& [name, value] : headers)
    if (g_ascii_strcasecmp(name.c_str(), proxy::kCookieReadHeader) == 0) marked = true;
  if (!marked || !proxy::from_own_origin(headers, kOwnOrigin)) {
    finish_text(request, 403, "Forbidden");
    return;
  }
  std::string path = query_value(target, "path");
  // A missing or relative path falls back to "/", which only cookies scoped to "/" match.
  if (path.empty() || path.front() != '/') path = "/";
  // no-store keeps the webview from reusing an earlier answer, since the jar changes with the
  // service's answers.
  finish_text(request, 200, proxy::page_cookie_string(g_service_cookies, path, now_seconds()),
              {{"Cache-Control", "no-store"}});
}

// Reads to the end of the stream in 64 KiB blocks. A read error ends the loop the same way end of
// stream does, so the result holds what was read up to that point.
std::string read_all(GInputStream* stream) {
  std::string out;
  char buffer[64 * 1024];
  gssize n = 0;
  while ((n = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr)) > 0)
    out.append(buffer, static_cast<size_t>(n));
  return out;
}

// Retries after EINTR and after short sends until every byte is written. MSG_NOSIGNAL turns a
// closed peer into an EPIPE failure instead of a SIGPIPE. Any other error, or a send of zero
// bytes, returns false.
bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Hands the answer's head to the page; its body follows through `body_fd` as it arrives.
void finish_forwarded(WebKitURISchemeRequest* request, const proxy::ServiceHead& head,
                      int body_fd) {
  // The service's headers go through proxy::absorb_answer_headers together with the host jar, and
  // only its result reaches the page.
  proxy::Headers headers =
      proxy::absorb_answer_headers(head.headers, g_service_cookies, now_seconds());
  // The stream owns body_fd (close_fd is TRUE), so the read end is closed with the stream. The
  // length is -1 because the body size is not known when the head arrives.
  GInputStream* stream = g_unix_input_stream_new(body_fd, TRUE);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, -1);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(head.status), nullptr);
  SoupMessageHeaders* soup = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers) {
    soup_message_headers_append(soup, name.c_str(), value.c_str());
    // Besides joining the header list, a Content-Type header is also set as the response's content
    // type.
    if (g_ascii_strcasecmp(name.c_str(), "content-type") == 0)
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, soup);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// Sends the page's request on to the service on a thread of its own and answers the page as the
// service answers, keeping the session cookies in the host.
void forward_to_service(WebKitURISchemeRequest* request, const std::string& method,
                        const std::string& path, const std::string& target) {
  // Requests whose headers proxy::from_own_origin rejects get 403 before anything is sent to the
  // service.
  auto headers = request_headers(request);
  if (!proxy::from_own_origin(headers, kOwnOrigin)) {
    finish_text(request, 403, "Forbidden");
    return;
  }
  proxy::ServiceRequest outgoing =
      proxy::to_service(method, target, headers, g_context->config.service_url, g_service_cookies,
                        kOwnOrigin, now_seconds());
  // The body stream and an extra request reference are taken here on the main thread. The worker
  // releases the body after reading it, and each main-thread job that finishes the request drops
  // the request reference.
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  g_object_ref(request);
  std::string what = method + " " + path;
  // The detached worker owns copies of what it needs. Apart from reading the request body, it
  // reaches WebKit only through run_on_main.
  std::thread([request, body, outgoing = std::move(outgoing), what]() mutable {
    if (body) {
      outgoing.body = read_all(body);
      g_object_unref(body);
    }
    // body_fd stays -1 until a head has been handed over. answered records that the page has been
    // given some answer, so the 502 below is not sent as a second one.
    int body_fd = -1;
    bool answered = false;
    auto on_head = [&](proxy::ServiceHead head) {
      answered = true;
      int fds[2];
      // The body travels through a local socket pair. This thread writes fds[1] and the webview
      // reads fds[0] as the response stream, so the page gets the head while the body is still
      // arriving. If the pair cannot be made, the page gets 502 and body_fd stays -1, so on_body
      // then refuses every chunk.
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        run_on_main([request] {
          finish_text(request, 502, "The host could not relay the service's answer");
          g_object_unref(request);
        });
        return;
      }
      body_fd = fds[1];
      run_on_main([request, head = std::move(head), read_fd = fds[0]] {
        finish_forwarded(request, head, read_fd);
        g_object_unref(request);
      });
    };
    // Returns false when there is no socket or a send fails; that result is handed back to
    // proxy::forward.
    auto on_body = [&](std::string_view chunk) { return body_fd >= 0 && send_all(body_fd, chunk); };
    std::string error = proxy::forward(outgoing, on_head, on_body);
    // Closing the write end ends the body the page is reading.
    if (body_fd >= 0) close(body_fd);
    if (!error.empty()) std::fprintf(stderr, "[service] %s: %s\n", what.c_str(), error.c_str());
    // Only when no head arrived does the page get 502 with the error text. After a head, the
    // status has already gone out, so a later error reaches only the log.
    if (!answered) {
      std::string text = "The Brisklane service cannot be reached: " + error;
      run_on_main([request, text] {
        finish_text(request, 502, text);
        g_object_unref(request);
      });
    }
  }).detach();
}

// Handles every request on the host's scheme. Hosts other than localhost, and a context without
// assets, get 404 first. Then come the cookie-read path and service-bound requests, and only the
// remaining requests are looked up as assets. A request without a method counts as GET.
void serve_asset(WebKitURISchemeRequest* request, gpointer) {
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  auto url = parse_url(uri);
  std::string path = url ? percent_decode(url->path) : std::string();
  if (!url || url->host != "localhost" || !g_context || !g_context->assets) {
    finish_not_found(request, path);
    return;
  }
  const char* method_name = webkit_uri_scheme_request_get_http_method(request);
  const std::string method = method_name ? method_name : "GET";
  const std::string target = request_target(uri);
  if (path == proxy::kCookiePath) return answer_cookie_read(request, target);
  if (proxy::is_service_request(method, path))
    return forward_to_service(request, method, path, target);
  std::optional<assets::Asset> asset;
  // An exception from the resolver is logged and answered with 404, the same as a missing asset.
  try {
    asset = g_context->assets->resolve(
        path, [](const std::string& line) { std::fprintf(stderr, "[assets] %s\n", line.c_str()); });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[assets] %s\n", e.what());
  }
  if (!asset) {
    finish_not_found(request, path);
    return;
  }
  // The asset's bytes move into a heap vector that the GBytes free function deletes when the last
  // reference drops, so the response can outlive this function.
  auto* bytes = new std::vector<uint8_t>(std::move(asset->bytes));
  GBytes* gbytes = g_bytes_new_with_free_func(
      bytes->data(), bytes->size(),
      [](gpointer p) { delete static_cast<std::vector<uint8_t>*>(p); }, bytes);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(gbytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(gbytes)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, asset->content_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(gbytes);
}

// Callable from any thread. The payload is serialised on the calling thread and the settle script
// runs on the main thread. The answer is dropped if the window has closed or its generation
// changed, which happens when the page committed a navigation after the call.
void answer(const std::string& label, unsigned long long generation, long long id,
            const std::string& command, bool ok, const nlohmann::json& payload) {
  std::string text = to_js(payload);
  run_on_main([label, generation, id, command, ok, text] {
    if (g_trace)
      std::printf("[bridge] %s %s %s %s\n", label.c_str(), command.c_str(), ok ? "ok" : "error",
                  text.c_str());
    std::fflush(stdout);
    HostWindow* w = find_window(label);
    if (!w || w->generation != generation) return;
    evaluate(w->view, settle_script(id, ok, text));
  });
}

// Anything that is not a string, or that parse_page_call rejects, is dropped without a reply. The
// generation is captured here, at receipt, so answer discards replies meant for a page that has
// since been replaced.
void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* w = static_cast<HostWindow*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  auto call = parse_page_call(text);
  g_free(text);
  if (!call) return;
  long long id = call->id;
  std::string command = std::move(call->command);
  nlohmann::json args = std::move(call->args);
  // The caller's URI is the view's current one, or empty when the view has none.
  const char* uri = webkit_web_view_get_uri(w->view);
  CallContext caller{w->label, uri ? uri : ""};
  std::string label = w->label;
  unsigned long long generation = w->generation;
  auto reply = [label, generation, id, command](bool ok, const nlohmann::json& payload) {
    answer(label, generation, id, command, ok, payload);
  };
  // Without a dispatcher, the call is still settled, as an error, so the page's call does not wait
  // for ever.
  if (!g_dispatcher) {
    reply(false, "the host is not ready");
    return;
  }
  g_dispatcher->dispatch(command, args, caller, reply);
}

// Only the committed event bumps the generation. From then on, answers to calls made by the
// previous document are dropped.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_COMMITTED) ++static_cast<HostWindow*>(data)->generation;
}

// Prints only while tracing is on, giving the window label and the new title, which may be empty.
void on_title_changed(WebKitWebView* view, GParamSpec*, gpointer data) {
  if (!g_trace) return;
  const char* title = webkit_web_view_get_title(view);
  std::printf("[page-title] %s %s\n", static_cast<HostWindow*>(data)->label.c_str(),
              title ? title : "");
  std::fflush(stdout);
}

// Copies the label first, because erasing the entry destroys the HostWindow that data points to.
// When the last window goes, gtk_main_quit makes run() return.
void on_destroy(GtkWidget*, gpointer data) {
  std::string label = static_cast<HostWindow*>(data)->label;
  g_windows.erase(label);
  if (g_windows.empty()) gtk_main_quit();
}

// Only http, https and the host's own scheme pass. An address that does not parse fails.
bool loadable(const std::string& address) {
  auto url = parse_url(address);
  return url && (url->scheme == "http" || url->scheme == "https" || url->scheme == kAppScheme);
}

}  // namespace

// Tracing is read before GTK starts. The scheme is registered on the default web context, which
// every webview created below uses. The security manager then marks it secure and CORS-enabled.
bool init(int* argc, char*** argv) {
  g_trace = std::getenv("BRISKLANE_TRACE_BRIDGE") != nullptr;
  if (!gtk_init_check(argc, argv)) return false;
  set_window_icon();
  WebKitWebContext* web = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(web, kAppScheme, serve_asset, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
  return true;
}

// Stores addresses only, so both objects must stay alive while any window can call in.
void set_dispatcher(const Context& context, const Dispatcher& dispatcher) {
  g_context = &context;
  g_dispatcher = &dispatcher;
}

void add_page_script(std::string source) {
  g_extra_page_scripts.push_back(std::move(source));
}

// Every check runs before anything is created, so a throw leaves no partial window behind. Labels
// may hold only ASCII letters, digits and '-', '_', '/', ':'. For example, "main" and "doc/1" pass
// and "a b" throws.
void create_window(const WindowOptions& options) {
  if (options.label.empty()) throw std::runtime_error("a window label is required");
  for (char c : options.label)
    if (!g_ascii_isalnum(c) && c != '-' && c != '_' && c != '/' && c != ':')
      throw std::runtime_error(
          "window labels may only hold letters, digits, '-', '_', '/' and ':'");
  if (find_window(options.label))
    throw std::runtime_error("a window with the label `" + options.label + "` already exists");
  if (!loadable(options.url))
    throw std::runtime_error("the window address must be an http, https or " +
                             std::string(kAppScheme) + " address");

  auto w = std::make_unique<HostWindow>();
  w->label = options.label;
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The page script is built with the window label and the service URL; the URL is empty before
  // set_dispatcher.
  std::string page = page_script(options.label, g_context ? g_context->config.service_url : "");
  std::string relay = relay_script();
  // The page script runs in the page's own world and the relay runs in the isolated bridge world.
  // Both are injected into the top frame only, at document start, before the document's own
  // scripts. The content manager keeps its own references, so the local ones are dropped.
  WebKitUserScript* page_user_script =
      webkit_user_script_new(page.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  WebKitUserScript* relay_user_script = webkit_user_script_new_for_world(
      relay.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, page_user_script);
  webkit_user_content_manager_add_script(content, relay_user_script);
  webkit_user_script_unref(page_user_script);
  webkit_user_script_unref(relay_user_script);
  // Extra scripts are added after the host's two scripts, so they run after them.
  for (const auto& source : g_extra_page_scripts) {
    WebKitUserScript* extra =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, extra);
    webkit_user_script_unref(extra);
  }
  // The message handler exists only in the bridge world, so page-world code has no direct handle
  // to post to it. The signal detail must equal kMessageHandler's value for on_script_message to
  // fire.
  webkit_user_content_manager_register_script_message_handler_in_world(content, kMessageHandler,
                                                                       kBridgeWorld);
  g_signal_connect(content, "script-message-received::brisklane", G_CALLBACK(on_script_message),
                   w.get());

  // The view takes the content manager as a construct property and keeps its own reference, so the
  // local one is released.
  w->view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_object_unref(content);
  g_signal_connect(w->view, "load-changed", G_CALLBACK(on_load_changed), w.get());
  g_signal_connect(w->view, "notify::title", G_CALLBACK(on_title_changed), w.get());

  w->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(w->window), options.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(w->window), static_cast<int>(options.width),
                              static_cast<int>(options.height));
  gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));
  g_signal_connect(w->window, "destroy", G_CALLBACK(on_destroy), w.get());
  // Loading starts before the window is stored. Moving the unique_ptr into the map does not move
  // the HostWindow, so the pointers given to the signal handlers stay valid.
  webkit_web_view_load_uri(w->view, options.url.c_str());
  HostWindow* raw = w.get();
  g_windows[options.label] = std::move(w);
  // For a hidden window, only the view widget is marked visible and the toplevel stays unshown
  // until something shows it.
  if (options.visible) {
    gtk_widget_show_all(raw->window);
    if (options.focus) gtk_window_present(GTK_WINDOW(raw->window));
  } else {
    gtk_widget_show(GTK_WIDGET(raw->view));
  }
}

// Returns the labels in the map's sorted order.
std::vector<std::string> window_labels() {
  std::vector<std::string> labels;
  for (const auto& [label, w] : g_windows) labels.push_back(label);
  return labels;
}

bool has_window(const std::string& label) {
  return find_window(label) != nullptr;
}

namespace {

HostWindow& window_or_throw(const std::string& label) {
  HostWindow* w = find_window(label);
  if (!w) throw std::runtime_error("no window with the label `" + label + "`");
  return *w;
}

// Returns null for a missing monitor. GDK gives geometry in logical units, so each value is
// multiplied by the scale factor; for example, a 1920x1080 area at scale 2 reports 3840x2160. A
// monitor without a model name gets a null name.
nlohmann::json monitor_json(GdkMonitor* monitor) {
  if (!monitor) return nullptr;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return {{"name", model ? nlohmann::json(model) : nlohmann::json()},
          {"size", {{"width", area.width * scale}, {"height", area.height * scale}}},
          {"position", {{"x", area.x * scale}, {"y", area.y * scale}}},
          {"scaleFactor", scale}};
}

// Returns false until the window is realized, since there is no GdkWindow before then.
bool has_state(HostWindow& w, GdkWindowState flag) {
  GdkWindow* gdk = gtk_widget_get_window(w.window);
  return gdk && (gdk_window_get_state(gdk) & flag);
}

}  // namespace

// Answers one named query from live GTK state. Sizes and points are multiplied by the window's
// scale factor, as in monitor_json. An unrealized window reports zero frame extents and a zero
// origin.
nlohmann::json window_query(const std::string& label, const std::string& query,
                            const nlohmann::json& args) {
  HostWindow& w = window_or_throw(label);
  GtkWindow* win = GTK_WINDOW(w.window);
  int scale = gtk_widget_get_scale_factor(w.window);
  GdkDisplay* display = gtk_widget_get_display(w.window);
  GdkWindow* gdk = gtk_widget_get_window(w.window);
  auto size = [&](int width, int height) {
    return nlohmann::json{{"width", width * scale}, {"height", height * scale}};
  };
  auto point = [&](int x, int y) { return nlohmann::json{{"x", x * scale}, {"y", y * scale}}; };
  // An unset title is answered as an empty string.
  if (query == "title") return gtk_window_get_title(win) ? gtk_window_get_title(win) : "";
  if (query == "scale_factor") return scale;
  if (query == "inner_size") {
    return size(gtk_widget_get_allocated_width(GTK_WIDGET(w.view)),
                gtk_widget_get_allocated_height(GTK_WIDGET(w.view)));
  }
  if (query == "outer_size" || query == "outer_position") {
    GdkRectangle frame{0, 0, 0, 0};
    if (gdk) gdk_window_get_frame_extents(gdk, &frame);
    return query == "outer_size" ? size(frame.width, frame.height) : point(frame.x, frame.y);
  }
  if (query == "inner_position") {
    int x = 0, y = 0;
    if (gdk) gdk_window_get_origin(gdk, &x, &y);
    return point(x, y);
  }
  if (query == "is_fullscreen") return has_state(w, GDK_WINDOW_STATE_FULLSCREEN);
  if (query == "is_minimized") return has_state(w, GDK_WINDOW_STATE_ICONIFIED);
  if (query == "is_maximized") return has_state(w, GDK_WINDOW_STATE_MAXIMIZED);
  if (query == "is_always_on_top") return has_state(w, GDK_WINDOW_STATE_ABOVE);
  if (query == "is_focused") return static_cast<bool>(gtk_window_is_active(win));
  if (query == "is_decorated") return static_cast<bool>(gtk_window_get_decorated(win));
  // The resizable flag answers both of these queries. Minimizable is always answered true.
  if (query == "is_resizable" || query == "is_maximizable")
    return static_cast<bool>(gtk_window_get_resizable(win));
  if (query == "is_minimizable") return true;
  if (query == "is_closable") return static_cast<bool>(gtk_window_get_deletable(win));
  if (query == "is_visible") return static_cast<bool>(gtk_widget_get_visible(w.window));
  if (query == "is_enabled") return static_cast<bool>(gtk_widget_get_sensitive(w.window));
  // The theme is dark when the app prefers a dark theme or the theme name contains "dark"; that
  // substring test is case-sensitive.
  if (query == "theme") {
    gboolean prefer_dark = FALSE;
    gchar* theme = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark,
                 "gtk-theme-name", &theme, nullptr);
    bool dark = prefer_dark || (theme && g_strrstr(theme, "dark"));
    g_free(theme);
    return dark ? "dark" : "light";
  }
  if (query == "current_monitor")
    return gdk ? monitor_json(gdk_display_get_monitor_at_window(display, gdk)) : nullptr;
  if (query == "primary_monitor") return monitor_json(gdk_display_get_primary_monitor(display));
  if (query == "available_monitors") {
    nlohmann::json all = nlohmann::json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
      all.push_back(monitor_json(gdk_display_get_monitor(display, i)));
    return all;
  }
  // Coordinates arrive scaled like the other answers. A missing or non-numeric one counts as 0,
  // and each is truncated to int and divided by the scale before the lookup; for example, x 3000
  // at scale 2 looks up 1500.
  if (query == "monitor_from_point") {
    double x = args.contains("x") && args["x"].is_number() ? args["x"].get<double>() : 0.0;
    double y = args.contains("y") && args["y"].is_number() ? args["y"].get<double>() : 0.0;
    return monitor_json(gdk_display_get_monitor_at_point(display, static_cast<int>(x) / scale,
                                                         static_cast<int>(y) / scale));
  }
  // Reads the position of the default seat's pointer in screen coordinates and throws when no
  // pointer device exists.
  if (query == "cursor_position") {
    int x = 0, y = 0;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) throw std::runtime_error("no pointer device");
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return point(x, y);
  }
  throw std::runtime_error("unknown window query " + query);
}

// Does nothing for a window that is not resizable. Otherwise it flips the maximized state, which
// reads as not maximized until the window is realized.
void toggle_maximize(const std::string& label) {
  HostWindow& w = window_or_throw(label);
  if (!gtk_window_get_resizable(GTK_WINDOW(w.window))) return;
  if (has_state(w, GDK_WINDOW_STATE_MAXIMIZED))
    gtk_window_unmaximize(GTK_WINDOW(w.window));
  else
    gtk_window_maximize(GTK_WINDOW(w.window));
}

// The payload is serialised on the calling thread and the script is delivered on the main thread.
// An empty label reaches every window, and an unknown label reaches none without any error.
void emit(const std::string& label, const std::string& event, const nlohmann::json& payload) {
  std::string script = emit_script(event, to_js(payload));
  run_on_main([label, script] {
    for (const auto& [l, w] : g_windows)
      if (label.empty() || l == label) evaluate(w->view, script);
  });
}

// The job is moved to the heap because GLib passes only a pointer. The destroy notify deletes it
// after it has run, or when the source is dropped without running.
void run_on_main(std::function<void()> job) {
  auto* heap = new std::function<void()>(std::move(job));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer p) -> gboolean {
        (*static_cast<std::function<void()>*>(p))();
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

void run() {
  gtk_main();
}

// Reports the WebKitGTK library loaded at run time, not the headers it was built against.
std::string framework_version() {
  return "WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
         std::to_string(webkit_get_minor_version()) + "." +
         std::to_string(webkit_get_micro_version());
}

}  // namespace app::platform
