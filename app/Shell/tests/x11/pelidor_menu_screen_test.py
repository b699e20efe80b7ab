"""The 2D pane's right-click menu and its tool window's layout box on screen: the CT study of the
main screen test opened from the study list, a right click on the image opening the menu at the
pointer, its "200%" entry zooming the image, its scout entry following the cross-link switch and
the medium's scout settings (the saved configuration checked with xmllint), and "2 X 2" chosen in
the layout box showing images 1 to 4 in four cells. Probes are compared with dcmj2pnm's renders. PELIDOR_SHOTS=<folder> keeps
the screenshots to look at."""
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
import ct_medium
from x11kit import pace, wait_for, wait_still

SHOTS = screen.SHOTS


class MenuScreenCase(screen.ScreenCase):
    program = None

    def open_study(self):
        self.program = super().open_study()
        return self.program

    def open_menu(self, x, y):
        """Right-clicks the point; true once the menu opens there: right of and below the pointer
        the screen gives way to it (keys sent before would reach the pane instead). The loading
        message takes the keys while it is up, so the menu waits for it to close."""
        if self.program is not None and not self.loading_message_gone(self.program):
            return False
        before = self.screen_before_menu(x, y)
        return self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))

    def opened_pane(self):
        p = self.open_study()
        return p, self.first_pane_showing(p, 1, 1)

    def share(self, pane, entry):
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.keep("share-menu")
        # "Share" is the 8th entry from the bottom; its popup opens on its first entry.
        self.key(*(["Up"] * 8), "Right", *(["Down"] * entry), "Return")


class PopupMenuTest(MenuScreenCase):
    def test_right_click_opens_the_menu_and_200_percent_zooms_the_image(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.assertTrue(self.open_menu(x, y), self.home.output(p)[-3000:])
        self.keep("menu")
        # From the bottom up, the entries that always stand there ("Open Waveform" among them,
        # with the EKG viewer beside the program): "Zoom Factor" is the 18th; its popup opens on
        # its steps dialog, then 50%, 100%, 200%.
        self.key(*(["Up"] * 18), "Right")
        self.keep("zoom-popup")
        self.key("Down", "Down", "Down", "Return")
        cell = screen.cells(pane, 1, 1)[0]
        size = ct_medium.SIZE * 2.0
        rect = (cell[0] + (cell[2] - size) / 2, cell[1] + (cell[3] - size) / 2, size, size)
        zoomed = wait_for(lambda: self.mismatch_clipped(self.screen_frame(), rect, pane, 1, 1) <= screen.TOLERANCE, 60)
        self.keep("zoom-200")
        self.close(p)
        self.assertTrue(zoomed, "the image is not shown at 200%")


class CrossLinkCase(MenuScreenCase):
    # The toolbox's cross-link switch, in the header above the tool groups.
    SWITCH = (56, 54)
    SCOUT_KEYS = ("auto_sync", "scout_line", "all_lines", "focus_image")
    # The monitor toolbar across the top of the viewer frame, shown while the views are
    # cross-linked, in its own colour (right of its check boxes).
    MONITOR_BAR = (1000, 8)
    MONITOR_BAR_COLOUR = (26, 28, 37)
    # The picture of the first series' thumbnail in the bar beside the toolbox.
    FIRST_THUMBNAIL = (slice(70, 135), slice(110, 190))

    def saved_scout_settings(self):
        """The scout settings of the configuration the program saved, once it holds them: the
        file must be well-formed for xmllint, and each attribute is read with its XPath."""
        path = os.path.join(self.home.root, "config/pelidor/viewer_config.xml")

        def xpath(query):
            done = subprocess.run(["xmllint", "--xpath", query, path], capture_output=True, text=True)
            return done.stdout.strip() if done.returncode == 0 else None
        saved = wait_for(lambda: os.path.exists(path) and xpath("count(//viewer_config/General/Scout_Setting)") == "1", 60)
        self.assertTrue(saved, "no scout settings saved in " + path)
        checked = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stderr)
        base = "//viewer_config/General/Scout_Setting/Properties/@"
        return tuple(xpath("string(%s%s)" % (base, key)) for key in self.SCOUT_KEYS)

    def monitor_bar_shown(self):
        colour = self.screen_colour[self.MONITOR_BAR[1], self.MONITOR_BAR[0]]
        # Exact within 3: the active virtual monitor toolbar beneath is a near grey.
        return bool(np.abs(colour - self.MONITOR_BAR_COLOUR).max() <= 3)

    def thumbnail_marked(self, unmarked):
        """True once the first series' thumbnail carries the scout series' mark (white strokes
        over the grey picture) that the screen `unmarked` has not."""
        area = self.FIRST_THUMBNAIL
        return bool(np.abs(self.screen_grey[area] - unmarked[area]).max() > 60)

    def settle(self):
        """Waits until the screen stands still (two screenshots in a row alike): the monitor
        toolbar moves the panes down, and their repaint would read as a menu."""
        self.assertTrue(self.wait_settled(), "the screen never stood still")

    def measured_menu(self, x, y, shot_name="menu-open"):
        """The screen with the menu open at (x, y) and the menu's height: the run of light rows
        along its left edge down to the dark pane below it, the same on two screenshots in a row
        (a menu still being drawn reads shorter). The menu is closed again."""
        area = (slice(y + 4, y + 60), slice(x + 4, x + 60))
        before = self.screen_before_menu(x, y)
        last = [None]

        def opened():
            shot = self.screenshot(False)
            if not self.menu_opened(shot, before, x, y):
                return None
            dark = np.nonzero(shot[y + 2:, x + 3] < 80)[0]
            height = int(dark[0]) if dark.size else None
            settled = height is not None and height == last[0]
            last[0] = height
            return [(shot, height)] if settled else None
        found = self.click_until(x, y, 3, opened)
        self.assertTrue(found, "no menu at %d, %d" % (x, y))
        self.keep(shot_name)
        self.display.tool("xdotool", "key", "Escape")
        wait_for(lambda: np.abs(self.screen_grey[area] - before[area]).mean() <= 20, 60)
        return found[0]


