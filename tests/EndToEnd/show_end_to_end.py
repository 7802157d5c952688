#!/usr/bin/python3
"""A new user's first show, through the built program's windows only.

    show_end_to_end.py BUILD OUT [ACCOUNT-SERVICE-URL]

Signs in through the browser road, makes a "News Studio" project, imports a clip ffmpeg makes, takes
the test camera to program under the clip as picture-in-picture and a title, records and streams to a
loopback nginx-rtmp while the program shows on the second screen, cuts to the clip and back with AUTO,
then reads the recording and the stream back and restarts the program to find the project again.
Exit status 0 passed, 1 failed (the reason and screenshots in OUT), 77 skipped.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no caches left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_road as road  # noqa: E402
import show_road  # noqa: E402
from show_pictures import Picture, pictures, probe, show_order  # noqa: E402

SCREENS = "-screen 0 1600x1000x24 -screen 1 1280x720x24"
CLIP = "green-clip.mp4"
PROJECT = "Evening News"
STREAM_KEY = "evening"


def check(condition, failure):
    if not condition:
        raise AssertionError(failure)


def second_screen_showing(app, shows, what):
    """The second screen's picture once `shows` it; the program is shown there full screen."""
    def look():
        picture = Picture(pictures(app.screenshot("second-screen", screen=1))[0])
        return picture if shows(picture) else None
    return road.wait_until(look, what, 90, interval=1)


def auto_to(app, tab, source, shows, what):
    """The source to preview from its tab, AUTO, until the second screen shows `what`."""
    app.press(tab, "check box")
    app.act(app.find(source, "push button", exact=False))
    # The source's button takes its press a moment later; AUTO stays off until preview holds it.
    auto = app.find("AUTO", "push button")
    road.wait_until(lambda: auto.getState().contains(app.pyatspi.STATE_ENABLED), "AUTO enabled", 30)
    app.act(auto)
    second_screen_showing(app, shows, what)


def recorded_seconds(app):
    """The program monitor's recording badge, "● REC mm:ss", in seconds."""
    for node in app.nodes():
        found = re.fullmatch(r"● REC (\d+):(\d\d)", node.name or "")
        if found:
            return int(found.group(1)) * 60 + int(found.group(2))
    raise RuntimeError("no recording badge on the program monitor")


def card_figure(app, words):
    """The recording card's "N pictures <words>"; 0 while the card does not show it."""
    for node in app.nodes():
        found = re.fullmatch(rf"(\d+) pictures? {words}", node.name or "")
        if found:
            return int(found.group(1))
    return 0


def picture_stamps(movie):
    """The video pictures' stamps of the file in seconds, in order."""
    answer = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "packet=pts_time",
                             "-of", "csv=p=0", movie], capture_output=True, text=True, timeout=300).stdout
    return sorted(float(line.split(",")[0]) for line in answer.split() if line and line[0].isdigit())


def check_recording(app, movie, seconds):
    found = probe(movie)
    codecs = sorted(stream["codec_name"] for stream in found.get("streams", []))
    check(codecs == ["aac", "h264"], f"the recording holds {codecs}, not H.264 + AAC")
    duration = float(found["format"]["duration"])
    print(f"recording: {codecs}, {duration:.1f} s for {seconds:.1f} s of recording", flush=True)
    check(abs(duration - seconds) <= 3 + 0.2 * seconds,
          f"the recording lasts {duration:.1f} s; it was recording for {seconds:.1f} s")
    # The card's dropped pictures are the ticks the file, at its own rate, has no picture for.
    video = next(stream for stream in found["streams"] if stream["codec_type"] == "video")
    numerator, denominator = (int(part) for part in video["r_frame_rate"].split("/"))
    stamps = picture_stamps(movie)
    ticks = round((stamps[-1] - stamps[0]) * numerator / denominator) + 1
    dropped = card_figure(app, "dropped")
    print(f"recording: {len(stamps)} pictures of {ticks} ticks, the card: {dropped} dropped, "
          f"{card_figure(app, 'repeated')} repeated", flush=True)
    check(abs(dropped - (ticks - len(stamps))) <= max(1, 0.01 * ticks),
          f"the card says {dropped} pictures dropped; the file lacks {ticks - len(stamps)} of {ticks}")
    wrong = show_order(pictures(movie, rate=2))
    check(wrong is None, f"the recording: {wrong}")


