"""The viewer's option sheet in the running program under Xvfb, on the CT study made at test time
whose SYSTEM_PROFILE.xml asks to confirm before closing and sets the monitors of a one-monitor
desk. The options button of the more-tools dialog's "Common" page shows "Options" with the
general page first and its pages in their order in the tree (read by tesseract), and its longest
check box captions whole. Unchecking
"Always confirm before closing exams" and Cancel: key C still asks. Unchecking it, "2 sec" and
OK: key C closes the exam at once, and the saved viewer_config.xml gives (xmllint)
Confirm_before_close 0, Message_Display_Duration "2 sec" and the three screen colours under
OPTION, also after the program has ended. A second start on the same medium, whose profile still
asks to confirm, shows the saved choices on the page (the box unchecked, "2 sec") and key C
closes at once.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import pelidor_screen_test as screen  # takes the program from the command line
from x11kit import wait_for

GENERAL = ("<General><GUI_Option><Confirm_before_close>1</Confirm_before_close>"
           "<Message_Display_Duration>1 sec</Message_Display_Duration></GUI_Option>"
           "<Exam_close_option><Next_operation>1</Next_operation><Close_mode>0</Close_mode>"
           "<Save_change_images>0</Save_change_images></Exam_close_option>"
           "<Setting_Monitor><Monitor_Type Count=\"1\" UseMonitorIndex=\"0\" AutoHideViewer=\"0\">"
           "<Monitor DIndex=\"0\" Show_Monitor=\"1\" Show_Worklist=\"1\"/></Monitor_Type></Setting_Monitor>"
           "</General>")

MORE_TOOLS = (50, 983)
# The options button: the second of the "Common" page's second row.
OPTIONS_BUTTON = (172, 851)
# Inside the sheet, from its top left: the page tree, the confirm box, the duration list, OK and
# Cancel.
TREE = (19, 35, 170, 130)
CONFIRM_BOX = (241, 337)
DURATION = (819, 174)
# OK and Cancel from the sheet's bottom right: the sheet takes the size of its largest page.
OK = (275, 30)
CANCEL = (194, 30)
PAGES = ["Viewer", "Study information", "Monitors", "Default layout", "Hot keys", "Annotations", "Toolbars",
         "Loading", "Clipboard"]
# The general page's longest check box captions, right of their boxes, each line (left, top,
# width, height) from the sheet's top left.
WHOLE_CAPTIONS = [("open the prev/next exam from worklist search results", (250, 242, 340, 16)),
                  ("always confirm modification of images before closing exam", (250, 367, 340, 18))]
SCREEN_COLOURS = {"VOI": 0xFF6464, "Crop": 0x118AED, "Demographic": 0x408080}


class OptionSheetTest(screen.ScreenCase):
    COUNTS = (4, 2)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general=GENERAL)

    def colour(self):
        return self.display.root_pixels().astype(int)

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", "1")

    def geometry(self, window):
        shape = dict(line.split("=") for line in
                     self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout.split())
        return tuple(int(shape[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def painted(self, area):
        """The area once two looks in a row agree."""
        last = [None]

        def same():
            now = self.colour()[area]
            agreed = last[0] is not None and np.array_equal(now, last[0])
            last[0] = now
            return [now] if agreed else None
        found = wait_for(same, 60)
        self.assertTrue(found, "the area never stood still")
        return found[0]

    def open_sheet(self, p):
        """The sheet from the more-tools dialog's options button; its top left."""
        self.click(*MORE_TOOLS)
        self.assertTrue(wait_for(self.button_drawn, 60),
                        "no more-tools dialog\n" + self.home.output(p)[-3000:])
        for _ in range(4):
            self.click(*OPTIONS_BUTTON)
            sheets = wait_for(lambda: self.display.windows("^Options$", p.pid, visible_only=True), 15)
            if sheets:
                break
        self.assertTrue(sheets, "no option sheet\n" + self.home.output(p)[-3000:])
        x, y, w, h = self.geometry(sheets[0])
        self.ok = (x + w - OK[0], y + h - OK[1])
        self.cancel = (x + w - CANCEL[0], y + h - CANCEL[1])
        # A mapped window is not yet a drawn one (a loaded machine shows what lay below it for a
        # while): the page tree's light ground says the sheet has painted.
        tree = (slice(y + TREE[1], y + TREE[1] + TREE[3]), slice(x + TREE[0], x + TREE[0] + TREE[2]))
        self.assertTrue(wait_for(lambda: np.median(self.colour()[tree]) > 200, 60), "the sheet was not drawn")
        # The general page is drawn once its confirm box is.
        self.painted((slice(y + CONFIRM_BOX[1] - 8, y + CONFIRM_BOX[1] + 8),
                      slice(x + CONFIRM_BOX[0] - 8, x + CONFIRM_BOX[0] + 8)))
        return x, y

    def button_drawn(self):
        """The more-tools dialog's "Common" page shows its buttons' faces (not the panes' black)."""
        part = self.colour()[840:862, 160:184]
        return part.mean() > 60

    def box_look(self, x, y):
        return self.painted((slice(y + CONFIRM_BOX[1] - 6, y + CONFIRM_BOX[1] + 6),
                             slice(x + CONFIRM_BOX[0] - 6, x + CONFIRM_BOX[0] + 6)))

    def read_tree(self, x, y):
        left, top, w, h = TREE
        pixels = self.colour()[y + top:y + top + h, x + left:x + left + w]
        # Dark text on the tree's light ground; on the selected row's blue, its light text.
        bluish = pixels[..., 2] - pixels[..., 0] > 60
        selected = bluish.mean(axis=1) > 0.3
        ink = pixels.mean(axis=2) < 120
        ink[selected] = pixels[selected][..., 0] > 110
        crop = os.path.join(self.home.root, "tree.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (w, h))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "tree.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "300%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return [line.strip() for line in out.stdout.splitlines() if line.strip()]

    def read_text(self, left, top, w, h):
        """One line of a list's text, read by tesseract in lower case (a small s may read as a
        capital); the list's dark ground turns black and its light letters white."""
        pixels = self.colour()[top:top + h, left:left + w]
        ink = pixels.mean(axis=2) < 120
        crop = os.path.join(self.home.root, "text.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (w, h))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "text.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "400%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return out.stdout.strip().lower()

    def read_caption(self, left, top, w, h):
        """A page's light caption on its violet ground, read by tesseract in lower case."""
        pixels = self.colour()[top:top + h, left:left + w]
        # The ground (about 117) white, the letters (about 210) black, their edges grey.
        grey = np.clip(255 - (pixels.mean(axis=2) - 125) * 255 / 70, 0, 255)
        crop = os.path.join(self.home.root, "caption.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (w, h))
            f.write(grey.astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "caption.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "400%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return " ".join(out.stdout.split()).lower()

    def saved(self, xpath):
        config = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        out = subprocess.run(["xmllint", "--xpath", xpath, config], capture_output=True, text=True)
        return out.stdout.strip()

    def choose_duration(self, x, y):
        """The list opened and the entry below "1 sec" taken, as with the keys."""
        self.click(x + DURATION[0], y + DURATION[1])
        self.display.tool("xdotool", "key", "Down")
        self.display.tool("xdotool", "key", "Return")

    def duration_look(self, x, y):
        return self.painted((slice(y + DURATION[1] - 6, y + DURATION[1] + 6),
                             slice(x + DURATION[0] - 35, x + DURATION[0] + 15)))

    def test_the_confirm_box_and_duration_take_effect_on_ok_only(self):
        for name in ("tesseract", "convert", "xmllint"):
            if not screen.shutil.which(name):
                self.skipTest(name + " missing")
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = self.open_sheet(p)
        self.keep("option-sheet")
        lines = self.read_tree(x, y)
        self.assertEqual(lines, PAGES, "the tree reads %s" % lines)
        for caption, (left, top, w, h) in WHOLE_CAPTIONS:
            self.assertEqual(self.read_caption(x + left, y + top, w, h), caption)
        checked = self.box_look(x, y)
        self.click(x + CONFIRM_BOX[0], y + CONFIRM_BOX[1])
        self.assertTrue(wait_for(lambda: not np.array_equal(self.box_look(x, y), checked), 60), "the box stayed")
        self.click(*self.cancel)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        # Cancelled: C still asks, and Escape keeps the exam.
        self.key("c")
        self.assertTrue(wait_for(lambda: self.display.windows("^Close exam$", p.pid, visible_only=True), 60),
                        "C did not ask after Cancel\n" + self.home.output(p)[-3000:])
        self.display.answer("^Close exam$", p.pid, key="Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Close exam$", p.pid, visible_only=True), 60))
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), "the exam went at Cancel")

        x, y = self.open_sheet(p)
        self.assertTrue(np.array_equal(self.box_look(x, y), checked), "Cancel kept the unchecked box")
        self.click(x + CONFIRM_BOX[0], y + CONFIRM_BOX[1])
        self.assertTrue(wait_for(lambda: not np.array_equal(self.box_look(x, y), checked), 60), "the box stayed")
        one_second = self.duration_look(x, y)
        self.choose_duration(x, y)
        self.assertTrue(wait_for(lambda: not np.array_equal(self.duration_look(x, y), one_second), 60),
                        "the duration stayed")
        self.keep("option-sheet-changed")
        self.click(*self.ok)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        self.assertEqual(self.saved("string(//General/GUI_Option/Confirm_before_close)"), "0")
        self.assertEqual(self.saved("string(//General/GUI_Option/Message_Display_Duration)"), "2 sec")
        for name, value in SCREEN_COLOURS.items():
            self.assertEqual(self.saved("string(//viewer_config/OPTION/Screen/@%s)" % name), str(value), name)
        # C closes at once now: the study list comes and nothing asks.
        self.key("c")
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        "C did not close the exam\n" + self.home.output(p)[-3000:])
        self.assertFalse(self.display.windows("^Close exam$", p.pid, visible_only=True), "asked after OK")
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.key("--clearmodifiers", "alt+F4")
        self.assertEqual(p.wait(timeout=60), 0, self.home.output(p)[-3000:])
        # What the program saved at its end still holds the choices.
        self.assertEqual(self.saved("string(//General/GUI_Option/Confirm_before_close)"), "0")
        self.assertEqual(self.saved("string(//General/GUI_Option/Message_Display_Duration)"), "2 sec")
        self.second_start_shows_the_saved_choices(checked, one_second)

    def second_start_shows_the_saved_choices(self, checked, one_second):
        """The next start on the same medium: the page as the first run left it, not as the
        medium's profile has it, and the choice in effect."""
        p, _ = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = self.open_sheet(p)
        self.keep("option-sheet-second-start")
        self.assertFalse(np.array_equal(self.box_look(x, y), checked), "the box is checked again")
        self.assertFalse(np.array_equal(self.duration_look(x, y), one_second), "the duration is \"1 sec\" again")
        self.assertEqual(self.read_text(x + DURATION[0] - 40, y + DURATION[1] - 8, 60, 16), "2 sec")
        self.click(*self.cancel)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        self.key("c")
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        "C did not close the exam at the second start\n" + self.home.output(p)[-3000:])
        self.assertFalse(self.display.windows("^Close exam$", p.pid, visible_only=True), "asked at the second start")
        self.assertEqual(self.saved("string(//General/GUI_Option/Message_Display_Duration)"), "2 sec")

if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: option_sheet_screen_test.py <Pelidor>")
    unittest.main()
