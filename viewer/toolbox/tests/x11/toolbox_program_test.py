"""The toolbox of the program's viewer frame under Xvfb (1280 x 1024), on the study opened as the
program's screen tests open it: on the left, 100 pixels wide, a header of 40 rows, the first
group at y 153, the more-tools strip at y 929 and the bottom row at y 999, the thumbnail bar from
x 100. Every tool button shows its picture; a click on a tool puts it on the recent strip beside
the more button and on its pop-up; the more-tools dialog closes on Escape and ends on a
page's tool: the 2D plug-in's "Play Cine" shows the active pane's cine bar and plays its images.
The 2D view's saving of annotations (on a key the medium's key map gives it) tells that there are
none in a box, which holds the frame: the exit button does nothing under it. Once it is answered, the exit
button asks once whether to quit, and Return on that box ends the program with code 0. A tool
button hovered shows its name as a tip beside the cursor, read back by tesseract. Skips where
the screen tests skip."""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import pelidor_screen_test as screen  # takes the program from the command line
from x11kit import wait_for

BACKGROUND = (108, 111, 133)
HEADER = (77, 78, 98)
GROUP_FRAME = (76, 77, 97)
PAGE = BACKGROUND
MORE_BUTTON = (92, 950)
MORE_TOOLS = (50, 983)
EXIT = (80, 1010)
# The recent pop-up right of the band, growing upwards from the strip with its rows.
POPUP = (98, 850, 154, 970)
# The saving of annotations: its place in the first row of the more-tools dialog's "2D" page.
PLAY_CINE_ON_2D_PAGE = 4


