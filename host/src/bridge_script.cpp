/*
 * Builds the JavaScript put into each page: a page-world script that defines the frozen
 * __BRISKLANE__ bridge, the cookie reader, two link-click interceptors and a Notification
 * replacement, and a relay for the isolated world that forwards calls to the WebKit message
 * handler. A call leaves the page as a JSON string in a "brisklane:invoke" event, the relay posts
 * it to the handler, and the host answers by evaluating settle_script or emit_script, which call
 * back into the bridge's __settle and __emit. page_script fills the template's markers with
 * JSON-encoded strings, so each value lands as a quoted literal.
 */
#include "bridge_script.hpp"

#include <nlohmann/json.hpp>

#include "config.hpp"
#include "proxy/service_proxy.hpp"

namespace app {
namespace {

// The page hands calls to the relay through a DOM event on the document: DOM events cross
// script worlds, while the relay (and so the host) stays out of reach of scripts in frames.
constexpr const char* kPageScript = R"JS((function () {
  'use strict';
  if (window.__BRISKLANE__) return;
  var pending = new Map();
  var listeners = new Map();
  var nextId = 1;
  var doc = document;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var CustomEv = CustomEvent;

  // Both scripts start at document start in no fixed order, so calls wait for the relay's
  // "ready" (sent when it starts, and again in answer to our "hello").
  var relayReady = false;
  var queued = [];
  function send(message) {
    dispatch.call(doc, new CustomEv('brisklane:invoke', { detail: message }));
  }
  doc.addEventListener('brisklane:ready', function () {
    if (relayReady) return;
    relayReady = true;
    queued.splice(0).forEach(send);
  });
  dispatch.call(doc, new CustomEv('brisklane:hello'));

  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      var id = nextId++;
      pending.set(id, { resolve: resolve, reject: reject });
      var message = JSON.stringify({ id: id, cmd: String(cmd), args: args === undefined ? {} : args });
      if (relayReady) send(message); else queued.push(message);
    });
  }

  function listen(event, handler) {
    var set = listeners.get(event);
    if (!set) { set = new Set(); listeners.set(event, set); }
    set.add(handler);
    return function () { set.delete(handler); };
  }

  // Pages of the embedded client reach the service through the host, except for WebSockets,
  // which go to the service's own address.
  var ownScheme = location.protocol === __SCHEME__ + ':';
  var bridge = {
    label: __LABEL__,
    serviceUrl: ownScheme ? __SERVICE__ : undefined,
    invoke: invoke,
    listen: listen,
    __settle: function (id, ok, payload) {
      var call = pending.get(id);
      if (!call) return;
      pending.delete(id);
      if (ok) call.resolve(payload); else call.reject(new Error(String(payload)));
    },
    __emit: function (event, payload) {
      var set = listeners.get(event);
      if (!set) return;
      set.forEach(function (handler) {
        try { handler(payload); } catch (e) { console.error(e); }
      });
    }
  };
  Object.freeze(bridge);
  Object.defineProperty(window, '__BRISKLANE__', { value: bridge, enumerable: false, configurable: false, writable: false });

  // WebKit keeps no cookies for the host's scheme, so the host keeps the service's session and
  // document.cookie reads it, synchronously as browsers do. The request methods are taken now,
  // before page scripts can wrap them, so that instrumentation never sees these reads.
  if (ownScheme) {
    var Xhr = XMLHttpRequest;
    var xhrOpen = Xhr.prototype.open;
    var xhrSetHeader = Xhr.prototype.setRequestHeader;
    var xhrSend = Xhr.prototype.send;
    var statusOf = Object.getOwnPropertyDescriptor(Xhr.prototype, 'status').get;
    var textOf = Object.getOwnPropertyDescriptor(Xhr.prototype, 'responseText').get;
    Object.defineProperty(Document.prototype, 'cookie', {
      configurable: true,
      enumerable: true,
      get: function () {
        var request = new Xhr();
        try {
          xhrOpen.call(request, 'GET', __COOKIE_PATH__ + '?path=' + encodeURIComponent(location.pathname), false);
          xhrSetHeader.call(request, __COOKIE_HEADER__, '1');
          xhrSend.call(request);
        } catch (e) {
          return '';
        }
        return statusOf.call(request) === 200 ? textOf.call(request) : '';
      },
      // The service owns the session cookies; the page only reads them.
      set: function () {}
    });
  }

  // Links opened in a new window go to the system's default handler.
  function installShellInterceptor() {
    doc.body.addEventListener('click', function (e) {
      var target = e.target;
      while (target && target.tagName !== 'A') target = target.parentElement;
      if (!target || target.target !== '_blank') return;
      var href = target.href;
      if (!/^(https?:\/\/|mailto:|tel:)/.test(href)) return;
      e.preventDefault();
      invoke('plugin:shell|open', { path: href }).catch(function (err) { console.error(err); });
    });
  }
  if (doc.body) installShellInterceptor();
  else doc.addEventListener('DOMContentLoaded', installShellInterceptor);

  window.addEventListener('click', function (e) {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    var path = e.composedPath ? e.composedPath() : [];
    var link = null;
    for (var i = 0; i < path.length; i++) {
      if (path[i] && path[i].nodeName && path[i].nodeName.toUpperCase() === 'A') { link = path[i]; break; }
    }
    if (!link || !link.href) return;
    if (!(link.target === '_blank' || e.ctrlKey || e.shiftKey)) return;
    var url;
    try { url = new URL(link.href); } catch (err) { return; }
    if (['http:', 'https:', 'mailto:', 'tel:'].indexOf(url.protocol) < 0) return;
    e.preventDefault();
    invoke('plugin:opener|open_url', { url: url.toString() }).catch(function (err) { console.error(err); });
  });

  // The page's notification API, served by the desktop's notification service.
  var permission = 'default';
  function normalise(answer) {
    return answer === 'prompt' || answer === 'prompt-with-rationale' ? 'default' : answer;
  }
  invoke('plugin:notification|is_permission_granted', {}).then(function (granted) {
    permission = granted === true ? 'granted' : granted === false ? 'denied' : 'default';
  }, function () {});
  function HostNotification(title, options) {
    if (!(this instanceof HostNotification)) throw new TypeError("Failed to construct 'Notification'");
    var opts = Object.assign({}, options || {}, { title: String(title) });
    this.title = opts.title;
    this.body = opts.body || '';
    this.icon = opts.icon || '';
    this.tag = opts.tag || '';
    this.data = opts.data === undefined ? null : opts.data;
    this.onclick = null; this.onshow = null; this.onerror = null; this.onclose = null;
    invoke('plugin:notification|notify', { options: opts }).catch(function (err) { console.error(err); });
  }
  HostNotification.prototype.close = function () {};
  HostNotification.prototype.addEventListener = function () {};
  HostNotification.prototype.removeEventListener = function () {};
  Object.defineProperty(HostNotification, 'permission', { get: function () { return permission; }, enumerable: true });
  HostNotification.requestPermission = function (callback) {
    return invoke('plugin:notification|request_permission', {}).then(function (answer) {
      permission = normalise(answer);
      if (typeof callback === 'function') callback(permission);
      return permission;
    });
  };
  Object.defineProperty(window, 'Notification', { value: HostNotification, writable: true, configurable: true });
})();
)JS";

