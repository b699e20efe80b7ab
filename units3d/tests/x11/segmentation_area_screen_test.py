"""The MPR cells' statistics box area on voxels that are not cubes, in the running program under
Xvfb: for each voxel shape of the table a CT series made at test time (pydicom, dcmmkdir) of one
bright ball 15 mm across in millimetres, centred on the volume's middle, in air. "MPR" is chosen
in the first pane's list and the toolbox preset's seed tool clicks the ball's middle on the axial
cell, then, that seed undone, on the coronal cell (a seed grows the object in the slice it is given
on): each cell's section of the object shows with its statistics box.
Each box's area (the pixels of the cell's slice image counted, times that image's own pixel)
lies within 2 % of numpy's count of the ball's voxels on the volume's slice (axial) or row
(coronal) through the middle times the voxel's face there. The ball is symmetric about the
middle, so either voxel slice beside the plane gives the same count. Skips where the
segmentation screen test skips."""
import os
import re
import shutil
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import segmentation_screen_test as seg  # noqa: E402
from x11kit import ProgramHome, wait_for  # noqa: E402

STATISTICS = re.compile(r"segment statistics (\d+) (\d+) (\S+) (\S+) (\S+)")
SLICES, RADIUS = 40, 15.0
# (pixel width, pixel height, slice spacing) in millimetres, and the images' columns and rows:
# about as wide as high in millimetres, so that the 2D pane shows each whole with room round it.
SHAPES = {"0.8 wide, 0.6 high, 1.5 apart": ((0.8, 0.6, 1.5), (96, 128)),
          "0.6 wide, 0.9 high, 2.0 apart": ((0.6, 0.9, 2.0), (128, 86))}
AXIAL, CORONAL = 0, 1
# The ball's value: the tool's window starts at 150 HU, half-way between the ball and the air
# round it, so that the reslice's smoothed edge leaves the object where a voxel's face ends (the
# region a voxel count stands for).
BALL_HU = 1300.0


def ball(spacing, size):
    """Hounsfield values (slice, row, column) of `size` (columns, rows) images."""
    wide, high, step = spacing
    columns, rows = size
    z, y, x = np.mgrid[0:SLICES, 0:rows, 0:columns].astype(np.float64)
    d = np.sqrt(((x - (columns - 1) / 2.0) * wide) ** 2 + ((y - (rows - 1) / 2.0) * high) ** 2 +
                ((z - (SLICES - 1) / 2.0) * step) ** 2)
    hu = np.where(d <= RADIUS, BALL_HU, -1000.0)
    # A frame round every image, for the pane to find the picture by before the ball's slices.
    hu[:, :2, :] = hu[:, -2:, :] = hu[:, :, :2] = hu[:, :, -2:] = 200.0
    return hu


def expected_areas(spacing, size):
    """numpy's areas in mm² of the ball's sections through the middle: the voxels of the slice
    next to the axial plane times a voxel's width by its height, those of the row next to the
    coronal plane times its width by the slice spacing."""
    wide, high, step = spacing
    inside = ball(spacing, size) == BALL_HU
    return {AXIAL: inside[SLICES // 2].sum() * wide * high, CORONAL: inside[:, size[1] // 2, :].sum() * wide * step}


class SegmentationAreaTest(seg.SegmentationScreenTest):
    # Only this file's case runs here; the helpers are the segmentation test's.
    test_a_seed_on_a_reslice_marks_the_sphere_on_every_cell_through_it = None

    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = seg.screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-segment-area-")
        cls.media = {}
        for k, (name, (spacing, size)) in enumerate(SHAPES.items()):
            medium = seg.write_medium(os.path.join(cls.folder, "shape%d" % k), ball(spacing, size), spacing)
            seg.screens.write_profile(medium, general="<General>" + seg.PRESET + "</General>")
            cls.media[name] = medium
        cls.medium = cls.media[next(iter(SHAPES))]

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def areas(self, p, since=0):
        """The latest area each cell's box shows, by cell, of the statistics after the first
        `since`."""
        return {int(m[0]): float(m[4]) for m in STATISTICS.findall(self.log(p))[since:] if int(m[1]) > 0}

    def test_the_reslices_areas_are_numpys_on_voxels_that_are_not_cubes(self):
        for k, (name, (spacing, size)) in enumerate(SHAPES.items()):
            with self.subTest(voxels=name):
                # Each series in a user's folders of its own: the series share their names.
                if k > 0:
                    self.home.close()
                    self.home = ProgramHome(self.display)
                self.medium = self.media[name]
                self.areas_on_one_series(spacing, size, name)

    def areas_on_one_series(self, spacing, size, name):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertIsNotNone(self.shot_when_bright(cells[AXIAL]), self.log(p)[-3000:])
        # The pane made the active one, so that the toolbox's choice goes to its view.
        left, top, width, height, _ = cells[3]
        self.display.tool("xdotool", "mousemove", str(left + 4), str(top + height - 4), "click", "1")
        self.choose_tool(seg.SEED_BUTTON)
        # The volume's middle: the slices stand from -SLICES / 2 steps, the middle half a step
        # below the origin.
        middle = np.array([0.0, 0.0, -spacing[2] / 2.0])
        want = expected_areas(spacing, size)
        # The seed grows the object in the slice it is given on: the ball's middle seeded on each
        # cell in turn, that cell's box read.
        for kind in (AXIAL, CORONAL):
            # The axial seed undone first: its section crosses the coronal cell as a strip, which
            # a seed there would not grow across.
            if kind == CORONAL:
                self.push(seg.UNDO_BUTTON)
            at = self.screen_point(cells[kind], middle)
            # The tool's window shows green on the ball before the seed.
            self.assertTrue(wait_for(lambda: self.colours_near(*at)[1] > 0.05, 60), self.log(p)[-3000:])
            before = len(STATISTICS.findall(self.log(p)))
            self.display.tool("xdotool", "mousemove", str(at[0]), str(at[1]), "click", "1")
            # The box is drawn again as the region grows and as the other cells' masks follow:
            # its area read once it stands within the bound, or at the wait's end.
            near = lambda: (lambda a: a if a and abs(a / want[kind] - 1.0) <= 0.02 else None)(
                self.areas(p, before).get(kind))
            wait_for(near, 60)
            self.keep("segment-area-%d-%s" % (kind, name.split(",")[0].replace(" ", "-")))
            shown = self.areas(p, before).get(kind)
            self.assertTrue(shown, self.log(p)[-3000:])
            self.assertAlmostEqual(shown / want[kind], 1.0, delta=0.02,
                                   msg="%s, cell %d: the box reads %.2f mm², numpy %.2f" % (name, kind, shown, want[kind]))
        self.close_within(p, 30)


if __name__ == "__main__":
    unittest.main()
