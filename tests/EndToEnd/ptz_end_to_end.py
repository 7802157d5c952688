#!/usr/bin/python3
"""A PTZ camera from the window to the wire, and a director panel that outlives no project.

    ptz_end_to_end.py BUILD OUT [ACCOUNT-SERVICE-URL]

Signs in, makes a project, makes the test camera a PTZ camera from its tile's "PTZ Control…" at a
VISCA-over-IP camera on loopback (Test, Save), takes it to program, switches the director on from
the toolbar popover and its panel, reads the camera by its name in the panel and "Connected",
switches the loopback camera off ("Not answering") and on again at its port, pointing elsewhere
("Connected" and where it points), switches the director off ("Not checked") and on again, sends the
camera home and asks it to follow; the loopback camera must hear moves, its head must come home and
the card must say so. Then closes the project with the panel open: the program lives on, the panel
is gone, and the reopened project has the camera's PTZ settings back. Exit status 0 passed, 1 failed
(the reason and screenshots in OUT), 77 skipped.
"""
import os
import subprocess
import sys
import threading

sys.dont_write_bytecode = True  # no caches left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_road as road  # noqa: E402
import show_road  # noqa: E402

SCREENS = "-screen 0 1600x1000x24"
PROJECT = "PTZ Show"
CAMERA_ON_LOOPBACK = os.path.join("tests", "EndToEnd", "tessaroy_visca_camera_on_loopback")
# Where the loopback camera's head points at the start, in device units: away from home; and where it
# points when it is switched on again.
START_HEAD = (1200, 400)
BACK_HEAD = (-1224, -350)


def check(condition, failure):
    if not condition:
        raise AssertionError(failure)


class LoopbackCamera:
    """The VISCA camera simulator as a process: its UDP port, the commands it heard, where its head is.
    It can be switched off and on again at the same port, as a camera on the network is."""

    def __init__(self, build, head):
        self.program = os.path.join(build, CAMERA_ON_LOOPBACK)
        self.commands = []
        self.port = None
        self.switch_on(head)

    def switch_on(self, head):
        """A new process at the port of the last one, if there was one; its head where it is told."""
        port = [] if self.port is None else [str(self.port)]
        self.process = subprocess.Popen([self.program] + [str(at) for at in head] + port,
                                        stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline().split()[1])
        self.heads = []
        self.reader = threading.Thread(target=self.read, args=(self.process, self.heads), daemon=True)
        self.reader.start()

    def switch_off(self):
        self.process.kill()
        self.process.wait()
        self.reader.join(timeout=10)

    def read(self, process, heads):
        for line in process.stdout:
            kind, _, rest = line.strip().partition(" ")
            if kind == "recv":
                self.commands.append(rest)
            elif kind == "head":
                heads.append(tuple(int(value) for value in rest.split()))

    def moves(self):
        """The pan-tilt and zoom commands heard (not the inquiries): 81 01 06 .. and 81 01 04 07/47."""
        moves = ("810106", "81010407", "81010447")
        return [command for command in self.commands if command.startswith(moves)]

    def stop(self, out):
        self.switch_off()
        with open(os.path.join(out, "loopback-camera.txt"), "w") as heard:
            heard.writelines(f"{command}\n" for command in self.commands)
            heard.writelines(f"head {head}\n" for head in self.heads)


def open_ptz_control(app):
    """The test camera's device tile ("Test Camera" over its format, not its live feed's tile), then
    "PTZ Control…" from its context menu."""
    app.press("Cameras", "check box")
    tile = app.find("Test Camera\n", "push button", exact=False, timeout=60)
    app.choose_from_popup("PTZ Control…", lambda: app.click(tile, button=3))


def make_ptz_camera(app, port):
    """The test camera's tile, "PTZ Control…", the loopback camera's address and port, Test, Save."""
    open_ptz_control(app)
    dialog = app.find("PTZ Control", "dialog")
    app.type_into(app.find("Address", "text", within=dialog), "127.0.0.1")
    app.type_into(app.find("Port", "text", within=dialog), str(port))
    app.press("Test", "push button")
    app.find("Connected: the camera points at", exact=False, timeout=30, within=dialog)
    app.press("Save", "push button")
    road.wait_until(lambda: app.find_now("PTZ Control", "dialog") is None, "the PTZ dialog closed", 30)


def open_director(app):
    """The toolbar's popover, "Enable AI Engineer", its panel, and the panel's switch on."""
    app.press("AI Video Engineer - Click to configure", "push button")
    app.act(app.find("Enable AI Engineer", "check box"))
    app.press("Open Full Panel", "push button")
    switch = app.find("Run AI Video Engineer", "check box", timeout=30)
    panel = switch
    while panel.parent is not None and panel.parent.getRoleName() != "application":
        panel = panel.parent
    check(panel.name == "AI Video Engineer", f"the director panel is a window named {panel.name!r}")
    if app.find_now("Active", within=panel) is None:
        app.act(switch)
    app.find("Active", within=panel, timeout=30)
    return panel


