"""The hanging-protocol editor's own dialogs on a 1280 x 1024 and on a 1024 x 768 screen, one
start each, the editor opened as a user does (the toolbox's protocol list, "Hanging
protocols..."): its Import button (on the smaller screen the editor is first scrolled to its
bottom right by its scroll bars) offers the file chooser ("Open"), and a protocol file chosen
there asks the imported protocol's name ("Import hanging protocol"); after New, the last entry
of step 3's display-set layout list opens "Display set layout" (its row and column boxes a row
high, not down over its lists). Each dialog is found as the
program's window of its title, lies within the screen (its geometry read from the window
system), none of its captions is cut (the screen case's check after the test) and Escape closes
it. The editor lays its controls out for a 1280 x 1024 monitor whatever the screen, so each
control is found from that layout and from how far the editor is scrolled.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
import protocol_store  # noqa: E402
from protocol_editor_screen_test import EditorCase  # noqa: E402
from protocol_screen_test import DIALOG  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402

# The editor's frame: its border, its caption band and its scroll bars.
BORDER, CAPTION, SCROLL_BAR = 4, 18, 18
# The client the editor lays its controls out in, never smaller than a 1280 x 1024 monitor's,
# and the height of a row of controls there.
LAYOUT_WIDTH, LAYOUT_HEIGHT = 1280 - 2 * BORDER, 1024 - BORDER - CAPTION
ROW = 25
# The protocol list's panel takes a third of the client; a control's unit width is a fifth of
# the panel less its margins.
PANEL = LAYOUT_WIDTH // 3
UNIT = (PANEL - 32) // 5


def layout_middle(left, top, width, height):
    return left + width // 2, top + height // 2


def new_button():
    """The middle of New, the first of the protocol list's buttons under its filters."""
    return layout_middle(8, 2 * ROW + 16, UNIT, ROW)


def import_button():
    """The middle of Import, the first of the six buttons along the client's foot."""
    return layout_middle(LAYOUT_WIDTH - 6 * UNIT - 36, LAYOUT_HEIGHT - ROW - 8, UNIT, ROW)


