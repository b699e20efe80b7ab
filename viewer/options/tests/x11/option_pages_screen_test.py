"""The hot-key, loading and annotation pages of the option sheet in the running program under
Xvfb, on the CT study made at test time whose profile asks to confirm before closing. One start:
"Study information" shows its frame titles whole (tesseract); on "Hot keys", category "SYSTEM", the exam-close command is given K by real keys, Assign, Yes,
then Cancel: C still asks to close. Again with Assign, Yes, "Set as default" answered No, OK: the
saved viewer_config.xml binds K under ui_map/key_map (xmllint), C no longer asks and K does. On
"Loading" the pipelined download is switched off and on "Annotations" deleting by double click on,
both by clicks, and one OK stores both (xmllint). Started again, the program still closes by K.
The font-face lists of the viewer and annotation pages show the settings' face (Tahoma, not
installed here) as the family fontconfig draws it in (fc-match), and a face list dropped lists
the installed families (fc-list).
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

import pelidor_screen_test as screen  # takes the program from the command line
import option_sheet_screen_test as sheet
from x11kit import wait_for

GENERAL = ("<General><GUI_Option><Confirm_before_close>1</Confirm_before_close></GUI_Option>"
           "<Exam_close_option><Next_operation>1</Next_operation><Close_mode>0</Close_mode>"
           "<Save_change_images>0</Save_change_images></Exam_close_option>"
           "<Setting_Monitor><Monitor_Type Count=\"1\" UseMonitorIndex=\"0\" AutoHideViewer=\"0\">"
           "<Monitor DIndex=\"0\" Show_Monitor=\"1\" Show_Worklist=\"1\"/></Monitor_Type></Setting_Monitor>"
           "</General>")

STUDY_INFORMATION, HOT_KEYS, ANNOTATIONS, LOADING = 1, 4, 5, 7
CLOSE_EXAM_ACTION = 45010
KEY_K = 0x4B
# Inside the sheet, from its top left: the first command row (the eleventh, "Close exam", is
# reached by keys), the shortcut box and the buttons of the hot-key page, the pipelined box of
# the loading page, the "Delete by double click" box of the annotation page.
FIRST_COMMAND = (259, 153)
SHORTCUT = (583, 248)
ASSIGN = (615, 312)
SET_DEFAULT = (599, 375)
PIPELINED = (492, 385)
DELETE_BY_DOUBLE_CLICK = (240, 389)
# The text of the face lists, (left, top, width, height) from the sheet's top left: on the viewer
# page the current and prior exam's and the opened exam's, on the annotation page the
# annotations' and the measurements'.
VIEWER_FACES = [(287, 93, 100, 16), (287, 166, 100, 16), (279, 413, 100, 16)]
ANNOTATION_FACES = [(342, 185, 100, 16), (606, 251, 100, 16)]
# The study information page's frame titles, each (left, top, width, height) from the sheet's top
# left, between the frame's line on either side: a title cut short leaves the line in its place.
STUDY_FRAME_TITLES = [("opened exam list information", (236, 60, 171, 16)),
                      ("image set titlebar information", (443, 60, 177, 16)),
                      ("related exam combo box information", (650, 60, 217, 16)),
                      ("patient tab information", (236, 327, 136, 16)),
                      ("title bar on/off", (650, 327, 94, 16))]


class OptionPagesTest(screen.ScreenCase):
    COUNTS = (4, 2)
    colour = sheet.OptionSheetTest.colour
    click = sheet.OptionSheetTest.click
    geometry = sheet.OptionSheetTest.geometry
    painted = sheet.OptionSheetTest.painted
    open_sheet = sheet.OptionSheetTest.open_sheet
    button_drawn = sheet.OptionSheetTest.button_drawn
    saved = sheet.OptionSheetTest.saved
    read_caption = sheet.OptionSheetTest.read_caption

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general=GENERAL)

    def tree_rows(self, x, y):
        """The centres of the tree's text rows, top to bottom."""
        left, top, w, h = sheet.TREE
        pixels = self.colour()[y + top:y + top + h, x + left:x + left + w]
        bluish = pixels[..., 2] - pixels[..., 0] > 60
        ink = (pixels.mean(axis=2) < 120) | bluish
        rows = ink.mean(axis=1) > 0.02
        bands, start = [], None
        for i, on in enumerate(list(rows) + [False]):
            if on and start is None:
                start = i
            elif not on and start is not None:
                bands.append((start + i) // 2 + y + top)
                start = None
        return bands

    def choose_page(self, x, y, index, name):
        # The rows' ink gives the first and the last row; the rows between stand evenly apart.
        # The tree is drawn a moment after the sheet shows (later in slow builds).
        rows = wait_for(lambda: (lambda found: found if len(found) >= len(sheet.PAGES) else None)(self.tree_rows(x, y)),
                        60) or self.tree_rows(x, y)
        self.assertGreaterEqual(len(rows), len(sheet.PAGES), "the tree shows %d rows" % len(rows))
        pitch = (rows[-1] - rows[0]) / (len(sheet.PAGES) - 1)
        before = self.colour()[y + 40:y + 500, x + 200:x + 700]
        self.click(x + 90, int(round(rows[0] + pitch * index)))
        self.assertTrue(wait_for(lambda: np.abs(self.colour()[y + 40:y + 500, x + 200:x + 700] - before).mean() > 2,
                                 60), "the %s page did not come" % name)
        self.painted((slice(y + 40, y + 500), slice(x + 200, x + 700)))
        self.keep("page-" + name)

    def close_sheet(self, p, button):
        """OK or Cancel, at the places open_sheet found from the sheet's bottom right."""
        self.click(*button)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))

    def give_close_exam_k(self, p, x, y):
        """On the hot-key page: the exam-close command chosen by keys, K pressed into the
        shortcut box, Assign and Yes."""
        self.choose_page(x, y, HOT_KEYS, "hot-keys")
        self.click(x + FIRST_COMMAND[0], y + FIRST_COMMAND[1])
        self.key("Home", *(["Down"] * 10))
        self.click(x + SHORTCUT[0], y + SHORTCUT[1])
        self.key("k")
        self.keep("hot-keys-k")
        self.click(x + ASSIGN[0], y + ASSIGN[1])
        self.assertIsNotNone(self.display.answer("^Information$", p.pid, key="Return"),
                             "no question before the key was replaced\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))

    def pane_key(self, pane, key):
        """The key pressed once the pane, which hands the keys to the hot keys, has been clicked:
        a dialog that closed gives the focus back to it only a while later, and a key sent before
        that reaches another widget (it would pass for a key that does nothing). The click comes
        to the program before the key."""
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", "1")
        self.key(key)

    def close_asks(self, p, pane, key):
        self.pane_key(pane, key)
        self.assertTrue(wait_for(lambda: self.display.windows("^Close exam$", p.pid, visible_only=True), 60),
                        "%s did not ask to close\n%s" % (key, self.home.output(p)[-3000:]))
        self.display.answer("^Close exam$", p.pid, key="Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Close exam$", p.pid, visible_only=True), 60))

    def families_read(self, left, top, right, bottom):
        """The families tesseract reads in a dropped list's dark letters on its light ground, in
        lower case without blanks."""
        pixels = self.colour()[top:bottom, left:right]
        ink = pixels.mean(axis=2) < 128
        crop = os.path.join(self.home.root, "faces.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (right - left, bottom - top))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "faces.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "300%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return {"".join(line.split()).lower() for line in out.stdout.splitlines() if line.strip()}

    def test_face_lists_show_the_drawn_face_and_list_the_installed_families(self):
        for name in ("tesseract", "convert", "fc-list", "fc-match"):
            if not screen.shutil.which(name):
                self.skipTest(name + " missing")
        drawn = subprocess.run(["fc-match", "-f", "%{family[0]}", "Tahoma"], capture_output=True,
                               text=True).stdout.strip().lower()
        installed = {line.split(",")[0].strip() for line in
                     subprocess.run(["fc-list", ":", "family"], capture_output=True, text=True).stdout.splitlines()}
        installed.discard("")
        p, _ = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = self.open_sheet(p)
        self.keep("viewer-page-faces")
        for left, top, w, h in VIEWER_FACES:
            # The list's light letters read as a caption's; its darker ground turns white.
            self.assertEqual(self.read_caption(x + left, y + top, w, h), drawn,
                             "the viewer page's face at %d,%d" % (left, top))
        shown = {top.window for top in self.display.top_levels() if top.viewable}
        left, top, w, h = VIEWER_FACES[0]
        self.click(x + left + w // 2, y + top + h // 2)
        dropped = wait_for(lambda: self.display.windows_come_up(shown), 30)
        self.assertTrue(dropped, "the face list did not drop")
        self.keep("viewer-page-faces-dropped")
        read = self.families_read(*dropped[0])
        # Tesseract misreads a letter of a few small names (C059 as co59), and the selected row's
        # light letters on its blue are not read.
        found = [family for family in installed
                 if difflib.get_close_matches("".join(family.split()).lower(), read, 1, 0.7)]
        self.assertGreaterEqual(len(found), len(installed) * 3 // 4,
                                "the dropped list reads %s of %s" % (sorted(read), sorted(installed)))
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows_come_up(shown), 30), "the list stayed")
        self.choose_page(x, y, ANNOTATIONS, "annotations")
        for left, top, w, h in ANNOTATION_FACES:
            self.assertEqual(self.read_caption(x + left, y + top, w, h), drawn,
                             "the annotation page's face at %d,%d" % (left, top))
        self.close_sheet(p, self.cancel)

    def test_pages_store_what_real_input_changed(self):
        for name in ("xmllint", "xdotool", "tesseract", "convert"):
            if not screen.shutil.which(name):
                self.skipTest(name + " missing")
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = self.open_sheet(p)
        self.choose_page(x, y, STUDY_INFORMATION, "study-information")
        for caption, (left, top, w, h) in STUDY_FRAME_TITLES:
            self.assertEqual(self.read_caption(x + left, y + top, w, h), caption)
        self.give_close_exam_k(p, x, y)
        self.close_sheet(p, self.cancel)
        # Cancelled: C still asks.
        self.close_asks(p, pane, "c")
        self.assertEqual(self.saved("count(//ui_map/key_map[@key_code='%d'])" % KEY_K), "0")

        x, y = self.open_sheet(p)
        self.give_close_exam_k(p, x, y)
        # "Set as default" answered No changes nothing.
        self.click(x + SET_DEFAULT[0], y + SET_DEFAULT[1])
        self.assertIsNotNone(self.display.answer("^Information$", p.pid, key="Escape"), "Set as default asked nothing")
        self.choose_page(x, y, LOADING, "loading")
        self.click(x + PIPELINED[0], y + PIPELINED[1])
        self.choose_page(x, y, ANNOTATIONS, "annotations")
        self.click(x + DELETE_BY_DOUBLE_CLICK[0], y + DELETE_BY_DOUBLE_CLICK[1])
        self.keep("annotations-changed")
        self.close_sheet(p, self.ok)
        bound = "count(//General/ui_map/key_map[@module_id='SYSTEM' and @action_id='%d' and @key_code='%d'])"
        self.assertEqual(self.saved(bound % (CLOSE_EXAM_ACTION, KEY_K)), "1")
        self.assertEqual(self.saved(bound % (CLOSE_EXAM_ACTION, 0x43)), "0")
        self.assertEqual(self.saved("string(//General/Load_Setting/@Pipelined_download)"), "0")
        self.assertEqual(self.saved("string(//viewer_config/OPTION/DeleteOption/@Delete)"), "1")
        # C no longer asks: the more-tools dialog it would have held off comes.
        self.pane_key(pane, "c")
        self.click(*sheet.MORE_TOOLS)
        self.assertTrue(wait_for(lambda: self.button_drawn() or
                                 self.display.windows("^Close exam$", p.pid, visible_only=True), 60))
        self.assertFalse(self.display.windows("^Close exam$", p.pid, visible_only=True), "C still asks")
        self.click(*sheet.MORE_TOOLS)
        self.assertTrue(wait_for(lambda: not self.button_drawn(), 60), "the more-tools dialog stayed")
        self.close_asks(p, pane, "k")
        # The key is the user's: a new start of the program on the same configuration keeps it.
        p.kill()
        p.wait(timeout=60)
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        self.close_asks(p, pane, "k")


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: option_pages_screen_test.py <Pelidor>")
    unittest.main()
