// Keeps one build of the game in the browser, so that it plays offline after
// the first visit. package.sh writes in the build (a hash of the folder's
// files) and each file with the hash of its bytes: a new build is a new
// worker, which the browser installs at the next visit.
'use strict';

const BUILD = '@BUILD@';
// [address as the page asks for it, integrity], written by package.sh.
const FILES = [];

// Named by the worker's scope: two copies of the game side by side on one
// site (two versions in two folders) each keep their own, and a worker
// clears only the older builds of its own folder.
const SCOPE = self.registration.scope;
const OURS = 'mcm-mcd ' + SCOPE + ' ';
const CACHE = OURS + BUILD;
const PAGE = new URL('index.html', SCOPE).href;

self.addEventListener('install', (event) => {
  // 'no-cache': the server confirms each file, so that an old copy in the
  // HTTP cache never lands in this build's cache; the hash refuses a file of
  // another build (the folder replaced meanwhile), and the install fails
  // whole, to be tried again at the next visit.
  const requests = FILES.map(([file, integrity]) => new Request(file, { cache: 'no-cache', integrity }));
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(requests))
    .then(() => self.skipWaiting()));
});

// An older build of this folder. Before builds had ids, a worker named its
// cache 'mcm-mcd-VERSION' and kept in it its folder's own address: only such
// a cache of this very folder is ours, not one of a version beside it.
function isOlder(name) {
  if (name.startsWith(OURS))
    return Promise.resolve(name !== CACHE);
  if (!name.startsWith('mcm-mcd-'))
    return Promise.resolve(false);
  // Not caches.open(), which would make the cache again if another folder's
  // worker has just deleted it.
  return caches.match(SCOPE, { cacheName: name, ignoreVary: true }).then(Boolean);
}

// Only once this build's set is complete.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.map((name) => isOlder(name)
      .then((older) => older && caches.delete(name)))))
    .then(() => self.clients.claim()));
});

function kept(request) {
  return caches.open(CACHE).then((cache) => cache.match(request, { ignoreVary: true }));
}

// The page from the network, so that a new build shows at the next visit;
// this build's copy offline. A host with no folder index answers the
// folder's own address (the installed app's start) with 404: the copy too.
function navigate(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const folder = url.href === SCOPE;
  const page = folder || url.href === PAGE;
  const stored = () => kept(page ? PAGE : request);
  return fetch(request).then((response) => {
    if (!folder || response.status !== 404)
      return response;
    return stored().then((copy) => copy || response);
  }, (error) => stored().then((copy) => {
    if (!copy)
      throw error;
    return copy;
  }));
}

// Anything else of ours from this build's cache by its exact address: the
// page asks for its code with the build in the query, so a page of another
// build gets its own files from the network, never a mix. Nothing fetched
// at run time is stored.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  if (request.mode === 'navigate') {
    event.respondWith(navigate(request));
    return;
  }
  event.respondWith(kept(request).then((copy) => copy || fetch(request)));
});
