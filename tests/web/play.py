#!/usr/bin/python3
"""Plays games of the web version in a real browser, with real keys and mouse:

    play.py URL ENGINE SHOTS [--scenario all|answers|game|timeout|tabs|storage|refused|quota|race|old|
                                         touch|keyboard]
            [--name NAME]
            [--size WxH] [--dpr N]

URL is where tools/web/serve.py serves the folder tools/web/package.sh made;
ENGINE is chromium or webkit (webkit needs a display: run it under xvfb-run -a).
What the game says comes from the page's live region, #annuncio, the same
news a screen reader reads: a box's title and text as it opens, the focused
control, the question, the verdict.  What the game saved comes from the
browser's IndexedDB, where the game keeps its record folder.  Every scenario
starts in a browser profile of its own, with no record yet; Chromium's
language is Italian.

answers  The child types a name and answers questions of both kinds, right
         and wrong, until each kind had both; F1 tells the counts.  The
         canvas, the console and the start offline as in game; the page's
         title is the window's caption.
game     The child types a name and answers questions of both kinds, right
         and wrong, until each kind had both; F1 tells the counts.  Alt+X,
         then No: the same question waits.  A mouse click on the menu's
         NUOVO GIOCO, then Sì: the record box, then the name box of the new
         game; the record is in IndexedDB, and still there after a reload,
         where the game starts with no warning.  Also: the canvas fits the
         window at the screen's full resolution; in Chromium, no blocked
         content and no uncaught error, and the game starts again offline.
timeout  Chromium only: the page's clock runs SPEED times faster.  One right
         answer, Alt+X, and the exit box stays open until the fifteen minutes
         are over: the farewell, dated today with 0 hours left, opens over
         it, then the record box, and the game ends.
tabs     Two windows of one browser play at once, both started before either
         saves; the one with the lower score, whose record is stale by then,
         leaves second, then (in a fresh profile) first.  The higher score
         stays, and the record box shows only when a record was saved.
storage  Chromium only: one right answer, then the browser's storage fails
         (IndexedDB refuses every write, as when it is full): Alt+X, Sì, and
         the game warns that the record was not saved, instead of saying it
         was, and ends; the browser keeps no record.
refused  Chromium only: as storage, but only the write of the record's name
         fails, as a request: nothing is kept, not the score alone, and the
         game warns.  The end page's Gioca ancora starts a new game.
quota    Chromium only: a record of 1 saved, then the origin's quota set
         (DevTools' Storage.overrideQuotaForOrigin) with room for the lock
         but not for the next game's save of 2: the browser aborts the save
         as it commits it; the game warns, goes on to a new game, and the
         record of 1 stays whole.
race     Chromium only, with Web Locks and without: tab B (1) and tab A (2)
         at their exit boxes; B's save is held open at its last step (a
         breakpoint's condition keeps B busy) while A saves: A's 2 and its
         name stay, and each tab says it saved.
old      Chromium only: the page's policy without 'wasm-unsafe-eval', as a
         browser that does not know it reads it: the page says the browser
         cannot play and should be updated.
touch    Chromium only, emulating through the DevTools protocol each device
         in DEVICES (touch points, browser and platform, screen): no
         keyboard, every key a tap on the page's own keys, every button a
         tap on the canvas (a pen's touch on the whiteboard).  On those in
         PLAYED_BY_TOUCH a whole game: the name by the letter keys, answers
         of both kinds right and wrong, Esci then No, the menu's new game,
         Sì and the record box, the record kept.  On every device the
         window and the keys fit the screen whole, with nothing to scroll,
         scaled down on a phone, for letters and for digits; the tablets
         and the phone fit again when turned in the middle of the game.
         Only an iPad's Safari gets the advice to use the Home Screen.
keyboard Chromium only: an emulated iPad and Android tablet with a keyboard
         plugged in: the name and its Enter, the answer box tapped, then
         answers typed, each key arriving once; F1 tells the counts.

SHOTS gets a screenshot at each step.  One line per scenario tells how it
went; the exit status is 0 when every scenario passed.
"""

import argparse
import base64
import contextlib
import datetime
import http.server
import math
import os
import re
import signal
import struct
import sys
import threading
import time
import urllib.request
import zlib

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.remote_connection import RemoteConnection
from urllib3.exceptions import ReadTimeoutError
from urllib3.util.retry import Retry

LOAD_TIMEOUT = 300      # s: downloading and compiling the game, on a software GPU
STEP_TIMEOUT = 30       # s: the game's answer to a key
# s: one command of the browser's driver; a page that keeps it waiting longer
# has stopped running its events (the driver's own limit is 300 s).
COMMAND_TIMEOUT = 60
POLL = 0.1
SPEED = 60              # the time-out game's clock: fifteen minutes in fifteen seconds
GAME_SECONDS = 15 * 60
MAX_QUESTIONS = 40      # the kind is drawn at random: enough to get both, twice

NAME_PROMPT = r"\bCome ti chiami\b"
GREETING = r"vediamo se sei un vero campione\W+OK\b"
KIND = r"(minimo comune multiplo|Massimo Comune Divisore)"
QUESTION = KIND + r" di (\d+) e (\d+)"
RIGHT = r"\bEsatto\b"
WRONG = r"\bSbagliato!! (\d+)"
BOX_OK = r"\bOK$"        # a box with the focus on its OK: read, then closed with Enter
COUNTS = r"Risposte esatte (\d+), errate (\d+), totali (\d+)"
EXIT_BOX = r"Uscire dal programma\. Vuoi veramente lasciarmi\s*\?"
NEW_GAME_BOX = r"INIZIARE NUOVA GARA\. INIZIAMO UNA NUOVA GARA\s*\?"
YES = r"\bSì\b"
RECORD_BOX = r"Ok ho registrato il tuo record, C A M P I O N E\W+OK\b"
NOT_KEPT = (r"Non sono riuscito a registrare il record\.\s+File \"/Record di questo browser\": il browser non è"
            r" riuscito a usare lo spazio in cui lo conserva\b.*\bOK$")
FAREWELL = r"Data (\S+)\. Ciao a presto\. Ore (\d+)\W+OK\b"      # the date, the hours left

CAPTION = "Gioca con il minimo comune multiplo ed il Massimo Comune Divisore"

KEY_NAMES = {Keys.ENTER: "Enter", Keys.TAB: "Tab", Keys.F1: "F1"}

