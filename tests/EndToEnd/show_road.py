"""The steps of a show through the program's windows, for the end-to-end test and the show soak:
a project from a template, clips imported, layers added, the recording and the stream started and
stopped; and the RTMP server they stream to."""
import glob
import os
import socket
import subprocess
import time

import program_road as road


def free_port():
    with socket.socket() as probe_socket:
        probe_socket.bind(("127.0.0.1", 0))
        return probe_socket.getsockname()[1]


class Nginx:
    """nginx with its RTMP module on a free loopback port, a "live" application, config in `folder`."""

    def __init__(self, folder):
        self.port = free_port()
        os.makedirs(os.path.join(folder, "logs"), exist_ok=True)
        config = os.path.join(folder, "nginx.conf")
        with open(config, "w") as conf:
            conf.write(f"load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;\ndaemon off;\nmaster_process off;\n"
                       f"pid {folder}/nginx.pid;\nerror_log {folder}/logs/error.log info;\n"
                       f"events {{ worker_connections 64; }}\nrtmp {{ access_log off; server {{ listen 127.0.0.1:{self.port}; "
                       f"chunk_size 4096; application live {{ live on; wait_key on; record all; "
                       f"record_path {folder}; record_unique off; }} }} }}\n")
        self.process = subprocess.Popen(["/usr/sbin/nginx", "-p", folder, "-c", config, "-e",
                                         os.path.join(folder, "logs", "error.log")])

        def listening():
            if self.process.poll() is not None:
                raise RuntimeError("nginx ended; see its error.log")
            with socket.socket() as client:
                return client.connect_ex(("127.0.0.1", self.port)) == 0
        road.wait_until(listening, "nginx listening", 30)

        self.folder = folder

    def received(self, key):
        """What nginx received under `key`, as it wrote it down."""
        return os.path.join(self.folder, key + ".flv")

    @property
    def ingest(self):
        return f"rtmp://127.0.0.1:{self.port}/live"

    def stop(self):
        self.process.kill()
        self.process.wait()


def make_project(app, title, template="News Studio"):
    app.press("New Project", exact=False)
    dialog = app.find("Create New Project", "dialog")
    app.click(app.find(template, "frame", within=dialog))
    app.type_into(app.find("Project Title", "text", within=dialog), title)
    app.press("Create Project", "push button")
    return app.find("frames", "push button", exact=False, timeout=120)


def saved_project(app, title):
    """A new project made and closed; the path of its bundle under the home folder."""
    make_project(app, title)
    menu_item(app, "File", "Close Project")
    app.find("Tessaroy Projects", "label", timeout=60)
    found = glob.glob(os.path.join(os.path.expanduser("~"), "**", title + ".tsproj"), recursive=True)
    if not found:
        raise AssertionError(f"the project {title!r} was not found under the home folder")
    return found[0]


def import_clip(app, clip):
    app.press("Media", "check box")
    app.press("Import Media", "push button")
    dialog = app.find("Import Media", "dialog")
    app.type_into(app.find("File name:", "text", within=dialog), clip)
    app.press("Open", "push button")
    return app.find(os.path.basename(clip), "push button", timeout=90)


def menu_item(app, menu, item):
    """The item of a menu in the bar; the menu opened again when something closed it first."""
    def opened():
        app.press(menu, "menu item")
        return app.find(item, "menu item", timeout=10)
    app.act(road.wait_until(lambda: found_or_none(opened), f"{item!r} in the {menu!r} menu", 60, interval=1))


def found_or_none(find):
    try:
        return find()
    except TimeoutError:
        return None


def start_recording(app, movie):
    menu_item(app, "Recording", "Start Recording")
    dialog = app.find("Save Recording", "dialog")
    app.type_into(app.find("File name:", "text", within=dialog), movie)
    app.press("Start", "push button")
    app.find("Stop", "push button", timeout=60)


def start_streaming(app, server, key):
    app.type_into(app.find("Server", "text"), server)
    app.type_into(app.find("Stream Key", "password text"), key)
    app.press("Start Streaming", "push button")
    app.find("Stop Streaming", "push button", timeout=90)


def add_fed_wall(app, wall):
    """On the studio screen: the LED wall `wall` from the Add menu, fed by the test camera."""
    app.press("Add", "push button")
    app.act(app.find(wall, "push button", within=app.find("Add Menu")))
    app.find(wall, "frame", timeout=30)
    app.press(f"Connect {wall}", "push button")
    modal = app.find("Connect Camera Feed", timeout=30)
    # The test camera's feed runs from the start; its row in the active feeds connects it.
    app.act(app.find("Test Camera", "push button", within=modal, timeout=60))
    app.find("LIVE", "label", timeout=60)


def take_camera(app):
    """The test camera to preview, then TAKE."""
    app.press("Cameras", "check box")
    app.act(app.find("frames", "push button", exact=False))
    app.press("TAKE", "push button")


def add_picture_in_picture(app, clip_name):
    app.press("Media", "check box")
    tile = app.find(clip_name, "push button")
    app.choose_from_popup("Add as Picture-in-Picture", lambda: app.click(tile, button=3))
    return app.find(clip_name, "list item", exact=False, timeout=30)


def add_title(app):
    add_layer = app.find("Add Layer", "push button")
    app.choose_from_popup("Title", lambda: app.act(add_layer))
    return app.find("Title", "list item", timeout=30)


def start_external_output(app):
    app.press("Start External Output", "push button")
    app.find("Stop Output", "push button", timeout=60)


def stop_show(app):
    menu_item(app, "Recording", "Stop Recording")
    stopped = time.time()
    app.press("Stop Streaming", "push button")
    app.find("Start Streaming", "push button", timeout=90)
    app.find("Record", "push button", timeout=180)
    return stopped
