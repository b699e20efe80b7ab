"""The volume of interest on screen: the CT series of the units' test, "MIP" chosen in the first
pane's function-unit list, the VOI switched on with the toolbox's "VOI" button: its outline shows
in the VOI colour and the operation row over the picture. The wheel moves the slab, "Thickness"
clicked on the row turns green and a drag thickens the slab; after each step the projection
equals numpy's maximum over exactly the voxels between the planes the unit traces (patient
millimetres, voxel positions from the files' Image Position Patient), within two grey levels at
99 % of the pixels. The spine lies outside the first slab, so a projection that ignored it would
show it. Ctrl+Up and Ctrl+Down step the slab as a notch does; a right click on the row opens
"VOI Properties", whose thickness parts the planes; "Center" and a double click put the
rotation centre under the mouse; the preset row's "L" shows the patient from the left. Skips
when Xvfb, xdotool or DCMTK are missing. Ctrl+B shows the batch bar over the projection and
"Make" files seven projections into the capture set: image i of the slab i + 1 intervals along
the view, each numpy's maximum over its slab; the progress box goes by itself and the slab is
back at its start. A rotating batch chosen in the bar turns image i by i angle steps about the
screen's vertical axis; a drag up the scout view widens the step a degree per two pixels; each
of its images carries its compass scout with the marker at its own angle. The bar's type box
names the chosen type, and the VOI's outline stays while the batch is set up. On VR the same
Ctrl+B and "Make" file seven renderings, each made for its slab before it is filed."""
import os
import re
import sys
import unittest

import numpy as np
from scipy.ndimage import map_coordinates

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from volume_units_screen_test import CELL, HALF_SIZE, VolumeScreenCase, screens  # noqa: E402
import volume_tools_screen_test as tools  # noqa: E402
from x11kit import wait_for  # noqa: E402

VOI = re.compile(r"units3d voi (\d) " + r"(\S+) " * 7 + r"(\S+)")
SWITCH = re.compile(r"units3d voi switch MIP (\d)")
# The slabs the projection was clipped to and the batch images filed, in the order traced.
SLAB_OR_IMAGE = re.compile(r"units3d voi (\d) ((?:\S+ ){7}\S+)|units3d batch image (\d+) (\d)")
BATCH_PLANES = re.compile(r"units3d batch planes (\d+)" + r" (\S+)" * 8)
CAPTURE_FILE = re.compile(r"(/[^\s()]*/captures[^\s()/]*/[^\s()]+\.DCM)")
# The camera of each refined rendering: position, direction, up.
CAMERA = re.compile(r"units3d camera VR" + r" (\S+)" * 9)
VOI_TOOL = (2, 1)
# The VOI's line colour, RGB(100, 100, 255), and the row's selected green.
LINE = (100, 100, 255)
GREEN = (0x62, 0xC6, 0x62)
# The batch scout view's frame and its fan of batch directions.
SCOUT_FRAME = (0, 0, 255)
FAN = (248, 248, 17)
# A scout image's compass and its image's marker.
COMPASS = (237, 138, 17)
MARKER = (10, 245, 245)
# The rotation centre's fill.
CENTRE = (100, 100, 200)
# The operation row: four 50 x 16 buttons one pixel apart, starting 100 pixels left of the
# middle, 5 from the top; the orientation row below it.
ROWS = 5 + 16 + 5 + 16 + 2