# The menu bar's NUOVO GIOCO, in CSS pixels from the canvas's top left corner:
# Qt draws the window at a fixed size, with its own faces, in every browser.
NEW_GAME_ITEM = (561, 10)
# So are the window's buttons and the answer box, and a box opens in the
# middle of the window: where each box's buttons are.
EXIT_BUTTON = (608, 487)
ANSWER_BOX = (580, 82)
EMPTY_PLACE = (300, 380)
MENU_BAR_PLAIN = (620, 3, 676, 15)   # left, top, right, bottom: past NUOVO GIOCO
BOX_BUTTONS = {"name OK": (303, 311), "greeting OK": (437, 300), "exit Sì": (322, 306), "exit No": (409, 306),
               "new game Sì": (332, 306), "record OK": (449, 300)}


class Device:
    """A device as Chromium emulates it through the DevTools protocol: its
    screen in CSS pixels, pixel ratio, browser and platform; fingers, or a
    pen, and no keyboard."""

    def __init__(self, size, dpr, user_agent, platform, mobile, pen=False, safari=False):
        self.size, self.dpr, self.user_agent, self.platform = size, dpr, user_agent, platform
        self.mobile, self.pen, self.safari = mobile, pen, safari

    def turned(self):
        """The same device held the other way."""
        width, height = self.size
        return Device((height, width), self.dpr, self.user_agent, self.platform, self.mobile, self.pen,
                      self.safari)

    def emulate(self, driver):
        width, height = self.size
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 10})
        if self.safari:
            # Safari on an iPad, the page not opened from the Home Screen.
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
                "source": "Object.defineProperty(Navigator.prototype, 'standalone', {get: () => false});"})
        driver.execute_cdp_cmd("Emulation.setUserAgentOverride",
                               {"userAgent": self.user_agent, "platform": self.platform})
        orientation = {"type": "portraitPrimary" if height > width else "landscapePrimary",
                       "angle": 0 if height > width else 90}
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": height, "deviceScaleFactor": self.dpr,
                                "mobile": self.mobile, "screenOrientation": orientation})


IPAD = ("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)"
        " Version/17.4 Safari/605.1.15")
ANDROID_TABLET = ("Mozilla/5.0 (Linux; Android 14; SM-X710) AppleWebKit/537.36 (KHTML, like Gecko)"
                  " Chrome/131.0.0.0 Safari/537.36")
ANDROID_PHONE = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko)"
                 " Chrome/131.0.0.0 Mobile Safari/537.36")
CHROMEBOOK = ("Mozilla/5.0 (X11; CrOS x86_64 15917.71.0) AppleWebKit/537.36 (KHTML, like Gecko)"
              " Chrome/131.0.0.0 Safari/537.36")
WINDOWS = ("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko)"
           " Chrome/131.0.0.0 Safari/537.36")
DEVICES = {
    "ipad": Device((1024, 768), 2, IPAD, "MacIntel", mobile=True, safari=True),
    "ipad-verticale": Device((768, 1024), 2, IPAD, "MacIntel", mobile=True, safari=True),
    "android": Device((1280, 800), 1.5, ANDROID_TABLET, "Linux armv81", mobile=True),
    "android-verticale": Device((800, 1280), 1.5, ANDROID_TABLET, "Linux armv81", mobile=True),
    "chromebook": Device((1366, 768), 1, CHROMEBOOK, "Linux x86_64", mobile=False),
    "lavagna": Device((1920, 1080), 1, WINDOWS, "Win32", mobile=False, pen=True),
    "telefono": Device((412, 915), 2.625, ANDROID_PHONE, "Linux armv81", mobile=True),
    "telefono-orizzontale": Device((915, 412), 2.625, ANDROID_PHONE, "Linux armv81", mobile=True),
    "telefono-piccolo": Device((360, 640), 3, ANDROID_PHONE, "Linux armv81", mobile=True),
}
# Whole games by taps on these; the others are only laid out.
PLAYED_BY_TOUCH = ("ipad", "ipad-verticale", "android", "chromebook", "lavagna", "telefono")
# A hardware keyboard plugged into these.
WITH_KEYBOARD = ("ipad", "android")

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"

# Keeps every text the page puts in the live region, also those replaced
# before the next poll.
RECORD_NEWS = """
const region = document.getElementById('annuncio');
window.heardNews = region.textContent.trim() ? [region.textContent.trim()] : [];
new MutationObserver(() => {
    const text = region.textContent.trim();
    if (text) window.heardNews.push(text);
}).observe(region, {childList: true, characterData: true, subtree: true});
"""

# Run before the page's own scripts: the clocks the runtime reads and the
# timers it sets all go SPEED times faster from the page's start.
FAST_CLOCK = """
(() => {
    const speed = %d;
    const realNow = performance.now.bind(performance);
    const realDateNow = Date.now;
    const startNow = realNow();
    const startDate = realDateNow();
    performance.now = () => startNow + (realNow() - startNow) * speed;
    Date.now = () => startDate + (realDateNow() - startDate) * speed;
    for (const name of ['setTimeout', 'setInterval']) {
        const real = window[name];
        window[name] = (callback, delay, ...rest) => real(callback, (Number(delay) || 0) / speed, ...rest);
    }
})();
""" % SPEED

# The record files as the browser keeps them for the game, a record per
# file as emscripten's IDBFS kept them: each path's bytes, or null.  A game
# holds its record lock (a lease in the same store, keyed by an array) until
# what it wrote is in IndexedDB: while a lease is held the answer is 'busy'.
READ_RECORD = """
const done = arguments[arguments.length - 1];
const paths = ['/primato/primato.txt', '/primato/nprimato.txt'];
const request = indexedDB.open('/primato');
request.onerror = () => done('IndexedDB: ' + request.error);
request.onsuccess = () => {
    const db = request.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        done([null, null]);
        return;
    }
    const files = db.transaction('FILE_DATA').objectStore('FILE_DATA');
    const kept = [];
    let busy = false;
    files.openCursor(IDBKeyRange.lowerBound(['lease'])).onsuccess = event => {
        const lease = event.target.result;
        if (lease) {
            busy = busy || lease.value.until > Date.now();
            lease.continue();
        }
    };
    paths.forEach((path, index) => {
        files.get(path).onsuccess = event => {
            const file = event.target.result;
            kept[index] = file && file.contents ? Array.from(file.contents, byte => byte & 255) : null;
        };
    });
    files.transaction.oncomplete = () => {
        db.close();
        done(busy ? 'busy' : kept);
    };
};
"""


# IndexedDB refuses every write from now on, as when the browser's storage
# is full.
FULL_STORAGE = """
IDBObjectStore.prototype.put = function () {
    throw new DOMException('the storage is full', 'QuotaExceededError');
};
"""