class ScoutEntryTest(CrossLinkCase):
    def test_cross_link_adds_the_scout_entry_checked_once_chosen_and_takes_it_away_again(self):
        p, pane = self.opened_pane()
        # The medium's configuration has no scout settings: the program saves their defaults.
        self.assertEqual(self.saved_scout_settings(), ("1", "1", "0", "1"))
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        _, plain = self.measured_menu(x, y)
        # Cross-link on: the scout lines follow the views and the menu grows by the entry and its
        # separator. (The switch shows no pressed look, so a click lost right after the menu
        # closed shows only as a menu that did not grow.)
        def grown():
            self.settle()
            shot, height = self.measured_menu(x, y, "scout-entry")
            return [(shot, height)] if height > plain + 15 else None
        found = self.click_until(*self.SWITCH, 1, grown)
        self.assertTrue(found, "the menu did not grow after the cross-link switch")
        unchecked, height = found[0]
        self.assertLess(height - plain, 45)
        # The entry stands second; choosing it turns the synchronisation between monitors on,
        # which the entry then shows with its check mark.
        area = (slice(y + 4, y + 60), slice(x + 4, x + 60))
        before = self.screen_before_menu(x, y)

        def reopened():
            shot = self.screenshot(False)
            return self.menu_opened(shot, before, x, y) and np.abs(shot[area] - unchecked[area]).mean() <= 20
        self.assertTrue(self.click_until(x, y, 3, reopened))
        self.key("Down", "Down", "Return")
        # The menu leaves before the next one is asked for (the views may repaint meanwhile, so
        # its place is compared with the open menu, not with the screen before it).
        self.assertTrue(wait_for(lambda: np.abs(self.screen_grey[area] - unchecked[area]).mean() > 20, 60))
        strip = (slice(y, y + height), slice(x + 1, x + 24))

        def marked():
            shot = self.measured_menu(x, y, "scout-entry-checked")[0]
            return [shot] if np.abs(shot[strip] - unchecked[strip]).max() > 100 else None
        checked = wait_for(marked, 60)
        self.assertTrue(checked, "the scout entry shows no check mark")
        # Cross-link off again: the scout lines stop and the entry goes.
        def shrunk_menu():
            self.settle()
            return self.measured_menu(x, y, "scout-entry-gone")[1] < height - 15
        shrunk = self.click_until(*self.SWITCH, 1, shrunk_menu)
        self.assertTrue(shrunk, "the scout entry stayed after the cross-link switch was turned off")
        self.close(p)


