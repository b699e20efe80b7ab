"""Two image sets of the CT study side by side under the monitor cine strip, on screen, in one
start of the program on a disc made at test time:

- the strip's play runs both panes on; a left press held in a pane holds the monitor's cine (the
  screen keeps still) and the release lets it run again; held again, another program's window
  taking the focus lets it run though the button is still down;
- the toolbox's "Cross-link" switch hands the layout to the layout manager: a double click on the
  second image set fills the monitor with it (probes against dcmj2pnm's renders of its series), a
  second double click brings both back;
- the pane menu's "Capture List", first entry, captures the pane's image into the capture list
  (the thumbnail bar turns to its captures) and, the disc naming no web server, tells the user
  "The upload failed.".

PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import capture_list_screen_test as captures  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
import vm_toolbar_screen_test as toolbar  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The CT study in two image sets side by side with the monitor cine strip, series 1 and 2.
TWO_PANES_CINE = toolbar.MONITOR_CINE.replace('Imageset_Layout_Name="1 X 1"', 'Imageset_Layout_Name="1 X 2"')
# The toolbox's "Cross-link" switch.
SWITCH = (56, 54)


class CrossLinkedPanesTest(screen.ScreenCase):
    COUNTS = (8, 6)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general=TWO_PANES_CINE)

    def button(self, index):
        """The middle of a strip button (see vm_toolbar_screen_test)."""
        area_left = screen.FRAME_BARS_WIDTH
        width = self.display.root_pixels().shape[1] - area_left
        left = area_left + (width - toolbar.CINE_ROW) // 2 + toolbar.CINE_BUTTONS_AT
        return left + 24 * index + 12, self.display.root_pixels().shape[0] - toolbar.CINE_STRIP // 2

    def colour(self):
        return self.display.root_pixels()

    def click(self, x, y, times=1):
        self.display.tool("xdotool", "mousemove", str(int(x)), str(int(y)), "click", "--repeat", str(times),
                          "--delay", "80", "1")

    def shown_number(self, shot, area, series):
        """The image of the series the area shows, None for none of them; and its width."""
        rect = self.shown_image(shot, area)
        if rect is None or rect[2] < 16:
            return None
        for number in range(1, self.COUNTS[series - 1] + 1):
            if self.mismatch(shot, rect, series, number) <= screen.TOLERANCE:
                return number, rect[2]
        return None

    def numbers(self, panes):
        shot = self.screenshot()
        return [self.shown_number(shot, pane, series) for pane, series in zip(panes, (1, 2))]

    @staticmethod
    def both_panes(panes):
        """The area of both panes side by side, below their bars: where one pane fills the monitor."""
        left, top, _, height = panes[0]
        return (left, top, panes[1][0] + panes[1][2] - left, height)

    def hold_while_pressed(self, p, panes):
        self.click(*self.button(4))
        seen = set()
        moved = wait_for(lambda: seen.add(str(self.numbers(panes)[0])) or len(seen) >= 3, 40)
        self.assertTrue(moved, (seen, self.home.output(p)[-3000:]))
        x, y = panes[0][0] + panes[0][2] // 2, panes[0][1] + panes[0][3] // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        # Held once the images stay as they are across a settled screen: a frame already under way
        # when the press came may still be drawn after it.
        held = wait_for(lambda: (lambda shown: shown if self.wait_settled(3) and self.numbers(panes) == shown
                                 else None)(self.numbers(panes)), 30)
        self.keep("cine-held")
        self.assertTrue(held, "the cine ran on under the press")
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: self.numbers(panes) != held, 20), "the cine stayed held after the release")
        self.let_go_when_another_window_takes_the_mouse(p, panes, (x, y))
        self.click(*self.button(3))
        self.assertTrue(self.wait_settled(20))

    def let_go_when_another_window_takes_the_mouse(self, p, panes, at):
        """Held again; another program's window takes the focus, and with it the mouse, before the
        release: the cine runs on under the button still down."""
        self.display.tool("xdotool", "mousemove", *map(str, at), "mousedown", "1")
        # Held once the images stay as they are across a settled screen (a frame already under
        # way when the press came may still be drawn).
        held = wait_for(lambda: (lambda shown: shown if self.wait_settled(3) and self.numbers(panes) == shown
                                 else None)(self.numbers(panes)), 30)
        self.assertTrue(held, "the cine ran on under the second press")
        other = subprocess.Popen(["xmessage", "-title", "Other Program", "-geometry", "200x60+0+0", "other"],
                                 env=dict(os.environ, DISPLAY=self.display.name), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            window = wait_for(lambda: self.display.windows("^Other Program$", visible_only=True), 30)
            self.assertTrue(window, "xmessage showed no window")
            self.display.tool("xdotool", "windowfocus", "--sync", window[0])
            # The other pane steps on through two more images (the pressed pane is not read:
            # the press may have changed how it shows its image).
            seen = {held[1]}
            self.assertTrue(wait_for(lambda: seen.add(self.numbers(panes)[1]) or len(seen - {None}) >= 3, 30),
                            ("the cine stayed held when another window took the mouse", seen))
            self.keep("cine-let-go-for-another-window")
            self.display.tool("xdotool", "mouseup", "1")
        finally:
            other.kill()
            other.wait()
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)

    def cross_link_and_enlarge(self, p):
        # The monitor toolbar comes with the cross-link.
        self.assertTrue(self.click_until(*SWITCH, 1, self.monitor_toolbar_shown),
                        "no monitor toolbar after the cross-link switch")
        self.wait_settled()
        panes = wait_for(self.tall_panes, 60)
        self.assertTrue(panes, self.home.output(p)[-3000:])
        # Both numbers off one look, waited for: a pane read in the middle of its paint shows none.
        before = wait_for(lambda: (lambda shown: shown if all(shown) else None)(self.numbers(panes)), 60)
        self.assertTrue(before, self.numbers(panes))
        second = panes[1]
        self.click(second[0] + second[2] // 2, second[1] + second[3] // 2, times=2)

        def enlarged():
            shown = self.shown_number(self.screenshot(), self.both_panes(panes), 2)
            return shown if shown and shown[1] > before[1][1] * 1.3 else None
        found = wait_for(enlarged, 60)
        self.keep("second-image-set-enlarged")
        self.assertTrue(found, (before, self.home.output(p)[-3000:]))
        area = self.both_panes(panes)
        self.click(area[0] + area[2] // 2, area[1] + area[3] // 2, times=2)
        back = wait_for(lambda: (lambda panes: panes if panes and all(self.numbers(panes)) else None)(self.tall_panes()),
                        60)
        self.keep("both-image-sets-back")
        self.assertTrue(back, self.home.output(p)[-3000:])
        return back

    def message_text(self, p):
        """What tesseract reads in the untitled message window over the screen's centre. The
        message stays a second, less than a few reads take on a loaded machine: its pixels are
        kept while it shows, each look that differs from those before, and read once it has gone."""
        looks = []

        def gone():
            shown = self.display.windows("^$", p.pid, visible_only=True)
            screen_pixels = self.display.root_pixels()
            for window in shown:
                place = self.display.connection().attributes(int(window))
                if place is None:
                    continue
                look = screen_pixels[place.y:place.y + place.height, place.x:place.x + place.width].mean(axis=2)
                # Drawn once its text shows: dark on the message's light face.
                if (look < 100).any() and not any(np.array_equal(look, kept) for kept in looks):
                    looks.append(look)
            return looks and not shown
        wait_for(gone, 30)
        path = self.home.root + "/message.pgm"
        for look in looks:
            big = np.kron(look, np.ones((3, 3))).astype(np.uint8)
            with open(path, "wb") as out:
                out.write(b"P5 %d %d 255\n" % (big.shape[1], big.shape[0]) + big.tobytes())
            # One thread: its parallel start costs seconds on a busy machine.
            text = subprocess.run(["tesseract", path, "-", "--psm", "7"], capture_output=True, text=True,
                                  env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout.strip()
            if "upload failed" in text:
                return text
        return ""

    def upload_from_the_capture_list(self, p, panes):
        pane = panes[0]
        # High in the pane, so that the long menu drops below the point.
        captures.CaptureListTest.open_menu_at(self, pane[0] + pane[2] // 2, pane[1] + 60)
        # "Capture List" is the 11th entry from the bottom; its first entry uploads the pane's image.
        self.key(*(["Up"] * 11), "Right", "Return")
        read = self.message_text(p)
        self.keep("upload-failed")
        self.assertTrue(read, self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: max(captures.CaptureListTest.bar_rows(self)[3:10]) > 20, 60),
                        "the capture is not in the capture list")

    def test_cine_hold_cross_linked_enlarging_and_capture_upload(self):
        p = self.open_study()
        self.loading_message_gone(p)
        panes = wait_for(self.tall_panes, 60)
        self.keep("cross-linked-opened")
        self.assertTrue(panes, self.home.output(p)[-3000:])
        self.hold_while_pressed(p, panes)
        panes = self.cross_link_and_enlarge(p)
        self.upload_from_the_capture_list(p, panes)
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: cross_linked_panes_screen_test.py <x11 helpers> <Pelidor>")
    if not shutil.which("tesseract"):
        print("tesseract missing: skipped")
        sys.exit(0)
    unittest.main()