class VolumeVOITest(VolumeScreenCase):
    PHANTOM = HALF_SIZE
    places = {}
    button_of = tools.VolumeToolsTest.button_of
    use_tool = tools.VolumeToolsTest.use_tool

    def slabs(self, p):
        return [(int(m[0]), [float(x) for x in m[1:]]) for m in VOI.findall(self.log(p))]

    def voxel_places(self):
        """Every voxel's place in patient space (x, y, z first), made once for a volume and its
        matrix: every expected picture starts from it."""
        key = (self.volume.shape, np.asarray(self.matrix, float).tobytes())
        places = VolumeVOITest.places.get(key)
        if places is None:
            k, j, i = np.mgrid[0:self.volume.shape[0], 0:self.volume.shape[1], 0:self.volume.shape[2]].astype(float)
            ijk1 = np.stack([i, j, k, np.ones_like(i)])
            places = VolumeVOITest.places[key] = np.tensordot(self.matrix, ijk1, axes=1)[:3]
        return places

    def expected(self, plane, slab):
        """numpy's maximum along the rows over the voxels inside every traced half-space,
        -1000 where a column has none, sampled and windowed as the unit's picture."""
        count, v = slab
        patient = self.voxel_places()
        inside = np.ones(self.volume.shape, bool)
        for h in range(count):
            n, c = np.array(v[4 * h:4 * h + 3]), v[4 * h + 3]
            inside &= np.tensordot(n, patient, axes=1) + c <= 1e-9
        masked = np.where(inside, self.volume, -np.inf).max(axis=1)
        masked[~np.isfinite(masked)] = -1000.0
        zyx = self.voxels_of(plane)
        hu = map_coordinates(masked, zyx[[0, 2]], order=1, mode="constant", cval=-1000.0)
        return self.windowed(hu)

    def assert_projection(self, p, cell, slab, what):
        """The cell's grey picture, below the button rows and off the VOI's coloured lines,
        against numpy once the screen shows it."""
        left, top, width, height, plane = cell
        expected = self.expected(plane, slab)

        def matches():
            shot = self.screen_colour[top:top + height, left:left + width]
            grey = shot[..., 0]
            keep = (shot.max(axis=2) - shot.min(axis=2)) == 0
            keep[:ROWS] = False
            keep &= ~self.overlay_regions(height, width)
            differ = np.abs(grey - expected)[keep]
            return (np.percentile(differ, 99), shot) if np.percentile(differ, 99) <= 2 else None
        found = wait_for(matches, 30)
        if not found:
            shot = self.screen_colour[top:top + height, left:left + width]
            keep = (shot.max(axis=2) - shot.min(axis=2)) == 0
            keep[:ROWS] = False
            keep &= ~self.overlay_regions(height, width)
            self.fail("%s: 99th percentile %.1f" % (what, np.percentile(np.abs(shot[..., 0] - expected)[keep], 99)))
        return found[1]

    def captures(self, p):
        return [f for f in dict.fromkeys(CAPTURE_FILE.findall(self.log(p))) if os.path.exists(f)]

    def batch_slabs(self, p):
        """Each filed batch image's index with the slab drawn just before it."""
        slab, images = None, []
        for m in SLAB_OR_IMAGE.finditer(self.log(p)):
            if m.group(1):
                slab = (int(m.group(1)), [float(x) for x in m.group(2).split()])
            elif m.group(4) == "2":
                images.append((int(m.group(3)), slab))
        return images

    def assert_type_named(self, view, what):
        """The batch bar's type box shows the chosen type's name: light text on its face, left
        of the number box."""
        left, top = view[0], view[1]
        text = lambda: (self.screen_colour[top + 2:top + 22, left + 100:left + 160].min(axis=2) > 170).sum()
        self.assertTrue(wait_for(lambda: text() > 15, 20), "%s: the type box shows no name" % what)

    def assert_scout(self, shown, size, degrees, what):
        """A rotating batch image carries its compass scout: the compass lines in their colour
        through the scout's centre, and the marker of this image at its angle from that centre
        (the vertical screen axis: sin along x, cos along y). The scout's place, of the scout
        view's size round that centre, is returned."""
        self.assertEqual(shown.ndim, 3, "%s: no colour, no scout" % what)
        ys, xs = np.nonzero(np.all(np.abs(shown - np.array(COMPASS, float)) <= 2, axis=2))
        self.assertGreater(len(xs), 50, "%s: no compass" % what)
        # The compass's two lines through the centre are its longest row and column.
        cx, cy = np.bincount(xs).argmax(), np.bincount(ys).argmax()
        my, mx = np.nonzero(np.all(np.abs(shown - np.array(MARKER, float)) <= 2, axis=2))
        self.assertGreater(len(mx), 5, "%s: no marker" % what)
        angle = np.degrees(np.arctan2(mx.mean() - cx, my.mean() - cy))
        self.assertLess(abs((angle - degrees + 180) % 360 - 180), 2, "%s: the marker at %.1f degrees, not %d" %
                        (what, angle, degrees))
        w, h = size
        return cx - w // 2 - 2, cy - h // 2 - 2, cx + w // 2 + 2, cy + h // 2 + 2

    def make_batch(self, p, view, rotating):
        """Ctrl+B shows the bar and the scout view, "Make" files seven projections, one per slab,
        and the wait ends; a rotating batch is chosen in the bar's type list first."""
        import pydicom
        start = self.slabs(p)[-1]
        left, top, width, height = view
        before = self.captures(p)
        said = lambda text: self.log(p).count(text)
        switched, ended = said("units3d batch switch 1"), said("units3d batch end 7 7")
        pixels_of = lambda rgb: np.all(self.screen_colour[top:top + height, left:left + width] ==  # noqa: E731
                                       np.array(rgb, float), axis=2)
        colour = lambda rgb: lambda: pixels_of(rgb).sum()  # noqa: E731
        # The scout's frame off a look that shows it: the view is painted again as the bar comes.
        scout_frame = lambda: (lambda frame: [frame] if frame.sum() > 100 else None)(pixels_of(SCOUT_FRAME))  # noqa: E731
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2 + 40), "key", "ctrl+b")
        self.assertTrue(wait_for(lambda: said("units3d batch switch 1") > switched, 20), self.log(p)[-3000:])
        # The scout view in its blue frame shows while the batch is set up.
        self.assertTrue(wait_for(lambda: colour(SCOUT_FRAME)() > 100, 30), "no scout view")
        self.assert_type_named(view, "the projection's bar")
        # The VOI's outline stays over the projection while the batch is set up.
        self.assertTrue(wait_for(lambda: colour(LINE)() > 100, 30), "no VOI outline under the batch bar")
        frame = wait_for(scout_frame, 30)
        self.assertIsNotNone(frame, "the scout view's frame went")
        ys, xs = np.nonzero(frame[0])
        scout = (int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1)
        if rotating:
            fan = colour(FAN)()
            self.display.tool("xdotool", "mousemove", str(left + 130), str(top + 12), "click", "1")
            self.display.tool("xdotool", "key", "Down", "Return")
            self.assertTrue(wait_for(lambda: colour(FAN)() > fan + 10, 30), "the fan did not open")
            self.assert_type_named(view, "the rotating batch's bar")
            # Up 20 pixels in the scout view: the angle step ten degrees wider, one per two.
            fan = colour(FAN)()
            frame = wait_for(scout_frame, 30)
            self.assertIsNotNone(frame, "the scout view's frame went")
            ys, xs = np.nonzero(frame[0])
            x, y = left + int(xs.mean()), top + int(ys.mean()) + 10
            self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
            for step in range(1, 11):
                self.display.tool("xdotool", "mousemove", str(x), str(y - 2 * step))
            self.display.tool("xdotool", "mouseup", "1")
            self.assertTrue(wait_for(lambda: colour(FAN)() > fan + 10, 30), "the drag did not widen the fan")
            self.keep("voi-batch-rotating")
        self.keep("voi-batch-bar")
        # "Make" lies 152 pixels from the bar's right.
        self.display.tool("xdotool", "mousemove", str(left + width - 152 + 35), str(top + 12), "click", "1")
        self.assertTrue(wait_for(lambda: said("units3d batch end 7 7") > ended, 120), self.log(p)[-3000:])
        # The progress box goes without a click once the last image is filed.
        self.assertTrue(wait_for(lambda: not self.display.windows("^Batch$", p.pid, visible_only=True), 30),
                        "the progress box still waits")
        made = wait_for(lambda: [c for c in self.captures(p) if c not in before] if
                        len([c for c in self.captures(p) if c not in before]) >= 7 else None, 60)
        self.assertTrue(made, self.log(p)[-3000:])
        images = self.batch_slabs(p)[-7:]
        self.assertEqual([i for i, _ in images], list(range(7)))
        normals = np.array([[s[1][0:3], s[1][4:7]] for _, s in images])
        constants = np.array([[s[1][3], s[1][7]] for _, s in images]) - [start[1][3], start[1][7]]
        if rotating:
            # Image i turned i angle steps about the screen's vertical axis, the patient's head to
            # feet here; image 0 is the start. The step is the 3 the bar's box kept from the
            # parallel interval and the drag's 10 degrees.
            np.testing.assert_allclose(images[0][1][1], start[1], atol=1e-9)
            turns = np.degrees(np.arccos(np.clip(normals[:, 0] @ normals[0, 0], -1, 1)))
            step = round(turns[1])
            self.assertEqual(step, 13, "the angle step")
            np.testing.assert_allclose(turns, step * np.arange(7), atol=1e-6)
            np.testing.assert_allclose(normals[:, :, 2], np.tile(normals[0, :, 2], (7, 1)), atol=1e-9)
        else:
            # Parallel: the normals kept, image i's planes i + 1 intervals past the start.
            np.testing.assert_allclose(constants, np.outer(np.arange(1, 8), constants[0]), rtol=0, atol=1e-6)
            self.assertGreater(np.abs(constants[0]).min(), 0.5, "the slab did not move")
            np.testing.assert_allclose(normals, np.tile([start[1][0:3], start[1][4:7]], (7, 1, 1)), atol=1e-9)
        plane = self.cells(p, "MIP", 1)[4][4]
        for path, (i, slab) in zip(made[:7], images):
            shown = pydicom.dcmread(path).pixel_array.astype(float)
            grey = shown if shown.ndim == 2 else shown[..., 0]
            keep = np.ones(grey.shape, bool) if shown.ndim == 2 else (shown.max(axis=2) - shown.min(axis=2)) == 0
            if rotating:
                x0, y0, x1, y1 = self.assert_scout(shown, (scout[2] - scout[0], scout[3] - scout[1]), i * step, path)
                keep[max(0, y0):y1, max(0, x0):x1] = False
            expected = self.expected(plane, slab)
            self.assertEqual(grey.shape, expected.shape, path)
            self.assertLessEqual(np.percentile(np.abs(grey - expected)[keep], 99), 2, "batch image %d (%s)" % (i, path))
        # The slab is back at its start, shown again; Ctrl+B once more ends batch making and the
        # view is as before: the VOI's operation row over it again.
        self.assertTrue(wait_for(lambda: self.slabs(p)[-1] == start, 30), self.log(p)[-3000:])
        switched = said("units3d batch switch 0")
        self.display.tool("xdotool", "key", "ctrl+b")
        self.assertTrue(wait_for(lambda: said("units3d batch switch 0") > switched, 20), self.log(p)[-3000:])
        row = lambda: np.all(self.screen_colour[top + 5:top + 21, left + width // 2 - 100:left + width // 2 + 103] ==
                             np.array((0x62, 0x62, 0x62), float), axis=2).mean()
        back = wait_for(lambda: row() > 0.3, 30)
        self.keep("voi-batch-off")
        self.assertTrue(back, "no operation row after batch making")

    def test_the_slab_clips_the_projection_as_it_moves_and_thickens(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MIP")
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        cell = self.cells(p, "MIP", 1)[4]
        left, top, width, height, plane = cell
        self.assertIsNotNone(self.shot_when_bright(cell))

        self.use_tool(p, VOI_TOOL, 30004)
        self.assertTrue(wait_for(lambda: SWITCH.findall(self.log(p)), 20), self.log(p)[-3000:])
        self.assertEqual(SWITCH.findall(self.log(p))[-1], "1")
        self.assertTrue(wait_for(lambda: self.slabs(p), 30), self.log(p)[-3000:])
        first = self.slabs(p)[-1]
        self.assertEqual(first[0], 2)
        shot = self.assert_projection(p, cell, first, "the first slab")
        self.keep("voi-on")
        # The outline in the VOI colour and the operation row's grey buttons.
        self.assertGreater(np.all(shot == np.array(LINE, float), axis=2).sum(), 100, "no VOI outline")
        row = shot[5:21, width // 2 - 100:width // 2 + 103]
        self.assertGreater(np.all(row == np.array((0x62, 0x62, 0x62), float), axis=2).mean(), 0.5, "no operation row")
        # Without the slab the spine (700 HU) would be brightest behind the middle.
        full = self.windowed(map_coordinates(self.volume.max(axis=1), self.voxels_of(plane)[[0, 2]], order=1,
                                             mode="constant", cval=-1000.0))
        self.assertGreater(np.abs(full - self.expected(plane, first)).max(), 100, "the slab hides nothing")

        # Each notch of the wheel moves both planes one step along the view. The screen stands
        # still while the program renders, so the projection is compared once all six notches'
        # slabs are traced, not once two screenshots agree.
        count = len(self.slabs(p))
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2 + 40))
        for _ in range(6):
            self.display.tool("xdotool", "click", "4")
        notches = lambda: {tuple(s[1]) for s in self.slabs(p)[count:]} - {tuple(first[1])}
        self.assertTrue(wait_for(lambda: len(notches()) >= 6, 60), self.log(p)[-3000:])
        moved = self.slabs(p)[-1]
        self.assertEqual(len(notches()), 6, "more slabs than notches")
        self.assert_projection(p, cell, moved, "the moved slab")

        # Ctrl+Up is one notch more, Ctrl+Down one back: the same planes the wheel gave.
        steps = []
        for s in self.slabs(p)[count:]:
            if not steps or s[1] != steps[-1]:
                steps.append(s[1])
        notch = np.subtract(steps[-1], steps[-2])
        for key, expected in (("ctrl+Up", np.add(moved[1], notch)), ("ctrl+Down", np.array(moved[1]))):
            self.display.tool("xdotool", "key", key)
            self.assertTrue(wait_for(lambda: np.allclose(self.slabs(p)[-1][1], expected, rtol=0, atol=1e-6), 30),
                            "%s: %s, not %s" % (key, self.slabs(p)[-1][1], list(expected)))
        self.assert_projection(p, cell, self.slabs(p)[-1], "the slab after the keys")

        # A right click on the row opens "VOI Properties", the slab's thickness in its first
        # edit; 20 mm typed and OK part the planes 20 mm apart about their middle.
        middle = (np.array(self.slabs(p)[-1][1][3]) - self.slabs(p)[-1][1][7]) / 2.0
        move = (left + width // 2 - 100 + 25, top + 5 + 8)
        self.display.tool("xdotool", "mousemove", str(move[0]), str(move[1]), "click", "3")
        boxes = wait_for(lambda: self.display.windows("VOI Properties", p.pid, visible_only=True), 30)
        self.assertTrue(boxes, "no VOI Properties\n" + self.log(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", boxes[0])
        self.display.tool("xdotool", "key", "ctrl+a", "2", "0", "Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("VOI Properties", p.pid, visible_only=True), 30))
        self.assertTrue(wait_for(lambda: abs(abs(self.slabs(p)[-1][1][3] + self.slabs(p)[-1][1][7]) - 20) < 1e-6, 30),
                        "the thickness is not 20 mm: %s" % self.slabs(p)[-1][1])
        widened = self.slabs(p)[-1][1]
        self.assertAlmostEqual((widened[3] - widened[7]) / 2.0, middle, 6, "the slab's middle moved")
        self.assert_projection(p, cell, self.slabs(p)[-1], "the 20 mm slab")

        # "Center" shows the rotation centre; a double click puts it where the mouse is, on the
        # plane through the old centre facing the viewer: under the mouse on the projection.
        centre_button = (left + width // 2 - 100 + 3 * 51 + 25, top + 5 + 8)
        self.display.tool("xdotool", "mousemove", str(centre_button[0]), str(centre_button[1]), "click", "1")
        self.assertTrue(wait_for(lambda: np.all(self.screen_colour[centre_button[1], centre_button[0] - 20] ==
                                                np.array(GREEN, float)), 20), "Center is not green")
        fill = lambda: np.all(self.screen_colour[top + ROWS:top + height, left:left + width] == np.array(CENTRE, float),
                              axis=2)
        self.assertTrue(wait_for(lambda: fill().sum() > 20), "no rotation centre shown")
        target = (left + width // 2 - 60, top + height // 2 + 30)
        self.display.tool("xdotool", "mousemove", str(target[0]), str(target[1]), "click", "--repeat", "2",
                          "--delay", "80", "1")

        def centred():
            ys, xs = np.nonzero(fill())
            return len(xs) > 20 and abs(xs.mean() + left - target[0]) <= 1.5 and \
                abs(ys.mean() + top + ROWS - target[1]) <= 1.5
        self.assertTrue(wait_for(centred, 30), "the centre did not move to the double click\n" + self.log(p)[-3000:])
        self.keep("voi-centre")

        # "Thickness" on the row, then a drag thickens the slab.
        thickness = (left + width // 2 - 100 + 2 * 51 + 25, top + 5 + 8)
        self.display.tool("xdotool", "mousemove", str(thickness[0]), str(thickness[1]), "click", "1")
        self.assertTrue(wait_for(lambda: np.all(self.screen_colour[thickness[1], thickness[0] - 20] ==
                                                np.array(GREEN, float)), 20), "Thickness is not green")
        count = len(self.slabs(p))
        start = (left + width // 2, top + height // 2 + 40)
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for step in range(1, 13):
            self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1] + 3 * step))
        self.display.tool("xdotool", "mouseup", "1")
        # Each step of the drag renders its slab; the release renders the last one once more,
        # so two equal slabs in a row mean the drag is done.
        dragged = lambda: self.slabs(p)[count:]
        self.assertTrue(wait_for(lambda: len(dragged()) >= 2 and dragged()[-1] == dragged()[-2], 60),
                        self.log(p)[-3000:])
        thick = self.slabs(p)[-1]
        widths = [abs(s[1][3] + s[1][7]) for s in (moved, thick)]
        self.assertNotAlmostEqual(widths[0], widths[1], 3, "the drag left the thickness")
        self.assert_projection(p, cell, thick, "the thickened slab")
        self.keep("voi-thick")

        # "Axial" on the second row turns the slab across the patient's long axis: seen from the
        # front it is edge-on, a band of slices.
        count = len(self.slabs(p))
        axial = (left + width // 2 - 75 + 25, top + 5 + 16 + 5 + 8)
        self.display.tool("xdotool", "mousemove", str(axial[0]), str(axial[1]), "click", "1")
        self.assertTrue(wait_for(lambda: len(self.slabs(p)) > count and abs(self.slabs(p)[-1][1][2]) > 0.99, 30),
                        self.log(p)[-3000:])
        self.assert_projection(p, cell, self.slabs(p)[-1], "the axial slab")
        self.keep("voi-axial")

        # The preset row along the bottom: "L" shows the patient from the left, head up, so the
        # projection's plane runs front to back across and head to feet down.
        shot = self.screen_colour[top + height - 30:top + height, left:left + width]
        row = np.nonzero(np.all(shot == np.array((0x62, 0x62, 0x62), float), axis=2).any(axis=0))[0]
        self.assertGreater(len(row), 60, "no preset row")
        count = len(CELL.findall(self.log(p)))
        self.display.tool("xdotool", "mousemove", str(left + row.min() + 2 * 17 + 8), str(top + height - 14),
                          "click", "1")
        self.assertTrue(wait_for(lambda: "units3d preset MIP 2" in self.log(p), 20), self.log(p)[-3000:])
        self.assertTrue(wait_for(lambda: len(CELL.findall(self.log(p))) > count, 30), "no projection after the preset")
        side = self.cells(p, "MIP", 1)[4][4]
        np.testing.assert_allclose(side["right"], [0, 1, 0], atol=1e-9)
        np.testing.assert_allclose(side["down"], [0, 0, -1], atol=1e-9)
        self.keep("voi-left")

        # Back to the front ("A") with a coronal slab, which a parallel batch steps along the view.
        self.display.tool("xdotool", "mousemove", str(left + row.min() + 8), str(top + height - 14), "click", "1")
        front = lambda: np.allclose(self.cells(p, "MIP", 1)[4][4]["right"], [1, 0, 0], atol=1e-9) and \
            np.allclose(self.cells(p, "MIP", 1)[4][4]["down"], [0, 0, -1], atol=1e-9)
        self.assertTrue(wait_for(front, 30), "no front view after the preset A")
        count = len(self.slabs(p))
        coronal = (left + width // 2 - 75 + 51 + 25, top + 5 + 16 + 5 + 8)
        self.display.tool("xdotool", "mousemove", str(coronal[0]), str(coronal[1]), "click", "1")
        self.assertTrue(wait_for(lambda: len(self.slabs(p)) > count and abs(self.slabs(p)[-1][1][1]) > 0.99, 30),
                        self.log(p)[-3000:])
        self.assert_projection(p, self.cells(p, "MIP", 1)[4], self.slabs(p)[-1], "the coronal slab")
        self.make_batch(p, (left, top, width, height), rotating=False)
        self.make_batch(p, (left, top, width, height), rotating=True)
        self.close_within(p, 60)


class VolumeVOIRenderingTest(VolumeScreenCase):
    PHANTOM = HALF_SIZE
    button_of = tools.VolumeToolsTest.button_of
    use_tool = tools.VolumeToolsTest.use_tool
    pictures = tools.VolumeToolsTest.pictures
    rendered = tools.VolumeToolsTest.rendered

    def silhouette(self, pane):
        """The bone's bounding box in the view (top, bottom, left, right), off the texts in the
        corners and the preset row."""
        left, top, width, height = pane
        shot = self.colour_shot()
        bone = shot.min(axis=2) > tools.BRIGHT
        bone &= ~self.preset_row(bone.shape, pane)
        bone[top:top + height, left:left + width] &= ~self.overlay_regions(height, width)
        view = bone[top:top + height, left + width // 5:left + width - width // 5]
        ys, xs = np.nonzero(view)
        self.assertGreater(len(ys), 200, "no rendering")
        return ys.min(), ys.max(), xs.min() + width // 5, xs.max() + width // 5

    def assert_sides_show_whole(self, p, pane):
        """"A", "P", "L" and "R" on the preset row: the camera looks at the volume's centre from
        that side at the start's distance, head up, and the spine and rod stand whole inside the
        view, as tall as at the start within what the nearer or farther spine makes of it; "A"
        again brings the start back."""
        left, top, width, height = pane
        shot = self.screen_colour[top + height - 30:top + height, left:left + width]
        row = np.nonzero(np.all(shot == np.array((0x62, 0x62, 0x62), float), axis=2).any(axis=0))[0]
        self.assertGreater(len(row), 60, "no preset row")
        start = [float(v) for v in CAMERA.findall(self.log(p))[-1]]
        reach = np.linalg.norm(start[0:3])
        first = self.silhouette(pane)
        sides = {"P": [0, -1, 0], "L": [-1, 0, 0], "R": [1, 0, 0], "A": [0, 1, 0]}
        for name, direction in sides.items():
            count = len(CAMERA.findall(self.log(p)))
            last = self.pictures(p)[-1][0]
            self.display.tool("xdotool", "mousemove", str(left + row.min() + "APLR".index(name) * 17 + 8),
                              str(top + height - 14), "click", "1")
            self.rendered(p, last)
            self.assertTrue(wait_for(lambda: len(CAMERA.findall(self.log(p))) > count, 30), self.log(p)[-3000:])
            camera = [float(v) for v in CAMERA.findall(self.log(p))[-1]]
            np.testing.assert_allclose(camera[3:6], direction, atol=1e-6, err_msg=name + " direction")
            np.testing.assert_allclose(camera[6:9], [0, 0, 1], atol=1e-6, err_msg=name + " up")
            np.testing.assert_allclose(camera[0:3], -reach * np.array(direction), atol=1e-6, err_msg=name + " place")
            self.keep("voi-vr-side-" + name)
            y0, y1, x0, x1 = self.silhouette(pane)
            self.assertTrue(y0 > 2 and y1 < height - 26 and x0 > width // 5 and x1 < width - width // 5,
                            "%s: the phantom is cut at the view's edge: %s" % (name, (y0, y1, x0, x1)))
            # The spine lies 45 mm behind the centre: seen from the back it is nearer, so taller.
            ratio = (y1 - y0) / float(first[1] - first[0])
            self.assertTrue(0.7 < ratio < 1.7, "%s: %.2f times the start's height" % (name, ratio))
        self.assertEqual(self.silhouette(pane), first, "A did not bring the start back")

    def make_rendering_batch(self, p, pane):
        """Ctrl+B over the rendering shows the bar and the scout view; "Make" files seven
        renderings, each made for its slab before its picture is taken: image i's planes i + 1
        intervals along the view, a refined picture between one filed image and the next, less of
        the spine in each image as the slab leaves it. Ctrl+B again shows the rendering of the start once more."""
        import pydicom
        left, top, width, height = pane
        inside = lambda shot: shot[top + ROWS:top + height - 30, left + 2:left + width - 2]
        said = lambda text: self.log(p).count(text)
        before = VolumeVOITest.captures(self, p)
        start = inside(self.colour_shot())
        switched, ended = said("units3d batch switch 1"), said("units3d batch end 7 7")
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2 + 40), "key", "ctrl+b")
        self.assertTrue(wait_for(lambda: said("units3d batch switch 1") > switched, 20), self.log(p)[-3000:])
        frame = lambda: np.all(self.screen_colour[top:top + height, left:left + width] ==
                               np.array(SCOUT_FRAME, float), axis=2).sum()
        self.assertTrue(wait_for(lambda: frame() > 100, 30), "no scout view over the rendering")
        VolumeVOITest.assert_type_named(self, pane, "the rendering's bar")
        self.keep("voi-vr-batch-bar")
        mark = len(self.log(p))
        self.display.tool("xdotool", "mousemove", str(left + width - 152 + 35), str(top + 12), "click", "1")
        self.assertTrue(wait_for(lambda: said("units3d batch end 7 7") > ended, 180), self.log(p)[-3000:])
        self.assertTrue(wait_for(lambda: not self.display.windows("^Batch$", p.pid, visible_only=True), 30),
                        "the progress box still waits")
        fresh = lambda: [c for c in VolumeVOITest.captures(self, p) if c not in before]
        made = wait_for(lambda: fresh() if len(fresh()) >= 7 else None, 60)
        self.assertTrue(made, self.log(p)[-3000:])
        log = self.log(p)[mark:]
        planes = [(int(m[0]), [float(v) for v in m[1:]]) for m in BATCH_PLANES.findall(log)]
        self.assertEqual([i for i, _ in planes], list(range(7)))
        constants = np.array([[v[3], v[7]] for _, v in planes])
        steps = np.diff(constants, axis=0)
        np.testing.assert_allclose(steps, np.tile(steps[0], (6, 1)), atol=1e-6, err_msg="unequal intervals")
        self.assertGreater(np.abs(steps[0]).min(), 0.5, "the slab did not move")
        normals = np.array([[v[0:3], v[4:7]] for _, v in planes])
        np.testing.assert_allclose(normals, np.tile(normals[0], (7, 1, 1)), atol=1e-9)
        # Each image's own rendering came before its picture was filed.
        filed = [m.start() for m in re.finditer(r"units3d batch image \d+ 2", log)]
        refined = [m.start() for m in re.finditer(r"units3d picture \d+ 1", log)]
        self.assertEqual(len(filed), 7)
        for k in range(7):
            since = filed[k - 1] if k else 0
            self.assertTrue(any(since < r < filed[k] for r in refined), "image %d filed without its rendering" % k)
        pictures = []
        for path in made[:7]:
            shown = pydicom.dcmread(path).pixel_array.astype(float)
            pictures.append(shown if shown.ndim == 2 else shown.mean(axis=2))
        # The slab steps off the spine: less of it shows in each image until only the rod, which
        # lies in every slab, is left. A picture taken before its rendering repeats the last.
        bone = [int((picture > tools.BRIGHT).sum()) for picture in pictures]
        for k in range(1, 7):
            self.assertLessEqual(bone[k], bone[k - 1], "image %d shows more than the one before: %s" % (k, bone))
        for k in range(1, 4):
            self.assertLess(bone[k], bone[k - 1], "image %d as the one before: %s" % (k, bone))
        last = self.pictures(p)[-1][0]
        switched = said("units3d batch switch 0")
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2 + 40), "key", "ctrl+b")
        self.assertTrue(wait_for(lambda: said("units3d batch switch 0") > switched, 20), self.log(p)[-3000:])
        back = wait_for(lambda: np.percentile(np.abs(inside(self.colour_shot()) - start), 99) <= 2, 60)
        self.keep("voi-vr-batch-off")
        self.assertTrue(back, "the rendering of the start did not come back")
        self.assertGreaterEqual(self.pictures(p)[-1][0], last)

    def test_the_slab_clips_the_rendering_and_rotate_turns_it(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")
        self.rendered(p)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        left, top, width, height = pane
        inside = lambda shot: shot[top + ROWS:top + height - 2, left + 2:left + width - 2]
        whole = (inside(self.colour_shot()).min(axis=2) > tools.BRIGHT).sum()
        self.assertGreater(whole, 500, "no rendering")
        self.assert_sides_show_whole(p, pane)

        last = self.pictures(p)[-1][0]
        self.use_tool(p, VOI_TOOL, 30004)
        self.rendered(p, last)
        self.keep("voi-vr")
        shot = self.colour_shot()
        # The spine lies behind the first slab: much of the bone goes.
        slab = (inside(shot).min(axis=2) > tools.BRIGHT).sum()
        self.assertLess(slab, whole * 0.8, "the slab clipped nothing: %d of %d bright pixels" % (slab, whole))
        self.assertGreater(np.all(shot[top:top + height, left:left + width] == np.array(LINE, float), axis=2).sum(), 50,
                           "no VOI outline over the rendering")

        # "Rotate" turns green; a drag turns the slab and the rendering follows.
        rotate = (left + width // 2 - 100 + 51 + 25, top + 5 + 8)
        self.display.tool("xdotool", "mousemove", str(rotate[0]), str(rotate[1]), "click", "1")
        self.assertTrue(wait_for(lambda: np.all(self.screen_colour[rotate[1], rotate[0] - 20] ==
                                                np.array(GREEN, float)), 20), "Rotate is not green")
        outline = np.all(self.screen_colour[top + ROWS:top + height, left:left + width] == np.array(LINE, float), axis=2)
        last = self.pictures(p)[-1][0]
        start = (left + width // 2 + 60, top + height // 2)
        tools.VolumeToolsTest.left_drag(self, start, [(0, 6)] * 15)
        self.rendered(p, last)
        self.keep("voi-vr-turned")
        turned = np.all(self.screen_colour[top + ROWS:top + height, left:left + width] == np.array(LINE, float), axis=2)
        self.assertGreater((outline != turned).sum(), 50, "the outline did not turn\n" + self.log(p)[-3000:])

        self.make_rendering_batch(p, pane)

        # The preset row's "H" puts the camera over the head looking down the body, front up.
        shot = self.screen_colour[top + height - 30:top + height, left:left + width]
        row = np.nonzero(np.all(shot == np.array((0x62, 0x62, 0x62), float), axis=2).any(axis=0))[0]
        self.assertGreater(len(row), 60, "no preset row")
        count = len(CAMERA.findall(self.log(p)))
        last = self.pictures(p)[-1][0]
        self.display.tool("xdotool", "mousemove", str(left + row.min() + 4 * 17 + 8), str(top + height - 14),
                          "click", "1")
        self.rendered(p, last)
        self.assertTrue(wait_for(lambda: len(CAMERA.findall(self.log(p))) > count, 30), self.log(p)[-3000:])
        camera = [float(v) for v in CAMERA.findall(self.log(p))[-1]]
        np.testing.assert_allclose(camera[3:6], [0, 0, -1], atol=1e-6, err_msg="direction")
        np.testing.assert_allclose(camera[6:9], [0, -1, 0], atol=1e-6, err_msg="up")
        self.keep("voi-vr-head")
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_voi_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