def overview_names_sources(app, panel):
    """The camera on program is "Current Program" by its name; no source shows as its id."""
    app.find("Test Camera", "label", within=panel, timeout=30)
    raw = [node.name for node in app.nodes(panel) if "camera-" in (node.name or "")]
    check(not raw, f"the director panel shows sources by their ids: {raw}")
    app.screenshot("director-overview")


def away_and_back(app, panel, camera):
    """The camera switched off: its card says it does not answer. Back on its port, pointing elsewhere:
    the card says it is connected and where the camera now points."""
    app.find("P: 0.5 T: 0.3 Z: 0.0", within=panel, timeout=30)
    camera.switch_off()
    app.find("Not answering", within=panel, timeout=30)
    camera.switch_on(BACK_HEAD)
    app.find("Connected", within=panel, timeout=30)
    app.find("P: -0.5 T: -1.0 Z: 0.0", within=panel, timeout=30)
    app.screenshot("director-camera-back")


def director_off_and_on(app, panel):
    """Off, the director asks the camera nothing and its card claims no link; on again, it is connected."""
    switch = app.find("Run AI Video Engineer", "check box", within=panel)
    app.act(switch)
    app.find("Not checked", within=panel, timeout=30)
    app.find("P: -0.5 T: -1.0 Z: 0.0", within=panel, timeout=30)
    app.act(switch)
    app.find("Connected", within=panel, timeout=30)


def steer(app, panel, camera):
    app.press("Cameras", "push button")
    app.find("Connected", within=panel, timeout=60)
    away_and_back(app, panel, camera)
    director_off_and_on(app, panel)
    heard = len(camera.moves())
    app.act(app.find("Home", "push button", within=panel))
    road.wait_until(lambda: len(camera.moves()) > heard, "a move heard by the loopback camera", 30)
    # The head comes home, each reading nearer than the last.
    road.wait_until(lambda: camera.heads and camera.heads[-1][:2] == (0, 0), "the head at home", 60)
    travel = [abs(pan) + abs(tilt) for pan, tilt, _ in camera.heads]
    check(all(later <= earlier for earlier, later in zip(travel, travel[1:])),
          f"the head did not come steadily home: {camera.heads}")
    app.find("P: 0.0 T: 0.0 Z: 0.0", within=panel, timeout=30)
    # Follow needs a person tracked on the camera: the test camera's moving pattern shows none.
    app.act(app.find("Follow", "push button", within=panel))
    app.screenshot("director-cameras")
    following = app.find_now("Stop Follow", "push button", within=panel) is not None
    print(f"loopback camera: {len(camera.commands)} messages, {len(camera.moves())} moves, head from "
          f"{BACK_HEAD} to {camera.heads[-1][:2]} in {len(camera.heads)} readings; "
          f"{'following' if following else 'no person to follow'}", flush=True)


def close_with_panel_open(app):
    # Without a window manager the panel opens over the menu bar: moved aside, as a user would.
    found = subprocess.run(["xdotool", "search", "--all", "--pid", str(app.pid), "--name",
                            "^AI Video Engineer$"], capture_output=True, text=True)
    for window in found.stdout.split():
        subprocess.run(["xdotool", "windowmove", "--sync", window, "900", "400"], check=False, timeout=30)
    show_road.menu_item(app, "File", "Close Project")
    road.wait_until(lambda: app.find_now("Run AI Video Engineer", "check box") is None,
                    "the director panel closed with its project", 60)
    check(app.process.poll() is None, f"the program ended at Close Project with status {app.process.poll()}")
    app.find("Tessaroy Projects", "label", timeout=60)


def settings_kept(app, port):
    card = app.find(PROJECT, "frame", timeout=60)

    def opened():
        # A click that lands while the hub is still being laid out opens nothing: clicked again.
        if app.find_now("Tessaroy Projects", "label") is not None:
            app.click(card)
        return app.find_now("frames", "push button", exact=False)
    road.wait_until(opened, "the project open again", 120, interval=5)
    open_ptz_control(app)
    dialog = app.find("PTZ Control", "dialog")
    address = app.find("Address", "text", within=dialog).queryText().getText(0, -1)
    shown_port = app.find("Port", "text", within=dialog).queryText().getText(0, -1)
    check((address, shown_port) == ("127.0.0.1", str(port)),
          f"the reopened project's camera is at {address}:{shown_port}, not 127.0.0.1:{port}")
    app.press("Cancel", "push button")


def drive(app, build, out):
    camera = LoopbackCamera(build, START_HEAD)
    try:
        app.sign_in()
        show_road.make_project(app, PROJECT)
        make_ptz_camera(app, camera.port)
        show_road.take_camera(app)
        panel = open_director(app)
        overview_names_sources(app, panel)
        steer(app, panel, camera)
        close_with_panel_open(app)
        settings_kept(app, camera.port)
    finally:
        camera.stop(out)


def main():
    return road.end_to_end(__file__, drive, SCREENS)


if __name__ == "__main__":
    sys.exit(main())
