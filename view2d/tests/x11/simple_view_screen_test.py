"""The simple view in the study preview, on screen: the CT study of the main screen test opened
from its disc, the pane menu's "Study Preview" opens the simple view window, whose preview shows
the study's first image fitted into it as dcmj2pnm renders it at that size (probes within two
levels); a left drag down the preview (window mode) lowers the window centre by 3 a pixel, and the
preview then shows dcmj2pnm's render at the new window. The study's third series is a coronal
localizer in the axial series' frame of reference: stepped to it, the preview draws the scout lines
of the pane's series, dotted grey where numpy cuts each of its planes with the localizer's, the
pane's current image in yellow; a wheel step in the pane moves the yellow line to the next plane.
PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import ct_medium  # noqa: E402
import dump_writer  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
from pelidor_menu_screen_test import MenuScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

# "Study Preview" counted from the menu's bottom: the 14th entry of the CT study's menu ("Open
# Waveform" below it, with the EKG viewer beside the program).
FROM_BOTTOM = 14
# A drag of 30 pixels down in window mode: the preview's pipeline steps the centre by 3 a pixel
# for 16-bit allocated pixels.
DRAG = 30
WINDOW = (ct_medium.WINDOW[0] - 3 * DRAG, ct_medium.WINDOW[1])


# The simple view names the shown study in its caption: patient ID, name, study date, series.
SIMPLE_VIEW = "^E2E1, SCREEN PATIENT1, "

# The localizer: a coronal image of 64 x 64 pixels of 0.5 mm through y = 100, its top row at
# z = 31 and its left column at x = 0, so that the axial planes z = 1.5 ... 30 (every 1.5 mm) cut
# it in rows three pixels apart. Dark (-300 HU, grey 41 at the
# study's window) so that the grey lines stand out.
LOCALIZER = 64
LOCALIZER_SPACING = 0.5
LOCALIZER_TOP = 31.0
LOCALIZER_Y = 100.0
LOCALIZER_HU = -300
SCOUT_SERIES = 3
GREY = (127, 127, 127)
# The height of the scout caption ("Scout", centred at the top of the view).
CAPTION = 24
YELLOW = (255, 255, 0)


def write_localizer(path):
    """The localizer as the CT study's third series, in the axial series' frame of reference."""
    raw = path + ".raw"
    np.full((LOCALIZER, LOCALIZER), LOCALIZER_HU - ct_medium.INTERCEPT, "<u2").tofile(raw)
    root = ct_medium.ROOT_UID
    sop = f"{root}.3.1.{SCOUT_SERIES}.1"
    dump = f"""(0002,0002) UI =CTImageStorage
(0002,0003) UI [{sop}]
(0002,0010) UI =LittleEndianExplicit
(0008,0005) CS [ISO_IR 100]
(0008,0008) CS [ORIGINAL\\PRIMARY\\LOCALIZER]
(0008,0016) UI =CTImageStorage
(0008,0018) UI [{sop}]
(0008,0020) DA [20240301]
(0008,0030) TM [101010]
(0008,0050) SH [ACC1]
(0008,0060) CS [CT]
(0008,1030) LO [CT SCREEN]
(0008,103e) LO [SERIES {SCOUT_SERIES}]
(0010,0010) PN [SCREEN^PATIENT1]
(0010,0020) LO [E2E1]
(0010,0030) DA [19700101]
(0010,0040) CS [O]
(0020,000d) UI [{root}.1.1]
(0020,000e) UI [{root}.2.1.{SCOUT_SERIES}]
(0020,0010) SH [S1]
(0020,0011) IS [{SCOUT_SERIES}]
(0020,0013) IS [1]
(0020,0032) DS [0\\{LOCALIZER_Y}\\{LOCALIZER_TOP}]
(0020,0037) DS [1\\0\\0\\0\\0\\-1]
(0020,0052) UI [{root}.4.1]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US {LOCALIZER}
(0028,0011) US {LOCALIZER}
(0028,0030) DS [{LOCALIZER_SPACING}\\{LOCALIZER_SPACING}]
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1050) DS [{ct_medium.WINDOW[0]}]
(0028,1051) DS [{ct_medium.WINDOW[1]}]
(0028,1052) DS [{ct_medium.INTERCEPT}]
(0028,1053) DS [1]
(7fe0,0010) OW ={raw}
"""
    dump_writer.write(path, dump)
    os.remove(raw)


def axial_planes():
    """Position and normal of each image of the pane's series (ct_medium's first series)."""
    return [(np.array([0.0, 0.0, number * 1.5]), np.array([0.0, 0.0, 1.0]))
            for number in range(1, screen.SERIES_COUNTS[0] + 1)]


def scout_rows():
    """numpy's cut of each axial plane with the localizer's plane, as the localizer's pixel row
    (pixel centres at whole numbers) of the cut's points, which all share one row here."""
    origin = np.array([0.0, LOCALIZER_Y, LOCALIZER_TOP])
    x, y = np.array([1.0, 0, 0]), np.array([0, 0, -1.0])
    rows = []
    for q, m in axial_planes():
        a, b = origin, origin + y * LOCALIZER * LOCALIZER_SPACING
        fa, fb = np.dot(m, a - q), np.dot(m, b - q)
        point = a + (b - a) * fa / (fa - fb)
        rows.append(np.dot(point - origin, y) / LOCALIZER_SPACING)
    return rows

