"""The 3D tools' windows on a 1280 x 1024 screen: on the measuring test's block made at test time,
"MPR" chosen in the pane's list as a user does, the line profile drawn across the axial cell opens
"Profile", "VR"'s "OTF" button opens the transfer-function editor (clear of the toolbox), and the
frame's menu opened low over the toolbox opens the tool information. Each
window lies wholly within the screen, and a drag on its caption moves it by the drag. Skips when
Xvfb, xdotool or DCMTK are missing."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import volume_measure_screen_test as measure  # noqa: E402  takes the x11 helpers' folder off the command line
import volume_otf_screen_test as otf  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402

SCREEN = (1280, 1024)
# Low over the toolbox, below its groups: a menu opened there runs up from the bottom.
LOW_ON_THE_TOOLBOX = (50, 820)
DRAG = (-60, -40)
# The toolbox's band down the screen's left edge.
TOOLBOX_RIGHT = 98


class ToolWindowsTest(measure.VolumeMeasureScreenTest):
    # The block's case lends its phantom and its drawing; its own test is not run here.
    test_measurements_on_the_rendering_and_the_reslices = None

    def geometry(self, window):
        out = self.display.tool("xdotool", "getwindowgeometry", str(window)).stdout
        x, y = (int(v) for v in re.search(r"Position: (-?\d+),(-?\d+)", out).groups())
        w, h = (int(v) for v in re.search(r"Geometry: (\d+)x(\d+)", out).groups())
        return x, y, w, h

    def new_windows(self, before):
        """The viewable top-level windows not among before (ids), with their places."""
        return [(int(top.window), self.geometry(top.window)) for top in self.display.top_levels()
                if top.viewable and top.window not in before]

    def settled_geometry(self, window):
        """The window's place once it is mapped and two reads a moment apart agree: a window
        placed again after it is shown would take a drag from where it stood before."""
        return wait_still(lambda: self.geometry(window) if self.display.connection().viewable(int(window)) else None,
                          30)

    def drag_caption(self, window, place):
        """One drag by DRAG on the caption of the window standing at place; whether it moved the
        window by it. The press is held until the server has given its window the pointer."""
        x, y, w, h = place
        # The caption: a third of the way across, clear of its buttons at the right.
        grab = (x + w // 3, y + 8)
        self.display.tool("xdotool", "mousemove", str(grab[0]), str(grab[1]), "sleep", "0.1", "mousedown", "1")
        wait_for(lambda: not self.display.pointer_free(), 10)
        for k in range(1, 7):
            self.display.tool("xdotool", "mousemove", str(grab[0] + DRAG[0] * k // 6), str(grab[1] + DRAG[1] * k // 6),
                              "sleep", "0.05")
        self.display.tool("xdotool", "mouseup", "1")
        return wait_for(lambda: self.geometry(window)[:2] == (x + DRAG[0], y + DRAG[1]), 20)

    def assert_on_screen_and_dragged_by_its_caption(self, window, name):
        place = self.settled_geometry(window)
        self.assertTrue(place, "%s never settled: %s" % (name, self.geometry(window)))
        x, y, w, h = place
        self.assertTrue(x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1],
                        "%s at %s leaves the screen" % (name, (x, y, w, h)))
        # A drag lost on a loaded machine (its press taken before the window was ready) is given
        # again from where the window stands, as a user would; each must move it by the drag.
        for _ in range(3):
            if self.drag_caption(window, place):
                break
            place = self.settled_geometry(window) or self.geometry(window)
        else:
            self.fail("%s's caption did not drag it: %s from %s" % (name, self.geometry(window), place[:2]))

    def test_each_tool_window_opens_on_the_screen_and_its_caption_drags_it(self):
        p = self.open_study()
        pane = self.first_pane(p)
        # The toolbox takes the 3D tools' group with the first rendering.
        self.show_unit(p, pane, "VR")
        self.show_unit(p, pane, "MPR")

        # The line profile across the axial cell.
        self.use_tool(p, measure.PROFILE_TOOL, 10227)
        axial = self.centres(p)[0][1]
        y = axial[1] + axial[3] // 2 + 40
        self.drag((axial[0] + 30, y), (axial[0] + axial[2] - 30, y))
        dialog = wait_for(lambda: self.display.windows("^Profile$", p.pid, visible_only=True), 60)
        self.keep("tool-window-profile")
        self.assertTrue(dialog, "no profile dialog\n" + self.log(p)[-3000:])
        self.assert_on_screen_and_dragged_by_its_caption(dialog[0], "Profile")
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0], "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Profile$", p.pid, visible_only=True), 30))

        # The transfer-function editor from the rendering's "OTF" button, clear of the toolbox.
        self.show_unit(p, pane, "VR")
        left, top, width, height = pane
        right = left + width - otf.MARGIN - (otf.BUTTON_W + otf.MARGIN)
        bottom = top + height - otf.MARGIN
        self.display.tool("xdotool", "mousemove", str(right - otf.BUTTON_W // 2 - 20), str(bottom - otf.BUTTON_H // 2 - 20))
        self.display.tool("xdotool", "mousemove", str(right - otf.BUTTON_W // 2), str(bottom - otf.BUTTON_H // 2))
        self.assertTrue(wait_for(lambda: self.screen_grey[bottom - otf.BUTTON_H:bottom, right - otf.BUTTON_W:right].max()
                                 > 200, 20), "no OTF button near the mouse")
        self.display.tool("xdotool", "click", "1")
        editor = wait_for(lambda: self.display.windows(otf.TITLE, p.pid, visible_only=True), 30)
        self.keep("tool-window-otf")
        self.assertTrue(editor, "no transfer-function editor: " + self.log(p)[-2000:])
        self.assertGreaterEqual(self.geometry(editor[0])[0], TOOLBOX_RIGHT, "the editor covers the toolbox")
        self.assert_on_screen_and_dragged_by_its_caption(editor[0], "the transfer-function editor")

        # The tool information from the frame's menu, its last entry, opened low on the screen.
        x, y = LOW_ON_THE_TOOLBOX
        before = self.screen_before_menu(x, y)
        shown = {top.window for top in self.display.top_levels() if top.viewable}
        opened = self.click_until(x, y, 3, lambda: self.display.windows_come_up(shown))
        self.assertTrue(opened, "no menu over the toolbox: " + self.log(p)[-2000:])
        shown = {top.window for top in self.display.top_levels() if top.viewable}
        self.key("Up", "Return")
        found = wait_for(lambda: [w for w in self.new_windows(shown) if w[1][2] > 100 and w[1][3] > 100], 30)
        self.keep("tool-window-information")
        self.assertTrue(found, "no tool information window: " + self.log(p)[-2000:])
        self.assert_on_screen_and_dragged_by_its_caption(found[0][0], "the tool information")
        del before
        self.close_within(p, 60)


if __name__ == "__main__":
    unittest.main()
