"""The crop tool on the maximum projection, as a user reaches it: the CT series of the units' test,
"MIP" chosen in the first pane's function-unit list, the toolbox's 3D group's Crop button, and a
left drag on the crop box's left face. The box's outline shows in its colour, the face follows
the drag, and the projection is then numpy's maximum over the voxels inside the box (each traced
half-space of the clip a face of it, square to a patient axis), where before the drag it was the
whole volume's. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import sys
import unittest

import numpy as np
from scipy.ndimage import map_coordinates

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import volume_voi_screen_test as voi  # noqa: E402  takes the x11 helpers' folder off the command line
import volume_tools_screen_test as tools  # noqa: E402
from volume_units_screen_test import VolumeScreenCase, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

CLIP = re.compile(r"units3d projection clip (\d+)((?: \S+)*)")


class MIPCropTest(VolumeScreenCase):
    places = {}
    voxel_places = voi.VolumeVOITest.voxel_places
    expected = voi.VolumeVOITest.expected
    assert_projection = voi.VolumeVOITest.assert_projection
    button_of = tools.VolumeToolsTest.button_of
    use_tool = tools.VolumeToolsTest.use_tool
    left_drag = tools.VolumeToolsTest.left_drag

    def clips(self, p):
        return [(int(m[0]), [float(x) for x in m[1].split()]) for m in CLIP.findall(self.log(p))]

    def test_a_face_dragged_with_the_crop_tool_crops_the_projection(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MIP")
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        cell = self.cells(p, "MIP", 1)[4]
        left, top, width, height, plane = cell
        self.assertIsNotNone(self.shot_when_bright(cell))
        whole = self.windowed(map_coordinates(self.volume.max(axis=1), self.voxels_of(plane)[[0, 2]], order=1,
                                              mode="constant", cval=-1000.0))
        self.assertEqual(self.clips(p), [], "a clip before any crop")

        # The pane made the active one, so that the toolbox's choice goes to its view.
        self.display.tool("xdotool", "mousemove", str(left + 4), str(top + height - 4), "click", "1")
        self.use_tool(p, tools.CROP_TOOL, 10114)
        self.display.tool("xdotool", "mousemove", str(left + 5), str(top + 5))

        def boxed():
            shot = self.colour_shot()[top:top + height, left:left + width]
            box = tools.of_colour(shot, tools.CROP) | tools.of_colour(shot, tools.HIGHLIGHT)
            return (box,) if box.sum() > 200 else None
        found = wait_for(boxed, 30)
        self.keep("mip-crop")
        self.assertTrue(found, "no crop box in 0x118AED on the projection")
        box = found[0]
        # The box's left face, seen edge on from the front: the leftmost column of its colour.
        columns = np.nonzero(box.sum(axis=0) > 20)[0]
        self.assertGreater(len(columns), 0, "no upright edge of the box")
        edge = int(columns.min())
        rows = np.nonzero(box[:, edge])[0]
        grab = (left + edge, top + (int(rows.min()) + int(rows.max())) // 2)
        self.display.tool("xdotool", "mousemove", str(grab[0] - 2), str(grab[1]))
        self.display.tool("xdotool", "mousemove", str(grab[0]), str(grab[1]))
        self.left_drag(grab, [(6, 0)] * 15)
        self.assertTrue(wait_for(lambda: self.clips(p), 30), "the projection took no clip: " + self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        count, numbers = self.clips(p)[-1]
        self.assertGreaterEqual(count, 1)
        for k in range(count):
            normal = np.abs(numbers[4 * k:4 * k + 3])
            # A face of the box: square to one patient axis.
            self.assertAlmostEqual(normal.max() / np.linalg.norm(normal), 1.0, places=6)
        self.keep("mip-cropped")
        self.assertGreater(np.abs(whole - self.expected(plane, (count, numbers))).max(), 100, "the crop hides nothing")
        self.assert_projection(p, cell, (count, numbers), "the cropped projection")
        # The face followed the drag: the face under the mouse, drawn highlighted, moved right.
        shot = self.colour_shot()[top:top + height, left:left + width]
        moved = tools.of_colour(shot, tools.HIGHLIGHT)
        columns = np.nonzero(moved.sum(axis=0) > 20)[0]
        self.assertGreater(len(columns), 0)
        self.assertGreater(int(columns.min()), edge + 40, "the box's left face did not follow the drag")
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        raise SystemExit("usage: mip_crop_screen_test.py <x11 helpers folder> <Pelidor>")
    unittest.main()
