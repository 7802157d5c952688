"""What a picture of the show's program shows, read from a movie, a stream or a screenshot with ffmpeg.

The program is the test camera (a ramp, a moving bar and its frame number as 32 black or white cells
across the top 16 of its 720 rows), the green clip as picture-in-picture at the lower right, and a
white title in the upper middle; or, cut to the clip, green all over. Pictures are read at 640 x 360.
"""
import json
import subprocess

import numpy

WIDTH, HEIGHT = 640, 360
COUNTER_BITS = 32
# The camera's 1280-wide cells of 40 pixels and its counter's middle row (8 of 720), at 640 x 360.
COUNTER_CELL, COUNTER_ROW = 20, 4


def probe(path):
    """ffprobe's streams and format of a movie or stream file."""
    answer = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of", "json", path],
                            capture_output=True, text=True, timeout=120)
    return json.loads(answer.stdout or "{}")


def pictures(path, rate=None):
    """The file's pictures (every 1/rate seconds, or its only one) as RGB arrays of HEIGHT x WIDTH."""
    scale = f"scale={WIDTH}:{HEIGHT}"
    command = ["ffmpeg", "-v", "error", "-i", path, "-vf", f"fps={rate},{scale}" if rate else scale,
               "-f", "rawvideo", "-pix_fmt", "rgb24", "-"]
    raw = subprocess.run(command, capture_output=True, timeout=300).stdout
    frames = numpy.frombuffer(raw, dtype=numpy.uint8)
    return frames[: len(frames) // (WIDTH * HEIGHT * 3) * WIDTH * HEIGHT * 3].reshape(-1, HEIGHT, WIDTH, 3)


class Picture:
    def __init__(self, rgb):
        self.rgb = rgb.astype(numpy.int32)

    def region(self, x, y, half=8):
        """The mean colour around (x, y), given as fractions of the width and height."""
        cx, cy = int(x * WIDTH), int(y * HEIGHT)
        return self.rgb[cy - half:cy + half, cx - half:cx + half].reshape(-1, 3).mean(axis=0)

    @staticmethod
    def green(colour):
        red, green, blue = colour
        return green > 170 and red < 90 and blue < 90

    def counter(self):
        """The camera's frame number, or None where it is not the camera's picture."""
        value = 0
        for bit in range(COUNTER_BITS):
            luma = self.rgb[COUNTER_ROW, bit * COUNTER_CELL + COUNTER_CELL // 2].mean()
            if 96 < luma < 160:
                return None
            value = (value << 1) | (1 if luma >= 160 else 0)
        return value

    def has_picture_in_picture(self):
        return self.green(self.region(0.82, 0.82)) and not self.green(self.region(0.3, 0.6))

    def has_title(self):
        box = self.rgb[int(0.12 * HEIGHT):int(0.28 * HEIGHT), int(0.3 * WIDTH):int(0.7 * WIDTH)]
        return int((box.min(axis=2) > 200).sum()) >= 20

    def is_clip(self):
        return all(self.green(self.region(x, y)) for x, y in ((0.5, 0.5), (0.2, 0.6), (0.8, 0.4)))

    def is_camera_show(self):
        """The camera with its counter, under the picture-in-picture and the title."""
        return self.counter() is not None and self.has_picture_in_picture() and self.has_title()

    def describe(self):
        return (f"counter {self.counter()}, picture-in-picture {self.has_picture_in_picture()}, "
                f"title {self.has_title()}, clip all over {self.is_clip()}")


def show_order(frames):
    """Checks the program's road in a movie or stream: the camera show, AUTO to the clip, AUTO back.
    Returns what is wrong, or None."""
    shown = [Picture(frame) for frame in frames]
    camera = [i for i, picture in enumerate(shown) if picture.is_camera_show()]
    clip = [i for i, picture in enumerate(shown) if picture.is_clip()]
    if not camera or not clip:
        return (f"of {len(shown)} pictures, {len(camera)} show the camera with its counter, the "
                f"picture-in-picture and the title and {len(clip)} the clip; the first: {shown[0].describe()}"
                if shown else "no pictures")
    if not (camera[0] < clip[0] and camera[-1] > clip[-1]):
        return f"the camera show at {camera[0]}..{camera[-1]} does not surround the clip at {clip[0]}..{clip[-1]}"
    counters = [shown[i].counter() for i in camera if i < clip[0]]
    if counters != sorted(counters) or counters[0] == counters[-1]:
        return f"the camera's counter does not run forward: {counters[:8]}...{counters[-8:]}"
    return None
