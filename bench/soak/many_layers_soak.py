#!/usr/bin/python3
"""A show of very many layers, driven through the window, with the main thread watched throughout.

    many_layers_soak.py [--busy] BUILD OUT [ACCOUNT-SERVICE-URL]

Signs in, makes a project and closes it, then makes three copies of its bundle: two holding 44,895
title layers on program (31 MB) and a scene of three, one whose scene holds 20,000 layers. The first
is opened, a title added, TAKE pressed, saved, its scene recalled and saved again, closed; the third
opened and its scene recalled. Then the second is opened and the program told to quit (SIGTERM).
A sampler reads the main thread's system call every 5 ms; the longest spell it spends outside its
event loop's wait during each step is printed, with the time the step took to tell its outcome and
the time SIGTERM took. Searches of the window skip lists of more than a few hundred rows, so the
driver itself does not keep the main thread busy. Exit status 0 when every step stayed under 100 ms
away and the program ended within a second of SIGTERM, 1 otherwise, 77 skipped. With --busy, a busy
loop runs on every core throughout.
"""
import json
import os
import shutil
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # no caches left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "EndToEnd"))
import hostile_end_to_end as hostile  # noqa: E402
from busy_cores import busy_cores  # noqa: E402
import program_road as road  # noqa: E402
import show_road  # noqa: E402

SCREENS = "-screen 0 1600x1000x24"
PROJECT = "Many"
MANY_LAYERS = hostile.MANY_LAYERS
SCENE_LAYERS = 20_000
# The main thread's waits in its event loop: poll, select, pselect6, ppoll, epoll_wait/pwait(2).
IDLE_CALLS = {"7", "23", "270", "271", "232", "281", "441"}
ANSWER_BOUND = 0.1
# Children of a list longer than this are not searched.
LONGEST_SEARCHED_LIST = 300


road.Program.longest_searched_list = LONGEST_SEARCHED_LIST


class MainThreadWatch:
    """The longest spell the main thread spent away from its event loop's wait since `start`."""

    def __init__(self, pid):
        self.pid = pid
        self.longest = 0.0
        self.away_since = None
        self.lock = threading.Lock()
        self.running = True
        threading.Thread(target=self.sample, daemon=True).start()

    def sample(self):
        while self.running:
            try:
                with open(f"/proc/{self.pid}/task/{self.pid}/syscall") as syscall:
                    call = syscall.read().split()[0]
            except (OSError, IndexError):
                return
            now = time.monotonic()
            with self.lock:
                if call in IDLE_CALLS:
                    self.away_since = None
                elif self.away_since is None:
                    self.away_since = now
                else:
                    self.longest = max(self.longest, now - self.away_since)
            time.sleep(0.005)

    def start(self):
        with self.lock:
            self.longest = 0.0
            self.away_since = None

    def stop(self):
        with self.lock:
            return self.longest


def titles(count, text):
    return [dict(hostile.title_layer(index), name=f"{text} {index:05d}") for index in range(count)]


def scene(name, layers):
    return {"id": "20000000-0000-0000-0000-%012X" % len(layers), "name": name, "createdAt": 0,
            "layers": [{key: value for key, value in layer.items() if key != "stack"} for layer in layers]}


def copy_with(given, where, name, layers, scenes):
    bundle = os.path.join(where, name + ".tsproj")
    shutil.copytree(given, bundle, symlinks=True)
    for record, entries in (("layers.json", layers), ("scenes.json", scenes)):
        with open(os.path.join(bundle, record), "w") as contents:
            json.dump(entries, contents, separators=(",", ":"))
        hostile.name_in_save_set(bundle, record)
    return bundle


def longest_list(app):
    """The most rows a list of the window holds."""
    longest = 0
    for node in app.nodes():
        try:
            if node.getRoleName() in ("list", "table", "tree table"):
                longest = max(longest, node.childCount)
        except Exception:
            continue
    return longest


def log_count(out, line):
    with open(os.path.join(out, "app.log"), errors="replace") as log:
        return log.read().count(line)


