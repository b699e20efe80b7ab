"""Scout lines on screen: a study made at test time of a coronal localizer, 30 axial CT slices in
the localizer's frame of reference and 30 more in another one, opened from its disc. After a
click on the toolbox's "Cross-link" switch, wheel steps in the axial pane move a red line over
the localizer: its end points lie within two pixels of where numpy cuts the slice's plane with
the localizer's, placed by the localizer's fit in its pane. Wheel steps in the pane of the other
frame of reference draw no line. With the localizer a coronal reformat of pixels 1.5 mm high and
0.8 mm wide, fitted and at 67.5 %, 100 %, 167.5 % and 50 % (the pane menu's zoom steps), the
line of each slice stepped to lies on the slice's plane within a quarter of a screen pixel on
average and each within half a screen pixel (lines are drawn on whole pixels), the localizer's
place fitted to its picture. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import ct_medium  # noqa: E402
import dump_writer  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
import picture_fit  # noqa: E402
from x11kit import XDisplay, wait_for  # noqa: E402

SIZE = 256
SLICES = 30
# The axial slices from z = -58 mm in steps of 4 mm; the localizer's top row at z = +127.5.
FIRST_Z = -58.0
STEP_Z = 4.0
LOCALIZER_TOP = 127.5
WINDOW = (40, 400)
STUDY = ct_medium.ROOT_UID + ".81"
FRAMES = {1: STUDY + ".9.1", 2: STUDY + ".9.1", 3: STUDY + ".9.2"}
# The toolbox's cross-link switch, in the header above the tool groups.
SWITCH = (56, 54)
# The Pixel Spacing (row, column) of the axial slices in the localizer's frame of reference,
# which stay centred on the patient's axis, and the localizer's plane ("coronal" or
# "sagittal"), 1 mm a pixel as the other slices.
AXIAL_PIXEL = (1.0, 1.0)
LOCALIZER = "coronal"
# The Pixel Spacing (row, column) of the localizer.
LOCALIZER_PIXEL = (1.0, 1.0)
# The axial slices turned by this many degrees about the patient's front-to-back axis (y): their
# rows run (cos, 0, -sin), and their lines on a coronal localizer fall by tan(TILT) a millimetre
# to the patient's left.
TILT = 0.0


def geometry(series, number):
    """Image position and orientation (patient) of image `number` (from 1) of a series: series 1
    the localizer, 2 and 3 axial slices centred on the patient's axis (the first pixel centre at
    (-127.5, -127.5) with 1 mm pixels)."""
    across = -(SIZE - 1) / 2.0 * LOCALIZER_PIXEL[1]
    if series == 1 and LOCALIZER == "sagittal":
        return (0.0, across, LOCALIZER_TOP), (0, 1, 0, 0, 0, -1)
    if series == 1:
        return (across, 0.0, LOCALIZER_TOP), (1, 0, 0, 0, 0, -1)
    row, column = AXIAL_PIXEL if series == 2 else (1.0, 1.0)
    # Centred on the patient's axis at the slice's height, however turned.
    turn = np.radians(TILT)
    x_axis = np.array([np.cos(turn), 0.0, -np.sin(turn)])
    y_axis = np.array([0.0, 1.0, 0.0])
    centre = np.array([0.0, 0.0, FIRST_Z + STEP_Z * (number - 1)])
    position = centre - (SIZE - 1) / 2.0 * (column * x_axis + row * y_axis)
    orientation = [round(v, 9) + 0.0 for v in np.concatenate([x_axis, y_axis])]
    return tuple(round(v, 6) + 0.0 for v in position), tuple(orientation)


def pixels(series, number):
    """A body-like disc with a bright rod, its grey 10 HU up per slice so that the slices tell apart."""
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    body = ((x - 128) ** 2 + (y - 128) ** 2 < 100 ** 2) * (10.0 * number - 100)
    rod = ((x - 90 - number) ** 2 + (y - 120 - 10 * series) ** 2 < 12 ** 2) * 600.0
    return np.clip(body + rod + 1024 + 20 * np.sin(x / 17.0 + series), 0, 4095).astype("<u2")


def write_image(path, series, number):
    raw = path + ".raw"
    pixels(series, number).tofile(raw)
    position, orientation = geometry(series, number)
    sop = f"{STUDY}.3.{series}.{number}"
    kind = "LOCALIZER" if series == 1 else "AXIAL"
    iop = "\\".join(str(v) for v in orientation)
    spacing = "%g\\%g" % (AXIAL_PIXEL if series == 2 else LOCALIZER_PIXEL if series == 1 else (1.0, 1.0))
    dump = f"""(0002,0002) UI =CTImageStorage