def check_stream(stream):
    codecs = sorted(stream_info["codec_name"] for stream_info in probe(stream).get("streams", []))
    check(codecs == ["aac", "h264"], f"the stream read back from nginx holds {codecs}, not H.264 + AAC")
    wrong = show_order(pictures(stream, rate=2))
    check(wrong is None, f"the stream read back from nginx: {wrong}")


def check_session_restored(build, out):
    app = road.Program(os.path.join(build, "src", "tessaroy"), out)
    try:
        app.find("Signed In", timeout=120)
        check(app.find_now("Sign in via Browser") is None, "the restarted program asks to sign in again")
        app.click(app.find(PROJECT, exact=False, timeout=60))
        app.find("frames", "push button", exact=False, timeout=120)
        app.find(CLIP, "list item", exact=False, timeout=60)
        app.find("Title", "list item", timeout=30)
        app.press("Media", "check box")
        app.find(CLIP, "push button", timeout=60)
    finally:
        app.quit()


def show(app, build, out):
    nginx = show_road.Nginx(tempfile.mkdtemp(prefix="nginx-", dir=out))
    try:
        clip = road.ffmpeg_clip(os.path.join(out, CLIP), 60, "color=c=0x00ff00:size=640x360:rate=30")
        movie = os.path.join(out, "show.mov")

        # 1. Signed in through the browser road.
        app.sign_in()
        # 2. A "News Studio" project and a clip imported into it.
        show_road.make_project(app, PROJECT)
        show_road.import_clip(app, clip)
        # 3. The camera to preview, TAKE; the clip as picture-in-picture and a title over it.
        show_road.take_camera(app)
        show_road.add_picture_in_picture(app, CLIP)
        show_road.add_title(app)
        unnamed = app.unnamed_controls()
        check(not unnamed, f"controls without a name: {[(n.getRoleName(), n.parent.name) for n in unnamed]}")
        # 4. Recording, streaming, the program on the second screen, AUTO to the clip and back.
        show_road.start_recording(app, movie)
        recording_started = time.time()
        show_road.start_streaming(app, nginx.ingest, STREAM_KEY)
        show_road.start_external_output(app)
        shown = second_screen_showing(app, Picture.is_camera_show, "the program on the second screen")
        print("second screen:", shown.describe(), flush=True)
        auto_to(app, "Media", CLIP, Picture.is_clip, "the clip on program after AUTO")
        auto_to(app, "Cameras", "frames", Picture.is_camera_show, "the camera on program after AUTO back")
        # The camera back on program, recorded for a while (a loaded recorder runs behind the screen).
        back = recorded_seconds(app)
        road.wait_until(lambda: recorded_seconds(app) >= back + 4, "four seconds recorded after AUTO back", 180)
        # 5. Both stopped; the recording and the stream read back.
        recorded = show_road.stop_show(app) - recording_started
        check_recording(app, movie, recorded)
        check_stream(nginx.received(STREAM_KEY))
        # 6. Quit, start again: signed in, the project in the recent list, reopened with media and layers.
        show_road.menu_item(app, "File", "Quit")
        check(app.process.wait(120) == 0, "the program did not quit cleanly")
        check_session_restored(build, out)
    finally:
        nginx.stop()


def main():
    return road.end_to_end(__file__, show, SCREENS, needs=["/usr/lib/nginx/modules/ngx_rtmp_module.so"])


if __name__ == "__main__":
    sys.exit(main())
