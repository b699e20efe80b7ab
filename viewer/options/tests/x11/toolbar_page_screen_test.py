"""The option sheet's "Toolbars" page in the running program under Xvfb, on the CT study made at
test time: the tool tabs carry their captions (the first reads "Common" by tesseract) and the
first tab's tool buttons stand in the tab's page just below the tabs, with the page's foot left
empty, as the drawn page shows.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import difflib
import os
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import option_pages_screen_test as pages
import option_sheet_screen_test as sheet
import pelidor_screen_test as screen  # takes the program from the command line
from x11kit import wait_for

TOOLBARS = 6
# The tool tabs from the sheet's top left: left, top, width, height; the strip of tabs is
# STRIP pixels deep and a tool button 40 pixels square.
TABS = (227, 303, 264, 429)
STRIP = 22
BUTTON = 40


class ToolbarPageTest(screen.ScreenCase):
    COUNTS = (4, 2)
    colour = sheet.OptionSheetTest.colour
    click = sheet.OptionSheetTest.click
    geometry = sheet.OptionSheetTest.geometry
    painted = sheet.OptionSheetTest.painted
    open_sheet = sheet.OptionSheetTest.open_sheet
    button_drawn = sheet.OptionSheetTest.button_drawn
    tree_rows = pages.OptionPagesTest.tree_rows
    choose_page = pages.OptionPagesTest.choose_page

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general=pages.GENERAL)

    def caption(self, x, y):
        """The first tab's caption by tesseract, its light letters turned black on white."""
        left, top, w, h = x + TABS[0] + 4, y + TABS[1] + 1, 62, STRIP - 1
        ink = self.colour()[top:top + h, left:left + w].mean(axis=2) > 150
        crop = os.path.join(self.home.root, "caption.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (w, h))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "caption.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "400%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return out.stdout.strip().lower()

    def drawn_share(self, x, y, top, height):
        """The share of a band of the tab area, from `top` down inside its frame, that differs
        from the band's ground (its commonest colour)."""
        left = x + TABS[0] + 8
        band = self.colour()[y + TABS[1] + top:y + TABS[1] + top + height, left:left + TABS[2] - 16]
        pixels = band.reshape(-1, 3)
        colours, counts = np.unique(pixels, axis=0, return_counts=True)
        ground = colours[counts.argmax()]
        return float(np.any(np.abs(pixels - ground) > 8, axis=1).mean())

    def test_tool_tabs_carry_captions_and_their_buttons(self):
        for name in ("tesseract", "convert"):
            if not screen.shutil.which(name):
                self.skipTest(name + " missing")
        p, _ = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = self.open_sheet(p)
        self.choose_page(x, y, TOOLBARS, "toolbars")
        self.painted((slice(y + TABS[1], y + TABS[1] + TABS[3]), slice(x + TABS[0], x + TABS[0] + TABS[2])))
        self.keep("toolbar-page")
        # The small bold letters may read with an o as an a or an e.
        caption = self.caption(x, y)
        self.assertGreater(difflib.SequenceMatcher(None, caption, "common").ratio(), 0.8,
                           "the first tool tab reads %r" % caption)
        # The buttons' pictures fill the band below the tabs; the page's foot is plain ground.
        below_tabs = self.drawn_share(x, y, STRIP + 8, BUTTON)
        foot = self.drawn_share(x, y, TABS[3] - 2 * BUTTON, BUTTON)
        self.assertGreater(below_tabs, 0.5, "no tool buttons below the tabs")
        self.assertLess(foot, 0.05, "the page's foot is not empty")
        self.click(*self.cancel)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: toolbar_page_screen_test.py <Pelidor>")
    unittest.main()
