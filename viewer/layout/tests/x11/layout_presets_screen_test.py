"""The image-set grid presets and the resize mode in the running program under Xvfb (1280 x 1024),
on the CT study the screen tests open from a dcmmkdir medium whose viewer settings offer the
layouts "1 X 2" and "2 X 1" and bind Toggle frame size (45162, module "SYSTEM") to G. The
toolbox's layout list ends with "Config...", which opens "Image set layout configuration": there
"User define", "New", image sets 3 X 2 with cells 2 X 2, "Save", ">>" and OK; the list then offers
"3 X 2(2 X 2)", and choosing it lays the monitor out as six image sets, three rows of two, of
2 x 2 cells (probes of the two sets in the top third that the study's two series fill); the viewer_config.xml written on OK passes xmllint and holds the preset and
the user sequence. G shrinks the viewer's frame to 80 % of the screen about its centre and G
again restores it (xdotool getwindowgeometry). One start of the program. PELIDOR_SHOTS=<folder>
keeps the screenshots. Skips where the screen tests skip."""
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for  # noqa: E402

LAYOUT_LIST = (45, 80)
ITEM_TOP = 25
ITEM_PITCH = 19
TOGGLE_KEY = (71, "g")
GENERAL = ("<General><Layout_Setting><IS_Preset_Sequence><User_Define_Preset/><Selected_preset>"
           "<Default>1 X 2|2 X 1|</Default><UserDefine/></Selected_preset></IS_Preset_Sequence>"
           "</Layout_Setting><ui_map><key_map module_id=\"SYSTEM\" key_code=\"%d\" action_id=\"45162\"/>"
           "</ui_map></General>" % TOGGLE_KEY[0])
DIALOG = "^Image set layout configuration$"
DIALOG_UNITS = (498, 206)


