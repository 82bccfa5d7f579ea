#!/usr/bin/python3
"""The web version as a school puts it on its own server, in headless Chromium:

    deploy.py FOLDER SCRATCH [--scenario all|offline|rebuild|side]

FOLDER is the folder tools/web/package.sh made; SCRATCH a folder this test
fills (copies of FOLDER, other builds made from it, the servers' logs).
Every scenario serves its copies with tools/web/serve.py at addresses under
the server's (never at its root), in a browser profile of its own, and
"offline" means the server stopped: the network emulation of the DevTools
protocol does not reach the service worker's own fetches.

offline  The first visit, then the worker's cache, named for its folder,
         holds every file of FOLDER under the address the page asks for it,
         byte for byte; the server stops, and a reload starts the game.
rebuild  A second build of the same version (its program changed, packaged
         again) replaces the first on the server.  Half copied (its page and
         worker, the old program), the worker keeps the old build whole and
         nothing of the new.  Whole, the next visit runs it,
         the program's .js and .wasm both of the new build, asked for with
         its id; the worker then keeps the new build alone (a cache of this
         folder from a worker without build ids gone too, one of a folder
         beside it kept), and with the server stopped the new build starts.
side     Two versions side by side on one server that has no folder index:
         both visited, each worker keeps its own cache; the folder's own
         address (the installed app's start) still opens the game; with the
         server stopped both start again, at index.html and at the folder.

One line per scenario tells how it went; the exit status is 0 when every
scenario passed.
"""

import argparse
import contextlib
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play  # noqa: E402  (the browser)

top = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SERVE = os.path.join(top, "tools", "web", "serve.py")
PACKAGE = os.path.join(top, "tools", "web", "package.sh")

LOAD_TIMEOUT = play.LOAD_TIMEOUT
WORKER_TIMEOUT = 60     # s: the worker copying a local folder, others building
POLL = 0.1
SIZE = (1024, 768)
# Asked for with the build in the query; the others by their plain names.
VERSIONED = (".js", ".css", ".wasm")
MARK = "mcm-prova"      # the name of the custom section added to a build's .wasm

# Run before the page's scripts: notes the mark of each program compiled
# (a module with exports: not a browser check's empty one).
WATCH_PROGRAM = """
window.mcmCompiled = [];
const note = module => {
    if (WebAssembly.Module.exports(module).length) {
        const marks = WebAssembly.Module.customSections(module, '%s');
        window.mcmCompiled.push(marks.length ? new TextDecoder().decode(marks[0]) : null);
    }
    return module;
};
for (const name of ['compile', 'compileStreaming']) {
    const real = WebAssembly[name];
    if (real) WebAssembly[name] = (...args) => real.apply(WebAssembly, args).then(note);
}
""" % MARK

PAGE_STATE = """
const body = document.body, status = document.getElementById('stato');
const build = document.querySelector('meta[name="mcm-build"]');
return {ready: document.readyState, game: !!document.getElementById('schermo'),
        state: body && body.getAttribute('data-stato'), text: status && status.textContent,
        build: build && build.content};
"""

WORKER = """
const worker = navigator.serviceWorker && navigator.serviceWorker.controller;
return worker ? [worker.state, navigator.serviceWorker.controller.scriptURL] : null;
"""

# The names of the origin's caches; reading one with caches.open() would
# make it again if a worker has just deleted it.
CACHE_NAMES = "return caches.keys();"

# Every cache of the origin: each entry's address and its body's length.
CACHES = """
const done = arguments[arguments.length - 1];
(async () => {
    const found = {};
    for (const name of await caches.keys()) {
        const cache = await caches.open(name);
        found[name] = [];
        for (const request of await cache.keys()) {
            const response = await cache.match(request, {ignoreVary: true});
            found[name].push([request.url, (await response.arrayBuffer()).byteLength]);
        }
    }
    return found;
})().then(done, error => done(String(error)));
"""

LEGACY_CACHES = """
const [scope, beside, done] = arguments;
Promise.all([['mcm-mcd-0.9', scope], ['mcm-mcd-0.9-accanto', beside]].map(([name, folder]) =>
    caches.open(name).then(cache => cache.put(folder, new Response('vecchio')))))
    .then(() => done(null), error => done(String(error)));
"""

