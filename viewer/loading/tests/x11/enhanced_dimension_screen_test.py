"""An enhanced MR opened from a disc under Xvfb: a dcmmkdir medium of the 5 stacks x 4 slices x
2 echoes fixture (frames stored shuffled) whose viewer settings give MR the enhanced layout (the
image-set layout "Enhanced Layout" with a special study type, as the default-layout page writes
it) of two panes side by side; a double click on the study in the list shows, cell by cell, the
first stack's frames in the first pane and the second stack's in the second, each stack in the
order numpy.lexsort gives the Dimension Index Values (which only the file's header carries
here, read back with pydicom), each cell against dcmj2pnm's render of its frame; a wheel notch
over the first pane pages both panes on through their stacks (the frame's enhanced toolbar is
shown, so the wheel scrolls the frame's panes together). The thumbnail bar's step and page
buttons move the stacks the two panes show by one and by the layout's two panes, both ways, and
a press that would run past the last stack or before the first changes nothing. On a disc whose
study holds a second enhanced object with a dimension organisation of its own, the second
entry chosen in the enhanced toolbar's dimension list shows that object's first stacks, and the
bar's buttons then page through its stacks. Skips when Xvfb, xdotool, imagemagick, DCMTK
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
# The second object: four stacks of two slices, its grey levels above all of the first's.
STACKS_2, SLICES_2 = 4, 2
FIRST_LEVELS = ["base=100", "step=70"]
SECOND_LEVELS = ["base=2905", "step=75"]
# The enhanced toolbar across the top of the monitor area: 48 pixels high, its dimension list
# the eighth of its width at the right end, in the strip's lower half.
STRIP_HEIGHT = 48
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
        cls.display = screen.XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-enhanced-")
        cls.medium = cls.make_medium("medium", [["stacks=%d" % STACKS, "slices=%d" % SLICES] + FIRST_LEVELS])
        cls.file = os.path.join(cls.medium, "DICOM", "EMR", "I1")
        cls.order = cls.index_order(cls.file)
        check = subprocess.run(["dciodvfy", cls.file], capture_output=True, text=True)
        cls.dciodvfy = [line for line in (check.stdout + check.stderr).splitlines() if line.startswith("Error")]
        cls.medium_two = cls.make_medium("two", [["stacks=%d" % STACKS, "slices=%d" % SLICES] + FIRST_LEVELS,
                                                 ["stacks=%d" % STACKS_2, "slices=%d" % SLICES_2, "object=2"] +
                                                 SECOND_LEVELS])
        cls.file_2 = os.path.join(cls.medium_two, "DICOM", "EMR", "I2")
        cls.order_2 = cls.index_order(cls.file_2)
        cls.renders = {}

    @classmethod
    def make_medium(cls, name, objects):
        """A dcmmkdir medium of the fixture's objects (I1, I2, ...) in one study, with the
        enhanced layout for MR."""
        medium = os.path.join(cls.folder, name)
        os.makedirs(os.path.join(medium, "DICOM", "EMR"))
        files = []
        for n, options in enumerate(objects, 1):
            files.append(os.path.join("DICOM", "EMR", "I%d" % n))
            subprocess.run(["/usr/bin/python3", FIXTURE, os.path.join(medium, files[-1])] + options,
                           capture_output=True, text=True, check=True)
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + files, cwd=medium, check=True)
        screen.write_profile(medium, general=GENERAL)
        return medium

    @staticmethod
    def index_order(path):
        """The frames (from 0) in the order of their Dimension Index Values, as pydicom reads
        them from the file."""
        import pydicom
        ds = pydicom.dcmread(path)
        values = np.array([list(map(int, f.FrameContentSequence[0].DimensionIndexValues))
                           for f in ds.PerFrameFunctionalGroupsSequence])
        return [int(n) for n in np.lexsort(values.T[::-1])]

    def stack(self, k, second=False):
        """The frames of stack k (from 0) in index order, of the first object or the second's;
        a frame of the second object is (file, frame)."""
        if second:
            per_stack = len(self.order_2) // STACKS_2
            return [(self.file_2, f) for f in self.order_2[k * per_stack:(k + 1) * per_stack]]
        per_stack = len(self.order) // STACKS
        return self.order[k * per_stack:(k + 1) * per_stack]

    def frame_render(self, frame, width):
        """dcmj2pnm's render of frame `frame` (from 0) of the first file, or of (file, frame), at
        the shared frame window (dcmj2pnm reads no window from the functional groups)."""
        path, frame = frame if isinstance(frame, tuple) else (self.file, frame)
        key = (path, frame, width)
        if key not in self.renders:
            out = os.path.join(self.folder, "f%d-%d-%d.pgm" % (len(self.renders), frame, width))
            subprocess.run(["dcmj2pnm", "-q", "+F", str(frame + 1), "+Ww", "2048", "4096", "+Sxv", str(width), "+i", "1",
                            path, out], check=True)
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

    def shown_frames(self, second=False):
        """Per pane, the frame each cell is closest to (for the failure messages)."""
        shot = self.screenshot()
        frames = list(range(len(self.order)))
        if second:
            frames += [(self.file_2, f) for f in range(len(self.order_2))]
        shown = []
        for pane in self.panes(self.screen_frame(False)):
            rects = [screen.fitted(cell, SIZE) for cell in screen.cells(pane, ROWS, COLS)] if pane else []
            shown.append([min(frames, key=lambda f: self.frame_mismatch(shot, rect, f)) for rect in rects])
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

    def open_the_study(self, medium=None):
        p = self.home.start(screen.PROGRAM, medium or self.medium)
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

        # The frame shows its enhanced toolbar: the wheel over one pane scrolls the frame's
        # panes together.
        self.page_first_pane_by_wheel()
        wrong = self.wrong_cells([first[ROWS * COLS:], second[ROWS * COLS:]])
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

    def press_and_check(self, p, presses, second=False):
        """Each (button, name, first stack) pressed in turn, the panes then showing that stack and
        the next."""
        for button, name, first in presses:
            self.display.tool("xdotool", "mousemove", str(button[0]), str(button[1]), "click", "1")
            wrong = self.wrong_cells([self.stack(first + k, second) for k in range(PANES)])
            self.keep("enhanced-" + ("second-" if second else "") + name.replace(" ", "-"))
            self.assertEqual(wrong, [], "after %s the panes show %s, not stacks %d and %d of %s" %
                             (name, self.shown_frames(second), first, first + 1,
                              [self.stack(k, second) for k in range(STACKS_2 if second else STACKS)]))

    def dimension_list(self):
        """The point in the enhanced toolbar's dimension list, once the toolbar stands above the
        panes (the panes' tops lie below its strip)."""
        def placed():
            panes = self.panes(self.screen_frame(False))
            return panes if all(panes) and min(pane[1] for pane in panes) >= STRIP_HEIGHT else None
        panes = wait_for(placed, 60)
        self.assertTrue(panes, "the enhanced toolbar never took its strip above the panes %s" %
                        (self.panes(self.screen_frame(False)),))
        width = self.screenshot().shape[1]
        eighth = (width - screen.FRAME_BARS_WIDTH) // 8
        # The list shows its selected entry's light text on its dark face once it is filled.
        filled = wait_for(lambda: self.screen_grey[STRIP_HEIGHT // 2 + 2:STRIP_HEIGHT - 2,
                                                   width - eighth + 2:width - 22].max() > 160, 60)
        self.assertTrue(filled, "the enhanced toolbar's dimension list stayed empty")
        return width - eighth // 2, STRIP_HEIGHT * 3 // 4

    def test_a_dimension_chosen_in_the_enhanced_toolbar_is_shown_and_paged(self):
        p = self.open_the_study(self.medium_two)
        # The study's first dimension organisation is shown first.
        self.assertEqual(self.wrong_cells([self.stack(0), self.stack(1)]), [], self.home.output(p)[-3000:])
        x, y = self.dimension_list()
        self.keep("enhanced-toolbar")
        # The list names each dimension by its number: the second entry is the second object's.
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.display.tool("xdotool", "key", "Home", "Down", "Return")
        wrong = self.wrong_cells([self.stack(0, True), self.stack(1, True)])
        self.keep("enhanced-second-dimension")
        self.assertEqual(wrong, [], "with the second dimension chosen the panes show %s, not %s" %
                         (self.shown_frames(True), [self.stack(k, True) for k in range(PANES)]))
        self.press_and_check(p, ((PAGE_FORWARD, "page forward", 2), (PAGE_FORWARD, "page forward past the end", 2),
                                 (ONE_BACK, "one back", 1), (PAGE_BACK, "page back before the first", 1),
                                 (ONE_BACK, "one back again", 0), (ONE_FORWARD, "one forward", 1)), True)
        self.close(p)

if __name__ == "__main__":
    unittest.main()
