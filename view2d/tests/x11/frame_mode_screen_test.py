"""The frame-mode button of a pane's tool strip on screen: the 30-frame XA study of the cine screen
test, opened unfolded (each frame an image, one a cell), pages by the wheel to frame 2 as dcmj2pnm
renders it and its page box drops a full list; the button left of the cine button folds the
frames into one image (its picture changes, the first frame is shown, the page box holds one
page), and a second press unfolds them again. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screen  # noqa: E402
import xa_cine_screen_test as xa  # noqa: E402
from x11kit import wait_for  # noqa: E402

ITEM = 17


class FrameModeTest(xa.CineCase):
    def button_area(self, pane):
        """The frame-mode picture: 22 pixels square, 42 pixels before the strip's right edge."""
        return (slice(pane[1] - 24, pane[1] - 2), slice(pane[0] + pane[2] - 42, pane[0] + pane[2] - 20))

    def press_frame_mode(self, pane):
        area = self.button_area(pane)
        before = self.colour_shot()[area].astype(int)
        changed = self.click_until(pane[0] + pane[2] - 34, pane[1] - 12, 1,
                                   lambda: np.abs(self.colour_shot()[area].astype(int) - before).max() > 40)
        self.assertTrue(changed, "the frame-mode picture did not change")

    def page_list_rows(self, pane):
        """How far the page box's list drops (pixels) once it is open; the list is closed again."""
        before = self.screenshot(False)
        # The 2D unit's tool window stands right of the bar's function-unit list.
        tool = pane[0] + screen.UNIT_LIST_WIDTH
        self.display.tool("xdotool", "mousemove", str(tool + 110), str(pane[1] - 12), "click", "1")
        area = (slice(pane[1] + 2, pane[1] + 14), slice(tool + 80, tool + 140))
        self.assertTrue(wait_for(lambda: np.abs(self.screenshot(False)[area] - before[area]).mean() > 20, 60),
                        "the page box's list did not open")
        shot = self.screenshot(False)
        columns = slice(tool + 80, tool + 140)
        changed = [y for y in range(0, 110)
                   if np.abs(shot[pane[1] + 2 + y, columns] - before[pane[1] + 2 + y, columns]).mean() > 20]
        self.keep("page-box")
        # A click on the strip's empty middle closes the list without choosing a page.
        self.display.tool("xdotool", "mousemove", str(pane[0] + 400), str(pane[1] - 12), "click", "1")
        self.assertTrue(wait_for(lambda: np.abs(self.screenshot(False)[area] - before[area]).mean() < 5, 60),
                        "the page box's list did not close")
        return max(changed) + 2 if changed else 0

    def wheel(self, pane, button):
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", button)

    def test_the_button_folds_the_frames_into_one_image_and_back(self):
        p, pane, _ = self.start()
        self.wheel(pane, "5")
        paged, last = self.wait_for_frame(pane, 2)
        self.keep("unfolded-frame-2")
        unfolded_list = self.page_list_rows(pane)
        self.press_frame_mode(pane)
        self.keep("folded")
        folded, folded_last = self.wait_for_frame(pane, 1)
        folded_list = self.page_list_rows(pane)
        self.press_frame_mode(pane)
        self.keep("unfolded-again")
        again_list = self.page_list_rows(pane)
        self.close(p)
        self.assertTrue(paged, "the wheel did not show frame 2: %s" % (last,))
        self.assertTrue(folded, "folded: not frame 1: %s" % (folded_last,))
        # 30 one-frame pages fill the list's 100 pixels; one folded image is one item.
        self.assertGreaterEqual(unfolded_list, 90)
        self.assertTrue(ITEM - 4 <= folded_list <= ITEM + 8, "folded list %d pixels" % folded_list)
        self.assertGreaterEqual(again_list, 90)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: frame_mode_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