class ToolboxTest(screen.ScreenCase):

    def colour(self):
        return self.display.root_pixels().astype(int)

    def new_window(self, shown_before, min_width):
        """The screen rectangle (left, top, right, bottom) of a viewable top-level window not in
        shown_before and wider than min_width; None while there is none."""
        wide = [r for r in self.display.windows_come_up(shown_before) if r[2] - r[0] > min_width]
        return wide[0] if wide else None

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", "1")

    @staticmethod
    def holds(shot, area, picture):
        left, top, right, bottom = area
        part = shot[top:bottom, left:right]
        h, w = picture.shape[:2]
        for py in range(0, part.shape[0] - h + 1):
            for px in range(0, part.shape[1] - w + 1):
                if np.array_equal(part[py:py + h, px:px + w], picture):
                    return True
        return False

    @staticmethod
    def is_colour(pixel, colour):
        return tuple(int(v) for v in pixel) == colour

    def tool_buttons(self, shot):
        """The middles of the buttons in the groups' area, rows 186 to 920 (below the close-exam
        button): a row whose runs of pixels that are neither the band's, the frames' nor black are
        30 or more wide is the top of a row of 40-pixel buttons; the rows of a group touch."""
        found = []
        y = 186
        while y < 920:
            row = shot[y, 4:96]
            plain = np.all(row == BACKGROUND, axis=1) | np.all(row == GROUP_FRAME, axis=1) | np.all(row == 0, axis=1)
            xs = np.nonzero(~plain)[0]
            runs = [run for run in np.split(xs, np.nonzero(np.diff(xs) > 1)[0] + 1) if len(run) >= 30] \
                if len(xs) else []
            for run in runs:
                found.append((4 + int(run[len(run) // 2]), y + 20))
            y += 40 if runs else 1
        return found

    def test_the_toolbox_stands_on_the_left_and_its_buttons_run_their_tools(self):
        # K saves the annotations of all images as a presentation state (the 2D view's action
        # 40044, which has no key of its own).
        screen.write_profile(self.medium, general='<General><ui_map><key_map module_id="2D" key_code="75" '
                                                  'action_id="40044"/></ui_map></General>')
        p = self.open_study()
        self.assertTrue(wait_for(lambda: self.tool_buttons(self.colour()), 60), self.home.output(p)[-3000:])
        shot = self.colour()
        # The header: rows 1 to 40 in the header colour at both edges, the band's colour below.
        for x in (1, 98):
            self.assertTrue(all(self.is_colour(shot[y, x], HEADER) for y in range(1, 41)), shot[1:42, x])
            self.assertTrue(self.is_colour(shot[41, x], BACKGROUND), shot[41, x])
        # The band is 100 pixels wide: its edge is black at x 99, and the thumbnail bar (in the
        # band's own colour) starts at x 100.
        self.assertTrue(self.is_colour(shot[500, 99], (0, 0, 0)), shot[500, 99])
        self.assertFalse(self.is_colour(shot[500, 100], (0, 0, 0)), shot[500, 100])
        # The first group's window from y 179, under the protocol list: its inner frame two pixels in.
        frames = [y for y in range(140, 400) if all(self.is_colour(shot[y, x], GROUP_FRAME) for x in range(2, 98))]
        self.assertEqual(frames[0], 181, frames)
        # The strip from y 929: the more button one pixel in; the bottom row's buttons at y 999.
        below = [y for y in range(900, 1000) if not self.is_colour(shot[y, MORE_BUTTON[0]], BACKGROUND)]
        self.assertEqual(below[0], 930, below)
        self.assertFalse(self.is_colour(shot[999, 10], BACKGROUND))
        self.assertTrue(self.is_colour(shot[998, 10], BACKGROUND))

        # Every button shows a picture: none is plain in its middle.
        buttons = self.tool_buttons(shot)
        self.assertGreaterEqual(len(buttons), 20, buttons)
        for bx, by in buttons:
            self.assertGreater(len(np.unique(shot[by - 12:by + 12, bx - 12:bx + 12].reshape(-1, 3), axis=0)), 1,
                               (bx, by))
        # A tool that the recent strip does not show yet: once clicked, the strip and the
        # recent pop-up show its picture.
        fresh = [(bx, by) for bx, by in buttons
                 if not self.holds(shot, (1, 929, 88, 970), shot[by - 10:by + 10, bx - 10:bx + 10])]
        self.assertTrue(fresh, buttons)
        x, y = fresh[0]
        self.click(x, y)
        # The recent strip left of the more button shows it as its group does (a mode tool
        # clicked shows pressed in both).
        self.display.tool("xdotool", "mousemove", "--sync", "50", "45")

        # Each look compares with the group's button as it stands then: the button may still be
        # drawn again (its pressed state, its hover going) after a look that found it in the strip.
        def recent(area):
            now = self.colour()
            return self.holds(now, area, now[y - 10:y + 10, x - 10:x + 10])
        self.assertTrue(wait_for(lambda: recent((1, 929, 88, 970))), self.home.output(p)[-3000:])
        self.click(*MORE_BUTTON)
        self.assertTrue(wait_for(lambda: recent(POPUP)), self.home.output(p)[-3000:])
        self.click(*MORE_BUTTON)

        # The more-tools dialog right of the band; Escape closes it, a page's tool ends it.
        # Found by what its opening changed: the panes must stand still first.
        self.assertTrue(self.wait_settled(30), "the screen never stood still before the more-tools dialog")
        before = self.colour()
        shown_before = {top.window for top in self.display.top_levels()}

        def open_dialog():
            self.click(*MORE_TOOLS)
            # Looked for inside the window that came up, wider than a tip: a pane repainted
            # meanwhile (on a loaded machine the screen may still change after two equal reads)
            # is no part of it.
            placed = wait_for(lambda: self.new_window(shown_before, 200))
            self.assertTrue(placed, self.home.output(p)[-3000:])
            # The band's own column stays out, as the dialog stands right of it.
            x0, y0, x1, y1 = max(placed[0], 100), placed[1], placed[2], placed[3]
            # Taken once drawn whole (the same in two reads): a half-drawn dialog gives a box
            # whose tab row is not where the tab's click goes.
            last = [None]

            def changed():
                now = self.colour()
                ys, xs = np.nonzero(np.any(now[y0:y1, x0:x1] != before[y0:y1, x0:x1], axis=2))
                if len(xs) <= 1000:
                    return None
                found = (now, (x0 + xs.min(), y0 + ys.min(), x0 + xs.max() + 1, y0 + ys.max() + 1))
                drawn = last[0] is not None and np.array_equal(last[0][0][y0:y1, x0:x1], now[y0:y1, x0:x1])
                last[0] = found
                return found if drawn else None
            opened = wait_for(changed)
            self.assertTrue(opened, self.home.output(p)[-3000:])
            return opened
        shot, (left, top, right, bottom) = open_dialog()
        self.assertEqual(left, 100)
        # Escape closes the dialog (its window goes); opened again, it shows the same.
        self.display.tool("xdotool", "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.new_window(shown_before, 200)), "Escape left the more-tools dialog")
        shot, (left, top, right, bottom) = open_dialog()
        self.assertEqual(left, 100)
        # The tabs across the dialog's top, five of equal width: the "2D" page (the second) has
        # "Play Cine" as the fifth of its first row's 40-pixel buttons (the 2D
        # plug-in's tools, then the viewer's), clicked, which ends the dialog. Its spot is taken
        # from the 2D page only once shown and drawn whole: the first page (still shown until the
        # program takes the tab's click) holds tools too.
        first_page = shot[top + 50:bottom - 10, left + 10:right - 10]
        last = [first_page]

        def page_tool():
            area = self.colour()[top + 50:bottom - 10, left + 10:right - 10]
            settled = np.array_equal(area, last[0]) and not np.array_equal(area, first_page)
            last[0] = area
            ys, xs = np.nonzero(np.any(area != BACKGROUND, axis=2) & np.any(area != 0, axis=2))
            return (left + 10 + int(xs[ys == ys.min()].min()) + PLAY_CINE_ON_2D_PAGE * 40 + 20,
                    top + 50 + int(ys.min()) + 15) if settled and len(xs) > 200 else None
        # One click on the tab, the first since the dialog opened, shows its page.
        self.click(left + (right - left) * 3 // 10, top + 30)
        spot = wait_for(page_tool)
        self.assertTrue(spot, (left, top, right, bottom))
        self.click(*spot)
        # The dialog's title and tab rows are gone, and a pane shows its cine bar (its buttons'
        # fill along the pane's top, where the image is black) and plays: the pane changes on.
        self.assertTrue(wait_for(lambda: np.array_equal(self.colour()[top:top + 45, left:right],
                                                         before[top:top + 45, left:right])))
        panes = wait_for(lambda: self.panes(self.screen_frame(False)), 60)
        self.assertTrue(panes, "no panes once the dialog went")

        def playing_pane():
            now = self.colour()
            for pane in panes:
                stop = now[pane[1] + 3, pane[0] + pane[2] // 2 - 59]
                if np.abs(stop - np.array(BACKGROUND)).max() <= 2:
                    return pane, now
            return None
        shown = wait_for(playing_pane)
        self.assertTrue(shown, self.home.output(p)[-3000:])
        pane, first = shown
        area = (slice(pane[1] + 30, pane[1] + pane[3]), slice(pane[0], pane[0] + pane[2]))
        self.assertTrue(wait_for(lambda: not np.array_equal(self.colour()[area], first[area])),
                        "the pane's cine does not play")
        # The key of the saving, in the first pane: the box tells that no image has annotations
        # to save.
        x, y = panes[0][0] + panes[0][2] // 2, panes[0][1] + panes[0][3] // 2
        self.click(x, y)
        self.display.tool("xdotool", "key", "k")
        notices = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True))
        self.assertEqual(len(notices or []), 1, self.home.output(p)[-3000:])
        # The box holds the frame: a click on the exit button asks nothing.
        self.click(*EXIT)
        self.assertFalse(wait_for(lambda: len(self.display.windows("^Information$", p.pid, visible_only=True)) > 1,
                                  3))
        self.answer(notices[0])
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True)))

        # Now the exit button asks once; Return on that one box quits.
        self.click(*EXIT)
        boxes = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True))
        self.assertEqual(len(boxes or []), 1, self.home.output(p)[-3000:])
        self.answer(boxes[0])
        self.assertEqual(p.wait(timeout=30), 0, self.home.output(p)[-3000:])

    def read_tip(self, pixels, area, ground):
        """What tesseract reads in the tip: its pixels away from its background black on white,
        enlarged three times."""
        left, top, right, bottom = area
        ink = np.any(np.abs(pixels[top:bottom, left:right] - ground) > 20, axis=2)
        crop = os.path.join(self.home.root, "tip.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (right - left, bottom - top))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "tip.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "300%", big],
                       check=True)
        # One thread: its parallel start costs seconds on a busy machine.
        out = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return out.stdout.strip()

    def tip_window(self, known, bx):
        """The place (left, top, right, bottom) of a top-level window shown since known that
        starts at the pointer by the button at x bx; None while there is none."""
        connection = self.display.connection()
        for level in self.display.top_levels():
            if not level.viewable or level.window in known:
                continue
            attributes = connection.attributes(int(level.window))
            if attributes is not None and attributes.x <= bx + 30:
                shot = self.display.root_pixels()
                return (max(attributes.x, 0), max(attributes.y, 0), min(attributes.x + attributes.width, shot.shape[1]),
                        min(attributes.y + attributes.height, shot.shape[0]))
        return None

    def test_a_hovered_tool_button_names_its_tool(self):
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")
        p = self.open_study()
        self.assertTrue(wait_for(lambda: self.tool_buttons(self.colour()), 60), self.home.output(p)[-3000:])
        # The first group's first tools (the pointer and its neighbours of the default toolbox).
        self.display.tool("xdotool", "mousemove", "--sync", "50", "45")
        # The panes and thumbnails still drawing would count as a tip beside the button.
        self.assertTrue(self.wait_settled(), "the screen never stood still after the study showed")
        base = self.colour()
        for bx, by in self.tool_buttons(self.colour())[:3]:
            self.display.tool("xdotool", "mousemove", "--sync", "50", "45")
            top, bottom = by - 40, by + 80
            # The last button's tip and highlight gone first: else their leaving counts as a tip.
            wait_for(lambda: np.array_equal(self.colour()[top:bottom, :400], base[top:bottom, :400]), 10)
            self.wait_settled(30)
            # The windows up before the hover: the tip is a window of its own that comes after.
            known = {level.window for level in self.display.top_levels() if level.viewable}
            before = self.colour()
            hovered = [0.0]

            # The tip shows for a while beside the cursor once its window is up and painted: it
            # covers what stood there, its background most of it and its letters on that (the
            # button's highlight, drawn first, is as large a block of one colour, but no tip; a
            # window just mapped still shows the screen under it). A tip gone before it was seen
            # is asked for again by leaving the button and coming back, as a user would.
            def tip():
                if time.monotonic() - hovered[0] > 4:
                    self.display.tool("xdotool", "mousemove", "--sync", "50", "45")
                    self.display.tool("xdotool", "mousemove", "--sync", str(bx), str(by))
                    hovered[0] = time.monotonic()
                window = self.tip_window(known, bx)
                if window is None:
                    return None
                now = self.colour()
                left, top, right, bottom = window
                part = now[top:bottom, left:right]
                if np.any(part != before[top:bottom, left:right], axis=2).mean() < 0.5:
                    return None
                colours, counts = np.unique(part.reshape(-1, 3), axis=0, return_counts=True)
                ground = colours[counts.argmax()]
                on_ground = np.all(part == ground, axis=2)
                if counts.max() * 2 < on_ground.size or on_ground.size - counts.max() < 20:
                    return None
                # Inside its frame: the ground's extent.
                ys, xs = np.nonzero(on_ground)
                return now, (left + xs.min(), top + ys.min(), left + xs.max() + 1, top + ys.max() + 1), ground
            shown = wait_for(tip, 60)
            self.assertTrue(shown, (bx, by))
            pixels, area, ground = shown
            self.keep("tooltip_%d_%d" % (bx, by))
            text = self.read_tip(pixels, area, ground)
            self.assertRegex(text, r"[A-Za-z]{3}", (bx, by, area, text))
            self.assertIsNone(re.search(r"\d{4}", text), (bx, by, area, text))

    def answer(self, box):
        self.display.tool("xdotool", "windowfocus", "--sync", box)
        self.display.tool("xdotool", "key", "Return")


if __name__ == "__main__":
    unittest.main()
