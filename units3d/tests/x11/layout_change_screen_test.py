"""A 3D pane after layout changes: the CT phantom opened in the default 2 x 2 layout, "MPR", "MIP"
and "VR" chosen in turn in the first pane, and after each the toolbox's layout list lays the
monitor out as "1 X 1", "1 X 2", "2 X 1" and "2 X 2" again. Without a click or a move over the
pane, each time the pane shows its picture at its new size: MPR's four reslices laid out in it,
the MIP equal to numpy's maximum along the viewing axis at the new scale, the rendering's bone.
The pane was black until clicked. A distance drawn with the toolbox's distance tool on the axial
cell keeps to what it measures: after every layout change, and after "MPR" is chosen again in
another layout, its line lies where its ends' patient points show in the cell as the unit traced
it, and its label stands by the line's end, not held at the cell's edge. Skips when Xvfb, xdotool
or DCMTK are missing."""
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
# The distance tool of the toolbox's annotation group; its line's colour and its label's.
DISTANCE_TOOL = (70, 504)
LINE = (255, 255, 80)
LABEL = (255, 255, 255)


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
        if getattr(self, "ends", None) is not None:
            self.check_distance(p, mark, view)

    @staticmethod
    def patient_at(cell, x, y):
        """The patient point (mm) a screen pixel of a cell shows on its plane."""
        left, top, width, height, plane = cell
        w, h = plane["size"]
        u, v = (x - left) * w / width - w / 2.0 + 0.5, (y - top) * h / height - h / 2.0 + 0.5
        return plane["centre"] + plane["mm"] * (u * plane["right"] + v * plane["down"])

    @staticmethod
    def screen_at(cell, point):
        left, top, width, height, plane = cell
        w, h = plane["size"]
        d = np.asarray(point) - plane["centre"]
        u = d.dot(plane["right"]) / plane["mm"] + w / 2.0 - 0.5
        v = d.dot(plane["down"]) / plane["mm"] + h / 2.0 - 0.5
        return np.array([left + u * width / w, top + v * height / h])

    def draw_distance(self, p, mark, view):
        """The distance tool taken from the toolbox and dragged across the axial cell's middle;
        its ends' patient points kept."""
        cell = self.traced(p, "MPR", mark, 4)[0]
        left, top, width, height, _ = cell
        a = (left + width // 2 - 40, top + height // 2 - 20)
        b = (left + width // 2 + 40, top + height // 2 + 20)
        self.choose_tool(DISTANCE_TOOL)
        self.display.tool("xdotool", "mousemove", *map(str, a), "mousedown", "1")
        for k in range(1, 9):
            self.display.tool("xdotool", "mousemove", str(a[0] + (b[0] - a[0]) * k // 8), str(a[1] + (b[1] - a[1]) * k // 8))
        self.display.tool("xdotool", "mouseup", "1", "mousemove", *map(str, REST))
        self.ends = [self.patient_at(cell, *a), self.patient_at(cell, *b)]
        self.check_distance(p, mark, view)

    def check_distance(self, p, mark, view):
        """The distance's line in its colour along where its ends show in the axial cell now (at
        its ends and middle, within 3 pixels), and its label's letters beside its second end."""
        def near(point, colour, reach, right=None, down=None):
            """The pixels of the colour in the box round the point (`right` and `down` further
            that way); for the label's smoothed letters, light grey ones of at least 180."""
            x, y = (int(round(c)) for c in point)
            part = self.screen_colour[y - reach:y + (down or reach) + 1, x - (0 if right else reach):x + (right or reach) + 1]
            part = part[..., :3]
            if colour == LABEL:
                return int(((part.min(axis=2) >= 180) & (np.ptp(part, axis=2) < 16)).sum())
            return int(np.all(part == np.array(colour, dtype=float), axis=2).sum())

        def ends():
            # The cell as the unit placed it last: a layout change may place it more than once.
            cell = self.traced(p, "MPR", mark, 4)[0]
            return [self.screen_at(cell, end) for end in self.ends]

        def shown():
            a, b = ends()
            # The label's letters start right of the second end, their tops a little above it.
            return all(near(a + (b - a) * t, LINE, 3) > 0 for t in (0.1, 0.5, 0.9)) and \
                near(b, LABEL, 8, right=100, down=22) > 30
        found = wait_for(shown, 60)
        self.keep("layout-distance")
        self.assertTrue(found, "the distance left its line's place in %s: %s" % (view, ends()))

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
            picture = self.screen_grey[top:top + height, left:left + width]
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
                if unit == "MPR":
                    self.draw_distance(p, mark, self.view_of(first, 2, 2))
                for rows, columns in CHANGES:
                    mark = len(self.log(p))
                    self.lay_out(rows, columns)
                    check(p, mark, self.view_of(first, rows, columns))
                    self.keep("layout-%s-%dx%d" % (unit, rows, columns))
        with self.subTest("MPR again in another layout"):
            # Laid out anew under another unit, then "MPR" chosen again: the distance drawn before
            # shows at its place in the cell's new size.
            mark = len(self.log(p))
            self.lay_out(1, 1)
            self.check_vr(p, mark, self.view_of(first, 1, 1))
            mark = len(self.log(p))
            self.choose(p, first, "MPR")
            self.display.tool("xdotool", "mousemove", *map(str, REST))
            self.check_mpr(p, mark, self.view_of(first, 1, 1))
            self.keep("layout-MPR-again")
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: layout_change_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
