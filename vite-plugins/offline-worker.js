// The offline worker: keeps the whole build in a precache so the client starts without the
// network, answers in-app navigations with the page shell, and keeps web fonts and pictures in
// small runtime caches. The build splices in the manifest and the extension scripts.
/* global importScripts */
const PRECACHE_PREFIX = 'brisklane-precache-';
const PRECACHE = `${PRECACHE_PREFIX}v1`;
const MANIFEST = self.__PRECACHE_MANIFEST;
const SHELL = '/index.html';
const RUNTIME = {
  fonts: { name: 'google-fonts-cache', maxEntries: 10, maxAgeSeconds: 365 * 24 * 3600 },
  images: { name: 'images-cache', maxEntries: 50, maxAgeSeconds: 30 * 24 * 3600 },
};
// Paths the service answers itself: sign-in redirects, files, sockets and the GraphQL endpoint.
const SERVICE_PATHS = [/^\/api(\/|$)/, /^\/files\//, /^\/collaboration\//, /^\/graphql$/];

// Other workers of the site (web push) add their handlers here rather than registering a second
// worker over the same scope.
for (const script of self.__WORKER_EXTENSIONS) importScripts(script);

const keyOf = (entry) => `${entry.url}?__rev=${entry.revision}`;
const wanted = new Map(MANIFEST.map((entry) => [entry.url, keyOf(entry)]));

self.addEventListener('install', (event) => {
  self.skipWaiting();
  event.waitUntil(
    caches.open(PRECACHE).then(async (cache) => {
      const have = new Set((await cache.keys()).map((request) => new URL(request.url).pathname + new URL(request.url).search));
      const missing = MANIFEST.filter((entry) => !have.has(keyOf(entry)));
      await Promise.all(
        missing.map(async (entry) => {
          const response = await fetch(entry.url, { cache: 'reload' });
          if (!response.ok) throw new Error(`precaching ${entry.url} failed with ${response.status}`);
          await cache.put(keyOf(entry), response);
        }),
      );
    }),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith(PRECACHE_PREFIX) && name !== PRECACHE) await caches.delete(name);
      // Entries of earlier builds leave the precache.
      const cache = await caches.open(PRECACHE);
      const current = new Set(wanted.values());
      for (const request of await cache.keys()) {
        const url = new URL(request.url);
        if (!current.has(url.pathname + url.search)) await cache.delete(request);
      }
      await self.clients.claim();
    })(),
  );
});

async function fromPrecache(path) {
  const key = wanted.get(path);
  if (!key) return undefined;
  const cache = await caches.open(PRECACHE);
  return cache.match(key);
}

async function trim(cache, { maxEntries, maxAgeSeconds }) {
  const now = Date.now();
  const keys = await cache.keys();
  for (const request of keys) {
    const response = await cache.match(request);
    const stored = Number(response?.headers.get('x-stored-at') ?? 0);
    if (stored && now - stored > maxAgeSeconds * 1000) await cache.delete(request);
  }
  const left = await cache.keys();
  // Keys come back in insertion order: the oldest go first.
  for (const request of left.slice(0, Math.max(0, left.length - maxEntries))) await cache.delete(request);
}

async function stamped(response) {
  // Opaque answers (other origins without CORS) cannot be read or rebuilt; they are kept as they are.
  if (response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('x-stored-at', String(Date.now()));
  return new Response(await response.blob(), { status: response.status, statusText: response.statusText, headers });
}

async function cacheFirst(request, settings) {
  const cache = await caches.open(settings.name);
  const hit = await cache.match(request);
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok || response.type === 'opaque') {
    await cache.put(request, await stamped(response.clone()));
    await trim(cache, settings);
  }
  return response;
}

async function staleWhileRevalidate(request, settings, event) {
  const cache = await caches.open(settings.name);
  const hit = await cache.match(request);
  const refresh = fetch(request)
    .then(async (response) => {
      if (response.ok || response.type === 'opaque') {
        await cache.put(request, await stamped(response.clone()));
        await trim(cache, settings);
      }
      return response;
    })
    .catch(() => undefined);
  event.waitUntil(refresh);
  return hit ?? (await refresh) ?? Response.error();
}

const isPicture = (url) => /\.(png|jpe?g|svg|gif|webp)$/i.test(url.pathname);
const isFontSheet = (url) => url.hostname === 'fonts.googleapis.com' || url.hostname === 'fonts.gstatic.com';

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const sameOrigin = url.origin === self.location.origin;

  if (request.mode === 'navigate' && sameOrigin) {
    const last = url.pathname.split('/').pop() ?? '';
    if (url.pathname.startsWith('/_') || last.includes('.') || SERVICE_PATHS.some((p) => p.test(url.pathname))) return;
    event.respondWith(fromPrecache(SHELL).then((shell) => shell ?? fetch(request)));
    return;
  }
  if (sameOrigin && wanted.has(url.pathname)) {
    event.respondWith(fromPrecache(url.pathname).then((hit) => hit ?? fetch(request)));
    return;
  }
  if (isFontSheet(url)) {
    event.respondWith(cacheFirst(request, RUNTIME.fonts));
    return;
  }
  if (isPicture(url)) event.respondWith(staleWhileRevalidate(request, RUNTIME.images, event));
});
