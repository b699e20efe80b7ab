"""The dialogs around reading an exam in the running program under Xvfb, on the CT study made at
test time, in one start: a right click on the toolbox's patient information opens the exam
columns at the cursor; the first row unchecked, the second moved Up and OK write Opened_Exam and
its order into the saved viewer_config.xml (read by xmllint while the program runs) and the
toolbox's exam list shows the new columns. Then key C (Confirm_before_close 1) shows the close
dialog with the stored scope checked; " Close all exams" and OK close the exams, the study list
comes back and the saved configuration has Close_mode 1.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import subprocess
import sys
import unittest


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import pelidor_screen_test as screen  # takes the program from the command line
from x11kit import wait_for

GENERAL = ("<General><GUI_Option><Confirm_before_close>1</Confirm_before_close></GUI_Option><Exam_close_option>"
           "<Next_operation>1</Next_operation><Close_mode>2</Close_mode><Save_change_images>0</Save_change_images>"
           "</Exam_close_option><Exam_Information><Opened_Exam>0/9/2/1/</Opened_Exam>"
           "<Opened_Exam_Order>0/9/2/1/3/4/5/6/7/8/10/11/12/15/16/17/18/19/20/</Opened_Exam_Order>"
           "</Exam_Information></General>")


# The toolbox's patient information bar ("1/1") at the top left.
BAR = (50, 20)
# In the columns pop-up: the first row's middle, the row height, its check box, its text, the Up
# and OK buttons.
ROW_Y = 29
ROW_HEIGHT = 14
CHECK_X = 19
TEXT_X = 70
UP = (29, 304)
OK = (131, 304)
# In the close dialog: the scope buttons' middles and OK.
RADIO_X = 36
RADIO_Y = (57, 81, 105)
CLOSE_OK = (110, 203)
ENTRY_BEFORE = "2024-03-01 10:10:10, SCREEN PATIENT1, E2E1"
ENTRY_AFTER = "SCREEN PATIENT1, 2024-03-01 10:10:10, E2E1"


class ExamDialogsTest(screen.ScreenCase):

    def geometry(self, window):
        shape = dict(line.split("=") for line in
                     self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout.split())
        return tuple(int(shape[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def saved(self, xpath):
        path = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        if not os.path.exists(path):
            return None
        run = subprocess.run(["xmllint", "--xpath", xpath, path], capture_output=True, text=True)
        return run.stdout.strip() if run.returncode == 0 else None

    def click(self, x, y, button="1"):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", button)

    def title(self, p):
        main = self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid)
        return self.display.tool("xdotool", "getwindowname", main[0]).stdout.strip() if main else ""

    def change_columns(self, p):
        # The right click on the patient information opens the columns at the cursor.
        self.click(*BAR, button="3")
        shown = wait_for(lambda: self.display.windows("^  Opened exams$", p.pid, visible_only=True), 60)
        self.assertTrue(shown, self.home.output(p)[-3000:])
        box = self.geometry(shown[0])
        self.assertEqual(box[:2], BAR, "the columns open right of and below the cursor")
        self.keep("exam-columns")
        left, top = box[:2]
        # The first row (status) unchecked, the third (patient name) selected and moved up.
        self.click(left + CHECK_X, top + ROW_Y)
        self.click(left + TEXT_X, top + ROW_Y + 2 * ROW_HEIGHT)
        self.click(left + UP[0], top + UP[1])
        self.keep("exam-columns-changed")
        self.click(left + OK[0], top + OK[1])
        self.assertTrue(wait_for(lambda: not self.display.windows("^  Opened exams$", p.pid, visible_only=True), 60))
        # Written at once, while the program runs.
        self.assertTrue(wait_for(lambda: self.saved("string(//Exam_Information/Opened_Exam)") == "2/9/1/", 60),
                        self.saved("string(//Exam_Information/Opened_Exam)"))
        self.assertEqual(self.saved("string(//Exam_Information/Opened_Exam_Order)"),
                         "0/2/9/1/3/4/5/6/7/8/10/11/12/15/16/17/18/19/20/")
        # The toolbox's exam list gives the shown exam's entry in the new columns, which the
        # program shows in its title.
        self.assertTrue(wait_for(lambda: self.title(p).endswith(ENTRY_AFTER), 60), self.title(p))

    def test_columns_then_close(self):
        screen.write_profile(self.medium, general=GENERAL)
        p, pane = self.opened_pane()
        self.assertTrue(wait_for(lambda: self.title(p).endswith(ENTRY_BEFORE), 60), self.title(p))
        self.change_columns(p)
        self.click(pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        self.close_all_exams(p)
        # No exam left: Alt+F4 ends the program without asking, exit code 0.
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.key("--clearmodifiers", "alt+F4")
        self.assertEqual(p.wait(timeout=60), 0, self.home.output(p)[-3000:])

    def radios(self, box):
        """The light pixels of the three scope buttons' faces (14 pixels square): a checked
        button's dot adds to its ring."""
        shot = self.colour_shot()
        return [int((shot[box[1] + y - 7:box[1] + y + 7, box[0] + RADIO_X - 7:box[0] + RADIO_X + 7].mean(axis=2)
                     > 200).sum()) for y in RADIO_Y]

    def close_all_exams(self, p):
        self.key("c")
        shown = wait_for(lambda: self.display.windows("^Close exam$", p.pid, visible_only=True), 60)
        self.assertTrue(shown, self.home.output(p)[-3000:])
        box = self.geometry(shown[0])

        # The stored scope (the patient's exams) is the one button drawn apart from the other two.
        def stored_checked():
            faces = self.radios(box)
            return (faces[0] == faces[1] < faces[2]) or None
        checked = wait_for(stored_checked, 60)
        self.keep("exam-close")
        self.assertTrue(checked, "the stored scope is not the checked one")
        self.click(box[0] + RADIO_X, box[1] + RADIO_Y[1])

        def all_checked():
            faces = self.radios(box)
            return (faces[0] == faces[2] < faces[1]) or None
        self.assertTrue(wait_for(all_checked, 60), "a click on the second button did not check it")
        self.click(box[0] + CLOSE_OK[0], box[1] + CLOSE_OK[1])
        # Every exam goes and the study list comes (the stored next operation).
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.saved("string(//Exam_close_option/Close_mode)") == "1", 60),
                        self.saved("string(//Exam_close_option/Close_mode)"))
        self.assertEqual(self.saved("string(//Exam_close_option/Next_operation)"), "1")
        self.keep("exam-closed")

if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: exam_dialogs_screen_test.py <Pelidor>")
    unittest.main()
