"""The region-copy tool and the failed-image mark in the running program: a CT series of 12 images
made at test time (marks_medium; the seventh cut short) opened from the study list; "Copy region
to clipboard" chosen on the more-tools dialog's "Annotation" page and dragged over the first pane.
The clipboard's picture (xclip) equals the screenshot's region (ImageMagick compare), a drag past
the pane's edge gives only the part inside; the cut image's cell is black with yellow text and a
drag over it changes neither the screen nor the clipboard. PELIDOR_SHOTS=<folder> keeps the
screenshots. Skips when Xvfb, xdotool, xclip, ImageMagick, DCMTK or numpy are missing."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import marks_medium  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, pace, wait_for  # noqa: E402

# "Copy region to clipboard" on the "Annotation" page (rows of 12, 40 pixels apart: the 2D
# view's nine first, then the viewer's; this is the viewer's eighteenth).
COPY_BUTTON = (212, 891)
# The first pane of the default layout on a 1280 x 1024 screen.
PANE = (200, 48, 540, 464)


def band(shot):
    """The rubber band's grey (127, 127, 127)."""
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (np.abs(r - 127) < 2) & (np.abs(g - 127) < 2) & (np.abs(b - 127) < 2)


def yellow(shot):
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 230) & (g > 230) & (b < 40)


