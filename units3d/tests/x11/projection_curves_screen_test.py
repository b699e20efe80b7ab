"""The curved MPR tools on the MIP unit, on screen: a study of four copies of the CT series made
at test time (same frame of reference and geometry), "MPR" chosen in the first pane and "MIP" in
the second and third; the fourth stays 2D, and the toolbox's 3D group shows only while the active
pane shows a 3D unit. F over the third pane chooses the freehand tool there only: a drag over the
second pane still turns its projection and lays no path, while a stroke over the third lays the
green path. The MPR unit shown in the first pane receives the samples, numpy's arc-length
resample of the stroke through the inverse of the projection's matrix and the volume's converter,
and its fourth cell shows the curved image, whose pixels equal scipy's samples of the volume along
the depth axis at each sample, as the cell's smooth scaling shows them; turning the projection
then clears the path. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from scipy.ndimage import map_coordinates

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The volume units' case takes the x11 helpers' folder off the command line.
import volume_units_screen_test as units  # noqa: E402
import freehand_mpr_screen_test as freehand  # noqa: E402
import volume_tools_screen_test as tools  # noqa: E402
from volume_units_screen_test import phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

GEOMETRY = re.compile(r"units3d freehand geometry MIP@(-?\d+),(-?\d+) " + freehand.NUMBER)
CURVED = re.compile(r"units3d curved image (\d+) (\d+) (-?\d+) (-?\d+) (\d+) (\d+)")
ACTION = re.compile(r"units3d action (\d+)")
AXIS = re.compile(r"units3d freehand axis 2 0" + r" (-?[\d.e+-]+)" * 6)
SERIES = 4
EMPTIED = re.compile(r"units3d freehand samples 0 0")


def make_medium(root):
    """The phantom written as four series of one study: the first compressed slice by slice,
    the others copies of its files under their own series and instance UIDs (the compressed
    pixels as they are)."""
    import pydicom
    medium = os.path.join(root, "medium")
    hu = phantom.phantom()
    o = phantom.origin()
    names = []
    for series in range(1, SERIES + 1):
        folder = os.path.join(medium, "DICOM", "S%d" % series)
        os.makedirs(folder)
        for k in range(phantom.SLICES):
            path = os.path.join(folder, "I%d" % (k + 1))
            if series == 1:
                phantom.write_slice(path, hu[k], (o, o, -phantom.SLICES + phantom.STEP * k), k + 1, series)
            else:
                ds = pydicom.dcmread(os.path.join(medium, "DICOM", "S1", "I%d" % (k + 1)))
                ds.file_meta.MediaStorageSOPInstanceUID = f"{phantom.ROOT}.3.1.{series}.{k + 1}"
                ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
                ds.SeriesInstanceUID = f"{phantom.ROOT}.2.1.{series}"
                ds.SeriesDescription = f"SERIES {series}"
                ds.SeriesNumber = series
                ds.save_as(path)
            names.append(os.path.relpath(path, medium))
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, hu


class ProjectionCurvesTest(units.VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpeg", "dcmmkdir"):
            if not units.shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-projection-curves-")
        cls.medium, cls.hu = make_medium(cls.folder)
        screens.write_profile(cls.medium)

    def unit_cells(self, p, unit, pane):
        """The placements the unit traced inside the pane, oldest first."""
        left, top, width, height = pane
        found = []
        for m in units.CELL.findall(self.log(p)):
            x, y = int(m[2]), int(m[3])
            if m[0] == unit and left <= x < left + width and top <= y < top + height:
                v = [float(n) for n in m[6:16]]
                found.append((int(m[1]), (x, y, int(m[4]), int(m[5])), np.array(v)))
        return found

    def last_group_height(self):
        """The height of the toolbox's last group of buttons down the band's left edge: the 3D
        group's five rows."""
        column = self.screen_colour[:tools.GROUPS_END, 6]
        plain = np.zeros(len(column), dtype=bool)
        for colour in tools.BAND:
            plain |= np.all(column == np.array(colour, dtype=float), axis=1)
        ys = np.nonzero(~plain[180:])[0] + 180
        runs = np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1)
        return int(runs[-1][-1]) + 1 - int(runs[-1][0])

    def volume_group_shown(self, shown):
        return wait_for(lambda: (self.last_group_height() == tools.GROUP_HEIGHT) == shown, 30)

    def paths(self, p):
        return freehand.FreehandMPRTest.points(self, p, "path")

    def test_the_freehand_tool_on_one_projection_gives_the_curved_image_on_the_mpr_pane(self):
        p = self.open_study()
        # Read once the first pane shows an image and every row is laid out: the frame can lay its
        # panes out again after the open.
        panes = self.settled_panes(p)
        for k in range(SERIES):
            self.assertTrue(wait_for(lambda: self.shown_image(self.screen_frame(), panes[k])), self.log(p)[-3000:])
        # The 3D group stays out of the toolbox while the active pane shows 2D images.
        self.assertTrue(self.volume_group_shown(False), "the 3D group shows over a 2D pane")
        for k, unit in enumerate(("MPR", "MIP", "MIP")):
            self.choose(p, panes[k], unit)
            self.assertTrue(wait_for(lambda: self.unit_cells(p, unit, panes[k]), 120), self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.volume_group_shown(True), "no 3D group over the MIP pane")
        mpr = {kind: rect for kind, rect, _ in self.unit_cells(p, "MPR", panes[0])}
        self.assertEqual(sorted(mpr), [0, 1, 2, 3])
        second = self.unit_cells(p, "MIP", panes[1])[-1][1]
        third = self.unit_cells(p, "MIP", panes[2])[-1][1]
        for cell in (second, third):
            self.assertIsNotNone(self.shot_when_bright(cell + (None,)), self.log(p)[-3000:])

        # F over the third pane: the freehand tool there, the second keeps the pointer.
        x, y = third[0] + third[2] // 2, third[1] + third[3] // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        before = len(ACTION.findall(self.log(p)))
        self.key("f")
        self.assertTrue(wait_for(lambda: ACTION.findall(self.log(p))[before:] == ["10503"]), self.log(p)[-3000:])
        turned = len(self.unit_cells(p, "MIP", panes[1]))
        paths = self.paths(p)[1]
        x, y = second[0] + second[2] // 2, second[1] + second[3] // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        for k in range(1, 8):
            self.display.tool("xdotool", "mousemove", str(x + 6 * k), str(y))
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: len(self.unit_cells(p, "MIP", panes[1])) > turned),
                        "the second projection did not turn")
        plane = self.unit_cells(p, "MIP", panes[1])[-1][2]
        self.assertGreater(np.abs(plane[4:7] - (1, 0, 0)).max(), 0.05, "the second projection kept its plane")
        self.assertEqual(self.paths(p)[1], paths, "the second pane laid a path")

        # A wavy stroke over the third projection.
        left, top, width, height = third
        xs = np.arange(left + width // 5, left + 4 * width // 5, 6)
        stroke = [(int(x), int(top + height / 2 + 0.15 * height * np.sin((x - xs[0]) / (xs[-1] - xs[0]) * 5)))
                  for x in xs]
        self.display.tool("xdotool", "mousemove", str(stroke[0][0]), str(stroke[0][1]), "mousedown", "1")
        for x, y in stroke[1:]:
            self.display.tool("xdotool", "mousemove", str(x), str(y))
        # The path is kept once at its third point and again when the button goes up.
        self.assertTrue(wait_for(lambda: self.paths(p)[1] > paths), self.log(p)[-3000:])
        paths = self.paths(p)[1]
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: self.paths(p)[1] > paths), self.log(p)[-3000:])
        path = self.paths(p)[0]
        placed = [g for g in GEOMETRY.findall(self.log(p)) if (int(g[0]), int(g[1])) == third[:2]]
        self.assertTrue(placed, self.log(p)[-3000:])
        geometry = np.array(placed[-1][2].split(), dtype=float)
        to_view, nvs_to_gcs, gcs_to_rvs = (geometry[16 * k:16 * k + 16].reshape(4, 4) for k in range(3))
        z0, z1 = geometry[48:50]
        view = freehand.apply(to_view, path)
        offset = np.array(stroke[0], dtype=float) - view[0, :2]
        on_screen = view[:, :2] + offset
        for point in on_screen:
            self.assertLess(np.abs(np.array(stroke) - point).max(axis=1).min(), 1e-6, point)
        along = [(int(round(a[0] + (b[0] - a[0]) * t)), int(round(a[1] + (b[1] - a[1]) * t)))
                 for a, b in zip(on_screen, on_screen[1:]) for t in (0.0, 0.5)]
        self.assertTrue(wait_for(lambda: freehand.FreehandMPRTest.near_green(
            self, freehand.green(self.colour_shot()), along) > 0.9), "the green path does not follow the drag")
        samples = freehand.FreehandMPRTest.points(self, p, "samples")[0]
        expected = freehand.predicted_samples(view[:, :2], to_view, nvs_to_gcs, gcs_to_rvs, z0, z1)
        self.assertEqual(samples.shape, expected.shape)
        np.testing.assert_allclose(samples, expected, atol=1e-6)

        # The curved image in the MPR pane's fourth cell: a column a sample, a row a step along
        # the depth axis, each pixel scipy's sample of the volume there at the series' window.
        found = wait_for(lambda: [c for c in CURVED.findall(self.log(p)) if int(c[0]) == len(samples)])
        self.assertTrue(found, self.log(p)[-3000:])
        columns, rows, x, y, w, h = (int(v) for v in found[-1])
        fourth = mpr[3]
        self.assertTrue(fourth[0] <= x and x + w <= fourth[0] + fourth[2] and fourth[1] <= y and y + h <= fourth[1] + fourth[3])
        start, end = np.array(AXIS.findall(self.log(p))[-1], dtype=float).reshape(2, 3)
        steps = np.linspace(0.0, 1.0, rows)[:, None, None]
        points = samples[None, :, :] + steps * (end - start)[None, None, :]
        hu = map_coordinates(self.hu, [points[..., 2], points[..., 1], points[..., 0]], order=1, mode="nearest")
        expected = self.windowed(hu)
        self.assertTrue(self.wait_settled())
        shot = self.screenshot(False)
        cx = (x + (np.arange(columns) + 0.5) * w / columns).astype(int)
        cy = (y + (np.arange(rows) + 0.5) * h / rows).astype(int)
        shown = shot[np.ix_(cy, cx)]
        self.keep("projection-curved")
        self.assertGreater((expected > 30).mean(), 0.2, "the stroke misses the body")
        # The cell's 3D overlays (its texts, ruler and cube, the progress squares while a picture
        # is under way) are not the curved image.
        covered = self.overlay_regions(fourth[3], fourth[2])[np.ix_(cy - fourth[1], cx - fourth[0])]
        # The curved image is scaled smoothly to fit the cell: a shown pixel blends the image's
        # pixels around the point it stands for, which lies between two columns or rows wherever
        # the scale is not whole (a whole edge's step apart at an edge), and the toolkit's
        # fixed-point blend rounds down, by up to three levels.
        across = (cx + 0.5 - x) * columns / w - 0.5
        down = (cy + 0.5 - y) * rows / h - 0.5
        blended = map_coordinates(expected, np.meshgrid(down, across, indexing="ij"), order=1, mode="nearest")
        self.assertLessEqual(np.percentile(np.abs(shown - blended)[~covered], 99), 3,
                             "the curved image differs from scipy's")

        # Back to the pointer there and the projection turned: the path no longer lies on what
        # is shown, so it goes, and the MPR unit's samples are emptied.
        self.key("Escape")
        self.assertTrue(wait_for(lambda: ACTION.findall(self.log(p))[-1] == "10101"), self.log(p)[-3000:])
        emptied = len(EMPTIED.findall(self.log(p)))
        x, y = third[0] + third[2] // 2, third[1] + third[3] // 3
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        for k in range(1, 8):
            self.display.tool("xdotool", "mousemove", str(x + 6 * k), str(y))
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: len(EMPTIED.findall(self.log(p))) > emptied), "the samples were not emptied")
        self.assertTrue(wait_for(lambda: freehand.FreehandMPRTest.near_green(
            self, freehand.green(self.colour_shot()), along) == 0), "the path stays on the turned projection")

        # The 2D pane made active hides the 3D group; the MIP pane brings it back.
        empty = panes[3]
        self.display.tool("xdotool", "mousemove", str(empty[0] + empty[2] // 2), str(empty[1] + empty[3] // 2), "click", "1")
        self.assertTrue(self.volume_group_shown(False), "the 3D group shows over the 2D pane")
        self.keep("projection-2d-active")
        self.display.tool("xdotool", "mousemove", str(third[0] + 10), str(third[1] + 10), "click", "1")
        self.assertTrue(self.volume_group_shown(True), "the 3D group did not come back over the MIP pane")
        self.close_within(p, 60)


if __name__ == "__main__":
    unittest.main()