# One write of the record's name fails, as a request, once made: the
# transaction it is in may still be committed.
REFUSED_NAME = """
const put = IDBObjectStore.prototype.put;
IDBObjectStore.prototype.put = function (value, key) {
    const request = put.apply(this, arguments);
    if (typeof key === 'string' && key.endsWith('/nprimato.txt'))
        return this.add(value, key);   // the key is there now: a ConstraintError
    return request;
};
"""

# Bytes of quota left to the game: more than its lock needs, less than a save.
QUOTA_ROOM = 300
QUOTA_RECKONED = 35     # s

# Run before the page's scripts: a browser without Web Locks, as a page on
# plain http:// or an older browser.
NO_WEB_LOCKS = "delete Navigator.prototype.locks;"

# Where the game's runtime lets go of the record's lock, found in its code:
# a breakpoint there holds a save open, the game's decision taken and its
# files written, nothing yet in the browser's storage.
RELEASE_CALL = re.compile(r'Module\["mcmReleaseRecordLock"\]=function\([^)]*\)\{')
# A breakpoint's condition that keeps the page busy for a while, then goes on.
HOLD_MS = 2000
HOLD = f"(() => {{ const until = Date.now() + {HOLD_MS}; while (Date.now() < until); return false; }})()"


# Where the page shows a key, in the page's CSS pixels, as the DevTools
# protocol takes a tap's place also on a page scaled to fit.
KEY_PLACE = """
const key = document.querySelector('#tasti button[data-tasto="' + CSS.escape(arguments[0]) + '"]');
if (!key) return null;
const box = key.getBoundingClientRect();
return [box.left + box.width / 2, box.top + box.height / 2];
"""
CANVAS_PLACE = """
const box = document.getElementById('schermo').getBoundingClientRect();
return [box.left + arguments[0], box.top + arguments[1]];
"""
# The window and the keys on the screen, nothing cut and nothing to scroll.
LAYOUT = """
const room = window.visualViewport;
const inside = element => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.left >= room.offsetLeft - 0.5 && box.top >= room.offsetTop - 0.5
        && box.right <= room.offsetLeft + room.width + 0.5 && box.bottom <= room.offsetTop + room.height + 0.5;
};
const page = document.documentElement;
return {canvas: inside(document.getElementById('schermo')), keys: inside(document.getElementById('tasti')),
        scrolls: page.scrollWidth > page.clientWidth + 1 || page.scrollHeight > page.clientHeight + 1,
        scale: room.scale, dpr: devicePixelRatio, mode: document.getElementById('tasti').dataset.modo,
        pixels: document.getElementById('schermo').width, size: [room.width, room.height]};
"""


class Failure(Exception):
    pass


