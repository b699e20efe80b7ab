"""An enhanced MR opened from a disc under Xvfb, in one start: a dcmmkdir medium of the
2 stacks x 10 slices x 2 echoes fixture (frames stored shuffled) whose viewer settings give MR
an enhanced image-set layout of two panes side by side; a double click on the study in the list
shows, cell by cell, the first stack's frames in the first pane and the second stack's in the
second, each stack in the order numpy.lexsort gives the Dimension Index Values (which only the
file's header carries here), each cell against dcmj2pnm's render of its frame; a wheel notch
pages the first pane on through its stack. Skips when Xvfb, xdotool, imagemagick, DCMTK or
dciodvfy are missing. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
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

    def panes(self, shot):
        """The enhanced layout's two panes (left, top, width, height), side by side right of the
        frame's bars, as tall as the black run of each one's left border (the cells' images
        never reach it); None for a pane whose border has no black run (a pane never placed
        leaves the frame's light background there)."""
        width = (shot.shape[1] - screen.FRAME_BARS_WIDTH) // 2
        found = []
        for left in (screen.FRAME_BARS_WIDTH, screen.FRAME_BARS_WIDTH + width):
            ys = np.nonzero(shot[:, left + 1] < 4)[0]
            if len(ys) == 0:
                found.append(None)
                continue
            run = max(np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1), key=len)
            found.append((left, int(run[0]), width, int(run[-1] - run[0] + 1)))
        return found

    def wrong_cells(self, frames_of_pane):
        """(pane, cell, mismatch) of every cell that does not show its frame, once all do or the
        time is out; frames_of_pane gives each pane's frames from its first cell on."""
        def wrong():
            shot = self.screenshot()
            panes = self.panes(self.screen_frame(False))
            found = []
            for n, frames in enumerate(frames_of_pane):
                if panes[n] is None:
                    found.append((n, "no pane"))
                    continue
                rects = [screen.fitted(cell, SIZE) for cell in screen.cells(panes[n], ROWS, COLS)]
                found += [(n, k, m) for k, m in ((k, self.frame_mismatch(shot, rects[k], frame))
                                                 for k, frame in enumerate(frames[:len(rects)])) if m > TOLERANCE]
            return found
        # None wrong on the wait's own look; a new one could catch a cell in its paint.
        return [] if wait_for(lambda: not wrong(), 60) else wrong()

    def test_each_pane_shows_a_stack_in_dimension_order(self):
        self.assertEqual(self.dciodvfy, [], "the fixture is no valid Enhanced MR")
        # Stack ID leads the index values: in sort order the first stack's 20 frames (ten
        # positions, two echoes each) come first, then the second stack's.
        per_stack = len(self.order) // 2
        first, second = self.order[:per_stack], self.order[per_stack:]
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(self.study_rows_shown, 60)
        self.assertTrue(self.open_from_list_at(p, 200, 110), self.home.output(p)[-3000:])
        wrong = self.wrong_cells([first, second])
        self.keep("enhanced-stacks")
        self.assertEqual(wrong, [], self.home.output(p)[-3000:])

        pane = self.panes(self.screen_frame(False))[0]
        cx, cy = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "click", "5")
        wrong = self.wrong_cells([first[ROWS * COLS:], second])
        self.keep("enhanced-stacks-paged")
        self.assertEqual(wrong, [], "after a wheel notch over the first pane")
        self.close(p)

if __name__ == "__main__":
    unittest.main()
