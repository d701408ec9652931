// The game's service worker. It keeps every file of this build in a cache of its own, so the
// game plays with no network after the first visit, and a new build (a new worker) replaces the
// old cache. Every response it gives carries the two headers that isolate the page across
// origins, which the game's worker threads need, so that any plain static host will do.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'frostvale-' + BUILD;

// The SHA-256 of each file of this build.
const HASHES = @HASHES@;
// Where the page leaves the big files it has just fetched, for the worker to take over.
const FROM_PAGE = 'frostvale-from-page';

async function sha256(response) {
  const bytes = await response.arrayBuffer();
  return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                    (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file the page fetched moments ago is taken from the page's copy when it is this build's
// file, byte for byte; any other is fetched.
async function cacheFile(cache, fromPage, file) {
  const copy = fromPage && HASHES[file] && await fromPage.match(file);
  if (copy && copy.ok && await sha256(copy.clone()) === HASHES[file]) {
    await cache.put(file, copy);
    return;
  }
  await cache.add(file);
}

self.addEventListener('install', (event) => {
  // A file that fails to arrive is left out rather than failing the whole worker: the page
  // then asks the network for it and says plainly which file is missing.
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const fromPage = (await caches.has(FROM_PAGE)) ? await caches.open(FROM_PAGE) : null;
    await Promise.all(FILES.map((f) => cacheFile(cache, fromPage, f).catch(() => {})));
    await caches.delete(FROM_PAGE);
    await self.skipWaiting();
  })());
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
