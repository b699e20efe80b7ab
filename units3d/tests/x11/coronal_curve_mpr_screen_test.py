"""The curved MPR drawn on the coronal cell: on a CT made at test time of a tube of air that runs
up the slices and turns a quarter towards the patient's left (colon_phantom's bent tube), "MPR"
chosen in the pane's list, F pressed over the coronal cell and a stroke dragged along the tube as
that cell shows it, then P and a polyline clicked along it. Each time the green path follows the
mouse on the coronal cell, the samples the unit keeps are numpy's arc-length resample of the path,
one gantry unit apart, and the straightened image appears with one column a sample: its length is
the path's in millimetres within 2 %. On pixels 0.6 mm high and 0.8 mm wide the samples are also
numpy's resample, one column spacing apart, of the path as the cell shows it in millimetres.
Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import shutil
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import volume_units_screen_test as units  # noqa: E402  takes the x11 helpers' folder off the command line
import freehand_mpr_screen_test as freehand  # noqa: E402
import colon_phantom  # noqa: E402
from volume_units_screen_test import phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

CORONAL = 1
TOOL = re.compile(r"units3d tool (.+)")


class CoronalCurveMPRTest(units.VolumeScreenCase):
    # The spacing between columns and between rows of the series made.
    COLUMN, ROW = phantom.PIXEL, None
    near_green = freehand.FreehandMPRTest.near_green
    points = freehand.FreehandMPRTest.points
    last = freehand.FreehandMPRTest.last

    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpeg", "dcmdjpeg", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-coronal-curve-")
        kept = phantom.PIXEL, phantom.ROW_PIXEL
        phantom.PIXEL, phantom.ROW_PIXEL = cls.COLUMN, cls.ROW
        try:
            cls.medium, cls.slices = colon_phantom.make_medium(cls.folder, bent=True)
        finally:
            phantom.PIXEL, phantom.ROW_PIXEL = kept
        screens.write_profile(cls.medium)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def on_screen(self, cell, voxels):
        """Voxel points (column, row, slice) where the cell shows them, in screen pixels."""
        left, top, width, height, plane = cell
        patient = self.patient(voxels)
        scale = width / plane["size"][0] / plane["mm"]
        x = left + width / 2.0 + (patient - plane["centre"]) @ plane["right"] * scale
        y = top + height / 2.0 + (patient - plane["centre"]) @ plane["down"] * scale
        return np.c_[x, y]

    def patient(self, voxels):
        """Voxel points (column, row, slice) in the patient's millimetres, as the files place them."""
        voxels = np.asarray(voxels, dtype=float)
        row = self.ROW or self.COLUMN
        return np.c_[-(colon_phantom.SIZE - 1) / 2.0 * self.COLUMN + voxels[:, 0] * self.COLUMN,
                     -(colon_phantom.SIZE - 1) / 2.0 * row + voxels[:, 1] * row,
                     -colon_phantom.SLICES + phantom.STEP * voxels[:, 2]]

    def kept_path(self, p, before, stroke, end, points=None):
        """The unit's last path once it is the drawing's end: traced after `before` paths, its
        last point where the mouse ended it (end, on the screen) and, with points, that many of
        them; (path, its view pixels, its screen pixels, the geometry), else None. The path is
        traced as it grows (a freehand stroke from its third point, a polyline at each click and
        move), and a loaded machine traces it after any count or still screen a wait reads."""
        path, count = self.points(p, "path")
        geometry = self.last(p, freehand.GEOMETRY)
        if path is None or count <= before or geometry is None or (points is not None and len(path) != points):
            return None
        geometry = np.array(geometry.split(), dtype=float)
        view = freehand.apply(geometry[:16].reshape(4, 4), path)
        on_screen = view[:, :2] - view[0, :2] + np.array(stroke[0], dtype=float)
        return (path, view, on_screen, geometry) if np.abs(on_screen[-1] - end).max() < 0.5 else None

    def check_curve(self, p, before, stroke, what, cell, end, points=None):
        """The path the unit kept after a stroke or clicks that ended at `end` (with points, the
        path's count), its samples and the straightened image."""
        kept = wait_for(lambda: self.kept_path(p, before, stroke, end, points), 60)
        self.assertTrue(kept, what + ": " + self.log(p)[-3000:])
        path, view, on_screen, geometry = kept
        to_view, nvs_to_gcs, gcs_to_rvs = (geometry[16 * k:16 * k + 16].reshape(4, 4) for k in range(3))
        z0, z1 = geometry[48:50]
        np.testing.assert_allclose(view[:, 2], 0.0, atol=1e-6)
        self.assertGreaterEqual(len(path), 3)
        # Drawn on the coronal cell where the mouse went.
        along = [(int(round(a[0] + (b[0] - a[0]) * t)), int(round(a[1] + (b[1] - a[1]) * t)))
                 for a, b in zip(on_screen, on_screen[1:]) for t in (0.0, 0.5)]
        self.assertTrue(wait_for(lambda: self.near_green(freehand.green(self.colour_shot()), along) > 0.9),
                        what + ": the green path does not follow the mouse")
        expected = freehand.predicted_samples(view[:, :2], to_view, nvs_to_gcs, gcs_to_rvs, z0, z1)
        # The ended path's samples come after its points: until then the last set may be one
        # traced while the path still grew.
        traced = wait_for(lambda: (lambda s: [s] if s is not None and s.shape == expected.shape else None)(
            self.points(p, "samples")[0]))
        self.assertTrue(traced, (self.points(p, "samples")[0], expected.shape))
        samples = traced[0]
        np.testing.assert_allclose(samples, expected, atol=1e-6)
        # The straightened image: a column a sample, as long as the path in millimetres.
        found = wait_for(lambda: next((c for c in reversed(freehand.CURVED.findall(self.log(p)))
                                       if int(c[0]) == len(samples)), None))
        self.assertTrue(found, self.log(p)[-3000:])
        columns = int(found[0])
        self.assertEqual(columns, len(samples))
        # The path in the patient's millimetres where the cell shows it: a screen pixel (its
        # centre) is the plane's centre moved along its right and down.
        left, top, width, height, plane = cell
        scale = width / plane["size"][0] / plane["mm"]
        mm = plane["centre"] + np.outer(on_screen[:, 0] - left - width / 2.0 + 0.5, plane["right"]) / scale + \
            np.outer(on_screen[:, 1] - top - height / 2.0 + 0.5, plane["down"]) / scale
        length = np.linalg.norm(np.diff(mm, axis=0), axis=1).sum()
        self.assertLess(abs((columns - 1) * self.COLUMN - length), 0.02 * length + self.COLUMN, (columns, length))
        # The samples across the cell's plane: numpy's resample of that path one column spacing
        # apart (along the depth they lie at the volume's front).
        walked = np.r_[0.0, np.cumsum(np.linalg.norm(np.diff(mm, axis=0), axis=1))]
        at = np.arange(len(samples)) * self.COLUMN
        inplane = np.c_[plane["right"], plane["down"]]
        resampled = np.c_[[np.interp(at, walked, mm @ inplane[:, k]) for k in range(2)]].T
        ours = self.patient(samples) @ inplane
        np.testing.assert_allclose(ours, resampled, atol=0.05, err_msg=what)
        # Down the straightened image the volume's depth through the cell, its rows
        # (SIZE - 1) row spacings deep, a row a column's spacing: all the samples lie on its front.
        rows = int(found[1])
        depth = (colon_phantom.SIZE - 1) * (self.ROW or self.COLUMN)
        self.assertLess(abs(rows * self.COLUMN - depth), 1.5 * self.COLUMN, (rows, depth))
        self.assertLess(np.ptp(samples[:, 1]), 1e-6)
        self.assertLess(min(abs(samples[0, 1]), abs(samples[0, 1] - colon_phantom.SIZE + 1)), 1e-6)
        return samples

    def test_freehand_and_polyline_paths_on_the_coronal_cell_give_their_straightened_images(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        coronal = cells[CORONAL]
        left, top, width, height, _ = coronal
        axis = colon_phantom.bent_axis()
        dense = np.array([a + (b - a) * t for a, b in zip(axis, axis[1:]) for t in np.linspace(0, 1, 4)[:-1]] + [axis[-1]])
        shown = self.on_screen(coronal, dense)
        inside = (shown[:, 0] > left + 3) & (shown[:, 0] < left + width - 3) & \
                 (shown[:, 1] > top + 3) & (shown[:, 1] < top + height - 3)
        self.assertGreater(inside.sum(), 10, shown)
        stroke = [(int(round(x)), int(round(y))) for x, y in shown[inside]]
        # A move every few pixels, none repeated.
        stroke = [q for k, q in enumerate(stroke) if k == 0 or np.abs(np.subtract(q, stroke[k - 1])).max() >= 3]

        # Freehand: F over the coronal cell and a drag along the tube.
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        self.key("f")
        self.assertTrue(wait_for(lambda: "10503" in freehand.ACTION.findall(self.log(p))), self.log(p)[-3000:])
        before = self.points(p, "path")[1]
        self.display.tool("xdotool", "mousemove", str(stroke[0][0]), str(stroke[0][1]), "mousedown", "1")
        for x, y in stroke[1:]:
            self.display.tool("xdotool", "mousemove", str(x), str(y))
            # Each move drawn before the next: a loaded machine takes the moves queued meanwhile
            # as one, and a stroke left with two points is no path.
            wait_for(lambda: self.screen_mask(freehand.green, False)[y - 3:y + 4, x - 3:x + 4].any(), 10)
        self.display.tool("xdotool", "mouseup", "1")
        self.check_curve(p, before, stroke, "freehand", coronal, stroke[-1])
        self.keep("coronal-freehand")

        # Polyline: P, left clicks at the tube's bends along the coronal cell, a right click ends it.
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        self.key("p")
        self.assertTrue(wait_for(lambda: (TOOL.findall(self.log(p)) or [""])[-1].strip() == "Polyline curved MPR"),
                        self.log(p)[-3000:])
        corners = self.on_screen(coronal, axis[[0, 8, 16, 24, 31, 32]])
        clicks = [(int(round(x)), int(round(y))) for x, y in corners
                  if left + 3 < x < left + width - 3 and top + 3 < y < top + height - 3]
        self.assertGreaterEqual(len(clicks), 4, corners)
        for x, y in clicks[:-1]:
            self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        before = self.points(p, "path")[1]
        self.display.tool("xdotool", "mousemove", str(clicks[-1][0]), str(clicks[-1][1]), "click", "3")
        samples = self.check_curve(p, before, clicks, "polyline", coronal, clicks[-2], len(clicks) - 1)
        self.assertEqual(len(self.points(p, "path")[0]), len(clicks) - 1)
        self.assertGreater(len(samples), 3)
        self.keep("coronal-polyline")
        self.close_within(p, 60)


class CoronalCurveMPRNonSquareTest(CoronalCurveMPRTest):
    COLUMN, ROW = 0.8, 0.6


if __name__ == "__main__":
    unittest.main()
