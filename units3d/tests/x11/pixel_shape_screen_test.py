"""Non-square pixels on screen: the units' CT phantom written at test time with pydicom (JPEG
lossless by dcmcjpeg, a DICOMDIR by dcmmkdir) at each pixel spacing and slice spacing of the
table below, one start of the program a case. The 2D pane draws the body with the proportions
its millimetres have; "MPR" chosen in the pane's list shows the axial, coronal and sagittal
reslices as scipy resamples the files stacked by Image Position Patient, and each cell's lines
of the other planes lie within a voxel of the plane that other cell shows; "MIP" shows numpy's
maximum along the rows, and a 20 mm slab typed into "VOI Properties" parts its planes by 20 mm
of the patient and shows numpy's maximum over the voxels between them. Pictures within two grey
levels at 99 % of their pixels, proportions within 1 %. Skips where the 3D screen tests skip."""
import os
import sys
import unittest

import numpy as np
from scipy.ndimage import map_coordinates

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import volume_units_screen_test as units  # noqa: E402
import volume_voi_screen_test as voi  # noqa: E402
from x11kit import wait_for  # noqa: E402

# (row spacing, column spacing, slice spacing) in mm.
CASES = [
    (0.6, 0.8, 1.5),
    (0.8, 0.6, 2.5),
    (0.5, 0.5, 1.5),
]
# The line colours of the MPR cells' planes, by cell kind (axial, coronal, sagittal, oblique).
PLANE_COLOURS = [(255, 220, 0), (0, 200, 255), (255, 90, 90), (90, 255, 90)]
NAMES = {0: "axial", 1: "coronal", 2: "sagittal", 3: "oblique"}


