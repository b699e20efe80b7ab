"""Sculpting on the VR unit: the CT series of the units' test, "VR" chosen in the first pane's
function-unit list, R picks the rectangle sculpt tool, a left drag lays its green outline, the
pointer inside hatches the inside, and a right click cuts it away through the whole depth. The
rendering must then have lost exactly the drawn region: numpy's account of the cut, the picture
before with the pixels whose rays pass through the rectangle (the cut follows every ray to the
eye, so its projection is the rectangle itself) turned to the background, equals the new
picture at probes inside and outside it; U undoes the cut and the picture comes back. Skips when
Xvfb, xdotool or DCMTK are missing."""
import os
import re
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from volume_units_screen_test import PICTURE, VolumeScreenCase, screens  # noqa: E402
from volume_tools_screen_test import NO_VR_TEXTS  # noqa: E402
from x11kit import wait_for  # noqa: E402

TOOL = re.compile(r"units3d tool (\d+)")
UNDO = "units3d sculpt undo"
OUTLINE = (0, 255, 0)
HATCH = (0, 100, 50)
# Probes this far from the drawn edges: rays there meet only voxels on one side of the cut.
MARGIN = 3


def of_colour(shot, colour):
    return np.all(shot == np.array(colour, dtype=float), axis=2)


class VolumeSculptTest(VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # No patient texts over the rendering: the probes read the volume alone.
        screens.write_profile(cls.medium, general=NO_VR_TEXTS)

    def pictures(self, p):
        return [(int(n), int(r)) for n, r in PICTURE.findall(self.log(p))]

    def rendered(self, p, after=0):
        self.assertTrue(wait_for(lambda: any(n > after and r == 1 for n, r in self.pictures(p)), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())

    def test_a_rectangle_cut_removes_exactly_the_drawn_region_and_undo_brings_it_back(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")
        self.rendered(p)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        left, top, width, height = pane
        before = self.colour_shot()
        self.keep("sculpt-before")

        # The spine's middle lies under the rectangle, part of the bone outside it.
        bone = before[top:top + height, left:left + width].min(axis=2) > 40
        ys, xs = np.nonzero(bone)
        self.assertGreater(len(xs), 500, "no bone rendered")
        cx, cy = left + int(np.median(xs)), top + int(np.median(ys))
        x0, y0, x1, y1 = cx - 30, cy - 45, cx + 22, cy + 35
        self.display.tool("xdotool", "mousemove", str(x0 - 20), str(y0 - 20))
        self.key("r")
        self.assertTrue(wait_for(lambda: "10303" in TOOL.findall(self.log(p))), self.log(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for k in range(1, 9):
            self.display.tool("xdotool", "mousemove", str(x0 + (x1 - x0) * k // 8), str(y0 + (y1 - y0) * k // 8))
        self.display.tool("xdotool", "mouseup", "1")

        # The green outline: the drawn rectangle's own pixels, left and top inclusive.
        def outlined():
            green = of_colour(self.colour_shot(), OUTLINE)
            gy, gx = np.nonzero(green[top:top + height, left:left + width])
            return (int(gx.min()) + left, int(gy.min()) + top, int(gx.max()) + left + 1, int(gy.max()) + top + 1) \
                if len(gx) > 100 else None
        box = wait_for(outlined, 20)
        self.keep("sculpt-outline")
        self.assertTrue(box, "no green outline")
        self.assertEqual(box, (x0, y0, x1, y1), "the outline is not where the mouse drew it")

        # The pointer inside picks the inside: it is hatched.
        self.display.tool("xdotool", "mousemove", str(cx - 2), str(cy))
        self.display.tool("xdotool", "mousemove", str(cx), str(cy))
        self.assertTrue(wait_for(lambda: of_colour(self.colour_shot()[y0:y1, x0:x1], HATCH).sum() > 50, 20),
                        "the inside is not hatched")
        self.keep("sculpt-hatched")
        last = self.pictures(p)[-1][0]
        self.display.tool("xdotool", "click", "3")
        self.rendered(p, last)
        # The pointer off the pane, so that nothing of the tool lies over the probes.
        self.display.tool("xdotool", "mousemove", str(left + width + 30), str(top + 10))
        self.assertTrue(self.wait_settled())
        after = self.colour_shot()
        self.keep("sculpt-cut")

        # numpy's account: the picture before, the drawn region turned to the background.
        region = np.zeros(before.shape[:2], dtype=bool)
        region[y0:y1, x0:x1] = True
        expected = before.copy()
        expected[region] = 0
        inner = np.zeros_like(region)
        inner[y0 + MARGIN:y1 - MARGIN, x0 + MARGIN:x1 - MARGIN] = True
        outer = np.ones_like(region)
        outer[y0 - MARGIN:y1 + MARGIN, x0 - MARGIN:x1 + MARGIN] = False
        pane_mask = np.zeros_like(region)
        pane_mask[top + 2:top + height - 2, left + 2:left + width - 2] = True
        lost = inner & (before.min(axis=2) > 40)
        self.assertGreater(lost.sum(), 800, "little bone under the rectangle to cut")
        probes = (inner | outer) & pane_mask
        difference = np.abs(after.astype(float) - expected.astype(float)).max(axis=2)
        self.assertLessEqual(difference[inner].max(), 2, "bone left inside the cut")
        kept = outer & pane_mask
        self.assertGreater((kept & (before.min(axis=2) > 40)).sum(), 300, "no bone outside the cut to keep")
        self.assertLessEqual(np.percentile(difference[probes], 99.9), 2, "the picture outside the cut changed")
        self.assertLessEqual(difference[kept].max(), 8, "the picture outside the cut changed")

        # U undoes the cut: the picture before comes back.
        last = self.pictures(p)[-1][0]
        self.display.tool("xdotool", "mousemove", str(cx), str(cy))
        self.key("u")
        self.assertTrue(wait_for(lambda: UNDO in self.log(p)), self.log(p)[-3000:])
        self.rendered(p, last)
        self.display.tool("xdotool", "mousemove", str(left + width + 30), str(top + 10))
        self.assertTrue(self.wait_settled())
        undone = self.colour_shot()
        self.keep("sculpt-undone")
        back = np.abs(undone.astype(float) - before.astype(float)).max(axis=2)[pane_mask]
        self.assertLessEqual(np.percentile(back, 99.9), 2, "undo did not bring the bone back")
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_sculpt_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