class SimpleViewTest(MenuScreenCase):
    last = None

    @classmethod
    def setUpClass(cls):
        if not shutil.which("xdotool"):
            raise unittest.SkipTest("xdotool missing")
        super().setUpClass()
        folder = os.path.join(cls.medium, "DICOM", f"S{SCOUT_SERIES}")
        os.makedirs(folder)
        write_localizer(os.path.join(folder, "I1"))
        names = [os.path.relpath(path, cls.medium) for key in cls.files for path in cls.files[key]]
        os.remove(os.path.join(cls.medium, "DICOMDIR"))
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names + [f"DICOM/S{SCOUT_SERIES}/I1"],
                       cwd=cls.medium, check=True)
        # Every plane's line, not only the current one.
        screen.write_profile(cls.medium, general='<General><Scout_Setting><Properties auto_sync="1" '
                                                 'scout_line="1" all_lines="1" focus_image="1"/></Scout_Setting>'
                                                 '</General>')

    def geometry(self, window):
        text = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = {k: int(v) for k, v in (line.split("=") for line in text.split()) if k in ("X", "Y", "WIDTH", "HEIGHT")}
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def preview_area(self, dialog):
        """The preview inside the dialog: below its choosers and sliders, the rows whose left
        margin is the view's black, and the columns of those rows that are mostly not the
        dialog's face colour."""
        left, top, width, height = self.geometry(dialog)
        part = self.display.root_pixels()[top:top + height, left:left + width].astype(int)
        packed = (part[:, :, 0] << 16) | (part[:, :, 1] << 8) | part[:, :, 2]
        rows = np.nonzero(packed[:, 8] == 0)[0]
        if len(rows) < 32:
            return None
        runs = np.split(rows, np.nonzero(np.diff(rows) != 1)[0] + 1)
        rows = max(runs, key=len)
        if len(rows) < 32:
            return None
        face = packed[rows.min() - 4, 8] if rows.min() >= 4 else packed[0, 8]
        other = packed != face
        columns = np.nonzero(other[rows].sum(axis=0) > len(rows) * 0.8)[0]
        columns = max(np.split(columns, np.nonzero(np.diff(columns) != 1)[0] + 1), key=len)
        if len(columns) < 32:
            return None
        return (left + columns.min(), top + rows.min(), columns.max() - columns.min() + 1,
                rows.max() - rows.min() + 1)

    def preview_matches(self, area, window):
        shot = self.screenshot()
        rect = self.shown_image(shot, area)
        if rect is None or rect[2] < 64:
            return False
        # The pipeline lowers widths to a multiple of four: the probes take the shown width. The
        # scout lines' caption stands over the top of the image (the pane's series is the
        # preview's scout source from the start): the probes keep below it.
        below = (area[0], area[1] + CAPTION, area[2], area[3] - CAPTION)
        self.last = (area, rect, self.mismatch_clipped(shot, rect, below, 1, 1, window))
        return self.last[2] <= screen.TOLERANCE

    def step_series(self, p, dialog, number):
        """Clicks the series' ">" button (right of the series slider, the second row under the
        caption) until the caption names series `number`, each click once the one before
        showed."""
        left, top, width, _ = self.geometry(dialog)
        x, y = left + width - 27, top + 70
        for shown in range(2, number + 1):
            caption = "%s.*, SERIES %d$" % (SIMPLE_VIEW, shown)
            self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")
            self.assertTrue(wait_for(lambda: self.display.windows(caption, p.pid, visible_only=True), 60),
                            "the series did not step to %d" % shown)

    def line_rows(self, image, colour):
        """Screen rows (middles of runs of adjacent rows) across the shown image where at least a
        sixth of its columns are exactly that colour: the dotted lines, one a run."""
        left, top, width, height = image
        part = self.screen_colour[top:top + height, left:left + width].astype(int)
        counts = np.all(part == colour, axis=2).sum(axis=1)
        rows = np.nonzero(counts >= width / 6)[0]
        if len(rows) == 0:
            return []
        return [top + run.mean() for run in np.split(rows, np.nonzero(np.diff(rows) > 1)[0] + 1)]

    def scout_lines_match(self, area, current):
        """True once the preview shows the localizer with a grey line at each plane's cut but the
        current plane's, which is yellow (within a pixel); self.last says what it saw."""
        image = self.shown_image(self.screen_frame(), area)
        if image is None or image[3] < LOCALIZER:
            self.last = ("no localizer", image)
            return False
        scale = image[3] / LOCALIZER
        # A pixel row r (centres at whole numbers) covers r to r + 1 of the shown image.
        expected = [image[1] + (r + 0.5) * scale for r in scout_rows()]
        grey, yellow = self.line_rows(image, GREY), self.line_rows(image, YELLOW)
        self.last = ("image", image, "expected", [round(v, 1) for v in expected], "grey",
                     [round(v, 1) for v in grey], "yellow", [round(v, 1) for v in yellow])

        def near(rows, y):
            return any(abs(row - y) <= 1.0 for row in rows)
        others = [y for k, y in enumerate(expected) if k != current]
        return (len(yellow) == 1 and near(yellow, expected[current]) and len(grey) == len(others)
                and all(near(grey, y) for y in others))

    def test_the_preview_shows_the_image_and_windows_by_a_drag(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 3, pane[1] + pane[3] // 3
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.key(*(["Up"] * FROM_BOTTOM), "Return")
        shown = wait_for(lambda: self.display.windows(SIMPLE_VIEW, p.pid, visible_only=True), 60)
        self.assertTrue(shown, "no SimpleView window")
        self.assertIsNotNone(wait_for(lambda: self.preview_area(shown[0]), 60), "no preview in the SimpleView window")
        # The area is found again at each look: while the window is still being drawn on a
        # loaded machine, part of it passes for the whole preview.
        found = []

        def fitted_now():
            area = self.preview_area(shown[0])
            if area is not None and self.preview_matches(area, None):
                found.append(area)
            return bool(found)
        fitted = wait_for(fitted_now, 60)
        self.keep("preview")
        self.assertTrue(fitted, "the preview is not the fitted image: %s" % (self.last,))
        area = found[0]
        # The windowing button, third of the tool buttons at the dialog's top left, sets the
        # preview's drag to windowing.
        left, top = self.geometry(shown[0])[:2]
        self.display.tool("xdotool", "mousemove", "--sync", str(left + 100), str(top + 45), "click", "1")
        self.keep("windowing-chosen")
        cx, cy = area[0] + area[2] // 2, area[1] + area[3] // 3
        self.drag("1", (cx, cy), [(0, DRAG // 3)] * 3)
        windowed = wait_for(lambda: self.preview_matches(area, WINDOW), 60)
        self.keep("preview-windowed")
        self.assertTrue(windowed, "the preview is not at the window %s: %s" % (WINDOW, self.last))
        # The series' step button twice: the localizer.
        self.step_series(p, shown[0], SCOUT_SERIES)
        lines = wait_for(lambda: self.scout_lines_match(area, 0), 60)
        self.keep("preview-scout-lines")
        self.assertTrue(lines, "the scout lines are not numpy's cuts: %s" % (self.last,))
        # A wheel step in the pane, left of the preview window: its next image's line turns yellow.
        wx, wy = pane[0] + pane[2] // 8, pane[1] + pane[3] // 2
        self.display.tool("xdotool", "mousemove", "--sync", str(wx), str(wy), "sleep", "0.2", "mousemove",
                          str(wx + 3), str(wy + 2), "sleep", "0.2", "click", "5")
        moved = wait_for(lambda: self.scout_lines_match(area, 1), 60)
        self.keep("preview-scout-next")
        self.close(p)
        self.assertTrue(moved, "the yellow line did not follow the pane: %s" % (self.last,))


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: simple_view_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
