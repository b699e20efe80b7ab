"""The 3D units' wheel and keys on screen: the CT series of the volume tests, "VR" and then "MIP"
chosen in the first pane's function-unit list, the mouse over the picture. A wheel notch turns
the volume 5 degrees about the viewing axis: the rendering is the picture before turned that
way on the screen, the projection numpy's maximum through the turned plane. The keys: plus and
minus zoom by 20 pixels' drag (scale 1 + 20 / 300 a press), the arrows turn the volume 5
degrees about the screen's axes, Home fits it back. The camera and the plane each refined
picture traces equal numpy's turns and moves; a key and its opposite, and Home, give back the
first picture. On "MPR" the keys zoom the reslice under the mouse and Home fits them all, while
a notch still moves the plane by a slice. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import sys
import unittest

import numpy as np
from scipy.ndimage import map_coordinates

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import volume_tools_screen_test as tools  # noqa: E402
from volume_units_screen_test import CELL, VolumeScreenCase, phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

CAMERA = re.compile(r"units3d camera (\w+)" + r" (\S+)" * 9)
NOTCH = 5.0
# The series' size, pixel and slice spacing: the phantom's body in half as many pixels across
# (the pictures are numpy's of the same files at any size, and an oblique projection's cost
# grows with the voxels along each ray).
SIZE, PIXEL, STEP = 128, 1.4, 2.5
ZOOM_STEP = 20.0 / 300.0


def turn(axis, degrees):
    """The right-handed turn by `degrees` about `axis` (Rodrigues)."""
    a = np.asarray(axis, float) / np.linalg.norm(axis)
    t = np.radians(degrees)
    k = np.array([[0, -a[2], a[1]], [a[2], 0, -a[0]], [-a[1], a[0], 0]])
    return np.eye(3) + np.sin(t) * k + (1 - np.cos(t)) * k @ k


def turned_camera(camera, screen_axis, degrees):
    """The camera after the volume turned by `degrees` about an axis of the screen (x right,
    y down, z into the screen): the camera goes the other way round the point it looks at."""
    position, direction, up = camera
    right = np.cross(direction, up)
    axis = right * screen_axis[0] - up * screen_axis[1] + direction * screen_axis[2]
    focus = -position @ direction
    centre = position + direction * focus
    r = turn(axis, -degrees)
    return centre + r @ (position - centre), r @ direction, r @ up


def zoomed_camera(camera, factor):
    """The camera after a zoom by `factor`: nearer along its direction, so that what lies at
    the point it looks at shows that much larger."""
    position, direction, up = camera
    focus = -position @ direction
    return position + direction * (focus - focus / factor), direction, up


def turned_plane(plane, screen_axis, degrees):
    """The projection's plane after the volume turned about an axis of the screen."""
    normal = np.cross(plane["right"], plane["down"])
    axis = plane["right"] * screen_axis[0] + plane["down"] * screen_axis[1] + normal * screen_axis[2]
    r = turn(axis, -degrees)
    return r @ plane["right"], r @ plane["down"]


def turned_on_screen(picture, degrees):
    """The picture with its content turned about its middle as the volume turning `degrees`
    about (0, 0, -1) turns it: a point right of the middle goes up."""
    h, w = picture.shape
    y, x = np.mgrid[0:h, 0:w].astype(float)
    cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
    t = np.radians(degrees)
    u, v = x - cx, y - cy
    # Where each pixel came from: the inverse of (x, y) -> (x cos + y sin, -x sin + y cos).
    sx = u * np.cos(t) - v * np.sin(t) + cx
    sy = u * np.sin(t) + v * np.cos(t) + cy
    return map_coordinates(picture, [sy, sx], order=1, mode="constant", cval=0.0)


