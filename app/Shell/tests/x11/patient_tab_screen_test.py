"""The patient tab strip on screen: the medium's two patients (a CT and an MR study) opened from
the study list with the strip switched on in the viewer settings; the strip at the top of the
viewer frame with one main tab per opened study, a click on a tab switching the panes to that
study's images (probes against dcmj2pnm's renders), an exam's sub tab dragged onto another pane
laying the exam out there, the tab's menu and its "Exam close" removing the tab. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
from x11kit import wait_for

TABS_ON = "<General><GUI_Option><Patient_tab_OnOff>1</Patient_tab_OnOff></GUI_Option></General>"
# The strip's baseline band and the face of its scroll buttons.
BASELINE = (132, 137, 163)
STRIP_HEIGHT = 60


class PatientTabTest(screen.ScreenCase):
    MR_COUNT = 20

    def setUp(self):
        super().setUp()
        screen.write_profile(self.medium, general=TABS_ON)

    def colour_shot(self):
        return self.display.root_pixels().astype(int)

    def strip(self, shot):
        """(top, bottom) of the strip: the baseline band, 3 rows of BASELINE at its foot, found
        in the middle column; None while it does not show."""
        column = shot[:, shot.shape[1] // 2]
        rows = np.nonzero(np.all(np.abs(column - BASELINE) <= 2, axis=1))[0]
        if len(rows) < 3:
            return None
        bottom = int(rows[2]) + 1 if rows[2] - rows[0] == 2 else None
        return (bottom - STRIP_HEIGHT, bottom) if bottom is not None else None

    def main_tabs(self, shot, strip):
        """The main tabs (left, right), an expanded one with its sub tabs: the runs that are not
        black along the strip's third row, right of the left scroll button (20 pixels from where
        the baseline starts)."""
        top, bottom = strip
        band = np.all(np.abs(shot[bottom - 2] - BASELINE) <= 2, axis=1)
        left = int(np.nonzero(band)[0][0])
        lit = shot[top + 2].max(axis=1) > 10
        runs, x = [], left + 20
        while x < shot.shape[1] - 20:
            if lit[x]:
                start = x
                while x < shot.shape[1] and lit[x]:
                    x += 1
                runs.append((start, x))
            x += 1
        return [r for r in runs if r[1] - r[0] > 20]

    def tabs_settled(self, strip, count):
        """The main tabs once two screenshots in a row show that many; None otherwise."""
        first = self.main_tabs(self.colour_shot(), strip)
        second = self.main_tabs(self.colour_shot(), strip)
        return second if len(first) == count and first == second else None

    def first_expanded(self, strip):
        """The two main tabs once the first is the expanded one, its run holding its sub tab and
        so wider than the collapsed second, in two screenshots in a row; None otherwise."""
        tabs = self.tabs_settled(strip, 2)
        return tabs if tabs and tabs[0][1] - tabs[0][0] > tabs[1][1] - tabs[1][0] else None

    def first_pane(self, shot, strip):
        """The first virtual monitor's pane: the first long black run below the strip in a
        column near the right edge, from the frame's left bars to the screen's middle."""
        column = shot[:, -8, :].max(axis=1)
        ys = np.nonzero(column < 4)[0]
        ys = ys[ys >= strip[1]]
        runs = [r for r in np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1) if len(r) > 100]
        # Until the panes below are drawn, the black run reaches past the first pane; until they
        # are laid out below the strip, the pane of the layout before it starts at the strip's
        # foot (the strip covers its bars): the pane's own bars stand between them.
        if not runs or len(runs[0]) > (shot.shape[0] - strip[1]) // 2 or runs[0][0] <= strip[1]:
            return None
        left = screen.FRAME_BARS_WIDTH
        return (left, int(runs[0][0]), (shot.shape[1] - left) // 2, int(runs[0][-1] - runs[0][0] + 1))

    def click(self, x, y, button="1"):
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", button)

    def test_tabs_switch_and_close_the_opened_studies(self):
        p = self.open_study()
        strip = wait_for(lambda: self.strip(self.colour_shot()), 60)
        self.assertIsNotNone(strip, self.home.output(p)[-3000:])
        pane = wait_for(lambda: self.first_pane(self.colour_shot(), strip), 60)
        self.assertIsNotNone(pane, "no pane below the strip")
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        # The MR study of the second patient from the list shown again.
        self.open_second_row_again(p)
        self.assertIsNotNone(self.wait_for_image(pane, "MR", 1), self.home.output(p)[-3000:])

        tabs = wait_for(lambda: self.tabs_settled(strip, 2))
        self.keep("patient-tabs-two")
        self.assertEqual(len(tabs or []), 2, self.home.output(p)[-3000:])
        self.assertEqual(strip[1] - strip[0], STRIP_HEIGHT)

        # A click on the CT study's main tab (collapsed, the first) brings it back into the panes.
        # The MR image looks like the CT's first under its window, so the pane alone does not
        # tell that the click was taken: the CT tab is the expanded one once it was.
        y = (strip[0] + strip[1]) // 2
        self.click(tabs[0][0] + 30, y)
        tabs = wait_for(lambda: self.first_expanded(strip))
        shown = self.wait_for_image(pane, 1, 1)
        self.keep("patient-tabs-switched")
        self.assertIsNotNone(tabs, "a click on the CT tab does not expand it\n" + self.home.output(p)[-3000:])
        self.assertIsNotNone(shown, "a click on the CT tab does not show its image\n" + self.home.output(p)[-3000:])

        # Its exam's sub tab, at its right end, dragged onto the lower left pane lays the study
        # out there.
        # Below the first pane: the lower monitor's toolbar and its pane's bar (whose
        # function-unit list is grey too), 24 pixels each.
        lower = (pane[0], pane[1] + pane[3] + 48, pane[2], pane[3])
        start = (tabs[0][1] - 40, y)
        goal = (lower[0] + lower[2] // 2, lower[1] + lower[3] // 2)
        steps = [(0, 4)] * 3 + [((goal[0] - start[0]) // 10, (goal[1] - start[1] - 12) // 10)] * 10
        self.drag("1", start, steps)
        # The sanitizer build's known fault below leaves the pane empty however long the wait: a
        # drop that works shows in seconds there too, so the wait is not given its full minute,
        # stretched three times, before the rest is skipped.
        dropped = self.wait_for_image(lower, 1, 1, seconds=20 if screen_wait.sanitized() else 60)
        self.keep("patient-tabs-dropped")
        self.assertIsNotNone(dropped, "the dropped exam does not show\n" + self.home.output(p)[-3000:])

        # The MR tab's menu: "Exam close" is its last entry.
        tabs = wait_for(lambda: self.tabs_settled(strip, 2))
        self.assertEqual(len(tabs or []), 2)
        before = self.colour_shot()
        x = (tabs[1][0] + tabs[1][1]) // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "3", "mouseup", "3")

        def menu_shown():
            area = (slice(y + 6, y + 60), slice(x + 6, x + 60))
            return np.abs(self.colour_shot()[area] - before[area]).mean() > 20
        self.assertTrue(wait_for(menu_shown, 60), self.home.output(p)[-3000:])
        self.keep("patient-tabs-menu")
        # The menu is drawn a moment before it takes the keyboard (with the pointer): keys sent
        # before that reach the frame below it.
        self.assertTrue(wait_for(lambda: not self.display.pointer_free(), 30), "the tab menu took no input")
        self.display.tool("xdotool", "key", "Up", "Return")
        # Closed, the menu lets the input go; the pixels below it change anyway as the exam goes.
        self.assertTrue(wait_for(self.display.pointer_free, 60), "the tab menu stayed\n" + self.home.output(p)[-3000:])
        one = wait_for(lambda: self.tabs_settled(strip, 1))
        self.keep("patient-tabs-closed")
        self.assertEqual(len(one or []), 1, "\n".join(l for l in self.home.output(p).splitlines() if "Close" in l))
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), "the CT study left the panes")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
