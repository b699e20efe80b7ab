"""The monitor cine's dialogs on a 1280 x 1024 and on a 1024 x 768 screen, one start each, on a
CT series of 150 images (made at test time) in one pane with the monitor cine strip along the
foot of the monitor area, the cine options at 2 images a second: the strip's options button
opens "Monitor Cine Setting" (its controller position box a row high: the box's list drops right
under it), its record button the capture's progress window ("Monitor Cine
Capture"). Each is found as the program's window of its title, lies within the screen (its
geometry read from the window system), none of its captions is cut (the screen case's check
after the test), and Escape closes it (the capture's question after a cancel answered No). The
strip's controls are found from its row, centred on the monitor area whatever the screen.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
import vm_toolbar_screen_test as toolbar  # noqa: E402
from monitor_cine_preload_screen_test import RECORD, SLOW  # noqa: E402
from x11kit import XDisplay, wait_for, wait_still  # noqa: E402

# Images enough for the capture's progress to stand while it is looked at.
COUNT = 150
# The options button, last of the strip's row, from the first button's middle.
OPTIONS_FROM_FIRST = [left for left, _, text in toolbar.STRIP_CONTROLS if text == "Cine Options"][0] - \
    toolbar.CINE_BUTTONS_AT
# The options dialog's template (width, height) and its controller position box in it (left, top,
# width, height), in dialog units, which the dialog's client scales evenly; its caption band.
OPTIONS_TEMPLATE, POSITION_BOX = (180, 122), (112, 26, 56, 13)
CAPTION = 18


class MonitorCineDialogsTourTest(screen.ScreenCase):
    SCREENS = ("1280x1024x24",)
    WIDTH, HEIGHT = 1280, 1024

    button = toolbar.MonitorCineTest.button
    strip_row = toolbar.MonitorCineTest.strip_row
    click = toolbar.MonitorCineTest.click

    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-cine-tour-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (COUNT,))
        screen.write_profile(cls.medium, general=toolbar.MONITOR_CINE.replace("<General>", "<General>" + SLOW, 1))
        cls.renders = {}

    def titled(self, p, title):
        found = wait_for(lambda: self.display.windows(title, p.pid, visible_only=True), 60)
        self.assertTrue(found, "no window %s\n%s" % (title, self.home.output(p)[-3000:]))
        return found[0]

    def fits(self, name, window, settle=True):
        """The dialog lies within the screen; kept as a screenshot, once the screen stands still
        unless told (a progress window moves on)."""
        x, y, w, h = wait_still(lambda: self.geometry(window), 30)
        if settle:
            self.wait_settled(30)
        self.keep("tour-%s-%d" % (name.replace(" ", "-"), self.HEIGHT))
        self.assertTrue(x >= 0 and y >= 0 and x + w <= self.WIDTH and y + h <= self.HEIGHT,
                        "%s stands at %s on the %dx%d screen" % (name, (x, y, x + w, y + h), self.WIDTH, self.HEIGHT))

    def escape_closes(self, name, title, window, p):
        self.display.tool("xdotool", "windowfocus", "--sync", window, "key", "Escape")
        self.assertTrue(wait_for(lambda: window not in self.display.windows(title, p.pid, visible_only=True), 60),
                        "Escape left %s open" % name)

    def tour_options(self, p):
        title = "^Monitor Cine Setting$"
        first = self.button(0)
        at = (first[0] + OPTIONS_FROM_FIRST, first[1])
        self.assertTrue(self.click_until(*at, 1, lambda: self.display.windows(title, p.pid, True)),
                        "the options button opened nothing\n" + self.home.output(p)[-3000:])
        window = self.titled(p, title)
        self.fits("Monitor Cine Setting", window)
        self.check_position_box(p, window)
        self.escape_closes("the cine options", title, window, p)

    def check_position_box(self, p, window):
        """The controller position box stands a row high: a click on it drops its list right
        under the row, over the check boxes below, not below a box as deep as its list."""
        x, y, w, h = self.geometry(window)
        across, down = w / OPTIONS_TEMPLATE[0], (h - CAPTION) / OPTIONS_TEMPLATE[1]
        left, top, width, height = POSITION_BOX
        middle = (int(x + (left + width / 2) * across), int(y + CAPTION + (top + height / 2) * down))
        shown = {t.window for t in self.display.top_levels() if t.viewable}
        dropped = self.click_until(*middle, 1, lambda: self.display.windows_come_up(shown))
        self.assertTrue(dropped, "the controller position box dropped no list")
        self.wait_settled(30)
        self.keep("tour-Monitor-Cine-Setting-positions-%d" % self.HEIGHT)
        list_top = dropped[0][1]
        self.assertTrue(middle[1] < list_top <= y + CAPTION + (top + height + 4) * down,
                        "the list dropped at %d under a box whose middle is at %d" % (list_top, middle[1]))
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows_come_up(shown), 30), "the list stayed")

    def tour_capture(self, p):
        """The record button's progress window; Escape cancels the capture unless it ran to its
        end meanwhile, and Escape answers No to the question after a cancel (keep what was
        captured?)."""
        title = "^Monitor Cine Capture$"
        self.assertTrue(self.click_until(*self.button(RECORD), 1, lambda: self.display.windows(title, p.pid, True)),
                        "the record button showed no progress\n" + self.home.output(p)[-3000:])
        window = self.titled(p, title)
        self.fits("Monitor Cine Capture", window, settle=False)
        self.escape_closes("the capture's progress", title, window, p)
        ended = wait_for(lambda: re.findall(r"\[Monitor cine\] Capture (done|cancelled) after", self.home.output(p)), 60)
        self.assertTrue(ended, self.home.output(p)[-3000:])
        for _ in range(10):
            if wait_for(lambda: "[Monitor cine] Recorded" in self.home.output(p), 3):
                break
            self.display.tool("xdotool", "key", "Escape")
        self.assertIn("[Monitor cine] Recorded", self.home.output(p))

    def test_the_cine_dialogs_fit_and_close_by_escape(self):
        p = self.open_study()
        self.strip_middle = self.strip_row(self.screenshot(False))
        pane = self.standing_panes(1, 1)[0]
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        for name, tour in (("options", self.tour_options), ("capture", self.tour_capture)):
            with self.subTest(name):
                tour(p)
        self.close(p)


class MonitorCineDialogsTourSmallScreenTest(MonitorCineDialogsTourTest):
    SCREENS = ("1024x768x24",)
    WIDTH, HEIGHT = 1024, 768


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: monitor_cine_dialogs_tour_screen_test.py <Pelidor> [test class]")
    unittest.main()
