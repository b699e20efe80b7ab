"""The layout lists' "Config..." cancelled, on a 1280 x 1024 and on a 1024 x 768 screen under
Xvfb, on the CT study made at test time, one start each: the toolbox's layout list ("2 X 2")
and the first pane's layout box ("1 X 1") each opened, their last entry "Config..." chosen, and
the layout dialog it brings ("Image set layout configuration", "Config layout") closed by Escape;
each box then shows the layout in use again, as it did before the list opened (its picture read
from the screen), and the pane keeps its layout.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import viewer_dialogs_tour_screen_test as tour  # noqa: E402  takes the program from the command line
from viewer_dialogs_tour_screen_test import screen  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402


class LayoutConfigCancelTest(screen.ScreenCase):
    WIDTH, HEIGHT = 1280, 1024
    COUNTS = (4, 2)

    # The tour's own helpers (its class itself is not named here, so that its tests do not run).
    colour = tour.ViewerDialogsTourTest.colour
    click = tour.ViewerDialogsTourTest.click
    shown = tour.ViewerDialogsTourTest.shown
    assert_within = tour.ViewerDialogsTourTest.assert_within
    escape_closes = tour.ViewerDialogsTourTest.escape_closes
    clean_up = tour.ViewerDialogsTourTest.clean_up
    last_of_list = tour.ViewerDialogsTourTest.last_of_list
    titled = tour.ViewerDialogsTourTest.titled
    geometry = tour.sheet.OptionSheetTest.geometry

    def box_picture(self, box):
        left, top, right, bottom = box
        return wait_still(lambda: self.colour()[top:bottom, left:right].copy(), 60)

    def cancel_brings_back(self, p, name, box, spot, title):
        """The box's "Config..." chosen from its list at spot and its dialog closed by Escape:
        the box shows what it showed before."""
        before = self.box_picture(box)
        self.assertIsNotNone(before)
        self.last_of_list(p, spot, "^%s$" % title)
        self.escape_closes(title, self.titled(p, title, "the %s's Config..." % name))
        left, top, right, bottom = box
        back = wait_for(lambda: np.abs(self.colour()[top:bottom, left:right] - before).mean() < 1, 60)
        self.keep("layout-config-cancelled-%s-%d" % (name.replace(" ", "-"), self.HEIGHT))
        self.assertTrue(back, "the %s shows something else after the dialog was cancelled" % name)

    def test_cancelled_config_shows_the_layout_in_use_again(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = tour.LAYOUT_LIST[self.HEIGHT]
        # The toolbox's list: its field from the toolbox's left to the arrow button.
        self.cancel_brings_back(p, "toolbox layout list", (4, y - 8, x + 30, y + 8), (x, y),
                                "Image set layout configuration")
        # The pane's layout box, right of its function-unit list in the bar above the view.
        tool = pane[0] + screen.UNIT_LIST_WIDTH
        self.cancel_brings_back(p, "pane layout box", (tool + 2, pane[1] - 20, tool + 52, pane[1] - 4),
                                (tool + 35, pane[1] - 12), "Config layout")
        self.assertEqual(self.first_pane_settled(p), pane)
        self.close(p)


class LayoutConfigCancelSmallScreenTest(LayoutConfigCancelTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: layout_config_cancel_screen_test.py <Pelidor>")
    unittest.main()
