"""The monitor cine's preload and capture on screen: a CT series of 40 images (made at test time)
in one pane with the monitor cine strip, the cine options at 2 images a second. Play, pressed
as the study opens, brackets its requests for every image with the loader paused and resumed
(the program's trace, in that order) and then shows the images one after the other in order
(probes against dcmj2pnm's renders). The record button opens the progress dialog ("Monitor
Cine Capture"); its Cancel stops the capture before the last image, and the question after it,
answered No, keeps none. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import shutil
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
import vm_toolbar_screen_test as toolbar
from x11kit import XDisplay, wait_for

COUNT = 40
SLOW = ("<Monitor_Cine_Option><Play_Speed>2</Play_Speed><Control_Position>0</Control_Position>"
        "<Default_SelectAll>1</Default_SelectAll><Default_SyncImagenumber>0</Default_SyncImagenumber>"
        "<YoYo_Play>0</YoYo_Play></Monitor_Cine_Option>")
PLAY, STOP, RECORD = 4, 3, 7


class MonitorCinePreloadTest(toolbar.MonitorCineTest):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-cine-preload-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (COUNT,))
        screen.write_profile(cls.medium, general=toolbar.MONITOR_CINE.replace("<General>", "<General>" + SLOW, 1))
        cls.renders = {}

    def test_the_strip_steps_and_plays_the_pane(self):
        raise unittest.SkipTest("the strip's own test")

    def test_the_strip_shows_a_picture_and_a_tooltip_for_each_control(self):
        raise unittest.SkipTest("the strip's own test")

    def played_looks(self, pane, count):
        """The pane's looks since play, each as it stood on two reads in a row (a read while the
        pane paints stands on one only), one for each change, until count of them came. They are
        matched with dcmj2pnm's renders afterwards: on a loaded machine a render made on a look's
        first match took longer than an image of the cine stays."""
        left, top, width, height = pane
        looks, last = [], [None]

        def enough():
            look = self.screen_images[top:top + height, left:left + width]
            if np.array_equal(look, last[0]) and not (looks and np.array_equal(look, looks[-1])):
                looks.append(look)
            last[0] = look
            return len(looks) >= count
        wait_for(enough, 60)
        return looks

    def played_in_order(self, looks):
        """The numbers the looks show, one after the other: each is the one before plus one."""
        shown = []
        for look in looks:
            number = self.look_number(look, range(1, COUNT + 1))
            if number is not None and (not shown or shown[-1] != number):
                shown.append(number)
        return shown

    def look_number(self, look, numbers):
        """The image of series 1 that a look at the pane shows, among `numbers`; None for none."""
        rect = self.shown_image(look, (0, 0, look.shape[1], look.shape[0]))
        if rect is None or rect[2] < 16:
            return None
        return next((n for n in numbers if self.mismatch(look, rect, 1, n) <= screen.TOLERANCE), None)

    def test_play_preloads_in_order_and_the_capture_stops_on_cancel(self):
        p = self.open_study()
        self.strip_middle = self.strip_row(self.screenshot(False))
        pane = self.standing_panes(1, 1)[0]
        self.click(*self.button(PLAY))
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        shown = self.played_in_order(self.played_looks(pane, 10))
        self.keep("cine-preload-playing")
        self.assertGreaterEqual(len(shown), 6, shown)
        # In order: each look later in the series than the one before. A look taken on a loaded
        # machine may miss an image the cine showed between two looks.
        self.assertEqual(shown, sorted(set(shown)), "not played in order")
        log = self.home.output(p)
        # The requests for every image (the preload's trace) between the pause and the resume.
        marks = [log.find(text) for text in ("[ CVLoader ] SuspendOrders", "[Monitor cine] Preload 1 views, %d images" % COUNT,
                                             "[ CVLoader ] ResumeOrders")]
        self.assertTrue(all(at >= 0 for at in marks) and marks == sorted(marks), marks)
        self.click(*self.button(STOP))

        self.click(*self.button(RECORD))
        dialog = wait_for(lambda: self.display.windows("^Monitor Cine Capture$", p.pid, visible_only=True), 60)
        self.keep("cine-capture-progress")
        self.assertTrue(dialog, "no progress dialog\n" + self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.display.tool("xdotool", "key", "Escape")
        # The question: keep what was captured? No.
        asked = wait_for(lambda: "[Monitor cine] Capture cancelled" in self.home.output(p), 60)
        self.assertTrue(asked, self.home.output(p)[-3000:])
        self.keep("cine-capture-question")
        # Escape answers No once the box has the keyboard.
        recorded = False
        for _ in range(10):
            self.display.tool("xdotool", "key", "Escape")
            recorded = wait_for(lambda: "[Monitor cine] Recorded" in self.home.output(p), 3)
            if recorded:
                break
        log = self.home.output(p)
        self.assertTrue(recorded, log[-3000:])
        cancelled = log[log.find("[Monitor cine] Capture cancelled after "):].split()[5]
        self.assertLess(int(cancelled), COUNT, "the capture ran to its end")
        self.assertIn("[Monitor cine] Recorded 0 images", log)
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
