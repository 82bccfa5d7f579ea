#!/usr/bin/python3
"""Soaks the browser's record in headless Chromium: games in two tabs of one
browser saving at the same moment, and tabs crashed in the middle of a save.

    soak.py URL [--races N] [--kills M] [--seed S]

URL is where tools/web/serve.py serves the folder tools/web/package.sh made.
Each round starts from no record: both tabs load the game, tab A scores a and
tab B scores b (1 or 2, drawn), both reach Sì in the exit box, and Sì is
pressed in A and at once in B.  In a race round both games go on to their
end; in a kill round B's page is crashed (DevTools' Page.crash) a random few
milliseconds after its Sì, and a new tab stands in for it.  A fault is a
stored pair that is not whole (a score beside another game's name, one file
without the other), a record lower than the best score that was said saved,
a warning or a frozen page in a game that was not crashed.  The last line is
the table row for docs/soak.md.
"""

import argparse
import contextlib
import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import play  # noqa: E402
from selenium.common.exceptions import WebDriverException  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

FORGET_RECORD = """
const done = arguments[arguments.length - 1];
const request = indexedDB.open('/primato');
request.onsuccess = () => {
    const db = request.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        done(true);
        return;
    }
    const files = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
    files.delete(IDBKeyRange.bound('/primato/', '/primato/\\uffff'));
    files.transaction.oncomplete = () => { db.close(); done(true); };
};
request.onerror = () => done(false);
"""


def at_exit_yes(page, name, score):
    page.open(page.url)
    page.answer_right(name, score)
    page.alt("x")
    page.hear("exit box", play.EXIT_BOX)
    page.type(Keys.TAB)
    page.hear("Sì in the exit box", play.YES)


def stored(page):
    """The stored pair as text, once no lease is held."""
    found = None

    def read():
        nonlocal found
        found = page.driver.execute_async_script(play.READ_RECORD)
        return found != "busy"
    page.wait("the record free", play.STEP_TIMEOUT, read, over=True)
    if isinstance(found, str):
        raise play.Failure(found)
    return [bytes(data or b"").decode() for data in found]


def check_whole(pair, names, said_saved, crashed):
    """A fault's description, or None."""
    score, name = (text.strip() for text in pair)
    if not score and not name:
        return "no record, though a game said it saved one" if said_saved else None
    if names.get(name) != score:
        return f"the pair is not whole: {pair}"
    best = max((names[key] for key in said_saved), default="0")
    if int(score) < int(best):
        return f"record {score} lower than the {best} said saved"
    if not crashed and int(score) < max(int(value) for value in names.values()):
        return f"record {score}, the best game scored {max(names.values())}"
    return None


def round_(driver, pages, number, kill, rng):
    a, b = pages
    scores = {a: rng.choice((1, 2)), b: rng.choice((1, 2))}
    names = {}
    a.front()
    a.driver.execute_async_script(FORGET_RECORD)
    for page in pages:
        page.front()
        page.name = f"{page.tab.strip('-')}{number}"
        names[page.name] = str(scores[page])
        at_exit_yes(page, page.name, scores[page])
    a.front()
    a.type(Keys.ENTER)
    b.front()
    b.type(Keys.ENTER)
    if kill:
        time.sleep(rng.uniform(0, 0.05))
        with contextlib.suppress(WebDriverException):   # the driver hears of the crash
            driver.execute_cdp_cmd("Page.crash", {})
    said_saved = []
    for page in (a,) if kill else pages:
        page.front()
        page.finish_either()
        if page.saved:
            said_saved.append(page.name)
    a.front()
    fault = check_whole(stored(a), names, said_saved, kill)
    if kill:
        driver.switch_to.window(b.handle)
        driver.close()
        a.front()
        driver.switch_to.new_window("window")
        pages[1] = SoakPage(driver, a.notes, "chromium", "B-", a.url)
    return fault, bool(said_saved)


class SoakPage(play.Page):
    def __init__(self, driver, notes, engine, tab, url):
        super().__init__(driver, notes, engine, tab)
        self.url = url
        self.saved = False

    def finish_either(self):
        """The record box or the end; a warning is a fault."""
        seen = self.record_box_or_end()
        self.saved = seen is not True
        if self.saved:
            if not seen.group(1):
                raise play.Failure(f"a warning: {seen.string}")
            self.type(Keys.ENTER)
            self.wait("end of the game", play.STEP_TIMEOUT, lambda: self.state()[0] == "finito", over=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("url")
    parser.add_argument("--races", type=int, default=20)
    parser.add_argument("--kills", type=int, default=10)
    parser.add_argument("--seed", type=int, default=random.randrange(2 ** 32))
    parser.add_argument("--shots", default="/tmp/mcm-soak-shots")
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    play.RemoteConnection.set_timeout(play.COMMAND_TIMEOUT)
    rng = random.Random(args.seed)
    notes = play.Notes(args.shots, "chromium", "soak")
    rows = []
    faults_in_all = 0
    with play.browser("chromium", (1366, 768), 1) as driver:
        pages = [SoakPage(driver, notes, "chromium", "A-", args.url)]
        pages[0].open(args.url)   # where the record is, to forget it
        driver.switch_to.new_window("window")
        pages.append(SoakPage(driver, notes, "chromium", "B-", args.url))
        for phase, rounds, kill in (("two tabs saving at once", args.races, False),
                                    ("a tab crashed mid-save", args.kills, True)):
            started = time.monotonic()
            faults = saved = 0
            for number in range(rounds):
                try:
                    fault, any_saved = round_(driver, pages, number, kill, rng)
                except (play.Failure, WebDriverException) as failure:
                    fault, any_saved = f"round {number}: {failure}", False
                if fault:
                    faults += 1
                    print(f"{phase}, round {number}: FAULT: {fault}", flush=True)
                saved += any_saved
            faults_in_all += faults
            rows.append(f"| {phase} | {rounds} | {saved} | {faults} | {time.monotonic() - started:.0f} |")
    print(f"seed {args.seed}")
    print("| phase | rounds | rounds that saved | faults | seconds |")
    print("|---|---|---|---|---|")
    print("\n".join(rows))
    sys.exit(1 if faults_in_all else 0)


if __name__ == "__main__":
    main()
