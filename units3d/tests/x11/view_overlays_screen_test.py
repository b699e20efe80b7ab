"""The 3D overlays of the rendering on screen: the CT series of the 3D units' test chosen as "VR"
in the first pane's function-unit list (one start, several checks):
- the orientation cube in the bottom-right corner: its white edges stand where numpy projects the
  faces toward the viewer from the camera the unit traced (centre 60 pixels from the corner,
  edges 40), seen from the front at first and again after a turning drag;
- the scale bar: a white line at W - 4 whose length is numpy's whole centimetres in half the
  pane's height at the camera's scale where it looks (its field and its distance), its length
  written below it;
- the view texts: five white lines in the bottom-left corner (label, zoom, level, width, angle),
  the block ending 5 pixels above the bottom;
- the render progress: while a drag holds the mouse its squares show yellow at (6, H - 90) of
  the pane, and they go once the refined picture is there;
- then "MPR": on the axial and coronal cells the cube from the reslice's plane, the ruler at the
  cell's scale from the plane the unit traced, and two text lines (label and angle).
Skips when Xvfb, xdotool or DCMTK are missing."""
import math
import os
import re
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The 3D units' screen test takes the helpers' folder off the command line as it is imported.
import volume_units_screen_test as units  # noqa: E402
from x11kit import wait_for  # noqa: E402

CAMERA = re.compile(r"units3d camera VR" + r" (\S+)" * 9)
WHITE = (255, 255, 255)
# The unit asks for a field of 60 % of the camera's range: 70 degrees over the picture's height.
FIELD = math.radians((100 - 60) * 150 / 100.0 + 10)
CUBE = 40
FACES = (((0, 0, -1), (0, 1, 2, 3)), ((0, 0, 1), (4, 5, 6, 7)), ((1, 0, 0), (1, 5, 6, 2)),
         ((-1, 0, 0), (0, 4, 7, 3)), ((0, -1, 0), (0, 1, 5, 4)), ((0, 1, 0), (3, 2, 6, 7)))
PROGRESS = ((255, 255, 0), (127, 127, 0))


def corners(h):
    return np.array([(-h, -h, -h), (h, -h, -h), (h, h, -h), (-h, h, -h), (-h, -h, h), (h, -h, h), (h, h, h), (-h, h, h)],
                    dtype=float)


