"""The 3D units' scale bars against the picture, on screen: a CT made at test time with pydicom
(JPEG lossless by dcmcjpeg, a DICOMDIR by dcmmkdir) of two 24 mm spheres of 1000 HU, 50 mm
apart head to feet about the volume's centre, in a soft-tissue body, with a marker rod on the
patient's left in the head half, at each pixel and slice spacing of the table below, one start of
the program a case. "MPR", "MIP" and "VR" are chosen in the pane's list, and "L" on VR's preset
row; on the coronal cell, the projection and the rendering from the front and from the left each
sphere shows as round as it is (within a slice's spacing), and the ruler's centimetre ticks at
W - 4 stand as far apart as the spheres' centres make 10 mm of the plane they lie in, within 3 %
and half a pixel. Skips where the 3D screen tests skip."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from scipy import ndimage

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import volume_units_screen_test as units  # noqa: E402
import volume_phantom as phantom  # noqa: E402
from x11kit import wait_for  # noqa: E402

# (row spacing, column spacing, slice spacing) in mm.
CASES = [
    (0.6, 0.8, 1.5),
    (0.8, 0.6, 2.5),
]
ROWS, COLUMNS, LENGTH = 200, 200, 90.0
RADIUS, APART = 12.0, 50.0
# The body dark grey, the sphere light: neither clipped, so that half-way is the sphere's edge.
WINDOW = (520, 1200)
CAMERA = units.re.compile(r"units3d camera VR" + r" (\S+)" * 9)


def sphere_volume(row, column, step):
    """Hounsfield values (slice, row, column) and the patient millimetres of the voxels' axes."""
    slices = int(round(LENGTH / step))
    z, y, x = np.mgrid[0:slices, 0:ROWS, 0:COLUMNS].astype(float)
    x = (x - (COLUMNS - 1) / 2.0) * column
    y = (y - (ROWS - 1) / 2.0) * row
    z = (z - (slices - 1) / 2.0) * step
    hu = np.full(x.shape, -1000.0)
    hu[(x / 70.0) ** 2 + (y / 55.0) ** 2 <= 1.0] = 40.0
    for centre in (APART / 2.0, -APART / 2.0):
        hu[x ** 2 + y ** 2 + (z - centre) ** 2 <= RADIUS ** 2] = 1000.0
    # A quarter of the width left of the centre, clear of the spheres and of the ruler.
    rod = 0.25 * COLUMNS * column
    hu[((x - rod) ** 2 + (y + 25.0) ** 2 <= 4.0 ** 2) & (z > 0)] = 1200.0
    return hu


def make_medium(root, row, column, step):
    kept = phantom.PIXEL, phantom.ROW_PIXEL, phantom.STEP, phantom.WINDOW
    phantom.PIXEL, phantom.ROW_PIXEL, phantom.STEP, phantom.WINDOW = column, row, step, WINDOW
    try:
        hu = sphere_volume(row, column, step)
        medium = os.path.join(root, "medium")
        folder = os.path.join(medium, "DICOM", "S1")
        os.makedirs(folder)
        names = []
        for k in range(hu.shape[0]):
            path = os.path.join(folder, "I%d" % (k + 1))
            position = (-(COLUMNS - 1) / 2.0 * column, -(ROWS - 1) / 2.0 * row, (k - (hu.shape[0] - 1) / 2.0) * step)
            phantom.write_slice(path, hu[k], position, k + 1, 1)
            names.append(os.path.relpath(path, medium))
    finally:
        phantom.PIXEL, phantom.ROW_PIXEL, phantom.STEP, phantom.WINDOW = kept
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium


