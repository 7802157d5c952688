"""The built program driven as a user drives it, for the end-to-end test and the soaks in bench/soak.

The program runs with the test camera on a private X display (scripts/with-xvfb), D-Bus session and
keyring (scripts/with-test-services), in a network namespace of its own where the system allows one
(the local account service's port is fixed by the build). Controls are found in the accessibility
tree (python3-pyatspi) by their accessible names; what has no action of its own is clicked with
xdotool at the place the tree gives.
"""
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

SKIPPED = 77
SERVICE_PORT = 54321
SERVICE = f"http://127.0.0.1:{SERVICE_PORT}"
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "combo box", "slider",
                 "spin button", "menu item", "page tab", "text", "entry"}


def run_inside(command, screens, out, camera="1"):
    """Runs `command` inside the private display, bus, keyring and (where allowed) network; `camera` is
    the program's TESSAROY_TEST_CAMERA."""
    env = dict(os.environ, TESSAROY_TEST_CAMERA=camera, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", PROGRAM_ROAD_OUT=out)
    # with-test-services makes a home of its own, thrown away afterwards, when none is given.
    env.pop("TESSAROY_TEST_HOME", None)
    inside = ["dbus-run-session", "--", "bash", os.path.join(ROOT, "scripts", "with-test-services"),
              "bash", os.path.join(ROOT, "scripts", "with-xvfb"), screens + " -nolisten tcp"] + command
    if subprocess.run(["unshare", "-rn", "true"], capture_output=True).returncode == 0:
        inside = ["unshare", "-rn", "sh", "-c", 'ip link set lo up && exec "$@"', "road"] + inside
    else:
        print(f"no private network namespace: another service on port {SERVICE_PORT} would meet this one")
    return subprocess.run(inside, env=env).returncode


def wait_until(condition, what, timeout=60, interval=0.3):
    """The condition's first true value; TimeoutError naming `what` after `timeout` seconds."""
    end = time.time() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.time() > end:
            raise TimeoutError(f"{what}: not within {timeout:.0f} s")
        time.sleep(interval)


class Program:
    """One start of the built program, and its windows through the accessibility tree."""

    # Searches skip the rows of a list longer than this, when set: each row asked for is answered by
    # the program's main thread.
    longest_searched_list = None

    def __init__(self, app_path, out, arguments=(), launcher=()):
        import pyatspi
        from gi.repository import Atspi
        self.pyatspi = pyatspi
        # A control's action is answered once its handler returns; on a loaded machine opening a window
        # with a 3D view can take longer than the bus's default 25 s to answer.
        Atspi.set_timeout(90_000, 180_000)
        self.app_path = app_path
        self.out = out
        log = open(os.path.join(out, "app.log"), "a")
        self.process = subprocess.Popen(list(launcher) + [app_path] + list(arguments), stdout=log,
                                        stderr=subprocess.STDOUT)
        self.pid = self.program_pid() if launcher else self.process.pid

    def program_pid(self):
        """The program's own process under a launcher: the descendant running app_path."""
        def search():
            parents = {}
            for entry in os.listdir("/proc"):
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
                except (OSError, ValueError):
                    continue
            for pid in parents:
                ancestor = pid
                while ancestor in parents and ancestor != self.process.pid:
                    ancestor = parents[ancestor]
                try:
                    if ancestor == self.process.pid and \
                            os.path.realpath(f"/proc/{pid}/exe") == os.path.realpath(self.app_path):
                        return pid
                except OSError:
                    continue
            return None
        return wait_until(search, "the program's process", 30)

    # ---- the tree ----

    def application(self):
        def search():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                try:
                    if child is not None and child.get_process_id() == self.pid:
                        return child
                except Exception:
                    continue
            return None
        return wait_until(search, "the program on the accessibility bus", 180)

    def nodes(self, node=None, depth=0):
        node = node if node is not None else self.application()
        if depth > 60:
            return
        yield node
        try:
            count = node.childCount
        except Exception:
            return
        if self.longest_searched_list is not None and count > self.longest_searched_list:
            return
        for i in range(count):
            try:
                child = node.getChildAtIndex(i)
            except Exception:
                continue
            if child is not None:
                yield from self.nodes(child, depth + 1)

    def showing(self, node):
        try:
            return node.getState().contains(self.pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def find_now(self, name, role=None, exact=True, within=None):
        for node in self.nodes(within):
            try:
                text, node_role = node.name or "", node.getRoleName()
            except Exception:
                continue
            if role and node_role != role:
                continue
            if (text == name if exact else name.lower() in text.lower()) and self.showing(node):
                return node
        return None

    def find(self, name, role=None, exact=True, timeout=60, within=None):
        return wait_until(lambda: self.find_now(name, role, exact, within),
                          f"a control named {name!r}" + (f" ({role})" if role else ""), timeout)

    def press(self, name, role=None, exact=True, timeout=60):
        node = self.find(name, role, exact, timeout)
        self.act(node)
        return node

    def act(self, node):
        """The control's own action (press, click, toggle), else a click where it shows."""
        try:
            action = node.queryAction()
            for i in range(action.nActions):
                if action.getName(i) in ("press", "Press", "click", "toggle", "activate"):
                    action.doAction(i)
                    return
        except NotImplementedError:
            pass
        self.click(node)

    def choose_from_popup(self, name, opened_by, most_items=30):
        """An item of a popup menu (a context or button menu), which Qt keeps out of the application's
        tree: chosen as a screen reader's user does, moving the focus down the menu with the keys until
        the item named `name` has it, then Return. A list of names walks into submenus (Right)."""
        names = [name] if isinstance(name, str) else list(name)
        from gi.repository import GLib
        focused = []

        def heard(event):
            try:
                if event.detail1 == 1 and event.source.getRoleName() == "menu item":
                    focused.append(event.source.name)
            except Exception:
                pass

        def next_item(key="Down"):
            count = len(focused)
            subprocess.run(["xdotool", "key", key], check=False)
            end = time.time() + 5
            while time.time() < end and len(focused) == count:
                GLib.MainContext.default().iteration(False)
                time.sleep(0.02)
            return focused[-1] if len(focused) > count else None

        self.pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
        try:
            opened_by()
            wait_until(next_item, "a popup menu with the keyboard focus", 30, interval=0.5)
            for _ in range(most_items):
                if focused[-1] == names[0] and len(names) == 1:
                    subprocess.run(["xdotool", "key", "Return"], check=False)
                    return
                if focused[-1] == names[0]:
                    names.pop(0)
                    wait_until(lambda: next_item("Right"), f"the submenu of {focused[-1]!r}", 30, interval=0.5)
                    continue
                next_item()
            raise TimeoutError(f"no item {names[0]!r} in the popup menu; it offered {sorted(set(focused))}")
        finally:
            self.pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:focused")

    def click(self, node, button=1):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", str(button)], check=False)

    def type_into(self, node, text):
        """Typed as keys into the focused field, so the field hears it as a user's edit. The focus is
        asked for through the tree, as a field scrolled out of sight cannot be clicked."""
        self.focus_window_of(node)
        if not node.queryComponent().grabFocus():
            self.click(node)
        wait_until(lambda: node.getState().contains(self.pyatspi.STATE_FOCUSED), "the field's focus", 20)
        subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=False)
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=False)
        # A password field shows its characters masked: only their number can be read.
        masked = node.getRoleName() == "password text"
        wait_until(lambda: (node.queryText().characterCount == len(text)) if masked
                   else node.queryText().getText(0, -1) == text, f"{text!r} in the field", 30)

    def focus_window_of(self, node):
        """Gives the X input focus to the node's window: without a window manager nobody else does."""
        window = node
        while window.parent is not None and window.parent.getRoleName() != "application":
            window = window.parent
        found = subprocess.run(["xdotool", "search", "--all", "--pid", str(self.pid), "--name",
                                "^" + re.escape(window.name or "") + "$"], capture_output=True, text=True)
        for x_window in found.stdout.split():
            subprocess.run(["xdotool", "windowfocus", "--sync", x_window], check=False, timeout=30)

    def fill_screen(self, width=1600, height=1000):
        """The main window moved to the first screen's corner at the screen's size, as a show is run."""
        window = self.find("Tessaroy", "frame")
        found = subprocess.run(["xdotool", "search", "--all", "--pid", str(self.pid), "--name", "^Tessaroy$"],
                               capture_output=True, text=True)
        for x_window in found.stdout.split():
            subprocess.run(["xdotool", "windowmove", "--sync", x_window, "0", "0", "windowsize", "--sync",
                            x_window, str(width), str(height)], check=False, timeout=30)
        wait_until(lambda: window.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS).width >= width * 0.9,
                   "the main window at the screen's size", 30)

    def unnamed_controls(self):
        unnamed = []
        for node in self.nodes():
            try:
                if node.getRoleName() in CONTROL_ROLES and self.showing(node) and not (node.name or "").strip():
                    unnamed.append(node)
            except Exception:
                continue
        return unnamed

    def dump(self, name, everything=False):
        with open(os.path.join(self.out, name + ".txt"), "w") as tree:
            for node in self.nodes():
                if everything or self.showing(node):
                    try:
                        tree.write(f"{node.getRoleName()} {node.name!r}\n")
                    except Exception:
                        continue

    # ---- the road ----

    def sign_in(self, email="show@user.test", display_name="Show Operator"):
        """"Sign in via Browser", the account page answered as a browser would, the link handed to
        this instance by a second start as the desktop does."""
        url_file = os.path.join(self.out, "browser-url.txt")
        if os.path.exists(url_file):
            os.remove(url_file)
        self.press("Sign in via Browser", timeout=90)
        page = wait_until(lambda: os.path.exists(url_file) and open(url_file).read().strip(),
                          "the sign-in page opened in the browser", 30).splitlines()[-1]
        form = {"provider": "google", "email": email, "display_name": display_name}
        form.update({k: v[0] for k, v in urllib.parse.parse_qs(urllib.parse.urlsplit(page).query).items()})

        class Stay(urllib.request.HTTPRedirectHandler):
            def redirect_request(self, *unused):
                return None

        request = urllib.request.Request(SERVICE + "/sign-in", data=urllib.parse.urlencode(form).encode())
        try:
            urllib.request.build_opener(Stay).open(request, timeout=30)
            raise RuntimeError("the sign-in page did not redirect")
        except urllib.error.HTTPError as answer:
            link = answer.headers.get("Location")
        second = subprocess.run([self.app_path, link], timeout=60, capture_output=True, text=True)
        if second.returncode != 0:
            raise RuntimeError(f"the second start ended with {second.returncode}: {second.stderr[-500:]}")

    def screenshot(self, name, screen=0):
        path = os.path.join(self.out, name + ".png")
        display = os.environ["DISPLAY"].split(".")[0] + f".{screen}"
        subprocess.run(["import", "-display", display, "-window", "root", path], check=False)
        return path

    def quit(self, timeout=60):
        """Ends the program as the desktop does at log-out (SIGTERM); its exit status."""
        if self.process.poll() is None:
            self.process.terminate()
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise RuntimeError(f"the program did not exit within {timeout} s of SIGTERM")


