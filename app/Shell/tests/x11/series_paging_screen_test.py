"""The series of a monitor paged from the thumbnail bar: a CT study of six one-image series opens
in the default 2 x 2 virtual monitors showing series 1 to 4; the bar's page-forward button shows
series 5 and 6 in the first two and leaves the other two empty; its page-back button shows series
1 to 4 again. Each pane is probed against dcmj2pnm's render of its series' image. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import sys
import unittest

import pelidor_screen_test as screen
from x11kit import wait_for

# The thumbnail bar's page-forward button (the double arrow at its bottom right) and page-back
# button (the double arrow at its top left) on a 1280 x 1024 screen.
PAGE_FORWARD = (173, 963)
PAGE_BACK = (125, 40)


class SeriesPagingTest(screen.ScreenCase):
    COUNTS = (1,) * 6

    def shows(self, panes, series):
        """Waits until each pane shows its series' image, or nothing where the series is None."""
        for pane, number in zip(panes, series):
            if number is None:
                empty = wait_for(lambda: self.shown_image(self.screen_frame(), pane) is None, 60)
                self.assertTrue(empty, (pane, "not empty"))
            else:
                self.assertIsNotNone(self.wait_for_image(pane, number, 1), (pane, number))

    def test_the_bar_pages_the_monitors_series_forward_and_back(self):
        p = self.start_and_open_first_row()
        panes = self.standing_panes()
        self.shows(panes, (1, 2, 3, 4))
        self.keep("paging-first-page")
        self.display.tool("xdotool", "mousemove", *map(str, PAGE_FORWARD), "click", "1")
        self.shows(panes, (5, 6, None, None))
        self.keep("paging-second-page")
        self.display.tool("xdotool", "mousemove", *map(str, PAGE_BACK), "click", "1")
        self.shows(panes, (1, 2, 3, 4))
        self.keep("paging-back")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
