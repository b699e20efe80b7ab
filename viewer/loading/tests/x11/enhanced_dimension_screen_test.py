"""An enhanced MR opened from a disc under Xvfb, in one start: a dcmmkdir medium of the
2 stacks x 10 slices x 2 echoes fixture (frames stored shuffled) whose viewer settings give MR
an enhanced image-set layout; a double click on the study in the list shows, cell by cell of
the first pane, the first dimension group's frames (the first stack's first position, both
echoes) in the order numpy.lexsort gives the Dimension Index Values, which only the file's
header carries here, each against dcmj2pnm's render of that frame; the other cells stay
black. Skips when Xvfb, xdotool, imagemagick, DCMTK or dciodvfy are missing.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11"))

import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for  # noqa: E402

FIXTURE = os.path.join(HERE, "..", "enhanced_mr_fixture.py")
ROWS, COLS = 2, 2
SIZE = 16
TOLERANCE = 3
GENERAL = f"""<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="MR" Combine_series="0" Cell_layout="{ROWS:02d}{COLS:02d}" Use_sequence="0"
 Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="0">
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="1 X 1"
 Enhanced_mode_name="CT/MR CARDIAC IMAGING"/></Monitor_sequence></Modality_sequence></Default_Layout>
</Layout_Setting></General>"""


class EnhancedDimensionTest(screen.ScreenCase):

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "dciodvfy", "xdotool", "Xvfb"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screen.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-enhanced-")
        cls.medium = os.path.join(cls.folder, "medium")
        os.makedirs(os.path.join(cls.medium, "DICOM", "EMR"))
        cls.file = os.path.join(cls.medium, "DICOM", "EMR", "I1")
        out = subprocess.run(["/usr/bin/python3", FIXTURE, cls.file], capture_output=True, text=True, check=True)
        order = [line for line in out.stdout.splitlines() if line.startswith("ORDER ")][0]
        cls.order = [int(n) for n in order.split()[1:]]
        check = subprocess.run(["dciodvfy", cls.file], capture_output=True, text=True)
        cls.dciodvfy = [line for line in (check.stdout + check.stderr).splitlines() if line.startswith("Error")]
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR", os.path.join("DICOM", "EMR", "I1")], cwd=cls.medium,
                       check=True)
        screen.write_profile(cls.medium, general=GENERAL)
        cls.renders = {}

    def frame_render(self, frame, width):
        """dcmj2pnm's render of frame `frame` (from 0) of the file at the shared frame window
        (dcmj2pnm reads no window from the functional groups)."""
        key = (frame, width)
        if key not in self.renders:
            out = os.path.join(self.folder, "f%d-%d.pgm" % (frame, width))
            subprocess.run(["dcmj2pnm", "-q", "+F", str(frame + 1), "+Ww", "2048", "4096", "+Sxv", str(width), "+i", "1",
                            self.file, out], check=True)
            self.renders[key] = ct_medium.read_pnm(out)
        return self.renders[key]

    def frame_mismatch(self, shot, rect, frame):
        left, top, width, _ = rect
        span = int(round(width))
        reference = self.frame_render(frame, span)
        worst = 0.0
        for fy in (0.2, 0.5, 0.8):
            for fx in (0.2, 0.5, 0.8):
                rx, ry = int(fx * span), int(fy * span)
                y, x = int(round(top)) + ry, int(round(left)) + rx
                if not (0 <= y < shot.shape[0] and 0 <= x < shot.shape[1]):
                    return float("inf")
                worst = max(worst, abs(shot[y, x] - reference[ry, rx]))
        return worst

    def first_pane(self, shot):
        """The enhanced layout's first pane (left, top, width, height): right of the frame's bars,
        the left half of the rest, as tall as the black run of its left border (the cells'
        images never reach it)."""
        width = (shot.shape[1] - screen.FRAME_BARS_WIDTH) // 2
        ys = np.nonzero(shot[:, screen.FRAME_BARS_WIDTH + 1] < 4)[0]
        if len(ys) == 0:
            return None
        run = max(np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1), key=len)
        return (screen.FRAME_BARS_WIDTH, int(run[0]), width, int(run[-1] - run[0] + 1))

    def test_the_first_group_shows_in_dimension_order(self):
        self.assertEqual(self.dciodvfy, [], "the fixture is no valid Enhanced MR")
        # The default grouping takes the leading indices that stay equal from one frame to the
        # next in sort order (stack and in-stack position): the first pane shows the first
        # group, the first stack's first position, its echoes in order.
        group = self.order[:2]
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(self.study_rows_shown, 60)
        self.assertTrue(self.open_from_list_at(p, 200, 110), self.home.output(p)[-3000:])

        def wrong():
            shot = self.screenshot()
            pane = self.first_pane(self.screenshot(False))
            if pane is None:
                return ["no pane"]
            rects = [screen.fitted(cell, SIZE) for cell in screen.cells(pane, ROWS, COLS)]
            shown = [(k, self.frame_mismatch(shot, rects[k], frame)) for k, frame in enumerate(group)]
            # The group holds two frames: the other cells stay black.
            empty = [(k, shot[int(r[1]):int(r[1] + r[3]), int(r[0]):int(r[0] + r[2])].max())
                     for k, r in enumerate(rects) if k >= len(group)]
            return [m for m in shown if m[1] > TOLERANCE] + [e for e in empty if e[1] > 8]
        wait_for(lambda: not wrong(), 60)
        self.keep("enhanced-first-group")
        self.assertEqual(wrong(), [], self.home.output(p)[-3000:])
        self.close(p)

if __name__ == "__main__":
    unittest.main()
