"""The study list answers the keyboard: keys typed with xdotool move the selection of the themed
study list as a list view's keys do, the series list follows the study that the keys select, and
Tab reaches "View study", which opens the study chosen by keys. Skips as the screen tests do."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import ct_medium
import pelidor_screen_test as screen  # takes the program's path off the command line
from x11kit import XDisplay, wait_for

# An empty column of the study list and the series list (right of the series list's last one).
PROBE_X = 1000
# The list theme's colours: a row, its grid lines, and a selected row while the list has the keys.
ROW, GRID_LINE, SELECTED = (214, 228, 253), (201, 206, 232), (47, 100, 180)
SERIES_COUNTS = (3, 2)
MR_COUNT = 2
# Studies enough that the study list scrolls.
MANY_STUDIES = 40


def many_studies_medium(root):
    """A medium of MANY_STUDIES studies of one image each, one patient each."""
    medium = os.path.join(root, "many")
    for study in range(2, MANY_STUDIES + 2):
        folder = os.path.join(medium, "DICOM", "P%d" % study)
        os.makedirs(folder)
        ct_medium.write_image(os.path.join(folder, "I1"), 1, 1, study)
    subprocess.run(["dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium


class ListKeysTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        # The medium: study 1 of two CT series, study 2 of one MR series.
        for name in ("import", "dcmmkdir", "dcmj2pnm"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-list-keys-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, SERIES_COUNTS, MR_COUNT)
        screen.write_profile(cls.medium)
        cls.renders = {}

    def colour_shot(self, name=None):
        if name and os.environ.get("PELIDOR_SHOTS"):
            self.display.tool("import", "-window", "root", os.path.join(os.environ["PELIDOR_SHOTS"], name + ".png"))
        return self.display.root_pixels().astype(float)

    @staticmethod
    def lists(shot):
        """The rows of the study list and the series list: (top of the first row, row height) of
        each, found in an empty column: the rows start under each dark header and are parted by
        grid lines a little darker than the rows on both sides."""
        column = shot[:, PROBE_X].mean(axis=1)
        dark = column < 100
        found = []
        y = 0
        while y < len(column) and len(found) < 2:
            if dark[y]:
                end = y
                while end < len(column) and dark[end]:
                    end += 1
                if end - y >= 10:  # a header, not a frame line
                    top = end
                    lines = [k for k in range(top + 1, min(top + 60, len(column) - 1))
                             if column[k] < column[k - 1] - 8 and column[k] < column[k + 1] - 8]
                    if len(lines) >= 2:
                        found.append((top, lines[1] - lines[0]))
                y = end
            y += 1
        return found

    @staticmethod
    def near(pixel, colours):
        """Whether the pixel is one of the colours (within a few levels)."""
        return any(max(abs(pixel[i] - colour[i]) for i in range(3)) <= 8 for colour in colours)

    def selected_studies(self, shot):
        """The study rows drawn selected across the empty column, among the first four."""
        (top, height), _ = self.lists(shot)
        return {row for row in range(4) if self.near(shot[top + row * height + height // 2, PROBE_X], (SELECTED,))}

    def series_rows(self, shot):
        """How many rows of the series list hold text (dark pixels)."""
        _, (top, height) = self.lists(shot)
        rows = [shot[top + row * height + 2:top + (row + 1) * height - 1, 30:PROBE_X] for row in range(6)]
        return sum(1 for row in rows if (row.mean(axis=2) < 150).sum() > 20)

    def selected_band(self, shot):
        """Where the study list shows the selected row: (its top, its bottom) from the top of
        the list's first row, the list's height in sight and a row's; the band is None when
        no selected row is in sight."""
        (top, height), _ = self.lists(shot)
        column = shot[:, PROBE_X]
        bottom = top
        # The rows' colours end at the list's edge or its horizontal scroll bar.
        while bottom < len(column) and self.near(column[bottom], (ROW, GRID_LINE, SELECTED)):
            bottom += 1
        selected = [y - top for y in range(top, bottom) if self.near(column[y], (SELECTED,))]
        return (selected[0], selected[-1]) if selected else None, bottom - top, height

    def start_on_first_row(self, medium=None, series=2):
        p = self.home.start(screen.PROGRAM, medium or self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        lists = wait_for(lambda: (lambda found: found if len(found) == 2 else None)(
            self.lists(self.screen_frame(colour=True))), 60)
        self.assertTrue(lists, self.home.output(p)[-3000:])
        (top, height), _ = lists
        self.display.tool("xdotool", "mousemove", "200", str(top + height // 2), "click", "1")
        self.assertTrue(wait_for(lambda: self.shows({0}, series), 60), self.home.output(p)[-3000:])
        return p

    def wait_opened(self, p):
        """Until the list is hidden and the viewer's panes show (black near the screen's right
        edge, where the list stood)."""
        hidden = wait_for(lambda: not self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60)
        panes = hidden and wait_for(lambda: (self.screenshot(False)[:, -20] < 4).sum() > 400, 60)
        self.assertTrue(panes, self.home.output(p)[-3000:])

    def shows(self, studies, series):
        # One read of the screen, converted where the probes look.
        shot = self.screen_frame(colour=True)
        return self.selected_studies(shot) == studies and self.series_rows(shot) == series

    def test_keys_move_the_selection_and_the_series_follow(self):
        p = self.start_on_first_row()
        # key, the study rows selected after it, the series rows shown: the CT study has two,
        # the MR study one; with two studies selected the series list keeps what it showed.
        table = (("Down", {1}, 1), ("Up", {0}, 2), ("End", {1}, 1), ("Home", {0}, 2),
                 ("shift+Down", {0, 1}, 2), ("ctrl+Up", {0, 1}, 2), ("space", {0}, 2),
                 ("ctrl+Down", {0}, 2), ("ctrl+space", {0, 1}, 2), ("ctrl+space", {0}, 2),
                 ("ctrl+a", {0, 1}, 2), ("Next", {1}, 1), ("Prior", {0}, 2), ("Down", {1}, 1))
        wrong = []
        for index, (key, studies, series) in enumerate(table):
            self.display.tool("xdotool", "key", "--clearmodifiers", key)
            if not wait_for(lambda: self.shows(studies, series), 60):
                shot = self.colour_shot("wrong-%d" % index)
                wrong.append((index, key, self.selected_studies(shot), self.series_rows(shot)))
        self.colour_shot("after-keys")
        self.assertEqual(wrong, [])
        # Tab goes from the list to "Send study", then to "View study"; Space presses it and the
        # MR study that the keys chose opens.
        self.display.tool("xdotool", "key", "Tab", "Tab", "space")
        self.wait_opened(p)

        # The panes are found anew at each look: the first look may still hold the study list.
        def shown_in_first_pane():
            try:
                pane = self.panes(self.screen_frame(False))[0]
            except (IndexError, ValueError):
                return None
            shot = self.wait_for_image(pane, "MR", 1, seconds=5)
            return (shot,) if shot is not None else None
        found = wait_for(shown_in_first_pane, 90)
        shown = found[0] if found else None
        self.colour_shot("opened-by-keys")
        self.close(p)
        self.assertIsNotNone(shown, "pane 0 does not show image 1 of the MR study")

    def test_keys_scroll_the_selected_row_into_sight(self):
        p = self.start_on_first_row(many_studies_medium(self.home.root), 1)
        _, shown, height = self.selected_band(self.screen_frame(colour=True))
        self.assertLess(shown, height * MANY_STUDIES)  # the list scrolls

        def at(where):
            band, shown, _ = self.selected_band(self.screen_frame(colour=True))
            if band is None:
                return False
            return band[0] <= 1 if where == "top" else band[1] >= shown - height - 1 if where == "bottom" \
                else abs(band[0] - where * height) <= 1
        # The last row, scrolled to the bottom of the list; the first, scrolled back; the page
        # keys: the last row in sight, a page on (the list scrolls), back to the first in sight.
        wrong = []
        for index, (key, where) in enumerate((("End", "bottom"), ("Home", "top"), ("Next", "bottom"),
                                              ("Next", "bottom"), ("Prior", "top"), ("Down", 1))):
            self.display.tool("xdotool", "key", key)
            if not wait_for(lambda: at(where), 60):
                wrong.append((index, key, self.selected_band(self.colour_shot("scroll-%d" % index))))
        self.colour_shot("scrolled")
        self.assertEqual(wrong, [], self.home.output(p)[-2000:] if wrong else "")

    def test_view_study_opens_the_study_down_chose(self):
        p = self.start_on_first_row()
        self.display.tool("xdotool", "key", "Down")
        self.assertTrue(wait_for(lambda: self.shows({1}, 1), 60))
        # "View study": the right button above the study list, level with its caption.
        main = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid))[0]
        geometry = self.display.tool("xdotool", "getwindowgeometry", "--shell", main).stdout
        width = int(dict(line.split("=") for line in geometry.split())["WIDTH"])
        (top, _), _ = self.lists(self.screen_frame(colour=True))
        self.display.tool("xdotool", "mousemove", str(width - 60), str(top - 40), "click", "1")
        self.wait_opened(p)

        # The panes are found anew at each look: the first look may still hold the study list.
        def shown_in_first_pane():
            try:
                pane = self.panes(self.screen_frame(False))[0]
            except (IndexError, ValueError):
                return None
            shot = self.wait_for_image(pane, "MR", 1, seconds=5)
            return (shot,) if shot is not None else None
        found = wait_for(shown_in_first_pane, 90)
        shown = found[0] if found else None
        self.close(p)
        self.assertIsNotNone(shown, "pane 0 does not show image 1 of the MR study")


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: pelidor_list_keys_test.py <Pelidor>")
    unittest.main()
