"""The layout manager's captures in the running program under Xvfb: the CT study of the screen
tests, three series on a dcmmkdir medium, laid out 2 x 2 with one image set left empty. From the
first pane's menu "Capture" and then its image-set, monitor and presentation entries; each capture
joins the thumbnail bar's capture tab and its file in the run's capture folder passes dciodvfy with
no complaint about the orientation, names Modality OT and no plane of the patient, and carries
SOP Instance and Series UIDs unlike the source image's (dcmdump). The image-set capture is the
first pane as the screen shows it, the monitor capture the whole screen, and the presentation's
pixels (dcmj2pnm) are the three panes that show images as the screen shows them and one black
cell. One start of the program. PELIDOR_SHOTS=<folder> keeps the screenshots. Skips where the
screen tests skip, and without dciodvfy."""
import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for  # noqa: E402

# The thumbnail bar lies right of the toolbox, 100 pixels wide.
BAR = (100, 200)
# "Capture" is the popup just above "Capture List", the 12th entry from the menu's bottom; its
# own entries: current image, image set, selected cells, monitor, all monitors, presentation.
CAPTURE_FROM_BOTTOM = 12
IMAGE_SET, MONITOR, PRESENTATION = 1, 3, 5


class CaptureTest(screen.ScreenCase):
    COUNTS = (4, 3, 2)

    @classmethod
    def setUpClass(cls):
        if not shutil.which("dciodvfy"):
            raise unittest.SkipTest("dciodvfy missing")
        super().setUpClass()

    def setUp(self):
        super().setUp()
        os.makedirs(os.path.join(self.home.root, "tmp"), mode=0o700)
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")

    def captures(self):
        return sorted(glob.glob(os.path.join(self.home.root, "tmp", "pelidor-*", "captures*", "*.DCM")),
                      key=os.path.getmtime)

    def bar_bands(self):
        """The mean grey of each 10-pixel band of the bar's middle, from the top."""
        part = self.screen_grey[:, BAR[0] + 10:BAR[1] - 10]
        return [part[y:y + 10].mean() for y in range(0, 400, 10)]

    def capture(self, p, pane, entry, count):
        """The pane's menu, "Capture" and its entry; the capture's file, once it is there."""
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        before = self.screen_before_menu(x, y)
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y)),
                        "no menu at (%d, %d)" % (x, y))
        self.key(*(["Up"] * CAPTURE_FROM_BOTTOM), "Right", *(["Down"] * entry), "Return")
        self.assertTrue(wait_for(lambda: len(self.captures()) == count, 60),
                        "%s\n%s" % (self.captures(), self.home.output(p)[-3000:]))
        return self.captures()[-1]

    @staticmethod
    def dump(path):
        return subprocess.run(["dcmdump", "-q", path], capture_output=True, text=True, check=True).stdout

    @staticmethod
    def value(dump, tag):
        found = re.search(r"^\(%s\) \w\w \[([^\]]*)\]" % tag, dump, re.M)
        return found.group(1) if found else None

    def check_file(self, path, source):
        verified = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
        report = verified.stderr + verified.stdout
        print("dciodvfy on %s:\n%s" % (path, report), file=sys.stderr)
        self.assertNotRegex(report, "(?i)orientation", report)
        self.assertNotRegex(report, r"(?m)^Error", report)
        dump = self.dump(path)
        self.assertEqual(self.value(dump, "0008,0060"), "OT")
        self.assertIsNone(self.value(dump, "0020,0037"), "no orientation of the source")
        self.assertIsNone(self.value(dump, "0020,0032"), "no position of the source")
        for tag in ("0008,0018", "0020,000e"):
            self.assertTrue(self.value(dump, tag), tag)
            self.assertNotEqual(self.value(dump, tag), self.value(source, tag), tag)
        self.assertEqual(self.value(dump, "0020,000d"), self.value(source, "0020,000d"), "the source's study")
        return dump

    def pixels(self, path):
        out = os.path.join(self.home.root, "capture.ppm")
        subprocess.run(["dcmj2pnm", "-q", path, out], check=True)
        return ct_medium.read_pnm_bytes(out).astype(int)

    @staticmethod
    def find_in(shot, part, near, reach=12):
        """The smallest mean difference of part against shot about the point near, and where."""
        h, w = part.shape[:2]
        # 8-bit samples differ by the same integers in 16 bits, a quarter of the memory to go
        # through at each of the thousands of places; the mean is the same exact sum divided.
        small = all(a.dtype.kind in "iu" and a.size and 0 <= a.min() and a.max() <= 255 for a in (shot, part))
        if small:
            shot, part = shot.astype(np.int16), part.astype(np.int16)
            differences = np.empty(part.shape, np.int16)
        best = (1e9, None)
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                x, y = near[0] + dx, near[1] + dy
                if x < 0 or y < 0 or y + h > shot.shape[0] or x + w > shot.shape[1]:
                    continue
                if small:
                    np.abs(np.subtract(shot[y:y + h, x:x + w], part, out=differences), out=differences)
                    diff = np.float64(differences.sum(dtype=np.int64)) / differences.size
                else:
                    diff = np.abs(shot[y:y + h, x:x + w] - part).mean()
                if diff < best[0]:
                    best = (diff, (x, y))
        return best

    def test_captures_of_an_image_set_the_monitor_and_the_presentation(self):
        p, first = self.opened_pane()
        panes = self.settled_panes(p)
        for n in (2, 3):
            self.assertIsNotNone(self.wait_for_image(panes[n - 1], n, 1), self.home.output(p)[-3000:])
        self.keep("captures-laid-out")
        source = self.dump(self.files[1][0])
        shot_before = self.colour_shot().astype(int)

        # The image set: its pane as the screen shows it, on the capture tab.
        made = self.capture(p, first, IMAGE_SET, 1)
        self.check_file(made, source)
        picture = self.pixels(made)
        self.assertLessEqual(abs(picture.shape[1] - first[2]), 4, picture.shape)
        middle = picture[picture.shape[0] // 4:picture.shape[0] * 3 // 4, picture.shape[1] // 4:picture.shape[1] * 3 // 4]
        # The image set's area runs from the top of its title bar, at the screen's top here.
        diff, where = self.find_in(shot_before, middle, (first[0] + picture.shape[1] // 4, picture.shape[0] // 4),
                                   reach=30)
        self.assertLess(diff, 2, "the image set's capture is not what the screen shows (best at %s)" % (where,))
        self.assertTrue(wait_for(lambda: max(self.bar_bands()[3:10]) > 20, 60), self.bar_bands())
        self.keep("captures-tab-1")

        # The monitor: the whole screen.
        made = self.capture(p, first, MONITOR, 2)
        self.check_file(made, source)
        picture = self.pixels(made)
        self.assertEqual(picture.shape[:2], shot_before.shape[:2])
        self.assertTrue(wait_for(lambda: max(self.bar_bands()[14:22]) > 20, 60), self.bar_bands())

        # The presentation: three panes as the screen shows them and one black cell.
        shot = self.colour_shot().astype(int)
        made = self.capture(p, first, PRESENTATION, 3)
        self.check_file(made, source)
        picture = self.pixels(made)
        self.assertTrue(wait_for(lambda: max(self.bar_bands()[23:30]) > 20, 60), self.bar_bands())
        self.keep("captures-tab-3")
        height, width = picture.shape[0] // 2, picture.shape[1] // 2
        cells = [picture[r * height:(r + 1) * height, c * width:(c + 1) * width] for r in range(2) for c in range(2)]
        self.assertEqual(int(cells[3].max()), 0, "the empty image set is a black cell")
        for n in range(3):
            self.assertGreater(cells[n].mean(), 5, "cell %d holds no picture" % n)
            inner = cells[n][height // 4:height * 3 // 4, width // 4:width * 3 // 4]
            near = (panes[n][0] + width // 4, panes[n][1] + height // 4)
            diff, where = self.find_in(shot, inner, near, reach=30)
            self.assertLess(diff, 2, "cell %d is not its pane (best at %s)" % (n, where))
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: capture_screen_test.py <Pelidor>")
    unittest.main()
