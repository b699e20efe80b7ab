"""The 2D settings sheet on screen: the CT study made at test time opened from the study list, a
right click on the image and "2D Settings..." (the menu's last entry) bring the sheet with its four
tabs, read by tesseract, and the long field names of its "DICOM Display" grids whole in their cells;
"Common1" with "Scale bar" cleared and OK takes the scale bar off the
image and writes it into the saved viewer_config.xml (xmllint); the sheet again, "Reset" with
"Windowing" cleared and Cancel leave that file as it was (cmp). PELIDOR_SHOTS=<folder> keeps the
screenshots to look at."""
import filecmp
import os
import re
import shutil
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

# Places in the sheet from its top-left corner (its page list, the check boxes) and from its
# bottom-right one (OK and Cancel), as it lays out at a ratio of 1.
PAGE_LIST = (10, 24, 120, 56)
PAGE_ITEMS = {"Common1": (48, 46), "Reset": (48, 72)}
SCALE_BAR_BOX = (170, 102)
RESET_WINDOWING_BOX = (181, 74)
OK_FROM_CORNER = (212, 23)
CANCEL_FROM_CORNER = (130, 23)
# Cells of the "DICOM Display" page's grids that hold the default layout's longest field names,
# each (left, top, width, height) from the sheet's top-left corner, one pixel inside the cell's
# lines: a name cut short reads short. tesseract takes this face's closing small l for an i.
WHOLE_CELLS = [("Spacing Between Slices", (297, 284, 139, 16)), ("Institution Name", (587, 194, 139, 16)),
               ("Manufacturers Mode[li]", (587, 212, 139, 16)), ("Accession Number", (587, 230, 139, 16)),
               ("Instance Number", (587, 266, 139, 16)), ("Image Comment", (156, 402, 139, 16))]