def children(pid):
    """The processes pid started."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        with contextlib.suppress(OSError), open(f"/proc/{entry}/stat") as stat:
            if int(stat.read().rpartition(")")[2].split()[1]) == pid:
                found.append(int(entry))
    return found


@contextlib.contextmanager
def browser(engine, size, dpr, fast_clock=False):
    """A browser with a new profile of its own.  On a frozen page quitting
    fails, and the browser would go on running: what the driver started is
    stopped by hand."""
    width, height = size
    if engine == "chromium":
        options = webdriver.ChromeOptions()
        # No GPU and no WebGL, as on many a school's machine: the game needs neither.
        for argument in ("--headless=new", "--disable-webgl", f"--window-size={width},{height}",
                         f"--force-device-scale-factor={dpr}"):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        # An Italian child's browser: the game's dates follow its language.
        options.add_argument("--lang=it-IT")
        options.add_experimental_option("prefs", {"intl.accept_languages": "it-IT,it"})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(options=options)
        if fast_clock:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FAST_CLOCK})
    else:
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        # A 2D canvas drawn on the processor, as on many a school's machine.
        # WebKitGTK's GPU canvas compiles its shaders on the page's main thread
        # as the page starts, where a signal of WebKit's own can spoil the
        # compile and take the page down (see tests/web/suspend_signal.c).
        options.add_argument("--enable-2d-canvas-acceleration=false")
        driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)
        driver.set_window_rect(width=width, height=height)
    started = children(driver.service.process.pid)

    def stop():
        for pid in started:
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGTERM)
    try:
        yield driver
    except ReadTimeoutError:
        stop()  # else quitting waits for the frozen page too
        raise
    finally:
        with contextlib.suppress(WebDriverException, ReadTimeoutError):
            driver.quit()
        stop()


class Notes:
    """A scenario's screenshots, numbered in the order taken, and the last
    input and news of any of its pages, for the report of a page that stops
    answering."""

    def __init__(self, folder, engine, scenario):
        self.folder = folder
        self.prefix = f"{engine}-{scenario}"
        self.count = 0
        self.last_shot = None
        self.last_news = []
        self.last_input = None

    def path(self, name):
        self.count += 1
        self.last_shot = os.path.join(self.folder, f"{self.prefix}-{self.count:02d}-{name}.png")
        return self.last_shot


class Page:
    """One tab of the game.  What was heard is read from a place on: the
    entry of window.heardNews and the offset in it, so that two things said
    together are each found once."""

    def __init__(self, driver, notes, engine, tab=""):
        self.driver = driver
        self.notes = notes
        self.engine = engine
        self.tab = tab
        self.handle = driver.current_window_handle
        self.place = (0, 0)

    def front(self):
        self.driver.switch_to.window(self.handle)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, url):
        self.driver.get(url)
        self.listen()

    def reload(self):
        self.driver.refresh()
        self.listen()

    def listen(self):
        self.js(RECORD_NEWS)
        self.place = (0, 0)
        self.wait("game on the page", LOAD_TIMEOUT, lambda: self.state()[0] == "gioco")

    def state(self):
        return self.js("return [document.body.getAttribute('data-stato'),"
                       " document.getElementById('stato').textContent]")

    def news(self):
        self.notes.last_news = self.js("return window.heardNews")
        return self.notes.last_news

    def wait(self, what, timeout, check, over=False):
        """check() again and again until it gives something true; the game
        ending (unless over) or breaking meanwhile is a failure at once."""
        deadline = time.monotonic() + timeout
        while True:
            found = check()
            if found:
                return found
            state, text = self.state()
            if state in ("guasto", "inadatto") or (state == "finito" and not over):
                raise Failure(f"waiting for {what}, the page says ({state}): {text}; heard: {self.news()}")
            if time.monotonic() > deadline:
                raise Failure(f"no {what} after {timeout} s; heard: {self.news()}")
            time.sleep(POLL)

    def find(self, pattern):
        """The first match of pattern heard from the place on, and the place
        after it."""
        entry, offset = self.place
        for index, text in enumerate(self.news()[entry:], entry):
            match = re.compile(pattern).search(text, offset if index == entry else 0)
            if match:
                return match, (index, match.end())
        return None, None

    def hear(self, what, pattern, timeout=STEP_TIMEOUT):
        """Waits for pattern to be heard; what is heard before it is passed."""
        def heard():
            match, after = self.find(pattern)
            if match:
                self.place = after
            return match
        return self.wait(what, timeout, heard)

    def day(self):
        """The page's date, as dd/mm/yy."""
        day, month, year = self.js("const now = new Date(Date.now());"
                                   " return [now.getDate(), now.getMonth() + 1, now.getFullYear()]")
        return datetime.date(year, month, day).strftime("%d/%m/%y")

    def focus(self):
        self.js("const screen = document.getElementById('schermo');"
                " if (document.activeElement !== screen) screen.focus();")

    def type(self, keys):
        self.focus()
        self.notes.last_input = "".join(f"<{KEY_NAMES[key]}>" if key in KEY_NAMES else key for key in keys)
        ActionChains(self.driver).send_keys(keys).perform()

    def alt(self, key):
        self.focus()
        self.notes.last_input = f"Alt+{key}"
        ActionChains(self.driver).key_down(Keys.ALT).send_keys(key).key_up(Keys.ALT).perform()

    def click(self, x, y):
        """A mouse click at CSS pixels x, y from the canvas's top left corner."""
        canvas = self.driver.find_element("id", "schermo")
        width, height = canvas.size["width"], canvas.size["height"]
        self.notes.last_input = f"a click at {x}, {y}"
        ActionChains(self.driver).move_to_element_with_offset(canvas, x - width / 2, y - height / 2) \
            .click().perform()

    def shot(self, name):
        self.driver.save_screenshot(self.notes.path(self.tab + name))

    def check_record(self, score, name, when):
        """The browser keeps score and name as the record, once no game is
        writing it; when score is None, no record: the empty files the game
        made as it started."""
        wanted = [b"", b""] if score is None else [f"{score}\r\n".encode(), f"{name}\r\n".encode()]
        kept = None

        def kept_as_wanted():
            nonlocal kept
            kept = self.driver.execute_async_script(READ_RECORD)
            if kept == "busy":
                return False
            if isinstance(kept, str):
                raise Failure(f"{when}: {kept}")
            kept = [None if data is None else bytes(data) for data in kept]
            return kept == wanted
        try:
            self.wait(f"record {wanted} {when}", STEP_TIMEOUT, kept_as_wanted, over=True)
        except Failure as failure:
            raise Failure(f"{failure}; the browser keeps {kept}") from None

    def check_canvas(self):
        canvas = self.js("""
            const canvas = document.getElementById('schermo');
            const box = canvas.getBoundingClientRect();
            return {width: canvas.width, height: canvas.height, left: box.left, top: box.top,
                    right: box.right, bottom: box.bottom, cssWidth: box.width, cssHeight: box.height,
                    roomWidth: document.documentElement.clientWidth,
                    roomHeight: document.documentElement.clientHeight,
                    dpr: devicePixelRatio};""")
        if canvas["left"] < 0 or canvas["top"] < 0 or canvas["right"] > canvas["roomWidth"] \
                or canvas["bottom"] > canvas["roomHeight"]:
            raise Failure(f"the canvas does not fit the window: {canvas}")
        for pixels, css in (("width", "cssWidth"), ("height", "cssHeight")):
            if abs(canvas[pixels] - canvas[css] * canvas["dpr"]) > 1:
                raise Failure(f"the canvas is not drawn at the screen's resolution: {canvas}")
        if self.js("return getComputedStyle(document.getElementById('tasti')).display") != "none":
            raise Failure("the page shows its keys on a screen with no touch")

    def check_title(self):
        """In a browser the tab is the window's title bar."""
        title = self.js("return document.title")
        if title != CAPTION:
            raise Failure(f"the page's title is {title!r}, the window's caption {CAPTION!r}")

    def check_offline(self):
        """Chromium: once the service worker has the game, it starts with no network."""
        if self.engine != "chromium":
            return
        self.wait("service worker in charge", LOAD_TIMEOUT,
                  lambda: self.js("return !!navigator.serviceWorker.controller"))
        network = {"latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": True, **network})
        try:
            self.reload()
        finally:
            self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": False, **network})

    def check_console(self):
        if self.engine != "chromium":
            return
        wrong = [entry["message"] for entry in self.driver.get_log("browser")
                 if "Content Security Policy" in entry["message"] or "Uncaught" in entry["message"]]
        if wrong:
            raise Failure("the browser reported:\n  " + "\n  ".join(wrong))

    # The game's steps, each waiting for what the game says back.

    def start_game(self, name):
        """Name and greeting; the first question, with no warning before it."""
        self.hear("name box", NAME_PROMPT)
        self.check_name_box()
        self.shot("nome")
        self.type(name)
        self.close_box("name OK")
        self.hear("greeting", re.escape(name) + " " + GREETING)
        self.close_box("greeting OK")
        question = self.hear("first question", f"{QUESTION}|{BOX_OK}")
        if question.group(1) is None:
            raise Failure(f"a box before the first question: {question.string}")
        return question

    def check_name_box(self):
        pass

    def close_box(self, button):
        """Enter presses a box's default button."""
        self.type(Keys.ENTER)

    def next_question(self):
        self.type(Keys.ENTER)
        return self.hear("next question", QUESTION)

    def reply(self, question, right):
        """Answers question, right or one more than right; checks the verdict."""
        solution = answer(question.group(1), int(question.group(2)), int(question.group(3)))
        self.type(str(solution if right else solution + 1) + Keys.ENTER)
        if right:
            self.hear("verdict on a right answer", RIGHT)
            return
        verdict = self.hear("verdict on a wrong answer", WRONG)
        if int(verdict.group(1)) != solution:
            raise Failure(f"{question.group(0)}: the game says {verdict.group(0)}, the answer is {solution}")

    def answer_right(self, name, count):
        question = self.start_game(name)
        for asked in range(count):
            if asked:
                question = self.next_question()
            self.reply(question, right=True)

    def check_counts(self, right, wrong):
        self.type(Keys.F1)
        counts = self.hear("time and counts", COUNTS)
        wanted = (right, wrong, right + wrong)
        if tuple(map(int, counts.groups())) != wanted:
            raise Failure(f"F1 says {counts.group(0)}; right, wrong, total were {wanted}")

    def confirm(self, what, box_pattern):
        """Yes in a Yes/No box whose default is No."""
        self.hear(what, box_pattern)
        self.type(Keys.TAB)
        self.hear(f"Sì in the {what}", YES)
        self.type(Keys.ENTER)

    def leave(self, saves):
        """Alt+X, Yes; the record box when the game saves a record, and the
        game ends."""
        self.alt("x")
        self.confirm("exit box", EXIT_BOX)
        self.finish(saves)

    def record_box_or_end(self):
        """The next box that the game shows (its match, group 1 set for the
        record box) or True when the game ends first."""
        def box_or_end():
            match, after = self.find(f"({RECORD_BOX})|{BOX_OK}")
            if match:
                self.place = after
                return match
            return self.state()[0] == "finito"
        return self.wait("record box or end", STEP_TIMEOUT, box_or_end, over=True)

    def finish(self, saves):
        """The record box when saves (Enter closes it), then the game's end;
        a record box when none is saved, or any other box, is a failure."""
        seen = self.record_box_or_end()
        if seen is not True:
            if not seen.group(1):
                raise Failure(f"a box before the end: {seen.string}")
            if not saves:
                raise Failure(f"a record box, with no record beaten; heard: {self.news()}")
            self.shot("record")
            self.type(Keys.ENTER)
            self.wait("end of the game", STEP_TIMEOUT, lambda: self.state()[0] == "finito", over=True)
        elif saves:
            raise Failure(f"the game ended with no record box; heard: {self.news()}")
        self.shot("finito")


