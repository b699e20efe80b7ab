"""The dialogs a user opens from a pane's menu lie within the screen, on a 1280 x 1024 and on a
1024 x 768 screen, on the CT study of the main screen test: "2D Settings..." (its OK and Cancel
row within the screen too), "Export Images..." and "Study Preview", each found as the new
top-level window its entry brings (geometry from the window system), the first two closed again
by Escape. The option sheet, the protocol editor and the advanced segmentation dialog have tests
of their own at both sizes. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import sys
import unittest

import pelidor_screen_test as screen
from x11kit import wait_for

# The pane's menu entries counted from its foot (Up presses from the menu's opening).
ENTRIES = [("2D Settings...", 1, True), ("Export Images...", 9, True), ("Study Preview", 14, False)]


class SmallScreenDialogsTest(screen.ScreenCase):
    WIDTH, HEIGHT = 1280, 1024

    def menu_spot(self, pane):
        return pane[0] + pane[2] // 2, pane[1] + pane[3] // 2

    def shown(self):
        return {top.window for top in self.display.top_levels() if top.viewable}

    def open_entry(self, p, pane, ups):
        """The pane's menu opened and the entry ups from its foot chosen; the new window's
        rectangle (left, top, right, bottom) and id."""
        x, y = self.menu_spot(pane)
        before = self.screen_before_menu(x, y)
        opened = self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))
        self.assertTrue(opened, "no menu over the pane\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)
        shown = self.shown()
        self.key(*(["Up"] * ups + ["Return"]))
        come = wait_for(lambda: [(place, top.window) for place, top in
                                 zip(self.display.windows_come_up(shown),
                                     [t for t in self.display.top_levels() if t.viewable and t.window not in shown])
                                 if place[2] - place[0] > 200], 60)
        return come[0] if come else (None, None)

    def test_the_panes_dialogs_lie_within_the_screen(self):
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        for name, ups, escape in ENTRIES:
            with self.subTest(name):
                place, window = self.open_entry(p, pane, ups)
                self.assertIsNotNone(place, "%s brought no window\n" % name + self.home.output(p)[-3000:])
                self.wait_settled(30)
                self.keep("dialog-%s-%d" % (name.strip(".").replace(" ", "-"), self.HEIGHT))
                left, top, right, bottom = place
                self.assertTrue(left >= 0 and top >= 0 and right <= self.WIDTH and bottom <= self.HEIGHT,
                                "%s stands at %s on the %dx%d screen" % (name, place, self.WIDTH, self.HEIGHT))
                if escape:
                    self.display.tool("xdotool", "windowfocus", "--sync", window, "key", "Escape")
                    self.assertTrue(wait_for(lambda: window not in self.shown(), 60), "Escape left %s open" % name)
                else:
                    self.display.tool("xdotool", "windowunmap", window)
        self.close(p)


class SmallScreenDialogsSmallScreenTest(SmallScreenDialogsTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: small_screen_dialogs_screen_test.py <Pelidor>")
    unittest.main()