(0002,0003) UI [{sop}]
(0002,0010) UI =LittleEndianExplicit
(0008,0005) CS [ISO_IR 100]
(0008,0008) CS [ORIGINAL\\PRIMARY\\{kind}]
(0008,0016) UI =CTImageStorage
(0008,0018) UI [{sop}]
(0008,0020) DA [20240401]
(0008,0030) TM [101010]
(0008,0050) SH [ACC81]
(0008,0060) CS [CT]
(0008,1030) LO [CT SCOUT]
(0008,103e) LO [SERIES {series}]
(0010,0010) PN [SCOUT^PATIENT]
(0010,0020) LO [SCOUT81]
(0010,0030) DA [19700101]
(0010,0040) CS [O]
(0018,0050) DS [{STEP_Z}]
(0020,000d) UI [{STUDY}.1]
(0020,000e) UI [{STUDY}.2.{series}]
(0020,0010) SH [S81]
(0020,0011) IS [{series}]
(0020,0013) IS [{number}]
(0020,0032) DS [{position[0]}\\{position[1]}\\{position[2]}]
(0020,0037) DS [{iop}]
(0020,0052) UI [{FRAMES[series]}]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US {SIZE}
(0028,0011) US {SIZE}
(0028,0030) DS [{spacing}]
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1050) DS [{WINDOW[0]}]
(0028,1051) DS [{WINDOW[1]}]
(0028,1052) DS [-1024]
(0028,1053) DS [1]
(7fe0,0010) OW ={raw}
"""
    dump_writer.write(path, dump)
    os.remove(raw)


def make_medium(root):
    medium = os.path.join(root, "medium")
    files = {}
    for series, count in ((1, 1), (2, SLICES), (3, SLICES)):
        folder = os.path.join(medium, "DICOM", f"S{series}")
        os.makedirs(folder)
        files[series] = []
        for number in range(1, count + 1):
            path = os.path.join(folder, f"I{number}")
            write_image(path, series, number)
            files[series].append(path)
    names = [os.path.relpath(path, medium) for key in files for path in files[key]]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


def cut(number):
    """numpy's cut of axial slice `number` with the localizer: the two end points (column, row)
    in the localizer's pixel grid, whose edges lie at 0 and SIZE. The image position names the
    centre of the first pixel, (0.5, 0.5) of the grid: the image's edges lie half a pixel before
    it (1 mm pixels)."""
    position, orientation = geometry(2, number)
    q = np.array(position)
    m = np.cross(orientation[:3], orientation[3:])
    centre, ipp = geometry(1, 1)
    row, column = LOCALIZER_PIXEL
    x, y = np.array(ipp[:3], float) * column, np.array(ipp[3:], float) * row
    p0 = np.array(centre) - 0.5 * (x + y)
    corners = [p0, p0 + x * SIZE, p0 + x * SIZE + y * SIZE, p0 + y * SIZE]
    ends = []
    for a, b in zip(corners, corners[1:] + corners[:1]):
        fa, fb = np.dot(m, a - q), np.dot(m, b - q)
        if fa * fb < 0:
            point = a + (b - a) * fa / (fa - fb)
            ends.append((np.dot(point - p0, x) / column ** 2, np.dot(point - p0, y) / row ** 2))
    return sorted(ends)


def red(shot):
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g < 80) & (b < 80)


class ScoutLineScreenTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-scout-")
        cls.medium, cls.files = make_medium(cls.folder)
        screen.write_profile(cls.medium)
        cls.renders = {}

    def wheel(self, pane, button, times=1):
        """Wheel steps over the pane's middle, the pointer brought there and moved on it as a hand
        does (the pane it rests on is the one the viewer follows)."""
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "sleep", "0.2", "mousemove", str(x + 3), str(y + 2),
                          "sleep", "0.2", "click", "--repeat", str(times), "--delay", "60", button)

    def cross_link(self, p):
        """The cross-link switch clicked until the monitor toolbar that comes with the link shows
        (the switch itself has no pressed look); the panes once they stand still again, moved
        down by the toolbar."""
        self.assertTrue(self.click_until(*SWITCH, 1, self.monitor_toolbar_shown),
                        "no monitor toolbar after the cross-link switch: " + self.home.output(p)[-3000:])
        return self.standing_panes()

    def line_on(self, area):
        """The red line's end points (x, y) inside an area of the screen, from the red pixels'
        left- and rightmost columns; None without one."""
        left, top, width, height = area
        mask = red(self.screen_colour[top:top + height, left:left + width])
        ys, xs = np.nonzero(mask)
        if len(xs) < 50:
            return None
        ends = []
        for column in (xs.min(), xs.max()):
            rows = ys[xs == column]
            ends.append((left + column, top + rows.mean()))
        return ends

    def expected_line(self, image, number):
        """The ends of slice `number`'s cut on the screen: the localizer's pixel grid scaled and
        placed as the shown image (`image`: left, top, width, height) lies."""
        left, top, width, _ = image
        scale = width / SIZE
        return [(left + u * scale, top + v * scale) for u, v in cut(number)]

    def assert_line_at(self, pane, image, number):
        expected = self.expected_line(image, number)

        def placed():
            ends = self.line_on(pane)
            if ends is None:
                return None
            # The line is drawn two pixels wide: its middle lies half a pixel above the cut.
            close = all(abs(a[0] - b[0]) <= 2 and abs(a[1] + 0.5 - b[1]) <= 2 for a, b in zip(ends, expected))
            return [ends] if close else None
        found = wait_for(placed, 60)
        self.keep("line-%d" % number)
        self.assertTrue(found, "slice %d: line %s, numpy %s" % (number, self.line_on(pane), expected))

    @staticmethod
    def whole_image(rect):
        """The square image a bounding box shows: the selected cell's outline covers as many rows
        of an image that fills the cell's height at its top as at its bottom."""
        if rect is None or rect[2] <= 64:
            return None
        cut = rect[2] - rect[3]
        if abs(cut) <= 1:
            return rect
        if cut % 2 == 0 and 0 < cut <= 2 * screen.OUTLINE_WIDTH:
            return (rect[0], rect[1] - cut // 2, rect[2], rect[2])
        return None

    def shown_slice(self, pane):
        """The axial slice (from 1) the pane shows, on one look at every slice, else None: a
        look a slice, each given its own wait, ran out at every slice before the one shown."""
        shot = self.screen_frame()
        rect = self.shown_image(shot, pane)
        if rect is None or rect[2] < 16:
            return None
        return next((n for n in range(1, SLICES + 1) if self.mismatch(shot, rect, 2, n) <= screen.TOLERANCE), None)

    def test_wheel_steps_in_the_axial_pane_move_the_line_on_the_localizer(self):
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        panes = self.settled_panes(p)
        localizer, axial, other = panes[0], panes[1], panes[2]
        self.assertIsNotNone(self.wait_for_image(localizer, 1, 1), self.home.output(p)[-3000:])
        self.assertIsNotNone(self.wait_for_image(axial, 2, 1), self.home.output(p)[-3000:])
        self.assertIsNotNone(self.wait_for_image(other, 3, 1), self.home.output(p)[-3000:])
        self.assertIsNone(self.line_on(localizer), "a line before the cross-link")
        panes = self.cross_link(p)
        localizer, axial, other = panes[0], panes[1], panes[2]
        self.wheel(axial, "5")
        found = wait_for(lambda: self.line_on(localizer), 60)
        self.keep("cross-linked")
        self.assertTrue(found, "no scout line after the cross-link switch: " + self.home.output(p)[-3000:])
        image = wait_for(lambda: [r for r in [self.whole_image(self.shown_image(self.screen_frame(), localizer))]
                                  if r is not None])
        self.assertTrue(image, "no whole localizer image")
        image = image[0]
        # Wheel steps in the axial pane: the line follows the slice shown there.
        for steps in (4, 9):
            self.wheel(axial, "5", steps)
            self.wait_settled()
            number = wait_for(lambda: self.shown_slice(axial), 10)
            self.assertIsNotNone(number, "the axial pane shows none of its slices")
            self.assert_line_at(localizer, image, number)
        # Another frame of reference: its slices draw nothing on the localizer.
        self.wheel(other, "5", 3)
        self.wait_settled()
        gone = wait_for(lambda: self.line_on(localizer) is None, 30)
        self.keep("other-frame")
        self.assertTrue(gone, "a line from another frame of reference: %s" % (self.line_on(localizer),))
        self.close(p)


# A coronal reformat as the localizer: its rows 1.5 mm apart, its columns 0.8 mm; and two zoom
# steps of the profile, first in the pane menu's "Zoom Factor" popup (then the steps dialog,
# 50 %, 100 %).
REFORMAT_PIXEL = (1.5, 0.8)
REFORMAT_ZOOMS = ('<custom_zoom_seq><custom_zoom index="0" name="67.5%" zoom="0.675"/>'
                  '<custom_zoom index="1" name="167.5%" zoom="1.675"/></custom_zoom_seq>')


def localizer_picture():
    """The localizer as the pane shows it: numpy's linear DICOM window of its values."""
    hu = pixels(1, 1).astype(float) - 1024
    centre, width = WINDOW
    return np.clip((hu - (centre - 0.5)) / (width - 1) + 0.5, 0, 1) * 255


class ReformatScoutLineTest(ScoutLineScreenTest):
    """The localizer a coronal reformat of pixels 1.5 mm high and 0.8 mm wide, fitted and at
    67.5 %, 100 %, 167.5 % and 50 %: after each few wheel steps in the axial pane the red line lies
    on the plane of the slice shown within a quarter of a screen pixel on average, leaning to no
    side, and each line within half a screen pixel (lines are drawn on whole pixels); the
    localizer's place on the screen fitted to its picture."""
    test_wheel_steps_in_the_axial_pane_move_the_line_on_the_localizer = None

    @classmethod
    def setUpClass(cls):
        global LOCALIZER_PIXEL
        kept = LOCALIZER_PIXEL
        LOCALIZER_PIXEL = REFORMAT_PIXEL
        try:
            super().setUpClass()
        finally:
            LOCALIZER_PIXEL = kept
        profile = os.path.join(cls.medium, "SYSTEM_PROFILE.xml")
        with open(profile) as f:
            text = f.read()
        # Into the 2D settings the profile holds (its display switches), or a section of their own.
        text = text.replace("</_2D>", REFORMAT_ZOOMS + "</_2D>", 1) if "</_2D>" in text else \
            text.replace("</viewer_config>", "<_2D>" + REFORMAT_ZOOMS + "</_2D></viewer_config>", 1)
        with open(profile, "w") as f:
            f.write(text)

    def zoom_from_menu(self, pane, downs):
        """An entry of the pane menu's "Zoom Factor" popup (the 18th entry from the bottom), downs
        below its first."""
        at = (pane[0] + 40, pane[1] + pane[3] - 60)
        before = self.screen_before_menu(*at)
        self.assertTrue(self.click_until(at[0], at[1], 3, lambda: self.menu_opened(self.screen_frame(False), before, *at)))
        self.key(*(["Up"] * 18), "Right", *(["Down"] * downs), "Return")

    def line_middle(self, area):
        """The middle of the red line's pixels on the screen (x, y), a pixel's middle half a
        pixel past its index: a point of the line as drawn; None without one."""
        left, top, width, height = area
        ys, xs = np.nonzero(red(self.screen_colour[top:top + height, left:left + width]))
        if len(xs) < 50:
            return None
        return left + xs.mean() + 0.5, top + ys.mean() + 0.5

    def test_lines_lie_on_the_slices_planes_at_every_zoom(self):
        p = self.open_study()
        self.first_pane_painted(p)
        # The panes are read again on each look: on a loaded machine the first pane shows its
        # picture while the second row's panes are still one with the first's.
        self.pane_showing(p, 1, 2, 1)

        panes = self.cross_link(p)
        localizer, axial = panes[0], panes[1]
        self.wheel(axial, "5")
        self.assertTrue(wait_for(lambda: self.line_on(localizer), 60), "no scout line after the cross-link switch")
        row, column = REFORMAT_PIXEL
        aspect = row / column
        across = -(SIZE - 1) / 2.0 * column

        def whole():
            rect = self.shown_image(self.screen_frame(), localizer)
            return [rect] if rect is not None and rect[2] > 64 and abs(rect[3] / rect[2] / aspect - 1) < 0.03 else None
        found = wait_for(whole, 60)
        self.assertTrue(found, "no whole localizer of %s x %s mm pixels" % REFORMAT_PIXEL)
        rect = found[0]
        zoom = rect[2] / SIZE
        origin = (rect[0], rect[1])
        left, top, width, height = localizer
        area = (left + 20, top + 40, width - 60, height - 80)
        picture = localizer_picture()
        half = (SIZE / 2.0) * np.array([1.0, aspect])
        # The fitted zoom is read off the picture's width, to a pixel in its 256 columns; the
        # menu's zooms are exact.
        for new_zoom, downs in ((zoom, None), (0.675, 0), (1.0, 4), (1.675, 1), (0.5, 3)):
            if downs is not None:
                centre = np.add(origin, half * zoom)
                self.zoom_from_menu(localizer, downs)
                self.assertTrue(self.wait_settled())
                origin = tuple(centre - half * new_zoom)
            zoom = new_zoom
            zx, zy = zoom, zoom * aspect
            origin = picture_fit.fitted_origin(self.colour_shot(), picture, zx, origin, area, zy)
            self.keep("reformat-zoom-%d" % round(zoom * 1000))
            errors = {}
            # A slice a step: the five zooms' twenty-five steps stay within the series' 30 slices.
            for _ in range(5):
                self.wheel(axial, "5")
                self.assertTrue(self.wait_settled())
                middle = self.line_middle(localizer)
                self.assertIsNotNone(middle, "no line at zoom %.3f" % zoom)
                # The image point (u, v) of that point; the first pixel's centre (0.5, 0.5) lies
                # at the localizer's image position: x across, z = LOCALIZER_TOP.
                x = across + ((middle[0] - origin[0]) / zx - 0.5) * column
                z = LOCALIZER_TOP - ((middle[1] - origin[1]) / zy - 0.5) * row
                # The height on the patient's axis of the turned plane through that point.
                z_axis = z + np.tan(np.radians(TILT)) * x
                number = int(round((z_axis - FIRST_Z) / STEP_Z)) + 1
                errors[number] = z_axis - (FIRST_Z + STEP_Z * (number - 1))
            # A screen row in millimetres of the localizer's height; the fit of the picture's
            # place is good to a fiftieth of a row, and a fitted zoom off by a pixel in the
            # picture's width moves a line by up to half a row.
            screen_row = row / zy
            slack = (0.05 if downs is not None else 0.5) * screen_row
            self.assertGreaterEqual(len(errors), 3, "the line stood still at zoom %.3f: %s" % (zoom, errors))
            # A line is drawn between whole pixels: each lies within half a row of its plane (and
            # half a column, across its slope), and the steps' roundings lean to neither side.
            screen_row *= 1.0 + abs(np.tan(np.radians(TILT)))
            self.assertLessEqual(abs(np.mean(list(errors.values()))), 0.25 * screen_row + slack,
                                 "zoom %.3f: the lines lean off their planes (mm) %s" % (zoom, errors))
            for number, error in errors.items():
                self.assertLessEqual(abs(error), 0.5 * screen_row + slack,
                                     "zoom %.3f: slice %d's line %.2f mm off its plane" % (zoom, number, error))
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: scout_line_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