def start_service(build, out):
    """The local account service on its fixed port; it says when it listens."""
    service = subprocess.Popen([os.path.join(build, "tools", "AccountService", "tessaroy-account-service"),
                                "--port", str(SERVICE_PORT)], stdout=subprocess.PIPE,
                               stderr=open(os.path.join(out, "service.log"), "w"), text=True)
    line = service.stdout.readline()
    if not line.startswith("listening on "):
        service.kill()
        raise RuntimeError(f"the account service did not listen on {SERVICE_PORT}: {line!r}")
    # What it says later is drained, so it never waits on a full pipe.
    threading.Thread(target=lambda: service.stdout.read(), daemon=True).start()
    return service


def fake_browser(out):
    """A BROWSER that notes the address it was asked to open."""
    browser = os.path.join(out, "browser")
    with open(browser, "w") as script:
        script.write(f'#!/bin/sh\necho "$1" >> {out}/browser-url.txt\n')
    os.chmod(browser, 0o755)
    os.environ["BROWSER"] = browser


def ffmpeg_clip(path, seconds, source):
    """A clip ffmpeg makes from lavfi `source`, with a tone, H.264 + AAC."""
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-f", "lavfi",
                    "-i", "sine=frequency=440", "-t", str(seconds), "-c:v", "libx264", "-pix_fmt", "yuv420p",
                    "-c:a", "aac", "-shortest", path], check=True)
    return path