def display_set_layout_list():
    """The middle of step 3's display-set layout list, in the first row of step 3, which stands
    below step 2 at the client's left half right of the protocol list."""
    area = LAYOUT_WIDTH - PANEL - 12
    step2_height = int(0.62 * (LAYOUT_HEIGHT - 6 * ROW - 60))
    top = 5 * ROW + 48 + step2_height + 16
    column = (area // 2 - 4 - 40) // 3
    left = PANEL + 4 + 16 + 2 * ROW + column + 12
    return layout_middle(left, top, column, ROW)


class ProtocolDialogsTourTest(EditorCase):
    SCREENS = ("1280x1024x24",)
    WIDTH, HEIGHT = 1280, 1024

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # A protocol file as Export writes it, for Import to read.
        cls.exported = os.path.join(cls.folder, "exported.xml")
        with open(cls.exported, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n' +
                    protocol_store.protocol_xml("CT exported", [(0, 0, 100, 100)], (1,)))

    def place(self, window):
        """The window's rectangle (left, top, right, bottom) once it stands still."""
        x, y, w, h = wait_still(lambda: self.geometry(window), 30)
        return x, y, x + w, y + h

    def visible_client(self, editor):
        """The part of the editor's client shown: its left, top and size on the screen, less the
        scroll bars a client smaller than its layout has."""
        left, top, right, bottom = self.place(editor)
        width, height = right - left - 2 * BORDER, bottom - top - BORDER - CAPTION
        scrolls_across, scrolls_down = width < LAYOUT_WIDTH, height < LAYOUT_HEIGHT
        return (left + BORDER, top + CAPTION, width - (SCROLL_BAR if scrolls_down else 0),
                height - (SCROLL_BAR if scrolls_across else 0))

    def spot(self, editor, point, scrolled_to_end=False):
        """Where a point of the editor's layout stands on the screen: the layout's top left at
        the client's, or its bottom right at the client's once scrolled to the end."""
        left, top, width, height = self.visible_client(editor)
        dx = max(0, LAYOUT_WIDTH - width) if scrolled_to_end else 0
        dy = max(0, LAYOUT_HEIGHT - height) if scrolled_to_end else 0
        x, y = point[0] - dx, point[1] - dy
        self.assertTrue(0 <= x < width and 0 <= y < height, "the point %s lies outside the client shown" % (point,))
        return left + x, top + y

    def scroll_to_end(self, editor):
        """The scroll bars' troughs, below and right of their thumbs, clicked until the editor
        shows its bottom right: a page a click."""
        left, top, width, height = self.visible_client(editor)
        troughs = []
        if height < LAYOUT_HEIGHT:
            troughs.append((left + width + SCROLL_BAR // 2, top + height - 2 * SCROLL_BAR))
        if width < LAYOUT_WIDTH:
            troughs.append((left + width - 6 * SCROLL_BAR, top + height + SCROLL_BAR // 2))
        pages = max(LAYOUT_WIDTH // max(width, 1), LAYOUT_HEIGHT // max(height, 1)) + 1
        for _ in range(pages):
            for x, y in troughs:
                self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.programs_caught_up()
        self.wait_settled(30)

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")

    def titled(self, p, title):
        found = wait_for(lambda: self.display.windows(title, p.pid, visible_only=True), 60)
        self.assertTrue(found, "no window %s\n%s" % (title, self.home.output(p)[-3000:]))
        return found[0]

    def fits(self, name, window):
        """The dialog lies within the screen; kept as a screenshot."""
        place = self.place(window)
        self.wait_settled(30)
        self.keep("tour-%s-%d" % (name.replace(" ", "-"), self.HEIGHT))
        left, top, right, bottom = place
        self.assertTrue(left >= 0 and top >= 0 and right <= self.WIDTH and bottom <= self.HEIGHT,
                        "%s stands at %s on the %dx%d screen" % (name, place, self.WIDTH, self.HEIGHT))

    def escape_closes(self, name, title, window, p):
        self.display.tool("xdotool", "windowfocus", "--sync", window, "key", "Escape")
        self.assertTrue(wait_for(lambda: window not in self.display.windows(title, p.pid, visible_only=True), 60),
                        "Escape left %s open" % name)

    def leave_editor(self, p, editor):
        """Escape closes the editor; a question about the changes it holds is answered No."""
        self.display.tool("xdotool", "windowfocus", "--sync", editor, "key", "Escape")
        for _ in range(3):
            if wait_for(lambda: not self.display.windows(DIALOG, p.pid, visible_only=True), 10):
                return
            asked = self.display.windows("^Information$", p.pid, visible_only=True)
            if asked:
                self.display.tool("xdotool", "windowfocus", "--sync", asked[0], "key", "Escape")
        self.assertFalse(self.display.windows(DIALOG, p.pid, visible_only=True), "the editor stayed")

    def tour_import(self, p):
        editor = self.open_editor(p)
        self.scroll_to_end(editor)
        self.keep("tour-editor-scrolled-%d" % self.HEIGHT)
        x, y = self.spot(editor, import_button(), scrolled_to_end=True)
        self.assertTrue(self.click_until(x, y, 1, lambda: self.display.windows("^Open$", p.pid, True)),
                        "Import offered no file\n" + self.home.output(p)[-3000:])
        chooser = self.titled(p, "^Open$")
        self.fits("Import file", chooser)
        self.assertTrue(self.display.choose_file("^Open$", p.pid, self.exported), "the import's chooser stayed")
        title = "^Import hanging protocol$"
        naming = self.titled(p, title)
        self.fits("Import hanging protocol", naming)
        self.escape_closes("the import's name", title, naming, p)
        self.leave_editor(p, editor)

    def check_boxes_a_row_high(self, dialog):
        """Under the dialog's top row (the name, the row and the column boxes) the lists and the
        editing window show whole: no band of dark columns as wide as a box runs down over them,
        as the row and column boxes did when they stood as deep as their dropped lists."""
        left, top, right, bottom = self.place(dialog)
        band = self.display.root_pixels()[top + CAPTION + 70:top + CAPTION + 200, left + BORDER:right - BORDER]
        dark = (band.max(axis=2) < 80).mean(axis=0) > 0.5
        runs, run = [], 0
        for column in list(dark) + [False]:
            run = run + 1 if column else 0
            runs.append(run)
        self.assertLess(max(runs), 12, "a dark band %d pixels wide runs down the dialog" % max(runs))

    def tour_display_set_layout(self, p):
        editor = self.open_editor(p)
        new = self.spot(editor, new_button())
        title = "^Display set layout$"
        # New puts the editor in edit mode, which enables step 3; its list's last entry
        # ("Config...") is chosen by End once a click has given the list the keyboard.
        listed = self.spot(editor, display_set_layout_list())

        def opened(attempt=[0]):
            attempt[0] += 1
            if attempt[0] % 20 == 1:
                if attempt[0] == 1:
                    self.click(*new)
                    self.programs_caught_up()
                self.click(*listed)
                self.key("End")
            return self.display.windows(title, p.pid, True)
        found = wait_for(opened, 90)
        self.assertTrue(found, "the display-set layout list opened nothing\n" + self.home.output(p)[-3000:])
        self.fits("Display set layout", found[0])
        self.check_boxes_a_row_high(found[0])
        self.escape_closes("the display-set layout", title, found[0], p)
        self.leave_editor(p, editor)

    def test_the_editors_dialogs_fit_and_close_by_escape(self):
        p = self.start_and_open_first_row()
        self.assertTrue(self.wait_settled(60))
        for name, tour in (("Import", self.tour_import), ("Display set layout", self.tour_display_set_layout)):
            with self.subTest(name):
                tour(p)
        self.close(p)


class ProtocolDialogsTourSmallScreenTest(ProtocolDialogsTourTest):
    SCREENS = ("1024x768x24",)
    WIDTH, HEIGHT = 1024, 768


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: protocol_dialogs_tour_screen_test.py <Pelidor> [test class]")
    unittest.main()
