"""More of the viewer's dialogs a user opens on an exam, on a 1280 x 1024 and on a 1024 x 768 screen
under Xvfb, on the CT study made at test time, one start each: the option sheet's "Monitors" page
and the button on its monitor's picture, which asks the monitor's physical size; the monitor bar's
study list and a right click on its "Status" heading, the column's condition; the advanced
thumbnails (Shift+Alt+K) and their "Condition Config" button's "Search condition config". Each
window is found as the new top-level window it brings or by its title (its geometry read from the
window system), must lie within the screen (the monitor's size with its buttons clear of its
monitor number's box, the condition below the list's heading), and closes by Escape. Every window
shown is read for cut captions by the screen case's tear-down. PELIDOR_SHOTS=<folder> keeps the
screenshots to look at."""
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# Takes the program from the command line, as the viewer's tour does.
import viewer_dialogs_tour_screen_test as tour  # noqa: E402
import option_sheet_screen_test as sheet  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402

# The "Monitors" page's place in the sheet's tree, and its monitor picture's dark inner fill.
MONITORS_PAGE = 2
PICTURE_FILL = (50, 50, 70)
# The study list's heading row, from the list's top left: its "Status" column, the first after
# the narrow mark column.
STATUS_HEADING = (60, 12)
# The advanced thumbnails' "Condition Config" button, from the dialog's top right corner.
CONDITION_CONFIG_FROM_RIGHT = (79, 96)