def png_rows(data):
    """The rows of an 8-bit RGB or RGBA PNG (what Chromium's screenshots
    are), each a bytes of R, G, B(, A) values."""
    chunks, at = {}, 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or colour not in (2, 6):
        raise Failure(f"a screenshot of depth {depth}, colour type {colour}")
    size = 3 if colour == 2 else 4
    raw, stride, rows = zlib.decompress(chunks[b"IDAT"]), width * size, []
    previous = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - size] if x >= size else 0
            up, corner = previous[x], previous[x - size] if x >= size else 0
            if kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[x] = (line[x] + near[2]) & 255
            else:
                line[x] = (line[x] + (0, left, up, (left + up) // 2)[kind]) & 255
        rows.append(bytes(line))
        previous = line
    return rows, size


class TouchPage(Page):
    """A tab of the game on a touch device: every button a tap (or a pen's
    touch) on the canvas; every key a tap on the page's keys, or with
    keyboard, a key of a keyboard plugged in."""

    def __init__(self, driver, notes, engine, device, keyboard=False):
        super().__init__(driver, notes, engine)
        self.device = device
        self.keyboard = keyboard

    def tap_at(self, x, y):
        """A tap at x, y of the emulated screen, by finger or pen."""
        if self.device.pen:
            for kind in ("mousePressed", "mouseReleased"):
                self.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                            {"type": kind, "x": x, "y": y, "button": "left", "buttons": 1,
                                             "clickCount": 1, "pointerType": "pen"})
            return
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def press_with_two_fingers(self, what, x, y, elsewhere):
        """A finger on what at x, y; a second finger put down elsewhere and
        lifted first: only the first finger's lift presses."""
        first = {"id": 1, **dict(zip("xy", self.js(CANVAS_PLACE, x, y)))}
        second = {"id": 2, **dict(zip("xy", self.js(CANVAS_PLACE, *elsewhere)))}
        self.notes.last_input = f"two fingers, one on {what}"
        # The protocol's touchEnd lists the fingers lifted.
        for kind, points in (("touchStart", [first]), ("touchStart", [first, second]), ("touchEnd", [second])):
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        time.sleep(1)
        if self.find(BOX_OK)[0] or self.find(EXIT_BOX)[0]:
            raise Failure(f"lifting the second finger pressed {what}; heard: {self.news()}")
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def tap_key(self, key):
        place = self.js(KEY_PLACE, key)
        if place is None:
            raise Failure(f"no key {key!r} on the page; keys for {self.js(LAYOUT)['mode']}")
        self.tap_at(*place)

    def tap(self, what, x, y):
        """A tap at CSS pixels x, y from the canvas's top left corner."""
        self.notes.last_input = f"a tap on {what}"
        self.tap_at(*self.js(CANVAS_PLACE, x, y))

    def type(self, keys):
        if self.keyboard:
            super().type(keys)
            return
        self.notes.last_input = f"taps on {keys!r}"
        for key in keys:
            if key == Keys.ENTER:
                self.tap_key("Enter")
            elif key.lower() not in KEYS_BY_TOUCH:
                raise Failure(f"no key {key!r} to tap")
            else:
                # The page's keys begin a name with a capital.
                self.tap_key(key.lower())

    def click(self, x, y):
        self.tap(f"{x}, {y}", x, y)

    def alt(self, key):
        if key != "x":
            raise Failure(f"no tap for Alt+{key}")
        self.tap("Esci", *EXIT_BUTTON)

    def check_name_box(self):
        self.check_keys("lettere")
        self.check_layout()

    def close_box(self, button):
        """The button tapped, with the keys for that box on the page: letters
        for the name box, digits for the others."""
        if self.keyboard:
            super().close_box(button)
            return
        self.check_keys("lettere" if button == "name OK" else "cifre")
        self.tap(button, *BOX_BUTTONS[button])

    def confirm(self, what, box_pattern):
        self.hear(what, box_pattern)
        self.tap(f"Sì in the {what}", *BOX_BUTTONS[what.replace(" box", "") + " Sì"])

    def check_canvas(self):
        self.check_layout()

    def check_spoken_keys(self, names):
        """What a screen reader finds right after the canvas: the group of
        the page's keys, each a button named in Italian."""
        tree = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        found = [(node["role"]["value"], node.get("name", {}).get("value", "")) for node in tree
                 if not node.get("ignored") and node["role"]["value"] in ("application", "group", "button")]
        roles = [role for role, _ in found]
        if "application" not in roles:
            raise Failure(f"no canvas for screen readers: {found}")
        after = found[roles.index("application") + 1:]
        wanted = [("group", "Tasti del gioco")] + [("button", name) for name in names]
        if after[:len(wanted)] != wanted:
            raise Failure(f"after the canvas a screen reader finds {after}, not {wanted}")

    def check_keys(self, mode):
        layout = self.js(LAYOUT)
        if layout["mode"] != mode:
            raise Failure(f"the page shows the keys for {layout['mode']}, not for {mode}")

    def check_menu_bar(self):
        """The menu bar past its last item is plain light grey: after the
        screen's pixel ratio changed, it is kept as it was drawn, not left
        to whatever the memory of the new picture held."""
        left, top = self.js(CANVAS_PLACE, *MENU_BAR_PLAIN[:2])
        right, bottom = self.js(CANVAS_PLACE, *MENU_BAR_PLAIN[2:])
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": left, "y": top, "width": right - left, "height": bottom - top,
                                      "scale": 1}})
        rows, size = png_rows(base64.b64decode(shot["data"]))
        dark = sum(1 for row in rows for x in range(0, len(row), size) if min(row[x:x + 3]) < 160)
        if dark:
            raise Failure(f"{dark} dark pixels in the plain part of the menu bar: the window is not"
                          " drawn whole")

    def fits(self):
        layout = self.js(LAYOUT)
        return layout["canvas"] and layout["keys"] and not layout["scrolls"]

    def check_layout(self):
        """The window and the keys fit the screen whole, at its resolution."""
        layout = self.js(LAYOUT)
        if not self.fits():
            raise Failure(f"the window and its keys do not fit the screen: {layout}")
        # A page scaled down (a phone) is drawn at the screen's pixels still.
        if abs(layout["pixels"] - 680 * layout["dpr"] * min(layout["scale"], 1)) > 1:
            raise Failure(f"the canvas is not drawn at the screen's resolution: {layout}")
        return layout


