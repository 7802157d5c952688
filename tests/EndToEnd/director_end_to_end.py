#!/usr/bin/python3
"""The director on two file cameras of walking people, its full panel read by a screen reader's client.

    director_end_to_end.py BUILD OUT [ACCOUNT-SERVICE-URL]

Makes two cameras from Debian's opencv-doc street clip (two crops of it, the second mirrored), puts
"Plaza West" on program and "Plaza East" on preview, switches the director on from the toolbar
popover, opens its full panel and shows the overlays. Then, for DRIVE_SECONDS, walks the panel's four
tabs and reads every tab's whole tree through AT-SPI as a screen reader does, the Subjects tab every
two seconds, while the director tracks the walkers and cuts between the cameras. The program must be
alive at the end. Exit status 0 passed, 1 failed (the reason, screenshots and the tree in OUT), 77
skipped.
"""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no caches left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_road as road  # noqa: E402
import ptz_end_to_end as ptz  # noqa: E402
import show_road  # noqa: E402

SCREENS = "-screen 0 1600x1000x24"
PROJECT = "Plaza Watch"
WALKERS = "/usr/share/doc/opencv-doc/examples/data/vtest.avi"
# Each a 480x360 part of the 768x576 street; East mirrored, so the two never show the same picture.
CAMERAS = {"Plaza West": "crop=480:360:0:120", "Plaza East": "crop=480:360:288:120,hflip"}
TABS = ("Overview", "Cameras", "Subjects", "Settings")
DRIVE_SECONDS = float(os.environ.get("DIRECTOR_DRIVE_SECONDS", "300"))


def check(condition, failure):
    if not condition:
        raise AssertionError(failure)


def walkers_clip(out, name, crop):
    path = os.path.join(out, name + ".mp4")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", WALKERS, "-t", "20", "-vf", crop, "-an", "-c:v",
                    "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path], check=True)
    return path


def camera_tile(app, name):
    return app.find(name, "push button", exact=False, timeout=60)


def west_on_program_east_on_preview(app):
    app.press("Cameras", "check box")
    app.act(camera_tile(app, "Plaza West"))
    app.press("TAKE", "push button")
    app.act(camera_tile(app, "Plaza East"))


def read_tree(app, panel):
    """Every name and role under the panel, as a screen reader's client walks it; a node that is gone
    by the time it is asked is skipped as such a client does."""
    names = []
    for node in app.nodes(panel):
        try:
            names.append((node.getRoleName(), node.name or ""))
        except Exception:
            continue
    return names


def drive(app, build, out):
    app.sign_in()
    show_road.make_project(app, PROJECT)
    west_on_program_east_on_preview(app)
    panel = ptz.open_director(app)
    overlays = app.find("Show Overlays", "check box", within=panel)
    if not overlays.getState().contains(app.pyatspi.STATE_CHECKED):
        app.act(overlays)
    started = time.time()
    walks, reads, most_subjects = 0, 0, 0
    while time.time() - started < DRIVE_SECONDS:
        for tab in TABS:
            app.act(app.find(tab, "push button", within=panel))
            read_tree(app, panel)
            reads += 1
        # The Subjects tab read every two seconds for a while, as the cards come and go.
        app.act(app.find("Subjects", "push button", within=panel))
        for _ in range(5):
            tree = read_tree(app, panel)
            reads += 1
            most_subjects = max(most_subjects, sum(1 for _, name in tree if name.startswith("Confidence: ")))
            check(app.process.poll() is None, f"the program ended with status {app.process.poll()}")
            time.sleep(2)
        walks += 1
    check(app.process.poll() is None, f"the program ended with status {app.process.poll()}")
    print(f"{walks} walks through the tabs, {reads} reads of the panel in {time.time() - started:.0f} s; "
          f"at most {most_subjects} subjects listed at once", flush=True)
    app.screenshot("director-subjects")


def main():
    if "--inside" in sys.argv:
        out = os.path.abspath(sys.argv[2])
        os.environ["TESSAROY_TEST_CAMERA"] = ",".join(walkers_clip(out, name, crop) for name, crop in CAMERAS.items())
    return road.end_to_end(__file__, drive, SCREENS, needs=[WALKERS])


if __name__ == "__main__":
    sys.exit(main())