def drive(app, build, out):
    app.sign_in()
    made = show_road.saved_project(app, PROJECT)
    where = os.path.join(out, "bundles")
    os.makedirs(where)
    crowded = copy_with(made, where, "Crowded", titles(MANY_LAYERS, "Layer"),
                        [scene("Three", titles(3, "Three"))])
    # The first is saved with its scene's three layers in place of its own: it opens again untouched.
    crowded_again = copy_with(made, where, "Crowded Again", titles(MANY_LAYERS, "Layer"),
                              [scene("Three", titles(3, "Three"))])
    crowd_scene = copy_with(made, where, "Crowd Scene", titles(2, "Layer"),
                            [scene("Crowd", titles(SCENE_LAYERS, "Crowd"))])
    watch = MainThreadWatch(app.pid)
    figures = []

    not_driven = []

    def step(name, act, done, timeout=120):
        watch.start()
        started = time.time()
        try:
            act()
        except TimeoutError as failure:
            print(f"{name}: not driven ({failure})", flush=True)
            not_driven.append(name)
            return
        road.wait_until(done, name, timeout, interval=0.1)
        took = time.time() - started
        # What follows the outcome (the lists drawn, the first frames) counts too.
        time.sleep(2)
        away = watch.stop()
        figures.append((name, took, away))
        print(f"{name}: told after {took:.1f} s, main thread away at most {away * 1000:.0f} ms", flush=True)
        app.screenshot(name.replace(" ", "-"))

    def opens(bundle):
        before = log_count(out, "Opened project:")
        return lambda: hostile.open_through(app, bundle, button=False), \
            lambda: log_count(out, "Opened project:") > before

    def saves():
        before = log_count(out, "Project saved successfully")

        def act():
            show_road.menu_item(app, "File", "Save Project")
            # An item pressed through the tree leaves its menu open, and the open menu would take
            # the next click in the window to close itself.
            if app.find_now("Save Project", "menu item") is not None:
                subprocess.run(["xdotool", "key", "Escape"], check=False)
        return act, lambda: log_count(out, "Project saved successfully") > before

    def closes():
        return lambda: show_road.menu_item(app, "File", "Close Project"), \
            lambda: app.find_now("Tessaroy Projects", "label") is not None

    def recalls(name, rows, layer_list):
        def act():
            # Chosen from the keys, the list focused by a click below its rows (a row's own widget
            # takes the clicks on it); the scenes panel's Apply then names it.
            row = app.find(name, "list item", timeout=60)
            box = row.parent.queryComponent().getExtents(app.pyatspi.DESKTOP_COORDS)
            subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height - 8)],
                           check=False)
            time.sleep(0.3)
            subprocess.run(["xdotool", "click", "1"], check=False)
            time.sleep(0.3)
            subprocess.run(["xdotool", "key", "Home"], check=False)
            app.press("Apply", "push button", timeout=30)
        return act, lambda: layer_list().childCount == rows

    step("open 44895 layers", *opens(crowded))
    crowded_list = max((node for node in app.nodes() if node.getRoleName() == "list"),
                       key=lambda node: node.childCount)
    add_layer = app.find("Add Layer", "push button", timeout=60)
    shown = longest_list(app)
    print(f"the longest list shows {shown} rows", flush=True)
    step("add a title", lambda: app.choose_from_popup("Title", lambda: app.act(add_layer)),
         lambda: longest_list(app) > shown or app.find_now("Title", "list item") is not None)
    step("take", lambda: app.press("TAKE", "push button"), lambda: True)
    step("save", *saves())
    step("recall a scene", *recalls("Three", 3, lambda: crowded_list))
    step("save the recalled scene", *saves())
    step("close", *closes())
    step("open a scene of 20000 layers", *opens(crowd_scene))
    crowd_list = app.find("Layer 00000", "list item").parent
    step("recall the 20000 layers", *recalls("Crowd", SCENE_LAYERS, lambda: crowd_list))
    step("save 20000 layers", *saves())
    step("close the 20000 layers", *closes())
    step("open 44895 layers again", *opens(crowded_again))

    started = time.time()
    app.process.terminate()
    status = app.process.wait(30)
    ended = time.time() - started
    watch.running = False
    print(f"SIGTERM with 44895 layers open: ended after {ended:.2f} s (status {status})", flush=True)
    slow = [name for name, _, away in figures if away >= ANSWER_BOUND]
    hostile.check(not slow, f"the main thread was away 100 ms or more during: {', '.join(slow)}")
    hostile.check(ended < 1, f"the program took {ended:.1f} s to end after SIGTERM")
    hostile.check(not not_driven, f"not driven through the window: {', '.join(not_driven)}")


def main():
    busy = "--busy" in sys.argv
    if busy:
        sys.argv.remove("--busy")
    with busy_cores(busy):
        return road.end_to_end(__file__, drive, SCREENS)


if __name__ == "__main__":
    sys.exit(main())