KEYS_BY_TOUCH = set("abcdefghijklmnopqrstuvwxyzàèéìòù' 0123456789-")
# The page's keys as screen readers name them, in their reading order; a
# name begins with a capital.
DIGIT_NAMES = list("123456789") + ["meno", "0", "cancella", "invio"]
LETTER_NAMES = list("ABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÉÌÒÙ") + ["apostrofo", "maiuscola", "cancella", "spazio", "invio"]


def play_touch(page, url, name):
    """A whole game by taps: name, answers of both kinds, Esci and No, the
    menu's new game, Sì and the record box."""
    page.device.emulate(page.driver)
    right, wrong = answer_both_kinds(page, url, name, counts=False)
    if page.js("return document.body.hasAttribute('data-consiglio')") != page.device.safari:
        raise Failure("the advice to put the page on the Home Screen: only, and always, on an iPad's Safari")
    page.check_layout()
    page.check_spoken_keys(DIGIT_NAMES)
    if page.device.mobile:
        # Turned in the child's hands: the page fits again and the rest of
        # the game is played by taps where the window now is.
        page.device = page.device.turned()
        page.device.emulate(page.driver)
        page.wait("the page fitted to the turned screen", STEP_TIMEOUT, lambda: page.fits())
        page.shot("girato")
        page.check_menu_bar()
    layout = page.check_layout()
    question = page.next_question()
    if page.device.pen:
        page.alt("x")
    else:
        page.press_with_two_fingers("Esci", *EXIT_BUTTON, elsewhere=EMPTY_PLACE)
    page.hear("exit box", EXIT_BOX)
    page.shot("uscire")
    page.tap("No in the exit box", *BOX_BUTTONS["exit No"])
    # As after a click: Esci keeps the focus, and a tap on the answer box
    # brings the same question back.
    page.hear("Esci again after No", r"^Esci\b")
    page.tap("the answer box", *ANSWER_BOX)
    again = page.hear("question after No", QUESTION)
    if again.group(0) != question.group(0):
        raise Failure(f"after No the question is {again.group(0)}, it was {question.group(0)}")
    page.reply(again, right=True)
    right += 1
    page.click(*NEW_GAME_ITEM)
    page.confirm("new game box", NEW_GAME_BOX)
    page.hear("record box", RECORD_BOX)
    page.shot("record")
    page.tap("the record box's OK", *BOX_BUTTONS["record OK"])
    page.hear("name box of the new game", NAME_PROMPT)
    page.check_keys("lettere")
    page.check_record(right, name, "after the new game")
    return f"{right} right, {wrong} wrong, record saved, scale {layout['scale']:.2f}"


def lay_out(page, url):
    """The window and the keys on a screen, for letters and for digits."""
    page.device.emulate(page.driver)
    page.open(url)
    page.hear("name box", NAME_PROMPT)
    page.check_keys("lettere")
    page.check_layout()
    page.check_spoken_keys(LETTER_NAMES)
    page.shot("nome")
    page.type("Ada" + Keys.ENTER)
    page.hear("greeting", GREETING)
    layout = page.check_layout()
    page.shot("saluto")
    return f"fits at scale {layout['scale']:.2f}"


def play_keyboard(page, url, name):
    """A hardware keyboard on a touch device: the answer box tapped, then
    every key typed on the keyboard arrives once."""
    page.device.emulate(page.driver)
    page.open(url)
    question = page.start_game(name)
    for asked in range(3):
        if asked:
            page.type(Keys.ENTER)
            question = page.hear("next question", QUESTION)
        page.tap("the answer box", *ANSWER_BOX)
        solution = answer(question.group(1), int(question.group(2)), int(question.group(3)))
        page.type(str(solution) + Keys.ENTER)
        page.hear(f"verdict on {solution} typed", RIGHT)
    page.check_counts(3, 0)
    return "name, three answers and F1 by the keyboard, each key once"


def answer(kind, first, second):
    if kind == "Massimo Comune Divisore":
        return math.gcd(first, second)
    return first * second // math.gcd(first, second)


def answer_both_kinds(page, url, name, counts=True):
    """The page opened and a game started; then the questions of each kind
    answered right and wrong in turn, until both kinds had both; the counts
    right and wrong."""
    page.open(url)
    page.check_canvas()
    question = page.start_game(name)
    page.shot("domanda")
    page.check_title()
    answered = {}
    right = wrong = 0
    for asked in range(MAX_QUESTIONS):
        if asked:
            question = page.next_question()
        kind = question.group(1)
        is_right = answered.get(kind, 0) % 2 == 0
        page.reply(question, is_right)
        answered[kind] = answered.get(kind, 0) + 1
        right += is_right
        wrong += not is_right
        if len(answered) == 2 and min(answered.values()) >= 2:
            break
    else:
        raise Failure(f"after {MAX_QUESTIONS} questions, still not both kinds twice: {answered}")
    page.shot("risposte")
    if counts:
        page.check_counts(right, wrong)
    return right, wrong


def play_answers(page, url, name):
    right, wrong = answer_both_kinds(page, url, name)
    page.check_console()
    page.check_offline()
    return f"{right} right, {wrong} wrong, the counts told by F1"


