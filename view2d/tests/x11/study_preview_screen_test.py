"""The pane menu's "Study Preview" on screen: the CT study of the main screen test opened from the
study list, the entry chosen by keys opens the simple view window at the pointer, naming the
study's patient (read back with tesseract where it is installed); choosing it again puts a new
window in its place, never a second one. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screen  # noqa: E402
from pelidor_menu_screen_test import MenuScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

# "Study Preview" counted from the menu's bottom: the 14th entry of the CT study's menu ("Open
# Waveform" below it, with the EKG viewer beside the program).
FROM_BOTTOM = 14


# The simple view names the shown study in its caption: patient ID, name, study date, series.
SIMPLE_VIEW = "^E2E1, SCREEN PATIENT1, "

class StudyPreviewTest(MenuScreenCase):
    def geometry(self, window):
        text = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        return {k: int(v) for k, v in (line.split("=") for line in text.split()) if k in ("X", "Y", "WIDTH", "HEIGHT")}

    def choose_study_preview(self, x, y):
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.keep("menu")
        self.key(*(["Up"] * FROM_BOTTOM), "Return")

    def window_text(self, window):
        """What tesseract reads in the window (None without tesseract)."""
        if not shutil.which("tesseract"):
            return None
        picture = os.path.join(self.home.root, "preview.png")
        self.display.tool("import", "-window", window, picture)
        big = picture + "-big.png"
        subprocess.run(["convert", picture, "-resize", "300%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return " ".join(out.stdout.split()).upper()

    def test_study_preview_opens_the_simple_view_at_the_pointer(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 3, pane[1] + pane[3] // 3
        self.choose_study_preview(x, y)
        shown = wait_for(lambda: self.display.windows(SIMPLE_VIEW, p.pid, visible_only=True), 60)
        self.keep("simple-view")
        place = self.geometry(shown[0]) if shown else None
        # The window names the study in its caption.
        text = self.display.tool("xdotool", "getwindowname", shown[0]).stdout if shown else None
        # Again from another point of the image, above the window: it is made anew there.
        x2, y2 = pane[0] + 4 * pane[2] // 5, pane[1] + pane[3] // 8
        self.choose_study_preview(x2, y2)
        moved = wait_for(lambda: [w for w in self.display.windows(SIMPLE_VIEW, p.pid, visible_only=True)
                                  if abs(self.geometry(w)["X"] - x2) <= 40], 60)
        self.keep("simple-view-again")
        # One window in the end: the earlier one goes while the new one shows, and a look in
        # between may find neither.
        def previews():
            return self.display.windows(SIMPLE_VIEW, p.pid, visible_only=True)
        windows = wait_for(lambda: (lambda found: found if len(found) == 1 else None)(previews()), 30) or previews()
        self.close(p)
        self.assertTrue(shown, "no SimpleView window")
        self.assertLessEqual(abs(place["X"] - x), 40, place)
        self.assertLessEqual(abs(place["Y"] - y), 40, place)
        if text is not None:
            self.assertIn("E2E1", text.replace(" ", ""))
        self.assertTrue(moved, "the second preview is not at %d, %d" % (x2, y2))
        self.assertEqual(len(windows), 1, windows)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: study_preview_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