class VolumeKeysTest(VolumeScreenCase):
    PHANTOM = dict(SIZE=SIZE, PIXEL=PIXEL, STEP=STEP)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # No patient texts over the rendering: the pictures compared are the volume's alone.
        screens.write_profile(cls.medium, general=tools.NO_VR_TEXTS)

    # The tools' test's readings of the rendering, without its test.
    pictures = tools.VolumeToolsTest.pictures
    rendered = tools.VolumeToolsTest.rendered
    inside = tools.VolumeToolsTest.inside
    without_overlays = tools.VolumeToolsTest.without_overlays
    extent = staticmethod(tools.VolumeToolsTest.extent)

    def cameras(self, p):
        return [tuple(np.array([float(v) for v in m[1 + 3 * k:4 + 3 * k]]) for k in range(3))
                for m in CAMERA.findall(self.log(p)) if m[0] == "VR"]

    def grey(self, pane):
        return self.without_overlays(self.inside(self.colour_shot(), pane)).mean(axis=2)

    def act(self, p, *events):
        """Wheel clicks (4 up, 5 down) or keys over the picture; the camera of the refined picture
        that follows, once the screen has settled."""
        for event in events:
            last = self.pictures(p)[-1][0]
            count = len(self.cameras(p))
            if isinstance(event, int):
                self.display.tool("xdotool", "click", str(event))
            else:
                self.display.tool("xdotool", "key", event)
            self.rendered(p, last)
            self.assertTrue(wait_for(lambda: len(self.cameras(p)) > count, 30), "no camera after %s" % event)
        return self.cameras(p)[-1]

    def assert_camera(self, got, expected, what):
        for name, g, e in zip(("position", "direction", "up"), got, expected):
            np.testing.assert_allclose(g, e, atol=1e-6 * max(1.0, np.abs(e).max()), err_msg="%s: %s" % (what, name))

    def assert_same_picture(self, got, expected, what):
        self.assertLessEqual(np.percentile(np.abs(got - expected), 99), 2, what)

    def test_the_wheel_and_keys_on_vr_then_mip_then_mpr_in_one_pane(self):
        """One start: the units chosen one after the other in the first pane, the rendering
        first (its pictures are the first the run traces)."""
        p, pane = self.open_pane()
        self.check_vr_wheel_and_keys_turn_zoom_and_fit_the_rendering(p, pane)
        self.check_mip_wheel_and_keys_turn_zoom_and_fit_the_projection(p, pane)
        self.check_mpr_keys_zoom_the_reslice_under_the_mouse_and_its_notch_still_moves_the_plane(p, pane)
        self.close_within(p, 60)

    def check_vr_wheel_and_keys_turn_zoom_and_fit_the_rendering(self, p, pane):
        self.choose(p, pane, "VR")
        self.rendered(p)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        left, top, width, height = pane
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        self.assertTrue(self.wait_settled())
        start = self.cameras(p)[-1]
        first = self.grey(pane)
        self.assertGreater((first > 120).sum(), 500, "no rendering")
        self.keep("keys-vr")

        # A notch up turns the volume 5 degrees about (0, 0, -1): the picture turns with it.
        camera = self.act(p, 4)
        self.assert_camera(camera, turned_camera(start, (0, 0, -1), NOTCH), "one notch")
        shown = self.grey(pane)
        self.keep("keys-vr-notch")
        bone = (first > 120) | (shown > 120)
        expected = turned_on_screen(first, NOTCH)
        turned_off = np.abs(shown - expected)[bone]
        unturned_off = np.abs(shown - first)[bone]
        self.assertLess(np.percentile(turned_off, 90), 40, "the notch's picture is not the first one turned")
        self.assertGreater(unturned_off.mean(), 2.5 * turned_off.mean(), "the notch hardly turned the picture")
        # A notch down turns it back.
        self.assert_camera(self.act(p, 5), start, "a notch back")
        self.assert_same_picture(self.grey(pane), first, "a notch back")

        # Three presses of plus: the scale 1 + 3 x 20 / 300, each press its factor.
        camera = start
        for k in range(1, 4):
            camera = zoomed_camera(camera, (1 + k * ZOOM_STEP) / (1 + (k - 1) * ZOOM_STEP))
        self.assert_camera(self.act(p, "KP_Add", "KP_Add", "KP_Add"), camera, "three zooms in")
        zoomed = self.grey(pane)
        self.keep("keys-vr-zoomed")
        wide, high = self.extent(first > 120)
        wide2, high2 = self.extent(zoomed > 120)
        self.assertGreater(wide2, wide * 1.1, "the bone did not grow across: %d -> %d" % (wide, wide2))
        self.assertLess(wide2, wide * 1.4, "the bone grew too much: %d -> %d" % (wide, wide2))
        self.assert_camera(self.act(p, "KP_Subtract", "KP_Subtract", "KP_Subtract"), start, "three zooms out")
        self.assert_same_picture(self.grey(pane), first, "three zooms out")

        # Each arrow turns by 5 degrees about its screen axis; its opposite turns back.
        for key, back, axis, degrees in (("Up", "Down", (1, 0, 0), -5.0), ("Left", "Right", (0, 1, 0), 5.0)):
            self.assert_camera(self.act(p, key), turned_camera(start, axis, degrees), key)
            self.assertGreater(np.abs(self.grey(pane) - first).mean(), 1.0, "%s did not change the picture" % key)
            self.assert_camera(self.act(p, back), start, back)
            self.assert_same_picture(self.grey(pane), first, back)

        # Home fits: after turns, a notch and a zoom the camera stands where it started.
        self.act(p, "Up", "Left", 4, "KP_Add")
        self.assert_camera(self.act(p, "Home"), start, "Home")
        self.assert_same_picture(self.grey(pane), first, "Home")

    def projection(self, p, count):
        """The projection's plane as its refined pictures traced it, once there are more than count."""
        def planes():
            found = [m for m in CELL.findall(self.log(p)) if m[0] == "MIP"]
            return found if len(found) > count else None
        self.assertTrue(wait_for(planes, 30), "no new projection traced")
        return self.cells(p, "MIP", 1)[4][4]

    def mip_of(self, cell):
        """numpy's maximum along the patient's front-to-back axis through the cell's plane."""
        zyx = self.voxels_of(cell[4])
        return self.windowed(map_coordinates(self.volume.max(axis=1), zyx[[0, 2]], order=1, mode="constant",
                                             cval=-1000.0))

    def press(self, p, event):
        count = len([m for m in CELL.findall(self.log(p)) if m[0] == "MIP"])
        if isinstance(event, int):
            self.display.tool("xdotool", "click", str(event))
        else:
            self.display.tool("xdotool", "key", event)
        plane = self.projection(p, count)
        self.assertTrue(self.wait_settled())
        return plane

    def check_mip_wheel_and_keys_turn_zoom_and_fit_the_projection(self, p, pane):
        self.choose(p, pane, "MIP")
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        cell = self.cells(p, "MIP", 1)[4]
        left, top, width, height, start = cell
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        self.assertIsNotNone(self.shot_when_bright(cell))

        # A loaded machine may lay the pane out once more after its first picture: the cell is
        # read again until the picture shown is the one of its latest placement.
        def first_projection():
            latest = self.cells(p, "MIP", 1)[4]
            shot = self.screenshot()
            shown = self.shown(shot, latest)
            return (latest, shot) if shown.max() > 200 and self.difference(shown, self.mip_of(latest)) <= 2 else None
        found = wait_for(first_projection, 60)
        if found:
            cell, shot = found
        else:
            cell, shot = self.cells(p, "MIP", 1)[4], self.screenshot()
        left, top, width, height, start = cell
        self.assert_equal_pictures(self.shown(shot, cell), self.mip_of(cell), "the first projection")

        # A notch up: the plane turns in itself, the picture is numpy's maximum through it.
        plane = self.press(p, 4)
        right, down = turned_plane(start, (0, 0, -1), NOTCH)
        np.testing.assert_allclose(plane["right"], right, atol=1e-6)
        np.testing.assert_allclose(plane["down"], down, atol=1e-6)
        turned = (left, top, width, height, plane)
        self.assertTrue(wait_for(lambda: self.difference(self.shown(self.screenshot(), turned),
                                                         self.mip_of(turned)) <= 2), "the turned projection")
        self.keep("keys-mip-notch")

        # Plus three times: the scale 1.2 over the fitted one; numpy's picture again.
        zoomed = plane
        for _ in range(3):
            zoomed = self.press(p, "KP_Add")
        self.assertAlmostEqual(zoomed["mm"], plane["mm"] / (1 + 3 * ZOOM_STEP), places=6)
        np.testing.assert_allclose(zoomed["right"], plane["right"], atol=1e-9)
        cell = (left, top, width, height, zoomed)
        self.assertTrue(wait_for(lambda: self.difference(self.shown(self.screenshot(), cell), self.mip_of(cell)) <= 2),
                        "the zoomed projection")
        self.keep("keys-mip-zoomed")

        # Minus once: the scale 1 + 2 x 20 / 300.
        smaller = self.press(p, "KP_Subtract")
        self.assertAlmostEqual(smaller["mm"], plane["mm"] / (1 + 2 * ZOOM_STEP), places=6)

        # The arrows turn the plane about the screen's axes.
        for key, axis, degrees in (("Up", (1, 0, 0), -5.0), ("Left", (0, 1, 0), 5.0), ("Down", (1, 0, 0), 5.0),
                                   ("Right", (0, 1, 0), -5.0)):
            before = self.cells(p, "MIP", 1)[4][4]
            plane = self.press(p, key)
            right, down = turned_plane(before, axis, degrees)
            np.testing.assert_allclose(plane["right"], right, atol=1e-6, err_msg=key)
            np.testing.assert_allclose(plane["down"], down, atol=1e-6, err_msg=key)

        # Home: the first plane and picture.
        plane = self.press(p, "Home")
        for name in ("right", "down", "centre"):
            np.testing.assert_allclose(plane[name], start[name], atol=1e-6, err_msg=name)
        self.assertAlmostEqual(plane["mm"], start["mm"], places=9)
        fitted = (left, top, width, height, plane)
        self.assertTrue(wait_for(lambda: self.difference(self.shown(self.screenshot(), fitted),
                                                         self.mip_of(fitted)) <= 2), "the fitted projection")

    def check_mpr_keys_zoom_the_reslice_under_the_mouse_and_its_notch_still_moves_the_plane(self, p, pane):
        self.choose(p, pane, "MPR")
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        cells = self.cells(p, "MPR", 4)
        left, top, width, height, start = cells[0]
        self.display.tool("xdotool", "mousemove", str(left + width // 3), str(top + height // 3))

        def axial(count):
            found = wait_for(lambda: [m for m in CELL.findall(self.log(p)) if m[0] == "MPR" and m[1] == "0"][count:])
            self.assertTrue(found, "no new axial reslice traced")
            self.assertTrue(self.wait_settled())
            return self.cells(p, "MPR", 4)

        def traced():
            return len([m for m in CELL.findall(self.log(p)) if m[0] == "MPR" and m[1] == "0"])
        # The notch first (it also gives the view the keyboard): one slice through the volume.
        count = traced()
        self.display.tool("xdotool", "click", "4")
        moved = axial(count)[0][4]
        self.assertAlmostEqual(abs(moved["centre"][2] - start["centre"][2]), STEP, places=6)
        count = traced()
        self.display.tool("xdotool", "key", "KP_Add")
        now = axial(count)
        self.assertAlmostEqual(now[0][4]["mm"], start["mm"] / (1 + ZOOM_STEP), places=6)
        for kind in (1, 2):
            self.assertAlmostEqual(now[kind][4]["mm"], cells[kind][4]["mm"], places=9)
        expected = self.windowed(map_coordinates(self.volume, self.voxels_of(now[0][4]), order=1, mode="constant",
                                                 cval=-1000.0))
        # The moved plane parts the oblique's scout line from the coronal's: no scout line counts.
        def grey_off():
            colour = self.shown(self.colour_shot(), now[0])
            lines = colour.max(axis=2) - colour.min(axis=2) > 6
            differ = np.abs(self.shown(self.screenshot(), now[0]) - expected)
            return np.percentile(differ[~lines & ~self.text_corners(*expected.shape) &
                                        ~self.overlay_regions(*expected.shape)], 99)
        self.assertTrue(wait_for(lambda: grey_off() <= 2), "the zoomed axial reslice")
        # Home fits every reslice back to its first plane and scale.
        count = traced()
        self.display.tool("xdotool", "key", "Home")
        fitted = axial(count)[0][4]
        self.assertAlmostEqual(fitted["mm"], start["mm"], places=9)
        np.testing.assert_allclose(fitted["centre"], start["centre"], atol=1e-9)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_keys_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
