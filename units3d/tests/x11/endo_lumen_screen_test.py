"""The Endo camera kept in a lumen on screen, whatever moves it: a CT made at test time
(colon_phantom) of a closed tube of air in soft tissue running front to back, short of the
volume's centre. "Endo" chosen in the pane's list opens in front of the patient; the wheel takes
the camera in along the tube and stops it at the tube's far end, saying so. From there drags
across and up and down and the arrow keys turn the camera about the volume's centre, which
carries it sideways: every place the camera takes (each refined picture's camera) lies inside
the tube by numpy's distance from its axis, each way a move is refused at the wall, and the view
says so in its notice band, in the wheel's words. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import shutil
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from volume_units_screen_test import PICTURE, VolumeScreenCase, screens  # noqa: E402
import colon_phantom  # noqa: E402
import volume_phantom as phantom  # noqa: E402
from x11kit import wait_for  # noqa: E402

CAMERA = re.compile(r"units3d camera Endo" + r" (\S+)" * 9)
KEPT = re.compile(r"units3d camera kept in the lumen by the (\w+)")
BAND = re.compile(r"units3d notice drawn (-?\d+) (-?\d+) (-?\d+) (-?\d+)")
# The gantry space: centred on the volume, a column's width its unit, a slice STEP / PIXEL of them.
SCALE = np.array([1.0, 1.0, phantom.STEP / phantom.PIXEL])
CENTRE = np.array([(colon_phantom.SIZE - 1) / 2.0, (colon_phantom.SIZE - 1) / 2.0, (colon_phantom.SLICES - 1) / 2.0])
# Each drag: 8 moves of 4 pixels (2 degrees of turn each).
DRAGS = {"across": (4, 0), "back across": (-4, 0), "down": (0, 4), "up": (0, -4)}
KEYS = ("Left", "Right", "Up", "Down")


class EndoLumenTest(VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpeg", "dcmdjpeg", "dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-endo-lumen-")
        cls.medium, cls.slices = colon_phantom.make_medium(cls.folder, across=True)
        screens.write_profile(cls.medium)

    def cameras(self, p):
        """Each refined picture's camera position as a voxel (column, row, slice); the slices lie
        symmetric about the middle, so either order of the stack gives the same slice."""
        found = np.array(CAMERA.findall(self.log(p)), dtype=float).reshape(-1, 9)
        return CENTRE + found[:, :3] / SCALE

    def kept(self, p):
        return KEPT.findall(self.log(p))

    def assert_inside(self, places, what):
        across, rows = colon_phantom.across_distance(places)
        self.assertTrue(rows.all(), "%s: the camera left the tube's ends %s" % (what, places[~rows]))
        self.assertTrue((across < colon_phantom.ACROSS_RADIUS).all(),
                        "%s: the camera went into the wall: %s mm from the axis" % (what, across.max()))

    def notice_shown(self, p, pane):
        """The notice band as the view traced it, its dark red ground and pale letters on the screen."""
        band = BAND.findall(self.log(p))
        if not band:
            return False
        left, top = pane[:2]
        bl, bt, br, bb = (int(v) + o for v, o in zip(band[-1], (left, top, left, top)))
        area = self.screen_colour[bt:bb, bl:br, :3]
        ground = (np.abs(area - [64, 0, 0]).max(axis=2) < 24).mean()
        letters = ((area[..., 0] > 200) & (area[..., 1] > 200) & (area[..., 2] < 200)).mean()
        return ground > 0.5 and letters > 0.01

    def moved(self, p, act):
        """The camera after one move: `act` done, then the refined picture's camera it leads to."""
        count = len(CAMERA.findall(self.log(p)))
        act()
        self.assertTrue(wait_for(lambda: len(CAMERA.findall(self.log(p))) > count, 60), self.log(p)[-3000:])
        return self.cameras(p)[count:]

    def drag(self, centre, step):
        x, y = centre
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        for k in range(1, 9):
            self.display.tool("xdotool", "mousemove", str(x + step[0] * k), str(y + step[1] * k))
        self.display.tool("xdotool", "mouseup", "1")

    def drag_notice(self, p, pane, centre, step):
        """Whether the wall's notice shows after a drag the wall stopped. On a loaded machine a
        drag's moves reach the view merged: a long merged move the wall refuses may be followed
        by a shorter one it lets through, which takes the notice away again. At the wall, the
        next drag the same way is refused again, and its notice is looked for then: each look
        but the last is given a third of the wait, since a drag again shows a notice as well."""
        for _ in range(3):
            if wait_for(lambda: self.notice_shown(p, pane), 10):
                return True
            refused = len(self.kept(p))
            self.moved(p, lambda: self.drag(centre, step))
            if not wait_for(lambda: len(self.kept(p)) > refused, 30):
                return False
        return bool(wait_for(lambda: self.notice_shown(p, pane), 30))

    def test_drags_and_arrow_keys_keep_the_camera_in_the_lumen_as_the_wheel_does(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "Endo")
        self.assertTrue(wait_for(lambda: PICTURE.findall(self.log(p)), 120), self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(wait_for(lambda: CAMERA.findall(self.log(p)), 60), self.log(p)[-3000:])
        left, top, width, height = pane
        centre = (left + width // 2, top + height // 2)
        self.display.tool("xdotool", "mousemove", *map(str, centre))

        # The wheel takes the camera in, through the front wall and along the tube, until it
        # stops at the far end.
        for _ in range(40):
            self.moved(p, lambda: self.display.tool("xdotool", "click", "4"))
            if self.kept(p):
                break
        self.assertEqual(self.kept(p), ["wheel"], self.log(p)[-3000:])
        start = self.cameras(p)[-1:]
        self.assert_inside(start, "the wheel")
        self.assertTrue(wait_for(lambda: self.notice_shown(p, pane), 30), "the wheel's notice is not on the screen")
        self.keep("endo-lumen-wheel")

        # Each drag turns the camera about the volume's centre, 2 degrees a move: from 22 mm
        # before it, within 20 degrees the camera meets the wall of the 8 mm tube, where the
        # drag stops it.
        for name, step in DRAGS.items():
            with self.subTest(drag=name):
                refused = len(self.kept(p))
                places = []
                for _ in range(4):
                    places.extend(self.moved(p, lambda: self.drag(centre, step)))
                    if len(self.kept(p)) > refused:
                        break
                self.assert_inside(np.array(places), name)
                self.assertEqual(self.kept(p)[refused:][:1], ["drag"], "%s: no move was refused" % name)
                self.assertTrue(self.drag_notice(p, pane, centre, step), "%s: no notice" % name)
                self.keep("endo-lumen-drag-" + name.replace(" ", "-"))

        # The arrow keys turn it 5 degrees a press: each way the wall stops it within 14 presses
        # (the tube spans under 50 degrees seen from the centre).
        for key in KEYS:
            with self.subTest(key=key):
                refused = len(self.kept(p))
                places = []
                for _ in range(14):
                    places.extend(self.moved(p, lambda: self.key(key)))
                    if len(self.kept(p)) > refused:
                        break
                self.assert_inside(np.array(places), key)
                self.assertEqual(self.kept(p)[refused:][:1], ["keys"], "%s: no press was refused" % key)
                self.assertTrue(wait_for(lambda: self.notice_shown(p, pane), 30), "%s: no notice" % key)
        self.keep("endo-lumen-keys")
        # After all that the wheel still keeps to the tube.
        places = []
        for _ in range(6):
            places.extend(self.moved(p, lambda: self.display.tool("xdotool", "click", "4")))
        self.assert_inside(np.array(places), "the wheel after the turns")
        self.close_within(p, 60)


if __name__ == "__main__":
    unittest.main()
