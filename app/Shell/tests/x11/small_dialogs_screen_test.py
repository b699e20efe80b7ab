"""Small dialogs on screen, on the CT study opened from the study list as a user does. The about
button of the more-tools dialog's "Other" page shows "Information" with the version of the
UpdateList.xml in the settings folder ("2.1.3.4.57" read by tesseract as "2.1.3.4 BN57"). The
reset button asks "Reset": its box unchecked and Cancel leave the next reset asking; unchecked
and OK, the next reset turns a rotated image back at once, and the viewer_config.xml saved when
the program ends (exit code 0) holds the option 0 (xmllint). The pane menu's "Capture Image
Only", "Image Only" with the presentation set still empty says in a box how images come into it
and opens no black window; once "Capture Image Only", "Presentation" has written its capture,
"Image Only" shows "Capture(Presentation)" with the capture's picture between its two page
buttons, and Escape closes it; both lie within the screen, on a 1280 x 1024 and on a 1024 x 768
screen, the pane found from the screen at each size. PELIDOR_SHOTS=<folder> keeps the
screenshots."""
import glob
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
from x11kit import still, wait_for

MORE_TOOLS = (50, 983)
# The about button: the fourth of the more-tools dialog's "Other" page (the 2D plug-in's two
# tools, the structured report, then the viewer's information), the fourth of its five tabs.
ABOUT_ON_LAST_PAGE = 3
DIALOG_GROUND = (108, 111, 133)


