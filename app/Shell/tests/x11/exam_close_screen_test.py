"""Key C on screen: the CT study opened from the study list; with Confirm_before_close 0 and the
close settings "this exam" then "study list", C closes the exam at once, also when the viewer
was not clicked since the study list opened it: the study list comes back, and with no exam left
Alt+F4 ends the program without asking, exit code 0; with Confirm_before_close 1 the "Close exam" dialog comes and its Cancel keeps the exam shown.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
from x11kit import wait_for

CLOSE = ("<General><GUI_Option><Confirm_before_close>%d</Confirm_before_close></GUI_Option><Exam_close_option>"
         "<Next_operation>1</Next_operation><Close_mode>0</Close_mode><Save_change_images>0</Save_change_images>"
         "</Exam_close_option></General>")


class ExamCloseTest(screen.ScreenCase):
    # The list theme's background of a selected row while the list has the keys, and without.
    SELECTED = (47, 100, 180)
    SELECTED_WITHOUT_KEYS = (119, 123, 128)

    def first_row_colour(self):
        """The commonest colour of the list's first row (its text aside)."""
        row = self.screen_colour[106:114, 40:1200].reshape(-1, 3).astype(int)
        colours, counts = np.unique(row, axis=0, return_counts=True)
        return tuple(int(v) for v in colours[counts.argmax()])

    # The themed dialogs' client ground.
    DIALOG_GROUND = (108, 111, 133)

    def commonest_colour(self, window):
        """The commonest colour inside the window."""
        shape = dict(line.split("=") for line in
                     self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout.split())
        x, y, w, h = (int(shape[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        area = self.screen_colour[y:y + h, x:x + w].reshape(-1, 3).astype(int)
        colours, counts = np.unique(area, axis=0, return_counts=True)
        return tuple(int(v) for v in colours[counts.argmax()])

    def open_with(self, confirm):
        screen.write_profile(self.medium, general=CLOSE % confirm)
        return self.opened_pane()

    def test_c_closes_the_exam_and_the_study_list_comes(self):
        p, pane = self.open_with(0)
        self.key("c")
        # The study list comes over the emptied panes (its empty rows are light).
        self.assertTrue(wait_for(lambda: self.screen_grey[400, 730] > 200, 60), self.home.output(p)[-3000:])
        self.keep("exam-close-list")
        # The list that was left with the keys has them again: its opened row is drawn selected,
        # not grey as in a list without them.
        self.assertTrue(wait_for(lambda: self.first_row_colour() == self.SELECTED, 60),
                        "the first row is drawn %s (%s without the keys)" %
                        (self.first_row_colour(), self.SELECTED_WITHOUT_KEYS))
        self.assertTrue(self.display.windows("^CD Publisher$", p.pid, visible_only=True))
        self.assertFalse(self.display.windows("^Close exam$", p.pid, visible_only=True), "asked with confirm 0")
        self.quit_without_exam(p)

    def quit_without_exam(self, p):
        # No exam is left open: Alt+F4 ends the program without asking, exit code 0.
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.key("--clearmodifiers", "alt+F4")
        self.assertEqual(p.wait(timeout=60), 0, self.home.output(p)[-3000:])

    def test_c_closes_the_exam_opened_from_the_list_before_any_click_on_the_viewer(self):
        # The viewer takes the keys when the study list and the loading message go.
        screen.write_profile(self.medium, general=CLOSE % 0)
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        self.assertTrue(wait_for(lambda: not self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60))
        # The loading message (untitled) holds the keys while it shows, as any active window does.
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        self.key("c")
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        "C did nothing before a click on the viewer")
        self.quit_without_exam(p)

    def test_with_confirm_the_dialog_comes_and_cancel_keeps_the_exam(self):
        p, pane = self.open_with(1)
        self.key("c")
        # The box wears the program's dialog theme: its commonest colour is the theme's ground.
        shown = wait_for(lambda: self.display.windows("^Close exam$", p.pid, visible_only=True), 60)
        self.assertTrue(shown, self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.commonest_colour(shown[0]) == self.DIALOG_GROUND, 60),
                        "the box is drawn %s" % (self.commonest_colour(shown[0]),))
        self.keep("exam-close-box")
        box = self.display.answer("^Close exam$", p.pid, key="Escape")
        self.assertTrue(box, self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: not self.display.windows("^Close exam$", p.pid, visible_only=True), 60))
        self.assertFalse(self.display.windows("^CD Publisher$", p.pid, visible_only=True))
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), "the exam went at Cancel")
        self.keep("exam-close-cancelled")
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: exam_close_screen_test.py <Pelidor>")
    unittest.main()
