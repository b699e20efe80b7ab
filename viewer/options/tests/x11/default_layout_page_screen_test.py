"""The default-layout page in the running program under Xvfb (one 1280 x 1024 screen), on the CT
study made at test time: the option sheet's "Default layout" page lists "Default" first;
selecting "CT", Edit, the image-set layout "2 X 1", the cell layout 2 x 2 and OK store them
(xmllint on the saved viewer_config.xml, which stays well-formed); the CT study opened again
from "CD Publisher" shows two image sets, one above the other, each of 2 x 2 cells (screenshot
probes against dcmj2pnm's renders). Reset answered with Cancel changes nothing on disk, and the
program ends with 0.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import pelidor_screen_test as screen  # takes the program from the command line
from x11kit import wait_for

GENERAL = ("<General><GUI_Option><Confirm_before_close>0</Confirm_before_close></GUI_Option>"
           "<Exam_close_option><Next_operation>1</Next_operation><Close_mode>0</Close_mode>"
           "<Save_change_images>0</Save_change_images></Exam_close_option>"
           "<Setting_Monitor><Monitor_Type Count=\"1\" UseMonitorIndex=\"0\" AutoHideViewer=\"0\">"
           "<Monitor DIndex=\"0\" Show_Monitor=\"1\" Show_Worklist=\"1\"/></Monitor_Type></Setting_Monitor>"
           "</General>")

MORE_TOOLS = (50, 983)
OPTIONS_BUTTON = (172, 851)
# Inside the sheet, from its top left: the general page's confirm box, the tree's "Default
# layout" row; OK from the sheet's bottom right (the sheet takes the size of its largest page).
CONFIRM_BOX = (241, 337)
TREE_DEFAULT_LAYOUT = (100, 83)
OK = (275, 30)
# On the default-layout page: the list's second row, Edit, Reset, the image-set layout and the
# cell layout lists.
LIST_CT = (236, 104)
EDIT = (368, 314)
RESET = (658, 314)
IMAGE_SET_LAYOUT = (316, 750)
CELL_LAYOUT = (399, 371)
# Inside the CT preview's top right image set (2 X 2 of one monitor), off its label.
PREVIEW_TOP_RIGHT = (704, 530)
# An opened list's entries below its box, from the top.
LIST_FIRST_ITEM = 21
LIST_ITEM_HEIGHT = 17


class DefaultLayoutPageTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general=GENERAL)

    # --- the sheet, as the option sheet's own test reaches it

    def colour(self):
        return self.display.root_pixels().astype(int)

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", "1")

    def geometry(self, window):
        shape = dict(line.split("=") for line in
                     self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout.split())
        return tuple(int(shape[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def painted(self, area):
        """The area once two looks in a row agree."""
        last = [None]

        def same():
            now = self.colour()[area]
            agreed = last[0] is not None and np.array_equal(now, last[0])
            last[0] = now
            return [now] if agreed else None
        found = wait_for(same, 60)
        self.assertTrue(found, "the area never stood still")
        return found[0]

    def button_drawn(self):
        return self.colour()[840:862, 160:184].mean() > 60

    def open_sheet(self, p):
        self.click(*MORE_TOOLS)
        self.assertTrue(wait_for(self.button_drawn, 60), "no more-tools dialog\n" + self.home.output(p)[-3000:])
        for _ in range(4):
            self.click(*OPTIONS_BUTTON)
            sheets = wait_for(lambda: self.display.windows("^Options$", p.pid, visible_only=True), 15)
            if sheets:
                break
        self.assertTrue(sheets, "no option sheet\n" + self.home.output(p)[-3000:])
        x, y, w, h = self.geometry(sheets[0])
        self.ok = (x + w - OK[0], y + h - OK[1])
        self.painted((slice(y + CONFIRM_BOX[1] - 8, y + CONFIRM_BOX[1] + 8),
                      slice(x + CONFIRM_BOX[0] - 8, x + CONFIRM_BOX[0] + 8)))
        return x, y

    def saved(self, xpath):
        config = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        out = subprocess.run(["xmllint", "--xpath", xpath, config], capture_output=True, text=True)
        return out.stdout.strip()

    def well_formed(self):
        config = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        return subprocess.run(["xmllint", "--noout", config]).returncode == 0

    def open_page(self, p):
        """The sheet opened on its "Default layout" page, once the page's list is drawn."""
        x, y = self.open_sheet(p)
        self.click(x + TREE_DEFAULT_LAYOUT[0], y + TREE_DEFAULT_LAYOUT[1])
        self.painted((slice(y + LIST_CT[1] - 20, y + LIST_CT[1] + 10), slice(x + LIST_CT[0] - 20, x + LIST_CT[0] + 40)))
        return x, y

    def choose(self, x, y, where, index):
        """A drop-down list opened by a click and its entry `index` (from the top) clicked."""
        # The entry's text at the box's left.
        area = (slice(y + where[1] - 6, y + where[1] + 6), slice(x + where[0] - 74, x + where[0] - 30))
        before = self.painted(area)
        self.click(x + where[0], y + where[1])
        item = (x + where[0] - 10, y + where[1] + LIST_FIRST_ITEM + LIST_ITEM_HEIGHT * index)
        opened = wait_for(lambda: self.colour()[item[1], item[0]].mean() > 200, 60)
        self.assertTrue(opened, "the list did not open")
        self.click(*item)
        self.assertTrue(wait_for(lambda: not np.array_equal(self.colour()[area], before), 60), "the list kept its entry")

    def cell_areas(self, shot):
        """The four cells of each of the two image sets one above the other: the black runs
        down the screen's right edge (one per cell row, or one per image set when the cells'
        borders are black too), split in two across."""
        column = shot.shape[1] - 8
        ys = np.nonzero(shot[:, column] < 4)[0]
        runs = [r for r in np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1) if len(r) > 20]
        if len(runs) == 2:
            runs = [half for r in runs for half in np.array_split(r, 2)]
        left = screen.FRAME_BARS_WIDTH
        width = (shot.shape[1] - left) // 2
        return [(left + c * width, int(r[0]), width, int(r[-1] - r[0] + 1)) for r in runs[:4] for c in range(2)]

    def wrong_cells(self):
        """The cells (series, image) that do not show their image once they all do or the time is
        out: the first image set the CT's first series, the second its second series, each from
        its first image in reading order."""
        expected = [(1, 1), (1, 2), (1, 3), (1, 4), (2, 1), (2, 2), (2, 3), (2, 4)]

        def wrong():
            shot = self.screenshot()
            areas = self.cell_areas(self.screenshot(False))
            if len(areas) < 8:
                return ["%d cells" % len(areas)]
            bad = []
            for area, (series, number) in zip(areas, expected):
                rect = self.shown_image(shot, area)
                if rect is None or rect[2] < 16 or self.mismatch(shot, rect, series, number) > screen.TOLERANCE:
                    bad.append((series, number))
            return bad
        # None wrong on the wait's own look; a new one could catch a cell in its paint.
        return [] if wait_for(lambda: not wrong(), 60) else wrong()

    def test_a_changed_monitor_layout_is_stored_and_used_at_the_next_opening(self):
        if not screen.shutil.which("xmllint"):
            self.skipTest("xmllint missing")
        p, _ = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = self.open_page(p)
        self.keep("default-layout-page")
        self.click(x + LIST_CT[0], y + LIST_CT[1])
        self.click(x + EDIT[0], y + EDIT[1])
        self.keep("default-layout-edit")
        # A click on the preview's top right image set selects it: its box turns black. The
        # CT's preview is drawn a while after the clicks (the default's single box is black).
        probe = (x + PREVIEW_TOP_RIGHT[0], y + PREVIEW_TOP_RIGHT[1])
        self.assertTrue(wait_for(lambda: self.colour()[probe[1], probe[0]].sum() > 60, 60),
                        ("the CT's preview did not show its unselected box", self.colour()[probe[1], probe[0]]))
        self.click(*probe)
        self.assertTrue(wait_for(lambda: self.colour()[probe[1], probe[0]].sum() < 10, 60),
                        "the preview's box was not selected")
        # "2 X 1" is the eighth image-set layout; the cells' second layout is 2 x 2.
        self.choose(x, y, IMAGE_SET_LAYOUT, 7)
        self.choose(x, y, CELL_LAYOUT, 1)
        self.keep("default-layout-changed")
        self.click(*self.ok)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        ct = "//General/Layout_Setting/Default_Layout/Modality_sequence[@Name='CT']"
        self.assertEqual(self.saved("string(%s/Monitor_sequence[@Monitor_Count='1']/Monitor[@Index='0']"
                                    "/@Imageset_Layout_Name)" % ct), "2 X 1")
        self.assertEqual(self.saved("string(%s/@Cell_layout)" % ct), "2 X 2")
        self.assertEqual(self.saved("string(//General/Layout_Setting/Default_Layout/@Default_layout)"), "Default")
        self.assertTrue(self.well_formed())
        # The exam closed (key C, no confirmation asked) and opened again from the study list.
        self.key("c")
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        "C did not close the exam\n" + self.home.output(p)[-3000:])
        # The list keeps the study's row chosen; a double click on it opens it again.
        self.open_row(p, 110)
        self.keep("ct-in-the-new-layout")
        self.assertEqual(self.wrong_cells(), [], self.home.output(p)[-3000:])
        # Reset answered with Cancel leaves every layout on disk as it was.
        stored = self.saved("//General/Layout_Setting/Default_Layout")
        x, y = self.open_page(p)
        self.click(x + RESET[0], y + RESET[1])
        self.assertTrue(self.display.answer("^Information$", p.pid, key="Escape"), "Reset asked nothing")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))
        self.click(*self.ok)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        self.assertEqual(self.saved("//General/Layout_Setting/Default_Layout"), stored)
        self.close(p)
        self.assertEqual(self.saved("//General/Layout_Setting/Default_Layout"), stored)
        self.assertTrue(self.well_formed())


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: default_layout_page_screen_test.py <Pelidor>")
    unittest.main()
