// Registers the service workers this build ships. The build lists them in the script tag's
// data-workers attribute (see vite.config.ts): a worker that is not part of the build is never
// asked for, so no page load meets a missing script. The offline worker's registration is
// published as window.__swRegistration with the window event "sw-ready"; a worker that
// installs while an older one controls the page announces itself with "sw-update-available".
(function () {
  var script = document.currentScript;
  var listed = (script && script.getAttribute('data-workers')) || '';
  // An unbuilt page shell still holds the placeholder.
  var workers = listed.charAt(0) === '%' ? [] : listed.split(/\s+/).filter(Boolean);
  if (workers.length === 0) return;
  if (!('serviceWorker' in navigator)) {
    console.warn('[SW Registration] Service workers are not supported; the app runs online only.');
    return;
  }
  function announceUpdates(registration) {
    registration.addEventListener('updatefound', function () {
      var installing = registration.installing;
      if (!installing) return;
      installing.addEventListener('statechange', function () {
        if (installing.state === 'installed' && navigator.serviceWorker.controller) {
          console.info('[SW Registration] A new version is ready and takes over on the next page load.');
          window.dispatchEvent(new CustomEvent('sw-update-available', { detail: { registration: registration } }));
        }
      });
    });
  }

  function registerMain() {
    navigator.serviceWorker
      .register('/sw.js', { scope: '/', updateViaCache: 'none' })
      .then(function (registration) {
        announceUpdates(registration);
        window.__swRegistration = registration;
        window.dispatchEvent(new CustomEvent('sw-ready', { detail: registration }));
        document.addEventListener('visibilitychange', function () {
          if (document.visibilityState !== 'visible') return;
          registration.update().catch(function (error) {
            console.warn('[SW Registration] Update check failed:', error && error.message);
          });
        });
      })
      .catch(function (error) {
        console.error('[SW Registration] Failed to register main service worker:', error && error.message);
      });
  }

  function registerPush() {
    navigator.serviceWorker
      .register('/firebase-messaging-sw.js', { scope: '/firebase-cloud-messaging-push-scope', updateViaCache: 'none' })
      .catch(function (error) {
        console.error('[SW Registration] Failed to register the push worker:', error && error.message);
      });
  }

  if (workers.indexOf('sw.js') !== -1) registerMain();
  if (workers.indexOf('firebase-messaging-sw.js') !== -1) registerPush();
})();
