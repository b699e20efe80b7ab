"""The 2D view's "Save Current Image" reached by a hot key, as a user binds one on the option
sheet's hot-key page (the medium's viewer settings put it on Ctrl+Q, the key map's element the
page writes): pressed over the CT study's first image, it shows a box that names the right the
save needs (read by tesseract), which the default user does not hold, and writes nothing into
the user's data folder; Return closes the box and the program ends with 0. On a 1280 x 1024 and
a 1024 x 768 screen. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for  # noqa: E402

# Ctrl+Q: the letter's key code with the Ctrl flag, on the view's action 40087.
SAVE_KEY = ('<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40087"/></ui_map></General>'
            % (1114112 + ord("Q")))


class SaveImageKeyTest(screen.ScreenCase):
    COUNTS = (3,)

    @classmethod
    def setUpClass(cls):
        if not shutil.which("tesseract"):
            raise unittest.SkipTest("tesseract missing")
        super().setUpClass()
        screen.write_profile(cls.medium, general=SAVE_KEY)

    def written(self):
        data = self.home.env["XDG_DATA_HOME"]
        return sorted(os.path.join(folder, name) for folder, _, names in os.walk(data) for name in names)

    def test_the_key_names_the_right_the_save_needs(self):
        p, _ = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        before = self.written()
        self.key("ctrl+q")
        boxes = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 30)
        self.assertTrue(boxes, "the key brought no box\n" + self.home.output(p)[-3000:])
        self.keep("save-image-key-%s" % self.SCREENS[0])
        self.box_text(boxes[0], "RIGHT402")
        self.display.tool("xdotool", "windowfocus", "--sync", boxes[0])
        self.key("Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 30))
        self.assertEqual(self.written(), before)
        self.close(p)


class SaveImageKeySmallScreenTest(SaveImageKeyTest):
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: save_image_key_screen_test.py <screen kit folder> <Pelidor>")
    unittest.main()
