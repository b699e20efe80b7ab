"""Rectangle regions on the pixels under the mouse: a CT made at test time with pydicom (a stepped
pattern that changes every few columns and rows, a bright frame and two bright marker lines that
show where the picture lies) opened from the study list; a rectangle dragged with xdotool on the
first pane, fitted (89.84%) and at 100% (the pane menu's "100%"). The presentation state saved
from the view carries the statistics texts the pane shows: their minimum, maximum, mean and
standard deviation equal numpy's over the pixels under the outline (rescale applied); its
corners lie within half a pixel of the drag's image points, and DCMTK's dcmp2pgm rendering of
that state shows, just inside the stored outline, the pixels the screen shows just inside the
drawn one, and the whole CT within a grey level of numpy's linear DICOM window at the window the
pane shows, the CT's own and one set by a right drag; dciodvfy finds nothing wrong with the states
beyond what the CT itself leaves out. Rectangles and ellipses drawn fitted, at 100% and at 160% (a
zoom step of the profile) count the pixels whose centres lie inside the drawn outline: their
statistics and their time-intensity curve's means (the curve window's CSV export) equal numpy's
over those pixels of the outline the state stores. At the fitted zoom, 100 %, 137 % (a step of the
profile), 160 % and 200 %, the picture's origin fitted to the screen (numpy's windowed CT
resampled by scipy) lies within a quarter of a pixel of the origin the outlines are drawn by (a
freehand outline's screen points less its stored image points), and the freehand region's
statistics are numpy's over the pixels whose centres lie inside its stored outline.
Skips when Xvfb, xdotool, imagemagick, DCMTK, dciodvfy or pydicom are missing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import measure_screen_test  # noqa: E402
import more_tools  # noqa: E402
import region_screen_test  # noqa: E402
import region_shapes_screen_test as shapes  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
import picture_fit  # noqa: E402
from x11kit import XDisplay, wait_for  # noqa: E402

try:
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

ROOT_UID = "1.2.826.0.1.3680043.9.7041"
# The ellipse button of the "Annotation" page, and the selection tool of "Default1".
ELLIPSE_BUTTON = (413, 851)
SELECT_TOOL = (30, 186)
# A zoom step of the profile, first in the pane menu's "Zoom Factor" popup.
ZOOM_STEPS = '<custom_zoom_seq><custom_zoom index="0" name="160%" zoom="1.60"/></custom_zoom_seq>'

SIZE = 512
INTERCEPT = -1024
WINDOW = (200, 2400)
# The bright marker row and column (two pixels each), away from the regions.
MARKER = 60
# The rectangle button of the more-tools dialog's "Annotation" page, the first pane.
RECTANGLE_BUTTON = region_screen_test.RECTANGLE_BUTTON
FIRST_PANE = (200, 48, 540, 464)
CELL_HEIGHT = 460


def verified_errors(path):
    run = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
    return [line for line in (run.stdout + run.stderr).splitlines() if line.startswith("Error")]


def hounsfield():
    """Steps of 200 HU every 3 columns and 3 rows, over a slow ramp: a region moved by a pixel
    or two covers other values, and the picture's place is found to a fraction of a pixel both
    ways (with steps of 2 rows, the fit's every other row could all miss the steps' edges)."""
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    values = 200 * ((x // 3 + y // 3) % 5) + x + 2 * y - 1000
    values[:4, :] = values[-4:, :] = values[:, :4] = values[:, -4:] = 3000
    values[MARKER:MARKER + 2, :] = values[:, MARKER:MARKER + 2] = 3000
    return values


def windowed(window):
    """The CT as the linear DICOM window shows it, on 0 to 255, rescale applied."""
    centre, width = window
    return np.clip((hounsfield() - (centre - 0.5)) / (width - 1) + 0.5, 0, 1) * 255


def make_medium(root):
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
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240301", "101010", "POS1"
    ds.Modality, ds.StudyDescription, ds.SeriesDescription = "CT", "ROI POSITION", "CT"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "POSITION^ROI", "POS1", "19700101", "O"
    ds.StudyInstanceUID = ROOT_UID + ".1"
    ds.SeriesInstanceUID = ROOT_UID + ".2.1"
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = "S1", 1, 1
    ds.ImagePositionPatient = [0, 0, 0]
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.Rows = ds.Columns = SIZE
    ds.PixelSpacing = [0.5, 0.5]
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 1
    ds.RescaleIntercept, ds.RescaleSlope = INTERCEPT, 1
    ds.WindowCenter, ds.WindowWidth = WINDOW
    ds.PixelData = (hounsfield() - INTERCEPT).astype("<i2").tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)
    subprocess.run(["dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium, path


def centres_inside(box, elliptic):
    """The mask of the pixels whose centres lie inside the outline of corners box (edges in)."""
    (x0, y0), (x1, y1) = box
    y, x = np.mgrid[0:SIZE, 0:SIZE] + 0.5
    mask = (x >= x0) & (x <= x1) & (y >= y0) & (y <= y1)
    if elliptic:
        cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
        mask &= ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
    return mask


def numpy_statistics(mask):
    pixels = hounsfield()[mask].astype(float)
    return pixels.min(), pixels.max(), round(pixels.mean(), 2), round(pixels.std(ddof=1), 2)


def statistics(state, corner, seen=()):
    """The minimum, maximum, mean and standard deviation of the region text whose box lies
    nearest the corner (a region's text stands beside its far corner, unless other texts take
    that place), leaving out the texts seen before."""
    best = None
    for layer in state.GraphicAnnotationSequence:
        for text in getattr(layer, "TextObjectSequence", []):
            if text.UnformattedTextValue in seen:
                continue
            found = dict(re.findall(r"(Min|Max|Avg|SD) : (-?[0-9.]+)", text.UnformattedTextValue))
            if len(found) != 4:
                continue
            distance = np.hypot(*np.subtract(list(map(float, text.BoundingBoxTopLeftHandCorner)), corner))
            if best is None or distance < best[0]:
                best = (distance, tuple(float(found[key]) for key in ("Min", "Max", "Avg", "SD")))
    return best[1] if best else None


def texts_of(state):
    return {text.UnformattedTextValue for layer in state.GraphicAnnotationSequence
            for text in getattr(layer, "TextObjectSequence", [])}


def boxes(state):
    """The corner pairs ((x0, y0), (x1, y1)) of the state's rectangles, in image pixels."""
    found = []
    edges = []
    for layer in state.GraphicAnnotationSequence:
        for graphic in getattr(layer, "GraphicObjectSequence", []):
            points = np.reshape(list(map(float, graphic.GraphicData)), (-1, 2))
            if len(points) >= 4:
                found.append((points.min(axis=0), points.max(axis=0)))
            elif len(points) == 2:
                edges.append(points)
    # A rectangle may be kept as its four edges: the box of four joined lines.
    for k in range(0, len(edges) - 3):
        four = np.concatenate(edges[k:k + 4])
        low, high = four.min(axis=0), four.max(axis=0)
        if all(np.isin(np.round(line, 3), np.round([low, high], 3)).any(axis=1).all() for line in edges[k:k + 4]):
            found.append((low, high))
    return found


class RoiPositionScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True
    saved_states = measure_screen_test.MeasureScreenTest.saved_states
    save_state = measure_screen_test.MeasureScreenTest.save_state

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmp2pgm", "dciodvfy", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-roi-position-")
        cls.medium, cls.file = make_medium(cls.folder)
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % 89, overlay=True)
        profile = os.path.join(cls.medium, "SYSTEM_PROFILE.xml")
        with open(profile) as f:
            text = f.read()
        with open(profile, "w") as f:
            f.write(text.replace("</viewer_config>", "<_2D>" + ZOOM_STEPS + "</_2D></viewer_config>", 1))
        cls.renders = {}

    def bright(self):
        left, top, width, height = FIRST_PANE
        return self.screen_colour[top:top + height, left:left + width].min(axis=2) > 240

    def picture(self, zoom):
        """The picture's top-left on the screen at that zoom: the first columns and rows of the
        frame, or of the marker lines where the frame is cut off; None until it shows so."""
        mask = self.bright()
        columns = np.nonzero(mask.mean(axis=0) > 0.5)[0]
        rows = np.nonzero(mask.mean(axis=1) > 0.5)[0]
        if columns.size == 0 or rows.size == 0:
            return None
        shown = SIZE * zoom
        left = FIRST_PANE[0] + columns[0]
        top = FIRST_PANE[1] + rows[0]
        # Taller than the pane's cell, the picture is cut off at the top: the first bright row is
        # the marker's.
        if shown > CELL_HEIGHT:
            top -= int(round(MARKER * zoom))
        right = FIRST_PANE[0] + columns[-1] + 1
        return (left, top) if abs(right - left - shown) <= 1 else None

    def zoom_from_menu(self, menu_at, downs):
        """An entry of the pane menu's "Zoom Factor" popup (the 18th entry from the bottom, with
        "Open Waveform" below it), downs below the first: the profile's step, the steps dialog,
        50%, 100%."""
        before = self.screen_before_menu(*menu_at)
        self.assertTrue(self.click_until(menu_at[0], menu_at[1], 3,
                                         lambda: self.menu_opened(self.screen_frame(False), before, *menu_at)))
        self.key(*(["Up"] * 18), "Right", *(["Down"] * downs), "Return")

    def choose_rectangle_again(self, p):
        """The rectangle chosen once more: the more-tools dialog opens on the page it showed last."""
        self.display.tool("xdotool", "mousemove", str(more_tools.MORE_TOOLS[0]), str(more_tools.MORE_TOOLS[1]),
                          "click", "1")
        self.assertTrue(wait_for(self.more_tools_shown, 60), "no more-tools dialog\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(self.page_settled(), 60))
        tab = more_tools.ANNOTATION_TAB
        self.display.tool("xdotool", "mousemove", str(tab[0]), str(tab[1]), "click", "1")
        self.assertTrue(wait_for(self.page_settled(), 60))
        # The tool is taken as the dialog ends (a second tooltip of the same button may not show).
        closed = self.click_until(RECTANGLE_BUTTON[0], RECTANGLE_BUTTON[1], "1", lambda: not self.more_tools_shown())
        self.assertTrue(closed, "the more-tools dialog stayed")

    def drag_rectangle(self, start, end):
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for k in range(1, 5):
            self.display.tool("xdotool", "mousemove", str(start[0] + (end[0] - start[0]) * k // 4),
                              str(start[1] + (end[1] - start[1]) * k // 4))
        self.display.tool("xdotool", "mouseup", "1")
        self.display.tool("xdotool", "mousemove", str(start[0] - 60), str(start[1] - 30))

        def outlined():
            mask = self.screen_mask(measure_screen_test.yellow)
            return mask[start[1] - 1:start[1] + 2, start[0] + 5:end[0] - 5].any(axis=0).mean() > 0.9
        self.assertTrue(wait_for(outlined, 60), "no outline along the drag")

    def check_region(self, p, origin, zoom, start, end):
        state = self.save_state(p)
        # The drag's image points: what the screen pixels under the pointer show, at their centres.
        expected = [(np.add(point, 0.5) - origin) / zoom for point in (start, end)]
        corners = [c for c in boxes(state) if np.abs(c[0] - expected[0]).max() < 4]
        self.assertEqual(len(corners), 1, (boxes(state), expected))
        stored = corners[0]
        # The stored corners are the drag's image points, not two pixels further.
        for got, want in zip(stored, expected):
            np.testing.assert_allclose(got, want, atol=0.5, err_msg="zoom %.4f" % zoom)
        shown = statistics(state, stored[1])
        self.assertIsNotNone(shown, state.GraphicAnnotationSequence)
        np.testing.assert_allclose(shown, numpy_statistics(centres_inside(stored, False)), atol=0.011,
                                   err_msg="zoom %.4f" % zoom)
        return state

    def rendered_by_dcmtk(self, state):
        path = os.path.join(self.home.root, "state.dcm")
        state.save_as(path)
        out = os.path.join(self.home.root, "state.pgm")
        subprocess.run(["dcmp2pgm", "-q", "-p", path, self.file, out], check=True)
        with open(out, "rb") as f:
            data = f.read()
        magic, width, height, top = data.split(maxsplit=4)[:4]
        width, height = int(width), int(height)
        self.assertEqual((magic, int(top)), (b"P5", 255))
        picture = np.frombuffer(data[len(data) - width * height:], dtype=np.uint8).reshape(height, width)
        self.assertEqual((width, height), (SIZE, SIZE))
        return picture

    def test_rectangle_statistics_and_saved_corners_lie_on_the_outlined_pixels(self):
        p = self.start_and_open_first_row()
        fitted = CELL_HEIGHT / SIZE
        origin = wait_for(lambda: self.picture(fitted), 60)
        self.assertIsNotNone(origin, self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled(), "the screen never stood still after the CT showed")
        self.choose_more_tool(RECTANGLE_BUTTON, p)
        start = (origin[0] + 181, origin[1] + 121)
        end = (start[0] + 97, start[1] + 83)
        self.drag_rectangle(start, end)
        self.assert_rendered_at(self.check_region(p, origin, fitted, start, end), WINDOW)

        # "100%" from the pane menu.
        self.zoom_from_menu((origin[0] + 40, origin[1] + 400), 3)
        origin = wait_for(lambda: self.picture(1.0), 60)
        self.assertIsNotNone(origin, "the picture is not shown at 100%")
        self.assertTrue(self.wait_settled())
        start = (origin[0] + 101, origin[1] + 301)
        end = (start[0] + 64, start[1] + 41)
        self.choose_rectangle_again(p)
        self.drag_rectangle(start, end)
        state = self.check_region(p, origin, 1.0, start, end)

        # At 100% a screen pixel is an image pixel: just inside the outline, DCMTK's rendering of
        # the saved state shows the screen's pixels at the stored corner and at no place beside it.
        theirs = self.rendered_by_dcmtk(state).astype(float)
        (x0, y0), _ = (np.floor(c).astype(int) for c in [c for c in boxes(state)
                                                            if np.abs(c[0] - (101, 301)).max() < 4][0])
        ours = self.screen_colour[start[1] + 3:start[1] + 13, start[0] + 3:start[0] + 40].mean(axis=2)

        def likeness(dx, dy):
            part = theirs[y0 + 3 + dy:y0 + 13 + dy, x0 + 3 + dx:x0 + 40 + dx]
            return np.corrcoef(ours.ravel(), part.ravel())[0, 1]
        shifts = [(dx, dy) for dy in range(-3, 4) for dx in range(-3, 4)]
        best = max(shifts, key=lambda shift: likeness(*shift))
        self.assertEqual(best, (0, 0), {shift: round(likeness(*shift), 3) for shift in shifts})
        self.assertGreater(likeness(0, 0), 0.95)
        self.assert_rendered_at(state, WINDOW)
        # A window the user set by a right drag: the state keeps the window the screen shows.
        self.drag("3", (start[0] + 30, start[1] + 60), [(0, 10)] * 3 + [(15, 1)] * 2)
        self.assertTrue(self.wait_settled())
        again = self.save_state(p)
        item = again.SoftcopyVOILUTSequence[0]
        window = (float(item.WindowCenter), float(item.WindowWidth))
        self.assertNotEqual(window, WINDOW)
        ours = self.screen_colour[start[1] + 3:start[1] + 13, start[0] + 3:start[0] + 40].mean(axis=2)
        np.testing.assert_allclose(ours, windowed(window)[y0 + 3:y0 + 13, x0 + 3:x0 + 40], atol=2.5,
                                   err_msg="the screen at the stored window %s" % (window,))
        self.assert_rendered_at(again, window)
        self.close(p)

    def drag_region(self, start, end):
        """A rectangle or ellipse dragged from start to end: its outline shows at the top middle."""
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for k in range(1, 5):
            self.display.tool("xdotool", "mousemove", str(start[0] + (end[0] - start[0]) * k // 4),
                              str(start[1] + (end[1] - start[1]) * k // 4))
        self.display.tool("xdotool", "mouseup", "1")
        self.display.tool("xdotool", "mousemove", str(start[0] - 60), str(start[1] - 30))
        middle = (start[0] + end[0]) // 2

        def outlined():
            mask = self.screen_mask(measure_screen_test.yellow)
            return mask[start[1] - 2:start[1] + 3, middle - 3:middle + 4].any()
        self.assertTrue(wait_for(outlined, 60), "no outline along the drag")

    def add_curve(self, p, mark):
        """"Time-Intensity Curve" from the region's menu (its second entry): the region joins the
        curve window, which is hidden again by Escape; the window's id."""
        self.choose_tool(SELECT_TOOL)
        self.assertTrue(wait_for(self.panes_settled(), 60))
        self.display.tool("xdotool", "mousemove", str(mark[0] + 1), str(mark[1]))
        self.display.tool("xdotool", "mousemove", str(mark[0]), str(mark[1]))
        self.assertTrue(self.click_until(mark[0], mark[1], "3", lambda: self.light_face(self.screen_frame(False), *mark)),
                        "no menu at the region")
        self.key("Down", "Down", "Return")
        shown = wait_for(lambda: self.display.windows("^Time Intensity Curve$", p.pid, True), 60)
        self.assertTrue(shown, self.home.output(p)[-3000:])
        return shown[0]

    def curve_means(self, p, window):
        """The curve window's "Calculate", then its "Export" to a CSV file: the first image's value
        of every curve."""
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        geometry = dict(line.split("=", 1) for line in out.split() if "=" in line)
        x, y, width = int(geometry["X"]), int(geometry["Y"]), int(geometry["WIDTH"])
        self.display.tool("xdotool", "mousemove", str(x + 40), str(y + 30), "click", "1")
        target = os.path.join(self.home.root, "curves.csv")
        # "Export" is the fifth button of the top row, at 280 to 315 of the window's 360 units.
        export = (x + width * 297 // 360, y + 30)
        dialog = self.click_until(export[0], export[1], "1",
                                  lambda: self.display.windows("^Save As$", p.pid, visible_only=True))
        self.assertTrue(dialog, "no save dialog\n" + self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.display.tool("sh", "-c", "printf %s '" + target + "' | xclip -selection clipboard >/dev/null 2>&1")
        self.display.tool("xdotool", "key", "ctrl+a", "ctrl+v")
        self.assertTrue(wait_for(lambda: self.display.tool("xclip", "-selection", "clipboard", "-o").stdout == target, 10))
        self.display.tool("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: os.path.exists(target), 60), "no curve CSV\n" + self.home.output(p)[-3000:])
        with open(target) as f:
            rows = [line.split(",") for line in f.read().splitlines() if line.startswith("1,")]
        return [float(v) for v in rows[0][2:] if v.strip()]

    def close_curve(self, p):
        """The curve window closed by Escape. On a loaded machine the key can come before the
        window has the focus: a window still open after a while is given the key again, as a user
        would."""
        sent = [0.0]

        def closed():
            if not self.display.windows("^Time Intensity Curve$", p.pid, True):
                return True
            if time.monotonic() - sent[0] > 5:
                self.key("Escape")
                sent[0] = time.monotonic()
            return False
        self.assertTrue(wait_for(closed, 90), "the curve window did not close")

    def drawn_edges(self, start, end):
        """The middles of the drawn outline's left and right edges along its middle row and of its
        top and bottom edges along its middle column, in screen coordinates (a pixel's middle half
        a pixel past its index); None until the outline shows on both."""
        mask = self.screen_mask(measure_screen_test.yellow, False)
        (x0, y0), (x1, y1) = start, end
        mx, my = (x0 + x1) // 2, (y0 + y1) // 2

        def ends(line, first):
            found = np.nonzero(line)[0]
            if found.size < 2:
                return None
            # Each edge's run of outline pixels (one for a thin pen), its middle.
            runs = np.split(found, np.nonzero(np.diff(found) > 1)[0] + 1)
            return first + runs[0].mean() + 0.5, first + runs[-1].mean() + 0.5
        across = ends(mask[my, x0 - 6:x1 + 7], x0 - 6)
        down = ends(mask[y0 - 6:y1 + 7, mx], y0 - 6)
        return None if across is None or down is None else (across[0], down[0], across[1], down[1])

    def test_regions_count_the_pixels_whose_centres_lie_inside_at_every_zoom(self):
        if not shutil.which("xclip"):
            self.skipTest("xclip missing")
        p = self.start_and_open_first_row()
        fitted = CELL_HEIGHT / SIZE
        origin = wait_for(lambda: self.picture(fitted), 60)
        self.assertIsNotNone(origin, self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled(), "the screen never stood still after the CT showed")
        # Per zoom, a rectangle and an ellipse in image pixels (corners, apart from the others and
        # from their texts, the outline's middle row and column in the pane); the pane menu's
        # entry that sets the zoom (downs in "Zoom Factor").
        plans = [(fitted, None, [((100, 100), (180, 170)), ((100, 300), (170, 395))]),
                 (1.0, 3, [((220, 150), (290, 210)), ((220, 300), (285, 380))]),
                 (0.5, 2, [((400, 20), (490, 90)), ((20, 420), (120, 490))]),
                 (1.6, 0, [((330, 140), (380, 180)), ((277, 230), (322, 275))])]
        regions_in_all = sum(len(regions) for _, _, regions in plans)
        left, top, width, height = FIRST_PANE
        # The pane's middle, clear of its corner texts and its scale bar.
        area = (left + 30, top + 70, width - 90, height - 140)
        drawn = []
        seen = set()
        window = None
        for zoom, downs, regions in plans:
            if downs is not None:
                centre = (origin[0] + SIZE * zoom_before / 2, origin[1] + SIZE * zoom_before / 2)
                # By the pane's top-left corner, clear of the outlines and texts of every zoom.
                self.zoom_from_menu((FIRST_PANE[0] + 8, FIRST_PANE[1] + 80), downs)
                found = wait_for(lambda: self.picture(zoom), 20) if zoom * SIZE <= FIRST_PANE[2] else None
                # Wider than the pane, the picture keeps its centre.
                origin = found or (centre[0] - SIZE * zoom / 2, centre[1] - SIZE * zoom / 2)
                self.assertTrue(self.wait_settled())
                self.keep("roi-zoomed-%d" % round(zoom * 100))
            zoom_before = zoom
            # Where the picture lies to a fiftieth of a pixel, for the outlines drawn on it.
            placed = picture_fit.fitted_origin(self.colour_shot(), windowed(WINDOW), zoom, origin, area)
            for (a, b), button in zip(regions, (RECTANGLE_BUTTON, ELLIPSE_BUTTON)):
                start = tuple(int(round(o + v * zoom)) for o, v in zip(origin, a))
                end = tuple(int(round(o + v * zoom)) for o, v in zip(origin, b))
                self.choose_more_tool(button, p)
                self.drag_region(start, end)
                self.keep("roi-zoom-%d-%d" % (round(zoom * 100), len(drawn)))
                state = self.save_state(p)
                expected = [(np.add(point, 0.5) - origin) / zoom for point in (start, end)]
                stored = [c for c in boxes(state) if np.abs(c[0] - expected[0]).max() < 4]
                self.assertEqual(len(stored), 1, (boxes(state), expected))
                stored = stored[0]
                # The outline kept is the drag's, a pixel of the screen across being 1 / zoom.
                np.testing.assert_allclose(np.subtract(*stored[::-1]), np.subtract(end, start) / zoom, atol=0.5,
                                           err_msg="zoom %.4f" % zoom)
                # The outline is drawn through the screen pixels whose middles show the stored
                # corners, within a quarter of a screen pixel: what the statistics count is what
                # the outline encloses on the screen.
                edges = wait_for(lambda: self.drawn_edges(start, end), 30)
                self.assertIsNotNone(edges, "no outline at zoom %.4f" % zoom)
                corners = np.asarray(stored, float) * zoom + placed
                np.testing.assert_allclose(edges, corners.ravel(), atol=0.25,
                                           err_msg="zoom %.4f, button %s: the drawn outline's edges against the "
                                           "stored corners'" % (zoom, button))
                mask = centres_inside(stored, button == ELLIPSE_BUTTON)
                shown = statistics(state, stored[1], seen)
                seen |= texts_of(state)
                self.assertIsNotNone(shown, state.GraphicAnnotationSequence)
                np.testing.assert_allclose(shown, numpy_statistics(mask), atol=0.011,
                                           err_msg="zoom %.4f, button %s" % (zoom, button))
                drawn.append(round(hounsfield()[mask].mean(), 2))
                window = self.add_curve(p, ((start[0] + end[0]) // 2, start[1]))
                # Open over the pane, the curve window would take the next menu's press.
                if len(drawn) < regions_in_all:
                    self.close_curve(p)
        # The curve window's means are the statistics' own, region by region.
        means = self.curve_means(p, window)
        self.assertEqual(len(means), len(drawn), means)
        for mean in drawn:
            self.assertLess(min(abs(np.subtract(means, mean))), 0.006, (means, drawn))
        self.close(p)

    def assert_rendered_at(self, state, window):
        """DCMTK renders the state's image as numpy windows it at the window the pane showed, and
        dciodvfy finds nothing wrong with the state beyond what the CT itself leaves out."""
        written = state.filename
        theirs = self.rendered_by_dcmtk(state).astype(float)
        np.testing.assert_allclose(theirs, windowed(window), atol=1.5, err_msg="window %s" % (window,))
        own = verified_errors(self.file)
        self.assertEqual([line for line in verified_errors(written) if line not in own], [], written)


# Zoom steps of the profile for the zoom table: an odd one beside 160 %, first in the popup.
ODD_ZOOM_STEPS = ('<custom_zoom_seq><custom_zoom index="0" name="160%" zoom="1.60"/>'
                  '<custom_zoom index="1" name="137%" zoom="1.37"/></custom_zoom_seq>')
# Per zoom: the entry of the pane menu's "Zoom Factor" popup that sets it (downs below its first:
# the two steps, the steps dialog, then 50 %, 100 %, 200 % and 300 %; None: fitted as opened),
# and the middle of a freehand outline in image pixels, inside what the pane shows at that zoom
# and clear of the outlines before it and of their texts (about 140 x 130 screen pixels below
# and right of each), where a press would take the text instead.
ZOOM_TABLE = [(CELL_HEIGHT / SIZE, None, (120, 390)),
              (1.0, 4, (400, 100)),
              (1.37, 1, (120, 200)),
              (1.6, 0, (330, 350)),
              (2.0, 5, (250, 170))]


class RoiZoomScreenTest(MoreTools, screen.ScreenCase):
    """The picture and the outlines at the zoom table's zooms, and freehand outlines counted on
    the pixels whose centres lie inside them."""
    OVERLAY = True
    saved_states = measure_screen_test.MeasureScreenTest.saved_states
    save_state = measure_screen_test.MeasureScreenTest.save_state
    picture = RoiPositionScreenTest.picture
    bright = RoiPositionScreenTest.bright
    zoom_from_menu = RoiPositionScreenTest.zoom_from_menu
    stroke = shapes.RegionShapesScreenTest.stroke
    move = shapes.RegionShapesScreenTest.move
    near = staticmethod(shapes.RegionShapesScreenTest.near)

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-roi-zoom-")
        cls.medium, cls.file = make_medium(cls.folder)
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % 89, overlay=True)
        profile = os.path.join(cls.medium, "SYSTEM_PROFILE.xml")
        with open(profile) as f:
            text = f.read()
        with open(profile, "w") as f:
            f.write(text.replace("</viewer_config>", "<_2D>" + ODD_ZOOM_STEPS + "</_2D></viewer_config>", 1))

    def outline_points(self, middle, zoom, origin):
        """A freehand outline round the middle (image pixels) on the screen: an uneven
        heptagon about 30 screen pixels across, a point every few pixels (each further than two
        from the one before), its corners between the image's pixel edges at the zoom."""
        corners = []
        for k in range(7):
            angle = 2 * np.pi * k / 7 + 0.3
            reach = (16 + 5 * (k % 3)) / zoom
            corners.append((middle[0] + reach * np.cos(angle), middle[1] + reach * np.sin(angle)))
        screen_corners = [(int(round(origin[0] + x * zoom)), int(round(origin[1] + y * zoom))) for x, y in corners]
        path = []
        for a, b in zip(screen_corners, screen_corners[1:] + screen_corners[:1]):
            n = max(1, int(max(abs(b[0] - a[0]), abs(b[1] - a[1])) // 5))
            path += [(a[0] + (b[0] - a[0]) * k // n, a[1] + (b[1] - a[1]) * k // n) for k in range(n)]
        return path

    def test_picture_and_outlines_share_one_mapping_at_every_zoom(self):
        p = self.start_and_open_first_row()
        fitted = CELL_HEIGHT / SIZE
        origin = wait_for(lambda: self.picture(fitted), 60)
        self.assertIsNotNone(origin, self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled(), "the screen never stood still after the CT showed")
        left, top, width, height = FIRST_PANE
        # The pane's middle, clear of its corner texts and its scale bar.
        area = (left + 30, top + 70, width - 90, height - 140)
        seen = set()
        for zoom, downs, middle in ZOOM_TABLE:
            if downs is not None:
                centre = (origin[0] + SIZE * previous / 2, origin[1] + SIZE * previous / 2)
                self.zoom_from_menu((FIRST_PANE[0] + 40, FIRST_PANE[1] + 400), downs)
                self.assertTrue(self.wait_settled())
                # Wider than the pane, the picture keeps its centre (to a pixel).
                origin = (centre[0] - SIZE * zoom / 2, centre[1] - SIZE * zoom / 2)
            previous = zoom
            self.keep("roi-zoom-origin-%d" % round(zoom * 100))
            origin = picture_fit.fitted_origin(self.colour_shot(), windowed(WINDOW), zoom, origin, area)
            # A freehand outline drawn there: the state keeps its image points.
            self.choose_more_tool(shapes.FREEHAND_BUTTON, p)
            path = self.outline_points(middle, zoom, origin)
            self.stroke(path)
            self.move((left + 5, top + height - 5))
            self.assertTrue(wait_for(lambda: all(self.near(self.screen_mask(shapes.yellow, False), q)
                                                 for q in path[::4]), 60),
                            "no freehand outline at zoom %.4f" % zoom)
            state = self.save_state(p)
            drawn = min(shapes.polylines(state), key=lambda points: np.abs(points.mean(axis=0) - middle).max())
            # The outlines' origin: the centre of a screen pixel the outline was drawn through
            # less its image point at the zoom, the same for every point the view took from the
            # drag (the pixel shows the image at its centre).
            points = np.asarray(path, float)
            nearest = [points[np.argmin(np.hypot(*(points + 0.5 - (origin + q * zoom)).T))] for q in drawn]
            offsets = np.asarray(nearest) + 0.5 - drawn * zoom
            outlines_origin = np.median(offsets, axis=0)
            exact = np.all(np.abs(offsets - outlines_origin) < 0.01, axis=1)
            self.assertGreater(exact.mean(), 0.8, "zoom %.4f: the outline's points are not the drag's: %s"
                               % (zoom, offsets.tolist()))
            np.testing.assert_allclose(origin, outlines_origin, atol=0.25,
                                       err_msg="zoom %.4f: the picture's origin against the outlines'" % zoom)
            # Its statistics: numpy's over the pixels whose centres lie inside the stored outline.
            mask = shapes.centres_inside_polygon(drawn, (SIZE, SIZE))
            shown = statistics(state, drawn.max(axis=0), seen)
            seen |= texts_of(state)
            self.assertIsNotNone(shown, state.GraphicAnnotationSequence)
            np.testing.assert_allclose(shown, numpy_statistics(mask), atol=0.011, err_msg="zoom %.4f" % zoom)
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