# Asks the browser to look for a new worker, and waits until no worker is
# installing or waiting.
WORKER_SETTLED = """
const done = arguments[arguments.length - 1];
(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    while (registration.installing || registration.waiting)
        await new Promise(next => setTimeout(next, 100));
})().then(() => done(null), error => done(String(error)));
"""

# The registration's worker active, done activating, none other coming.
ACTIVATED = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(registration => done(!!registration
    && !registration.installing && !registration.waiting
    && !!registration.active && registration.active.state === 'activated'), error => done(String(error)));
"""

# What the page loaded of the program: the addresses asked for, the mark
# the running .js left, the marks of the .wasm compiled.
LOADED = """
const program = performance.getEntriesByType('resource').map(entry => entry.name)
    .filter(name => /\\/mcm-mcd\\.(js|wasm)(\\?|$)/.test(name));
return {asked: program, js: window.mcmProva || null, wasm: window.mcmCompiled};
"""


class Failure(Exception):
    pass


class Server:
    """tools/web/serve.py on a folder, until stopped."""

    def __init__(self, root, log, *options):
        self.log = open(log, "w")
        self.process = subprocess.Popen([sys.executable, SERVE, root, "0", *options],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 30
        while True:
            with open(log) as text:
                found = re.search(r"http://\S+", text.read())
            if found:
                self.address = found.group(0)
                return
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise Failure(f"the server did not start; see {log}")
            time.sleep(POLL)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.log.close()


@contextlib.contextmanager
def serving(root, log, *options):
    server = Server(root, log, *options)
    try:
        yield server
    finally:
        server.stop()


class Tab:
    def __init__(self, driver):
        self.driver = driver

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, what, timeout, check):
        deadline = time.monotonic() + timeout
        while True:
            found = check()
            if found:
                return found
            if time.monotonic() > deadline:
                raise Failure(f"no {what} after {timeout} s")
            time.sleep(POLL)

    def open(self, url, why):
        """Opens url and waits for the game to run there; the page's state."""
        self.driver.get(url)

        def running():
            page = self.js(PAGE_STATE)
            if page["ready"] == "complete" and not page["game"]:
                raise Failure(f"{url} is not the game's page:"
                              f" {self.js('return document.body && document.body.innerText')!r:.200}")
            if page["state"] in ("guasto", "inadatto"):
                raise Failure(f"the page says ({page['state']}): {page['text']}")
            return page if page["state"] == "gioco" else None
        try:
            return self.wait(f"game running at {url}", LOAD_TIMEOUT, running)
        except Failure as failure:
            raise Failure(f"{why}: {failure}") from None

    def worker_in_charge(self, why):
        def active():
            worker = self.js(WORKER)
            return worker if worker and worker[0] == "activated" else None
        try:
            return self.wait("service worker in charge", WORKER_TIMEOUT, active)
        except Failure as failure:
            raise Failure(f"{why}: {failure}") from None

    def caches(self):
        found = self.driver.execute_async_script(CACHES)
        if isinstance(found, str):
            raise Failure(f"reading the caches: {found}")
        return found

    def loaded(self):
        return self.js(LOADED)


def files_of(folder):
    """The files the page and the worker use: not the compressed copies, nor the worker."""
    found = []
    for place, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(place, name), folder)
            if not name.endswith((".br", ".gz")) and path != "sw.js":
                found.append(path)
    return sorted(found)


def expected_cache(folder, scope, build):
    """Each file of folder at the address the page asks for it, and its size."""
    return {scope + path + (f"?v={build}" if path.endswith(VERSIONED) else ""):
            os.path.getsize(os.path.join(folder, path)) for path in files_of(folder)}


def cache_name(scope, build):
    return f"mcm-mcd {scope} {build}"


def check_cache(tab, folder, scope, build, why):
    """The caches of scope are one, of build, with every file of folder."""
    if not build:
        raise Failure(f"{why}: the page names no build (meta mcm-build)")
    found = tab.caches()
    mine = {name: entries for name, entries in found.items() if name.startswith(f"mcm-mcd {scope} ")}
    wanted = cache_name(scope, build)
    if list(mine) != [wanted]:
        raise Failure(f"{why}: the caches of {scope} are {sorted(mine)}, not [{wanted!r}]; all: {sorted(found)}")
    kept = dict(mine[wanted])
    expected = expected_cache(folder, scope, build)
    if kept != expected:
        missing = sorted(set(expected) - set(kept))
        extra = sorted(set(kept) - set(expected))
        wrong = sorted(url for url in set(kept) & set(expected) if kept[url] != expected[url])
        raise Failure(f"{why}: the cache {wanted!r} lacks {missing}, has besides {extra},"
                      f" has other bytes for {wrong}")


