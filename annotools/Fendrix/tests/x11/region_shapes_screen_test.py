"""Ellipse, circle and freehand regions of interest drawn in the running program on a CT made at
test time with pydicom (512 x 512, signed, slope 1, intercept -1024, a ramp whose last column
stores 3000, Pixel Spacing 0.5\\0.4): the ellipse and the freehand outline chosen on the
more-tools dialog's "Annotation" page, the circle by Shift at the ellipse's press. Each outline
and text box is found by pixel probes; the saved presentation state's texts of the ellipse and
the circle equal numpy's statistics over the elliptic pixel set of their stored corners (pixel
centres inside the inscribed ellipse). The freehand outline reaches past the image's right edge;
its "Export to CSV..." (its menu, then the save dialog) is read back by Python's csv: the
corners, "StdDev", every stored value as pydicom's pixel_array, "," outside; the statistics in
it equal numpy's over the listed pixels (Max 1976, the mean not diluted by the pixels off the
image), and the listed set is numpy's winding-rule mask of the outline; its "Histogram" opens the
ROI histogram. A path that cannot be written says "Failed to save."; an outline wholly beside the image and a flat ellipse ("Too
small size!!") leave the program running, and it ends with exit code 0.
On pixels that are not square (0.6 x 0.8 and 0.9 x 0.6 mm axial, 1.5 x 0.8 mm coronal and
1.5 x 0.6 mm sagittal reformats, rows by columns) the picture keeps the pixels' shape, the scale
bar's label (read by tesseract) equals its length between its end ticks in the patient's
millimetres within 1 %, the series' thumbnail has the picture's shape within 2 % and a pixel of
each side, and a freehand outline across an oblique air edge shows numpy's
statistics over the pixels whose centres lie inside the outline the state keeps.
Skips when Xvfb, xdotool, xclip, imagemagick, DCMTK or pydicom are missing."""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import measure_screen_test  # noqa: E402
import more_tools  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, pace, wait_for  # noqa: E402

try:
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

ROOT_UID = "1.2.826.0.1.3680043.9.7041.91"
SIZE = 512
INTERCEPT = -1024
WINDOW = (-500, 1200)
# The more-tools dialog's "Annotation" page: the ellipse and the freehand region beside the
# rectangle (453, 851), 40 pixels apart.
ELLIPSE_BUTTON = (413, 851)
FREEHAND_BUTTON = (493, 851)
SELECT_TOOL = (30, 186)
FIRST_PANE = (200, 48, 540, 464)
SAVE_KEY = ("y", 89)


def stored():
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    values = x + y
    values[:, -1] = 3000
    return values


