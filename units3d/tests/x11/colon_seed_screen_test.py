"""The colon unit's seed on a bent tube on screen: a CT made at test time (colon_phantom) of a tube
of air in soft tissue that runs up the slices, turns a quarter towards the patient's left and runs
across them, closed at both ends. "Colon" chosen in the pane's list opens on the body from
outside, its outline and the tube's dent showing against the background. A click on the body
where no lumen lies behind it makes no centre line and says so on the view, in a band of its own
clear of the cell's texts; a click where the tube's bend shows makes a centre line whose every
point, ends included, lies within 2 mm of numpy's axis, which runs one way along it and over
more than half the tube. The fly-through camera put on it and driven ahead by the wheel stops at the bend's wall,
inside the lumen, and the view says so. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import shutil
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from volume_units_screen_test import PICTURE, VolumeScreenCase, screens  # noqa: E402
from colon_centreline_screen_test import MATRIX, PATH, project  # noqa: E402
import colon_phantom  # noqa: E402
from x11kit import wait_for, wait_showing  # noqa: E402

NOTICE = re.compile(r"units3d colon notice (No .+)")
KEPT = "units3d camera kept in the lumen"
BAND = re.compile(r"units3d notice drawn (-?\d+) (-?\d+) (-?\d+) (-?\d+)")


class ColonSeedTest(VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpeg", "dcmdjpeg", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-colon-bent-")
        cls.medium, cls.slices = colon_phantom.make_medium(cls.folder, bent=True)
        screens.write_profile(cls.medium)

    def last(self, p, pattern):
        found = pattern.findall(self.log(p))
        return found[-1] if found else None

    def path(self, p):
        found = self.last(p, PATH)
        if not found:
            return None
        return np.array(found[2].split(), dtype=float).reshape(int(found[1]), 3)

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", str(int(round(x))), str(int(round(y))), "click", "1")

    def test_a_seed_off_the_lumen_says_so_and_one_in_the_bend_follows_its_axis(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "Colon")
        self.assertTrue(wait_for(lambda: PICTURE.findall(self.log(p)), 120), self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        matrix = wait_for(lambda: self.last(p, MATRIX))
        self.assertTrue(matrix, self.log(p)[-3000:])
        matrix = np.array(matrix.split(), dtype=float).reshape(4, 4)
        left, top, width, height = pane
        self.keep("colon-bent-opened")

        # Opened from outside: the body stands in the view with background round it, so the
        # user sees where the volume lies before seeding.
        body = [[c, r, s] for c in (8.0, 119.0) for r in (16.0, 111.0) for s in (0.0, colon_phantom.SLICES - 1.0)]
        corners = project(matrix, body)
        self.assertTrue(((corners[:, 0] > left) & (corners[:, 0] < left + width) &
                         (corners[:, 1] > top) & (corners[:, 1] < top + height)).any(), corners)
        # The log tells of a picture when the renderer hands it over; the pane paints it after
        # that, and a loaded machine read the pane still showing its background. What is read is
        # the picture once it shows and has stood still.
        def spread(view):
            return np.percentile(view, 95) - np.percentile(view, 5)
        inner = (slice(top + 30, top + height - 30), slice(left + 30, left + width - 30))
        view = wait_showing(lambda: self.display.root_pixels()[inner].max(axis=2), lambda v: spread(v) > 60,
                            settled=True)
        self.assertIsNotNone(view, "the view is one flat field: spread %d" % spread(
            self.display.root_pixels()[inner].max(axis=2)))

        # A click on the body far from the tube: no lumen behind it, and the view says so.
        self.assertFalse(NOTICE.findall(self.log(p)))
        x, y = project(matrix, [[104.0, 74.5, 8.0]])[0]
        self.assertTrue(left < x < left + width and top < y < top + height, (x, y, pane))
        self.click(x, y)
        told = wait_for(lambda: self.last(p, NOTICE), 30)
        self.assertTrue(told, self.log(p)[-3000:])
        self.assertIn("lumen", told)
        self.assertIsNone(self.path(p))
        band = wait_for(lambda: self.last(p, BAND), 30)
        self.assertTrue(band, self.log(p)[-3000:])
        # The view's own pixels: the pane's from its corner.
        bl, bt, br, bb = (int(v) + o for v, o in zip(band, (left, top, left, top)))
        bands = [(bl, bt, br, bb)]

        def shown():
            area = self.colour_shot()[bands[0][1]:bands[0][3], bands[0][0]:bands[0][2], :3]
            ground = (np.abs(area - [64, 0, 0]).max(axis=2) < 24).mean()
            letters = ((area[..., 0] > 200) & (area[..., 1] > 200) & (area[..., 2] < 200)).mean()
            return ground > 0.5 and letters > 0.01
        notice_shown = wait_for(shown, 30)
        self.keep("colon-bent-notice")
        self.assertTrue(notice_shown, "the notice is not on the screen %s" % (band,))
        # The band clears the cell's corner texts: it lies in the middle third across the top.
        self.assertGreaterEqual(bl, left + width // 6 - 1)
        self.assertLessEqual(br, left + width - width // 6 + 1)
        self.keep("colon-bent-notice")

        # A click where the middle of the bend shows: the centre line follows the axis to its ends.
        axis = colon_phantom.bent_axis()
        x, y = project(matrix, [axis[len(axis) // 2]])[0]
        self.click(x, y)
        found = wait_for(lambda: (lambda q: [q] if q is not None else None)(self.path(p)), 60)
        self.assertTrue(found, self.log(p)[-3000:])
        points = found[0]
        across, along = colon_phantom.bent_distance(points)
        self.assertLessEqual(across.max(), 2.0, np.c_[points, across])
        total = colon_phantom.bent_distance(axis[-1:])[1][0]
        self.assertGreater(np.ptp(along), 0.5 * total, (along, total))
        # One way along it: no hook at an end turns back.
        steps = np.diff(along)
        self.assertTrue((steps > 0).all() or (steps < 0).all(), along)
        self.keep("colon-bent-path")

        # The fly-through camera put on the path, then the wheel takes it ahead down the tube: at
        # the wall of the bend it stops inside and the view says so, still a view of the lumen.
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        self.key("Up")
        self.assertTrue(wait_for(lambda: "units3d colon camera" in self.log(p), 30), self.log(p)[-3000:])
        for _ in range(40):
            self.display.tool("xdotool", "click", "4")
            if KEPT in self.log(p):
                break
        self.assertTrue(wait_for(lambda: KEPT in self.log(p), 30), "the camera left the lumen: " + self.log(p)[-3000:])
        band = wait_for(lambda: self.last(p, BAND), 30)
        bl, bt, br, bb = (int(v) + o for v, o in zip(band, (left, top, left, top)))
        bands[0] = (bl, bt, br, bb)
        self.assertTrue(wait_for(shown, 30), "the camera's notice is not on the screen")
        self.assertTrue(self.wait_settled())
        view = self.colour_shot()[bb + 10:top + height - 40, left + 10:left + width - 10, :3].max(axis=2)
        self.keep("colon-bent-kept")
        self.assertGreater(np.percentile(view, 95) - np.percentile(view, 5), 40, "one flat field past the wall")
        self.close_within(p, 60)


if __name__ == "__main__":
    unittest.main()