class SettingsSheetTest(ScreenCase):
    OVERLAY = True

    def setUp(self):
        super().setUp()
        if not shutil.which("tesseract") or not shutil.which("xmllint"):
            self.skipTest("tesseract or xmllint missing")

    def ruler_shown(self, pane):
        """The scale bar: a white line a few pixels inside the right edge, around the middle."""
        left, top, w, h = pane
        shot = self.colour_shot()
        return bool((shot[top + h // 2 - 20:top + h // 2 + 20, left + w - 12:left + w - 2].min(axis=2) >= 250).any())

    def open_sheet(self, p, pane):
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        before = self.screen_before_menu(x, y)
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y)),
                        "no menu\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: not self.display.pointer_free(), 30), "the menu took no input")
        self.keep("menu")
        # "2D Settings..." is the menu's last entry.
        self.key("Up", "Return")
        sheet = wait_for(lambda: [w for w in self.display.windows(".", p.pid, visible_only=True)
                                  if self.title(w) not in self.known])
        self.assertTrue(sheet, "no sheet\n" + self.home.output(p)[-3000:])
        self.keep("sheet")
        return sheet[0]

    def title(self, window):
        return self.display.tool("xdotool", "getwindowname", window).stdout.strip()

    def origin(self, window):
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")

    def read(self, area):
        left, top, width, height = area
        grey = self.screen_grey[top:top + height, left:left + width].astype(float)
        # Ink is what stands out of its row: dark letters on the list and light ones on the
        # chosen row's band alike come out black on white.
        ink = np.abs(grey - np.median(grey, axis=1, keepdims=True)) > 60
        crop = os.path.join(self.home.root, "tabs.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (width, height))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "tabs.png")
        subprocess.run(["convert", crop, "-resize", "300%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return out.stdout

    def listed(self, sheet):
        left, top, _, _ = self.origin(sheet)
        read = self.read((left + PAGE_LIST[0], top + PAGE_LIST[1], PAGE_LIST[2], PAGE_LIST[3]))
        return "Reset" in read

    def changed_at(self, before, x, y, size=8):
        area = (slice(y - size, y + size), slice(x - size, x + size))
        return wait_for(lambda: np.abs(self.screen_grey[area] - before[area]).mean() > 8, 30)

    def click_and_wait(self, x, y, watch=None):
        """Clicks at (x, y) and waits for the place watched (the click's own by default) to
        change; a click a loaded machine lost is given again."""
        wx, wy = watch or (x, y)
        for _ in range(3):
            before = self.screenshot(False)
            self.click(x, y)
            if self.changed_at(before, wx, wy):
                return True
        return False

    def sheet_gone(self, p, sheet):
        return wait_for(lambda: sheet not in self.display.windows(".", p.pid, visible_only=True), 60)

    def test_four_pages_the_scale_bar_cleared_and_a_cancel_that_writes_nothing(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        self.assertTrue(wait_for(lambda: self.ruler_shown(pane), 60), "no scale bar at first")
        self.assertTrue(self.loading_message_gone(p), "the loading message stays over the pane")
        self.known = {self.title(w) for w in self.display.windows(".", p.pid, visible_only=True)}

        sheet = self.open_sheet(p, pane)

        def listed_pages():
            # The sheet is mapped a moment before it is centred and its page list drawn.
            left, top, width, height = self.origin(sheet)
            read = self.read((left + PAGE_LIST[0], top + PAGE_LIST[1], PAGE_LIST[2], PAGE_LIST[3]))
            lines = [line.strip() for line in read.splitlines() if line.strip()]
            return [(lines, (left, top, width, height))] if len(lines) >= 4 else None
        found = wait_for(listed_pages, 60)
        self.keep("sheet-drawn")
        pages, (left, top, width, height) = found[0] if found else ([], self.origin(sheet))
        listed = "\n".join(pages)
        # tesseract misreads this face's small 1 now and then.
        self.assertEqual(len(pages), 4, listed)
        for read, expected in zip(pages, (r"DICOM ?Display", r"Common[^2\s]?", r"Common2", r"Reset")):
            self.assertRegex(read, "^" + expected + "$")
        for name, (x, y, w, h) in WHOLE_CELLS:
            def cell():
                return " ".join(self.read((left + x, top + y, w, h)).split())
            self.assertTrue(wait_for(lambda: re.fullmatch(name, cell()), 30), "%s reads %r" % (name, cell()))
        box = (left + SCALE_BAR_BOX[0], top + SCALE_BAR_BOX[1])
        self.assertTrue(self.click_and_wait(left + PAGE_ITEMS["Common1"][0], top + PAGE_ITEMS["Common1"][1], box),
                        "Common1 did not show")
        self.keep("common1")
        self.assertTrue(self.click_and_wait(*box), "the scale bar box did not change")
        self.keep("scale-bar-cleared")
        self.click(left + width - OK_FROM_CORNER[0], top + height - OK_FROM_CORNER[1])
        self.assertTrue(self.sheet_gone(p, sheet), "OK left the sheet open")
        self.assertTrue(wait_for(lambda: not self.ruler_shown(pane), 60), "the scale bar stays")
        self.keep("scale-bar-gone")
        saved = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        self.assertTrue(wait_for(lambda: os.path.exists(saved), 60), "no viewer_config.xml")
        shown = subprocess.run(["xmllint", "--xpath", "string(//_2D/display/scalebar)", saved],
                               capture_output=True, text=True)
        self.assertEqual(shown.stdout.strip(), "0", shown.stderr)
        kept = os.path.join(self.home.root, "viewer_config.before-cancel.xml")
        shutil.copyfile(saved, kept)

        sheet = self.open_sheet(p, pane)
        self.assertTrue(wait_for(lambda: self.listed(sheet), 60), "the sheet's page list is not drawn")
        left, top, width, height = self.origin(sheet)
        box = (left + RESET_WINDOWING_BOX[0], top + RESET_WINDOWING_BOX[1])
        self.assertTrue(self.click_and_wait(left + PAGE_ITEMS["Reset"][0], top + PAGE_ITEMS["Reset"][1], box),
                        "Reset did not show")
        self.assertTrue(self.click_and_wait(*box), "the windowing box did not change")
        self.keep("reset-windowing-cleared")
        self.click(left + width - CANCEL_FROM_CORNER[0], top + height - CANCEL_FROM_CORNER[1])
        self.assertTrue(self.sheet_gone(p, sheet), "Cancel left the sheet open")
        self.assertTrue(filecmp.cmp(saved, kept, shallow=False), "Cancel changed viewer_config.xml")
        self.assertFalse(self.ruler_shown(pane), "the scale bar came back")
        self.close(p)
        self.assertTrue(filecmp.cmp(saved, kept, shallow=False), "the closing program wrote the cancelled edit")


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: settings_sheet_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