class ScoutSettingTest(CrossLinkCase):
    """The medium's configuration turns the scouts' automatic synchronisation off: cross-linked
    views then offer no scout entry, while the monitor toolbar still comes and goes."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general='<General><Scout_Setting><Properties auto_sync="0" scout_line="1" '
                                                 'all_lines="1" focus_image="0"/></Scout_Setting></General>')

    def test_cross_link_without_auto_sync_shows_no_scout_entry(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        unmarked, plain = self.measured_menu(x, y)
        self.assertFalse(self.monitor_bar_shown())
        self.assertTrue(self.click_until(*self.SWITCH, 1, self.monitor_bar_shown),
                        "the monitor toolbar did not come with the cross-link switch")
        # The scout mode is on all the same: the scouts follow the shown series, whose
        # thumbnail they mark.
        self.assertTrue(wait_for(lambda: self.thumbnail_marked(unmarked), 60), "no scout series marked")
        self.settle()
        _, linked = self.measured_menu(x, y, "scout-entry-without-auto-sync")
        self.assertLessEqual(abs(linked - plain), 2, "the menu changed without automatic synchronisation")
        # The settings stand as the medium gave them: nothing was missing, so nothing was saved
        # over them.
        self.assertEqual(self.saved_scout_settings(), ("0", "1", "1", "0"))
        self.assertTrue(self.click_until(*self.SWITCH, 1, lambda: not self.monitor_bar_shown()),
                        "the monitor toolbar stayed after the cross-link switch was turned off")
        self.assertTrue(wait_for(lambda: not self.thumbnail_marked(unmarked), 60), "the scout mark stayed")
        self.close(p)


class ContextToolbarTest(MenuScreenCase):
    """The medium's configuration shows the 2D context toolbar in place of the menu: a right click
    on the image opens the palette of the 2D kind, and its "Context" button gives the menu back at
    the next right click (the saved setting checked with xmllint)."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general='<General><Toolbar_Preset Show_Context_TB="1">'
                                                 '<Simple_Toolbar Context_Toolbar="P"/></Toolbar_Preset></General>')

    def test_right_click_opens_the_2d_palette_and_its_context_button_brings_the_menu_back(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        palette = lambda: self.display.windows("^Context toolbar$", p.pid, visible_only=True)
        self.assertTrue(self.click_until(x, y, 3, palette), self.home.output(p)[-3000:])
        self.keep("context-toolbar")
        # No preset "P": the palette shows the default preset's groups; "Context" stands left on
        # the row above "Close", the bottom row, each 25 pixels high.
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", palette()[0]).stdout
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        left, top, width, height = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        self.display.tool("xdotool", "mousemove", "--sync", str(left + width // 4), str(top + height - 25 - 14),
                          "click", "1")
        self.assertTrue(wait_for(lambda: not palette(), 60), "the palette stayed open")
        path = os.path.join(self.home.root, "config/pelidor/viewer_config.xml")
        self.assertTrue(self.open_menu(x, y), "no menu after the palette was turned off")
        self.keep("menu-after-hidden-palette")
        self.key("Escape")
        self.close(p)
        shown = subprocess.run(["xmllint", "--xpath", "string(//Toolbar_Preset/@Show_Context_TB)", path],
                               capture_output=True, text=True)
        self.assertEqual(shown.stdout.strip(), "0", shown.stderr)


class ToolWindowLayoutTest(MenuScreenCase):
    def test_two_by_two_from_the_layout_box_shows_four_cells(self):
        p, pane = self.opened_pane()
        self.keep("bar")
        self.choose_layout(pane, 2)
        rects = [screen.fitted(cell) for cell in screen.cells(pane, 2, 2)]

        def wrong():
            shot = self.screenshot()
            return [k for k, rect in enumerate(rects) if self.mismatch(shot, rect, 1, 1 + k) > screen.TOLERANCE]
        # None wrong on the wait's own look; a new one could catch a cell in its paint.
        cells_wrong = [] if wait_for(lambda: not wrong(), 60) else wrong()
        self.keep("layout-2x2")
        self.close(p)
        self.assertEqual(cells_wrong, [], "cells that do not show images 1 to 4")



class ToolWindowPagesTest(MenuScreenCase):
    """ "3 X 3" from the layout box shows images 1 to 9; the page box then holds the three pages
    of the 20 images, and its second page shows images 10 to 18."""

    def wrong_cells(self, pane, first):
        """The cells that do not show image first + cell at its fitted size; each image is
        probed where it stands (a third of a pixel's rounding apart from the formula)."""
        cells = screen.cells(pane, 3, 3)

        def wrong():
            shot = self.screenshot()
            bad = []
            for k, cell in enumerate(cells):
                box = screen.under_outline(self.shown_image(shot, cell), cell)
                size = screen.fitted(cell)[2]
                if box is None or abs(box[2] - size) > 2 or \
                        self.mismatch(shot, (box[0], box[1], box[2], box[2]), 1, first + k) > screen.TOLERANCE:
                    bad.append(k)
            return bad
        # None wrong on the wait's own look; a new one could catch a cell in its paint.
        return [] if wait_for(lambda: not wrong(), 60) else wrong()

    def open_page_box(self, pane):
        """The page box stands from 75 to 145 pixels in the 2D unit's tool window, right of the
        bar's function-unit list; its list drops below it."""
        before = self.screenshot(False)
        tool = pane[0] + screen.UNIT_LIST_WIDTH
        self.display.tool("xdotool", "mousemove", str(tool + 110), str(pane[1] - 12), "click", "1")
        area = (slice(pane[1] + 2, pane[1] + 40), slice(tool + 80, tool + 140))
        self.assertTrue(wait_for(lambda: np.abs(self.screen_grey[area] - before[area]).mean() > 20, 60),
                        "the page box's list did not open")
        return before

    def test_three_by_three_and_the_second_page(self):
        p, pane = self.opened_pane()
        self.choose_layout(pane, 3)
        first_page = self.wrong_cells(pane, 1)
        self.keep("layout-3x3")
        before = self.open_page_box(pane)
        self.keep("page-box-open")
        # Three items of 17 pixels: the list ends below the third, over the image again.
        shot = self.screenshot(False)
        tool = pane[0] + screen.UNIT_LIST_WIDTH
        rows = [np.abs(shot[pane[1] + 2 + y, tool + 80:tool + 140] - before[pane[1] + 2 + y, tool + 80:tool + 140]).mean()
                for y in range(0, 100)]
        changed = [y for y, d in enumerate(rows) if d > 20]
        self.display.tool("xdotool", "mousemove", str(tool + 95), str(pane[1] + 10 + 17), "click", "1")
        second_page = self.wrong_cells(pane, 10)
        self.keep("page-2")
        self.close(p)
        self.assertEqual(first_page, [], "cells that do not show images 1 to 9")
        self.assertTrue(changed and 3 * 17 - 4 <= max(changed) + 2 <= 3 * 17 + 8, "list rows %s" % changed[-3:])
        self.assertEqual(second_page, [], "cells of page 2 that do not show images 10 to 18")


class DemographicOffTest(MenuScreenCase):
    """With the texts over the images on, the menu's demographic "Off" takes the orientation
    letters and the corner texts away."""
    OVERLAY = True
    TEXT = screen.OverlayTest.TEXT
    text_pixels = screen.OverlayTest.text_pixels

    def test_demographic_off_removes_the_letters(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        left, top, w, h = pane
        letter = (left + w - 60, top + h // 2 - 15, 56, 30)
        corner = (left + 4, top + 4, 210, 70)
        shown = wait_for(lambda: self.text_pixels(self.colour_shot(), letter) > 10, 60)
        self.keep("demographic-on")
        x, y = left + w // 2, top + h // 2
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        # "Demographic" is the 6th entry from the bottom; its popup opens on "On", then "Off".
        self.key(*(["Up"] * 6), "Right", "Down", "Return")
        gone = wait_for(lambda: self.text_pixels(self.colour_shot(), letter) == 0 and
                        self.text_pixels(self.colour_shot(), corner) == 0, 60)
        self.keep("demographic-off")
        self.close(p)
        self.assertTrue(shown, "no orientation letter before")
        self.assertTrue(gone, "the letters or the corner texts are still shown")


@unittest.skipUnless(shutil.which("xclip"), "xclip is not installed")
class ClipboardTest(MenuScreenCase):
    """The menu's "Share" entries read back from the X clipboard: "Copy to Clipboard" holds the
    image alone at its own size, "Share Image" the pane with its bar as the screen shows it."""

    def clipboard_picture(self, previous=None):
        """The clipboard's picture as rows x columns x RGB, once it differs from `previous`."""
        png, ppm = (os.path.join(self.home.root, name) for name in ("clip.png", "clip.ppm"))

        def read():
            self.display.tool("sh", "-c", "xclip -selection clipboard -t image/png -o > '%s'" % png)
            if os.path.getsize(png) == 0 or self.display.tool("convert", png, "ppm:" + ppm).returncode != 0:
                return None
            if SHOTS:
                shutil.copy(png, os.path.join(SHOTS, "clipboard.png"))
            picture = ct_medium.read_pnm(ppm, colour=True)
            changed = previous is None or picture.shape != previous.shape or np.abs(picture - previous).mean() > 1
            return [picture] if changed else None
        found = wait_for(read, 60)
        return found[0] if found else None

    def test_the_patient_id_entry_puts_the_id_on_the_clipboard_as_text(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        # The patient id entry stands just below "Share", the 7th entry from the bottom.
        self.key(*(["Up"] * 7), "Return")

        def text():
            out = self.display.tool("xclip", "-selection", "clipboard", "-o").stdout
            return out if out else None
        found = wait_for(text, 60)
        self.close(p)
        self.assertEqual(found, "E2E1")

    def test_copy_to_clipboard_follows_the_clipboard_settings(self):
        # To a width of half the image's, and grey: the copy's height keeps the shape.
        half = ct_medium.SIZE // 2
        screen.write_profile(self.medium, general="<General><Clipboard_Setting><Image_type>1</Image_type>"
                                                  "<Size>%d</Size><Grayscale>1</Grayscale></Clipboard_Setting>"
                                                  "</General>" % half)
        try:
            p, pane = self.opened_pane()
            self.share(pane, 0)
            copy = self.clipboard_picture()
        finally:
            screen.write_profile(self.medium, overlay=self.OVERLAY)
        self.assertIsNotNone(copy, self.home.output(p)[-3000:])
        self.assertEqual(copy.shape[:2], (half, half))
        self.assertLessEqual(np.abs(copy[:, :, 0] - copy[:, :, 2]).max(), 1)
        self.close(p)

    def test_copy_and_share_image_put_the_picture_on_the_clipboard(self):
        p, pane = self.opened_pane()
        self.share(pane, 0)
        alone = self.clipboard_picture()
        self.assertIsNotNone(alone, self.home.output(p)[-3000:])
        self.assertEqual(alone.shape[:2], (ct_medium.SIZE, ct_medium.SIZE))
        self.assertLessEqual(self.mismatch(alone.mean(axis=2), (0, 0, ct_medium.SIZE, ct_medium.SIZE), 1, 1),
                             screen.TOLERANCE)

        self.share(pane, 1)
        shown = self.clipboard_picture(alone)
        self.assertIsNotNone(shown, self.home.output(p)[-3000:])
        height, width = shown.shape[:2]
        # The pane and the bar above it, to the pane's bottom edge, as they stand on the screen.
        self.assertEqual(width, pane[2])
        self.assertGreater(height, pane[3])
        top = pane[1] + pane[3] - height
        screen_part = lambda: self.screen_grey[top:top + height, pane[0]:pane[0] + width]
        same = wait_for(lambda: np.abs(screen_part() - shown.mean(axis=2)).mean() < 1, 60)
        self.assertTrue(same, "pane %s, clipboard %d x %d, differing by %.1f on average" % (
            pane, width, height, np.abs(screen_part() - shown.mean(axis=2)).mean()))
        self.close(p)

@unittest.skipUnless(shutil.which("xclip"), "xclip is not installed")
class ClipboardAsShownTest(MenuScreenCase):
    """At the default settings (the texts over the image shown): "Copy Image as Shown" holds the
    cell exactly as the screen shows it, "Copy Monitor" and "Copy All Screens" the screen's size."""
    OVERLAY = True

    def opened(self):
        """The study opened, once the screen shows an image (its texts over it) that stays put."""
        p = self.open_study()
        shown = wait_still(lambda: self.screenshot(False), accept=lambda shot: (shot > 40).sum() > 100000)
        self.assertIsNotNone(shown, self.home.output(p)[-3000:])
        # The loading message takes the keys while it is up: a menu's would reach it instead.
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        return p

    def where_shown(self, png):
        """The top-left corner where the screen shows the picture pixel for pixel: found by its
        middle 16 x 16 pixels near the first pane (the texts over the images leave the panes'
        black edges no longer found)."""
        ppm = png + ".ppm"
        self.display.tool("convert", png, "ppm:" + ppm)
        picture = ct_medium.read_pnm(ppm, colour=True)
        pixels = self.colour_shot()
        h, w = picture.shape[:2]
        patch = picture[h // 2 - 8:h // 2 + 8, w // 2 - 8:w // 2 + 8]
        for top in range(0, 120):
            for left in range(screen.FRAME_BARS_WIDTH - 20, screen.FRAME_BARS_WIDTH + 40):
                y, x = top + h // 2 - 8, left + w // 2 - 8
                if np.array_equal(pixels[y:y + 16, x:x + 16], patch):
                    return left, top
        return None

    def clipboard_file(self, previous_size=None):
        """The clipboard's picture as a PNG file once one is there (of another size than
        `previous_size` when given), with its size as identify reads it."""
        png = os.path.join(self.home.root, "clip-%s.png" % (previous_size,))

        def read():
            self.display.tool("sh", "-c", "xclip -selection clipboard -t image/png -o > '%s'" % png)
            if os.path.getsize(png) == 0:
                return None
            size = self.display.tool("identify", "-format", "%wx%h", png).stdout.strip()
            return [size] if size and size != previous_size else None
        found = wait_for(read, 60)
        if found and SHOTS:
            shutil.copy(png, os.path.join(SHOTS, "clipboard-%s.png" % found[0]))
        return (png, found[0]) if found else (None, None)

    def differing_pixels(self, png, left, top, inset=0):
        """compare's count of pixels that differ between the picture and the screen under it,
        both without `inset` pixels along each edge."""
        width, height = (int(v) for v in self.display.tool("identify", "-format", "%w %h", png).stdout.split())
        crop = "%dx%d+%d+%d" % (width - 2 * inset, height - 2 * inset, inset, inset)
        inner = os.path.join(self.home.root, "as-shown-inner.png")
        self.display.tool("convert", png, "-crop", crop, "+repage", inner)
        shot = os.path.join(self.home.root, "as-shown-screen.png")
        self.display.tool("import", "-window", "root", "-crop",
                          "%dx%d+%d+%d" % (width - 2 * inset, height - 2 * inset, left + inset, top + inset),
                          "+repage", shot)
        out = self.display.tool("compare", "-metric", "AE", inner, shot, "null:")
        try:
            return int(float(out.stderr.split()[0]))
        except (IndexError, ValueError):
            return None

    def test_copy_as_shown_is_the_cell_and_the_screen_copies_have_the_screen_size(self):
        p = self.opened()
        # The first pane: right of the frame's bars, under the toolbar and the pane's own bar.
        first = (screen.FRAME_BARS_WIDTH, 48, (self.screenshot(False).shape[1] - screen.FRAME_BARS_WIDTH) // 2, 400)
        self.share(first, 2)
        png, size = self.clipboard_file()
        self.assertIsNotNone(png, self.home.output(p)[-3000:])
        self.keep("as-shown")
        corner = self.where_shown(png)
        self.assertIsNotNone(corner, "the copy (%s) is not on the screen" % size)
        width = int(size.split("x")[0])
        # The view's cell: inside the pane by its border, as wide less the borders.
        self.assertLessEqual(abs(corner[0] - (first[0] + 2)), 2, corner)
        self.assertLessEqual(abs(width - (first[2] - 4)), 4, (size, first))
        # The pane repaints where the closed menu stood only after the copy was made. The copy
        # leaves out the selected image's outline, which the screen draws over the cell's edges.
        counts = []
        same = wait_for(lambda: counts.append(self.differing_pixels(png, *corner, inset=screen.OUTLINE_WIDTH)) or
                        counts[-1] == 0, 60)
        ring = self.display.root_pixels()[corner[1]:corner[1] + 2, corner[0] + 8:corner[0] + width - 8]
        self.assertTrue(screen.outline_pixels(ring).all(), "no outline over the selected cell's top edge")
        self.assertTrue(same, "%s pixels of the copy differ from the screen under it" % counts[-1:])

        screen_size = "%dx%d" % self.screenshot(False).shape[::-1]
        self.share(first, 3)
        _, monitor = self.clipboard_file(size)
        # The same size again: the clipboard is emptied first, so that the new picture shows.
        # (xclip stays to serve the empty text until the program takes the clipboard back.)
        self.display.tool("sh", "-c", "xclip -selection clipboard -i /dev/null >/dev/null 2>&1")
        self.share(first, 4)
        _, screens = self.clipboard_file("cleared")
        self.close(p)
        self.assertEqual((monitor, screens), (screen_size, screen_size))


# Pane-menu entries that open a window, each reached from the menu's bottom as a user does: the
# keys, the window's title, and what else the window must show (a method of the case below). The
# menu is opened near the screen's right edge, where a window
# placed at the pointer would run past it.
TOURED_WINDOWS = [
    ("Study Preview", ["Up"] * 14 + ["Return"], r", SERIES 1$", None),
    ("Export Images...", ["Up"] * 9 + ["Return"], r"^Convert$", "says_why_it_cannot_export"),
    # With nothing captured for the presentation, the box that says how images come into it.
    ("Capture Image Only, Image Only", ["Up"] * 10 + ["Right", "Return"], r"^Information$", None),
    ("2D Settings...", ["Up", "Return"], None, None),
]
# The more-tools button under the toolboxes, from the screen's foot.
MORE_TOOLS_FROM_FOOT = (50, 41)


class WindowsOnScreenTest(MenuScreenCase):
    """Every window the pane menu opens lies wholly on the screen, also when the menu was opened
    at its right edge, and Escape closes it; Escape closes the more-tools dialog as soon as it
    shows and after a click inside it."""

    def new_windows(self, before):
        return self.display.windows_come_up(before)

    def opened_window(self, before):
        """The rectangle of the topmost window come up since `before`, once it stands still (the
        same over the kit's quiet, not merely over two looks in a row: a dialog that the program
        places after it maps can stand a moment where it was mapped on a loaded machine)."""
        return wait_still(lambda: (self.new_windows(before) or [None])[0], 60)

    def test_the_pane_menu_windows_open_on_the_screen_and_escape_closes_them(self):
        p, _ = self.opened_pane()
        # Read once both rows are laid out: a look before the lower row's bar is painted takes the
        # right column's two panes for one, whose foot is the empty pane's below.
        second = self.settled_panes(p)[1]
        width, height = self.display.root_pixels().shape[1], self.display.root_pixels().shape[0]
        # Near the second pane's right edge, low in it.
        x, y = second[0] + second[2] - 20, second[1] + second[3] - 40
        for entry, keys, title, check in TOURED_WINDOWS:
            with self.subTest(entry=entry):
                before = {top.window for top in self.display.top_levels() if top.viewable}
                try:
                    self.tour(p, entry, keys, title, check, (x, y), (width, height), before)
                finally:
                    self.close_come_up(before)
        self.close(p)

    def tour(self, p, entry, keys, title, check, at, screen_size, before):
        """The menu at `at`, the keys that open the entry's window, the window's checks, Escape."""
        self.assertTrue(self.open_menu(*at), "no menu at %d, %d" % at)
        self.key(*keys)
        rect = self.opened_window(before)
        self.keep("toured-%s-%s" % (entry.split()[0].lower(), self.SCREENS[0]))
        self.assertIsNotNone(rect, "%s opened no window\n%s" % (entry, self.home.output(p)[-3000:]))
        if title:
            self.assertTrue(self.display.windows(title, p.pid, visible_only=True), entry)
        left, top, right, bottom = rect
        width, height = screen_size
        self.assertTrue(0 <= left and 0 <= top and right <= width and bottom <= height,
                        "%s opens at %s, past the %d x %d screen" % (entry, rect, width, height))
        try:
            if check:
                getattr(self, check)(rect)
        finally:
            self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.new_windows(before), 60), "Escape left %s open" % entry)

    def close_come_up(self, before):
        """Whatever a failed step of the tour left open (a menu, a submenu, a dialog) closed by
        Escape, so that the next step's menu is not held off by it and the test reports the step
        that failed rather than running into its time-out."""
        for _ in range(4):
            if pace(lambda: not self.new_windows(before), 2):
                return
            self.key("Escape")

    def says_why_it_cannot_export(self, rect):
        """The Convert dialog of a user without export privileges: its format list empty, the
        reason, naming the missing rights, read by tesseract left of OK, and OK greyed beside
        Cancel."""
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")
        left, top, right, bottom = rect
        w, h = right - left, bottom - top

        def area(x0, y0, x1, y1):
            # Parts of the dialog in hundredths of its width and height.
            return (left + w * x0 // 100, top + h * y0 // 100, left + w * x1 // 100, top + h * y1 // 100)

        def brightest(box):
            x0, y0, x1, y1 = box
            return int(self.display.root_pixels()[y0:y1, x0:x1].astype(int).sum(axis=2).max())

        def reason():
            x0, y0, x1, y1 = area(1, 82, 54, 98)
            part = self.display.root_pixels()[y0:y1, x0:x1].astype(int)
            ink = part.sum(axis=2) > 3 * 170
            crop = os.path.join(self.home.root, "reason.pgm")
            with open(crop, "wb") as f:
                f.write(b"P5 %d %d 255\n" % (ink.shape[1], ink.shape[0]))
                f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
            big = os.path.join(self.home.root, "reason.png")
            subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "6", "-resize", "300%", big], check=True)
            read = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                                  env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
            last[0] = read
            # The reason names the rights the user lacks.
            return read if "right 402" in " ".join(read.split()) else None
        last = [None]
        self.assertTrue(wait_for(reason, 30), "the dialog does not say why it cannot export: %r in %s" % (last[0], rect))
        ok, cancel = brightest(area(58, 85, 69, 92)), brightest(area(77, 85, 88, 92))
        self.assertLess(ok + 120, cancel, "OK is not greyed beside Cancel")

    def test_escape_closes_more_tools_at_once_and_after_a_click_inside(self):
        p, _ = self.opened_pane()
        for click_inside in (False, True):
            with self.subTest(click_inside=click_inside):
                before = {top.window for top in self.display.top_levels() if top.viewable}
                more_tools = (MORE_TOOLS_FROM_FOOT[0], self.display.screen_size()[0] - MORE_TOOLS_FROM_FOOT[1])
                self.display.tool("xdotool", "mousemove", str(more_tools[0]), str(more_tools[1]), "click", "1")
                rect = self.opened_window(before)
                self.assertIsNotNone(rect, "no more-tools dialog")
                self.keep("more-tools-%d-%s" % (click_inside, self.SCREENS[0]))
                if click_inside:
                    # On the dialog's tab strip, clear of its tool buttons.
                    self.display.tool("xdotool", "mousemove", str((rect[0] + rect[2]) // 2), str(rect[1] + 30),
                                      "click", "1")
                    self.assertTrue(self.wait_settled(10))
                self.key("Escape")
                self.assertTrue(wait_for(lambda: not self.new_windows(before), 60), "Escape left more tools open")
        self.close(p)


class WindowsOnScreenSmallScreenTest(WindowsOnScreenTest):
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: pelidor_menu_screen_test.py <Pelidor> [test]")
    unittest.main()
