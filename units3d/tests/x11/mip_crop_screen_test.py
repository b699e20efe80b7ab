"""The crop tool on the MIP: the CT series of the units' test, "MIP" chosen in the first pane's
function-unit list and the toolbox's crop tool clicked: the crop box shows over the projection at
once. Seen from the front, the box's right edge dragged inwards past the marker rod; the preset
row's "L", and the edge on the spine's side dragged inwards past the spine; "A" again. The
projection then equals numpy's maximum over exactly the voxels inside the box's faces the unit
traces (patient millimetres, voxel positions from the files' Image Position Patient), within two
grey levels at 99 % of the pixels, and neither the spine nor the rod shows. Skips when Xvfb,
xdotool or DCMTK are missing."""
import os
import re
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from volume_units_screen_test import HALF_SIZE, screens  # noqa: E402
import volume_tools_screen_test as tools  # noqa: E402
import volume_voi_screen_test as voi  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The half-spaces n . p + c <= 0 (patient millimetres) the projection keeps to.
CLIP = re.compile(r"units3d projection clip (\d+)((?: \S+)*)")
# The preset row's buttons: "A", "P", "L", "R", "H", "F", 17 pixels apart, found by their grey.
PRESET_GREY = (0x62, 0x62, 0x62)
PRESETS = "APLRHF"
# Bone and the rod are white at the series' window; the body at most mid-grey.
WHITE = 250


class MIPCropTest(tools.ToolboxCase):
    PHANTOM = HALF_SIZE
    expected = voi.VolumeVOITest.expected
    voxel_places = voi.VolumeVOITest.voxel_places
    assert_projection = voi.VolumeVOITest.assert_projection
    places = voi.VolumeVOITest.places

    def clips(self, p):
        return [(int(n), [float(x) for x in rest.split()]) for n, rest in CLIP.findall(self.log(p))]

    def box(self, pane):
        """The crop box's outline in the pane: left, right, top and bottom on the screen."""
        left, top, width, height = pane
        shot = self.screen_colour[top:top + height, left:left + width]
        ys, xs = np.nonzero(tools.of_colour(shot, tools.CROP) | tools.of_colour(shot, tools.HIGHLIGHT))
        return left + int(xs.min()), left + int(xs.max()), top + int(ys.min()), top + int(ys.max())

    def drag_edge(self, pane, x, y, dx):
        """A press just inside the box's upright edge at x takes the face behind it; the drag
        moves it by dx across, in steps of 8 pixels."""
        step = 8 if dx > 0 else -8
        x += step // 2
        self.display.tool("xdotool", "mousemove", str(x - step), str(y))
        self.display.tool("xdotool", "mousemove", str(x), str(y))
        left, top, width, height = pane
        self.assertTrue(wait_for(lambda: tools.of_colour(self.screen_colour[top:top + height, left:left + width],
                                                         tools.HIGHLIGHT).sum() > 20, 30), "no edge lit under the mouse")
        clipped = len(self.clips(self.p))
        self.left_drag((x, y), [(step, 0)] * (int(abs(dx)) // 8))
        self.assertTrue(wait_for(lambda: len(self.clips(self.p)) > clipped, 30), "no clipped projection after the drag")

    def preset(self, pane, name, right, down):
        """A button of the preset row, once the projection's plane runs as asked."""
        left, top, width, height = pane
        shot = self.screen_colour[top + height - 30:top + height, left:left + width]
        row = np.nonzero(np.all(shot == np.array(PRESET_GREY, float), axis=2).any(axis=0))[0]
        # The buttons' run of columns, without a stray pixel of the view texts beside them.
        row = max(np.split(row, np.nonzero(np.diff(row) > 8)[0] + 1), key=len)
        self.assertGreater(len(row), 60, "no preset row")
        self.display.tool("xdotool", "mousemove", str(left + row.min() + 17 * PRESETS.index(name) + 8),
                          str(top + height - 14), "click", "1")

        def turned():
            plane = self.cells(self.p, "MIP", 1)[4][4]
            return np.allclose(plane["right"], right, atol=1e-9) and np.allclose(plane["down"], down, atol=1e-9)
        self.assertTrue(wait_for(turned, 30), "no view from %s" % name)

    def test_the_cropped_projection_is_numpys_maximum_over_the_box(self):
        p, pane = self.open_pane()
        self.p = p
        self.choose(p, pane, "MIP")
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        cell = self.cells(p, "MIP", 1)[4]
        whole = self.expected(cell[4], (0, []))
        self.assertGreater((whole >= WHITE).sum(), 1000, "no spine nor rod in the whole projection")

        # The box shows as soon as the tool is chosen, round the whole volume.
        self.use_tool(p, tools.CROP_TOOL, 10114)
        left, top, width, height = pane
        self.assertTrue(wait_for(lambda: tools.of_colour(self.screen_colour[top:top + height, left:left + width],
                                                         tools.CROP).sum() > 200, 30), "no crop box over the MIP")
        self.keep("mip-crop")

        # From the front the rod stands at 0.75 to 0.80 of the volume's width from its right
        # side: the box's right face goes to about 0.6.
        x0, x1, y0, y1 = self.box(pane)
        self.drag_edge(pane, x1, (y0 + y1) // 2, -0.4 * (x1 - x0))
        self.keep("mip-cropped-front")

        # From the left the spine stands behind the middle, upright: the box's edge on its side
        # goes past it.
        self.preset(pane, "L", [0, 1, 0], [0, 0, -1])
        x0, x1, y0, y1 = self.box(pane)
        shot = self.screen_grey[(y0 + y1) // 2:y1 - 4, x0 + 4:x1 - 4]
        columns = np.nonzero((shot >= WHITE).mean(axis=0) > 0.8)[0] + x0 + 4
        self.assertGreater(len(columns), 5, "no spine seen from the left")
        if columns.mean() > (x0 + x1) / 2:
            self.drag_edge(pane, x1, (y0 + y1) // 2, columns.min() - 8 - x1)
        else:
            self.drag_edge(pane, x0, (y0 + y1) // 2, columns.max() + 8 - x0)
        self.keep("mip-cropped-side")

        self.preset(pane, "A", [1, 0, 0], [0, 0, -1])
        cell = self.cells(p, "MIP", 1)[4]
        count, planes = self.clips(p)[-1]
        normals = np.abs(np.array(planes).reshape(count, 4)[:, :3])
        self.assertTrue((normals[:, 0] > 0.9 * normals.max(axis=1)).any() and
                        (normals[:, 1] > 0.9 * normals.max(axis=1)).any(), "the box cut neither across nor in depth")
        self.assertEqual(int((self.expected(cell[4], (count, planes)) >= WHITE).sum()), 0,
                         "the spine or the rod is still inside the box")
        self.assert_projection(p, cell, (count, planes), "the projection cropped to the box")
        self.keep("mip-cropped")
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: mip_crop_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
