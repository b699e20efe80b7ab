"""The 3D units on screen: a CT series made at test time (pydicom, JPEG lossless by dcmcjpeg, a
DICOMDIR by dcmmkdir) opened from the study list, then "MPR", "MIP" and "VR" chosen in the first
pane's function-unit list as a user does. The reslices equal scipy's trilinear resampling of the
files stacked by Image Position Patient, and the MIP numpy's maximum along the viewing axis,
both at window 40/400 within two grey levels at 99 % of the pixels, with the patient's left on
the screen's right and the head up; the rendering shows the spine and the marker rod shaded and
keeps new pictures coming through three drags of 300 random moves, each refined once the mouse lets
go; Alt+F4 straight after the last ends the program within 5 s.
Series that make no volume get a reason in the pane, and the pane shows their images again as
2D. Skips when Xvfb, xdotool or DCMTK are missing."""
import atexit
import os
import re
import shutil
import sys
import tempfile
import unittest

import numpy as np
from scipy.ndimage import map_coordinates

sys.path.insert(0, sys.argv.pop(1))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pelidor_screen_test as screens  # noqa: E402
import volume_phantom as phantom  # noqa: E402
from x11kit import pace, wait_for  # noqa: E402

CELL = re.compile(r"units3d cell (\w+) (\d+) (-?\d+) (-?\d+) (\d+) (\d+) (\S+) " + r"(\S+) " * 9 + r"(\d+) (\d+) (\S+) (\S+)")
PICTURE = re.compile(r"units3d picture (\d+) (\d+)")
UNITS = re.compile(r"Function-unit list of pane 0:((?: \w+)+)")
REASON = re.compile(r"units3d reason (.+)")
# The pane bar is 24 pixels high; its list drops below it in entries of 16 pixels.
BAR = 24
ENTRY = 16
# The dropped list's background of the entry chosen.
LIST_SELECTION = (48, 140, 198)


# The phantom's media made in this run, by what makes them differ, for the later classes of a
# module that open the same series (each class writes its own settings into the medium); removed
# when the run ends.
MEDIA = {}


@atexit.register
def remove_media():
    for kept in MEDIA.values():
        shutil.rmtree(kept[0], ignore_errors=True)


