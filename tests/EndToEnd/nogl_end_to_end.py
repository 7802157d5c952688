#!/usr/bin/python3
"""The virtual production screen on a display without OpenGL, through the built program's windows only.

    nogl_end_to_end.py BUILD OUT [ACCOUNT-SERVICE-URL]

Starts the program with Qt's OpenGL integration switched off, signs in, makes a project and opens the
"Virtual Studio" screen: the program stays up and the screen says "3D needs OpenGL: " and why in place
of its viewport. Exit status 0 passed, 1 failed (the reason and screenshots in OUT), 77 skipped.
"""
import os
import sys

sys.dont_write_bytecode = True  # no caches left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_road as road  # noqa: E402
import show_road  # noqa: E402

SCREENS = "-screen 0 1600x1000x24"
# Qt on X without any OpenGL, as on a machine without GLX.
os.environ["QT_XCB_GL_INTEGRATION"] = "none"


def without_opengl(app, build, out):
    app.sign_in()
    show_road.make_project(app, "No OpenGL Check")
    app.press("Virtual Studio", "check box")
    message = app.find("3D needs OpenGL: ", "label", exact=False, timeout=60)
    app.screenshot("virtual-studio-without-opengl")
    road.wait_until(lambda: os.path.exists(f"/proc/{app.program_pid()}"), "the program still running", timeout=5)
    if message.name == "3D needs OpenGL: ":
        raise AssertionError("the message gives no reason")
    # The rest of the window still answers.
    app.press("Virtual Studio", "check box")


if __name__ == "__main__":
    sys.exit(road.end_to_end(__file__, without_opengl, SCREENS))