class SmallDialogsTest(screen.ScreenCase):

    def colour(self):
        return self.display.root_pixels().astype(int)

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", "1")

    def geometry(self, window):
        shape = dict(line.split("=") for line in
                     self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout.split())
        return tuple(int(shape[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def shown(self, name, p):
        boxes = wait_for(lambda: self.display.windows(name, p.pid, visible_only=True), 60)
        self.assertTrue(boxes, "%s did not show\n%s" % (name, self.home.output(p)[-3000:]))
        return boxes[0]

    def assert_on_screen(self, window, name):
        x, y, w, h = self.geometry(window)
        height, width = self.display.screen_size()
        self.assertTrue(0 <= x and 0 <= y and x + w <= width and y + h <= height,
                        "%s stands at %s on the %dx%d screen" % (name, (x, y, w, h), width, height))

    def gone(self, name, p):
        self.assertTrue(wait_for(lambda: not self.display.windows(name, p.pid, visible_only=True), 60),
                        "%s stays" % name)

    def read_text(self, area):
        """What tesseract reads in the area of the screen: its pixels away from the dialog's ground
        black on white, enlarged three times."""
        x, y, w, h = area
        pixels = self.colour()[y:y + h, x:x + w]
        ink = np.any(np.abs(pixels - DIALOG_GROUND) > 40, axis=2)
        crop = os.path.join(self.home.root, "text.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (w, h))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "text.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "300%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return out.stdout

    def open_more_tools_last_page(self):
        """The more-tools dialog opened right of the toolbox, its "Other" tab clicked; its rectangle
        and the middles of its page's buttons, once the page shows."""
        before = self.colour()
        self.click(*MORE_TOOLS)

        def changed():
            now = self.colour()
            ys, xs = np.nonzero(np.any(now[:, 100:] != before[:, 100:], axis=2))
            return (now, (100 + xs.min(), ys.min(), 100 + xs.max() + 1, ys.max() + 1)) if len(xs) > 1000 else None
        opened = wait_for(changed)
        self.assertTrue(opened, "no more-tools dialog")
        first, (left, top, right, bottom) = opened
        first_page = first[top + 50:bottom - 10, left + 10:right - 10]
        last = [first_page]

        def page_buttons():
            area = self.colour()[top + 50:bottom - 10, left + 10:right - 10]
            settled = np.array_equal(area, last[0]) and not np.array_equal(area, first_page)
            last[0] = area
            plain = np.all(area == DIALOG_GROUND, axis=2) | np.all(area == 0, axis=2)
            ys, xs = np.nonzero(~plain)
            if not settled or len(xs) < 200:
                return None
            row = ys.min()
            along = np.nonzero(~plain[row + 15])[0]
            return [(left + 10 + int(along.min()) + 40 * i + 20, top + 50 + int(row) + 15) for i in range(8)]
        self.click(left + (right - left) * 7 // 10, top + 30)
        buttons = wait_for(page_buttons)
        self.assertTrue(buttons, (left, top, right, bottom))
        return buttons

    def test_the_about_button_shows_the_version_with_its_build_number(self):
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")
        with open(os.path.join(self.home.root, "config", "pelidor", "UpdateList.xml"), "w") as f:
            f.write('<?xml version="1.0"?><UpdateList version="2.1.3.4.57" date="2026-12-01"/>\n')
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        buttons = self.open_more_tools_last_page()
        self.click(*buttons[ABOUT_ON_LAST_PAGE])
        box = self.shown("^Information$", p)
        x, y, w, h = self.geometry(box)
        self.keep("about-box")

        def version():
            text = self.read_text((x, y, w, h))
            return text if "BN57" in text.replace(" ", "") else None
        text = wait_for(version, 60)
        self.assertTrue(text, self.read_text((x, y, w, h)))
        self.assertIn("2.1.3.4", text)
        self.assertIn("Pelidor", text)
        # Return on OK closes it, and the frame takes the keys again: Alt+F4 asks to quit.
        self.display.answer("^Information$", p.pid)
        self.gone("^Information$", p)
        self.close(p)

    def test_the_reset_question_is_switched_off_on_ok_only(self):
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        shot = self.wait_for_image(pane, 1, 1)
        rect = self.shown_image(shot, pane)
        upright = self.expected(1, 1, int(round(rect[2])))

        def reset_question():
            reset = screen.ToolButtonTest.RESET
            shown = self.click_until(reset[0], reset[1], 1,
                                     lambda: self.display.windows("^Reset$", p.pid, visible_only=True))
            self.assertTrue(shown, self.home.output(p)[-3000:])
            return shown[0]

        def painted(area):
            # The box as drawn: the dialog maps before it paints, so a look that stood still and
            # is not one flat field.
            return still(lambda: self.colour()[area], accept=lambda shown: shown.std() > 0)

        def uncheck(box, expected=None):
            # "Always confirm before resetting" stands left in the box's lower half, checked.
            x, y, w, h = self.geometry(box)
            mark = (x + w * 9 // 100, y + h * 60 // 100)
            area = (slice(mark[1] - 8, mark[1] + 8), slice(mark[0] - 8, mark[0] + 8))

            drawn = painted(area)

            def checked_look():
                shown = drawn()
                if shown is None or (expected is not None and not np.array_equal(shown, expected)):
                    return None
                return [shown]

            found = wait_for(checked_look, 30)
            self.assertIsNotNone(found, "the cancelled choice was kept" if expected is not None else "the box is not drawn")
            before = found[0]
            self.click(*mark)
            self.assertTrue(wait_for(lambda: not np.array_equal(self.colour()[area], before), 60),
                            "the box stayed checked")
            self.keep("reset-unchecked")
            return before

        # Unchecked and cancelled: asked again.
        box = reset_question()
        self.keep("reset-question")
        checked = uncheck(box)
        self.display.tool("xdotool", "key", "Escape")
        self.gone("^Reset$", p)
        box = reset_question()
        # Unchecked and OK: the views are reset, and the next reset asks nothing.
        self.assertTrue(np.array_equal(uncheck(box, checked), checked), "the cancelled choice was kept")
        self.display.tool("xdotool", "key", "Return")
        self.gone("^Reset$", p)
        self.choose_tool(screen.ToolButtonTest.ROTATE_RIGHT)
        self.assertTrue(self.wait_for_picture(rect, np.rot90(upright, -1)), "not turned")
        self.choose_tool(screen.ToolButtonTest.RESET)
        self.assertTrue(self.wait_for_picture(rect, upright), "the reset did not bring the image back")
        self.assertFalse(self.display.windows("^Reset$", p.pid, visible_only=True))
        self.close(p)
        saved = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        out = subprocess.run(["xmllint", "--xpath", "string(//OPTION/Screen/@ResetConfirm)", saved],
                             capture_output=True, text=True)
        self.assertEqual(out.stdout.strip(), "0", out.stderr)

    def wait_for_picture(self, rect, reference):
        return wait_for(lambda: self.mismatch_with(self.screenshot(), rect, reference) <= screen.TOLERANCE, 60)

    def mismatch_with(self, shot, rect, reference):
        return screen.ToolButtonTest.mismatch_with(self, shot, rect, reference)

    def open_menu_at(self, x, y):
        before = self.screen_before_menu(x, y)
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y)),
                        "no menu at (%d, %d)" % (x, y))

    def captures_written(self):
        """The capture files the program wrote into its temporary folder."""
        return glob.glob(os.path.join(self.home.env["TMPDIR"], "pelidor-*", "captures*", "*.DCM"))

    def test_image_only_tells_how_to_fill_the_presentation_and_then_shows_its_captures(self):
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "cache")
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        middle = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        # "Capture Image Only" stands under "Capture List", the 10th entry from the bottom; its
        # popup opens on "Image Only".
        self.open_menu_at(*middle)
        self.key(*(["Up"] * 10), "Right", "Return")
        # Nothing captured for the presentation yet: a box says how images come into it, and no
        # empty black window opens.
        box = self.shown(r"^Information$", p)
        self.keep("image-only-empty-%s" % self.SCREENS[0])
        self.assert_on_screen(box, "the Image Only box")
        self.assertEqual(self.display.windows(r"^Capture\(Presentation\)$", p.pid, visible_only=True), [])
        self.display.tool("xdotool", "windowfocus", "--sync", box, "key", "Return")
        self.gone(r"^Information$", p)

        # "Presentation", the popup's last entry, captures the images shown into it.
        before = self.captures_written()
        self.open_menu_at(*middle)
        self.key(*(["Up"] * 10), "Right", *(["Down"] * 6), "Return")
        self.assertTrue(wait_for(lambda: len(self.captures_written()) > len(before), 60),
                        self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled())
        self.open_menu_at(*middle)
        self.key(*(["Up"] * 10), "Right", "Return")
        dialog = self.shown(r"^Capture\(Presentation\)$", p)
        x, y, w, h = self.geometry(dialog)
        self.assert_on_screen(dialog, "the presentation's captures")

        # The capture's picture stands in the list between the two page buttons, which stand 20
        # pixels wide at its left and right, in the same face.
        def commonest(area):
            colours, counts = np.unique(area.reshape(-1, 3), axis=0, return_counts=True)
            return tuple(int(v) for v in colours[counts.argmax()])

        def drawn():
            shot = self.colour()
            inner = shot[y + 30:y + h * 3 // 4, x + 24:x + w - 24]
            left = commonest(shot[y + h // 4:y + h * 3 // 4, x + 6:x + 18])
            right = commonest(shot[y + h // 4:y + h * 3 // 4, x + w - 18:x + w - 6])
            return bool(np.count_nonzero(inner.max(axis=2) > 40) > 400) and left != (0, 0, 0) and left == right
        self.assertTrue(wait_for(drawn, 60), self.home.output(p)[-3000:])
        self.keep("capture-presentation-%s" % self.SCREENS[0])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog)
        self.display.tool("xdotool", "key", "Escape")
        self.gone(r"^Capture\(Presentation\)$", p)
        self.close(p)


class SmallDialogsSmallScreenTest(SmallDialogsTest):
    """Image Only on a 1024 x 768 screen; the about button and the reset question are reached at
    their 1280 x 1024 places, so they run on that screen only."""
    SCREENS = ("1024x768x24",)
    test_the_about_button_shows_the_version_with_its_build_number = None
    test_the_reset_question_is_switched_off_on_ok_only = None


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: small_dialogs_screen_test.py <Pelidor>")
    unittest.main()
