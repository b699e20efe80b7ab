"""The windowing-preset sheet and the modality list on screen: the CT study made at test time
opened from the study list, the pane's right-click menu opening "Windowing Preset" (its presets
popup's last entry), the sheet showing one tab per modality with CT active, "Lung" chosen and OK
windowing the image as dcmj2pnm renders it at -750/1500; the tool window's preset box opening the
modality list, where a name with a blank is refused, and its Close button. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

screens.TOLERANCE = 4


class PresetSheetTest(ScreenCase):
    def opened_pane(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        return p, pane

    def changed(self, before, area, seconds=60):
        return wait_for(lambda: np.abs(self.screen_grey[area] - before[area]).mean() > 10, seconds)

    def test_menu_opens_the_sheet_and_lung_windows_the_image(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        before = self.screenshot(False)
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "3")
        self.assertTrue(self.changed(before, (slice(y + 4, y + 60), slice(x + 4, x + 60))), self.home.output(p)[-3000:])
        self.keep("menu")
        self.key("Up", "Up", "Up", "Right")
        self.keep("presets-popup")
        self.key("Up", "Return")
        whole = (slice(0, before.shape[0]), slice(0, before.shape[1]))
        self.assertTrue(self.changed(before, whole), self.home.output(p)[-3000:])
        self.keep("sheet")
        sheet = wait_for(lambda: self.display.windows("^Windowing Preset$", p.pid))
        self.assertTrue(sheet, self.home.output(p)[-3000:])
        left, top = self.origin(sheet[0])
        # The list's sixth row is CT's "Lung"; OK stands second in the row of buttons.
        self.click(left + 224, top + 158)
        self.keep("lung-chosen")
        self.click(left + 157, top + 287)
        shown = self.wait_for_image(pane, 1, 1, (-750, 1500))
        self.keep("lung-applied")
        self.assertIsNotNone(shown, "the image is not windowed at -750/1500\n" + self.home.output(p)[-2000:])
        self.close(p)

    def test_preset_box_opens_the_modality_list(self):
        p, pane = self.opened_pane()
        # The preset box is the third control of the 2D unit's tool window, right of the bar's
        # function-unit list; its last item edits the modality list.
        self.click(pane[0] + screens.UNIT_LIST_WIDTH + 190, pane[1] - 12)
        self.keep("preset-box-open")
        self.key("End", "Return")
        dialog = wait_for(lambda: self.display.windows("^Modality config$", p.pid))
        self.keep("modality-list")
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        left, top = self.origin(dialog[0])
        # A name with a blank is no element name of the settings: refused with a message.
        self.assertTrue(self.type_into(dialog[0], (left + 41, top + 197), "M R"), "the name was not typed")
        self.key("Return")
        refused = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True))
        self.keep("modality-refused")
        self.assertTrue(refused, "no message refuses the name")
        box_left, box_top = self.origin(refused[0])
        self.click(box_left + 120, box_top + 87)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True)))
        self.click(left + 225, top + 233)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Modality config$", p.pid, visible_only=True)))
        self.close(p)

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")

    def type_into(self, window, point, text):
        """Types into the field at `point` of a dialog that has just come: on a loaded machine the
        click and the keys can come before the dialog takes the focus, so they are given again
        until the field shows text (a blank stays a blank if both attempts land)."""
        x, y = point
        field = (slice(y - 6, y + 7), slice(x - 20, x + 60))
        for attempt in range(1, 4):
            self.display.tool("xdotool", "windowfocus", "--sync", window)
            before = self.screenshot(False)
            self.click(x, y)
            self.display.tool("xdotool", "type", text)
            # A few letters change few pixels of the field, but each of them by much.
            if wait_for(lambda: (np.abs(self.screen_grey[field].astype(int) - before[field].astype(int)) > 60).sum() >= 10, 15 * attempt):
                return True
        return False

    def origin(self, window):
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: preset_sheet_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
