"""An enhanced MR opened from a disc under Xvfb: a dcmmkdir medium of the 5 stacks x 4 slices x
2 echoes fixture (frames stored shuffled) whose viewer settings give MR the enhanced layout (the
image-set layout "Enhanced Layout" with a special study type, as the default-layout page writes
it) of two panes side by side; a double click on the study in the list shows, cell by cell, the
first stack's frames in the first pane and the second stack's in the second, each stack in the
order numpy.lexsort gives the Dimension Index Values (which only the file's header carries
here, read back with pydicom), each cell against dcmj2pnm's render of its frame; a wheel notch
pages the first pane on through its stack. The thumbnail bar's step and page buttons move the
stacks the two panes show by one and by the layout's two panes, both ways, and a press that
would run past the last stack or before the first changes nothing. Skips when Xvfb, xdotool, imagemagick, DCMTK
or dciodvfy are missing. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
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
STACKS, SLICES = 5, 4
# The enhanced layout's panes, one stack each.
PANES = 2
# The thumbnail bar's shift buttons, at the ends of the bar left of the panes.
PAGE_BACK, ONE_BACK = (125, 40), (173, 40)
ONE_FORWARD, PAGE_FORWARD = (125, 963), (173, 963)
TOLERANCE = 3
GENERAL = f"""<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="MR" Combine_series="0" Cell_layout="{ROWS:02d}{COLS:02d}" Use_sequence="0"
 Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="0">
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="Enhanced Layout"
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
        subprocess.run(["/usr/bin/python3", FIXTURE, cls.file, "stacks=%d" % STACKS, "slices=%d" % SLICES],
                       capture_output=True, text=True, check=True)
        cls.order = cls.index_order(cls.file)
        check = subprocess.run(["dciodvfy", cls.file], capture_output=True, text=True)
        cls.dciodvfy = [line for line in (check.stdout + check.stderr).splitlines() if line.startswith("Error")]
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR", os.path.join("DICOM", "EMR", "I1")], cwd=cls.medium,
                       check=True)
        screen.write_profile(cls.medium, general=GENERAL)
        cls.renders = {}

    @staticmethod
    def index_order(path):
        """The frames (from 0) in the order of their Dimension Index Values, as pydicom reads
        them from the file."""
        import pydicom
        ds = pydicom.dcmread(path)
        values = np.array([list(map(int, f.FrameContentSequence[0].DimensionIndexValues))
                           for f in ds.PerFrameFunctionalGroupsSequence])
        return [int(n) for n in np.lexsort(values.T[::-1])]

    def stack(self, k):
        """The frames of stack k (from 0) in index order."""
        per_stack = len(self.order) // STACKS
        return self.order[k * per_stack:(k + 1) * per_stack]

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

    def shown_frames(self):
        """Per pane, the frame each cell is closest to (for the failure messages)."""
        shot = self.screenshot()
        shown = []
        for pane in self.panes(self.screen_frame(False)):
            rects = [screen.fitted(cell, SIZE) for cell in screen.cells(pane, ROWS, COLS)] if pane else []
            shown.append([min(range(len(self.order)), key=lambda f: self.frame_mismatch(shot, rect, f))
                          for rect in rects])
        return shown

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

    def page_first_pane_by_wheel(self):
        pane = self.panes(self.screen_frame(False))[0]
        cx, cy = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "click", "5")
        return cx, cy

    def open_the_study(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(self.study_rows_shown, 60)
        self.assertTrue(self.open_from_list_at(p, 200, 110), self.home.output(p)[-3000:])
        return p

    def test_each_pane_shows_a_stack_in_dimension_order(self):
        self.assertEqual(self.dciodvfy, [], "the fixture is no valid Enhanced MR")
        # Stack ID leads the index values: in sort order the first stack's 8 frames (four
        # positions, two echoes each) come first, then the second stack's.
        first, second = self.stack(0), self.stack(1)
        p = self.open_the_study()
        wrong = self.wrong_cells([first, second])
        self.keep("enhanced-stacks")
        self.assertEqual(wrong, [], self.home.output(p)[-3000:])

        self.page_first_pane_by_wheel()
        wrong = self.wrong_cells([first[ROWS * COLS:], second])
        self.keep("enhanced-stacks-paged")
        self.assertEqual(wrong, [], "after a wheel notch over the first pane the panes show %s of stacks %s" %
                         (self.shown_frames(), [self.stack(k) for k in range(STACKS)]))
        self.close(p)

    def test_the_thumbnail_bars_buttons_step_and_page_through_the_stacks(self):
        p = self.open_the_study()
        self.assertEqual(self.wrong_cells([self.stack(0), self.stack(1)]), [], self.home.output(p)[-3000:])
        # Each press moves both panes: by one stack, or by the layout's two panes; a press that
        # would run past the last stack or before the first changes nothing.
        for button, name, first in ((ONE_FORWARD, "one forward", 1), (PAGE_FORWARD, "page forward", 3),
                                    (PAGE_FORWARD, "page forward past the end", 3),
                                    (ONE_BACK, "one back", 2), (PAGE_BACK, "page back", 0),
                                    (ONE_BACK, "one back before the first", 0)):
            self.display.tool("xdotool", "mousemove", str(button[0]), str(button[1]), "click", "1")
            wrong = self.wrong_cells([self.stack(first + k) for k in range(PANES)])
            self.keep("enhanced-" + name.replace(" ", "-"))
            self.assertEqual(wrong, [], "after %s the panes show %s, not stacks %d and %d of %s" %
                             (name, self.shown_frames(), first, first + 1, [self.stack(k) for k in range(STACKS)]))
        self.close(p)

if __name__ == "__main__":
    unittest.main()
