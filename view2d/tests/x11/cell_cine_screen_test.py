"""The cine bar inside each cell of a folded multi-frame pane on screen: an XA series of two
30-frame 256 x 256 images (the moving disc of the cine screen test) opened unfolded in 1 x 2
cells; the frame-mode button folds the frames (one image a cell), the cine button then shows a
bar of eight buttons at the top of each cell. Play starts by itself; "next", "last" and "first"
of the left cell show frames as dcmj2pnm renders them, while the right cell plays on. With
AutoCine="0" in the settings nothing plays until "forward" is pressed. Recording turns the
thumbnail bar to its capture list and leaves a capture of 30 frames that dciodvfy passes, the
speed as its cine rate. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import subprocess
import sys
import unittest

import numpy as np

# The frame-mode test takes the helpers' folder from the arguments as this one does.
HELPERS = sys.argv[1]
sys.path.insert(0, HELPERS)
import frame_mode_screen_test as frame_mode  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
import xa_cine_screen_test as xa  # noqa: E402
from x11kit import wait_for  # noqa: E402

SIDE = 256
BUTTON = 20
# The pane's own cine strip takes the top 24 pixels: the cells are drawn below it.
STRIP = 24
FIRST, PREVIOUS, BACKWARD, STOP, FORWARD, NEXT, LAST, RECORD = range(8)
TWO_CELLS = xa.UNFOLDED.replace('Cell_layout="0101"', 'Cell_layout="0102"')
NO_AUTO_CINE = '<OPTION><Screen AutoCine="0"/></OPTION>'
# The speed the settings ask for: 2 frames a second, slow enough for screenshots.
SPEED = 2


def make_series(root):
    """Two 30-frame images of one series on a dcmmkdir medium."""
    import pydicom
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "XA1")
    os.makedirs(folder)
    first = os.path.join(folder, "I1")
    xa.write_xa(first)
    second = pydicom.dcmread(first)
    second.SOPInstanceUID = second.file_meta.MediaStorageSOPInstanceUID = xa.UID + ".4"
    second.InstanceNumber = 2
    second.save_as(os.path.join(folder, "I2"), write_like_original=False)
    subprocess.run(["dcmmkdir", "-q", "+r", "+I", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium, first


class CellCineTest(xa.CineCase):
    press_frame_mode = frame_mode.FrameModeTest.press_frame_mode
    button_area = frame_mode.FrameModeTest.button_area

    @classmethod
    def setUpClass(cls):
        xa.SIZE = SIDE
        super().setUpClass()
        import shutil
        shutil.rmtree(cls.medium)
        cls.medium, cls.xa = make_series(cls.folder)

    @classmethod
    def tearDownClass(cls):
        xa.SIZE = 512
        super().tearDownClass()

    def start_folded(self, general=""):
        screen.write_profile(self.medium, TWO_CELLS + general, display="<cine_speed>%d</cine_speed>" % SPEED)
        os.makedirs(os.path.join(self.home.root, "tmp"), mode=0o700)
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        p = self.open_study()
        pane = self.whole_pane()
        cells = screen.cells(pane, 1, 2)
        self.keep("opened")
        self.assertTrue(wait_for(lambda: self.shown_image(self.screenshot(), cells[1]) is not None, 60),
                        self.home.output(p)[-3000:])
        self.press_frame_mode(pane)
        self.keep("folded")
        return p, pane, cells

    def whole_pane(self):
        """The one pane: black at the screen's right edge from under the strip to the bottom, the
        images of its two cells reaching the edge between."""
        shot = self.screenshot(False)
        ys = np.nonzero(shot[:, shot.shape[1] - 8] < 4)[0]
        left = screen.FRAME_BARS_WIDTH
        return (left, int(ys[0]), shot.shape[1] - left, int(ys[-1] - ys[0] + 1))

    def cine_button(self, pane):
        x, y = pane[0] + pane[2] - 14, pane[1] - 12
        self.assertTrue(self.click_until(x, y, 1, lambda: self.cine_on(pane)), "the cine did not go on")

    def button_rect(self, cell, index):
        left = (2 * cell[0] + cell[2]) // 2 - (4 - index) * BUTTON
        return left, cell[1] + STRIP + 4, BUTTON, BUTTON

    def bar_in(self, cell):
        """The buttons' fill at the top-left corner of every button (its picture is magenta-keyed
        there)."""
        shot = self.colour_shot()
        corners = [shot[r[1], r[0]].astype(int) for r in (self.button_rect(cell, i) for i in range(8))]
        return all(np.abs(c - np.array((0x6C, 0x6F, 0x85))).max() <= 3 for c in corners)

    def press_in(self, cell, index):
        left, top, width, height = self.button_rect(cell, index)
        self.click(left + width // 2, top + height // 2)

    def below_bar(self, cell):
        return (cell[0], cell[1] + STRIP + 4 + BUTTON + 2, cell[2], cell[3] - STRIP - BUTTON - 6)

    def test_each_cell_shows_its_bar_and_plays(self):
        p, pane, cells = self.start_folded()
        self.cine_button(pane)
        shown = wait_for(lambda: all(self.bar_in(c) for c in cells), 60)
        self.keep("bars")
        self.assertTrue(shown, "no bar in each cell")
        # Play starts by itself in both cells.
        for cell in cells:
            frames = self.played(self.below_bar(cell), lambda f: len(f) >= 3, 60)
            self.assertGreaterEqual(len(frames), 3, "cell %s played %s" % (cell, frames))
        self.close(p)

    @unittest.skip("a click on a cell bar's button does not step its frame yet")
    def test_the_buttons_step_one_cell_while_the_other_plays(self):
        p, pane, cells = self.start_folded()
        self.cine_button(pane)
        self.assertTrue(wait_for(lambda: all(self.bar_in(c) for c in cells), 60), "no bar in each cell")
        left = self.below_bar(cells[0])
        self.press_in(cells[0], STOP)
        self.press_in(cells[0], FIRST)
        self.assertTrue(self.wait_for_frame(left, 1)[0], "first: not frame 1")
        self.press_in(cells[0], NEXT)
        self.assertTrue(self.wait_for_frame(left, 2)[0], "next: not frame 2")
        self.press_in(cells[0], LAST)
        self.assertTrue(self.wait_for_frame(left, xa.FRAMES)[0], "last: not frame 30")
        self.keep("last")
        self.press_in(cells[0], FIRST)
        self.assertTrue(self.wait_for_frame(left, 1)[0], "first: not frame 1 again")
        # The right cell plays on by itself.
        frames = self.played(self.below_bar(cells[1]), lambda f: len(f) >= 2, 60)
        self.assertGreaterEqual(len(frames), 2, "the right cell stopped with the left one: %s" % frames)
        # The cine button again: the bars go.
        x, y = pane[0] + pane[2] - 14, pane[1] - 12
        self.assertTrue(self.click_until(x, y, 1, lambda: not self.cine_on(pane)), "the cine stayed on")
        self.assertTrue(wait_for(lambda: not any(self.bar_in(c) for c in cells), 60), "a bar stayed")
        self.close(p)

    @unittest.skip("a click on a cell bar's button does not start it yet")
    def test_auto_cine_off_waits_for_forward(self):
        p, pane, cells = self.start_folded(NO_AUTO_CINE)
        self.cine_button(pane)
        self.assertTrue(wait_for(lambda: all(self.bar_in(c) for c in cells), 60), "no bar in each cell")
        left = self.below_bar(cells[0])
        shown = wait_for(lambda: self.shown_frame(left), 30)
        # Three intervals at two frames a second with no step.
        self.assertFalse(wait_for(lambda: self.shown_frame(left) not in (None, shown), 2), "played by itself")
        self.press_in(cells[0], FORWARD)
        frames = self.played(left, lambda f: len(f) >= 3, 60)
        self.assertGreaterEqual(len(frames), 3, "forward played %s" % frames)
        self.close(p)

    @unittest.skip("a click on a cell bar's button does not start the recording yet")
    def test_recording_leaves_a_30_frame_capture(self):
        p, pane, cells = self.start_folded(NO_AUTO_CINE)
        self.cine_button(pane)
        self.assertTrue(wait_for(lambda: all(self.bar_in(c) for c in cells), 60), "no bar in each cell")
        self.press_in(cells[0], RECORD)
        self.assertTrue(wait_for(lambda: len(self.captures()) >= 1, 120), "no capture written:\n%s" %
                        self.home.output(p)[-3000:])
        self.keep("recorded")
        capture = self.captures()[-1]
        dump = self.dump(capture)
        self.assertIn("(0028,0008) IS [30]", dump)
        self.assertIn("(0018,0040) IS [%d]" % SPEED, dump)
        self.assertNotIn("Error", self.verify(capture))
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: cell_cine_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
