#!/usr/bin/python3
"""The studio workspace beside the virtual production screen, through the built program's windows only.

    studio_end_to_end.py BUILD OUT [ACCOUNT-SERVICE-URL]

Signs in, makes a project, adds a light from the studio's add menu, opens the studio workspace from the
"Virtual Studio" menu, moves the light there with the workspace viewport's keys and the pointer, adds an
LED wall from the command palette, and finds both changes on the main screen: in its object list and in
its viewport's picture. Exit status 0 passed, 1 failed (the reason and screenshots in OUT), 77 skipped.
"""
import os
import subprocess
import sys

import numpy

sys.dont_write_bytecode = True  # no caches left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_road as road  # noqa: E402
import show_road  # noqa: E402

SCREENS = "-screen 0 1600x1000x24"
LIGHT = "Key Light (Warm)"


def check(condition, failure):
    if not condition:
        raise AssertionError(failure)


def place_of(app, node):
    return node.queryComponent().getExtents(app.pyatspi.DESKTOP_COORDS)


def picture_of(app, box, name):
    """What the screen shows in `box`, as an RGB array."""
    shot = app.screenshot(name)
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", shot, "-vf",
                          f"crop={box.width}:{box.height}:{box.x}:{box.y}", "-f", "rawvideo", "-pix_fmt", "rgb24",
                          "-"], capture_output=True, timeout=60, check=True).stdout
    return numpy.frombuffer(raw, dtype=numpy.uint8).reshape(box.height, box.width, 3).astype(numpy.int32)


def changed_share(before, after):
    """The share of pixels that changed by more than noise between two pictures of one place."""
    return float((numpy.abs(before - after).max(axis=2) > 24).mean())


def changed_from(app, before, box, name, least, what):
    """The share of `box` that changed from `before`, once it is more than `least`."""
    return road.wait_until(lambda: (lambda share: share if share > least else None)(
        changed_share(before, picture_of(app, box, name))), what, 30, interval=1)


def keys(*names):
    subprocess.run(["xdotool", "key", *names], check=False)


def workspace_x_window(app):
    found = subprocess.run(["xdotool", "search", "--all", "--pid", str(app.pid), "--name", "^Studio Workspace$"],
                           capture_output=True, text=True)
    return found.stdout.split()


def studio(app, build, out):
    app.sign_in()
    show_road.make_project(app, "Studio Check")
    app.press("Virtual Studio", "check box")
    # The light from the tool column's add menu.
    app.press("Add", "push button")
    app.act(app.find(LIGHT, "push button", within=app.find("Add Menu")))
    # The main screen's object list: a row per object, and their count.
    app.find(LIGHT, "frame", timeout=30)
    app.find("1 object(s)", "label")
    stage = place_of(app, app.find("Studio Viewport", "filler"))
    before = picture_of(app, stage, "main-stage-before")

    # The workspace over the same stage; the light chosen in its outliner.
    show_road.menu_item(app, "Virtual Studio", "Open Studio Workspace…")
    app.find("Studio Workspace", "filler")
    outliner = app.find("Scene Outliner Sections", "filler")
    app.act(app.find(LIGHT, "push button", within=outliner))
    app.find("1 objects selected", "label", timeout=30)

    # G, the pointer across the viewport, Return: the light moves and stays there.
    viewport = app.find("Workspace Viewport", "filler")
    box = place_of(app, viewport)
    centre_x, centre_y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", str(centre_x), str(centre_y)], check=False)
    check(viewport.queryComponent().grabFocus(), "the workspace viewport does not take the keyboard focus")
    unmoved = picture_of(app, box, "workspace-before-move")
    keys("g")
    for step in range(1, 9):
        subprocess.run(["xdotool", "mousemove", str(centre_x + 25 * step), str(centre_y + 10 * step)], check=False)
    keys("Return")
    moved = changed_from(app, unmoved, box, "workspace-moved", 0.0005, "the light moved in the workspace viewport")
    print(f"workspace viewport: {moved:.1%} of its pixels changed with the move", flush=True)

    # A command from the palette: an LED wall, counted on the workspace's status bar.
    keys("ctrl+k")
    palette = app.find("Studio Command Palette")
    app.type_into(app.find("Search tools, objects, templates", "text", within=palette), "LED")
    app.press("Add LED Wall", "push button")
    app.find("Objects: 2", "label", timeout=30)
    keys("ctrl+k")

    # The main screen saw both: the wall in its object list, the stage changed in its viewport once the
    # workspace no longer covers it.
    app.find("2 object(s)", "label", timeout=30)
    for x_window in workspace_x_window(app):
        subprocess.run(["xdotool", "windowmove", "--sync", x_window, "1700", "0"], check=False, timeout=30)
    share = changed_from(app, before, stage, "main-stage-after", 0.01,
                         "the main screen's viewport showing the changed stage")
    print(f"main viewport: {share:.1%} of its pixels changed", flush=True)
    unnamed = app.unnamed_controls()
    check(not unnamed, f"controls without a name: {[(n.getRoleName(), n.parent.name) for n in unnamed]}")


if __name__ == "__main__":
    sys.exit(road.end_to_end(__file__, studio, SCREENS))
