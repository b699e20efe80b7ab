"""Measurements on the 3D units' views, on screen: a CT series of a bright block in air made at test
time (pydicom, dcmmkdir; 1 mm voxels, the block's value rising 40 HU a slice), opened from the
study list, "VR" and then "MPR" chosen in the first pane's function-unit list, each tool taken
from the toolbox's 3D group and drawn with xdotool.
- The 3D distance dragged over the rendering: both ends stand on the block's front face (numpy's
  first row of the block), the text equals numpy's norm of the stored ends, the line shows in
  its colour with its marked end in magenta. The data keeps the marked end for the reslices: on
  "MPR" every straight cell shows that end's handle at its centre; with the toolbox's pointer a
  drag from the handle on the axial cell moves that end across the slice, at its height, and the
  reslices follow it.
- The 3D curve clicked over the rendering and ended by a right click at its last point: its
  points on the face, its boxes' lengths rising, the last within 2 mm of numpy's length of the
  polyline.
- The freehand region on the axial cell inside the block: the reslice's samples counted read the
  block's value at the plane's depth (between two slices their linear mix, as numpy gives it); an outline above the volume on the
  coronal cell reads "Out of Volume" (none counted); on the rendering the voxels under the outline are the block's.
- The line profile on the axial cell: its dialog opens and the line shows.
- The localizer cursor picked on the coronal cell: the three straight reslices go through the
  picked point (the MPR unit's cells follow the shared point) and the cursor shows on the axial cell.
Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import volume_units_screen_test as units  # noqa: E402  takes the x11 helpers' folder off the command line
import volume_tools_screen_test as tools  # noqa: E402
from volume_units_screen_test import phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

SIZE, SLICES = 64, 25
BLOCK = (slice(4, 21), slice(24, 41), slice(18, 46))  # slices, rows, columns
WINDOW = (700, 1400)
KEY = ("x", 88)
DISTANCE_TOOL, CURVE_TOOL, PROFILE_TOOL, FREEHAND_TOOL = (3, 0), (3, 1), (4, 0), (4, 1)
# The toolbox's pointer, the first button of its first group.
POINTER_TOOL = (30, 186)
DISTANCE = re.compile(r"units3d distance (\d+) " + r"(\S+) " * 6 + r"(\d+) (\S*)")
CURVE = re.compile(r"units3d curve (\d+) (\d+) ([^|]*)\|")
BOXES = re.compile(r"units3d curve boxes (\d+)((?: \S+)*)")
VOXELS = re.compile(r"freehand voxels (\w+) (\d+)(?: (-?\d+) (-?\d+) (\S+) (\S+))?")
PICKED = re.compile(r"units3d localizer MPR (-?\d+) (-?\d+) (\S+) (\S+) (\S+)")


def block_volume():
    """Hounsfield values (slice, row, column): air, and the block at 300 + 40 k on slice k."""
    hu = np.full((SLICES, SIZE, SIZE), -1000.0)
    for k in range(BLOCK[0].start, BLOCK[0].stop):
        hu[k, BLOCK[1], BLOCK[2]] = 300.0 + 40.0 * k
    return hu


ORIGIN = -(SIZE - 1) / 2.0
CYAN = (0, 255, 255)


def z_of(k):
    return -SLICES + 1.0 * k


def make_medium(root):
    medium = os.path.join(root, "medium")
    hu = block_volume()
    names = []
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    for k in range(SLICES):
        path = os.path.join(folder, "I%d" % (k + 1))
        phantom.write_slice(path, hu[k], (ORIGIN, ORIGIN, z_of(k)), k + 1, 1)
        names.append(os.path.relpath(path, medium))
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, hu


def of_colour(shot, colour, spread=0):
    return np.all(np.abs(shot - np.array(colour, dtype=float)) <= spread, axis=2)


def orange(shot):
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 220) & (g > 170) & (g < 230) & (b < 60)


def near(mask, point, reach):
    x, y = point
    return bool(mask[y - reach:y + reach + 1, x - reach:x + reach + 1].any())


class VolumeMeasureScreenTest(units.VolumeScreenCase):
    button_of = tools.VolumeToolsTest.button_of
    use_tool = tools.VolumeToolsTest.use_tool
    pictures = tools.VolumeToolsTest.pictures

    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "xdotool"):
            if not units.shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-measure-3d-")
        kept = phantom.PIXEL, phantom.STEP, phantom.WINDOW
        phantom.PIXEL, phantom.STEP, phantom.WINDOW = 1.0, 1.0, WINDOW
        try:
            cls.medium, cls.hu = make_medium(cls.folder)
        finally:
            phantom.PIXEL, phantom.STEP, phantom.WINDOW = kept
        keys = '<General><ui_map><key_map module_id="SYSTEM" key_code="%d" action_id="45055"/></ui_map></General>'
        screens.write_profile(cls.medium, general=keys % KEY[1])

    # --- what the program traced

    def distances(self, p):
        return [(np.array([float(v) for v in m[1:4]]), np.array([float(v) for v in m[4:7]]), int(m[7]), m[8])
                for m in DISTANCE.findall(self.log(p))]

    def curves(self, p):
        return [np.array([float(v) for v in m[2].split()]).reshape(-1, 3) for m in CURVE.findall(self.log(p))]

    def boxes(self, p):
        """The lengths each curve's boxes show, in millimetres, after each release."""
        return [[float(v[:-2]) for v in m[1].split() if v.endswith("mm")] for m in BOXES.findall(self.log(p))]

    def voxels(self, p, unit):
        return [m[1:] for m in VOXELS.findall(self.log(p)) if m[0] == unit]

    def centres(self, p):
        """The latest centre of each MPR cell kind as the unit traced it."""
        found = {}
        for m in units.CELL.findall(self.log(p)):
            if m[0] == "MPR":
                found[int(m[1])] = (np.array([float(v) for v in m[7:10]]), (int(m[2]), int(m[3]), int(m[4]), int(m[5])))
        return found

    def face_y(self):
        return ORIGIN + BLOCK[1].start

    # --- input

    def drag(self, start, end, steps=6, button="1"):
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "sleep", "0.1", "mousedown", button)
        for k in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * k // steps
            y = start[1] + (end[1] - start[1]) * k // steps
            self.display.tool("xdotool", "mousemove", str(x), str(y), "sleep", "0.05")
        self.display.tool("xdotool", "mouseup", button)

    def click(self, point, button="1"):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "sleep", "0.1", "click", button)

    def outline(self, centre, radius, steps=16):
        """A closed freehand outline round centre, drawn with the left button held."""
        cx, cy = centre
        points = [(int(cx + radius * np.cos(a)), int(cy + radius * np.sin(a)))
                  for a in np.linspace(0, 2 * np.pi, steps + 1)]
        self.display.tool("xdotool", "mousemove", str(points[0][0]), str(points[0][1]), "sleep", "0.1", "mousedown", "1")
        for x, y in points[1:]:
            self.display.tool("xdotool", "mousemove", str(x), str(y), "sleep", "0.05")
        self.display.tool("xdotool", "mouseup", "1")

    def show_unit(self, p, pane, unit):
        self.choose(p, pane, unit)
        if unit == "VR":
            self.assertTrue(wait_for(lambda: any(r == 1 for _, r in self.pictures(p)), 120), self.log(p)[-3000:])
        else:
            self.cells(p, unit, 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())

    # --- the test

    @staticmethod
    def no_image_said(shot, pane):
        """Whether the pane's middle holds the yellow letters of "No image to display."."""
        left, top, width, height = pane
        middle = shot[top + height // 2 - 15:top + height // 2 + 15, left + width // 4:left + 3 * width // 4]
        yellow = (middle[..., 0] > 40) & (middle[..., 0] == middle[..., 1]) & (middle[..., 2] == 0)
        return yellow.sum() > 10

    def first_pane(self, p):
        """The first pane once it shows the series and the other three say they have no image.
        The series' first slice is air, black at the series' window: the pane's picture alone
        does not tell it is shown."""
        # The panes are found again with each look: a loaded machine may still be laying them out
        # when the study opens.
        def shown():
            panes = self.panes(self.screen_frame(False))
            shot = self.colour_shot()
            return panes[0] if len(panes) == 4 and not self.no_image_said(shot, panes[0]) and \
                all(self.no_image_said(shot, other) for other in panes[1:]) else None
        pane = wait_for(shown, 120)
        self.assertTrue(pane, self.log(p)[-3000:])
        return pane

    def test_measurements_on_the_rendering_and_the_reslices(self):
        p = self.open_study()
        pane = self.first_pane(p)
        self.show_unit(p, pane, "VR")
        self.keep("measure-vr")
        # The curve first: the point placed last (the distance's marked end) moves the reslices.
        self.check_curve_on_the_rendering(p, pane)
        end = self.check_distance_on_the_rendering(p, pane)
        self.check_freehand_on_the_rendering(p, pane)
        self.show_unit(p, pane, "MPR")
        self.keep("measure-mpr")
        self.check_distance_on_the_reslices(p, end)
        self.check_distance_end_dragged_on_the_reslices(p, end)
        self.check_profile_on_the_reslices(p)
        self.check_freehand_on_the_reslices(p)
        self.check_localizer_on_the_reslices(p)
        self.close_within(p, 60)

    def check_distance_on_the_rendering(self, p, pane):
        left, top, width, height = pane
        cx, cy = left + width // 2, top + height // 2
        self.use_tool(p, DISTANCE_TOOL, 10216)
        a, b = (cx - 40, cy - 25), (cx + 35, cy + 20)
        before = len(self.distances(p))
        self.drag(a, b)
        stored = wait_for(lambda: self.distances(p)[before:], 30)
        self.assertTrue(stored, self.log(p)[-3000:])
        first, second, marked, text = stored[-1]
        for end in (first, second):
            self.assertLess(abs(end[1] - self.face_y()), 1.5, "an end off the block's face: %s" % end)
        self.assertEqual(marked, 6, "the second end is the marked one")
        self.assertTrue(text.endswith("mm"), text)
        self.assertAlmostEqual(float(text[:-2]), np.linalg.norm(first - second), delta=0.006)
        # The line in the tool's colour 0xFFFF00 (a COLORREF: cyan) and the magenta tick at the
        # marked end.
        shown = wait_for(lambda: (lambda shot: near(of_colour(shot, CYAN), ((a[0] + b[0]) // 2, (a[1] + b[1]) // 2), 3)
                                  and near(of_colour(shot, (255, 0, 255)), b, 10))(self.colour_shot()), 30)
        self.keep("measure-distance-vr")
        self.assertTrue(shown, "no cyan line with a magenta end on the rendering")
        return second

    def check_curve_on_the_rendering(self, p, pane):
        left, top, width, height = pane
        cx, cy = left + width // 2, top + height // 2
        self.use_tool(p, CURVE_TOOL, 10219)
        # Below where the distance goes, out of its reach.
        points = [(cx - 45, cy + 35), (cx - 10, cy + 48), (cx + 40, cy + 32)]
        before = len(self.curves(p))
        for point, following in zip(points, points[1:]):
            # Each click waited for on the picture: the segment that leaves the point for the
            # pointer once it moves on to the next (the point itself has no mark of its own; the
            # pointer's ring stays round the pointer, farther away).
            self.click(point)
            shot = self.colour_shot()
            self.display.tool("xdotool", "mousemove", str(following[0]), str(following[1]))
            self.assertTrue(wait_for(lambda: near(np.abs(self.colour_shot() - shot).sum(axis=2) > 90, point, 6), 30),
                            "no segment from the curve's point %s" % (point,))
        # The right click at the last point ends the curve there.
        self.click(points[-1], "3")

        def ended():
            stored = [c for c in self.curves(p)[before:] if len(c) == 3]
            shown = [b for b in self.boxes(p) if len(b) == 3]
            return (stored[-1], shown[-1]) if stored and shown else None
        curve = wait_for(ended, 30)
        self.keep("measure-curve-vr")
        self.assertTrue(curve, self.log(p)[-3000:])
        stored, lengths = curve
        for point in stored:
            self.assertLess(abs(point[1] - self.face_y()), 1.5, "a point off the block's face: %s" % point)
        # The first box (the first point's) is never drawn; the others rise along the curve.
        self.assertGreater(lengths[2], lengths[1])
        polyline = np.linalg.norm(np.diff(stored, axis=0), axis=1).sum()
        self.assertLess(abs(lengths[2] - polyline), 2.0, "%s against numpy's %.2f" % (lengths, polyline))
        # The last box stands 10 pixels right of and below the last point.
        self.assertTrue(wait_for(lambda: (lambda shot: shot[points[2][1] + 10:points[2][1] + 24,
                                                            points[2][0] + 10:points[2][0] + 50].max() > 200)(self.screenshot(False)), 20),
                        "no box beside the last point")

    def check_freehand_on_the_rendering(self, p, pane):
        left, top, width, height = pane
        cx, cy = left + width // 2, top + height // 2
        self.use_tool(p, FREEHAND_TOOL, 10222)
        before = len(self.voxels(p, "VR"))
        self.outline((cx, cy), 18)
        found = wait_for(lambda: self.voxels(p, "VR")[before:], 60)
        self.keep("measure-freehand-vr")
        self.assertTrue(found, self.log(p)[-3000:])
        count, low, high = int(found[-1][0]), int(found[-1][1]), int(found[-1][2])
        self.assertGreater(count, 0)
        block = {300 + 40 * k for k in range(BLOCK[0].start, BLOCK[0].stop)}
        self.assertIn(low, block)
        self.assertIn(high, block)

    def check_distance_on_the_reslices(self, p, end):
        # The straight reslices went through the marked end: its handle at each cell's centre.
        centres = wait_for(lambda: (lambda c: c if all(k in c and np.linalg.norm(c[k][0] - end) < 0.01 for k in (0, 1, 2))
                                    else None)(self.centres(p)), 60)
        self.assertTrue(centres, "the reslices do not go through the marked end %s: %s" % (end, self.centres(p)))
        white = lambda shot, cell: of_colour(shot, (255, 255, 255))[cell[1] + cell[3] // 2 - 4:cell[1] + cell[3] // 2 + 5,  # noqa: E731
                                                                   cell[0] + cell[2] // 2 - 4:cell[0] + cell[2] // 2 + 5].sum()
        handles = wait_for(lambda: all(white(self.colour_shot(), centres[k][1]) >= 12 for k in (0, 1, 2)), 30)
        self.keep("measure-distance-mpr")
        self.assertTrue(handles, "no handle at the cells' centres")

    def check_distance_end_dragged_on_the_reslices(self, p, end):
        """With the toolbox's pointer the mouse over the marked end's handle on the axial cell
        marks that end; a drag moves it across the cell at the slice's depth: the stored end
        follows the mouse by the cell's millimetres per pixel, the other end stays."""
        centres = self.centres(p)
        axial = centres[0][1]
        plane = self.cells(p, "MPR", 4)[0][4]
        mm = plane["mm"] * plane["size"][0] / axial[2]
        handle = (axial[0] + axial[2] // 2, axial[1] + axial[3] // 2)
        self.choose_tool(POINTER_TOOL)
        before = self.distances(p)[-1]
        self.display.tool("xdotool", "mousemove", str(handle[0] + 3), str(handle[1] + 2), "sleep", "0.2",
                          "mousemove", str(handle[0] + 1), str(handle[1] + 1))
        self.keep("measure-distance-mpr-hover")
        count = len(self.distances(p))
        self.drag((handle[0] + 1, handle[1] + 1), (handle[0] + 21, handle[1] - 14), steps=8)
        moved = wait_for(lambda: [d for d in self.distances(p)[count:] if np.linalg.norm(d[1] - end) > 1.0], 30)
        self.keep("measure-distance-mpr-dragged")
        self.assertTrue(moved, "the dragged end stored no move\n" + self.log(p)[-3000:])
        first, second, marked, text = moved[-1]
        np.testing.assert_allclose(first, before[0], atol=0.01, err_msg="the other end moved")
        # The end goes where the button came up, 21 pixels right of and 14 above the handle at
        # the cell's centre, at the slice's height.
        expected = end + np.array(plane["right"]) * 21 * mm - np.array(plane["down"]) * 14 * mm
        np.testing.assert_allclose(second, expected, atol=1.5 * mm, err_msg="the moved end")
        self.assertAlmostEqual(second[2], end[2], delta=0.01)
        self.assertAlmostEqual(float(text[:-2]), np.linalg.norm(first - second), delta=0.006)
        # The reslices follow the moved end, the marked one.
        followed = wait_for(lambda: (lambda c: all(k in c and np.linalg.norm(c[k][0] - second) < 0.01 for k in (0, 1, 2)))
                            (self.centres(p)), 30)
        self.assertTrue(followed, "the reslices did not follow the moved end %s: %s" % (second, self.centres(p)))

    def slice_of(self, z):
        return int(round(z - z_of(0)))

    def check_freehand_on_the_reslices(self, p):
        self.use_tool(p, FREEHAND_TOOL, 10222)
        centres = self.centres(p)
        centre, axial = centres[0]
        k = self.slice_of(centre[2])
        self.assertTrue(BLOCK[0].start <= k < BLOCK[0].stop, "the axial slice %d misses the block" % k)
        # The block's middle column and row on the axial cell.
        cell_mm = self.cells(p, "MPR", 4)[0][4]["mm"] * self.cells(p, "MPR", 4)[0][4]["size"][0] / axial[2]
        middle = np.array([ORIGIN + (BLOCK[2].start + BLOCK[2].stop - 1) / 2.0, ORIGIN + (BLOCK[1].start + BLOCK[1].stop - 1) / 2.0])
        x = int(axial[0] + axial[2] / 2.0 + (middle[0] - centre[0]) / cell_mm)
        y = int(axial[1] + axial[3] / 2.0 + (middle[1] - centre[1]) / cell_mm)
        before = len(self.voxels(p, "MPR"))
        self.outline((x, y), 15)
        found = wait_for(lambda: self.voxels(p, "MPR")[before:], 60)
        self.keep("measure-freehand-mpr")
        self.assertTrue(found, self.log(p)[-3000:])
        count, low, high, mean = int(found[-1][0]), int(found[-1][1]), int(found[-1][2]), float(found[-1][3])
        # The reslice's samples at the plane's depth: between two of the block's slices, their
        # values mixed as far as the plane lies from each (the block rises 40 HU a slice), each
        # sample rounded to a whole value.
        depth = centre[2] - z_of(0)
        self.assertTrue(BLOCK[0].start <= np.floor(depth) and np.ceil(depth) < BLOCK[0].stop, depth)
        value = 300.0 + 40.0 * depth
        self.assertGreater(count, 0)
        self.assertEqual(low, high, "the block's samples differ on one plane")
        self.assertLessEqual(abs(low - value), 0.5 + 1e-6, "%d for %.3f" % (low, value))
        self.assertAlmostEqual(mean, low, places=3)
        # Above the volume on the coronal cell (25 mm of the volume's height across a cell fitted
        # to its 64 mm width): none counted.
        coronal = centres[1][1]
        before = len(self.voxels(p, "MPR"))
        self.outline((coronal[0] + coronal[2] // 2, coronal[1] + 22), 12)
        found = wait_for(lambda: self.voxels(p, "MPR")[before:], 60)
        self.assertTrue(found, self.log(p)[-3000:])
        self.assertEqual(int(found[-1][0]), 0, "voxels counted beside the volume")

    def check_profile_on_the_reslices(self, p):
        self.use_tool(p, PROFILE_TOOL, 10227)
        axial = self.centres(p)[0][1]
        y = axial[1] + axial[3] // 2 + 40
        start, end = (axial[0] + 30, y), (axial[0] + axial[2] - 30, y)
        self.drag(start, end)
        dialog = wait_for(lambda: self.display.windows("^Profile$", p.pid, visible_only=True), 60)
        self.keep("measure-profile-mpr")
        self.assertTrue(dialog, "no profile dialog\n" + self.log(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0], "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Profile$", p.pid, visible_only=True), 30))
        drawn = wait_for(lambda: near(of_colour(self.colour_shot(), (255, 255, 0), 80), ((start[0] + end[0]) // 2, y), 2), 30)
        self.assertTrue(drawn, "no profile line on the axial cell")

    def check_localizer_on_the_reslices(self, p):
        coronal = self.centres(p)[1][1]
        point = (coronal[0] + coronal[2] // 2 - 25, coronal[1] + coronal[3] // 2 + 15)
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "sleep", "0.2", "key", KEY[0])
        self.assertTrue(wait_for(lambda: "Action3DCursor Start" in self.log(p), 30), self.log(p)[-3000:])
        self.click(point)
        picked = wait_for(lambda: PICKED.findall(self.log(p)), 30)
        self.assertTrue(picked, self.log(p)[-3000:])
        target = np.array([float(v) for v in picked[-1][2:]])
        followed = wait_for(lambda: (lambda c: c if all(k in c and np.linalg.norm(c[k][0] - target) < 0.01 for k in (0, 1, 2))
                                     else None)(self.centres(p)), 30)
        self.assertTrue(followed, "the reslices do not follow the picked point %s: %s" % (target, self.centres(p)))
        # The cursor's short axes round the point, now the axial cell's centre.
        axial = followed[0][1]
        middle = (axial[0] + axial[2] // 2, axial[1] + axial[3] // 2)
        drawn = wait_for(lambda: near(orange(self.colour_shot()), middle, 12), 30)
        self.keep("measure-localizer-mpr")
        self.assertTrue(drawn, "no cursor on the axial cell")


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_measure_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
