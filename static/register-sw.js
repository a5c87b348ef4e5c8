// Registers the offline worker and the push-messaging worker. A worker that installs while
// an older one controls the page announces itself with the window event
// "sw-update-available" so the app can offer a reload.
(function () {
  if (!('serviceWorker' in navigator)) return;
  function watch(registration) {
    registration.addEventListener('updatefound', function () {
      var installing = registration.installing;
      if (!installing) return;
      installing.addEventListener('statechange', function () {
        if (installing.state === 'installed' && navigator.serviceWorker.controller) {
          window.dispatchEvent(new CustomEvent('sw-update-available', { detail: { registration: registration } }));
        }
      });
    });
  }
  window.addEventListener('load', function () {
    navigator.serviceWorker
      .register('/service-worker.js', { scope: '/', updateViaCache: 'none' })
      .then(watch)
      .catch(function (error) {
        console.warn('Service worker registration failed:', error && error.message);
      });
    navigator.serviceWorker
      .register('/firebase-messaging-sw.js', { scope: '/firebase-cloud-messaging-push-scope', updateViaCache: 'none' })
      .catch(function (error) {
        console.warn('Push worker registration failed:', error && error.message);
      });
  });
})();
