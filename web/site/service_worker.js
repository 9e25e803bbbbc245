// The page offline: this service worker keeps a copy of the page's files
// when it is opened over HTTP, and serves them from that copy when the
// network (or the server) is gone, so that a tablet at the machine still
// plans and steps. Every request goes to the network first, so a page
// updated on the server is the one shown whenever the server answers, and
// the copy is brought up to date with it. A page opened from file:// has no
// service worker and needs none: its files are on the device already.
'use strict';

const CACHE = 'vernier-plates-page';
const FILES = ['./', 'index.html', 'planner.css', 'machine_view.js', 'planner.js',
  'plan_worker_source.js', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    // The page's address carries the plan in its query string: any query
    // is the same file.
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    if (request.mode === 'navigate') {
      const page = await cache.match('index.html');
      if (page) return page;
    }
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(networkFirst(request));
});