class ViewerSmallDialogsTourTest(tour.ViewerDialogsTourTest):
    # The viewer's own tour is not run again here: only its helpers serve.
    test_the_exams_dialogs_lie_within_the_screen_and_close_by_escape = None

    def open_options(self, p):
        """The option sheet from the more-tools dialog's options button, drawn: its window and
        its top left."""
        self.open_more_tools(p)
        shown = self.shown()
        options = (tour.OPTIONS_FROM_FOOT[0], self.HEIGHT - tour.OPTIONS_FROM_FOOT[1])
        sheets = None
        for _ in range(4):
            self.click(*options)
            sheets = wait_for(lambda: self.display.windows("^Options$", p.pid, visible_only=True), 15)
            if sheets:
                break
        self.assertTrue(sheets, "no option sheet\n" + self.home.output(p)[-3000:])
        place, window = self.come_up(shown)
        x, y = place[:2]
        tree = (slice(y + sheet.TREE[1], y + sheet.TREE[1] + sheet.TREE[3]),
                slice(x + sheet.TREE[0], x + sheet.TREE[0] + sheet.TREE[2]))
        self.assertTrue(wait_for(lambda: np.median(self.colour()[tree]) > 200, 60), "the sheet was not drawn")
        return window, place

    def picture_button(self, place):
        """The button at the top middle of the page's first monitor picture: the picture's dark
        fill, read within the sheet, has the button as a hole along its top."""
        left, top, right, bottom = place
        area = self.colour()[top:min(bottom, self.HEIGHT), left:min(right, self.WIDTH)]
        fill = np.all(area == np.array(PICTURE_FILL), axis=2)
        ys, xs = np.nonzero(fill)
        self.assertTrue(len(xs) > 10000, "no monitor picture on the page")
        # The first picture: the fill's columns up to its first gap.
        columns = np.unique(xs)
        gaps = np.flatnonzero(np.diff(columns) > 1)
        first_right = columns[gaps[0]] if len(gaps) else columns[-1]
        mine = xs <= first_right
        x = (columns[0] + first_right) // 2
        picture_top = ys[mine].min()
        column = fill[picture_top:, x]
        # Down the middle column: the fill, then the button, then the fill again.
        hole = np.flatnonzero(~column)
        self.assertTrue(len(hole), "no button on the monitor picture")
        return left + int(x), top + int(picture_top + hole[0] + 8)

    def tour_monitor_info(self, p, pane):
        """The "Monitors" page's picture button asks the monitor's physical size."""
        window, place = self.open_options(p)
        x, y = place[:2]
        self.choose_page(x, y, MONITORS_PAGE, "tour-monitors-%d" % self.HEIGHT)
        self.assertTrue(wait_for(lambda: np.all(self.colour() == PICTURE_FILL, axis=2).sum() > 10000, 60),
                        "no monitor picture on the page")
        self.wait_settled(30)
        button = self.picture_button(place)
        shown = self.shown()
        came = self.click_until(*button, 1, lambda: self.display.windows_come_up(shown))
        self.assertTrue(came, "the monitor's button asked nothing\n" + self.home.output(p)[-3000:])
        size, box = self.come_up(shown, least=100)
        self.assertIsNotNone(size, "the monitor's button brought no window")
        self.wait_settled(30)
        self.keep("tour-monitor-info-%d" % self.HEIGHT)
        self.assert_within("the monitor's size", size)
        # The button row, the lowest quarter of the box, shows the buttons: no white face of the
        # monitor number's list lies over them.
        left, top, right, bottom = size
        row = self.colour()[bottom - (bottom - top) // 4:bottom - 2, left + 2:right - 2]
        self.assertLess(np.all(row == 255, axis=2).sum(), 50, "the monitor number's box covers the buttons")
        self.escape_closes("the monitor's size", box)
        self.escape_closes("the option sheet", window)

    def study_list(self, p, pane):
        """The monitor bar's "Study" button drops the study list: its rectangle and window."""
        left, top, width, _ = pane
        shown = self.shown()
        x = left + width - 2 * (width // 12)
        came = self.click_until(x, top - 36, 1, lambda: self.display.windows_come_up(shown))
        self.assertTrue(came, "the bar's study button dropped nothing\n" + self.home.output(p)[-3000:])
        place, window = self.come_up(shown, least=20)
        self.wait_settled(30)
        return place, window

    def tour_study_condition(self, p, pane):
        """A right click on the study list's "Status" heading shows the column's condition
        below the heading; Escape ends it, and the list stays."""
        place, listed = self.study_list(p, pane)
        heading = (place[0] + STATUS_HEADING[0], place[1] + STATUS_HEADING[1])
        shown = self.shown()
        came = self.click_until(*heading, 3, lambda: self.display.windows_come_up(shown))
        self.assertTrue(came, "the heading's right click showed nothing\n" + self.home.output(p)[-3000:])
        condition, popup = self.come_up(shown, least=100)
        self.assertIsNotNone(condition, "the heading's right click brought no condition")
        self.wait_settled(30)
        self.keep("tour-study-condition-%d" % self.HEIGHT)
        self.assert_within("the status's condition", condition)
        self.assertGreaterEqual(condition[1], place[1], "the condition stands above the list it filters")
        self.escape_closes("the status's condition", popup)
        self.escape_closes("the study list", listed)

    def tour_search_conditions(self, p, pane):
        """Shift+Alt+K's advanced thumbnails, then their "Condition Config" button."""
        x, y = self.spot(pane, 0.5, 0.1)
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.key("shift+alt+k")
        thumbnails = self.titled(p, "Advanced thumbnails", "Shift+Alt+K")
        left, top, width, _ = wait_still(lambda: self.geometry(thumbnails), 60)
        button = (left + width - CONDITION_CONFIG_FROM_RIGHT[0], top + CONDITION_CONFIG_FROM_RIGHT[1])
        title = "Search condition config"
        self.assertTrue(self.click_until(*button, 1, lambda: self.display.windows("^%s$" % title, p.pid, True)),
                        "Condition Config opened nothing\n" + self.home.output(p)[-3000:])
        self.escape_closes(title, self.titled(p, title, "Condition Config"))
        self.escape_closes("the advanced thumbnails", thumbnails)

    def test_the_small_dialogs_lie_within_the_screen_and_close_by_escape(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        tours = (("monitor info", self.tour_monitor_info), ("study condition", self.tour_study_condition),
                 ("search conditions", self.tour_search_conditions))
        for name, run in tours:
            with self.subTest(name):
                before = self.shown()
                try:
                    run(p, pane)
                finally:
                    self.clean_up(before)
        self.close(p)


class ViewerSmallDialogsTourSmallScreenTest(ViewerSmallDialogsTourTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not tour.screen.PROGRAM:
        sys.exit("usage: viewer_small_dialogs_tour_screen_test.py <Pelidor>")
    unittest.main()
