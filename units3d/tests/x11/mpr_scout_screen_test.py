"""The MPR unit's planes as scout lines on a 2D pane, on screen: the scout lines' study (a coronal
localizer and axial slices in its frame of reference, and axial slices of another one) opened from
its disc, "MPR" chosen on the axial pane, the toolbox's "Cross-link" switch clicked. The
localizer pane shows the axial and sagittal reslice planes as yellow lines where numpy cuts them
with the localizer (the coronal one lies parallel and draws none), the planes the cells show as
scipy resamples the axial slices; a wheel notch in the axial reslice moves its line. The pane of
the other frame of reference shows none of them. The same again on a sagittal localizer, which
the coronal plane cuts, over axial slices of 0.8 \\ 0.6 mm pixels.
PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import sys
import tempfile
import unittest

import numpy as np

HELPERS = sys.argv.pop(1)
sys.path.insert(0, HELPERS)
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "view2d", "tests", "x11"))
import pelidor_screen_test as screens  # noqa: E402
# Both take the helpers' folder from the command line as they load.
sys.argv.insert(1, HELPERS)
import scout_line_screen_test as scouts  # noqa: E402
sys.argv.insert(1, HELPERS)
import volume_units_screen_test as volumes  # noqa: E402
from x11kit import wait_for  # noqa: E402


def yellow(shot):
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g > 200) & (b < 80)


def cut(centre, normal):
    """numpy's cut of a plane with the localizer: its end points (column, row) in the
    localizer's pixel grid, or None when it misses or lies parallel. The image position names
    the first pixel's centre: the grid's edges lie half a pixel (1 mm pixels) before it."""
    centre_of_first, iop = scouts.geometry(1, 1)
    x, y = np.array(iop[:3], float), np.array(iop[3:], float)
    p0 = np.array(centre_of_first) - 0.5 * (x + y)
    n = np.cross(x, y)
    if abs(np.dot(normal, n)) / np.linalg.norm(normal) >= 0.939:
        return None
    size = scouts.SIZE
    corners = [p0, p0 + x * size, p0 + x * size + y * size, p0 + y * size]
    ends = []
    for a, b in zip(corners, corners[1:] + corners[:1]):
        fa, fb = np.dot(normal, a - centre), np.dot(normal, b - centre)
        if fa * fb < 0:
            point = a + (b - a) * fa / (fa - fb)
            ends.append((np.dot(point - p0, x), np.dot(point - p0, y)))
    return sorted(ends) if len(ends) == 2 else None


class MprScoutLineTest(volumes.VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not volumes.shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-mpr-scout-")
        cls.medium, cls.files = scouts.make_medium(cls.folder)
        cls.volume, cls.matrix = volumes.phantom.read_volume(cls.files[2])
        screens.write_profile(cls.medium)
        cls.renders = {}

    def square_image(self, pane):
        """The square image a pane shows, once it is drawn whole."""
        def whole():
            rect = self.shown_image(self.screen_frame(), pane)
            # A line's shadow may reach a pixel past the image's right or lower edge.
            if rect is None or rect[2] < 64 or abs(rect[2] - rect[3]) > 2:
                return None
            return [(rect[0], rect[1], min(rect[2], rect[3]), min(rect[2], rect[3]))]
        found = wait_for(whole, 60)
        self.assertTrue(found, "no whole image in %s" % (pane,))
        return found[0]

    def expected_lines(self, image, planes):
        """The cuts of the planes on the screen, placed as the localizer's image lies."""
        left, top, width, _ = image
        scale = width / scouts.SIZE
        lines = []
        for plane in planes:
            ends = cut(plane["centre"], np.cross(plane["right"], plane["down"]))
            if ends is not None:
                lines.append([(left + u * scale, top + v * scale) for u, v in ends])
        return lines

    def lines_shown(self, image, lines):
        """True when every expected line has yellow pixels along it (within two pixels) and no
        yellow pixel lies away from all of them."""
        left, top, width, height = image
        mask = yellow(self.screen_colour[top:top + height, left:left + width])
        ys, xs = np.nonzero(mask)
        if len(xs) < 50:
            return False
        points = np.stack([xs + left, ys + top], axis=1).astype(float)
        near = np.zeros(len(points), bool)
        for (x0, y0), (x1, y1) in lines:
            a, b = np.array([x0, y0]), np.array([x1, y1])
            t = np.clip(((points - a) @ (b - a)) / max(np.dot(b - a, b - a), 1e-9), 0, 1)
            distance = np.linalg.norm(points - (a + t[:, None] * (b - a)), axis=1)
            close = distance <= 2
            if close.sum() < 0.3 * np.linalg.norm(b - a):
                return False
            near |= close
        return bool(near.mean() > 0.98)

    def assert_reslices_shown(self, cells):
        """The axial, coronal and sagittal cells show the planes they trace, as scipy resamples
        the axial slices: the planes the lines are drawn of are the cells' own."""
        shot = self.shot_when_bright(cells[0])
        self.assertIsNotNone(shot)
        for kind in (0, 1, 2):
            plane = cells[kind][4]
            hu = volumes.map_coordinates(self.volume, self.voxels_of(plane), order=1, mode="constant", cval=-1000.0)
            self.assert_equal_pictures(self.shown(shot, cells[kind]), self.windowed(hu, plane["window"]),
                                       "cell %d" % kind)

    def test_the_localizer_shows_the_mpr_planes_and_the_other_frame_none(self):
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        panes = self.panes(self.screen_frame(False))
        self.assertIsNotNone(self.wait_for_image(panes[0], 1, 1), self.log(p)[-3000:])
        # Cross-linked first: the monitor toolbar that comes with it moves the panes down.
        def linked():
            self.assertTrue(self.wait_settled())
            return screens.np.abs(self.screen_grey[:, -8] < 4).sum() > 400 and \
                self.panes(self.screen_frame(False))[0][1] > panes[0][1] + 10
        self.assertTrue(self.click_until(*scouts.SWITCH, 1, linked), "the cross-link switch brought no toolbar")
        # The panes are read once the frame has laid them out again under the toolbar.
        panes = wait_for(lambda: (lambda found: found if len(found) >= 3 else None)(self.panes(self.screen_frame(False))))
        self.assertTrue(panes, "the panes did not come back under the toolbar")
        image, other = self.square_image(panes[0]), self.square_image(panes[2])
        self.choose(p, panes[1], "MPR")
        self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        cells = self.cells(p, "MPR", 4)
        self.assert_reslices_shown(cells)
        planes = [c[4] for _, c in sorted(cells.items())]
        lines = self.expected_lines(image, planes)
        self.assertGreaterEqual(len(lines), 2)
        shown = wait_for(lambda: self.lines_shown(image, lines), 60)
        self.keep("mpr-scout")
        self.assertTrue(shown, "no MPR planes where numpy cuts them: %s" % lines)
        # A wheel notch in the axial reslice moves the axial plane and its line.
        cells = self.cells(p, "MPR", 4)
        left, top, width, height, _ = cells[0]
        count = len([m for m in volumes.CELL.findall(self.log(p)) if m[0] == "MPR" and m[1] == "0"])
        self.display.tool("xdotool", "mousemove", str(left + width // 3), str(top + height // 3), "sleep", "0.2",
                          "mousemove", str(left + width // 3 + 2), str(top + height // 3), "click", "4")
        self.assertTrue(wait_for(lambda: len([m for m in volumes.CELL.findall(self.log(p))
                                              if m[0] == "MPR" and m[1] == "0"]) > count))
        planes = [c[4] for _, c in sorted(self.cells(p, "MPR", 4).items())]
        moved = self.expected_lines(image, planes)
        self.assertNotEqual(moved, lines)
        shown = wait_for(lambda: self.lines_shown(image, moved), 60)
        self.keep("mpr-scout-moved")
        self.assertTrue(shown, "the axial plane's line did not follow: %s" % moved)
        # The other frame of reference: no yellow over its image.
        left, top, width, height = other
        self.assertEqual(int(yellow(self.screen_colour[top:top + height, left:left + width]).sum()), 0)
        self.close_within(p, 60)


class MprScoutLinesOfNonSquarePixelsTest(MprScoutLineTest):
    """The same on a sagittal localizer, across which the coronal plane draws its line, over
    axial slices of 0.8 mm rows and 0.6 mm columns."""

    @classmethod
    def setUpClass(cls):
        cls.kept = scouts.AXIAL_PIXEL, scouts.LOCALIZER
        scouts.AXIAL_PIXEL, scouts.LOCALIZER = (0.8, 0.6), "sagittal"
        try:
            super().setUpClass()
        except BaseException:
            scouts.AXIAL_PIXEL, scouts.LOCALIZER = cls.kept
            raise

    @classmethod
    def tearDownClass(cls):
        scouts.AXIAL_PIXEL, scouts.LOCALIZER = cls.kept
        super().tearDownClass()


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: mpr_scout_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
