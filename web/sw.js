// Keeps one build of the game for playing offline. scripts/web-build fills in the build (a hash of
// the files) and the files; a new build is a new cache, taken into use as a whole once no page of
// the old build is open, so a page never gets one build's script with another's program.
'use strict';
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = 'rampart-' + BUILD;

// A build's own files (?v=) never change, so the copies the page has just fetched serve; the rest
// is fetched afresh.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: file.includes('?v=') ? 'default' : 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('rampart-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page itself, whatever options its address carries; the build's files by their exact address.
const PAGE = new URL('./', self.registration.scope).pathname;
function isPage(url) { return url.pathname === PAGE || url.pathname === PAGE + 'index.html'; }

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const key = event.request.mode === 'navigate' && isPage(url) ? './' : event.request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key)).then((hit) => hit || fetch(event.request)));
});
