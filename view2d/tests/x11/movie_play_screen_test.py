"""A DICOM movie plays in its 2D cell on screen: the CT study with a movie of six solid colours,
one a second, made at test time (ffmpeg, wrapped by pydicom, listed by dcmmkdir), as MPEG-2
(1.2.840.10008.1.2.4.100) and as H.264 (4.102 and 4.103), its frame count by ffprobe. The
cell's middle play button starts it; probes inside the rectangle the player's placement gives
show every colour in its order; the bar's pause holds the colour; its stop takes the movie's
window away; the program ends with 0."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import XDisplay, stays, wait_for, wait_still  # noqa: E402

import ct_medium  # noqa: E402
import key_movie_medium  # noqa: E402

COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255, 0, 255), (0, 255, 255)]
SIZE = key_movie_medium.MOVIE_SIZE  # 352 x 288
PLAY_FACE = (215, 215, 225)  # the middle play button's disc
BUTTON = 20


# The encoders, ffmpeg's output formats, the transfer syntaxes and the compression methods.
MPEG2 = ("mpeg2video", "mpeg", key_movie_medium.MPEG2_MPML, "ISO_13818_2")
H264 = ("libx264", "h264", "1.2.840.10008.1.2.4.102", "ISO_14496_10")
H264_BD = ("libx264", "h264", "1.2.840.10008.1.2.4.103", "ISO_14496_10")


def colour_stream(folder, codec=MPEG2):
    """Six seconds at 25 frames a second, one solid colour a second, as an MPEG-2 program stream
    or an H.264 elementary stream."""
    encoder, form = codec[:2]
    out = os.path.join(folder, "colours." + form)
    w, h = SIZE
    graph = ";".join(f"color=c=0x{r:02x}{g:02x}{b:02x}:s={w}x{h}:r=25:d=1[c{i}]" for i, (r, g, b) in enumerate(COLOURS))
    graph += ";" + "".join(f"[c{i}]" for i in range(len(COLOURS))) + f"concat=n={len(COLOURS)}[v]"
    quality = ["-q:v", "2"] if encoder == "mpeg2video" else ["-profile:v", "high", "-level", "4.1", "-crf", "18"]
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-filter_complex", graph, "-map", "[v]", "-c:v",
                    encoder, "-g", "12", *quality, "-pix_fmt", "yuv420p", "-f", form, out], check=True)
    return out


def frame_count(stream):
    """The stream's frames as ffprobe counts them."""
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=nb_read_frames", "-of", "csv=p=0", stream], capture_output=True, text=True, check=True)
    return int(out.stdout.strip().split(",")[0])