def end_to_end(script, steps, screens, needs=()):
    """The main of an end-to-end test: `script BUILD OUT [ACCOUNT-SERVICE-URL]` starts itself again
    inside a private display, bus, keyring and network, where `steps(app, build, out)` drives one start
    of the built program beside the local account service. Exit status 0 passed, 1 failed (the reason,
    screenshots and the tree in OUT), 77 skipped (a tool or one of the files `needs` is missing, or the
    program was built for another account service)."""
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if "--inside" not in sys.argv:
        if len(sys.argv) > 3 and sys.argv[3].rstrip("/") != SERVICE:
            print("built for another account service than the local one on", SERVICE)
            return SKIPPED
        missing = [path for path in needs if not os.path.exists(path)]
        if shutil.which("xdotool") is None or shutil.which("import") is None or \
                importlib.util.find_spec("pyatspi") is None or missing:
            print("needs xdotool, ImageMagick, python3-pyatspi", *missing)
            return SKIPPED
        if os.path.exists(out):
            shutil.rmtree(out)
        os.makedirs(out)
        return run_inside(["/usr/bin/python3", os.path.abspath(script), build, out, "--inside"], screens, out)
    fake_browser(out)
    service = start_service(build, out)
    app = Program(os.path.join(build, "src", "tessaroy"), out)
    try:
        steps(app, build, out)
        print("passed")
        return 0
    except (AssertionError, TimeoutError, RuntimeError) as failure:
        print("FAILED:", failure)
        app.screenshot("failure")
        if "-screen 1" in screens:
            app.screenshot("failure-second-screen", screen=1)
        try:
            app.dump("failure-tree")
        except TimeoutError:
            print("no accessibility tree to keep")
        return 1
    finally:
        app.quit()
        service.terminate()


if __name__ == "__main__":
    sys.exit("a module: imported by the end-to-end tests and the soaks")
