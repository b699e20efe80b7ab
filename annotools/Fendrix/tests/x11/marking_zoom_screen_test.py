"""The marking dialog on a monitor of three megapixels: a CT study made at test time opened from
the study list, the marking tool of the toolbox clicked on the image, a mark added, on a screen
of 1280 x 1024 and on one of 2048 x 1536, each its own display and run. On the larger one the
dialog takes the high-resolution resource manager's zoom of 1.2: its window (read from the
window system) grows on each side by a tenth of its size, truncated, in the themed frame and
caption of that zoom, and its mark buttons are 60 x 48 pixels where they are 50 x 40; the trash
box shows the picture drawn for the monitor's class, a fifth larger. Skips when Xvfb, xdotool,
imagemagick, xmllint or DCMTK are missing."""
import os
import shutil
import sys
import unittest

import numpy as np
from scipy import ndimage

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))
sys.path.insert(0, HERE)

import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
import notes_screen_test as notes  # noqa: E402  its case is not run here
from more_tools import MoreTools  # noqa: E402
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402

SMALL = "1280x1024x24"
LARGE = "2048x1536x24"
# The marking tool of "Default3" (its sixth button), as the screenshots show it: the toolbox's
# buttons are 40 pixels on an ordinary monitor and 48 on one of three megapixels.
MARKING_TOOL = {SMALL: (70, 564), LARGE: (82, 705)}
ZOOM = {SMALL: 1.0, LARGE: 1.2}
# A mark button's size on an ordinary monitor, grown by the zoom (truncated).
MARK_SIZE = (50, 40)
# The dialog theme's frame width and caption band, which its resource manager scales by its zoom
# (truncated) as it registers the theme: the themed frame is built around the client area.
BORDER = 4
CAPTION = 15


def grown(size, zoom):
    """A window's width or height once it grew on each side by (zoom - 1) / 2 of it, truncated."""
    return size + 2 * int((zoom - 1.0) / 2.0 * size)


def zoomed_window(ordinary, zoom):
    """The dialog's window at that zoom, from its size on an ordinary monitor: the same client
    area in the frame and caption of the zoomed theme, grown by the zoom."""
    width, height = ordinary
    frame = int(BORDER * zoom) - BORDER
    return (grown(width + 2 * frame, zoom), grown(height + 2 * frame + int(CAPTION * zoom) - CAPTION, zoom))


class MarkingZoomScreenTest(MoreTools, screen.ScreenCase):
    # The display the case makes stands idle: each run has a display of its own size.
    SCREENS = (SMALL,)
    OVERLAY = True
    # The notes test's ways of clicking, typing and finding the dialog and the saved marks.
    click = notes.NotesScreenTest.click
    move = notes.NotesScreenTest.move
    dialog = notes.NotesScreenTest.dialog
    geometry = notes.NotesScreenTest.geometry
    gone = notes.NotesScreenTest.gone
    type_text = notes.NotesScreenTest.type_text
    saved_marks = notes.NotesScreenTest.saved_marks

    @classmethod
    def setUpClass(cls):
        for name in ("xdotool", "xmllint"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        super().setUpClass()

    def on_screen(self, size):
        """The display and the user's folders of a run on a screen of that size, in place of the
        case's own until leave_screen."""
        self.kept = self.display, self.home
        self.display = XDisplay(screens=(size,))
        self.home = ProgramHome(self.display)

    def leave_screen(self):
        cut = self.home.cut_captions()
        self.home.close()
        self.display.close()
        self.display, self.home = self.kept
        self.assertFalse(cut, "captions cut:\n" + "\n".join(cut))

    def mark_button(self, window):
        """The first mark button's (width, height) in the dialog, None while none is drawn: the
        part of the marks' group box (the dialog's left two thirds) away from the dialog's ground
        and darker than the box's white frame, its face with the shadow along its lower and
        right edges."""
        x, y, w, h = self.geometry(window)
        shot = self.colour_shot()[y:y + h, x:x + w].astype(int)
        ground = np.median(shot.reshape(-1, 3), axis=0)
        drawn = (np.abs(shot - ground).sum(axis=2) > 30) & (shot.sum(axis=2) < 600)
        labels, _ = ndimage.label(drawn)
        boxes = [(part[1].stop - part[1].start, part[0].stop - part[0].start, part[1].start)
                 for part in ndimage.find_objects(labels)]
        marks = [(bw, bh) for bw, bh, left in boxes if 20 < bw < w // 3 and bh > 20 and left < 2 * w // 3]
        return marks[0] if marks else None

    def trash_size(self, window):
        """The (width, height) of the trash picture's dark outline in the trash box: the part of
        the dialog right of the marks and below the Add button, above the Cancel button."""
        x, y, w, h = self.geometry(window)
        box = self.colour_shot()[y + int(0.55 * h):y + int(0.86 * h), x + int(0.76 * w):x + w]
        ys, xs = np.nonzero(box.max(axis=2) < 80)
        return None if len(xs) == 0 else (int(xs.max() - xs.min() + 1), int(ys.max() - ys.min() + 1))

    def marking_dialog(self, size):
        """The dialog's window size, its first mark button's size and its trash picture's, on a
        screen of that size."""
        self.on_screen(size)
        try:
            p = self.open_study()
            left, top, width, height = self.first_pane_settled(p)
            self.choose_tool(MARKING_TOOL[size])
            self.click((left + width // 4, top + 2 * height // 3))
            window = self.dialog("Marking", p)
            # The field and the Add button, where the template puts them in the grown dialog.
            x, y, w, h = self.geometry(window)
            self.click((int(x + 0.857 * w), int(y + 0.26 * h)))
            self.type_text("L/R")
            self.click((int(x + 0.857 * w), int(y + 0.455 * h)))
            self.assertEqual(self.saved_marks(), "L/R\n")
            self.keep("marking-zoom-%s" % size)
            button = wait_for(lambda: (lambda b: (b,) if b else None)(self.mark_button(window)), 60)
            self.assertTrue(button, "no mark button in the dialog on %s" % size)
            trash = wait_for(lambda: (lambda t: (t,) if t else None)(self.trash_size(window)), 60)
            self.assertTrue(trash, "no trash picture in the dialog on %s" % size)
            shown = self.geometry(window)[2:]
            self.display.tool("xdotool", "key", "Escape")
            self.gone("Marking", p)
            self.close(p)
            return shown, button[0], trash[0]
        finally:
            self.leave_screen()

    def test_marking_dialog_grows_by_the_zoom_of_a_three_megapixel_monitor(self):
        small_window, small_button, small_trash = self.marking_dialog(SMALL)
        large_window, large_button, large_trash = self.marking_dialog(LARGE)
        self.assertEqual(small_button, MARK_SIZE)
        self.assertEqual(large_button, tuple(int(ZOOM[LARGE] * s) for s in MARK_SIZE))
        self.assertEqual(large_window, zoomed_window(small_window, ZOOM[LARGE]),
                         "the dialog is %s on %s, %s on %s" % (large_window, LARGE, small_window, SMALL))
        # The trash box's picture comes from the bitmap drawn for the monitor's class, 48 pixels
        # square where the ordinary one is 40: the picture in it a fifth larger, to a pixel.
        for got, ordinary in zip(large_trash, small_trash):
            self.assertLessEqual(abs(got - ZOOM[LARGE] * ordinary), 1.0, "the trash is %s on %s, %s on %s" %
                                 (large_trash, LARGE, small_trash, SMALL))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
