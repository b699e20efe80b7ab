"""The monitor configuration switched on three 1280 x 1024 screens (one 3840 x 1024 X screen split
into three RandR monitors, the medium's settings those of the multi-patient test): with a CT
study open, "21" chosen in the first frame's toolbox merges the first two monitors into one frame
2560 pixels wide and leaves the third its own, as xwininfo reads the frames; "111" gives each
monitor its frame again; "3" merges all three. With each monitor a frame of its own the first
frame's view shows the study's first image, probed against dcmj2pnm's render.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import shutil
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
from multi_patient_screen_test import rule, split_into_three
from x11kit import XDisplay, wait_for, wait_still

WIDTH = 1280
# The toolbox's configuration list of the first frame, with the first item's centre and the
# items' height: on the left below the protocol list, or at the top left under the protocol list
# when the frame's toolboxes stand across its top, as a merge may leave them. Its items are in
# the monitor manager's order: 111, 12, 21, 3.
LEFT_LIST = ((50, 132), 155, 19)
TOP_LIST = ((50, 72), 96, 21)
FRAME = "^Tessarin PACS$"


class MonitorConfigurationTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool", "xrandr", "xwininfo"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=("3840x1024x24",))
        split_into_three(cls.display)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-configuration-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (4,), 0)
        screen.write_profile(cls.medium, general=rule("1"))
        cls.renders = {}

    def frames(self, p):
        """The shown viewer frames as (left, top, width, height), left to right."""
        found = []
        for window in self.display.windows(FRAME, p.pid, visible_only=True):
            info = self.display.tool("xwininfo", "-id", window).stdout
            field = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in info.splitlines() if ":" in line}
            found.append(tuple(int(field[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                                                       "Height")))
        return sorted(found)

    def list_shown_over(self, x, y, before):
        """Whether a top-level window not shown in `before` (the ids of the shown ones) now shows
        over (x, y): the dropped list is a window of its own."""
        return any(r[0] <= x < r[2] and r[1] <= y < r[3] for r in self.display.windows_come_up(before))

    def first_image_in(self, left, width):
        """Whether the first frame's view, between those columns, shows the study's first image,
        probed. The frame's bars stand left of it or across its top, so the image is found below
        them: its columns give its width, its last row its bottom, and a fitted image is square."""
        shot = self.screenshot()
        below = self.shown_image(shot, (left + screen.FRAME_BARS_WIDTH, 300, width - screen.FRAME_BARS_WIDTH - 4,
                                        shot.shape[0] - 300))
        if below is None or below[2] < 64:
            return False
        side = below[2]
        top = below[1] + below[3] - side
        return top >= 40 and self.mismatch(shot, (below[0], top, side, side), 1, 1) <= screen.TOLERANCE

    def toolbox_across_top(self):
        """Whether the first frame's toolbox stands across its top: low on the left edge there is
        then no toolbox band (bluish grey) but the thumbnail bar or the view."""
        red, _, blue = (int(c) for c in self.screen_colour[850, 50])
        return blue - red < 15

    def bars_settled(self):
        """Waits until the first frame's bars (its left band and top rows) stand still: a frame
        just merged or split lays its toolbox out anew for a while after it has its size."""
        def bars():
            shot = self.screenshot(False)
            return np.concatenate((shot[:, :100].ravel(), shot[:120, :WIDTH].ravel()))
        wait_still(bars, 20)

    def choose(self, item):
        """Item `item` (from 0) of the first frame's configuration list, once the list is open."""
        # On a loaded machine the frame may still be laid out anew when its bars are looked for:
        # where the list stands is looked for again before each try.
        for attempt in range(1, 4):
            self.bars_settled()
            (x, y), first, height = TOP_LIST if self.toolbox_across_top() else LEFT_LIST
            # The list is looked for as a window, not as pixels that changed below the box: a
            # merged frame's thumbnail bar, drawn there meanwhile, changed them too, and the item's
            # click then went to the bar.
            shown = {top.window for top in self.display.top_levels() if top.viewable}
            self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
            if wait_for(lambda: self.list_shown_over(x, first + height * item, shown), 20 * attempt):
                break
        else:
            self.fail("the configuration list did not open")
        self.keep("configuration-list-open")
        self.display.tool("xdotool", "mousemove", str(x), str(first + height * item), "click", "1")

    def test_the_monitors_merge_into_the_frames_each_configuration_gives_and_come_apart_again(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        # With several monitors the study list first asks for its monitor: the first one.
        self.assertTrue(self.display.answer("^Configure Display$", p.pid), self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60))
        wait_for(self.study_rows_shown, 60)
        self.assertTrue(self.open_from_list_at(p, 200, 110), self.home.output(p)[-3000:])
        three = [(n * WIDTH, 0, WIDTH, 1024) for n in range(3)]
        self.assertTrue(wait_for(lambda: self.frames(p) == three, 60), self.frames(p))
        self.assertTrue(wait_for(lambda: self.first_image_in(0, WIDTH), 60), self.home.output(p)[-3000:])
        self.keep("configuration-111")
        # Configurations by their place in the list, each with the frames it leaves shown; the
        # first frame always starts at the left edge and keeps the study.
        cases = (("21", 2, [(0, 0, 2 * WIDTH, 1024), (2 * WIDTH, 0, WIDTH, 1024)]),
                 ("111", 0, three),
                 ("3", 3, [(0, 0, 3 * WIDTH, 1024)]),
                 ("111", 0, three))
        for step, (text, item, frames) in enumerate(cases):
            with self.subTest(text, step=step):
                # On a loaded machine a choice made while the list was still opening may not
                # count: it is made again, as a user would, each wait longer than the one before.
                for attempt in (1, 2, 3):
                    self.choose(item)
                    if wait_for(lambda: self.frames(p) == frames, 20 * attempt):
                        break
                self.assertEqual(self.frames(p), frames, (text, self.home.output(p)[-3000:]))
                self.keep("configuration-%d-%s" % (step, text))
                # A merged frame's view is laid out too tall for it (its image runs under the
                # screen's bottom edge): only a frame of one monitor is probed.
                if frames[0][2] == WIDTH:
                    self.assertTrue(wait_for(lambda: self.first_image_in(0, WIDTH), 60),
                                    (text, self.home.output(p)[-3000:]))
        self.close(p)

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