def play_game(page, url, name):
    right, wrong = answer_both_kinds(page, url, name)

    # No in the exit box: the same question waits, and is answered.
    question = page.next_question()
    page.alt("x")
    page.hear("exit box", EXIT_BOX)
    page.shot("uscire")
    page.type(Keys.ENTER)
    again = page.hear("question after No", QUESTION)
    if again.group(0) != question.group(0):
        raise Failure(f"after No the question is {again.group(0)}, it was {question.group(0)}")
    page.reply(again, right=True)
    right += 1
    page.check_counts(right, wrong)

    # A new game from the menu, by mouse: the record is saved.
    page.click(*NEW_GAME_ITEM)
    page.confirm("new game box", NEW_GAME_BOX)
    page.hear("record box", RECORD_BOX)
    page.shot("record")
    page.type(Keys.ENTER)
    page.hear("name box of the new game", NAME_PROMPT)
    page.shot("nuova-gara")
    page.check_record(right, name, "after the new game")

    page.reload()
    page.check_record(right, name, "after a reload")
    page.start_game(name)
    page.shot("ricaricata")
    page.check_console()
    page.check_offline()
    return f"{right} right, {wrong} wrong, record kept after a reload"


def play_timeout(page, url, name):
    page.open(url)
    page.answer_right(name, 1)
    page.alt("x")
    page.hear("exit box", EXIT_BOX)
    page.shot("uscire")
    # The page's day before and after: the farewell may come at midnight.
    days = {page.day()}
    farewell = page.hear("farewell at the end of the time", FAREWELL, GAME_SECONDS / SPEED * 4 + STEP_TIMEOUT)
    days.add(page.day())
    page.shot("ciao")
    if farewell.group(1) not in days:
        raise Failure(f"the farewell is dated {farewell.group(1)}, the page's date is {' or '.join(days)}")
    if farewell.group(2) != "0":
        raise Failure(f"the farewell says {farewell.group(2)} hours left, as the clock shows 00:00:00;"
                      f" heard: {page.news()}")
    page.type(Keys.ENTER)
    page.finish(saves=True)
    page.check_record(1, name, "after the time ran out")
    return f"the time ran out {SPEED}x faster over the exit box, record of 1 saved"


def play_storage(page, url, name):
    page.open(url)
    page.answer_right(name, 1)
    page.js(FULL_STORAGE)
    page.alt("x")
    page.confirm("exit box", EXIT_BOX)
    page.hear("warning that the record was not saved", NOT_KEPT)
    page.shot("non-registrato")
    page.type(Keys.ENTER)
    page.wait("end of the game", STEP_TIMEOUT, lambda: page.state()[0] == "finito", over=True)
    page.shot("finito")
    page.check_record(None, name, "after the storage failed")
    return "a failed save warned of, not claimed, and nothing kept"


@contextlib.contextmanager
def without_wasm_unsafe_eval(url):
    """The site at url seen through a server of its own whose page's policy
    lacks 'wasm-unsafe-eval': Chrome before 97, which does not know it,
    reads it so and refuses to compile the game."""
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            with urllib.request.urlopen(url + self.path.lstrip("/")) as answer:
                body, kind = answer.read(), answer.headers.get("Content-Type", "")
            if kind.startswith("text/html"):
                body = body.replace(b" 'wasm-unsafe-eval'", b"")
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()


def play_old(page, url, name):
    """A browser that cannot compile the game is told so, and what to do."""
    with without_wasm_unsafe_eval(url) as old_url:
        page.driver.get(old_url)
        page.wait("the page's verdict", LOAD_TIMEOUT, lambda: page.state()[0] in ("inadatto", "guasto", "gioco"))
    state, text = page.state()
    if state != "inadatto" or "troppo vecchio" not in text:
        raise Failure(f"a browser that cannot compile the game: the page says ({state}) {text}")
    page.shot("troppo-vecchio")
    return "told the browser cannot play, and to update it"


def play_refused(page, url, name):
    page.open(url)
    page.answer_right(name, 1)
    page.js(REFUSED_NAME)
    page.alt("x")
    page.confirm("exit box", EXIT_BOX)
    page.hear("warning that the record was not saved", NOT_KEPT)
    page.type(Keys.ENTER)
    page.wait("end of the game", STEP_TIMEOUT, lambda: page.state()[0] == "finito", over=True)
    page.check_record(None, name, "after the name's write was refused")
    # The end page's button, the only way to play again in an installed app.
    page.shot("finito")
    page.driver.find_element("id", "ancora").click()
    page.listen()
    page.hear("name box after Gioca ancora", NAME_PROMPT)
    return "one refused write: nothing kept, not the score alone, and no claim; Gioca ancora plays again"


def new_game(page, saved):
    """The menu's NUOVO GIOCO, Sì: the record box, or the warning that the
    record was not saved, closed."""
    page.click(*NEW_GAME_ITEM)
    page.confirm("new game box", NEW_GAME_BOX)
    page.hear("record box" if saved else "warning that the record was not saved", RECORD_BOX if saved else NOT_KEPT)
    page.shot("record" if saved else "non-registrato")
    page.type(Keys.ENTER)


def play_quota(page, url, name):
    """A record of 1 saved; then the next game's 2, with the origin's quota
    set just above what the browser keeps: room for the lock, not for the
    save, which fails as the browser commits it."""
    page.open(url)
    page.answer_right(name, 1)
    new_game(page, saved=True)
    page.check_record(1, name, "after the first game")
    page.answer_right("Quinto", 2)
    page.wait("service worker in charge", LOAD_TIMEOUT,
              lambda: page.js("return !!navigator.serviceWorker.controller"))
    origin = page.js("return location.origin")
    usage = page.driver.execute_cdp_cmd("Storage.getUsageAndQuota", {"origin": origin})["usage"]
    page.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin",
                                {"origin": origin, "quotaSize": usage + QUOTA_ROOM})
    # Chromium's IndexedDB reckons an origin's room again only some time after
    # it last did: until then the old quota holds.
    time.sleep(QUOTA_RECKONED)
    new_game(page, saved=False)
    page.hear("name box of the new game", NAME_PROMPT)
    page.check_record(1, name, "after the save that did not fit")
    return "a save past the quota warned of, the game going on, the record of 1 kept whole"


def hold_saves(page):
    """From now on each save of page's game is held open at its last step
    for HOLD_MS, its page busy meanwhile."""
    code = page.driver.execute_async_script(
        "const done = arguments[0]; fetch('mcm-mcd.js').then(r => r.text()).then(done, e => done(null));")
    found = code and RELEASE_CALL.search(code)
    if not found:
        raise Failure("no place in the game's runtime where it lets go of the record's lock")
    line = code.count("\n", 0, found.end())
    column = found.end() - (code.rfind("\n", 0, found.end()) + 1)
    page.driver.execute_cdp_cmd("Debugger.enable", {})
    page.driver.execute_cdp_cmd("Debugger.setBreakpointByUrl", {
        "urlRegex": r"mcm-mcd\.js", "lineNumber": line, "columnNumber": column, "condition": HOLD})


