"""Key marks in 2D cells on screen: the CT study made at test time with a key object selection of
two of its images and an MPEG-2 movie, opened from the study list. The documents pass dciodvfy;
with the medium's key map giving K to the key-image action, K marks the current image with the
red key at the cell's top centre, where the cell's width puts it, and takes it away again."""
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
from x11kit import XDisplay, wait_for  # noqa: E402

import key_movie_medium  # noqa: E402

KEY_MAP = '<General><ui_map><key_map module_id="2D" key_code="75" action_id="40081"/></ui_map></General>'
GREEN, RED = (0, 255, 0), (200, 0, 0)  # the first key, the mirrored second


def colour_box(shot, area, colour):
    """The bounding box (left, top, right, bottom) in screen pixels of `colour` inside area."""
    left, top, width, height = area
    part = shot[top:top + height, left:left + width]
    ys, xs = np.nonzero(np.all(part == np.array(colour, dtype=np.uint8), axis=2))
    if len(xs) == 0:
        return None
    return left + int(xs.min()), top + int(ys.min()), left + int(xs.max()), top + int(ys.max())


class KeyMovieTest(ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dump2dcm", "dcmmkdir", "dcmj2pnm", "ffmpeg", "ffprobe", "dciodvfy"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-keys-")
        cls.medium, cls.files, cls.ko, cls.movie = key_movie_medium.make_medium(cls.folder)
        cls.renders = {}

    def pixels(self):
        return self.display.root_pixels()

    def shot(self, name):
        if screens.SHOTS:
            self.display.tool("import", "-window", "root", os.path.join(screens.SHOTS, name + ".png"))

    def test_documents_pass_dciodvfy(self):
        for path in (self.ko, self.movie):
            run = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
            errors = [line for line in (run.stdout + run.stderr).splitlines() if line.startswith("Error")]
            self.assertEqual(errors, [], path)

    def keys_in(self, pane):
        """The green and red keys' boxes in the top tenth of the pane."""
        shot = self.pixels()
        band = (pane[0], pane[1], pane[2], max(40, pane[3] // 10))
        return colour_box(shot, band, GREEN), colour_box(shot, band, RED)

    def test_k_marks_the_current_image_with_the_key_at_the_cell_top_centre(self):
        screens.write_profile(self.medium, general=KEY_MAP)
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p))
        self.assertEqual(self.keys_in(pane), (None, None))
        # K marks the image for the user's own selection: the mirrored key right of the centre.
        self.display.tool("xdotool", "key", "k")
        red = wait_for(lambda: self.keys_in(pane)[1], 20)
        self.shot("key-pressed")
        self.assertIsNotNone(red, self.home.output(p)[-3000:])
        # The cell is the pane: key size int(W / 40 + 1), h = max(5, size - 3), the mirrored key
        # centred int(2.5 h) right of the middle and h below the top, 2 h wide with its bow's pen
        # half out on the left.
        h = max(5, int(pane[2] / 40 + 1) - 3)
        cx, cy = pane[0] + pane[2] // 2 + int(2.5 * h), pane[1] + h
        f = int(2 * h * 0.15)
        want = (cx - h - f // 2, cy - h // 3 - f // 2, cx + h - 1, cy - h // 2 + h - 1)
        self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(red, want)), (red, want))
        self.assertIsNone(self.keys_in(pane)[0])
        self.display.tool("xdotool", "key", "k")
        self.assertTrue(wait_for(lambda: self.keys_in(pane)[1] is None, 20))
        self.close(p)

if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: key_movie_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
