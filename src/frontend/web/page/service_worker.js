// Keeps the page's files so that it starts without the server: every file
// is fetched from the network while there is one (so a new build is taken
// at once) and from this cache when there is none.
'use strict';

const CACHE = 'velmora-page';
const FILES = ['./', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'velmora.js', 'velmora.wasm',
               'launcher.js', 'launcher.wasm', 'icons/velmora-32.png', 'icons/velmora-64.png',
               'icons/velmora-128.png', 'icons/velmora-256.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (offline) {
      // The page's query (?program=launcher) names a program, not another file.
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw offline;
    }
  })());
});
