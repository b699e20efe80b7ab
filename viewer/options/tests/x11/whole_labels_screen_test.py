"""The option sheet's labels read whole in the running program under Xvfb, on the CT study made
at test time, each page chosen in the sheet's tree as a user does: on "Annotations" the longest
option captions and the two notes below them, on "Default layout" the matching type in the list,
on "Toolbars" every tool tab's caption and the trash box's. tesseract reads each area; every
text must be found whole (a cut one ends in "..." or stops short).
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

DEFAULT_LAYOUT, ANNOTATIONS, TOOLBARS = 3, 5, 6
# Per page the areas read (left, top, width, height from the sheet's top left), the texts each
# must show whole, and whether the letters are light ones.
AREAS = {
    ANNOTATIONS: [((218, 380, 800, 112), ["Do not ask to create key image notes when the exam is saved",
                                          "Display separated diameter based on the centerline (CT Ratio2)",
                                          "(Other viewers may not show annotations saved this way.)",
                                          "(The values are measured as the LUMEQ viewer measures them.)"], False)],
    DEFAULT_LAYOUT: [((225, 80, 440, 50), ["One series per image set"], False)],
    # Light letters on the tabs' and the button's grounds, the chosen tab's lighter than the rest;
    # the short "2D" and "3D" tabs before and after (their small bold D reads as a nought).
    TOOLBARS: [((227, 303, 264, 22), ["Common", "Annotation", "Other"], True),
               ((500, 665, 80, 24), ["Trash box"], True)],
}


def words(text):
    return " ".join(text.split()).lower()


def found_whole(want, lines):
    """Whether a line read holds the text: a stretch of it as long as the text matches it
    nearly letter for letter (tesseract may misread a letter or two, not drop a word)."""
    want = words(want)
    for line in lines:
        line = words(line)
        for start in range(0, max(1, len(line) - len(want) + 1)):
            if difflib.SequenceMatcher(None, line[start:start + len(want)], want).ratio() > 0.9:
                return True
    return False


class WholeLabelsTest(screen.ScreenCase):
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

    def read(self, left, top, w, h, name, light):
        """tesseract's lines of an area: its letters black on white, whether light on darker
        grounds (light) or off the area's ground either way, grown four times."""
        grey = self.colour()[top:top + h, left:left + w].mean(axis=2)
        if light:
            ink = np.clip((grey - 150) * 255 / 50, 0, 255)
        else:
            ink = np.clip(np.abs(grey - np.median(grey)) * 255 / 60, 0, 255)
        crop = os.path.join(self.home.root, name + ".pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (w, h))
            f.write((255 - ink).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, name + ".png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "8", "-resize", "400%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return [line for line in out.stdout.splitlines() if line.strip()]

    def test_the_pages_labels_read_whole(self):
        for name in ("tesseract", "convert"):
            if not screen.shutil.which(name):
                self.skipTest(name + " missing")
        p, _ = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = self.open_sheet(p)
        for index, areas in AREAS.items():
            page = sheet.PAGES[index]
            self.choose_page(x, y, index, "whole-" + page.lower().replace(" ", "-"))
            for k, ((left, top, w, h), texts, light) in enumerate(areas):
                self.painted((slice(y + top, y + top + h), slice(x + left, x + left + w)))
                lines = self.read(x + left, y + top, w, h, "area-%d-%d" % (index, k), light)
                for text in texts:
                    self.assertTrue(found_whole(text, lines), "%s: %r not whole in %r" % (page, text, lines))
        self.click(*self.cancel)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: whole_labels_screen_test.py <Pelidor>")
    unittest.main()