class ViewOverlaysTest(units.VolumeScreenCase):
    def pictures(self, p):
        return [(int(n), int(r)) for n, r in units.PICTURE.findall(self.log(p))]

    def camera(self, p):
        v = [float(x) for x in CAMERA.findall(self.log(p))[-1]]
        return np.array(v[0:3]), np.array(v[3:6]), np.array(v[6:9])

    def refined_after(self, p, count):
        self.assertTrue(wait_for(lambda: any(n > count and r == 1 for n, r in self.pictures(p)), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())

    @staticmethod
    def white(shot):
        return np.all(shot == np.array(WHITE, dtype=float), axis=-1)

    @staticmethod
    def screen_axes(direction, up):
        """The patient directions of the screen's right, down and into-the-screen axes."""
        forward = direction / np.linalg.norm(direction)
        right = np.cross(forward, up)
        right /= np.linalg.norm(right)
        down = np.cross(forward, right)
        return np.array([right, down / np.linalg.norm(down), forward])

    def check_cube(self, white, rotation, what):
        """Every edge of the faces toward the viewer is white within a pixel, at numpy's place."""
        height, width = white.shape
        h = CUBE // 2
        margin = CUBE - math.trunc(CUBE * -0.5)
        centre = np.array([width - margin, height - margin, 0.0])
        apex = corners(h) @ rotation.T + centre
        toward = rotation.T @ np.array([0.0, 0.0, -1.0])
        shown = [c for n, c in FACES if np.dot(n, toward) >= -1e-5]
        self.assertGreaterEqual(len(shown), 1)
        misses = 0
        samples = 0
        for face in shown:
            for a, b in zip(face, face[1:] + face[:1]):
                for t in np.linspace(0.05, 0.95, 12):
                    x, y = (apex[a][:2] * (1 - t) + apex[b][:2] * t + 0.5).astype(int)
                    samples += 1
                    misses += 0 if white[y - 1:y + 2, x - 1:x + 2].any() else 1
        self.assertLessEqual(misses, samples // 20, "%s: %d of %d edge points not white" % (what, misses, samples))
        # Inside the square of the face seen straight on, away from its edges, the rendering's
        # black: the cube is a wire frame.
        return apex

    @staticmethod
    def rendering_per_cm(height, position, direction):
        """The camera's pixels per centimetre where it looks: its field over the picture's height
        at its distance to the plane through the volume's centre."""
        ahead = -np.dot(position, direction / np.linalg.norm(direction))
        distance = ahead if ahead > 1e-6 else np.linalg.norm(position)
        return 10.0 * height / (2.0 * distance * math.tan(FIELD / 2.0))

    def check_scale_bar(self, white, per_cm):
        height, width = white.shape
        whole = math.trunc((height // 2) / per_cm)
        half = 0.5 if whole < 1 else whole * 0.5
        reach = math.trunc(half * per_cm)
        centre = height // 2
        column = white[:, width - 4]
        line = column[centre - reach:centre + reach + 2]
        self.assertGreaterEqual(line.mean(), 0.97, "the ruler at W - 4 from %d to %d" % (centre - reach, centre + reach))
        for beyond in (centre - reach - 3, centre + reach + 4):
            self.assertFalse(column[beyond - 1:beyond + 2].any(), "the ruler runs past numpy's length at %d" % beyond)
        # Its length written below it, right-aligned 5 pixels from the edge.
        below = white[centre + reach + 4:min(height, centre + reach + 60), width - 80:width - 4]
        self.assertGreater(below.sum(), 10, "no length under the ruler")
        return int(2 * half)

    def check_view_texts(self, white, lines=5):
        """The lines of white text in the bottom-left third, the last 5 pixels above the bottom."""
        height, width = white.shape
        corner = white[height - 140:, 5:width // 3]
        rows = np.nonzero(corner.any(axis=1))[0]
        self.assertGreater(len(rows), 0, "no view texts")
        runs = np.split(rows, np.nonzero(np.diff(rows) > 2)[0] + 1)
        self.assertEqual(len(runs), lines, "view text lines at rows %s" % [(int(r[0]), int(r[-1])) for r in runs])
        self.assertLessEqual(height - 140 + int(runs[-1][-1]), height - 5, "the block ends within 5 pixels of the bottom")
        self.assertFalse(white[height - 140:, :5].any(), "texts left of x 5")

    def progress_shown(self, pane):
        left, top, width, height = pane
        x, y = left + 6, top + height - 90
        shot = self.colour_shot()
        square = shot[y + 4:y + 9, x + 4:x + 9]
        return any(np.all(square == np.array(c, dtype=float), axis=-1).all() for c in PROGRESS)

    def test_cube_scale_bar_texts_and_progress_over_the_rendering(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")
        self.refined_after(p, 0)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        left, top, width, height = pane
        self.keep("overlays-front")
        white = self.white(self.screen_colour[top:top + height, left:left + width])
        position, direction, up = self.camera(p)
        front = self.screen_axes(direction, up)
        # From the front with the head up: the patient's left on the screen's right.
        np.testing.assert_allclose(front, [(1, 0, 0), (0, 0, -1), (0, 1, 0)], atol=1e-6)
        apex = self.check_cube(white, front, "front")
        # Seen straight on the front face is a 40-pixel square round the centre.
        np.testing.assert_allclose(apex[[0, 1, 5, 4], :2] - [width - 60, height - 60],
                                   [(-20, 20), (20, 20), (20, -20), (-20, -20)], atol=1e-6)
        self.assertFalse(white[height - 70:height - 50, width - 50:width - 44].any(), "the wire frame is not hollow")
        self.check_scale_bar(white, self.rendering_per_cm(height, position, direction))
        self.check_view_texts(white)
        self.assertFalse(self.progress_shown(pane), "the progress shows after the refined picture")

        # A turning drag held still half-way: the progress squares show while the mouse is down.
        count = self.pictures(p)[-1][0]
        x, y = left + width // 2, top + height // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        for step in range(1, 7):
            self.display.tool("xdotool", "mousemove", str(x + 10 * step), str(y + 5 * step))
        steps = iter(range(1000))

        def held():
            # A pixel to and fro: each move asks for a picture anew.
            self.display.tool("xdotool", "mousemove", str(x + 60 + next(steps) % 2), str(y + 30))
            return self.progress_shown(pane)
        shown = wait_for(held, 60)
        self.keep("overlays-progress")
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(shown, "no render progress during the drag")
        self.refined_after(p, count)
        self.assertTrue(wait_for(lambda: not self.progress_shown(pane), 30), "the progress stays after the drag")
        self.keep("overlays-turned")
        white = self.white(self.screen_colour[top:top + height, left:left + width])
        position, direction, up = self.camera(p)
        turned = self.screen_axes(direction, up)
        self.assertGreater(np.abs(turned - front).max(), 0.05, "the drag did not turn the camera")
        self.check_cube(white, turned, "turned")
        self.check_scale_bar(white, self.rendering_per_cm(height, position, direction))
        self.check_view_texts(white)

        # The MPR cells, each a view of its own to the overlays: the axial seen from the feet,
        # its ruler at its reslice's scale (the unit's traced plane stretched over the cell);
        # the unit's properties leave the zoom and window lines out: the label and the angle.
        self.choose(p, pane, "MPR")
        self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        self.keep("overlays-mpr")
        for kind, what in ((0, "axial"), (1, "coronal")):
            left, top, width, height, plane = self.cells(p, "MPR", 4)[kind]
            white = self.white(self.screen_colour[top:top + height, left:left + width])
            axes = np.array([plane["right"], plane["down"], np.cross(plane["right"], plane["down"])])
            self.check_cube(white, axes, what)
            self.check_scale_bar(white, 10.0 * width / plane["size"][0] / plane["mm"])
            self.check_view_texts(white, 2)
        self.close(p)


if __name__ == "__main__":
    if not units.screens.PROGRAM:
        sys.exit("usage: view_overlays_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
