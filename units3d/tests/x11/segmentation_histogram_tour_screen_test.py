"""The segmentation's histogram dialogs a user opens, on a 1280 x 1024 and on a 1024 x 768 screen
under Xvfb, one start each, on the CT series of the segmentation screen test (made at test time by
numpy, a DICOMDIR by dcmmkdir), whose settings name a toolbox preset with the 2D plug-in's seed,
undo, box and histogram buttons: "MPR" chosen in the first pane's function-unit list, a seed click
on a sphere of the axial cell makes the object under edit; the toolbox's histogram button asks
"Histogram setting", which Escape closes; asked again, its OK ("Selected", the object under edit)
shows the object's "Histogram"; Escape closes it. With "2D" chosen again, the tool information's
segmentation box (the frame's menu over the toolbox) shows the volume's first object (the whole
volume, made when the volume loads) as its first toggle; the seeded object, still the one under
edit, has none. That toggle's menu's "Histogram" shows the dialog again. Each window (its
geometry read from the window system) lies within the screen; every caption it shows is read
whole by the screen case's tear-down. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import segmentation_screen_test as seg  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402

# The preset's toolbox: the segmentation test's three buttons and the histogram (30026) fourth,
# two to a row: right of the box button, under the undo button.
BUTTONS = '<Item ID="30017" Module_Name="libplimsor.so"/>'
PRESET = seg.PRESET.replace(BUTTONS, BUTTONS + '\n<Item ID="30026" Module_Name="libplimsor.so"/>')
HISTOGRAM_BUTTON = (seg.UNDO_BUTTON[0], seg.BOX_BUTTON[1])
# A statistics box's pass as the program traces it: cell slot, pass (1 its shadow, 0 its text),
# the text's corners and the cell's, in the pane's pixels, and the heights of the cell's own
# texts at its top and at its foot.
BOX = re.compile(r"segment statistics box (\d+) (\d) (-?\d+) (-?\d+) (-?\d+) (-?\d+) in (-?\d+) (-?\d+) (-?\d+) (-?\d+)"
                 r" bands (\d+) (\d+)")


class SegmentationHistogramTourTest(seg.SegmentationScreenTest):
    SIZE = (1280, 1024)
    # Only this file's tour runs here; the helpers are the segmentation test's.
    test_a_seed_on_a_reslice_marks_the_sphere_on_every_cell_through_it = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        seg.screens.write_profile(cls.medium, general="<General>" + PRESET + "</General>")

    def window_within(self, p, title, name, shot=""):
        """The program's window of that title once it shows, checked within the screen; its
        screenshot named by the title and `shot`."""
        found = wait_for(lambda: self.display.windows("^%s$" % title, p.pid, visible_only=True), 60)
        self.assertTrue(found, "%s brought no \"%s\" window\n%s" % (name, title, self.log(p)[-3000:]))
        x, y, w, h = wait_still(lambda: self.geometry(found[0]), 60)
        self.wait_settled(30)
        self.keep("tour-%s%s-%d" % (title.replace(" ", "-"), shot, self.SIZE[1]))
        self.assertTrue(0 <= x and 0 <= y and x + w <= self.SIZE[0] and y + h <= self.SIZE[1],
                        "%s stands at %s on the %dx%d screen" % (title, (x, y, w, h), *self.SIZE))
        return found[0]

    def closed_by(self, p, window, title, key):
        self.display.tool("xdotool", "windowfocus", "--sync", window, "key", key)
        self.assertTrue(wait_for(lambda: not self.display.windows("^%s$" % title, p.pid, visible_only=True), 60),
                        "%s left \"%s\" open" % (key, title))

    def boxes_within_cells(self, p):
        """Each cell's last statistics box (the seeded axial cell's among them): its text drawn
        where its shadow was, a pixel up and left of it, both within the cell and clear of the
        cell's own texts at its top (patient, date) and at its foot (label, angle)."""
        def last_boxes():
            drawn = {}
            for m in BOX.finditer(self.log(p)):
                slot, shadow, *rest = (int(v) for v in m.groups())
                if shadow:
                    drawn[slot] = [rest]
                elif slot in drawn and len(drawn[slot]) == 1:
                    drawn[slot].append(rest)
            return {slot: pair for slot, pair in drawn.items() if len(pair) == 2}
        boxes = wait_for(lambda: (lambda b: b if 0 in b else None)(last_boxes()), 60)
        self.assertTrue(boxes, "the seeded cell drew no statistics box\n" + self.log(p)[-3000:])
        for slot, (shadow, text) in sorted(boxes.items()):
            x, y, right, bottom, left, top, cell_right, foot, top_band, foot_band = text
            self.assertEqual((shadow[0], shadow[1]), (x, y), "cell %d: the text off its shadow: %s" % (slot, boxes))
            self.assertTrue(left <= x and top <= y and shadow[2] <= cell_right + 1 and shadow[3] <= foot + 1,
                            "cell %d's box %s leaves the cell %s" % (slot, shadow[:4], text[4:8]))
            self.assertTrue(top + top_band <= y and shadow[3] <= foot - foot_band,
                            "cell %d's box %s meets the cell's texts: %s" % (slot, shadow[:4], text[4:]))

    def ask_setting(self, p):
        """The toolbox's histogram button clicked until it asks its setting: the setting's window."""
        title = "Histogram setting"
        asked = self.click_until(*HISTOGRAM_BUTTON, 1, lambda: self.display.windows("^%s$" % title, p.pid, True))
        self.assertTrue(asked, "the histogram button asked nothing\n" + self.log(p)[-3000:])
        return self.window_within(p, title, "the histogram button")

    def test_the_histogram_setting_and_the_histogram_lie_within_the_screen(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        # The pane made the active one, so that the toolbox's choice goes to its view.
        left, top, width, height, _ = cells[3]
        self.display.tool("xdotool", "mousemove", str(left + 4), str(top + height - 4), "click", "1")
        self.choose_tool(seg.SEED_BUTTON)
        seeded = self.screen_point(cells[0], self.patient_point(seg.SEEDED))
        self.assertTrue(wait_for(lambda: self.colours_near(*seeded)[1] > 0.05, 60), self.log(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(seeded[0]), str(seeded[1]), "click", "1")
        self.assertTrue(wait_for(lambda: self.colours_near(*seeded)[0] > 0.05, 60),
                        "the seed marked nothing\n" + self.log(p)[-3000:])
        self.wait_settled(30)
        # The cells' statistics boxes, to look at beside their labels.
        self.keep("tour-mpr-seeded-%d" % self.SIZE[1])
        self.boxes_within_cells(p)
        self.closed_by(p, self.ask_setting(p), "Histogram setting", "Escape")
        # Its OK, the default button, with "Selected": the object under edit.
        self.closed_by(p, self.ask_setting(p), "Histogram setting", "Return")
        self.closed_by(p, self.window_within(p, "Histogram", "the setting's OK"), "Histogram", "Escape")
        # The 2D unit again, whose segmentation box the tool information shows.
        self.choose(p, pane, "2D")
        self.assertIsNotNone(wait_for(lambda: self.first_image_shown(pane), 60), self.log(p)[-3000:])
        self.object_menu_histogram(p)
        self.close_within(p, 30)

    def object_menu_histogram(self, p):
        """The tool information opened from the frame's menu over the toolbox; its segmentation
        box shows the volume's first object as its first toggle (the object under edit gets none),
        whose menu's "Histogram" shows the same dialog;
        Escape closes it, the pop-up's close button the tool information."""
        x, y = seg.TOOLBOX_SPOT
        before = self.screen_before_menu(x, y)
        opened = self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))
        self.assertTrue(opened, "no menu over the toolbox: " + self.log(p)[-2000:])
        self.key("Up", "Return")  # "Tool Information", the menu's last entry
        origin = wait_for(self.box_origin, 60)
        self.assertIsNotNone(origin, "no segmentation box in the tool information: " + self.log(p)[-2000:])
        shown = wait_for(lambda: self.toggle_shown(origin, 0), 60)
        self.keep("tour-segment-box-%d" % self.SIZE[1])
        self.assertTrue(shown, "no toggle for the volume's first object")
        first = (origin[0] + 13, origin[1] + 17)
        opened = self.click_until(first[0], first[1], 3,
                                  lambda: self.light_face(self.screen_frame(False), first[0], first[1]))
        self.assertTrue(opened, "no object menu")
        # Show, Histogram, Add New, ...
        self.key("Down", "Down", "Return")
        self.closed_by(p, self.window_within(p, "Histogram", "the object menu", "-object"), "Histogram", "Escape")
        self.push((x + 183, y + 11))
        self.assertTrue(wait_for(lambda: self.box_origin() is None, 60), "the tool information stayed")


class SegmentationHistogramTourSmallScreenTest(SegmentationHistogramTourTest):
    SIZE = (1024, 768)
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    unittest.main()