class PixelShapeCase(units.VolumeScreenCase):
    """One case of the table: ROW, COLUMN and STEP set by the classes made below."""
    ROW = COLUMN = STEP = None
    places = {}
    voxel_places = voi.VolumeVOITest.voxel_places
    expected = voi.VolumeVOITest.expected
    assert_projection = voi.VolumeVOITest.assert_projection
    slabs = voi.VolumeVOITest.slabs
    button_of = voi.tools.VolumeToolsTest.button_of
    use_tool = voi.tools.VolumeToolsTest.use_tool

    @classmethod
    def setUpClass(cls):
        if cls.ROW is None:
            raise unittest.SkipTest("the table's base")
        cls.PHANTOM = dict(SIZE=256, SLICES=64, PIXEL=cls.COLUMN, ROW_PIXEL=cls.ROW, STEP=cls.STEP)
        super().setUpClass()

    def what(self, text):
        return "%s (%.1f \\ %.1f mm pixels, %.1f mm slices)" % (text, self.ROW, self.COLUMN, self.STEP)

    def shot_showing(self, pictures):
        """The screenshot once each cell shows its picture (cell, expected) within the pictures'
        tolerance, else the last one read: the first bright screen may be one the cells are
        still painting, or show a cell's quick picture before the one it refines."""
        last = [None]

        def shows():
            shot = last[0] = self.screenshot()
            return (shot,) if all(self.difference(self.shown(shot, cell), expected) <= 2
                                  for cell, expected in pictures) else None
        found = wait_for(shows)
        return found[0] if found else last[0]

    def check_2d_proportions(self, pane):
        """The body's box on the pane against its millimetres in the files."""
        body = self.volume[0] > -900
        rows, columns = np.nonzero(body)
        wide = (columns.max() - columns.min() + 1) * self.COLUMN
        high = (rows.max() - rows.min() + 1) * self.ROW
        # Read once the pane stands still and shows the same box on two reads in a row: a read
        # while the pane paints finds part of the picture.
        self.assertTrue(self.wait_settled())
        last = [None]

        def steady():
            box = self.shown_image(self.screen_frame(), pane)
            same = box is not None and box == last[0]
            last[0] = box
            return box if same else None
        box = wait_for(steady)
        self.assertIsNotNone(box, self.what("no steady picture in %s: %s" % (pane, last[0])))
        self.assertAlmostEqual(box[2] / box[3] / (wide / high), 1.0, delta=0.01,
                               msg=self.what("the body's box %s for %.1f x %.1f mm" % (box, wide, high)))

    def check_reslices(self, p, pane):
        self.choose(p, pane, "MPR")
        self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        cells = self.cells(p, "MPR", 4)
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        expected = {kind: self.windowed(map_coordinates(self.volume, self.voxels_of(cells[kind][4]), order=1,
                                                        mode="constant", cval=-1000.0)) for kind in (0, 1, 2)}
        shot = self.shot_showing([(cells[kind], expected[kind]) for kind in (0, 1, 2)])
        for kind in (0, 1, 2):
            self.assert_equal_pictures(self.shown(shot, cells[kind]), expected[kind], self.what(NAMES[kind]))
        self.keep("pixel-shape-mpr-%s" % self.__class__.__name__)
        self.check_cell_lines(cells)

    def check_cell_lines(self, cells):
        """Each line over a cell, in the colour of another cell's plane, within a voxel of that
        plane (the voxel's extent along the plane's normal); each plane's line shown on some cell
        (a line drawn later may cover another along the same cut)."""
        colours = self.colour_shot()
        shown = {other: 0 for other in cells}
        for kind in (0, 1, 2):
            left, top, width, height, plane = cells[kind]
            self.assertEqual(tuple(plane["size"]), (width, height))
            part = colours[top:top + height, left:left + width]
            for other, (_, _, _, _, seen) in cells.items():
                if other == kind:
                    continue
                normal = np.cross(seen["right"], seen["down"])
                voxel = float(np.abs(normal @ self.matrix[:3, :3]).max())
                vs, us = np.nonzero(np.all(part == np.array(PLANE_COLOURS[other], float), axis=2))
                shown[other] += len(us)
                points = plane["centre"][:, None] + plane["right"][:, None] * (us - width / 2.0 + 0.5) * plane["mm"] + \
                    plane["down"][:, None] * (vs - height / 2.0 + 0.5) * plane["mm"]
                off = np.abs(normal @ (points - seen["centre"][:, None]))
                what = self.what("the %s plane's line on the %s cell" % (NAMES[other], NAMES[kind]))
                self.assertLessEqual(off.max(initial=0.0), voxel, what + ": %.2f mm off" % off.max(initial=0.0))
        for other in (0, 1, 2):
            self.assertGreater(shown[other], min(cells[0][2], cells[0][3]) // 2,
                               self.what("the %s plane's line" % NAMES[other]))

    def check_projection_and_slab(self, p, pane):
        self.choose(p, pane, "MIP")
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        cell = self.cells(p, "MIP", 1)[4]
        plane = cell[4]
        np.testing.assert_allclose(np.cross(plane["right"], plane["down"]), (0, 1, 0), atol=1e-6)
        hu = map_coordinates(self.volume.max(axis=1), self.voxels_of(plane)[[0, 2]], order=1, mode="constant",
                             cval=-1000.0)
        self.assertIsNotNone(self.shot_when_bright(cell))
        shot = self.shot_showing([(cell, self.windowed(hu))])
        self.assert_equal_pictures(self.shown(shot, cell), self.windowed(hu), self.what("MIP"))

        self.use_tool(p, voi.VOI_TOOL, 30004)
        self.assertTrue(wait_for(lambda: self.slabs(p), 30), self.log(p)[-3000:])
        left, top, width, _, _ = cell
        self.display.tool("xdotool", "mousemove", str(left + width // 2 - 75), str(top + 13), "click", "3")
        boxes = wait_for(lambda: self.display.windows("VOI Properties", p.pid, visible_only=True), 30)
        self.assertTrue(boxes, "no VOI Properties\n" + self.log(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", boxes[0])
        self.display.tool("xdotool", "key", "ctrl+a", "2", "0", "Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("VOI Properties", p.pid, visible_only=True), 30))

        def parted():
            count, v = self.slabs(p)[-1]
            return count == 2 and np.allclose(v[:3], -np.array(v[4:7]), atol=1e-9) and abs(abs(v[3] + v[7]) - 20) < 1e-6
        self.assertTrue(wait_for(parted, 30), self.what("the slab is not 20 mm: %s" % (self.slabs(p)[-1],)))
        slab = self.slabs(p)[-1]
        # Its voxels: at least the 20 mm over the rows' spacing, less one.
        patient = self.voxel_places()
        n, c = np.array(slab[1][:3]), slab[1][3]
        m, d = np.array(slab[1][4:7]), slab[1][7]
        inside = (np.tensordot(n, patient, axes=1) + c <= 1e-9) & (np.tensordot(m, patient, axes=1) + d <= 1e-9)
        rows = np.unique(np.nonzero(inside)[1])
        self.assertGreaterEqual(len(rows), int(20 / self.ROW) - 1, self.what("the slab's rows"))
        self.assertLessEqual(len(rows), int(20 / self.ROW) + 1, self.what("the slab's rows"))
        self.assert_projection(p, cell, slab, self.what("the 20 mm slab"))

    def test_reslices_projections_and_lines_keep_the_millimetres(self):
        p, pane = self.open_pane()
        self.check_2d_proportions(pane)
        self.check_reslices(p, pane)
        self.check_projection_and_slab(p, pane)
        self.close_within(p, 60)


for row, column, step in CASES:
    name = "Pixels%sBy%sSlices%s" % tuple(("%.1f" % v).replace(".", "_") for v in (row, column, step))
    globals()[name] = type(name, (PixelShapeCase,), dict(ROW=row, COLUMN=column, STEP=step))


if __name__ == "__main__":
    if not units.screens.PROGRAM:
        sys.exit("usage: pixel_shape_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
