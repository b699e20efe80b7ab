"""A 3D pane after layout changes: the CT phantom opened in the default 2 x 2 layout, "MPR", "MIP"
and "VR" chosen in turn in the first pane, and after each the toolbox's layout list lays the
monitor out as "1 X 1", "1 X 2", "2 X 1" and "2 X 2" again. Without a click or a move over the
pane, each time the pane shows its picture at its new size: MPR's four reslices laid out in it,
the MIP equal to numpy's maximum along the viewing axis at the new scale, the rendering's bone.
The pane was black until clicked. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import sys
import unittest

import numpy as np
from scipy.ndimage import map_coordinates

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from volume_units_screen_test import CELL, HALF_SIZE, VolumeScreenCase, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The toolbox's layout list at its top left: "Layout Choice", a separator, then the presets the
# settings offer, one item of 19 pixels each below the list's box.
LAYOUT_LIST = (45, 80)
ITEM_TOP = 25
ITEM_PITCH = 19
PRESETS = ("1 X 1", "2 X 2", "1 X 2", "2 X 1")
LAYOUTS = ("<General><Layout_Setting><IS_Preset_Sequence><User_Define_Preset/><Selected_preset>"
           "<Default>%s|</Default><UserDefine/></Selected_preset></IS_Preset_Sequence>"
           "</Layout_Setting></General>" % "|".join(PRESETS))
# What each layout change goes to, as (rows, columns).
CHANGES = ((1, 1), (1, 2), (2, 1), (2, 2))
# Each pane has its header and its function-unit bar above its view.
BARS = 48
# The mouse rests on the thumbnail strip, away from the pane and the lists.
REST = (145, 600)


class LayoutChangeTest(VolumeScreenCase):
    PHANTOM = HALF_SIZE

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screens.write_profile(cls.medium, general=LAYOUTS)

    def lay_out(self, rows, columns):
        """The preset chosen from the toolbox's layout list, opened by a click first."""
        before = self.screenshot(False)

        def opened():
            area = (slice(LAYOUT_LIST[1] + 14, LAYOUT_LIST[1] + 90), slice(10, 90))
            return np.abs(self.screen_grey[area] - before[area]).mean() > 10
        self.assertTrue(self.click_until(*LAYOUT_LIST, 1, opened), "the layout list did not open")
        item = 2 + PRESETS.index("%d X %d" % (rows, columns))
        # The entry clicked until the list closes: on a loaded machine a click given while the
        # list was still being drawn went astray, and no layout came for the unit to follow.
        self.assertTrue(self.click_until(LAYOUT_LIST[0], LAYOUT_LIST[1] + ITEM_TOP + item * ITEM_PITCH, 1,
                                         lambda: not opened()), "the layout list did not take the entry")
        self.display.tool("xdotool", "mousemove", *map(str, REST))

    def view_of(self, first, rows, columns):
        """The first pane's view in the layout, from its place in the default 2 x 2."""
        left, top, width, height = first
        return left, top, 2 * width // columns, 2 * (height + BARS) // rows - BARS

    def traced(self, p, unit, mark, count):
        """The cells the unit drew since the mark, once count of them are there: kind -> (left,
        top, width, height, plane)."""
        found = {}
        for m in CELL.findall(self.log(p)[mark:]):
            if m[0] == unit:
                v = [float(x) for x in m[6:16]]
                found[int(m[1])] = (int(m[2]), int(m[3]), int(m[4]), int(m[5]),
                                    dict(mm=v[0], centre=np.array(v[1:4]), right=np.array(v[4:7]),
                                         down=np.array(v[7:10]), size=(int(m[16]), int(m[17]))))
        return found if len(found) >= count else None

    @staticmethod
    def within(cell, view):
        left, top, width, height = view
        return left <= cell[0] and top <= cell[1] and cell[0] + cell[2] <= left + width and \
            cell[1] + cell[3] <= top + height and cell[2] * cell[3] > 0.2 * width * height / 4

    def check_mpr(self, p, mark, view):
        cells = wait_for(lambda: (lambda c: c if c and all(self.within(c[k], view) for k in c) else None)(
            self.traced(p, "MPR", mark, 4)), 60)
        self.assertTrue(cells, "MPR's cells were not laid out in %s" % (view,))
        for kind, cell in cells.items():
            self.assertTrue(wait_for(lambda: self.shown(self.screenshot(), cell).max() > 200, 60),
                            "MPR cell %d black in %s" % (kind, view))

    def check_mip(self, p, mark, view):
        found = wait_for(lambda: (lambda c: c if c and self.within(c[4], view) else None)(
            self.traced(p, "MIP", mark, 1)), 60)
        self.assertTrue(found, "no projection drawn in %s" % (view,))
        cell = found[4]
        zyx = self.voxels_of(cell[4])
        expected = self.windowed(map_coordinates(self.volume.max(axis=1), zyx[[0, 2]], order=1, mode="constant",
                                                 cval=-1000.0))
        self.assertTrue(wait_for(lambda: self.difference(self.shown(self.screenshot(), cell), expected) <= 2, 60),
                        "the MIP in %s is not numpy's" % (view,))

    def check_vr(self, p, mark, view):
        left, top, width, height = view

        def bone():
            picture = self.screenshot(False)[top:top + height, left:left + width]
            return ((picture > 40) & ~self.overlay_regions(height, width)).sum() > 500
        self.assertTrue(wait_for(bone, 60), "no rendering in %s" % (view,))

    def test_each_unit_shows_its_picture_after_each_layout_change(self):
        p, first = self.open_pane()
        self.display.tool("xdotool", "mousemove", *map(str, REST))
        checks = {"MPR": self.check_mpr, "MIP": self.check_mip, "VR": self.check_vr}
        for unit, check in checks.items():
            with self.subTest(unit=unit):
                mark = len(self.log(p))
                self.choose(p, first, unit)
                self.display.tool("xdotool", "mousemove", *map(str, REST))
                self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
                check(p, mark, self.view_of(first, 2, 2))
                for rows, columns in CHANGES:
                    mark = len(self.log(p))
                    self.lay_out(rows, columns)
                    check(p, mark, self.view_of(first, rows, columns))
                    self.keep("layout-%s-%dx%d" % (unit, rows, columns))
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: layout_change_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