# The phantom's body in half as many pixels across, each twice as wide: for the checks that need
# the body, not its fine grain (their pictures are numpy's or the program's own of the same
# files), at a quarter of the loading and about half of each projection's work along the rays.
HALF_SIZE = dict(SIZE=phantom.SIZE // 2, PIXEL=2 * phantom.PIXEL)


class VolumeScreenCase(screens.ScreenCase):
    BAD = None
    # The phantom's settings this case's series is made with (volume_phantom's names), where
    # they differ from the module's.
    PHANTOM = {}

    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpeg", "dcmdjpeg", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay(screens=cls.SCREENS)
        kept = {name: getattr(phantom, name) for name in cls.PHANTOM}
        for name, value in cls.PHANTOM.items():
            setattr(phantom, name, value)
        try:
            key = (cls.BAD, phantom.SIZE, phantom.SLICES, phantom.PIXEL, phantom.STEP, phantom.WINDOW,
                   phantom.ROW_PIXEL)
            if key not in MEDIA:
                folder = tempfile.mkdtemp(prefix="pelidor-volume-")
                medium, slices = phantom.make_medium(folder, cls.BAD)
                MEDIA[key] = (folder, medium, slices) + (phantom.read_volume(slices) if cls.BAD is None else (None, None))
        finally:
            for name, value in kept.items():
                setattr(phantom, name, value)
        cls.folder, cls.medium, cls.slices, cls.volume, cls.matrix = MEDIA[key]
        screens.write_profile(cls.medium)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        if not any(cls.folder == kept[0] for kept in MEDIA.values()):
            shutil.rmtree(cls.folder, ignore_errors=True)

    def log(self, p):
        return self.home.output(p)

    def open_pane(self):
        """The study opened and its first pane found, showing its first image as 2D."""
        p = self.open_study()

        # The viewer paints once the open is over: until then the screen may still hold the
        # list's pixels where the pane goes, and a click would reach a window being placed. The
        # phantom's body stands centred in its pane.
        def drawn():
            found = self.panes(self.screen_frame(False))
            box = self.shown_image(self.screen_frame(), found[0]) if found else None
            if box is None:
                return None
            pane = found[0]
            off = (box[0] + box[2] / 2.0 - pane[0] - pane[2] / 2.0, box[1] + box[3] / 2.0 - pane[1] - pane[3] / 2.0)
            return pane if max(abs(off[0]), abs(off[1])) <= 4 and box[2] < pane[2] - 8 else None
        pane = wait_for(drawn)
        self.assertTrue(pane, self.log(p)[-3000:])
        return p, pane

    def choose(self, p, pane, unit):
        """The unit chosen in the pane's list: the list dropped by a click on it and the unit's
        entry clicked."""
        listed = wait_for(lambda: UNITS.findall(self.log(p)))
        self.assertTrue(listed, self.log(p)[-3000:])
        names = listed[-1].split()
        self.assertIn(unit, names)
        x = pane[0] + 40
        self.display.tool("xdotool", "mousemove", str(x), str(pane[1] - BAR // 2), "click", "1")
        # The last two entries' background, right of their names, is white once the list drops,
        # or the selection's blue for the unit shown (the last, after "Colon").
        bottom = pane[1] + 8 + ENTRY * (len(names) - 1)

        def dropped_face():
            shot = self.screen_colour
            faces = [shot[y, pane[0] + 60] for y in (bottom - ENTRY, bottom)]
            white = [bool(np.all(f > 200)) for f in faces]
            chosen = [bool(np.all(np.abs(f - np.array(LIST_SELECTION)) <= 12)) for f in faces]
            return any(white) and all(w or c for w, c in zip(white, chosen))
        dropped = wait_for(dropped_face, 10)
        if not dropped and os.environ.get("PELIDOR_KEEP_SHOTS"):
            from PIL import Image
            Image.fromarray(self.display.root_pixels()).save(os.path.join(os.environ["PELIDOR_KEEP_SHOTS"], "list.png"))
        self.assertTrue(dropped, "the unit list did not drop at %s" % (pane,))
        y = pane[1] + 8 + ENTRY * names.index(unit)
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        # The list is taken off at once, but the screen shows it until the pane is drawn again,
        # a while on a loaded machine that makes the unit's first pictures: what is read of the
        # pane comes once the list's white face has gone from it (a lit wall of the fly-through is
        # bright, never the list's pure white over most of the face).
        face = (slice(pane[1] + 4, bottom), slice(pane[0] + 4, pane[0] + 60))
        self.assertTrue(wait_for(lambda: (self.screen_grey[face] > 250).mean() < 0.5, 60),
                        "the unit list stayed on the screen at %s" % (pane,))

    def cells(self, p, unit, count):
        """The latest placement of each of the unit's cells as it traced them, once all are
        there: kind -> (left, top, width, height, plane)."""
        def placed():
            found = {}
            for m in CELL.findall(self.log(p)):
                if m[0] == unit:
                    v = [float(x) for x in m[6:16]]
                    plane = dict(mm=v[0], centre=np.array(v[1:4]), right=np.array(v[4:7]), down=np.array(v[7:10]),
                                 size=(int(m[16]), int(m[17])), window=(float(m[18]), float(m[19])))
                    found[int(m[1])] = (int(m[2]), int(m[3]), int(m[4]), int(m[5]), plane)
            return found if len(found) >= count else None
        found = wait_for(placed, 120)
        self.assertTrue(found, self.log(p)[-3000:])
        return found

    def voxels_of(self, plane):
        """The voxel positions (slice, row, column) of the picture's pixels."""
        w, h = plane["size"]
        v, u = np.mgrid[0:h, 0:w].astype(float)
        a = (u - w / 2.0 + 0.5) * plane["mm"]
        b = (v - h / 2.0 + 0.5) * plane["mm"]
        points = plane["centre"][:, None, None] + plane["right"][:, None, None] * a + plane["down"][:, None, None] * b
        inverse = np.linalg.inv(self.matrix)
        homogeneous = np.concatenate([points, np.ones((1, h, w))])
        ijk = np.tensordot(inverse, homogeneous, axes=1)[:3]
        return np.array([ijk[2], ijk[1], ijk[0]])

    @staticmethod
    def windowed(hu, window=phantom.WINDOW):
        low = window[0] - window[1] / 2.0
        return np.floor(np.clip((hu - low) / window[1] * 255.0, 0, 255))

    def shot_when_bright(self, cell):
        """The screenshot once the cell shows bone (its picture drawn), else None."""
        def bright():
            shot = self.screenshot()
            return (shot,) if self.shown(shot, cell).max() > 200 else None
        found = wait_for(bright)
        return found[0] if found else None

    @staticmethod
    def preset_row(shape, pane):
        """Where the orientation preset row of VR and MIP stands on the screen: six 16-pixel
        buttons one apart, centred along the bottom of the view (with a pixel to spare)."""
        left, top, width, height = pane[:4]
        row = np.zeros(shape[:2], dtype=bool)
        row[top + height - 24:top + height - 3, left + width // 2 - 52:left + width // 2 + 54] = True
        return row

    def shown(self, shot, cell):
        left, top, width, height, _ = cell
        return shot[top:top + height, left:left + width]

    @staticmethod
    def text_corners(height, width):
        """Where a cell's patient texts may stand in the unit's plain layout: the first four rows
        of its top corners and the top two of the nine stacked in its bottom-left corner, each
        row at most the font height of the cell's width (size 16) plus 6, a third of the width
        across."""
        n = int(width / 40.0 + 1.0)
        line = min(n, int((n - 1) * 16 / 15.0)) + 6
        corners = np.zeros((height, width), bool)
        third = width // 3
        corners[:4 + 4 * line, :third] = corners[:4 + 4 * line, width - third:] = True
        corners[max(0, height - 4 - 9 * line):max(0, height - 4 - 7 * line) + 2, :third] = True
        return corners

    @staticmethod
    def overlay_regions(height, width):
        """Where a cell's 3D overlays may stand: the view texts' five lines in the bottom-left
        corner (the render progress among them), the scale bar along the right edge with its
        length below it, and the orientation cube with its letters in the bottom-right corner."""
        regions = np.zeros((height, width), bool)
        regions[max(0, height - 125):, :min(width, 160)] = True
        regions[:, max(0, width - 14):] = True
        regions[height // 2:, max(0, width - 115):] = True
        return regions

    def difference(self, shown, expected):
        """The 99th percentile of the difference, none counted in the text corners and where the
        overlays stand."""
        differ = np.abs(shown - expected)
        differ[self.text_corners(*shown.shape[:2])] = 0
        differ[self.overlay_regions(*shown.shape[:2])] = 0
        return np.percentile(differ, 99)

    def assert_equal_pictures(self, shown, expected, what):
        self.assertLessEqual(self.difference(shown, expected), 2, "%s: 99th percentile of the difference" % what)

    def close_within(self, p, seconds):
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertTrue(self.display.answer("^Information$", p.pid), self.log(p)[-3000:])
        self.assertEqual(p.wait(timeout=seconds), 0, self.log(p)[-6000:])

    def drag(self, rng, pane, pictures, moves=300):
        """A left drag of random moves over the pane, 10 ms apart as a mouse reports them, ten
        to an xdotool run (a run of its own per move took most of the test on a loaded machine);
        the moves after which no new picture came within a second (looked for every tenth
        move)."""
        left, top, width, height = pane
        x, y = left + width // 2, top + height // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        last = pictures()[-1][0]
        stalls = []
        chain = []
        for move in range(moves):
            x = int(np.clip(x + rng.integers(-12, 13), left + 10, left + width - 10))
            y = int(np.clip(y + rng.integers(-12, 13), top + 10, top + height - 10))
            chain += ["mousemove", str(x), str(y), "sleep", "0.01"]
            if move % 10 == 9:
                self.display.tool("xdotool", *chain)
                chain = []
                if not pace(lambda: pictures()[-1][0] > last, 1.0):
                    stalls.append(move)
                last = pictures()[-1][0]
        if chain:
            self.display.tool("xdotool", *chain)
        self.display.tool("xdotool", "mouseup", "1")
        return stalls


class VolumeUnitsTest(VolumeScreenCase):
    def test_mpr_mip_and_vr_chosen_in_turn_in_one_pane(self):
        """One start: the units chosen one after the other in the first pane, as a user does."""
        p, pane = self.open_pane()
        self.check_mpr_reslices_equal_scipys_with_the_left_on_the_right_and_the_head_up(p, pane)
        self.check_mip_equals_numpys_maximum_along_the_view_axis(p, pane)
        self.check_vr_renders_shaded_bone_and_keeps_pictures_coming_through_a_drag(p, pane)

    def check_mpr_reslices_equal_scipys_with_the_left_on_the_right_and_the_head_up(self, p, pane):
        self.choose(p, pane, "MPR")
        self.cells(p, "MPR", 4)
        # The loading message lies over the cells until it closes by itself; the cells are read
        # once the screen has settled, as a loaded machine may place them again meanwhile.
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        cells = self.cells(p, "MPR", 4)
        axes = {0: ((1, 0, 0), (0, 1, 0)), 1: ((1, 0, 0), (0, 0, -1)), 2: ((0, 1, 0), (0, 0, -1))}
        # The reslices are grey; the scout lines over them are coloured and left out.
        shot = self.shot_when_bright(cells[0])
        self.assertIsNotNone(shot, self.log(p)[-3000:])
        names = {0: "axial", 1: "coronal", 2: "sagittal"}
        for kind, (right, down) in axes.items():
            plane = cells[kind][4]
            # The radiologist's view: the axial from the feet, the coronal from the front, the
            # sagittal from the patient's left; the patient's left (+x) on the screen's right.
            np.testing.assert_allclose(plane["right"], right, atol=1e-6, err_msg=names[kind])
            np.testing.assert_allclose(plane["down"], down, atol=1e-6, err_msg=names[kind])
            hu = map_coordinates(self.volume, self.voxels_of(plane), order=1, mode="constant", cval=-1000.0)
            expected = self.windowed(hu)
            self.assert_equal_pictures(self.shown(shot, cells[kind]), expected, names[kind])
        # The rod lies on the patient's left in the head half: right in the axial, top right in
        # the coronal.
        for kind, half in ((0, "right"), (1, "top right")):
            picture = self.shown(shot, cells[kind])
            rows, columns = np.nonzero((picture >= 254) & ~self.overlay_regions(*picture.shape))
            rod = columns > picture.shape[1] * 0.62
            self.assertTrue(rod.any(), names[kind])
            if half == "top right":
                self.assertLess(rows[rod].max(), picture.shape[0] * 0.5, "the rod below the middle: head down")
        # A wheel notch in the axial cell moves its plane by one slice (2 mm) and the coronal's
        # scout line with it; the new reslice equals scipy's again.
        before = len([m for m in CELL.findall(self.log(p)) if m[0] == "MPR" and m[1] == "0"])
        left, top, width, height, plane = cells[0]
        self.display.tool("xdotool", "mousemove", str(left + width // 3), str(top + height // 3), "click", "4")
        moved = wait_for(lambda: [m for m in CELL.findall(self.log(p)) if m[0] == "MPR" and m[1] == "0"][before:])
        self.assertTrue(moved, "the wheel moved no plane")
        plane = self.cells(p, "MPR", 4)[0][4]
        self.assertAlmostEqual(abs(plane["centre"][2] - cells[0][4]["centre"][2]), phantom.STEP, places=6)
        expected = self.windowed(map_coordinates(self.volume, self.voxels_of(plane), order=1, mode="constant",
                                                 cval=-1000.0))
        found = wait_for(lambda: self.difference(self.shown(self.screenshot(), cells[0]), expected) <= 2)
        self.assertTrue(found, "the moved axial reslice")

    def check_mip_equals_numpys_maximum_along_the_view_axis(self, p, pane):
        self.choose(p, pane, "MIP")
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        cell = self.cells(p, "MIP", 1)[4]
        plane = cell[4]
        # Seen from the front: the maximum along the patient's front-to-back axis (the rows).
        np.testing.assert_allclose(np.cross(plane["right"], plane["down"]), (0, 1, 0), atol=1e-6)
        maximum = self.volume.max(axis=1)
        zyx = self.voxels_of(plane)
        hu = map_coordinates(maximum, zyx[[0, 2]], order=1, mode="constant", cval=-1000.0)
        expected = self.windowed(hu)
        shot = self.shot_when_bright(cell)
        self.assertIsNotNone(shot)
        self.assert_equal_pictures(self.shown(shot, cell), expected, "MIP")

    def check_vr_renders_shaded_bone_and_keeps_pictures_coming_through_a_drag(self, p, pane):
        # The pictures the rendering traced since it was chosen (the units before trace their own).
        mark = len(self.log(p))
        self.choose(p, pane, "VR")

        def pictures():
            return [(int(n), int(r)) for n, r in PICTURE.findall(self.log(p)[mark:])]
        self.assertTrue(wait_for(lambda: any(r == 1 for _, r in pictures()), 120), self.log(p)[-3000:])
        # The loading message lies over the pane until it closes by itself.
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        shot = self.wait_settled() and self.screenshot(False)
        left, top, width, height = pane
        picture = shot[top:top + height, left:left + width]
        bone = (picture > 40) & ~self.overlay_regions(height, width)
        self.assertGreater(bone.sum(), 500, "no bone rendered")
        self.keep("vr")
        ys, xs = np.nonzero(bone)
        # Seen from the front with the head up: the rod (patient's left, head half) right of the
        # spine and above the spine's middle.
        rod = xs > np.median(xs) + 0.08 * width
        self.assertTrue(rod.any(), "no rod on the screen's right")
        self.assertLess(ys[rod].mean(), ys[~rod].mean(), "the rod below the spine's middle: head down")
        # Shaded, not flat: the bone's greys spread.
        greys = picture[bone]
        self.assertGreater(np.percentile(greys, 95) - np.percentile(greys, 5), 20, "a flat rendering")

        # Three drags of 300 random moves, each ending in its refined picture; the program is
        # closed straight after the last, while that picture may still be rendering.
        rng = np.random.default_rng(11)
        for drag in range(3):
            stalls = self.drag(rng, pane, pictures)
            self.assertEqual(stalls, [], "drag %d: no new picture for a second after these moves" % drag)
            if drag < 2:
                self.assertTrue(wait_for(lambda: pictures()[-1][1] == 1, 10),
                                "drag %d: no refined picture after the mouse let go" % drag)
        self.keep("vr-dragged")
        self.close_within(p, 5)


# Each series that makes no volume and the words the unit gives for it.
BAD_SERIES = {
    "one image": "one image",
    "uneven spacing": "not evenly spaced",
    "gantry tilt": "gantry tilt",
    "mixed orientations": "different orientations",
    "missing slices": "missing",
}


class BadSeriesTest(VolumeScreenCase):
    """Each series that makes no volume in a study of its own, the studies opened from the study
    list in turn in one start."""
    BAD = tuple(BAD_SERIES)

    def open_row_again(self, p, row):
        """Alt+V shows the study list again and its row (from 0) is opened; the study's open
        traced."""
        opened = self.log(p).count("Open study End")
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.screen_grey[400, 730] > 200), self.log(p)[-3000:])
        # The rows' height is read once, while the first row is the selected one: the grid lines
        # round a selected row further down do not all show.
        if self.height is None:
            self.height = wait_for(lambda: self.row_height(self.screenshot(False)))
            self.assertTrue(self.height, "the study list's rows")
        self.open_row(p, 110 + row * self.height)
        self.assertTrue(wait_for(lambda: self.log(p).count("Open study End") > opened), self.log(p)[-3000:])

    def test_the_unit_says_why_and_the_pane_shows_the_images_again(self):
        p, pane = self.open_pane()
        self.height = None
        for row, kind in enumerate(self.BAD):
            if row:
                self.open_row_again(p, row)
                self.assertTrue(wait_for(lambda: self.shown_image(self.screen_frame(), pane)), self.log(p)[-3000:])
            mark = len(self.log(p))
            self.choose(p, pane, "MPR")
            said = wait_for(lambda: REASON.findall(self.log(p)[mark:]))
            self.assertTrue(said, "%s: %s" % (kind, self.log(p)[-3000:]))
            self.assertIn(BAD_SERIES[kind], said[-1], kind)
            # The reason's words are drawn in the pane, white on black.
            self.assertTrue(wait_for(lambda: (self.screen_grey[pane[1]:pane[1] + pane[3],
                                                                     pane[0]:pane[0] + pane[2]] > 200).sum() > 50), kind)
            self.choose(p, pane, "2D")
            self.assertTrue(wait_for(lambda: self.shown_image(self.screen_frame(), pane)), self.log(p)[-3000:])
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_units_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
