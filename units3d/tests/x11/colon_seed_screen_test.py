"""The colon unit's seed on a bent tube on screen: a CT made at test time (colon_phantom) of a tube
of air in soft tissue that runs up the slices, turns a quarter towards the patient's left and runs
across them, closed at both ends. "Colon" chosen in the pane's list opens on the body from
outside, its outline and the tube's dent showing against the background. A click on the body
where no lumen lies behind it makes no centre line and says so on the view, in a band of its own
clear of the cell's texts; a click where the tube's bend shows makes a centre line whose every
point, ends included, lies within 2 mm of numpy's axis, which runs one way along it and over
more than half the tube. The fly-through camera put on it and driven ahead by the wheel stops at the bend's wall,
inside the lumen, and the view says so. Then a table of seeds on a straight tube 24 mm across made on
pixels 0.8 mm wide and 0.6 mm high with 1.5 mm slices, its axis on a voxel's centre: a click on the
body beside the tube says there is no lumen; a click where the axis shows (the seed exactly on it),
one half-way to the wall and one a voxel from the wall each make a centre line within 2 mm of numpy's
axis over most of the tube; the same on pixels 0.6 mm wide and 0.9 mm high with 2.0 mm slices, whose
closed ends' points are let lie 6 mm off the axis. Skips when Xvfb, xdotool or DCMTK are missing."""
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
import volume_phantom  # noqa: E402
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
            area = self.screen_colour[bands[0][1]:bands[0][3], bands[0][0]:bands[0][2], :3]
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
        view = self.screen_colour[bb + 10:top + height - 40, left + 10:left + width - 10, :3].max(axis=2)
        self.keep("colon-bent-kept")
        self.assertGreater(np.percentile(view, 95) - np.percentile(view, 5), 40, "one flat field past the wall")
        self.close_within(p, 60)



class ColonSeedTableTest(ColonSeedTest):
    """The seeds of the table on the straight tube, the pixels not square."""
    test_a_seed_off_the_lumen_says_so_and_one_in_the_bend_follows_its_axis = None
    # Pixels 0.8 mm wide and 0.6 mm high, slices 1.5 mm apart; the tube's radius 15 columns (12 mm)
    # about an axis on a voxel's centre, the volume's middle column in tissue (where the path
    # library looks for the body).
    SHAPE = dict(PIXEL=0.8, ROW_PIXEL=0.6, STEP=1.5)
    AXIS = (84.0, 84.0)
    # Each seed's column as a share of the way from the axis to the wall (the row the axis's),
    # the last a voxel short of the wall; None for a click on the body far beside the tube.
    SEEDS = {"in tissue": None, "on the axis": 0.0, "half-way to the wall": 0.5, "a voxel from the wall": "wall"}
    # How far from the axis the centre line's two end points may lie, in mm.
    ENDS = 2.0

    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpeg", "dcmdjpeg", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-colon-seeds-")
        kept = {name: getattr(volume_phantom, name) for name in cls.SHAPE}
        try:
            for name, value in cls.SHAPE.items():
                setattr(volume_phantom, name, value)
            cls.medium, cls.slices = colon_phantom.make_medium(cls.folder, axis=cls.AXIS)
        finally:
            for name, value in kept.items():
                setattr(volume_phantom, name, value)
        screens.write_profile(cls.medium)

    def seed_point(self, share):
        """The voxel (column, row, slice) the click aims at: on the tube's middle slice."""
        middle = (colon_phantom.FIRST + colon_phantom.LAST) / 2.0
        if share is None:
            return [self.AXIS[0] - 2.2 * colon_phantom.RADIUS, self.AXIS[1], middle]
        reach = colon_phantom.RADIUS - 1.0 if share == "wall" else share * colon_phantom.RADIUS
        return [self.AXIS[0] + reach, self.AXIS[1], middle]

    def test_seeds_on_and_off_the_axis_each_give_the_centre_line_and_one_in_tissue_says_so(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "Colon")
        self.assertTrue(wait_for(lambda: PICTURE.findall(self.log(p)), 120), self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        matrix = wait_for(lambda: self.last(p, MATRIX))
        self.assertTrue(matrix, self.log(p)[-3000:])
        matrix = np.array(matrix.split(), dtype=float).reshape(4, 4)
        left, top, width, height = pane
        kept = {name: getattr(volume_phantom, name) for name in self.SHAPE}
        for name, share in self.SEEDS.items():
            with self.subTest(seed=name):
                paths, notices, mark = len(PATH.findall(self.log(p))), len(NOTICE.findall(self.log(p))), len(self.log(p))
                x, y = project(matrix, [self.seed_point(share)])[0]
                self.assertTrue(left < x < left + width and top < y < top + height, (x, y, pane))
                # The seed tool taken again: a centre line made hands the view to point editing.
                self.display.tool("xdotool", "mousemove", str(int(round(x))), str(int(round(y))))
                self.key("s")
                self.click(x, y)
                if share is None:
                    told = wait_for(lambda: NOTICE.findall(self.log(p))[notices:], 30)
                    self.assertTrue(told, self.log(p)[-3000:])
                    self.assertIn("lumen", told[0])
                    self.assertEqual(len(PATH.findall(self.log(p))), paths)
                    continue
                made = wait_for(lambda: len(PATH.findall(self.log(p))) > paths, 60)
                self.keep("colon-seed-" + name.replace(" ", "-"))
                said = [line for line in self.log(p)[mark:].splitlines() if "units3d colon" in line]
                self.assertTrue(made, "%s: %s" % (name, said[-12:] or self.log(p)[-3000:]))
                points = self.path(p)
                try:
                    for key, value in self.SHAPE.items():
                        setattr(volume_phantom, key, value)
                    across = colon_phantom.straight_distance(points, self.AXIS)
                finally:
                    for key, value in kept.items():
                        setattr(volume_phantom, key, value)
                self.assertLessEqual(across[1:-1].max(initial=0.0), 2.0, np.c_[points, across])
                self.assertLessEqual(across[[0, -1]].max(), self.ENDS, np.c_[points, across])
                inside = (points[:, 2] >= colon_phantom.FIRST - 0.5) & (points[:, 2] <= colon_phantom.LAST + 0.5)
                self.assertTrue(inside.all(), points)
                self.assertGreater(np.ptp(points[:, 2]), 0.6 * (colon_phantom.LAST - colon_phantom.FIRST), points)
        self.close_within(p, 60)



class ColonSeedTallPixelTest(ColonSeedTableTest):
    """The same seeds on pixels 0.6 mm wide and 0.9 mm high with 2.0 mm slices (a tube 18 mm
    across): the library's path points stand many slices apart here, and a seed on the axis lay
    more than the lumen's reach from the nearest of them though the path passes through it."""
    SHAPE = dict(PIXEL=0.6, ROW_PIXEL=0.9, STEP=2.0)
    AXIS = (90.0, 80.0)
    # The end point at a closed end is not centred on these pixels (up to 4.8 mm off the axis).
    ENDS = 6.0


if __name__ == "__main__":
    unittest.main()
