#!/usr/bin/python3
"""Project folders from someone else, opened through the window.

    hostile_end_to_end.py BUILD OUT [ACCOUNT-SERVICE-URL]

Signs in, makes a project and closes it, then makes copies of its bundle of the kinds a download
or a shared drive can hand over: a ".versions" leading out of the bundle, "studio.json" linked to
/dev/zero, "scenes.json" a named pipe, a 300 MB "layers.json", a torn "ptzCameras.json" over a newer
save, a torn "director.json" over a newer save, a studio set of 20,000 walls with scales of 1e308,
a "scenes.json" just under the size bound with 1.2 million small entries, more than a list may
hold, an "effectChains.json" as large of small lists, more values than a record may take in
memory, and 44,895 real title layers in 31 MB. Each is opened through File > Open Project... (the
first through the hub's own button): each is refused or opened with a message that says why, the
many layers open whole, the window answers throughout, and nothing outside any bundle changes. Then
a copy is opened and, while it is open, its folder is moved aside and a link to another project put
in its place, as a synced folder can: File > Save Project is refused with the reason and neither
folder changes. Then, in that project, a named pipe is chosen in the output panel's Import Presets:
the sheet shows why it was refused, and the window answers. Last, the program is told to quit
(SIGTERM) while it opens the layers: it ends within a second.
Exit status 0 passed, 1 failed (the reason and screenshots in OUT), 77 skipped.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no caches left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_road as road  # noqa: E402
import show_road  # noqa: E402

SCREENS = "-screen 0 1600x1000x24"
PROJECT = "Given"
# What the window says of each folder: its message, found by a part of its text.
REFUSED_ENTRY = "Not a file or folder inside the project"
TOO_LARGE = "larger than any save writes"
PART_LOST = "could not be restored"
# The newer save kept, only the director's switch lost (not the snapshot before opened instead).
DIRECTOR_LOST = "could not be restored, so it opened without it: director.json"
REPLACED = "moved or replaced since it was opened"
SET_TOO_LARGE = "more than the"
TOO_MANY_ENTRIES = "more than 1048576 entries"
PIPE_REFUSED = "Import failed. Please check the file format. Not a regular file"
TOO_MANY_VALUES = "more values than 128 MB hold in memory"
# A project that opens as it is tells nothing.
OPENED = "opened"
MANY_LAYERS = 44_895


def check(condition, failure):
    if not condition:
        raise AssertionError(failure)


def fingerprint(folder):
    """Every path under `folder` with what it is and holds, links not followed."""
    digest = hashlib.sha256()
    for root, folders, files in sorted(os.walk(folder, followlinks=False)):
        for name in sorted(folders + files):
            path = os.path.join(root, name)
            digest.update(path.encode())
            if os.path.islink(path):
                digest.update(os.readlink(path).encode())
            elif os.path.isfile(path):
                with open(path, "rb") as contents:
                    digest.update(hashlib.sha256(contents.read()).digest())
    return digest.hexdigest()


def write_json(path, document):
    with open(path, "w") as record:
        json.dump(document, record)


def name_in_save_set(bundle, record):
    """The record named in the save set as it is now, as a crafted bundle would have it: otherwise
    the bundle reads as a save cut short and opens as the snapshot before."""
    path = os.path.join(bundle, "saveSet.json")
    with open(path) as stored:
        save_set = json.load(stored)
    with open(os.path.join(bundle, record), "rb") as contents:
        save_set["records"][record] = hashlib.sha256(contents.read()).hexdigest()
    write_json(path, save_set)


def title_layer(index):
    """A layer as the program saves a title on the program stack."""
    return {"id": "00000000-0000-0000-0000-%012X" % (index + 1), "name": "Layer %05d" % index,
            "isEnabled": True, "zIndex": index + 1, "centerX": 0.5, "centerY": 0.8, "width": 0.6,
            "height": 0.1, "rotationDegrees": 0, "opacity": 1,
            "source": {"kind": "title", "id": "10000000-0000-0000-0000-%012X" % index,
                       "text": "Lower third %05d for the evening show" % index, "fontSize": 48,
                       "color": {"r": 1, "g": 1, "b": 1, "a": 1}, "alignment": "center", "autoFit": True},
            "audioMuted": False, "audioGain": 1, "audioSolo": False, "audioPan": 0,
            "chromaKey": {"enabled": False, "keyR": 0, "keyG": 1, "keyB": 0, "strength": 0.5,
                          "softness": 0.1, "balance": 0.5, "matteShift": 0, "edgeSoftness": 0.5,
                          "blackClip": 0, "whiteClip": 1, "spillStrength": 0.5, "spillDesat": 0.5,
                          "despillBias": 0.5, "lightWrap": 0, "viewMatte": False},
            "stack": "program"}


def hostile_copies(given, where):
    """The folders, each a copy of the given bundle with one thing changed, beside an outside
    folder of someone's files; the message each must show."""
    outside = os.path.join(where, "outside")
    os.makedirs(os.path.join(outside, "folder"))
    for name in ("keep.txt", "folder/also.txt"):
        with open(os.path.join(outside, name), "w") as kept:
            kept.write("not the project's")

    def copy(name):
        bundle = os.path.join(where, name + ".tsproj")
        shutil.copytree(given, bundle, symlinks=True)
        return bundle

    bundle = copy("Huge Set")
    wall = {"kind": "ledWall", "name": "Wall", "position": [0, 0, 0], "rotation": [0, 0, 0],
            "scale": [1e308, 1e308, 1e308]}
    write_json(os.path.join(bundle, "studio.json"), {"objects": [wall] * 20000, "cameras": []})
    name_in_save_set(bundle, "studio.json")
    folders = [(bundle, SET_TOO_LARGE)]

    bundle = copy("Versions Out")
    shutil.rmtree(os.path.join(bundle, ".versions"), ignore_errors=True)
    os.symlink(outside, os.path.join(bundle, ".versions"))
    folders.append((bundle, REFUSED_ENTRY))

    bundle = copy("Endless Studio")
    if os.path.lexists(os.path.join(bundle, "studio.json")):
        os.remove(os.path.join(bundle, "studio.json"))
    os.symlink("/dev/zero", os.path.join(bundle, "studio.json"))
    folders.append((bundle, REFUSED_ENTRY))

    bundle = copy("Piped Scenes")
    if os.path.lexists(os.path.join(bundle, "scenes.json")):
        os.remove(os.path.join(bundle, "scenes.json"))
    os.mkfifo(os.path.join(bundle, "scenes.json"))
    folders.append((bundle, REFUSED_ENTRY))

    bundle = copy("Huge Layers")
    with open(os.path.join(bundle, "layers.json"), "wb") as layers:
        layers.truncate(300 * 1024 * 1024)
    folders.append((bundle, TOO_LARGE))

    bundle = copy("Torn PTZ")
    with open(os.path.join(bundle, "ptzCameras.json"), "w") as torn:
        torn.write('[{"cameraID": "cam-1", "protocol": "VISCA over IP", "address": "192.168.1.2')
    folders.append((bundle, PART_LOST))

    bundle = copy("Torn Director")
    with open(os.path.join(bundle, "director.json"), "w") as torn:
        torn.write('{"enabled": tr')
    folders.append((bundle, DIRECTOR_LOST))

    def large_record(name, record, text, what, reason, least_mb=28):
        """A copy whose `record` is `text`, from `least_mb` to 32 MB, named in its save set."""
        bundle = copy(name)
        with open(os.path.join(bundle, record), "w") as contents:
            contents.write(text)
        size = os.path.getsize(os.path.join(bundle, record))
        check(least_mb * 1024 * 1024 < size < 32 * 1024 * 1024, f"{what} hold {size} bytes")
        name_in_save_set(bundle, record)
        folders.append((bundle, reason))

    large_record("Long Scenes", "scenes.json",
                 "[" + ",".join("%25d" % index for index in range(1_200_000)) + "]",
                 "the long scenes.json's entries", TOO_MANY_ENTRIES)
    large_record("Small Lists", "effectChains.json", "[" + ",".join(["[[0],[0]]"] * 3_200_000) + "]",
                 "the small lists", TOO_MANY_VALUES)
    large_record("Many Layers", "layers.json",
                 json.dumps([title_layer(index) for index in range(MANY_LAYERS)], separators=(",", ":")),
                 "the many layers", OPENED, least_mb=30)
    return outside, folders


