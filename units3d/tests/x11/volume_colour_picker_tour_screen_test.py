"""The colour picker of the rendering's transfer-function editor on a 1280 x 1024 and on a 1024 x 768
screen under Xvfb, on the CT series of the 3D units made at test time, one start each: "VR" chosen
in the first pane's function-unit list and its "OTF" button's editor opened; a click on the
graph's colour bar, a third of the way along it and near its right end, adds a colour point there
and asks its colour ("Color picker") beside the mouse, within the screen; Escape closes the picker
(the point dropped again) and then the editor. Every caption shown is read for cut ones by the
screen case's tear-down. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Takes the helpers' folder and the program from the command line, as the units' test does.
from volume_units_screen_test import PICTURE, VolumeScreenCase, screens  # noqa: E402
from volume_otf_screen_test import TITLE  # noqa: E402
import volume_dialogs_tour_screen_test as tour  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402

# The graph's colour bar, from the editor's top, and the places along the editor's width where it
# is clicked: a third of the way along it and near its right end, clear of its points' markers.
COLOUR_BAR_TOP = 142
COLOUR_BAR_AT = (0.35, 0.9)


class VolumeColourPickerTourTest(VolumeScreenCase):
    WIDTH, HEIGHT = 1280, 1024
    editor = tour.VolumeDialogsTourTest.editor
    assert_within = tour.VolumeDialogsTourTest.assert_within
    otf_button_corner = tour.VolumeDialogsTourTest.otf_button_corner
    open_editor = tour.VolumeDialogsTourTest.open_editor

    def dialog(self, p, title, name):
        """The program's window of that title once it stands still, checked within the screen."""
        found = wait_for(lambda: self.display.windows(title, p.pid, visible_only=True), 30)
        self.assertTrue(found, "%s brought no window\n%s" % (name, self.log(p)[-3000:]))
        x, y, w, h = wait_still(lambda: self.geometry(found[0]), 30)
        self.wait_settled(30)
        self.keep("tour-%s-%d" % (name.replace(" ", "-"), self.HEIGHT))
        self.assert_within(name, (x, y, x + w, y + h))
        return found[0]

    def escape_closes(self, name, title, p, window):
        self.display.tool("xdotool", "windowfocus", "--sync", window, "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(title, p.pid, True), 30),
                        "Escape left %s open" % name)

    def tour_colour_picker(self, p, pane):
        window, place = self.open_editor(p, pane)
        self.wait_settled(30)
        self.keep("tour-otf-editor-%d" % self.HEIGHT)
        left, top, right, _ = place
        title = "^Color picker$"
        # The picker opens beside the mouse: near the bar's right end it is kept on the screen.
        for along in COLOUR_BAR_AT:
            x, y = int(left + along * (right - left)), top + COLOUR_BAR_TOP
            self.assertTrue(self.click_until(x, y, 1, lambda: self.display.windows(title, p.pid, True)),
                            "the colour bar asked no colour\n" + self.log(p)[-3000:])
            picker = self.dialog(p, title, "the colour picker %d" % int(100 * along))
            self.escape_closes("the colour picker", title, p, picker)
        self.escape_closes("the OTF editor", TITLE, p, window)

    def test_the_colour_picker_lies_within_the_screen(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")
        self.assertTrue(wait_for(lambda: any(int(r) == 1 for _, r in PICTURE.findall(self.log(p))), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        self.tour_colour_picker(p, pane)
        self.close(p)


class VolumeColourPickerTourSmallScreenTest(VolumeColourPickerTourTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_colour_picker_tour_screen_test.py <x11 helpers> <Pelidor> [test]")
    unittest.main()
