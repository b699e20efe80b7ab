"""The text note of the 3D units, on screen, over the CT block of the measurement test (pydicom,
dcmmkdir; 1 mm voxels): "VR" and then "MPR" chosen in the first pane's function-unit list, the
note's tool taken from the more-tools dialog's "3D" page (on this 1280 x 1024 screen the
toolbox's 3D group has no room for its sixth row, the note's), dragged with xdotool and its text
typed into the "Annotation" dialog.
- On the rendering: the note's point stands on the block's front face (numpy's first row of the
  block), its text comes back as typed ("a\\b|c"), and the arrowhead shows at the press in the
  3D line colour 0xFFFF00 (a COLORREF: cyan) with the box's text at the release.
- On the axial reslice: a note drawn there lies on the shown slice (the cell's plane, within half
  a millimetre) and shows in its colour where it was pressed.
Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import subprocess
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.normpath(os.path.join(HERE, "..", "..", "..", "annotools", "Fendrix", "tests", "x11")))
import volume_measure_screen_test as measure  # noqa: E402  takes the x11 helpers' folder off the command line
import more_tools  # noqa: E402
import volume_tools_screen_test as tools  # noqa: E402
from volume_units_screen_test import phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The note's button is the eleventh of the "3D" page's first row of 40-pixel buttons.
TEXT_TOOL = (132 + 10 * 40, 811)
NOTE = re.compile(r"units3d note (\d+) (\S+) (\S+) (\S+) (\d+) (.*)")
TYPED = "a\\b|c"


class TextNote3DScreenTest(more_tools.MoreTools, measure.VolumeMeasureScreenTest):
    # The measurements are the measurement test's own.
    test_measurements_on_the_rendering_and_the_reslices = None

    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "xdotool"):
            if not measure.units.shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = measure.tempfile.mkdtemp(prefix="pelidor-note-3d-")
        kept = phantom.PIXEL, phantom.STEP, phantom.WINDOW
        phantom.PIXEL, phantom.STEP, phantom.WINDOW = 1.0, 1.0, measure.WINDOW
        try:
            cls.medium, cls.hu = measure.make_medium(cls.folder)
        finally:
            phantom.PIXEL, phantom.STEP, phantom.WINDOW = kept
        screens.write_profile(cls.medium)

    def notes(self, p):
        return [(np.array([float(v) for v in m[1:4]]), int(m[4]), m[5].rstrip("\r")) for m in NOTE.findall(self.log(p))]

    def geometry(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.home.env,
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def write_note(self, p, anchor, release):
        """A drag from the anchor to the release, the text typed into the dialog and OK."""
        before = len(self.notes(p))
        self.drag(anchor, release)
        found = wait_for(lambda: self.display.windows("^Annotation$", p.pid, visible_only=True), 60)
        self.assertTrue(found, "no \"Annotation\" dialog\n" + self.log(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", found[0])
        self.display.tool("xdotool", "type", "--delay", "60", TYPED)
        x, y, w, h = self.geometry(found[0])
        self.click((int(x + 32 / 117 * w), int(y + 52 / 63 * h)))  # OK
        self.assertTrue(wait_for(lambda: not self.display.windows("^Annotation$", p.pid, visible_only=True), 60),
                        "the dialog stayed")
        stored = wait_for(lambda: [n for n in self.notes(p)[before:] if n[1] == 4], 30)
        self.assertTrue(stored, self.log(p)[-3000:])
        return stored[-1]

    def test_text_notes_on_the_rendering_and_the_reslice(self):
        p = self.open_study()
        pane = self.first_pane(p)
        self.show_unit(p, pane, "VR")
        left, top, width, height = pane
        cx, cy = left + width // 2, top + height // 2
        self.use_note_tool(p)
        anchor, release = (cx - 20, cy - 10), (cx + 40, cy + 45)
        point, _, text = self.write_note(p, anchor, release)
        self.assertEqual(text, TYPED, "the text as typed")
        self.assertLess(abs(point[1] - self.face_y()), 1.5, "the note's point off the block's face: %s" % point)
        self.move_away(pane)
        shown = wait_for(lambda: (lambda shot: measure.near(measure.of_colour(shot, measure.CYAN), anchor, 8)
                                  and shot[release[1]:release[1] + 20, release[0]:release[0] + 60].max() > 200)(self.colour_shot()), 30)
        self.keep("note-vr")
        self.assertTrue(shown, "no cyan head at the press or no text at the release")

        self.show_unit(p, pane, "MPR")
        self.use_note_tool(p)
        centre, axial = self.centres(p)[0]
        anchor = (axial[0] + axial[2] // 2 - 30, axial[1] + axial[3] // 2 - 20)
        release = (anchor[0] + 50, anchor[1] + 40)
        point, _, text = self.write_note(p, anchor, release)
        self.assertEqual(text, TYPED)
        self.assertLess(abs(point[2] - centre[2]), 0.5, "the note's point off the axial slice: %s / %s" % (point, centre))
        self.move_away(pane)
        shown = wait_for(lambda: measure.near(measure.of_colour(self.colour_shot(), measure.CYAN), anchor, 8), 30)
        self.keep("note-mpr")
        self.assertTrue(shown, "no cyan head at the press on the axial cell")
        self.close_within(p, 60)

    def use_note_tool(self, p):
        """The note's button on the more-tools dialog's "3D" page clicked until the plug-in has
        run its tool (a chosen tool's button, checked on the page, shows no tooltip to wait for);
        the dialog ends as the tool is taken."""
        for _ in range(3):
            runs = len(tools.TOOL.findall(self.log(p)))
            self.display.tool("xdotool", "mousemove", str(more_tools.MORE_TOOLS[0]), str(more_tools.MORE_TOOLS[1]),
                              "click", "1")
            self.assertTrue(wait_for(self.more_tools_shown, 60), "no more-tools dialog\n" + self.log(p)[-3000:])
            first = wait_for(self.page_settled(), 60)
            self.assertTrue(first, "the more-tools dialog's first page never stood still")
            if not self.annotation_tab_shown(more_tools.TAB_3D):
                self.assertTrue(self.click_until(more_tools.TAB_3D[0], more_tools.TAB_3D[1], "1",
                                                 self.page_settled(first[0])), "the \"3D\" page did not show")
            self.display.tool("xdotool", "mousemove", "600", "600", "sleep", "0.2", "mousemove", str(TEXT_TOOL[0]),
                              str(TEXT_TOOL[1]), "sleep", "0.5", "click", "1")
            if wait_for(lambda: [int(t) for t in tools.TOOL.findall(self.log(p))[runs:]].count(10207) > 0, 20):
                self.assertTrue(wait_for(lambda: not self.more_tools_shown(), 60), "the more-tools dialog stayed")
                self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still after the dialog")
                return
            if self.more_tools_shown():
                # Its button closes the dialog that is still open, for the next try.
                self.display.tool("xdotool", "mousemove", str(more_tools.MORE_TOOLS[0]),
                                  str(more_tools.MORE_TOOLS[1]), "click", "1")
                wait_for(lambda: not self.more_tools_shown(), 30)
        self.keep("note-tool")
        self.fail("the \"3D\" page's button at %s never ran the note's tool" % (TEXT_TOOL,))

    def move_away(self, pane):
        left, top, width, height = pane
        self.display.tool("xdotool", "mousemove", str(left + width - 5), str(top + height - 5))


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: text_note_3d_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