def save_into_replaced_folder(app, given, where):
    """A copy opened; its folder moved aside and a link to another copy put in its place; File >
    Save Project shows why nothing was saved, and neither folder changed."""
    bundle = os.path.join(where, "Replaced.tsproj")
    other = os.path.join(where, "Someone Else.tsproj")
    shutil.copytree(given, bundle, symlinks=True)
    shutil.copytree(given, other, symlinks=True)
    open_through(app, bundle, button=False)
    app.find("frames", "push button", exact=False, timeout=120)
    aside = os.path.join(where, "Replaced (moved)")
    os.rename(bundle, aside)
    os.symlink(other, bundle)
    before = (fingerprint(other), fingerprint(aside))
    show_road.menu_item(app, "File", "Save Project")
    shown = app.find(REPLACED, exact=False, timeout=60)
    print(f"Replaced: {shown.name!r}", flush=True)
    app.screenshot("replaced")
    check(app.process.poll() is None, "the program ended saving into a replaced folder")
    check((fingerprint(other), fingerprint(aside)) == before, "the refused save changed a project folder")
    show_road.menu_item(app, "File", "Close Project")
    app.find("Tessaroy Projects", "label", timeout=60)


def import_presets_from_a_pipe(app, given, where):
    """The given project opened, and a named pipe chosen in the output panel's Import Presets: the
    sheet says why nothing was imported, and the window answers meanwhile."""
    pipe = os.path.join(where, "Presets From A Pipe.json")
    os.mkfifo(pipe)
    open_through(app, given, button=False)
    app.find("frames", "push button", exact=False, timeout=120)
    app.press("Output Panel\u2026", "push button")
    app.press("Export/Import Presets", "push button", timeout=60)
    sheet = app.find("Export & Import", "dialog", timeout=60)
    app.press("Import Presets", "push button")
    dialog = app.find("Import Presets", "dialog", timeout=60)
    # Typed and taken with Return: the dialog lists no pipe and keeps Open off for it, but Return
    # takes any name that exists.
    app.type_into(app.find("File name:", "text", within=dialog), pipe)
    subprocess.run(["xdotool", "key", "Return"], check=False)
    shown = app.find(PIPE_REFUSED, exact=False, timeout=60, within=sheet)
    print(f"Presets from a pipe: {shown.name!r}", flush=True)
    app.screenshot("presets-from-a-pipe")
    check(app.process.poll() is None, "the program ended importing presets from a pipe")
    check(answers(app) < 30, "the window did not answer after importing presets from a pipe")
    app.press("Done", "push button", timeout=30)
    app.press("Close Panel", "push button", timeout=30)
    show_road.menu_item(app, "File", "Close Project")
    app.find("Tessaroy Projects", "label", timeout=60)