def version_of(folder):
    found = re.fullmatch(r"mcm-mcd-(.+)-web", os.path.basename(os.path.normpath(folder)))
    if not found:
        raise SystemExit(f"deploy: {folder} is not named as package.sh names a folder")
    return found.group(1)


def build_of(folder):
    with open(os.path.join(folder, "index.html")) as page:
        found = re.search(r'<meta name="mcm-build" content="([^"]*)"', page.read())
    return found.group(1) if found else None


def wasm_section(name, payload):
    """A WebAssembly custom section: id 0, its size, the name, the bytes."""
    def leb(number):
        out = bytearray()
        while True:
            byte, number = number & 0x7F, number >> 7
            out.append(byte | (0x80 if number else 0))
            if not number:
                return bytes(out)
    content = leb(len(name)) + name.encode() + payload
    return b"\0" + leb(len(content)) + content


def another_build(folder, scratch, version, mark, wasm=True):
    """folder's program with mark in its .js (and in its .wasm), packaged
    again (no compressed copies) as version; the new folder."""
    program = os.path.join(scratch, f"program-{mark}")
    os.makedirs(program, exist_ok=True)
    with open(os.path.join(folder, "mcm-mcd.js"), "rb") as source, \
            open(os.path.join(program, "mcm-mcd.js"), "wb") as target:
        target.write(source.read() + f"\nwindow.mcmProva = '{mark}';\n".encode())
    with open(os.path.join(folder, "mcm-mcd.wasm"), "rb") as source, \
            open(os.path.join(program, "mcm-mcd.wasm"), "wb") as target:
        target.write(source.read() + (wasm_section(MARK, mark.encode()) if wasm else b""))
    dist = os.path.join(scratch, f"dist-{mark}")
    done = subprocess.run(["bash", PACKAGE, program, dist, version], env={**os.environ, "MCM_WEB_QUICK": "1"},
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise Failure(f"package.sh failed: {done.stderr.strip()}")
    return done.stdout.strip().splitlines()[-1]


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def play_offline(driver, folder, scratch):
    root = fresh(os.path.join(scratch, "site"))
    shutil.copytree(folder, os.path.join(root, "gioco"))
    tab = Tab(driver)
    with serving(root, os.path.join(scratch, "serve.log")) as server:
        scope = server.address + "gioco/"
        page = tab.open(scope, "first visit")
        tab.worker_in_charge("first visit")
        check_cache(tab, folder, scope, page["build"], "after the first visit")
        server.stop()
        again = tab.open(scope, "server stopped")
    if again["build"] != page["build"]:
        raise Failure(f"offline the page is of build {again['build']}, not {page['build']}")


def play_rebuild(driver, folder, scratch):
    root = fresh(os.path.join(scratch, "site"))
    site = os.path.join(root, "gioco")
    shutil.copytree(folder, site)
    tab = Tab(driver)
    with serving(root, os.path.join(scratch, "serve.log")) as server:
        scope = server.address + "gioco/"
        first = tab.open(scope, "first visit")
        tab.worker_in_charge("first visit")

        # Caches as a worker from before builds had ids left them: one of
        # this folder, which the new build replaces, one of a folder beside it.
        error = tab.driver.execute_async_script(LEGACY_CACHES, scope, server.address + "accanto/")
        if error:
            raise Failure(f"making the caches of a worker without build ids: {error}")

        rebuilt = another_build(folder, scratch, version_of(folder), "B")
        build = build_of(rebuilt)

        # Half copied: the new page and worker, the old program still. The
        # page runs what the server has, but the worker keeps the old build
        # whole, and nothing of the new one.
        for name in ("index.html", "sw.js"):
            for copy in (name, name + ".br", name + ".gz"):
                with contextlib.suppress(FileNotFoundError):
                    os.remove(os.path.join(site, copy))
            shutil.copy(os.path.join(rebuilt, name), os.path.join(site, name))
        tab.open(scope, "visit to the half copied folder")
        tab.driver.execute_async_script(WORKER_SETTLED)
        kept = {name: len(entries) for name, entries in tab.caches().items()
                if name.startswith(f"mcm-mcd {scope} ")}
        if kept.get(cache_name(scope, first["build"]), 0) < len(files_of(folder)) \
                or any(count for name, count in kept.items() if name != cache_name(scope, first["build"])):
            raise Failure(f"with the folder half copied, the caches of {scope} hold {kept} files,"
                          f" not only the whole old build, {first['build']}")

        os.rename(site, os.path.join(root, "vecchio"))
        os.rename(rebuilt, site)

        def check_new(page, when):
            loaded = tab.loaded()
            if loaded["js"] != "B" or loaded["wasm"] != ["B"]:
                raise Failure(f"{when}: the page ran the .js of build {loaded['js']} and the .wasm of"
                              f" {loaded['wasm']}, not both of the new one, B")
            if not build or build == first["build"]:
                raise Failure(f"the changed program packaged again has the build {build}, as before")
            if page["build"] != build:
                raise Failure(f"{when}: the page is of build {page['build']}, not {build}")
            wrong = [url for url in loaded["asked"] if not url.endswith(f"?v={build}")]
            if wrong or len(loaded["asked"]) != 2:
                raise Failure(f"{when}: the page asked for {loaded['asked']}, not the program's"
                              f" .js and .wasm of build {build}")
        check_new(tab.open(scope, "next visit"), "the next visit")
        # The new worker takes over once its set is complete, and clears the
        # old build as it activates.
        tab.wait("the new build alone in the cache, its worker activated", WORKER_TIMEOUT,
                 lambda: [name for name in tab.js(CACHE_NAMES) if name.startswith(f"mcm-mcd {scope} ")]
                 == [cache_name(scope, build)] and tab.driver.execute_async_script(ACTIVATED) is True)
        legacy = sorted(name for name in tab.js(CACHE_NAMES) if name.startswith("mcm-mcd-"))
        if legacy != ["mcm-mcd-0.9-accanto"]:
            raise Failure(f"after the new build, the caches of workers without build ids are {legacy},"
                          " not only the one of the folder beside")
        check_cache(tab, site, scope, build, "after the next visit")
        server.stop()
        check_new(tab.open(scope, "server stopped"), "the server stopped")


def play_side(driver, folder, scratch):
    root = fresh(os.path.join(scratch, "site"))
    version = version_of(folder)
    old = os.path.join(root, os.path.basename(os.path.normpath(folder)))
    shutil.copytree(folder, old)
    newer = another_build(folder, scratch, version + "+1", "accanto", wasm=False)
    new = os.path.join(root, os.path.basename(newer))
    os.rename(newer, new)
    tab = Tab(driver)
    with serving(root, os.path.join(scratch, "serve.log"), "--no-index") as server:
        scopes = [server.address + os.path.basename(path) + "/" for path in (old, new)]
        builds = []
        for scope in scopes:
            builds.append(tab.open(scope + "index.html", f"visit to {scope}")["build"])
            tab.worker_in_charge(f"visit to {scope}")
        for path, scope, build in zip((old, new), scopes, builds):
            check_cache(tab, path, scope, build, f"after visiting both, {scope}")
        tab.open(scopes[1], "the folder's address with no index")
        server.stop()
        for scope, build in zip(scopes, builds):
            for url in (scope + "index.html", scope):
                page = tab.open(url, "server stopped")
                if page["build"] != build:
                    raise Failure(f"server stopped: {url} is of build {page['build']}, not {build}")


SCENARIOS = {"offline": play_offline, "rebuild": play_rebuild, "side": play_side}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("scratch")
    parser.add_argument("--scenario", choices=["all", *SCENARIOS], default="all")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit(f"deploy: no index.html in {folder}")
    version_of(folder)

    failed = 0
    for name in SCENARIOS if args.scenario == "all" else [args.scenario]:
        scratch = fresh(os.path.join(os.path.abspath(args.scratch), name))
        started = time.monotonic()
        try:
            with play.browser("chromium", SIZE, 1) as driver:
                driver.set_script_timeout(WORKER_TIMEOUT)
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_PROGRAM})
                SCENARIOS[name](driver, folder, scratch)
            print(f"deploy {name}: ok ({time.monotonic() - started:.0f} s)", flush=True)
        except Failure as failure:
            failed += 1
            print(f"deploy {name}: FAILED: {failure}", flush=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
