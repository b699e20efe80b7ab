"""The hanging-protocol editor on screen, reached as a user does: a CT study opened from the study
list, the toolbox's protocol list, its entry "Hanging protocols...". The medium made at test time
carries two protocols in its store (checked with xmllint). On a 1280 x 1024 screen the editor
covers the monitor as its placement rule says, lists both protocols (a click selects the second
row, no third row shows a name) and opens in view mode: its one monitor preview shows the image
set's box in the greys of a selected, disabled box. On two monitors a protocol of two screens
selected in the list shows each screen's boxes in its preview, in the colours of a protocol shown
(outlines, fills, label colours), and a narrow box of a unit that is not installed its label,
"Not installed(...)", over three lines. Pixel probes throughout.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import difflib
import os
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
from x11kit import XDisplay, pace, read_label, wait_for, wait_still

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
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool", "xwininfo", "xmllint"):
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

    def assert_whole(self, shot, labels):
        """Each label reads whole in its area (tesseract): it may misread a letter or two of the
        small type, not drop the end into an ellipsis."""
        for name in ("tesseract", "convert"):
            if not shutil.which(name):
                self.skipTest(name + " missing")
        for text, area in labels:
            read = read_label(self.home.root, shot, area, text.replace(" ", "-"))
            self.assertGreater(difflib.SequenceMatcher(None, read.lower(), text.lower()).ratio(), 0.8, read)
            self.assertFalse(read.endswith(".") or read.endswith("\u2026"), read)

    def dialog_geometry(self, window):
        info = self.display.tool("xwininfo", "-id", window).stdout
        field = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in info.splitlines() if ":" in line}
        return tuple(int(field[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def open_editor(self, p):
        """The toolbox's protocol list opened and its dialog entry chosen, until the editor shows:
        on a loaded machine the list may be refilled (the protocol search ending) between its
        opening and the click, which then meets no entry; the user opens it again."""
        area = (slice(PROTOCOL_LIST[1] + 16, PROTOCOL_LIST[1] + 70), slice(4, 96))
        # The closed list's place once it stands still: taken while the toolbox was still being
        # drawn, it differed from the screen before any click had opened the list, the entry was
        # clicked on a list not yet there, and the first attempt waited out its half minute.
        wait_still(lambda: self.screen_grey[area], 30)
        closed = [self.screenshot(False)]

        def list_open():
            return np.abs(self.screen_grey[area] - closed[0][area]).mean() > 20

        def settled():
            # The area as it stands once two looks agree: the closed list's place, also when the
            # toolbox was still being drawn at the first look.
            first = self.screen_grey[area]
            second = self.screen_grey[area]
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
            self.assertTrue(opened, "the protocol list did not open")
            # The entry is clicked once the dropped list stands drawn.
            wait_still(lambda: self.screen_grey[area], 10)
            self.keep("protocol-list")
            self.display.tool("xdotool", "mousemove", *map(str, DIALOG_ENTRY), "click", "1")
            # Each attempt's own time, not stretched: the attempts grow longer themselves, and a
            # stretched first one kept a click gone astray waiting two minutes in CI.
            dialogs = pace(editor, 30 * attempt)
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


# The protocol list's heading of its fourth column, and on a 1280 x 1024 screen the last row of
# step 4's display set property, its two check boxes' captions (left, top, right, bottom).
STUDY_DESCRIPTION_HEADING = (276, 118, 380, 136)
STEP4_LAST_ROW = [("Apply presentation states automatically", (884, 932, 1084, 952)),
                  ("Overlays", (1103, 932, 1156, 952))]


class OneScreenTest(EditorCase):
    def test_the_editor_covers_the_screen_lists_the_store_and_shows_one_preview(self):
        for path in self.stored:
            self.assertEqual(subprocess.run(["xmllint", "--noout", path]).returncode, 0)
        p = self.start_and_open_first_row()
        window, previews = self.check_editor(p, (0, 0, 1280, 1024))
        self.assert_whole(self.colour(), [("Study description", STUDY_DESCRIPTION_HEADING)] + STEP4_LAST_ROW)
        self.check_both_protocols_listed(window)
        self.close_editor(p, window)
        self.close(p)


# On a 1024 x 768 screen, the labels of the editor's second step where the layout of a
# 1280 x 1024 monitor puts them (left, top, right, bottom), and its Close button once the
# editor is scrolled to its bottom right by the troughs below and right of the bars' thumbs.
SMALL_LABELS = [("Monitor layout", (447, 199, 527, 218)), ("Thumbnail POS", (447, 632, 528, 651)),
                ("Toolbar POS", (611, 632, 692, 651)), ("Study description", STUDY_DESCRIPTION_HEADING)]
SMALL_CLOSE, SMALL_PAGE_DOWN, SMALL_PAGE_RIGHT = (951, 726), (1011, 700), (900, 756)
# Scrolled so, the editor's 1280 x 1024 layout stands moved left and up by the part the screen
# leaves out, as its Close button (at 1224, 999 on the larger screen) shows: step 4's display-set
# type caption, its 2D panel's windowing box and its last row there.
SCROLLED_BY = (SMALL_CLOSE[0] - 1224, SMALL_CLOSE[1] - 999)
SMALL_STEP4 = [(text, (left + SCROLLED_BY[0], top + SCROLLED_BY[1], right + SCROLLED_BY[0], bottom + SCROLLED_BY[1]))
               for text, (left, top, right, bottom) in [("Display set type", (955, 689, 1055, 713)),
                                                        ("Default", (868, 802, 960, 824))] + STEP4_LAST_ROW]


class SmallScreenTest(EditorCase):
    SCREENS = ("1024x768x24",)

    def test_the_editor_keeps_its_layout_within_the_screen_and_scrolls_to_its_buttons(self):
        """The editor opens over the whole work area with the layout of a 1280 x 1024 monitor, its
        step labels whole (tesseract); its scroll bars bring its Close button and step 4's last
        row into view, the display-set type's caption, the windowing box and that row whole, and
        Close closes it."""
        for name in ("tesseract", "convert"):
            if not shutil.which(name):
                self.skipTest(name + " missing")
        p = self.start_and_open_first_row()
        window = self.open_editor(p)
        self.assertEqual(self.dialog_geometry(window), (0, 0, 1024, 768))
        self.wait_settled(30)
        self.keep("editor-small")
        self.assert_whole(self.colour(), SMALL_LABELS)
        for _ in range(4):
            for trough in (SMALL_PAGE_DOWN, SMALL_PAGE_RIGHT):
                self.display.tool("xdotool", "mousemove", *map(str, trough), "click", "1")
        self.wait_settled(30)
        self.keep("editor-small-scrolled")
        self.assert_whole(self.colour(), SMALL_STEP4)
        self.display.tool("xdotool", "mousemove", *map(str, SMALL_CLOSE), "click", "1")
        gone = wait_for(lambda: not self.display.windows(DIALOG, p.pid, visible_only=True), 60)
        self.assertTrue(gone, "the Close button scrolled into view left the editor open")
        self.close(p)


# The previews' colours in view mode (every box disabled): the outlines of the selected image
# set and of another one, the fill of the selected box and of another one, and the label colours
# on them.
SELECTED_DISABLED_OUTLINE, DISABLED_OUTLINE = (150, 150, 150), (90, 90, 90)
SELECTED_DISABLED_FILL, DISABLED_FILL = (60, 60, 60), (115, 115, 115)
SELECTED_TEXT, TEXT = (209, 211, 231), (171, 173, 185)
# A row across both previews, and the study list's Close button on two screens.
PREVIEW_ROW = 490
LIST_CLOSE = (1215, 968)


class TwoScreenProtocolTest(EditorCase):
    """A protocol of two screens from the medium's store selected in the editor on two monitors:
    the first screen's preview shows its wide box selected and a narrower box of a unit that is
    not installed, whose label goes over three lines; the second screen's preview its one box."""
    SCREENS = ("2560x1024x24",)
    SCREEN_COUNT = 2

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for n in (0, 1):
            done = cls.display.tool("xrandr", "--setmonitor", "S%d" % n, "1280/338x1024/270+%d+0" % (n * 1280),
                                    "screen" if n == 0 else "none")
            if done.returncode != 0:
                raise unittest.SkipTest("xrandr cannot split the screen: " + done.stderr)
        cls.two = protocol_store.store_two_screen_protocol(
            cls.medium, 63, "CT two screens", "CT",
            [[(0, 0, 35, 100, "2D"), (35, 0, 50, 100, "Nuclide Fusion Planar")], [(50, 0, 100, 100, "2D")]],
            # A time of its own: the program keeps fetched protocols across runs, and takes the
            # newer copy.
            "2026-12-29 %d" % time.time_ns())

    def runs(self, row, colour, shortest=4):
        return [r for r in runs_of(np.all(np.abs(row - colour) <= 2, axis=1)) if r[1] >= shortest]

    def boxes(self):
        """Along the previews' row: the selected box, the narrow box and the second screen's box
        as (left, width); None until they show so."""
        row = self.colour()[PREVIEW_ROW]
        selected = self.runs(row, SELECTED_DISABLED_FILL, 100)
        others = self.runs(row, DISABLED_FILL, 8)
        if len(selected) != 1 or len(others) < 2:
            return None
        narrow = [r for r in others if r[1] < 160 and r[0] > selected[0][0]]
        wide = [r for r in others if r[1] > 200 and r[0] > selected[0][0]]
        if not narrow or not wide:
            return None
        return selected[0], narrow[0], wide[0]

    def text_lines(self, shot, left, width, colour):
        """The bands of rows holding letters of that colour inside the box whose fill crosses the
        previews' row in that column span."""
        edge = np.any(np.abs(shot[:, left + 1] - shot[PREVIEW_ROW, left + 1]) > 2, axis=1)
        top, bottom = PREVIEW_ROW, PREVIEW_ROW
        while top > 0 and not edge[top - 1]:
            top -= 1
        while bottom + 1 < len(edge) and not edge[bottom + 1]:
            bottom += 1
        area = shot[top:bottom + 1, left:left + width]
        rows = np.all(np.abs(area - colour) <= 24, axis=2).sum(axis=1) > 0
        return [(top + start, length) for start, length in runs_of(rows) if length >= 2]

    def test_the_previews_show_the_two_screens_boxes_and_labels(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(self.display.answer("^Configure Display$", p.pid), self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60))
        wait_for(self.study_rows_shown, 60)
        # On two monitors the list stays up beside the viewer: the study is open once the main
        # window names it. A double click lost on a busy list is given again.
        for attempt in range(1, 4):
            self.display.tool("xdotool", "mousemove", "200", "110", "click", "--repeat", "2", "--delay", "80", "1")
            if wait_for(lambda: self.display.windows("^Tessarin Pelidor - ", p.pid), 20 * attempt):
                break
        self.assertTrue(self.display.windows("^Tessarin Pelidor - ", p.pid), self.home.output(p)[-3000:])
        # The list stays up beside the viewer on several monitors: closed.
        self.assertTrue(self.click_until(*LIST_CLOSE, 1, lambda: not self.display.windows("^CD Publisher$", p.pid,
                                                                                            visible_only=True)))
        self.wait_settled(60)
        window = self.open_editor(p)
        first = wait_for(self.selected_row, 30)
        self.assertIsNotNone(first)
        top, height = first
        # The store lists the protocols by key: the two-screen one third.
        self.display.tool("xdotool", "mousemove", "60", str(top + 2 * height + height // 2), "click", "1")
        found = wait_for(self.boxes, 60)
        self.keep("editor-two-screens")
        self.assertIsNotNone(found, self.colour()[PREVIEW_ROW, ::40])
        (a_left, a_width), (b_left, b_width), (c_left, c_width) = found
        self.assertLess(a_left + a_width, b_left)
        self.assertLess(b_left + b_width, 1280, "both boxes of the first screen are in its preview")
        self.assertGreater(c_left, 1280 // 2, "the second screen's box is in the second preview")
        shot = self.colour()
        # The frames of a protocol shown, not edited: the selected image set's outline lighter
        # than the other screen's.
        self.assertTrue(np.all(np.abs(shot[PREVIEW_ROW, a_left - 2] - SELECTED_DISABLED_OUTLINE) <= 2),
                        shot[PREVIEW_ROW, a_left - 4:a_left])
        self.assertTrue(np.all(np.abs(shot[PREVIEW_ROW, c_left - 2] - DISABLED_OUTLINE) <= 2),
                        shot[PREVIEW_ROW, c_left - 4:c_left])
        # Labels: "2D" in the selected box's text colour, the others' in theirs; the narrow box's
        # label, too wide for it, over three lines.
        self.assertTrue(self.text_lines(shot, a_left, a_width, SELECTED_TEXT), "no label in the selected box")
        self.assertTrue(self.text_lines(shot, c_left, c_width, TEXT), "no label in the second screen's box")
        lines = self.text_lines(shot, b_left, b_width, TEXT)
        self.assertEqual(len(lines), 3, lines)
        self.close_editor(p, window)
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
