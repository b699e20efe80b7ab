"""The floating toolbox with the frame's toolbox hidden, on a 1280 x 1024 and on a 1024 x 768
screen, on the CT study of the main screen test: the frame's menu hides the toolbox; the pointer
at the screen's top edge floats the toolbox across the top (its window's geometry read from the
window system: at the top edge, the screen's width); moved down onto the toolbox's lowest row
the toolbox stays, and the close-exam button there closes the exam (or asks to); moved below
the toolbox, the toolbox goes. In full screen (on F11, the key the medium's settings give the
action, as a user gives it one on the hot-key page) the same floating toolbox comes at the top
edge with its close-exam button, which asks to close the exam.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import sys
import unittest

import pelidor_screen_test as screen
from x11kit import stays, wait_for

# The frame's menu opened over the toolbox at MENU_SPOT: "Toolbox : Hide" that far below it.
MENU_SPOT, TOOLBOX_HIDE = (50, 200), 124
# In the floating toolbox's lowest row, the close-exam button (its caption cleared, its icon
# kept), right of the worklist and report buttons.
CLOSE_EXAM = (265, 71)
# F11 on the full-screen action, which has no key until a user gives it one.
FULL_SCREEN = ('<General><ui_map><key_map module_id="SYSTEM" key_code="122" action_id="45053"/></ui_map>'
               '</General>')


class FloatingToolboxTest(screen.ScreenCase):
    WIDTH, HEIGHT = 1280, 1024

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general=FULL_SCREEN)

    def menu_at(self, x, y):
        part = self.screen_grey[y + 5:y + 190, x + 20:x + 200]
        return part.shape[0] > 100 and part.mean() > 200

    def move(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))

    def floating(self, p):
        """The floating toolbox's window: at the top edge, the screen's width, shorter than a
        fifth of the screen; None when none is shown."""
        connection = self.display.connection()
        for top in self.display.top_levels():
            place = connection.attributes(int(top.window)) if top.viewable else None
            if place is not None and place.x == 0 and place.y == 0 and place.width == self.WIDTH and \
                    0 < place.height < self.HEIGHT // 5:
                return place
        return None

    def close_exam_from_lowest_row(self, p, shot):
        """Down through the floating toolbox's rows to the lowest one, where it stays; its
        close-exam button there closes the exam or asks to (the question cancelled)."""
        for step in range(20, CLOSE_EXAM[1], 10):
            self.move(self.WIDTH // 2, step)
        self.move(*CLOSE_EXAM)
        self.assertTrue(stays(lambda: self.floating(p) is not None, 2), "the floating toolbox went under the pointer")
        self.keep(shot)
        self.display.tool("xdotool", "click", "1")
        closed = wait_for(lambda: self.display.windows("^Close exam$", p.pid, visible_only=True) or
                          self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60)
        self.assertTrue(closed, "the close-exam button did nothing\n" + self.home.output(p)[-3000:])
        if self.display.windows("^Close exam$", p.pid, visible_only=True):
            self.display.answer("^Close exam$", p.pid, key="Escape")
            self.assertTrue(wait_for(lambda: not self.display.windows("^Close exam$", p.pid, visible_only=True), 60))

    def test_the_floating_toolbox_keeps_its_lower_rows_within_reach(self):
        p = self.open_study()
        x, y = MENU_SPOT
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_at(x, y)), "no menu over the toolbox")
        self.display.tool("xdotool", "mousemove", str(x + 60), str(y + TOOLBOX_HIDE), "click", "1")
        self.assertTrue(wait_for(lambda: not self.menu_at(x, y), 60), "the menu stayed")
        self.wait_settled(30)
        self.move(self.WIDTH // 2, 200)
        self.move(self.WIDTH // 2, 0)
        self.assertTrue(wait_for(lambda: self.floating(p), 60), "no floating toolbox at the top edge\n" +
                        self.home.output(p)[-3000:])
        self.keep("floating-toolbox-%d" % self.HEIGHT)
        self.close_exam_from_lowest_row(p, "floating-toolbox-lowest-row-%d" % self.HEIGHT)
        # Below the toolbox it goes.
        self.move(self.WIDTH // 2, self.HEIGHT // 2)
        self.move(self.WIDTH // 2, self.HEIGHT // 2 + 20)
        self.assertTrue(wait_for(lambda: self.floating(p) is None, 60), "the floating toolbox stayed")
        self.close(p)

    def test_in_full_screen_the_floating_toolbox_holds_close_exam(self):
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        # With the toolbox shown, the top edge floats nothing until the frame is in full screen.
        self.key("F11")
        self.move(self.WIDTH // 2, 200)
        self.move(self.WIDTH // 2, 0)
        self.assertTrue(wait_for(lambda: self.floating(p), 60), "no floating toolbox in full screen\n" +
                        self.home.output(p)[-3000:])
        self.keep("floating-toolbox-full-screen-%d" % self.HEIGHT)
        self.close_exam_from_lowest_row(p, "floating-toolbox-full-screen-lowest-row-%d" % self.HEIGHT)
        self.close(p)


class FloatingToolboxSmallScreenTest(FloatingToolboxTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: floating_toolbox_screen_test.py <Pelidor>")
    unittest.main()
