"""Key marks and the movie player in 2D cells on screen: the CT study made at test time with a key
object selection of two of its images and an MPEG-2 movie, opened from the study list. The
documents pass dciodvfy; the selection's cells and the key images in their own series show the
green key where the cell's width puts it; with the medium's key map giving K to the key-image
action, K marks the current image with the red key and takes it away again, beside the green
one on a key image. The movie's cell
shows the play button; a click plays it, the slider's range is ffprobe's length rounded, its
grip moves each second, and stop brings it back to 0."""
import os
import re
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
PLAY_FACE = (215, 215, 225)  # the middle play button's disc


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
        for name in ("import", "dcmmkdir", "dcmj2pnm", "ffmpeg", "ffprobe", "dciodvfy"):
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

    def pane_grid(self):
        """The four panes (2 x 2) of the first monitor: rows from the black runs just right of
        the frame's bars, where no overlay text lies."""
        shot = self.pixels()
        column = shot[:, screens.FRAME_BARS_WIDTH + 5]
        # The selected image's outline lies over its cell's edge: part of the pane.
        ys = np.nonzero((column.max(axis=1) < 4) | screens.outline_pixels(column))[0]
        runs = [r for r in np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1) if len(r) > 20][:2]
        width = (shot.shape[1] - screens.FRAME_BARS_WIDTH) // 2
        return [(screens.FRAME_BARS_WIDTH + c * width, int(run[0]), width, int(run[-1] - run[0] + 1))
                for run in runs for c in range(2)]

    def laid_out_grid(self):
        """The four panes once both rows are laid out: before the lower row's bar is painted the
        two rows read as one tall pane each side."""
        grid = wait_for(lambda: (lambda found: found if len(found) == 4 else None)(self.pane_grid()), 60)
        self.assertIsNotNone(grid, "the panes never showed two rows: %s" % (self.pane_grid(),))
        return grid

    @staticmethod
    def first_key_box(pane):
        """Where the (not mirrored) first key of a cell of the pane's size lies: centred
        int(2.5 h) left of the middle and h below the top, 2 h wide, its bow's pen reaching
        above the teeth's top."""
        h = max(5, int(pane[2] / 40 + 1) - 3)
        cx, cy = pane[0] + pane[2] // 2 - int(2.5 * h), pane[1] + h
        f = int(2 * h * 0.15)
        return (cx - h, cy - h // 3 - f // 2, cx + h - 1, cy - h // 2 + h - 1)

    def assert_box_near(self, box, want, p):
        self.assertIsNotNone(box, self.home.output(p)[-3000:])
        self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(box, want)), (box, want))

    def test_key_object_cells_and_the_key_images_show_the_green_key(self):
        screens.write_profile(self.medium, general=KEY_MAP)
        p = self.open_study()
        grid = self.laid_out_grid()
        ct, ko = grid[0], grid[2]
        # The selection's pane (series 90) shows its first image, a copy of CT image 2.
        green = wait_for(lambda: self.keys_in(ko)[0], 60)
        self.shot("key-object-series")
        self.assert_box_near(green, self.first_key_box(ko), p)
        self.assertIsNone(self.keys_in(ko)[1])
        # In the CT series, image 1 is no key image; the wheel brings image 2, which is.
        self.assertTrue(self.wait_for_image(ct, 1, 1) is not None)
        self.assertEqual(self.keys_in(ct), (None, None))
        self.display.tool("xdotool", "mousemove", str(ct[0] + ct[2] // 2), str(ct[1] + ct[3] // 2), "click", "5")
        self.assertTrue(self.wait_for_image(ct, 1, 2) is not None, self.home.output(p)[-3000:])
        self.assert_box_near(wait_for(lambda: self.keys_in(ct)[0], 20), self.first_key_box(ct), p)
        # K on the key image adds the user's own mark beside the archive's, and takes it away.
        self.display.tool("xdotool", "click", "1", "key", "k")
        self.assertIsNotNone(wait_for(lambda: self.keys_in(ct)[1], 20), self.home.output(p)[-3000:])
        self.assertIsNotNone(self.keys_in(ct)[0])
        self.shot("key-image-marked")
        self.display.tool("xdotool", "key", "k")
        self.assertTrue(wait_for(lambda: self.keys_in(ct)[1] is None, 20))
        self.assertIsNotNone(self.keys_in(ct)[0])
        self.close(p)

    def grip_labels(self, pane):
        """The x extents of the slider's light label boxes (its 0, its end and the grip's value)
        in the band right of the movie's buttons."""
        shot = self.pixels().astype(int)
        x0, x1 = pane[0] + pane[2] // 2 + 3 * 20, pane[0] + pane[2]
        band = shot[pane[1] + 2:pane[1] + 30, x0:x1]
        light = (band[:, :, 0] == 255) & (band[:, :, 1] >= 200) & (band[:, :, 2] >= 130) & (band[:, :, 2] <= 200)
        xs = np.nonzero(light.any(axis=0))[0]
        if len(xs) == 0:
            return []
        return [(x0 + int(r[0]), x0 + int(r[-1])) for r in np.split(xs, np.nonzero(np.diff(xs) > 2)[0] + 1)]

    def test_the_movie_plays_from_its_play_button_with_the_slider_and_stops_at_0(self):
        p = self.open_study()
        movie = self.laid_out_grid()[1]
        middle = (movie[0] + movie[2] // 2, movie[1] + movie[3] // 2)
        face = lambda: tuple(int(v) for v in self.pixels()[middle[1], middle[0] + 30])
        self.assertTrue(wait_for(lambda: face() == PLAY_FACE, 60), (face(), self.home.output(p)[-3000:]))
        self.shot("movie-closed")
        # Six buttons of 20 pixels in a row centred at the top of the cell, 4 pixels down.
        shot = self.pixels()
        for i in range(6):
            x, y = movie[0] + movie[2] // 2 - (3 - i) * 20, movie[1] + 4
            self.assertEqual(tuple(int(v) for v in shot[y + 1, x + 1]), (108, 111, 133), i)
            self.assertEqual(tuple(int(v) for v in shot[y + 18, x + 18]), (108, 111, 133), i)
        self.assertNotEqual(tuple(int(v) for v in shot[movie[1] + 2, movie[0] + movie[2] // 2 - 59]), (108, 111, 133))
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1]), "click", "1")
        probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                self.movie], capture_output=True, text=True)
        seconds = round(float(probe.stdout.strip()))
        # The slider made before the movie is open has no range yet; the open movie sets it.
        ranged = wait_for(lambda: [int(r) for r in re.findall(r"slider range 0 - (\d+)", self.home.output(p))
                                   if int(r) > 0], 20)
        self.assertTrue(ranged, self.home.output(p)[-3000:])
        self.assertEqual(ranged[-1], seconds)
        self.assertTrue(wait_for(lambda: face() != PLAY_FACE, 20))
        # The grip's label leaves the slider's 0 and moves towards its end, a step a second.
        seen = []
        ends = []

        def moved_enough():
            labels = self.grip_labels(movie)
            if len(labels) == 3:
                ends[:] = [labels[0], labels[2]]
                if not seen or labels[1] != seen[-1]:
                    seen.append(labels[1])
            return len(seen) >= 4
        self.assertTrue(wait_for(moved_enough, 20), (seen, self.grip_labels(movie)))
        self.shot("movie-playing")
        lefts = [left for left, _ in seen]
        self.assertEqual(lefts, sorted(lefts), seen)
        step = (ends[1][0] - ends[0][0]) / seconds  # pixels a second along the slider
        for a, b in zip(lefts, lefts[1:]):
            self.assertLessEqual(b - a, 2 * step + 3, (seen, ends))
        # Stop: the grip back on the 0 and the play button again.
        stop = (movie[0] + movie[2] // 2 - 2 * 20 + 10, movie[1] + 4 + 10)
        self.display.tool("xdotool", "mousemove", str(stop[0]), str(stop[1]), "click", "1")

        def at_zero():
            labels = self.grip_labels(movie)
            return len(labels) == 2 and abs(labels[0][0] - ends[0][0]) <= 1 and labels[1] == ends[1]
        self.assertTrue(wait_for(at_zero, 20), (self.grip_labels(movie), ends))
        self.assertTrue(wait_for(lambda: face() == PLAY_FACE, 20))
        self.shot("movie-stopped")
        self.close(p)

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