class ScaleBarCase(units.VolumeScreenCase):
    """One case of the table: ROW, COLUMN and STEP set by the classes made below."""
    ROW = COLUMN = STEP = None

    @classmethod
    def setUpClass(cls):
        if cls.ROW is None:
            raise unittest.SkipTest("the table's base")
        for name in ("dcmcjpeg", "dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = units.screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-scale-bar-")
        cls.medium = make_medium(cls.folder, cls.ROW, cls.COLUMN, cls.STEP)
        units.screens.write_profile(cls.medium)

    def what(self, text):
        return "%s (%.1f \\ %.1f mm pixels, %.1f mm slices)" % (text, self.ROW, self.COLUMN, self.STEP)

    def pictures(self, p):
        return [(int(n), int(r)) for n, r in units.PICTURE.findall(self.log(p))]

    def refined_after(self, p, count):
        self.assertTrue(wait_for(lambda: any(n > count and r == 1 for n, r in self.pictures(p)), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())

    def spheres(self, cell, bright):
        """The spheres' centres (x, y) and boxes (width, height) in pixels in the cell, where
        `bright` holds of the screen's pixels; the MPR cells' 1-pixel lines of the other planes
        closed over."""
        left, top, width, height = cell
        shot = self.screen_colour[top:top + height, left:left + width]
        mask = ndimage.binary_closing(bright(shot), np.ones((3, 3), bool))
        labels, count = ndimage.label(mask)
        sizes = ndimage.sum(mask, labels, range(1, count + 1))
        found = []
        for label in np.argsort(sizes)[::-1] + 1:
            rows, columns = np.nonzero(labels == label)
            # The spheres stand in the middle third across, the marker rod beside them.
            if abs(columns.mean() - width / 2.0) < width / 6.0 and len(found) < 2:
                found.append(((columns.mean(), rows.mean()),
                              (columns.max() - columns.min() + 1, rows.max() - rows.min() + 1)))
        self.assertEqual(len(found), 2, self.what("not two spheres in %s" % (cell,)))
        return sorted(found, key=lambda f: f[0][1])

    def ruler(self, cell):
        """The ruler at W - 4 through the middle of the cell: its length and the rows of its
        centimetre ticks, which stand left of it."""
        left, top, width, height = cell
        shot = self.screen_colour[top:top + height, left + width - 8:left + width - 3]
        line, ticks = (np.all(shot[:, k] == 255.0, axis=-1) for k in (4, 1))
        centre = height // 2
        self.assertTrue(line[centre], self.what("no ruler at W - 4 of %s" % (cell,)))
        first, last = centre, centre
        while first > 0 and line[first - 1]:
            first -= 1
        while last < height - 1 and line[last + 1]:
            last += 1
        # The end ticks may stand a row past the line's ends.
        rows = np.nonzero(ticks[max(0, first - 1):last + 2])[0]
        runs = np.split(rows, np.nonzero(np.diff(rows) > 1)[0] + 1) if len(rows) else []
        return last - first + 1, [float(r.mean()) for r in runs]

    def check(self, cell, bright, what):
        """Each sphere round within a slice's spacing (its height runs across the slices), the
        two one above the other, and the ruler's centimetres as long as their centres make them."""
        (upper, upper_box), (lower, lower_box) = self.spheres(cell, bright)
        self.assertLessEqual(abs(upper[0] - lower[0]), 1.5, self.what("%s: spheres at %s, %s" % (what, upper, lower)))
        per_mm = (lower[1] - upper[1]) / APART
        for wide, high in (upper_box, lower_box):
            slack = 0.03 * wide + 1 + per_mm * self.STEP
            self.assertLessEqual(abs(wide - high), slack, self.what("%s: a sphere %d x %d pixels" % (what, wide, high)))
            self.assertLessEqual(abs(wide - 2 * RADIUS * per_mm), slack,
                                 self.what("%s: a sphere %d pixels wide, %.2f pixels a mm" % (what, wide, per_mm)))
        length, ticks = self.ruler(cell)
        self.assertGreaterEqual(len(ticks), 2, self.what("%s: no centimetre ticks on the ruler" % what))
        drawn = (ticks[-1] - ticks[0]) / (len(ticks) - 1)
        self.assertLessEqual(abs(drawn - 10.0 * per_mm), 0.03 * 10.0 * per_mm + 0.5,
                             self.what("%s: the ruler's centimetre is %.2f pixels, the spheres' %.2f"
                                       % (what, drawn, 10.0 * per_mm)))
        self.assertLessEqual(abs(length - (ticks[-1] - ticks[0] + 1)), 2, self.what("%s: ticks past the ruler" % what))

    def test_scale_bars_match_the_spheres(self):
        p, pane = self.open_pane()
        # Half-way between the body's grey and the sphere's at the series' window.
        bright = lambda shot: shot.min(axis=-1) > 127  # noqa: E731
        shaded = lambda shot: shot.max(axis=-1) > 60  # noqa: E731

        self.choose(p, pane, "MPR")
        coronal = self.cells(p, "MPR", 4)[1]
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        self.keep("scale-bar-mpr")
        self.check(coronal[:4], bright, "MPR's coronal cell")

        self.choose(p, pane, "MIP")
        self.cells(p, "MIP", 1)
        self.assertTrue(self.wait_settled())
        self.check(pane, bright, "MIP")

        self.choose(p, pane, "VR")
        self.refined_after(p, 0)
        self.keep("scale-bar-vr")
        self.check(pane, shaded, "VR from the front")

        left, top, width, height = pane
        shot = self.screen_colour[top + height - 30:top + height, left:left + width]
        row = np.nonzero(np.all(shot == np.array((0x62, 0x62, 0x62), float), axis=2).any(axis=0))[0]
        self.assertGreater(len(row), 60, "no preset row")
        count, cameras = self.pictures(p)[-1][0], len(CAMERA.findall(self.log(p)))
        self.display.tool("xdotool", "mousemove", str(left + row.min() + 2 * 17 + 8), str(top + height - 14),
                          "click", "1")
        self.assertTrue(wait_for(lambda: len(CAMERA.findall(self.log(p))) > cameras, 30), self.log(p)[-3000:])
        self.refined_after(p, count)
        self.keep("scale-bar-vr-left")
        self.check(pane, shaded, "VR from the left")
        self.close(p)


for _row, _column, _step in CASES:
    _name = "ScaleBar_%s_%s_%s" % tuple(str(v).replace(".", "") for v in (_row, _column, _step))
    globals()[_name] = type(_name, (ScaleBarCase,), dict(ROW=_row, COLUMN=_column, STEP=_step))
del _row, _column, _step, _name


if __name__ == "__main__":
    if not units.screens.PROGRAM:
        sys.exit("usage: scale_bar_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