class ImageMarksScreenTest(MoreTools, screen.ScreenCase):
    # Annotation tools work only while the views show their annotations.
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        for name in ("import", "convert", "compare", "dcmmkdir", "xdotool", "xclip"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-marks-")
        cls.medium, cls.files = marks_medium.make_medium(cls.folder)
        screen.write_profile(cls.medium, overlay=True)
        cls.renders = {}

    # --- the clipboard and the screen as files

    def clipboard_targets(self):
        return self.display.tool("xclip", "-selection", "clipboard", "-t", "TARGETS", "-o").stdout

    def clipboard_png(self, name):
        path = os.path.join(self.folder, name + ".png")
        self.display.tool("sh", "-c", "xclip -selection clipboard -t image/png -o > '%s'" % path)
        return path

    def png_size(self, path):
        out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout
        return tuple(int(v) for v in out.split()) if out else None

    def screen_region(self, name, left, top, width, height):
        whole = os.path.join(self.folder, name + "-screen.png")
        self.display.tool("import", "-window", "root", whole)
        region = os.path.join(self.folder, name + "-region.png")
        subprocess.run(["convert", whole, "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage", region],
                       check=True)
        return region

    def differing_pixels(self, a, b):
        out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
        text = (out.stderr or out.stdout).strip().split()[0] if (out.stderr or out.stdout).strip() else "inf"
        return float(text)

    def set_clipboard_text(self, text):
        self.display.tool("sh", "-c", "printf %s '" + text + "' | xclip -selection clipboard >/dev/null 2>&1")
        self.assertTrue(wait_for(lambda: self.display.tool("xclip", "-selection", "clipboard", "-o").stdout == text, 10))

    # --- input

    def drag_region(self, start, end, p, steps=4, banded=True):
        """The left button held from start to end, each move waited for on the band's grey near
        the pointer while the pointer is inside the pane (where a band is drawn at all)."""
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for k in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * k // steps
            y = start[1] + (end[1] - start[1]) * k // steps
            self.display.tool("xdotool", "mousemove", str(x), str(y))
            inside = PANE[0] + 4 < x < PANE[0] + PANE[2] - 4 and PANE[1] + 4 < y < PANE[1] + PANE[3] - 4
            if inside and banded:
                pace(lambda: band(self.screen_colour[y - 3:y + 4, x - 3:x + 4]).any(), 10)
        self.display.tool("xdotool", "mouseup", "1")

    # --- the test

    def test_region_copy_and_the_failed_image(self):
        p = self.start_and_open_first_row()
        shown = wait_for(lambda: self.shown_image(self.screen_frame(), PANE), 60)
        self.assertTrue(shown, "no image in the first pane\n" + self.home.output(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), "the loading message stayed")
        self.assertTrue(self.wait_settled(), "the screen never stood still after the study showed")
        self.keep("marks-start")
        self.choose_more_tool(COPY_BUTTON, p)
        self.keep("marks-tool")
        self.check_copy_inside(p)
        self.check_copy_past_the_edge(p)
        self.check_failed_image(p)
        self.close(p)

    def copied(self, before):
        """Waits until the clipboard holds a picture offered after `before` was put there."""
        return wait_for(lambda: "image/png" in self.clipboard_targets() and
                        self.display.tool("xclip", "-selection", "clipboard", "-o").stdout != before, 30)

    def check_copy_inside(self, p):
        self.set_clipboard_text("before-first-copy")
        start, end = (420, 260), (300, 150)  # from the lower right, as the tool allows
        self.drag_region(start, end, p)
        self.keep("marks-dragged")
        self.assertTrue(self.copied("before-first-copy"), "nothing reached the clipboard\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: not band(self.screen_colour[140:270, 290:430]).any(), 30),
                        "the band stayed after the release")
        self.keep("marks-copied")
        clip = self.clipboard_png("inside")
        self.assertEqual(self.png_size(clip), (120, 110))
        region = self.screen_region("inside", 300, 150, 120, 110)
        self.assertEqual(self.differing_pixels(clip, region), 0, "the clipboard's picture differs from the screen")

    def check_copy_past_the_edge(self, p):
        """A drag past the pane's lower edge, between the overlay's texts (the copy holds the
        image alone)."""
        self.set_clipboard_text("before-second-copy")
        bottom = PANE[1] + PANE[3]
        self.drag_region((300, bottom - 50), (380, bottom + 70), p)
        self.assertTrue(self.copied("before-second-copy"), "the second copy reached no clipboard")
        clip = self.clipboard_png("edge")
        self.assertEqual(self.png_size(clip), (80, 50), "not clipped to the pane")
        # The pane's image is the selected one: its outline covers the last rows on screen only.
        rows = 50 - screen.OUTLINE_WIDTH
        region = self.screen_region("edge", 300, bottom - 50, 80, rows)
        above = os.path.join(self.folder, "edge-above-outline.png")
        subprocess.run(["convert", clip, "-crop", "80x%d+0+0" % rows, "+repage", above], check=True)
        self.assertEqual(self.differing_pixels(above, region), 0)
        outline = self.screen_colour[bottom - screen.OUTLINE_WIDTH:bottom, 300:380]
        self.assertTrue(screen.outline_pixels(outline.astype(np.uint8)).all(), "no outline under the copy's last rows")

    def check_failed_image(self, p):
        # Paged by the wheel to the cut image, the seventh.
        x, y = PANE[0] + PANE[2] // 2, PANE[1] + PANE[3] // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y))
        for _ in range(marks_medium.TRUNCATED - 1):
            before = self.screen_grey[PANE[1]:PANE[1] + PANE[3], PANE[0]:PANE[0] + PANE[2]]
            self.display.tool("xdotool", "click", "5")
            wait_for(lambda: not np.array_equal(
                self.screen_grey[PANE[1]:PANE[1] + PANE[3], PANE[0]:PANE[0] + PANE[2]], before), 20)

        def failed_shown():
            part = self.screen_colour[PANE[1] + 4:PANE[1] + PANE[3] - 4, PANE[0] + 4:PANE[0] + PANE[2] - 4]
            black = (part.max(axis=2) < 8).mean()
            return black > 0.9 and yellow(part).sum() > 20
        self.assertTrue(wait_for(failed_shown, 60), "the cut image's cell is not black with yellow text\n" +
                        self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled())
        self.keep("marks-failed")
        self.set_clipboard_text("before-failed-drag")
        before = self.colour_shot()
        self.drag_region((300, 150), (420, 260), p, banded=False)
        # The release has been handled once the program answers the clipboard again.
        self.assertTrue(self.wait_settled())
        self.assertEqual(self.display.tool("xclip", "-selection", "clipboard", "-o").stdout, "before-failed-drag")
        self.assertTrue(np.array_equal(self.colour_shot(), before), "the drag over the failed cell changed the screen")


if __name__ == "__main__":
    unittest.main()
