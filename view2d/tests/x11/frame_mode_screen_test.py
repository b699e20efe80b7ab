"""The frame-mode button of a pane's tool strip on screen: the 30-frame XA study of the cine screen
test, opened unfolded (each frame an image, one a cell), pages by the wheel to frame 2 as dcmj2pnm
renders it and its page box drops a full list; the button left of the cine button folds the
frames into one image (its picture changes, the first frame is shown, the page box holds one
page), and a second press unfolds them again. After each press the wheel steps one frame on and
the cine bar's play runs through the frames (the screen changes from frame to frame) until stop;
so too for the 30-frame RGB ultrasound clip of the clip test, opened folded, unfolded by the
button and folded again (a pixel in its middle shows each frame's own colour).
PELIDOR_SHOTS=<folder> keeps the screenshots."""
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import clip_cine_screen_test as clip  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
import xa_cine_screen_test as xa  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402

ITEM = 17
# The same layout with the clip opened folded: one image whose frames play in its cell.
FOLDED = xa.UNFOLDED.replace('Multiframe_unfold="1"', 'Multiframe_unfold="0"')


class FrameModeTest(xa.CineCase):
    def button_area(self, pane):
        """The frame-mode picture: 22 pixels square, 42 pixels before the strip's right edge."""
        return (slice(pane[1] - 24, pane[1] - 2), slice(pane[0] + pane[2] - 42, pane[0] + pane[2] - 20))

    def press_frame_mode(self, pane):
        area = self.button_area(pane)
        before = self.screen_colour[area].astype(int)
        changed = self.click_until(pane[0] + pane[2] - 34, pane[1] - 12, 1,
                                   lambda: np.abs(self.screen_colour[area].astype(int) - before).max() > 40)
        self.assertTrue(changed, "the frame-mode picture did not change")

    def page_list_rows(self, pane):
        """How far the page box's list drops (pixels) once it is open; the list is closed again.
        The list is a window of its own: open once it has come up, closed once it is gone. Right
        after the frame-mode button the pane still paints its new mode a while, so the screen the
        list is measured against is taken once it stands still, and the list's going is read
        from its window, not from the pixels it leaves, which the pane may paint anew."""
        self.wait_settled(30)
        before = self.screenshot(False)
        shown = {top.window for top in self.display.top_levels() if top.viewable}
        # The 2D unit's tool window stands right of the bar's function-unit list.
        tool = pane[0] + screen.UNIT_LIST_WIDTH
        area = (slice(pane[1] + 2, pane[1] + 14), slice(tool + 80, tool + 140))
        opened = self.click_until(tool + 110, pane[1] - 12, 1, lambda: self.display.windows_come_up(shown) and
                                  np.abs(self.screen_grey[area] - before[area]).mean() > 20)
        self.assertTrue(opened, "the page box's list did not open")
        # The list read once it stands drawn: a look while it still drops holds part of it.
        columns = slice(tool + 80, tool + 140)
        rows = slice(pane[1] + 2, pane[1] + 112)
        dropped = wait_still(lambda: self.screen_grey[rows, columns], 30)
        self.assertIsNotNone(dropped, "the page box's list did not stand still")
        changed = [y for y in range(0, 110) if np.abs(dropped[y] - before[rows, columns][y]).mean() > 20]
        self.keep("page-box")
        # A click on the strip's empty middle closes the list without choosing a page.
        closed = self.click_until(pane[0] + 400, pane[1] - 12, 1, lambda: not self.display.windows_come_up(shown))
        self.assertTrue(closed, "the page box's list did not close")
        return max(changed) + 2 if changed else 0

    def wheel(self, pane, button):
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", button)

    def below(self, pane):
        return (pane[0], pane[1] + 24, pane[2], pane[3] - 24)

    def steps_and_plays(self, pane, name):
        """The wheel shows the next frame; play then shows frame after frame until stop, and the
        cine bar is put away again."""
        # The frame is read once the pane has painted: just after a fold or unfold a loaded
        # machine may still show the other mode's picture for a while.
        self.wait_settled(30)
        shown = wait_still(lambda: self.shown_frame(pane), 60, accept=lambda frame: frame is not None)
        self.assertIsNotNone(shown, name + ": no frame shown")
        self.wheel(pane, "5")
        stepped, last = self.wait_for_frame(pane, shown % xa.FRAMES + 1)
        self.keep(name + "-stepped")
        self.assertTrue(stepped, "%s: the wheel did not step from frame %d: %s" % (name, shown, last))
        self.show_bar(pane)
        self.press(pane, xa.PLAY)
        frames = self.played(self.below(pane), lambda f: len(f) >= 4, 60)
        self.keep(name + "-playing")
        self.press(pane, xa.STOP)
        self.assertGreaterEqual(len(frames), 4, "%s: play showed %s" % (name, frames))
        # The cine button again: the bar goes and the strip's pictures stand where they were.
        x, y = pane[0] + pane[2] - 14, pane[1] - 12
        self.assertTrue(self.click_until(x, y, 1, lambda: not self.cine_on(pane)), name + ": the cine stayed on")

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
        self.steps_and_plays(pane, "folded")
        self.press_frame_mode(pane)
        self.keep("unfolded-again")
        again_list = self.page_list_rows(pane)
        self.steps_and_plays(pane, "unfolded")
        self.close(p)
        self.assertTrue(paged, "the wheel did not show frame 2: %s" % (last,))
        self.assertTrue(folded, "folded: not frame 1: %s" % (folded_last,))
        # 30 one-frame pages fill the list's 100 pixels; one folded image is one item.
        self.assertGreaterEqual(unfolded_list, 90)
        self.assertTrue(ITEM - 4 <= folded_list <= ITEM + 8, "folded list %d pixels" % folded_list)
        self.assertGreaterEqual(again_list, 90)

    def test_a_clip_opened_folded_steps_and_plays_once_unfolded_and_folded_again(self):
        original = xa.UNFOLDED
        xa.UNFOLDED = FOLDED
        try:
            p, pane, _ = self.start()
        finally:
            xa.UNFOLDED = original
        self.steps_and_plays(pane, "opened-folded")
        self.press_frame_mode(pane)
        self.keep("unfolded")
        self.assertGreaterEqual(self.page_list_rows(pane), 90)
        self.steps_and_plays(pane, "unfolded")
        self.press_frame_mode(pane)
        self.keep("folded-again")
        self.steps_and_plays(pane, "folded-again")
        self.close(p)


