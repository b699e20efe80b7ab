"""The hanging-protocol editor on screen, reached as a user does: a CT study opened from the study
list, the toolbox's protocol list, its entry "Hanging protocols...". The medium made at test time
carries two protocols in its store (checked with xmllint). On a 1280 x 1024 screen the editor
covers the monitor as its placement rule says, lists both protocols (a click selects the second
row, no third row shows a name) and opens in view mode: its one monitor preview shows the image
set's box in the greys of a selected, disabled box. Pixel probes throughout.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
import protocol_store
from protocol_screen_test import CT_KEEPS_DEFAULT, DIALOG, DIALOG_ENTRY, PROTOCOL_LIST
from x11kit import XDisplay, wait_for

# The preview of a monitor in view mode: its background in the disabled grey, the selected
# box inside it in the darker grey of a selected box while disabled.
PREVIEW_SELECTED_BOX = (60, 60, 60)
PREVIEW_FRAME = (150, 150, 150)
# The protocol list's selected row, without and with the focus.
SELECTED_ROWS = ((119, 123, 128), (47, 100, 180))
PROTOCOLS = ((61, "CT chest pair", "CHEST"), (62, "CT head single", "HEAD"))


def runs_of(mask):
    """The (start, length) of each run of True in a row of booleans."""
    runs, start = [], None
    for i, on in enumerate(list(mask) + [False]):
        if on and start is None:
            start = i
        elif not on and start is not None:
            runs.append((start, i - start))
            start = None
    return runs


class EditorCase(screen.ScreenCase):
    SCREENS = ("1280x1024x24",)
    SCREEN_COUNT = 1

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dump2dcm", "dcmmkdir", "dcmj2pnm", "xdotool", "xwininfo", "xmllint"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-editor-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (4, 4), 0)
        screen.write_profile(cls.medium, CT_KEEPS_DEFAULT)
        updated = "2026-12-29 %d" % time.time_ns()
        cls.stored = [protocol_store.store_protocol(cls.medium, key, name, "CT", [(0, 0, 100, 100)], (1,), updated)
                      for key, name, _ in PROTOCOLS]
        # Each protocol names its body part in its listing.
        for path, (_, _, part) in zip(cls.stored, PROTOCOLS):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace("<bodyparts/>", f"<bodyparts>{part}</bodyparts>", 1))
        cls.renders = {}

    def colour(self):
        return self.display.root_pixels().astype(int)

    def dialog_geometry(self, window):
        info = self.display.tool("xwininfo", "-id", window).stdout
        field = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in info.splitlines() if ":" in line}
        return tuple(int(field[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def open_editor(self, p):
        """The toolbox's protocol list opened and its dialog entry chosen, until the editor shows:
        on a loaded machine the list may be refilled (the protocol search ending) between its
        opening and the click, which then meets no entry; the user opens it again."""
        area = (slice(PROTOCOL_LIST[1] + 16, PROTOCOL_LIST[1] + 70), slice(4, 96))
        closed = [self.screenshot(False)]

        def list_open():
            return np.abs(self.screenshot(False)[area] - closed[0][area]).mean() > 20

        def settled():
            # The area as it stands once two looks agree: the closed list's place, also when the
            # toolbox was still being drawn at the first look.
            first = self.screenshot(False)[area]
            second = self.screenshot(False)[area]
            return np.abs(first - second).mean() < 1

        def editor():
            return self.display.windows(DIALOG, p.pid, visible_only=True)
        for attempt in range(1, 5):
            if attempt > 1:
                # A slow build may show the editor only now; else a list left open is closed
                # before it is opened again.
                if editor():
                    return editor()[0]
                self.display.tool("xdotool", "key", "Escape")
                self.assertTrue(wait_for(lambda: editor() or settled(), 30), "the toolbox never stood still")
                if editor():
                    return editor()[0]
                closed[0] = self.screenshot(False)
            opened = self.click_until(*PROTOCOL_LIST, 1, list_open)
            self.keep("protocol-list")
            self.assertTrue(opened, "the protocol list did not open")
            self.display.tool("xdotool", "mousemove", *map(str, DIALOG_ENTRY), "click", "1")
            dialogs = wait_for(editor, 30 * attempt)
            if dialogs:
                return dialogs[0]
        self.fail("the editor did not open\n" + self.home.output(p)[-3000:])

    def previews(self):
        """The previews as (left, top, width, height) of their image box: in view mode the box of
        each monitor's image set is selected and disabled, filled with its own grey inside the
        preview's frame."""
        shot = self.colour()
        fill = np.all(np.abs(shot - PREVIEW_SELECTED_BOX) <= 2, axis=2)
        rows = np.where(fill.sum(axis=1) > 40)[0]
        if len(rows) == 0:
            return []
        # A row above the box labels.
        middle = rows[0] + 6
        found = []
        for start, length in runs_of(fill[middle]):
            if length < 40:
                continue
            column = fill[:, start + length // 2]
            top = middle
            while top > 0 and column[top - 1]:
                top -= 1
            bottom = middle
            while bottom + 1 < len(column) and column[bottom + 1]:
                bottom += 1
            found.append((start, top, length, bottom - top + 1))
        return found

    def selected_row(self):
        """The protocol list's highlighted row as (top, pitch), None when no row is: rows are
        divided by a grid line of their own."""
        # Right of the centred names, where no text stands.
        band = self.colour()[:, 100:108]
        lit = np.zeros(band.shape[0], bool)
        for colour in SELECTED_ROWS:
            lit |= np.all(np.abs(band - colour) <= 3, axis=2).mean(axis=1) > 0.9
        runs = [(top, length + 1) for top, length in runs_of(lit) if length >= 8]
        return runs[0] if runs else None

    def check_editor(self, p, placement):
        window = self.open_editor(p)
        previews = wait_for(lambda: (lambda f: f if len(f) == self.SCREEN_COUNT else None)(self.previews()), 90)
        self.keep("editor-%d" % self.SCREEN_COUNT)
        self.assertIsNotNone(previews, self.previews())
        self.assertEqual(self.dialog_geometry(window), placement)
        # The frame of each preview: the outline grey of a selected, disabled image set.
        shot = self.colour()
        for left, top, width, height in previews:
            self.assertTrue(np.all(np.abs(shot[top + height // 2, left - 2] - PREVIEW_FRAME) <= 2), (left, top))
        return window, previews

    def close_editor(self, p, window):
        self.display.tool("xdotool", "windowfocus", "--sync", window)
        self.display.tool("xdotool", "key", "Escape")
        gone = wait_for(lambda: not self.display.windows(DIALOG, p.pid, visible_only=True), 60)
        self.assertTrue(gone, "the editor stayed")

    def check_both_protocols_listed(self, window):
        """The first row is selected; a click on the next row selects it; a click on the row
        after that selects nothing there: two rows are listed."""
        first = wait_for(self.selected_row, 30)
        self.assertIsNotNone(first)
        top, height = first

        def click_row(n):
            self.display.tool("xdotool", "mousemove", "60", str(top + n * height + height // 2), "click", "1")
        click_row(1)
        second = wait_for(lambda: (lambda r: r if r is not None and r[0] == top + height else None)(self.selected_row()),
                          30)
        self.assertIsNotNone(second, ("the second row was not selected", self.selected_row(), first))
        self.keep("editor-second-row")
        # The first row, unselected now, shows its name in dark text; the row after the second
        # holds no text at all.
        shot = self.colour()

        def has_text(n):
            row = shot[top + n * height + 1:top + (n + 1) * height - 1, 14:110]
            return bool((row.sum(axis=2) < 400).any())
        self.assertTrue(has_text(0), "the first row shows no name")
        self.assertFalse(has_text(2), "a third row was listed")


class OneScreenTest(EditorCase):
    def test_the_editor_covers_the_screen_lists_the_store_and_shows_one_preview(self):
        for path in self.stored:
            self.assertEqual(subprocess.run(["xmllint", "--noout", path]).returncode, 0)
        p = self.start_and_open_first_row()
        window, previews = self.check_editor(p, (0, 0, 1280, 1024))
        self.check_both_protocols_listed(window)
        self.close_editor(p, window)
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
