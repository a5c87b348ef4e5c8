// The push worker: shows a system notification for a web push while no window of the client
// is visible, and brings a window to the notification's address when it is clicked. The
// service sends JSON with title, body and url (a `notification` or `data` object is read too);
// a body that is not JSON is shown as the text of a plain "Notification".
(function (worker) {
  'use strict';

  var DEFAULT_ICON = '/android-chrome-192x192.png';
  var DEFAULT_BADGE = '/favicon-32x32.png';

  function readPayload(event) {
    if (!event.data) return { notification: { title: 'Notification', body: '' } };
    try {
      return event.data.json();
    } catch {
      return { notification: { title: 'Notification', body: event.data.text() } };
    }
  }

  // What the system notification shows, and where a click goes.
  function notificationOf(payload) {
    var data = payload.data || {};
    var source = payload.notification || (payload.title || payload.body ? payload : data);
    var target =
      (payload.notification && payload.notification.click_action) ||
      data.click_action ||
      data.url ||
      payload.url ||
      '/';
    var options = {
      body: source.body || '',
      icon: source.icon || DEFAULT_ICON,
      badge: source.badge || DEFAULT_BADGE,
      tag: source.tag || 'brisklane',
      renotify: true,
      requireInteraction: false,
      data: Object.assign({}, data, { clickAction: target }),
    };
    if (source.image) options.image = source.image;
    if (payload.notification && payload.notification.actions) options.actions = payload.notification.actions;
    return { title: source.title || 'Brisklane', options: options };
  }

  function anyWindowVisible() {
    return worker.clients
      .matchAll({ type: 'window', includeUncontrolled: true })
      .then(function (windows) {
        return windows.some(function (w) {
          return w.visibilityState === 'visible';
        });
      });
  }

  worker.addEventListener('push', function (event) {
    var shown = notificationOf(readPayload(event));
    var show = function () {
      return worker.registration.showNotification(shown.title, shown.options);
    };
    event.waitUntil(
      anyWindowVisible().then(
        function (visible) {
          return visible ? undefined : show();
        },
        // Not knowing whether a window is visible, showing is the safer mistake.
        show,
      ),
    );
  });

  worker.addEventListener('notificationclick', function (event) {
    event.notification.close();
    var target = new URL((event.notification.data && event.notification.data.clickAction) || '/', worker.location.origin);
    event.waitUntil(
      worker.clients.matchAll({ type: 'window', includeUncontrolled: true }).then(function (windows) {
        for (var i = 0; i < windows.length; i++) {
          var w = windows[i];
          if (new URL(w.url).origin !== target.origin) continue;
          return w.focus().then(function (focused) {
            var current = new URL((focused || w).url);
            if (current.pathname + current.search === target.pathname + target.search) return focused;
            return (focused || w).navigate(target.href);
          });
        }
        return worker.clients.openWindow(target.href);
      }),
    );
  });
})(self);