def open_through(app, bundle, button, wait=True):
    """File > Open Project... (or the hub's button), the bundle's path typed, Open; then, with
    `wait`, until the dialog has closed."""
    if button:
        app.press("Open Project...", "push button")
    else:
        show_road.menu_item(app, "File", "Open Project...")
    dialog = app.find("Open Project", "dialog", timeout=60)
    field = app.find("Directory:", "text", within=dialog, timeout=30)
    app.type_into(field, bundle)
    app.press("Open", "push button")
    if wait:
        road.wait_until(lambda: app.find_now("Open Project", "dialog") is None, "the open dialog closed", 60)


def quit_while_opening(app, bundle):
    """SIGTERM as soon as Open is pressed on the bundle: the program ends within a second."""
    open_through(app, bundle, button=False, wait=False)
    started = time.time()
    app.process.terminate()
    try:
        status = app.process.wait(30)
    except subprocess.TimeoutExpired:
        raise AssertionError("the program went on for 30 s after SIGTERM while opening a project")
    took = time.time() - started
    print(f"quit while opening {os.path.basename(bundle)}: ended after {took:.2f} s (status {status})",
          flush=True)
    # An instrumented build's exit also runs the leak check over all the program's memory.
    bound = 2 if "ASAN_OPTIONS" in os.environ else 1
    check(took < bound, f"the program took {took:.1f} s to end after SIGTERM while opening a project")


def opened_projects(out):
    """How many projects the program's log says it opened."""
    with open(os.path.join(out, "app.log"), errors="replace") as log:
        return log.read().count("Opened project:")


def answers(app):
    """The window answers the accessibility bus within a few seconds (its event loop runs)."""
    started = time.time()
    app.find("File", "menu item", timeout=30)
    return time.time() - started


def drive(app, build, out):
    app.sign_in()
    made = show_road.saved_project(app, PROJECT)
    where = os.path.join(out, "handed-over")
    os.makedirs(where)
    outside, folders = hostile_copies(made, where)
    before = fingerprint(outside)
    slowest = 0.0
    for index, (bundle, message) in enumerate(folders):
        name = os.path.basename(bundle)
        opened_before = opened_projects(out)
        started = time.time()
        open_through(app, bundle, button=index == 0)
        if message == OPENED:
            # Told by the log: a search of the window walks every row of the long layer list (that
            # all of them open is the project tests' to show).
            road.wait_until(lambda: opened_projects(out) > opened_before, f"{name} opened", 90)
            took = time.time() - started
            print(f"{name}: opened after {took:.1f} s", flush=True)
        else:
            shown = app.find(message, exact=False, timeout=90)
            took = time.time() - started
            print(f"{name}: {shown.name!r} after {took:.1f} s", flush=True)
        # Generous: the dialog and the search through the accessibility tree take their seconds too.
        check(took < 30, f"opening {name} took {took:.0f} s to tell its outcome")
        app.screenshot(name.replace(" ", "-").lower())
        slowest = max(slowest, answers(app))
        check(app.process.poll() is None, f"the program ended opening {name}")
        check(fingerprint(outside) == before, f"opening {name} changed files outside the bundle")
        if message == OPENED or app.find_now("Tessaroy Projects", "label") is None:
            show_road.menu_item(app, "File", "Close Project")
            app.find("Tessaroy Projects", "label", timeout=60)
    print(f"the window answered within {slowest:.1f} s after every open", flush=True)
    save_into_replaced_folder(app, made, where)
    check(fingerprint(outside) == before, "the refused save changed files outside the bundle")
    import_presets_from_a_pipe(app, made, where)
    quit_while_opening(app, folders[-1][0])


def main():
    return road.end_to_end(__file__, drive, SCREENS)


if __name__ == "__main__":
    sys.exit(main())