def make_medium(root, codec=MPEG2):
    """The CT study and the colour movie in DICOM/MOVIE, in one DICOMDIR."""
    medium, files = ct_medium.make_medium(root, (4,))
    os.remove(os.path.join(medium, "DICOMDIR"))
    folder = os.path.join(medium, "DICOM", "MOVIE")
    os.makedirs(folder)
    movie = os.path.join(folder, "V1")
    stream = colour_stream(root, codec)
    key_movie_medium.write_movie(movie, stream, seconds=len(COLOURS), syntax=codec[2], method=codec[3],
                                 frames=frame_count(stream))
    names = [os.path.relpath(p, medium) for key in files for p in files[key]] + [os.path.relpath(movie, medium)]
    subprocess.run(["dcmmkdir", "-q", "-Nxc", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, movie


def placed(pane):
    """Where the player puts the movie over a cell filling the pane (screen left, top, right,
    bottom): the cell's top 30 pixels down, scaled keeping its shape, centred, 15 pixels down."""
    left, top, width, height = pane
    w, h = SIZE
    scale = min((height - 30) / h, width / w)
    sw, sh = int(w * scale), int(h * scale)
    x, y = abs(width - sw) // 2, abs(height - sh) // 2 + 15
    return left + x, top + y, left + x + sw, top + y + sh


def nearest_colour(pixel):
    """The index of the movie colour the pixel shows, or None."""
    distances = [max(abs(int(a) - b) for a, b in zip(pixel, c)) for c in COLOURS]
    best = int(np.argmin(distances))
    return best if distances[best] <= 40 else None


class MoviePlayTest(ScreenCase):
    CODEC = MPEG2

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "ffmpeg", "ffprobe", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-movie-")
        cls.medium, cls.movie = make_medium(cls.folder, cls.CODEC)
        screens.write_profile(cls.medium)

    def pixels(self):
        return self.display.root_pixels()

    def shot(self, name):
        if screens.SHOTS:
            self.display.tool("import", "-window", "root", os.path.join(screens.SHOTS, name + ".png"))

    def movie_pane(self, pixels=None):
        """The second of the 2 x 2 panes: the movie's series, read from the pixels given (the
        screen now when not given); None while no pane shows."""
        pixels = self.pixels() if pixels is None else pixels
        column = screens.FRAME_BARS_WIDTH + 5
        ys = np.nonzero(ct_medium.mean_of(pixels[:, column:column + 1])[:, 0] < 4)[0]
        runs = [r for r in np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1) if len(r) > 20][:2]
        if not runs:
            return None
        width = (pixels.shape[1] - screens.FRAME_BARS_WIDTH) // 2
        return (screens.FRAME_BARS_WIDTH + width, int(runs[0][0]), width, int(runs[0][-1] - runs[0][0] + 1))

    def pane_with_play_button(self):
        """The movie's pane once its cell shows the play button's disc, the pane read again from
        each look's screen: the frame may lay its panes out again after the open (its bars paint
        after the panes), and a pane read once before then is the old layout's."""
        def shown():
            pixels = self.pixels()
            pane = self.movie_pane(pixels)
            if pane is None:
                return None
            x, y = pane[0] + pane[2] // 2 + 30, pane[1] + pane[3] // 2
            return pane if tuple(int(v) for v in pixels[y, x]) == PLAY_FACE else None
        return wait_for(shown, 60)

    def probes(self, rect):
        """The colour indexes at five points inside the rectangle, 12 pixels in."""
        l, t, r, b = rect
        shot = self.pixels()
        points = [((l + r) // 2, (t + b) // 2), (l + 12, t + 12), (r - 13, t + 12), (l + 12, b - 13), (r - 13, b - 13)]
        return [nearest_colour(shot[y, x]) for x, y in points]

    def shown_colour(self, rect):
        """The colour index every probe agrees on, else None."""
        seen = self.probes(rect)
        return seen[0] if seen[0] is not None and all(s == seen[0] for s in seen) else None

    def button(self, pane, index):
        """The centre of bar button `index` (step back, stop, pause, play, step on, export)."""
        return pane[0] + pane[2] // 2 - (3 - index) * BUTTON + BUTTON // 2, pane[1] + 4 + BUTTON // 2

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")

    def test_the_movie_plays_its_colours_in_order_pauses_and_stops(self):
        p = self.open_study()
        pane = self.pane_with_play_button()
        self.assertIsNotNone(pane, (self.movie_pane(), self.home.output(p)[-3000:]))
        middle = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        face = lambda: tuple(int(v) for v in self.pixels()[middle[1], middle[0] + 30])  # noqa: E731
        rect = placed(pane)
        self.click(*middle)
        # Each colour in turn, a second each: the sequence of colours the probes agree on.
        seen = []

        def next_colours():
            colour = self.shown_colour(rect)
            if colour is not None and (not seen or seen[-1] != colour):
                seen.append(colour)
            return len(seen) >= 3
        self.assertTrue(wait_for(next_colours, 30), (seen, self.probes(rect), self.home.output(p)[-3000:]))
        self.shot("movie-colours")
        self.assertEqual(seen, list(range(seen[0], seen[0] + len(seen))), seen)
        # Pause holds the colour for longer than a colour lasts.
        self.click(*self.button(pane, 2))
        self.assertTrue(wait_for(lambda: self.shown_colour(rect) is not None, 10), self.probes(rect))
        # A colour shown just as the pause was taken may still give way to the next: the held one
        # is the one that stands still for longer than a colour lasts (a second), so that a
        # pause the program takes late is not read from a colour still playing.
        held = wait_still(lambda: self.shown_colour(rect), 10, quiet=1.5)
        self.assertIsNotNone(held, self.probes(rect))
        held = int(held)
        self.assertTrue(stays(lambda: self.shown_colour(rect) == held, 2.5), (held, self.probes(rect)))
        self.shot("movie-paused")
        # Stop: the movie's window goes and the cell shows its play button again.
        self.click(*self.button(pane, 1))
        self.assertTrue(wait_for(lambda: face() == PLAY_FACE, 20), face())
        self.assertTrue(wait_for(lambda: all(c is None for c in self.probes(rect)), 20), self.probes(rect))
        self.shot("movie-stopped")
        # Played again from its start to its end: every colour in its order.
        self.click(*middle)
        seen.clear()
        self.assertTrue(wait_for(lambda: next_colours() and seen[-1] == len(COLOURS) - 1, 30),
                        (seen, self.home.output(p)[-3000:]))
        self.assertEqual(seen, list(range(len(COLOURS))), seen)
        self.close(p)


class H264PlayTest(MoviePlayTest):
    CODEC = H264


class H264BluRayPlayTest(MoviePlayTest):
    CODEC = H264_BD


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: movie_play_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