class ClipFrameModeTest(clip.ClipCase):
    press_frame_mode = FrameModeTest.press_frame_mode
    button_area = FrameModeTest.button_area

    def steps_and_plays(self, pane, middle, name):
        first = wait_for(lambda: self.frame_at(*middle), 60)
        self.assertTrue(first, name + ": no frame shown")
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1]), "click", "5")
        # A notch that came while the cell was still laid out anew after the frame-mode button
        # is lost, as it would be for a user, who turns the wheel again. On a loaded machine the
        # first notch may only be late: then both step, one frame each.
        steps = {first % clip.FRAMES + 1}
        if not wait_for(lambda: self.frame_at(*middle) != first, 10):
            self.display.tool("xdotool", "click", "5")
            steps.add((first + 1) % clip.FRAMES + 1)
        stepped = wait_for(lambda: self.frame_at(*middle) in steps, 30)
        self.keep(name + "-stepped")
        self.assertTrue(stepped, "%s: the wheel left frame %d at frame %s (%s)" % (
            name, first, self.frame_at(*middle), self.shown_colour(*middle)))
        self.show_bar(pane)
        self.press(pane, clip.PLAY)
        seen = []

        def played():
            number = self.frame_at(*middle)
            if number is not None and (not seen or seen[-1] != number):
                seen.append(number)
            return len(seen) >= 4
        wait_for(played, 30)
        self.keep(name + "-playing")
        self.press(pane, clip.STOP)
        self.assertGreaterEqual(len(seen), 4, "%s: play showed %s" % (name, seen))
        x, y = pane[0] + pane[2] - 14, pane[1] - 12
        self.assertTrue(self.click_until(x, y, 1, lambda: not self.cine_on(pane)), name + ": the cine stayed on")

    def test_the_clip_steps_and_plays_unfolded_by_the_button_and_folded_again(self):
        p, pane, middle = self.open_clip()
        for name in ("unfolded", "folded-again"):
            self.press_frame_mode(pane)
            if name == "folded-again":
                # Folded, the cell starts again at the first frame; until it is drawn anew the
                # screen still shows the frame the unfolded cell stopped at.
                self.assertTrue(wait_for(lambda: self.frame_at(*middle) == 1, 60),
                                "folded again: not frame 1 but %s" % (self.frame_at(*middle),))
            self.steps_and_plays(pane, middle, "clip-" + name)
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: frame_mode_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