def make_medium(root, values=None, window=WINDOW, spacing=(0.5, 0.4), orientation=(1, 0, 0, 0, 1, 0)):
    """The medium of one CT image: the stored values (stored() by default) at their window, the
    pixels spacing[0] mm high and spacing[1] mm wide, in the plane of the orientation (axial
    unless told); the medium and the image's file."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM")
    os.makedirs(folder)
    path = os.path.join(folder, "CT1")
    sop = ROOT_UID + ".3.1"
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = sop
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240302", "101010", "REG1"
    ds.Modality, ds.StudyDescription, ds.SeriesDescription = "CT", "REGIONS", "CT"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "REGIONS^ROI", "REG1", "19700101", "O"
    ds.StudyInstanceUID = ROOT_UID + ".1"
    ds.SeriesInstanceUID = ROOT_UID + ".2.1"
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = "S1", 1, 1
    ds.ImagePositionPatient = [0, 0, 0]
    ds.ImageOrientationPatient = list(orientation)
    ds.Rows = ds.Columns = SIZE
    ds.PixelSpacing = list(spacing)
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 1
    ds.RescaleIntercept, ds.RescaleSlope = INTERCEPT, 1
    ds.WindowCenter, ds.WindowWidth = window
    ds.PixelData = (stored() if values is None else values).astype("<i2").tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)
    subprocess.run(["dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium, path


def ellipse_mask(x0, y0, x1, y1):
    """Pixels whose centres lie inside the ellipse drawn in the box of image points (x0, y0) to
    (x1, y1), its outline included."""
    ys, xs = np.mgrid[0:SIZE, 0:SIZE] + 0.5
    a, b = (x1 - x0) / 2, (y1 - y0) / 2
    if a <= 0 or b <= 0:
        return np.zeros(xs.shape, dtype=bool)
    return ((xs - (x0 + x1) / 2) / a) ** 2 + ((ys - (y0 + y1) / 2) / b) ** 2 <= 1


def whole_pixel_ellipse_mask(x0, y0, x1, y1):
    """Pixel centres inside the ellipse inscribed in the half-open box [x0, x1) x [y0, y1) of
    whole pixels (the circle's)."""
    ys, xs = np.mgrid[0:SIZE, 0:SIZE]
    a, b = x1 - x0, y1 - y0
    X, Y = 2 * xs + 1 - x0 - x1, 2 * ys + 1 - y0 - y1
    return (X * X * b * b + Y * Y * a * a <= a * a * b * b) & (a > 0) & (b > 0)


def winding_mask(vertices, x0, y0, x1, y1):
    """Pixel centres of the box (both ends in) the closed polygon winds round."""
    ys, xs = np.mgrid[y0:y1 + 1, x0:x1 + 1]
    wind = np.zeros(xs.shape, dtype=np.int64)
    v = np.asarray(vertices, dtype=np.int64)
    for i in range(len(v)):
        (xa, ya), (xb, yb) = v[i], v[(i + 1) % len(v)]
        if ya == yb:
            continue
        dy = yb - ya
        rows = (ys >= min(ya, yb)) & (ys < max(ya, yb))
        lhs, rhs = (2 * xs + 1 - 2 * xa) * dy, (2 * ys + 1 - 2 * ya) * (xb - xa)
        wind += np.where(rows & ((lhs >= rhs) if dy > 0 else (lhs <= rhs)), 1 if dy > 0 else -1, 0)
    return wind != 0


def centres_inside_polygon(vertices, shape):
    """The pixels (rows, columns of `shape`) whose centres lie inside the closed polygon of image
    points as drawn, by the winding rule: an edge counts at the heights of centres from its lower
    end up to (not at) its upper end, for the centres at or right of its crossing."""
    ys, xs = np.mgrid[0:shape[0], 0:shape[1]].astype(float) + 0.5
    wind = np.zeros(shape, dtype=np.int64)
    v = np.asarray(vertices, dtype=float)
    for i in range(len(v)):
        (xa, ya), (xb, yb) = v[i], v[(i + 1) % len(v)]
        if ya == yb:
            continue
        rows = (ys >= min(ya, yb)) & (ys < max(ya, yb))
        cross = xa + (ys - ya) * (xb - xa) / (yb - ya)
        wind += np.where(rows & (xs >= cross), 1 if yb > ya else -1, 0)
    return wind != 0


def polylines(state):
    """The state's outlines of more than four points (freehand regions), in image points."""
    found = []
    for layer in state.GraphicAnnotationSequence:
        for graphic in getattr(layer, "GraphicObjectSequence", []):
            points = np.reshape(list(map(float, graphic.GraphicData)), (-1, 2))
            if graphic.GraphicType == "POLYLINE" and len(points) > 4:
                found.append(points)
    return found


def numpy_statistics(values):
    values = values.astype(float)
    return (values.min(), values.max(), round(values.mean(), 2), round(values.std(ddof=1), 2))


def shown_statistics(text):
    found = dict(re.findall(r"(Min|Max|Avg|SD|StdDev) ?[:,] ?(-?[0-9.]+)", text))
    sd = found.get("SD", found.get("StdDev"))
    return tuple(float(v) for v in (found["Min"], found["Max"], found["Avg"], sd))


def yellow(shot):
    r, g, b = (shot[..., k].astype(int) for k in range(3))
    return (r > 200) & (g > 200) & (b < 100)


class RegionShapesScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True
    saved_states = measure_screen_test.MeasureScreenTest.saved_states
    save_state = measure_screen_test.MeasureScreenTest.save_state

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "xdotool", "xclip"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-region-shapes-")
        cls.medium, cls.file = make_medium(cls.folder)
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % SAVE_KEY[1], overlay=True)

    # --- the picture

    def picture(self):
        """The picture's left, top and zooms across and down (the pixels are 0.4 mm wide and
        0.5 mm high): the ramp is grey from its first pixel, its last column white; None until
        it shows whole."""
        left, top, width, height = FIRST_PANE
        shot = self.screen_colour[top:top + height, left:left + width]
        outline = screen.outline_pixels(shot)
        lit = (shot.max(axis=2) > 8) & ~outline
        columns = np.nonzero(lit.mean(axis=0) > 0.5)[0]
        if columns.size == 0:
            return None
        # The picture's run of columns: the scale bar beside a picture narrower than the cell is
        # no part of it.
        columns = max(np.split(columns, np.nonzero(np.diff(columns) > 1)[0] + 1), key=len)
        # The picture fills the cell's height: the selected image's outline lies over its top
        # and bottom rows.
        rows = np.nonzero((lit | outline)[:, columns[0]:columns[-1] + 1].mean(axis=1) > 0.5)[0]
        if rows.size == 0:
            return None
        across, down = columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1
        # The white last column, shrunk across into its neighbour, shows lighter than the ramp.
        if shot[rows[0] + 5, columns[-1]].min() < 200 or shot[rows[0] + 5, columns[0]].max() > 60:
            return None
        return left + columns[0], top + rows[0], (across / SIZE, down / SIZE)

    def image_point(self, screen_point):
        """The image point a screen pixel shows: at the pixel's middle, half a pixel past its
        index."""
        x0, y0, zoom = self.origin
        return ((screen_point[0] + 0.5 - x0) / zoom[0], (screen_point[1] + 0.5 - y0) / zoom[1])

    # --- input

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(int(point[0])), str(int(point[1])))

    def drag(self, start, end, shift=False, steps=6):
        x, y = start
        if shift:
            self.display.tool("xdotool", "mousemove", str(x), str(y), "keydown", "shift", "mousedown", "1",
                              "keyup", "shift")
        else:
            self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        for k in range(1, steps + 1):
            self.move((x + (end[0] - x) * k // steps, y + (end[1] - y) * k // steps))
        self.display.tool("xdotool", "mouseup", "1")

    def stroke(self, path):
        """The button held along the path; each move waits until the line reaches it (a slow
        build takes the moves in bursts and draws only the last of each)."""
        before = self.colour_shot()
        self.display.tool("xdotool", "mousemove", str(path[0][0]), str(path[0][1]), "mousedown", "1")
        for point in path[1:]:
            self.move(point)
            pace(lambda: self.near(self.changes_since(before), point), 10)
        self.display.tool("xdotool", "mouseup", "1")

    @staticmethod
    def near(mask, point, reach=2):
        x, y = int(point[0]), int(point[1])
        return bool(mask[y - reach:y + reach + 1, x - reach:x + reach + 1].any())

    def outlined(self, points):
        """All the points find the yellow outline within 2 pixels."""
        return lambda: all(self.near(self.screen_mask(yellow, False), p) for p in points)

    def answer(self, title, p):
        """Closes a message box with the given text in its title or body and says whether one came."""
        return self.display.answer(title, p.pid)

    def choose_again(self, button, p):
        """A tool of the "Annotation" page chosen once more: the dialog opens on that page, and a
        second tooltip of a button may not show, so the button is clicked until the dialog ends."""
        self.display.tool("xdotool", "mousemove", str(more_tools.MORE_TOOLS[0]), str(more_tools.MORE_TOOLS[1]),
                          "click", "1")
        self.assertTrue(wait_for(self.more_tools_shown, 60), "no more-tools dialog\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(self.page_settled(), 60))
        self.assertTrue(self.click_until(button[0], button[1], "1", lambda: not self.more_tools_shown()),
                        "the more-tools dialog stayed")
        self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still after the dialog")

    # --- the saved state

    def state_regions(self, p):
        state = self.save_state(p)
        texts = []
        ellipses = []
        for layer in state.GraphicAnnotationSequence:
            for text in getattr(layer, "TextObjectSequence", []):
                if "Min" in text.UnformattedTextValue:
                    texts.append((list(map(float, text.BoundingBoxTopLeftHandCorner)), text.UnformattedTextValue))
            for graphic in getattr(layer, "GraphicObjectSequence", []):
                if graphic.GraphicType == "ELLIPSE":
                    ellipses.append(np.reshape(list(map(float, graphic.GraphicData)), (-1, 2)))
        return texts, ellipses

    def assert_ellipse_statistics(self, texts, axes, candidates=((0, 0, 0, 0),), whole=False):
        """The text next to the region's far corner against numpy over the pixels whose centres lie
        inside the ellipse of its stored axes; for the circle (whole), the elliptic set of its
        stored corners, a corner of which may lie a whole pixel off the stored axes."""
        low, high = axes.min(axis=0), axes.max(axis=0)
        if whole:
            low, high = np.floor(low).astype(int), np.floor(high).astype(int)
        shape = whole_pixel_ellipse_mask if whole else ellipse_mask
        near = min(texts, key=lambda t: np.hypot(t[0][0] - high[0], t[0][1] - high[1]))
        shown = shown_statistics(near[1])
        hu = stored() + INTERCEPT
        tried = []
        for d in candidates:
            mask = shape(low[0] + d[0], low[1] + d[1], high[0] + d[2], high[1] + d[3])
            expected = numpy_statistics(hu[mask])
            tried.append(expected)
            if np.allclose(shown, expected, atol=0.011):
                return near
        self.fail("%s against numpy's %s (%s)" % (shown, tried, near[1]))

    # --- the test

    def test_regions_drawn_measured_exported_and_refused(self):
        p = self.start_and_open_first_row()
        self.origin = wait_for(self.picture, 60)
        self.keep("regions-start")
        self.assertIsNotNone(self.origin, self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled(), "the screen never stood still after the CT showed")
        x0, y0, zoom = self.origin
        self.check_ellipse_and_circle(p, x0, y0)
        self.check_freehand_export(p, x0, y0, zoom)
        self.check_bad_input(p, x0, y0, zoom)
        self.close(p)

    def check_ellipse_and_circle(self, p, x0, y0):
        self.choose_more_tool(ELLIPSE_BUTTON, p)
        start, end = (x0 + 40, y0 + 50), (x0 + 140, y0 + 120)
        self.drag(start, end)
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        extremes = [(start[0], middle[1]), (end[0], middle[1]), (middle[0], start[1]), (middle[0], end[1])]
        self.assertTrue(wait_for(self.outlined(extremes), 60), "no ellipse along the drag\n" + self.home.output(p)[-3000:])
        # Its text box below and right of the far corner: seven white lines of text.
        box = lambda: (self.screen_colour[end[1]:end[1] + 140, end[0]:end[0] + 160].min(axis=2) > 225).sum()  # noqa: E731
        self.assertTrue(wait_for(lambda: box() > 300), "no text box by the ellipse")
        self.keep("regions-ellipse")

        # Shift at the press: a circle whose diameter is the drag.
        first, second = (x0 + 200, y0 + 80), (x0 + 260, y0 + 80)
        self.drag(first, second, shift=True)
        centre, radius = (x0 + 230, y0 + 80), 30
        ring = [(centre[0], centre[1] - radius), (centre[0], centre[1] + radius), (centre[0] + radius, centre[1])]
        self.assertTrue(wait_for(self.outlined(ring), 60), "no circle on the drag\n" + self.home.output(p)[-3000:])
        self.keep("regions-circle")

        texts, ellipses = self.state_regions(p)
        self.assertEqual(len(ellipses), 2, texts)
        ellipse, circle = sorted(ellipses, key=lambda axes: axes[:, 0].min())
        # The circle's label may stand further from it than the ellipse's, kept clear of that
        # label and of the corner texts: each region reads its own.
        taken = self.assert_ellipse_statistics(texts, ellipse)
        offsets = [(a, b, c, d) for a in (-1, 0) for b in (-1, 0) for c in (0, 1) for d in (0, 1)]
        self.assert_ellipse_statistics([t for t in texts if t is not taken], circle, offsets, whole=True)

    def freehand_path(self, x0, y0, zoom):
        """An outline from inside the image out past its right edge and back, a point every few
        pixels (each further than two pixels from the one before)."""
        right = x0 + int(SIZE * zoom[0])
        corners = [(right - 60, y0 + 200), (right + 30, y0 + 215), (right + 25, y0 + 290), (right - 70, y0 + 280)]
        path = []
        for a, b in zip(corners, corners[1:]):
            n = int(max(abs(b[0] - a[0]), abs(b[1] - a[1])) // 6)
            path += [(a[0] + (b[0] - a[0]) * k // n, a[1] + (b[1] - a[1]) * k // n) for k in range(n)]
        return path + [corners[-1]]

    def region_menu(self, p, mark, downs, choose=True):
        if choose:
            self.choose_tool(SELECT_TOOL)
        # The view takes the mouse again once the panes stand still after a dialog; a click that
        # went astray on a loaded machine is given again.
        self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still")
        self.move((mark[0] + 1, mark[1]))
        self.move(mark)
        self.assertTrue(self.click_until(mark[0], mark[1], "3", lambda: self.light_face(self.screen_frame(False), *mark)),
                        "no menu at the region")
        self.key(*(["Down"] * downs), "Return")

    def export(self, p, mark, path, choose=True):
        # "Export to CSV...", the menu's last item, below the histogram, the curve and the
        # object's own items.
        self.region_menu(p, mark, 8, choose)
        dialog = wait_for(lambda: self.display.windows("^Save As$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, "no save dialog\n" + self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        # The path goes in whole from the clipboard: typed key by key, the name box's completer
        # pops up at a folder's name and takes the keys after it.
        self.display.tool("sh", "-c", "printf %s '" + path + "' | xclip -selection clipboard >/dev/null 2>&1")
        self.display.tool("xdotool", "key", "ctrl+a", "ctrl+v")
        self.assertTrue(wait_for(lambda: self.display.tool("xclip", "-selection", "clipboard", "-o").stdout == path, 10))
        self.display.tool("xdotool", "key", "Return")
        closed = wait_for(lambda: not self.display.windows("^Save As$", p.pid, visible_only=True), 30)
        self.keep("regions-save-as")
        self.assertTrue(closed, "the save dialog stayed")

    def check_freehand_export(self, p, x0, y0, zoom):
        self.choose_more_tool(FREEHAND_BUTTON, p)
        path = self.freehand_path(x0, y0, zoom)
        self.stroke(path)
        self.move((x0 + 100, y0 + 400))
        self.assertTrue(wait_for(self.outlined(path[::5]), 60), "no freehand outline\n" + self.home.output(p)[-3000:])
        self.keep("regions-freehand")
        # The outline is hit at its centre mark, the point halfway along it (the closing point counts).
        mark = path[len(path) // 2]
        target = os.path.join(self.home.root, "freehand.csv")
        self.export(p, mark, target)
        self.assertTrue(wait_for(lambda: os.path.exists(target), 60), "no CSV written\n" + self.home.output(p)[-3000:])
        with open(target, newline="") as f:
            rows = list(csv.reader(f))
        self.assertEqual(rows[0], ["ROI Information"])
        left_top = tuple(map(int, re.findall(r"-?\d+", rows[2][3])))
        right_bottom = tuple(map(int, re.findall(r"-?\d+", rows[3][3])))
        header = [r for r in rows[4:] if len(r) > 2 and r[2].strip() == "StdDev"]
        self.assertTrue(header, rows[:14])
        text = "\n".join(",".join(r[2:4]) for r in rows[4:14])
        start = next(i for i, r in enumerate(rows) if len(r) > 3 and r[0] == "" and r[2] == str(left_top[0]))
        columns = [int(c) for c in rows[start][2:] if c != ""]
        self.assertEqual((columns[0], columns[-1]), (left_top[0], right_bottom[0]))
        pixels = pydicom.dcmread(self.file).pixel_array
        listed = np.zeros((right_bottom[1] - left_top[1] + 1, len(columns)), dtype=bool)
        values = []
        for r in rows[start + 1:]:
            if not r or r[0] == "":
                continue
            y = int(r[0])
            for k, cell in enumerate(r[2:2 + len(columns)]):
                if cell != "":
                    x = columns[k]
                    self.assertEqual(int(cell), int(pixels[y, x]), (x, y))
                    listed[y - left_top[1], k] = True
                    values.append(int(cell))
        # Every listed pixel lies on the image; the last column is among them.
        self.assertLessEqual(max(columns[k] for k in np.nonzero(listed.any(axis=0))[0]), SIZE - 1)
        hu = np.array(values) + INTERCEPT
        self.assertEqual(hu.max(), 1976)
        self.assertEqual(shown_statistics(text), numpy_statistics(hu), text)
        # The listed set is the winding-rule mask of the outline's image points (the screen's
        # points at the picture's zoom; a point on a pixel boundary may fall either side).
        vertices = [tuple(int(c) for c in self.image_point(q)) for q in path + [path[0]]]
        mask = winding_mask(vertices, left_top[0], left_top[1], right_bottom[0], right_bottom[1])
        mask[:, [k for k, x in enumerate(columns) if x >= SIZE]] = False
        self.assertLess((mask != listed).sum(), 0.03 * mask.sum(), "the CSV's pixels are not the outline's")
        self.mark = mark
        # "Histogram", the menu's first item, opens the ROI histogram over the same region.
        self.region_menu(p, mark, 1, choose=False)
        histogram = wait_for(lambda: self.display.windows("^ROI Histogram$", p.pid, visible_only=True), 60)
        self.assertTrue(histogram, "no histogram dialog\n" + self.home.output(p)[-3000:])
        self.keep("regions-histogram")
        self.display.tool("xdotool", "windowfocus", "--sync", histogram[0])
        self.display.tool("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("^ROI Histogram$", p.pid, visible_only=True), 60))

    def check_bad_input(self, p, x0, y0, zoom):
        # A path that cannot be written (its folder does not exist): "Failed to save.".
        self.export(p, self.mark, os.path.join(self.home.root, "qq-none", "region.csv"), choose=False)
        self.assertTrue(self.answer("^Information$", p), "no failure message\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))
        self.keep("regions-failed-save")
        # An outline wholly beside the image.
        self.choose_again(FREEHAND_BUTTON, p)
        # Left of the picture, inside the pane.
        beside = [(x0 - 36 + 4 * k, y0 + 300 + (k % 3) * 3) for k in range(8)] + [(x0 - 30, y0 + 340)]
        self.stroke(beside)
        self.assertTrue(wait_for(self.outlined(beside[2:6]), 60), "no outline beside the image")
        # A flat ellipse holds no pixel.
        self.choose_again(ELLIPSE_BUTTON, p)
        self.drag((x0 + 60, y0 + 300), (x0 + 120, y0 + 300))
        self.assertTrue(self.answer("^Information$", p), "no \"Too small size!!\" for the flat ellipse")
        self.assertTrue(self.wait_settled())


# The frame round the air-edge CT: 152 HU, grey 200 at its window (40, 400), which neither the
# tissue (at most 179), the air, the texts nor the white scale bar shows.
FRAME_HU = 152


def air_edge_values():
    """Stored values (intercept -1024) of a soft-tissue body with an oblique air edge: tissue of
    20 to 119 HU left of column 300 + 0.25 x row, air of -1000 HU right of it, in a frame six
    pixels wide that shows the picture's extent."""
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    values = np.where(x < 300 + 0.25 * y, 1044 + (x * 7 + y * 3) % 100, 24)
    values[:6, :] = values[-6:, :] = values[:, :6] = values[:, -6:] = FRAME_HU + 1024
    return values


# Pixels that are not square, per case: (row spacing, column spacing, orientation): axial CT
# slices, and coronal and sagittal reformats whose rows are 1.5 mm slices apart.
PIXEL_SHAPES = [("Axial", 0.6, 0.8, (1, 0, 0, 0, 1, 0)), ("Axial", 0.9, 0.6, (1, 0, 0, 0, 1, 0)),
                ("Coronal", 1.5, 0.8, (1, 0, 0, 0, 0, -1)), ("Sagittal", 1.5, 0.6, (0, 1, 0, 0, 0, -1))]


class PixelShapeCase(MoreTools, screen.ScreenCase):
    """The 2D pane on pixels that are not square (ROW mm high and COLUMN mm wide, in the plane of
    ORIENTATION, set by the table above): a freehand outline across an air edge counts numpy's
    pixels, those whose centres lie inside the outline the state keeps, the air among them as many
    as there are; the scale bar's label (read by tesseract) is its drawn length in millimetres."""
    OVERLAY = True
    ROW = COLUMN = ORIENTATION = None
    saved_states = measure_screen_test.MeasureScreenTest.saved_states
    save_state = measure_screen_test.MeasureScreenTest.save_state
    stroke = RegionShapesScreenTest.stroke
    move = RegionShapesScreenTest.move
    near = staticmethod(RegionShapesScreenTest.near)
    outlined = RegionShapesScreenTest.outlined

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    @classmethod
    def setUpClass(cls):
        if cls.ROW is None:
            raise unittest.SkipTest("the table's base")
        for name in ("import", "dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-air-edge-")
        cls.medium, cls.file = make_medium(cls.folder, air_edge_values(), (40, 400), (cls.ROW, cls.COLUMN),
                                           cls.ORIENTATION)
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % SAVE_KEY[1], overlay=True)

    def extent(self):
        """The picture's left, top and zooms across and down, from its frame: None until the
        frame shows whole, with the pixels' own shape."""
        left, top, width, height = FIRST_PANE
        shot = self.screen_colour[top:top + height, left:left + width]
        frame = np.all(np.abs(shot - 200) <= 5, axis=2)
        columns = np.nonzero(frame.mean(axis=0) > 0.3)[0]
        rows = np.nonzero(frame.mean(axis=1) > 0.3)[0]
        if columns.size < 2 or rows.size < 2:
            return None
        x0, x1, y0, y1 = columns[0], columns[-1] + 1, rows[0], rows[-1] + 1
        shape = (y1 - y0) / (x1 - x0)
        if x1 - x0 < 100 or abs(shape / (self.ROW / self.COLUMN) - 1) > 0.02:
            return None
        return left + x0, top + y0, ((x1 - x0) / SIZE, (y1 - y0) / SIZE)

    def thumbnail_box(self):
        """The width and height of the first thumbnail's picture (its grey pixels; the cell's
        texts and marks are coloured) in the thumbnail bar; None before it shows."""
        part = self.screen_colour[50:150, 100:200]
        r, g, b = part[..., 0], part[..., 1], part[..., 2]
        ys, xs = np.nonzero((np.abs(r - g) <= 6) & (np.abs(g - b) <= 6) & (r > 25))
        if len(xs) < 200:
            return None
        return xs.max() - xs.min() + 1, ys.max() - ys.min() + 1

    def ruler(self, shot):
        """The scale bar a few pixels inside the pane's right edge, through its middle: the rows of
        its centimetre ticks (which stand left of it), the bottom of its line and its column;
        None without one."""
        left, top, width, height = FIRST_PANE
        strip = np.all(shot[top:top + height, left + width - 16:left + width] >= 250, axis=-1)
        at = int(np.argmax(strip.sum(axis=0)))
        if at < 4:
            return None
        line, ticks = strip[:, at], strip[:, at - 3]
        centre = height // 2
        if not line[centre]:
            return None
        first, last = centre, centre
        while first > 0 and line[first - 1]:
            first -= 1
        while last < height - 1 and line[last + 1]:
            last += 1
        rows = np.nonzero(ticks[max(0, first - 1):last + 2])[0] + max(0, first - 1)
        if len(rows) < 2:
            return None
        runs = np.split(rows, np.nonzero(np.diff(rows) > 1)[0] + 1)
        return [float(r.mean()) for r in runs], top + last, left + width - 16 + at

    def label_reads(self, shot, bottom, line, wanted):
        """Whether tesseract reads the label below the ruler's end (its right edge a column left
        of the ruler's line) as the text wanted, at one of a few crops and sizes: the label's
        glyphs are a dozen pixels high."""
        area = shot[bottom + 1:bottom + 40, line - 80:line].min(axis=2)
        readings = []
        for cut in (1, 2, 3):
            for size in ("300%", "400%", "600%"):
                crop = os.path.join(self.home.root, "label.pgm")
                part = area[:, :area.shape[1] - cut]
                with open(crop, "wb") as f:
                    f.write(b"P5 %d %d 255\n" % (part.shape[1], part.shape[0]))
                    f.write((255 - part).astype(np.uint8).tobytes())
                big = os.path.join(self.home.root, "label.png")
                subprocess.run(["convert", crop, "-resize", size, "-bordercolor", "white", "-border", "20", big],
                               check=True)
                out = subprocess.run(["tesseract", big, "-", "--psm", "7", "-c",
                                      "tessedit_char_whitelist=0123456789cm"],
                                     capture_output=True, text=True, env=dict(os.environ, OMP_THREAD_LIMIT="1"))
                readings.append(out.stdout.strip())
                if readings[-1] == wanted:
                    return True, readings
        return False, readings

    def check_scale_bar(self, p, zy):
        """The ruler's label (as many centimetres as its ticks part) against its length between
        its end ticks in the patient's millimetres: a screen row is ROW / zy mm."""
        read = [None]

        def labelled():
            shot = self.colour_shot()
            found = self.ruler(shot)
            if found is None:
                return None
            ticks, bottom, line = found
            wanted = "%dcm" % (len(ticks) - 1)
            ok, readings = self.label_reads(shot, bottom, line, wanted)
            read[0] = (ticks, readings)
            return [ticks] if ok else None
        shown = wait_for(labelled, 60)
        self.keep("scale-bar-%s-%s" % (self.ROW, self.COLUMN))
        self.assertTrue(shown, "no scale bar labelled as its ticks: %s\n%s" % (read[0], self.home.output(p)[-3000:]))
        ticks = shown[0]
        drawn = (ticks[-1] - ticks[0]) * self.ROW / zy
        centimetres = len(ticks) - 1
        self.assertAlmostEqual(drawn / (10.0 * centimetres), 1.0, delta=0.01,
                               msg="the bar reads %d cm and is %.1f mm long" % (centimetres, drawn))

    def test_the_scale_bar_and_a_freehand_region_over_an_air_edge_keep_the_millimetres(self):
        for name in ("tesseract", "convert"):
            if not shutil.which(name):
                self.skipTest(name + " missing")
        p = self.start_and_open_first_row()
        # The picture keeps the pixels' shape: its frame shows as high over wide as its
        # millimetres are.
        found = wait_for(self.extent, 60)
        self.keep("pixel-shape-%s-%s" % (self.ROW, self.COLUMN))
        self.assertIsNotNone(found, "no picture of %s x %s mm pixels\n%s" % (self.ROW, self.COLUMN,
                                                                            self.home.output(p)[-3000:]))
        self.assertTrue(self.wait_settled(), "the screen never stood still after the CT showed")
        x0, y0, (zx, zy) = wait_for(self.extent, 60)
        self.keep("air-edge-%s-%s" % (self.ROW, self.COLUMN))
        # The thumbnail keeps the pixels' shape too: within 2 % and a pixel of each of its sides.
        aspect = self.ROW / self.COLUMN
        box = wait_for(self.thumbnail_box, 60)
        self.assertIsNotNone(box, "no thumbnail")
        wide, high = box
        self.assertLessEqual(abs(high - aspect * wide), 0.02 * high + 1 + aspect,
                             "a thumbnail %d x %d pixels of %s x %s mm pixels" % (wide, high, self.ROW, self.COLUMN))
        self.check_scale_bar(p, zy)
        # Round the edge at row 200 (column 350): half in tissue, half in air, corners between
        # the pixels' edges at the zoom.
        corners = [(300, 150), (395, 165), (410, 240), (335, 262), (290, 215)]
        screen_corners = [(int(round(x0 + x * zx)), int(round(y0 + y * zy))) for x, y in corners]
        path = []
        for a, b in zip(screen_corners, screen_corners[1:] + screen_corners[:1]):
            n = max(1, int(max(abs(b[0] - a[0]), abs(b[1] - a[1])) // 5))
            path += [(a[0] + (b[0] - a[0]) * k // n, a[1] + (b[1] - a[1]) * k // n) for k in range(n)]
        self.choose_more_tool(FREEHAND_BUTTON, p)
        self.stroke(path)
        self.move((x0 + 20, y0 + 20))
        self.assertTrue(wait_for(self.outlined(path[::5]), 60), "no freehand outline\n" + self.home.output(p)[-3000:])
        self.keep("air-edge-outline-%s-%s" % (self.ROW, self.COLUMN))
        state = self.save_state(p)
        outlines = polylines(state)
        self.assertEqual(len(outlines), 1, state.GraphicAnnotationSequence)
        mask = centres_inside_polygon(outlines[0], (SIZE, SIZE))
        hu = air_edge_values() + INTERCEPT
        air = (hu[mask] == -1000).sum()
        self.assertGreater(air, 0.2 * mask.sum(), "the outline misses the air")
        self.assertGreater(mask.sum() - air, 0.2 * mask.sum(), "the outline misses the tissue")
        texts = [t.UnformattedTextValue for layer in state.GraphicAnnotationSequence
                 for t in getattr(layer, "TextObjectSequence", []) if "Min" in t.UnformattedTextValue]
        self.assertEqual(len(texts), 1, texts)
        np.testing.assert_allclose(shown_statistics(texts[0]), numpy_statistics(hu[mask]), atol=0.011,
                                   err_msg=texts[0])
        self.close(p)


for _plane, _row, _column, _orientation in PIXEL_SHAPES:
    _name = "PixelShape%s_%s_%s" % (_plane, str(_row).replace(".", ""), str(_column).replace(".", ""))
    globals()[_name] = type(_name, (PixelShapeCase,), dict(ROW=_row, COLUMN=_column, ORIENTATION=_orientation))
del _plane, _row, _column, _orientation, _name


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
