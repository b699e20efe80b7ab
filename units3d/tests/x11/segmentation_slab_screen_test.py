"""The volume of interest as the segmentation's bound on the 2D pane, in the running program under
Xvfb, on the CT series of the segmentation screen test (made at test time by numpy, a DICOMDIR by
dcmmkdir), with its toolbox preset and two more buttons: the 3D units' "VOI" and the 2D plug-in's
distance tool. A seed on the MPR unit's axial reslice marks its sphere; "MIP" is chosen and "VOI"
switches the data's volume of interest on (a slab across the rows); "2D" is chosen again. The seed
is still the 2D pane's tool, and the pane paints red (protected: growth stops there) on exactly
the image rows outside the slab's two planes as the unit traces them in patient millimetres, and
none on the rows between. The distance tool takes every segmentation colour off the pane; the
seed brings the red back. With the VOI switched off again on the MIP, the 2D pane under the seed
shows no red, only the tool's window in green. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import re
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import segmentation_screen_test as seg  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The preset's buttons after the segmentation test's three, two to a row.
VOI_BUTTON, DISTANCE_BUTTON = (70, 248), (26, 292)
PRESET = seg.PRESET.replace('<Item ID="30017" Module_Name="libplimsor.so"/>',
                            '<Item ID="30017" Module_Name="libplimsor.so"/>'
                            '<Item ID="7306" Module_Name="libunits3d.so"/>'
                            '<Item ID="29011" Module_Name="libplimsor.so"/>')
# The slab's half-spaces n . p + c <= 0 (patient millimetres) as the unit traces them.
SLAB = re.compile(r"units3d voi (\d) ((?:\S+ ){7}\S+)")
SWITCH = "units3d voi switch MIP %d"


class SegmentationSlabTest(seg.SegmentationScreenTest):
    # Only this file's case runs here; the helpers are the segmentation test's.
    test_a_seed_on_a_reslice_marks_the_sphere_on_every_cell_through_it = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        seg.screens.write_profile(cls.medium, general="<General>" + PRESET + "</General>")

    def pure(self, picture, channel):
        """Per image row of the picture, the share of its screen pixels in the pure colour of
        `channel` (0 red, 1 green, 2 blue); the masks are painted on every third pixel."""
        left, top, width, height = picture
        area = self.display.root_pixels()[top:top + height, left:left + width, :3].astype(int)
        pure = (area[..., channel] > 215) & (np.delete(area, channel, axis=2) < 40).all(axis=2)
        rows = np.minimum((np.arange(height) + 0.5) * seg.SIZE / height, seg.SIZE - 1).astype(int)
        return np.array([pure[rows == r].mean() for r in range(seg.SIZE)])

    def rows_inside(self, p):
        """How far each row of the first image lies inside the last traced slab, in voxels
        (negative outside): the smaller margin to its two planes at the row's middle column."""
        count, v = wait_for(lambda: [(int(m[0]), [float(x) for x in m[1].split()]) for m in SLAB.findall(self.log(p))])[-1]
        self.assertEqual(count, 2)
        margin = np.full(seg.SIZE, np.inf)
        for h in range(count):
            n, c = np.array(v[4 * h:4 * h + 3]), v[4 * h + 3]
            points = np.array([self.patient_point((0, r, seg.SIZE // 2)) for r in range(seg.SIZE)])
            margin = np.minimum(margin, -(points.dot(n) + c) / np.linalg.norm(n) / seg.SPACING)
        return margin

    def switch_voi(self, p, pane, on):
        self.choose(p, pane, "MIP")
        self.cells(p, "MIP", 1)
        count = self.log(p).count(SWITCH % on)
        self.push(VOI_BUTTON)
        self.assertTrue(wait_for(lambda: self.log(p).count(SWITCH % on) > count, 30), self.log(p)[-3000:])
        self.keep("slab-mip-%d" % on)
        self.choose(p, pane, "2D")

    def test_the_slab_bounds_the_seed_on_the_2d_pane_while_a_segmentation_tool_is_its_tool(self):
        p, pane = self.open_pane()
        picture = wait_for(lambda: self.first_image_shown(pane), 60)
        self.assertIsNotNone(picture, self.log(p)[-3000:])
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        left, top, width, height, _ = cells[3]
        self.display.tool("xdotool", "mousemove", str(left + 4), str(top + height - 4), "click", "1")
        self.choose_tool(seg.SEED_BUTTON)
        seeded = self.screen_point(cells[0], self.patient_point(seg.SEEDED))
        self.display.tool("xdotool", "mousemove", str(seeded[0]), str(seeded[1]), "click", "1")
        self.assertTrue(wait_for(lambda: self.colours_near(*seeded)[0] > 0.05, 60), self.log(p)[-3000:])
        self.switch_voi(p, pane, 1)
        inside = self.rows_inside(p)
        # The mask is painted up to the last pixel's centre: the last row is left out.
        clear_in, clear_out = inside > 1.0, inside < -1.0
        clear_out[-1] = False
        self.assertTrue(clear_in.sum() >= 10 and clear_out.sum() >= 40, inside)

        def bounded():
            red = self.pure(picture, 0)
            return red[clear_in].max() == 0.0 and red[clear_out].min() > 0.05
        with self.subTest("the seed's pane is red on the rows outside the slab and on none inside"):
            self.assertTrue(wait_for(bounded, 60), "red rows %s, rows inside the slab %s" % (
                np.nonzero(self.pure(picture, 0))[0].tolist(), np.nonzero(inside > 0)[0].tolist()))
            self.keep("slab-2d-seed")
        with self.subTest("the distance tool takes every segmentation colour off the pane"):
            self.choose_tool(DISTANCE_BUTTON)
            self.assertTrue(wait_for(lambda: all(self.pure(picture, c).max() == 0.0 for c in range(3)), 60),
                            self.log(p)[-2000:])
            self.keep("slab-2d-distance")
        with self.subTest("the seed brings the red back outside the slab"):
            self.choose_tool(seg.SEED_BUTTON)
            self.assertTrue(wait_for(bounded, 60), self.log(p)[-2000:])
        self.switch_voi(p, pane, 0)
        ball = self.image_point(picture, seg.GROWN)
        with self.subTest("without the VOI the seed's pane shows no red, the tool's window green"):
            self.assertTrue(wait_for(lambda: self.pure(picture, 0).max() == 0.0 and
                                     self.colours_near(*ball)[1] > 0.05, 60), self.log(p)[-2000:])
            self.keep("slab-2d-off")
        self.close_within(p, 30)


if __name__ == "__main__":
    unittest.main()
