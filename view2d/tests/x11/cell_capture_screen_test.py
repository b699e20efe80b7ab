"""A cell captured from the pane's menu is the cell's picture: the CT study made at test time
opened from the study list with the cells' texts shown, "Capture", "Selected Cells" chosen on the
first pane. The capture
written (pydicom) is a derived picture, DERIVED\\SECONDARY whatever the source's image type, and
its pixels are those of the cell's region of the screen as the X server holds it; the pane's bar
above the cell is not in it. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import glob
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# "Capture" counted from the bottom of the menu of a CT image on a medium; "Selected Cells" is the
# third entry of its popup.
CAPTURE_FROM_BOTTOM = 12
SC_CLASSES = ("1.2.840.10008.5.1.4.1.1.7", "1.2.840.10008.5.1.4.1.1.7.4")


class CellCaptureTest(ScreenCase):
    # The cell's texts shown, as a capture takes them by default.
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        super().setUpClass()

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    def captures(self):
        found = []
        for path in glob.glob(os.path.join(self.home.env["TMPDIR"], "**", "*.DCM"), recursive=True):
            try:
                found.append(pydicom.dcmread(path))
            except Exception:  # noqa: BLE001 - a file still being written is read on the next look
                return None
        return found or None

    @staticmethod
    def placed(screen, picture, around, reach=12):
        """Where on the screen the picture lies near the point (its top-left) and by how much it
        differs there at worst, over its inside (4 pixels in from each edge, where the selected
        cell's outline is drawn over the screen only)."""
        h, w = picture.shape[:2]
        inside = picture[4:h - 4, 4:w - 4].astype(int)
        best = None
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                x, y = around[0] + dx, around[1] + dy
                if x < 0 or y < 0 or y + h > screen.shape[0] or x + w > screen.shape[1]:
                    continue
                worst = int(np.abs(screen[y + 4:y + h - 4, x + 4:x + w - 4].astype(int) - inside).max())
                if best is None or worst < best[2]:
                    best = (x, y, worst)
        return best

    def test_the_cell_capture_is_the_cells_picture_and_derived(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        left, top, width, height = pane
        self.assertTrue(self.loading_message_gone(p))
        self.assertTrue(self.wait_settled())
        x, y = left + width // 2, top + height - 40
        before = self.screen_before_menu(x, y)
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y)),
                        self.home.output(p)[-3000:])
        self.wait_settled(20)
        self.key(*(["Up"] * CAPTURE_FROM_BOTTOM), "Right", "Down", "Down")
        self.keep("cell-capture-menu")
        self.key("Return")
        captures = wait_for(self.captures, 60)
        self.assertTrue(captures, "no capture written\n" + self.home.output(p)[-3000:])
        self.assertEqual(len(captures), 1)
        capture = captures[0]
        self.assertIn(capture.SOPClassUID, SC_CLASSES)
        self.assertEqual(list(capture.ImageType), ["DERIVED", "SECONDARY"])
        self.assertEqual(pydicom.dcmread(self.files[1][0]).ImageType[0], "ORIGINAL")
        picture = capture.pixel_array
        self.assertEqual(picture.shape[2], 3)
        # The screen as the server holds it, once the menu and the capture's notice are gone.
        self.assertTrue(self.wait_settled())
        self.keep("cell-capture-screen")
        screen = self.display.root_pixels()
        if screens.SHOTS:
            h, w = picture.shape[:2]
            with open(os.path.join(screens.SHOTS, "cell-capture.ppm"), "wb") as f:
                f.write(b"P6 %d %d 255\n" % (w, h) + picture.astype(np.uint8).tobytes())
        found = self.placed(screen, picture, (left, top))
        self.assertIsNotNone(found)
        cx, cy, worst = found
        self.assertEqual(worst, 0, "the capture is not the cell's picture (best at %d, %d)" % (cx, cy))
        # The cell: within the pane, a little smaller than it, below the pane's bar.
        h, w = picture.shape[:2]
        self.assertGreaterEqual(cy, top - 1)
        self.assertLessEqual(cy + h, top + height + 1)
        self.assertGreater(w, width * 0.9)
        self.assertGreater(h, height * 0.9)
        self.close(p)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: cell_capture_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