// Runs in the bridge world and does nothing when the brisklane handler is absent; details that are
// not strings are dropped. It announces "ready" once at start and again on each "hello", so
// whichever of the two scripts starts second, the page's queued calls are still flushed.
constexpr const char* kRelayScript = R"JS((function () {
  'use strict';
  var handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.brisklane;
  if (!handler) return;
  document.addEventListener('brisklane:invoke', function (e) {
    if (typeof e.detail === 'string') handler.postMessage(e.detail);
  });
  function ready() { document.dispatchEvent(new CustomEvent('brisklane:ready')); }
  document.addEventListener('brisklane:hello', ready);
  ready();
})();
)JS";

}  // namespace

// Each marker is replaced by the JSON dump of its value, so a label main appears in the script as
// "main", and quotes or backslashes in a value stay inside the literal.
std::string page_script(const std::string& window_label, const std::string& service_url) {
  std::string script = kPageScript;
  auto fill = [&](const std::string& marker, const std::string& value) {
    // find takes the first occurrence, and each marker appears once in the template; a marker that
    // is absent makes find return npos, and replace then throws std::out_of_range.
    script.replace(script.find(marker), marker.size(), nlohmann::json(value).dump());
  };
  fill("__LABEL__", window_label);
  // The page compares location.protocol with this scheme plus ":", and only on a match gets
  // serviceUrl and the document.cookie reader.
  fill("__SCHEME__", kAppScheme);
  fill("__SERVICE__", service_url);
  // The cookie path and request header name are the proxy module's constants; the page appends
  // "?path=" with its encoded pathname and sends the request synchronously.
  fill("__COOKIE_PATH__", proxy::kCookiePath);
  fill("__COOKIE_HEADER__", proxy::kCookieReadHeader);
  return script;
}

// Returned as is: the relay template has no markers.
std::string relay_script() {
  return kRelayScript;
}

// payload_json is spliced in unquoted, so callers pass already-serialised JSON: settle_script(7,
// true, "{\"a\":1}") yields window.__BRISKLANE__ && window.__BRISKLANE__.__settle(7, true,
// {"a":1});. The leading test makes it a no-op where the bridge is not defined, and __settle
// ignores an id with no pending call, so a second answer does nothing.
std::string settle_script(long long id, bool ok, const std::string& payload_json) {
  return "window.__BRISKLANE__ && window.__BRISKLANE__.__settle(" + std::to_string(id) + ", " +
         (ok ? "true" : "false") + ", " + payload_json + ");";
}

// The event name, unlike the payload, is JSON-encoded here into a string literal; __emit calls
// each listener registered for that name and logs, rather than rethrows, a listener's exception.
std::string emit_script(const std::string& event, const std::string& payload_json) {
  return "window.__BRISKLANE__ && window.__BRISKLANE__.__emit(" + nlohmann::json(event).dump() +
         ", " + payload_json + ");";
}

}  // namespace app
