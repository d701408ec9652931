// The game's service worker. It keeps every file of this build in a cache of its own, so the
// game plays with no network after the first visit, and a new build (a new worker) replaces the
// old cache. Every response it gives carries the two headers that isolate the page across
// origins, which the game's worker threads need, so that any plain static host will do.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'frostvale-' + BUILD;

self.addEventListener('install', (event) => {
  // A file that fails to arrive is left out rather than failing the whole worker: the page
  // then asks the network for it and says plainly which file is missing.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((f) => cache.add(f).catch(() => {}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('frostvale-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  if (!response || response.status === 0 || response.type === 'opaque') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // Files of the build come from the cache; a query (?lang=ja) names the same file.
    const cached = await cache.match(request, {ignoreSearch: true});
    if (cached) return isolated(cached);
    try {
      return isolated(await fetch(request));
    } catch (e) {
      return new Response('offline: ' + new URL(request.url).pathname + ' is not cached', {status: 503});
    }
  })());
});
