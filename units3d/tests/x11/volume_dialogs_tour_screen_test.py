"""The rendering's dialogs on a 1280 x 1024 and on a 1024 x 768 screen under Xvfb, on the CT
series of the 3D units made at test time, one start each: "VR" chosen in the first pane's
function-unit list, the "OTF" button in the rendering's bottom right corner opens "OTF control -
VR" within the screen (its geometry read from the window system), its "Presets" button the
gallery below the graph, still within the screen, and the gallery's "Add Preset" asks the new
preset's name within the screen, Escape closing that question and then the editor; the
toolbox's VOI over the rendering and a right click on its operation row open "VOI Properties"
within the screen, closed by Escape (on the smaller screen the toolbox's groups scrolled to the
3D tools' group by the wheel). Every caption shown
is read for cut ones by the screen case's tear-down. PELIDOR_SHOTS=<folder> keeps the screenshots
to look at."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Takes the helpers' folder and the program from the command line, as the units' test does.
from volume_units_screen_test import PICTURE, VolumeScreenCase, screens  # noqa: E402
from volume_otf_screen_test import BUTTON_H, BUTTON_W, MARGIN, TITLE  # noqa: E402
import volume_tools_screen_test as tools  # noqa: E402
from volume_voi_screen_test import VOI_TOOL  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402

# The gallery's "Add Preset" from the editor's left and bottom edges.
ADD_PRESET = (59, 50)


class VolumeDialogsTourTest(VolumeScreenCase):
    WIDTH, HEIGHT = 1280, 1024
    button_of = tools.VolumeToolsTest.button_of
    use_tool = tools.VolumeToolsTest.use_tool

    def editor(self, p):
        """The editor's window and its rectangle (left, top, right, bottom) once it stands still."""
        found = wait_for(lambda: self.display.windows(TITLE, p.pid, visible_only=True), 30)
        self.assertTrue(found, "no editor window\n" + self.log(p)[-3000:])
        x, y, w, h = wait_still(lambda: self.geometry(found[0]), 30)
        return found[0], (x, y, x + w, y + h)

    def otf_button_corner(self, pane):
        """The right and bottom edges of the rendering's "OTF" button in the pane's bottom right."""
        left, top, width, height = pane
        return left + width - MARGIN - (BUTTON_W + MARGIN), top + height - MARGIN

    def open_editor(self, p, pane):
        """The "OTF" button, shown once the mouse comes near it, opens the editor: its window and
        rectangle."""
        right, bottom = self.otf_button_corner(pane)
        self.display.tool("xdotool", "mousemove", str(right - BUTTON_W // 2 - 20), str(bottom - BUTTON_H // 2 - 20))
        self.display.tool("xdotool", "mousemove", str(right - BUTTON_W // 2), str(bottom - BUTTON_H // 2))
        self.assertTrue(wait_for(lambda: self.screen_grey[bottom - BUTTON_H:bottom, right - BUTTON_W:right].max() > 200,
                                 20), "no OTF button near the mouse")
        self.display.tool("xdotool", "click", "1")
        return self.editor(p)

    def assert_within(self, name, place):
        left, top, right, bottom = place
        self.assertTrue(0 <= left and 0 <= top and right <= self.WIDTH and bottom <= self.HEIGHT,
                        "%s stands at %s on the %dx%d screen" % (name, place, self.WIDTH, self.HEIGHT))

    def test_the_renderings_editor_and_gallery_lie_within_the_screen(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")
        self.assertTrue(wait_for(lambda: any(int(r) == 1 for _, r in PICTURE.findall(self.log(p))), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        left, top, width, height = pane
        right, bottom = self.otf_button_corner(pane)
        window, place = self.open_editor(p, pane)
        self.wait_settled(30)
        self.keep("tour-otf-editor-%d" % self.HEIGHT)
        self.assert_within("the OTF editor", place)
        with self.subTest("the gallery"):
            self.display.tool("xdotool", "mousemove", str(right + MARGIN + BUTTON_W // 2),
                              str(bottom - BUTTON_H // 2), "click", "1")
            self.assertTrue(wait_for(lambda: self.editor(p)[1][3] - self.editor(p)[1][1] > place[3] - place[1], 20),
                            "the gallery did not open below the graph")
            _, opened = self.editor(p)
            self.wait_settled(30)
            self.keep("tour-otf-gallery-%d" % self.HEIGHT)
            self.assert_within("the OTF editor with its gallery", opened)
        with self.subTest("the preset's name"):
            # The gallery's "Add Preset" under its category tree asks the new preset's name.
            x, y = opened[0] + ADD_PRESET[0], opened[3] - ADD_PRESET[1]
            title = "^OTF preset$"
            self.assertTrue(self.click_until(x, y, 1, lambda: self.display.windows(title, p.pid, True)),
                            "Add Preset asked nothing\n" + self.log(p)[-3000:])
            named = self.display.windows(title, p.pid, True)[0]
            x, y, w, h = wait_still(lambda: self.geometry(named), 30)
            self.wait_settled(30)
            self.keep("tour-otf-preset-%d" % self.HEIGHT)
            self.assert_within("the preset's name", (x, y, x + w, y + h))
            self.display.tool("xdotool", "windowfocus", "--sync", named, "key", "Escape")
            self.assertTrue(wait_for(lambda: not self.display.windows(title, p.pid, True), 30),
                            "Escape left the preset's name open")
        self.display.tool("xdotool", "windowfocus", "--sync", window, "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(TITLE, p.pid, visible_only=True), 30),
                        "Escape left the OTF editor open")
        with self.subTest("the VOI's properties"):
            # The toolbox's VOI over the rendering, then a right click on its operation row. On
            # a 1024 x 768 screen the toolbox's groups are scrolled to the 3D tools' group.
            self.use_tool(p, VOI_TOOL, 30004)
            self.assertTrue(self.wait_settled())
            row = (left + width // 2 - 100 + 25, top + 5 + 8)
            title = "^VOI Properties$"
            self.assertTrue(self.click_until(row[0], row[1], 3, lambda: self.display.windows(title, p.pid, True)),
                            "no VOI properties\n" + self.log(p)[-3000:])
            voi = self.display.windows(title, p.pid, True)[0]
            x, y, w, h = wait_still(lambda: self.geometry(voi), 30)
            self.wait_settled(30)
            self.keep("tour-voi-properties-%d" % self.HEIGHT)
            self.assert_within("the VOI's properties", (x, y, x + w, y + h))
            self.display.tool("xdotool", "windowfocus", "--sync", voi, "key", "Escape")
            self.assertTrue(wait_for(lambda: not self.display.windows(title, p.pid, True), 30),
                            "Escape left the VOI's properties open")
        self.close(p)


class VolumeDialogsTourSmallScreenTest(VolumeDialogsTourTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_dialogs_tour_screen_test.py <x11 helpers> <Pelidor> [test]")
    unittest.main()