def play_race(driver, notes, engine, url, web_locks):
    """Tab B scores 1, tab A 2, both loaded before either saves.  B's save
    is held open at its last step, its decision taken on the record it read,
    while A saves: A's higher score and its name stay."""
    def opened(tab):
        if not web_locks:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": NO_WEB_LOCKS})
        page = Page(driver, notes, engine, tab)
        page.open(url)
        if not web_locks and page.js("return 'locks' in navigator"):
            raise Failure("the page still has Web Locks")
        return page
    low = opened("B-")
    driver.switch_to.new_window("window")
    high = opened("A-")
    high.answer_right("Anna", 2)
    low.front()
    low.answer_right("Bruno", 1)
    for page in (high, low):
        page.front()
        page.alt("x")
        page.hear("exit box", EXIT_BOX)
        page.type(Keys.TAB)
        page.hear("Sì in the exit box", YES)
    hold_saves(low)
    low.type(Keys.ENTER)
    high.front()
    high.type(Keys.ENTER)
    high.finish(saves=True)
    low.front()
    low.finish(saves=True)
    high.check_record(2, "Anna", "after both tabs saved")
    return "with Web Locks" if web_locks else "without Web Locks"


def play_tabs(driver, notes, engine, url, lower_first):
    """Tab A scores 2, tab B 1, both loaded before either saves; the one
    with the lower score leaves first when lower_first."""
    high = Page(driver, notes, engine, "A-")
    high.open(url)
    # A window of its own, not a tab: WebKit draws no screenshot of a tab
    # that was in the background.
    driver.switch_to.new_window("window")
    low = Page(driver, notes, engine, "B-")
    low.open(url)
    high.front()
    high.answer_right("Anna", 2)
    low.front()
    low.answer_right("Bruno", 1)
    if lower_first:
        low.leave(saves=True)
        low.check_record(1, "Bruno", "after B left")
        high.front()
        high.leave(saves=True)
    else:
        high.front()
        high.leave(saves=True)
        high.check_record(2, "Anna", "after A left")
        low.front()
        low.leave(saves=False)
    high.check_record(2, "Anna", "after both tabs left")


def session(args, notes, play, fast_clock=False):
    """play(driver) in a browser of its own; a screenshot where it failed."""
    with browser(args.engine, args.size, args.dpr, fast_clock) as driver:
        try:
            return play(driver)
        except Failure:
            with contextlib.suppress(WebDriverException):
                driver.save_screenshot(notes.path("errore"))
            raise


def run(scenario, args):
    notes = Notes(args.shots, args.engine, scenario)

    def touch(driver, device):
        notes.prefix = f"{args.engine}-{scenario}-{device}"
        page = TouchPage(driver, notes, args.engine, DEVICES[device])
        if device in PLAYED_BY_TOUCH:
            return play_touch(page, args.url, args.name)
        return lay_out(page, args.url)
    try:
        if scenario in ONE_PAGE:
            return session(args, notes, lambda driver: ONE_PAGE[scenario](Page(driver, notes, args.engine),
                                                                          args.url, args.name),
                           fast_clock=scenario == "timeout")
        if scenario == "race":
            return "; ".join(session(args, notes, lambda driver: play_race(driver, notes, args.engine, args.url,
                                                                             web_locks))
                             for web_locks in (True, False)) + ": the higher score kept"
        if scenario == "touch":
            return "; ".join(f"{device}: " + session(args, notes, lambda driver: touch(driver, device))
                             for device in DEVICES)
        if scenario == "keyboard":
            return "; ".join(f"{device}: " + session(args, notes, lambda driver: play_keyboard(
                TouchPage(driver, notes, args.engine, DEVICES[device], keyboard=True), args.url, args.name))
                             for device in WITH_KEYBOARD)
        for lower_first in (False, True):
            session(args, notes, lambda driver: play_tabs(driver, notes, args.engine, args.url, lower_first))
        return "the higher score kept whichever tab left first; a record box only for a record"
    except ReadTimeoutError:
        raise Failure(f"the page stopped answering the driver for {COMMAND_TIMEOUT} s (frozen)"
                      f" after {notes.last_input}; last heard: {notes.last_news[-3:]};"
                      f" last screenshot: {notes.last_shot}") from None
    except WebDriverException as error:
        raise Failure(f"the browser's driver: {error.msg}; last heard: {notes.last_news[-3:]}") from None


# The scenarios played in one page of a browser of their own.
ONE_PAGE = {"answers": play_answers, "game": play_game, "timeout": play_timeout, "storage": play_storage,
            "refused": play_refused, "old": play_old, "quota": play_quota}

SCENARIOS = {"answers": ("chromium", "webkit"), "game": ("chromium", "webkit"), "timeout": ("chromium",),
             "tabs": ("chromium", "webkit"), "storage": ("chromium",),
             "refused": ("chromium",), "quota": ("chromium",), "race": ("chromium",),
             "old": ("chromium",), "touch": ("chromium",),
             "keyboard": ("chromium",)}


def size(text):
    width, _, height = text.partition("x")
    return int(width), int(height)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("url")
    parser.add_argument("engine", choices=("chromium", "webkit"))
    parser.add_argument("shots")
    parser.add_argument("--scenario", choices=("all", *SCENARIOS), default="all")
    parser.add_argument("--name", default="Giulia")
    parser.add_argument("--size", type=size, default=(1366, 768), help="the browser window, WIDTHxHEIGHT")
    parser.add_argument("--dpr", type=float, default=1, help="device pixels per CSS pixel (chromium)")
    args = parser.parse_args()
    if args.dpr != 1 and args.engine != "chromium":
        parser.error("--dpr is for chromium only")
    if args.scenario != "all" and args.engine not in SCENARIOS[args.scenario]:
        parser.error(f"--scenario {args.scenario} is for {' and '.join(SCENARIOS[args.scenario])} only")
    os.makedirs(args.shots, exist_ok=True)
    # A frozen page keeps every command of the driver waiting: once is enough.
    RemoteConnection.set_timeout(COMMAND_TIMEOUT)
    Retry.DEFAULT = Retry(total=False)

    failed = 0
    for scenario, engines in SCENARIOS.items():
        if args.scenario not in ("all", scenario) or args.engine not in engines:
            continue
        started = time.monotonic()
        try:
            outcome = run(scenario, args)
        except Failure as failure:
            failed += 1
            print(f"{args.engine}: {scenario}: FAILED after {time.monotonic() - started:.0f} s: {failure}",
                  flush=True)
        else:
            print(f"{args.engine}: {scenario}: passed in {time.monotonic() - started:.0f} s: {outcome}",
                  flush=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