class LayoutPresetsTest(screen.ScreenCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if not shutil.which("xmllint"):
            raise unittest.SkipTest("xmllint missing")
        screen.write_profile(cls.medium, general=GENERAL)

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", "1")

    def geometry(self, window):
        shape = dict(line.split("=") for line in
                     self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout.split())
        return tuple(int(shape[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def open_layout_list(self):
        before = self.screenshot(False)
        self.click(*LAYOUT_LIST)

        def list_open():
            area = (slice(LAYOUT_LIST[1] + 14, LAYOUT_LIST[1] + 130), slice(10, 90))
            return np.abs(self.screen_grey[area] - before[area]).mean() > 10
        self.assertTrue(wait_for(list_open, 60), "the layout list did not open")

    def choose_item(self, index):
        self.click(LAYOUT_LIST[0], LAYOUT_LIST[1] + ITEM_TOP + index * ITEM_PITCH)

    def dialog_point(self, box, x, y):
        """A point of the dialog given in its dialog units (498 x 206): the window's borders are 3
        pixels, its caption band the rest of the height."""
        left, top, width, height = box
        scale = (width - 6) / DIALOG_UNITS[0]
        caption = height - 3 - DIALOG_UNITS[1] * scale
        return int(left + 3 + x * scale), int(top + caption + y * scale)

    def click_in(self, box, x, y):
        self.click(*self.dialog_point(box, x, y))

    def choose_in_combo(self, box, combo, item):
        """The combo box at dialog units `combo` opened and its `item`-th entry (from 0) chosen by
        keys: Home, then Down as often."""
        self.click_in(box, *combo)
        self.display.tool("xdotool", "key", "Home", *(["Down"] * item), "Return")

    def cells_with_images(self, area, rows, cols):
        shot = self.screenshot()
        left, top, width, height = area
        found = 0
        for r in range(rows):
            for c in range(cols):
                cell = (left + c * width // cols + 6, top + r * height // rows + 30, width // cols - 12,
                        height // rows - 36)
                shown = self.shown_image(shot, cell)
                found += 1 if shown is not None and shown[2] > 30 and shown[3] > 30 else 0
        return found

    def test_a_user_preset_from_config_lays_the_monitor_out_and_f8_resizes_the_frame(self):
        p, pane = self.opened_pane()
        self.open_layout_list()
        self.keep("presets-list")
        # "Layout Choice", a separator, "1 X 2", "2 X 1", a separator, "Config...".
        self.choose_item(5)
        dialogs = wait_for(lambda: self.display.windows(DIALOG, p.pid, visible_only=True), 60)
        self.assertTrue(dialogs, self.home.output(p)[-3000:])
        box = self.geometry(dialogs[0])
        self.click_in(box, 130, 173)      # "User define"
        self.click_in(box, 29, 14)        # "New"
        # The image-set grids are the plain built-in presets in their order: "3 X 2" the fourth;
        # the cell grids run 1 X 1 to 9 X 9.
        self.choose_in_combo(box, (98, 32), 3)
        self.choose_in_combo(box, (206, 32), 1)
        self.keep("presets-new")
        self.click_in(box, 125, 14)       # "Save"
        self.click_in(box, 285, 32)       # the stored preset, first of the left list
        self.click_in(box, 348, 77)       # ">>"
        self.keep("presets-added")
        self.click_in(box, 411, 192)      # OK
        self.assertTrue(wait_for(lambda: not self.display.windows(DIALOG, p.pid, visible_only=True), 60),
                        "the dialog stays")
        saved = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        self.assertTrue(wait_for(lambda: os.path.exists(saved), 30), self.home.output(p)[-3000:])

        def xpath(expression):
            run = subprocess.run(["xmllint", "--xpath", expression, saved], capture_output=True, text=True)
            return run.returncode, run.stdout.strip()
        # The file may stand from before the dialog: the preset is in it once the program has
        # written the dialog's choice (on a loaded machine after the dialog has closed).
        chosen = "string(//IS_Preset_Sequence/Selected_preset/UserDefine)"
        wait_for(lambda: xpath(chosen) == (0, "3 X 2(2 X 2)|"), 30)
        self.assertEqual(subprocess.run(["xmllint", "--noout", saved]).returncode, 0)
        self.assertEqual(xpath(chosen), (0, "3 X 2(2 X 2)|"))
        self.assertEqual(xpath("string(//IS_Preset_Sequence/User_Define_Preset/Presets/@Cell_XY)"), (0, "2 X 2"))

        # The list now offers the user preset before "Config..."; chosen, it lays the monitor out.
        self.open_layout_list()
        self.keep("presets-list-again")
        self.choose_item(5)
        left = screen.FRAME_BARS_WIDTH
        shot = self.screenshot(False)
        width = shot.shape[1] - left
        first_set = (left, 40, width // 2, (shot.shape[0] - 40) // 3)
        second_set = (left + width // 2, 40, width // 2, (shot.shape[0] - 40) // 3)
        laid_out = wait_for(lambda: self.cells_with_images(first_set, 2, 2) == 4
                            and self.cells_with_images(second_set, 2, 2) == 4, 60)
        self.keep("presets-3x2-cells-2x2")
        self.assertTrue(laid_out, (self.cells_with_images(first_set, 2, 2), self.cells_with_images(second_set, 2, 2)))

        # G: the frame at 80 % of the screen about its centre, then back.
        frames = self.display.windows("^Tessarin PACS$", p.pid, visible_only=True)
        self.assertTrue(frames)
        full = self.geometry(frames[0])
        self.click(pane[0] + 40, pane[1] + 60)
        self.display.tool("xdotool", "key", TOGGLE_KEY[1])
        shrunk = (full[0] + full[2] // 10, full[1] + int(full[3] * 0.1), full[2] - 2 * (full[2] // 10),
                  full[3] - 2 * int(full[3] * 0.1))
        resized = wait_for(lambda: self.geometry(frames[0]) == shrunk, 30)
        self.keep("presets-resized")
        self.assertTrue(resized, (self.geometry(frames[0]), shrunk, self.home.output(p)[-2000:]))
        self.keep("presets-resized")
        self.display.tool("xdotool", "key", TOGGLE_KEY[1])
        self.assertTrue(wait_for(lambda: self.geometry(frames[0]) == full, 30), (self.geometry(frames[0]), full))


if __name__ == "__main__":
    unittest.main()
