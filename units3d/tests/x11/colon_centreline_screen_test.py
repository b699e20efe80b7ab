"""The colon unit's centre line on screen: a CT of a straight tube of air in soft tissue made at
test time (colon_phantom), "Colon" chosen in the first pane's function-unit list as a user does,
then one click on the tube as the rendering shows it. The centre line the unit computes from that
seed runs along the tube's axis (numpy's axis of the tube, within two voxels across) over most of
its length and is drawn in the path's colour where the unit says it projects; a point of it dragged is sent
to the unit as a moved point; the up arrow puts the fly-through camera on the path and each
further press moves it one point along it, looking down the tube, whose wall shows shaded as
numpy's cosine between each ray and the wall predicts, brighter near the eye. Skips when Xvfb,
xdotool or DCMTK are missing."""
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
from x11kit import wait_for  # noqa: E402

NUMBER = r"(-?[\d.]+(?:e[-+]?\d+)?)"
MATRIX = re.compile(r"units3d colon matrix((?: \S+){16})")
PATH = re.compile(r"units3d colon path (\d+) (\d+)((?: \S+)*)")
DRAWN = re.compile(r"units3d colon drawn (\d+) (\d+)((?: \S+)*)")
FLY = re.compile(r"units3d colon fly path (-?\d+)")
CAMERA = re.compile(r"units3d colon camera (\d+) (\d+)" + (" " + NUMBER) * 6)
WRITE = re.compile(r"units3d colon write (\d+) (-?\d+)")
ACTION = re.compile(r"units3d colon action (\d+) (\d+)")


def project(matrix, points):
    """Voxel points to screen pixels through the traced projective matrix."""
    points = np.asarray(points, dtype=float)
    q = np.c_[points, np.ones(len(points))] @ matrix.T
    return q[:, :2] / q[:, 3:4]


def path_colour(shot):
    """The path's pixels: yellow, or cyan while its points are being edited."""
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (g > 200) & (((r > 200) & (b < 90)) | ((r < 90) & (b > 200)))


class ColonCentreLineTest(VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpeg", "dcmdjpeg", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-colon-")
        cls.medium, cls.slices = colon_phantom.make_medium(cls.folder)
        screens.write_profile(cls.medium)

    def last(self, p, pattern):
        found = pattern.findall(self.log(p))
        return found[-1] if found else None

    def path(self, p):
        found = self.last(p, PATH)
        if not found:
            return None
        n = int(found[1])
        values = np.array(found[2].split(), dtype=float)
        return int(found[0]), values.reshape(n, 3)

    def near_path(self, mask, points, radius=2):
        hits = 0
        for x, y in points:
            x, y = int(round(x)), int(round(y))
            hits += bool(mask[max(y - radius, 0):y + radius + 1, max(x - radius, 0):x + radius + 1].any())
        return hits / max(len(points), 1)

    def test_a_click_in_the_tube_makes_its_centre_line_and_the_fly_through_follows_it(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "Colon")
        self.assertTrue(wait_for(lambda: PICTURE.findall(self.log(p)), 120), self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        # The rendering fills the pane.
        left, top, width, height = cell = pane
        matrix = wait_for(lambda: self.last(p, MATRIX))
        self.assertTrue(matrix, self.log(p)[-3000:])
        matrix = np.array(matrix.split(), dtype=float).reshape(4, 4)

        # The seed: a click where the middle of the tube's axis shows.
        middle = (colon_phantom.FIRST + colon_phantom.LAST) / 2.0
        x, y = project(matrix, [[colon_phantom.AXIS[0], colon_phantom.AXIS[1], middle]])[0]
        self.assertTrue(left < x < left + width and top < y < top + height, (x, y, cell))
        self.display.tool("xdotool", "mousemove", str(int(round(x))), str(int(round(y))), "click", "1")
        found = wait_for(lambda: self.path(p), 60)
        self.assertTrue(found, self.log(p)[-3000:])
        path_id, points = found
        # The fly-through's path is traced after the paths, a line of its own.
        fly = wait_for(lambda: self.last(p, FLY))
        self.assertTrue(fly, self.log(p)[-3000:])
        self.assertEqual(int(fly), path_id)

        # Along the axis within two voxels across, inside the tube, over most of its length, to
        # its ends.
        across, inside = colon_phantom.axis_distance(points)
        self.assertTrue(inside.all(), points)
        self.assertLessEqual(across.max(initial=0.0), 2.0, points)
        self.assertGreater(np.ptp(points[:, 2]), 0.6 * (colon_phantom.LAST - colon_phantom.FIRST))
        self.assertGreaterEqual(len(points), 3)

        # Drawn in the path's colour where the unit projects it (the points inside the cell).
        drawn = wait_for(lambda: self.last(p, DRAWN))
        self.assertTrue(drawn, self.log(p)[-3000:])
        screen = np.array(drawn[2].split(), dtype=float).reshape(-1, 2)
        np.testing.assert_allclose(screen, project(matrix, points), atol=0.02)
        # Along the polyline every four pixels, where it crosses the cell.
        along = [a + (b - a) * t for a, b in zip(screen, screen[1:])
                 for t in np.linspace(0.0, 1.0, max(2, int(np.linalg.norm(b - a) / 4)))]
        shown = [(sx, sy) for sx, sy in along if left + 3 < sx < left + width - 3 and top + 3 < sy < top + height - 3]
        self.assertGreater(len(shown), 20, screen)
        self.assertTrue(wait_for(lambda: self.near_path(path_colour(self.colour_shot()), shown) > 0.9),
                        "the centre line is not drawn where it projects")
        self.keep("colon-centre-line")

        # Point editing follows the seed: a control point dragged sideways is sent as moved.
        self.assertTrue(wait_for(lambda: self.last(p, ACTION) == ("12916", "12916")), self.log(p)[-3000:])
        inner = [q for q in screen if left + 10 < q[0] < left + width - 10 and top + 10 < q[1] < top + height - 10]
        self.assertTrue(inner, screen)
        grab = [int(round(v)) for v in inner[0]]
        index = [tuple(q) for q in screen].index(tuple(inner[0]))
        self.display.tool("xdotool", "mousemove", str(grab[0]), str(grab[1]))
        self.display.tool("xdotool", "mousedown", "1")
        for k in range(1, 5):
            self.display.tool("xdotool", "mousemove", str(grab[0] + 2 * k), str(grab[1]))
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: ("37115", "2") in WRITE.findall(self.log(p))), self.log(p)[-3000:])
        # The unit puts the moved point on the lumen centre under it: the path stays on the axis.
        moved = wait_for(lambda: (lambda f: f if f and not np.array_equal(f[1], points) else None)(self.path(p)))
        self.assertTrue(moved, "the moved point did not reach the unit's path")
        self.assertEqual(len(moved[1]), len(points))
        self.assertGreater(np.abs(moved[1][index] - points[index]).max(), 0.0)
        across, inside = colon_phantom.axis_distance(moved[1])
        self.assertTrue(inside.all(), moved[1])
        self.assertLessEqual(across[1:-1].max(initial=0.0), 2.0, moved[1])

        # The fly-through: on the path, then one point along it per press, looking down the tube.
        pictures = len(PICTURE.findall(self.log(p)))
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        cameras = []
        for press in range(3):
            before_last = len(PICTURE.findall(self.log(p)))
            self.key("Up")
            self.assertTrue(wait_for(lambda: len(CAMERA.findall(self.log(p))) > press), self.log(p)[-3000:])
            cameras = CAMERA.findall(self.log(p))
        _, points = self.path(p)
        positions = np.array([c[2:5] for c in cameras], dtype=float)
        for k, camera in enumerate(cameras):
            self.assertEqual(int(camera[0]), path_id)
            self.assertEqual(int(camera[1]), k)
            look = np.array(camera[5:8], dtype=float) * [1.0, 1.0, 2.0]  # slices are 2 pixels apart
            look /= np.linalg.norm(look)
            self.assertGreater(abs(look[2]), np.cos(np.radians(20.0)), look)
        # Each place on the centre line (a point of its polyline) and inside the tube.
        np.testing.assert_allclose(positions[0], points[0], atol=1e-3)
        for position in positions:
            a, b = points[:-1], points[1:]
            t = np.clip(np.einsum("ij,ij->i", position - a, b - a) / np.einsum("ij,ij->i", b - a, b - a), 0, 1)
            self.assertLess(np.linalg.norm(a + (b - a) * t[:, None] - position, axis=1).min(), 1e-3, position)
        across, inside = colon_phantom.axis_distance(positions)
        self.assertTrue(inside.all() and (across < colon_phantom.RADIUS - 2).all(), positions)
        # Two gantry pixels a step (a slice is two), all the same way along the tube.
        steps = np.diff(positions, axis=0) * [1.0, 1.0, 2.0]
        np.testing.assert_allclose(np.linalg.norm(steps, axis=1), 2.0, atol=1e-3)
        self.assertTrue((np.sign(steps[:, 2]) == np.sign(steps[0, 2])).all(), steps)
        self.assertTrue(wait_for(lambda: len(PICTURE.findall(self.log(p))) > pictures), "no picture from the path")
        self.assert_wall_lit_from_inside(p, cell, cameras[-1], before_last)
        self.keep("colon-fly-through")
        self.close_within(p, 60)

    def assert_wall_lit_from_inside(self, p, cell, camera, after):
        """From inside the tube each ray lights the wall it meets: the wall at a slant near the
        eye shows bright, the wall far down the tube (met nearly along it) dark. numpy puts wall
        points on rings ahead of the camera, projects them by the unit's matrix and predicts each
        one's brightness from the cosine between its ray and the wall's normal."""
        def settled():
            # A refined picture of the last step (one of the pictures after its key), and the
            # matrix it was drawn with.
            shots = PICTURE.findall(self.log(p))
            if len(shots) <= after or shots[-1][1] != "1":
                return None
            return self.last(p, MATRIX)
        matrix = wait_for(settled)
        self.assertTrue(matrix, self.log(p)[-3000:])
        matrix = np.array(matrix.split(), dtype=float).reshape(4, 4)
        eye = np.array(camera[2:5], dtype=float)
        ahead = np.sign(float(camera[7]))
        left, top, width, height = cell
        # Gantry units: the slices lie two pixels apart.
        scale = np.array([1.0, 1.0, 2.0])
        end = colon_phantom.LAST if ahead > 0 else colon_phantom.FIRST
        room = abs(end - eye[2]) * 2.0
        rings = [s for s in (4.0, 6.0, 9.0, 13.0, 18.0, 25.0, 34.0) if s < room - 12.0]
        self.assertGreaterEqual(len(rings), 4, (eye, room))
        angles = np.radians(np.arange(0.0, 360.0, 15.0))
        rows = []
        for s in rings:
            wall = np.c_[colon_phantom.AXIS[0] + colon_phantom.RADIUS * np.cos(angles),
                         colon_phantom.AXIS[1] + colon_phantom.RADIUS * np.sin(angles),
                         np.full(len(angles), eye[2] + ahead * s / 2.0)]
            ray = (wall - eye) * scale
            ray /= np.linalg.norm(ray, axis=1)[:, None]
            normal = np.c_[np.cos(angles), np.sin(angles), np.zeros(len(angles))]
            cosine = np.abs(np.einsum("ij,ij->i", ray, normal))
            for (x, y), c in zip(project(matrix, wall), cosine):
                if left + 4 < x < left + width - 4 and top + 4 < y < top + height - 4:
                    rows.append((s, int(round(x)), int(round(y)), c))
        self.assertGreater(len(rows), 40, rows)
        def wall_seen():
            grey = self.screen_colour[..., :3].max(axis=2)
            return np.array([np.median(grey[y - 1:y + 2, x - 1:x + 2]) for _, x, y, _ in rows])

        predicted = np.array([r[3] for r in rows])
        distance = np.array([r[0] for r in rows])

        def ring_medians(seen):
            return [np.median(seen[distance == s]) for s in sorted(set(distance))]

        # The picture is logged when the unit has made it and reaches the screen a moment later:
        # until then the screen shows the step before's (lit as much, from another place), or
        # the quick picture the refined one follows. The checks below read the wall once it
        # shows this step's picture as numpy lights it, or at the wait's end.
        def lit_as_predicted():
            seen = wall_seen()
            medians = ring_medians(seen)
            return [seen] if np.percentile(seen, 95) - np.percentile(seen, 5) > 40 and \
                np.corrcoef(seen, predicted)[0, 1] > 0.8 and all(a > b for a, b in zip(medians, medians[1:])) else None
        shown = wait_for(lit_as_predicted)
        seen = shown[0] if shown else wall_seen()
        self.keep("colon-inside")
        # Not one flat colour: the wall's brightness spans many levels and follows numpy's cosine.
        self.assertGreater(np.percentile(seen, 95) - np.percentile(seen, 5), 40, seen)
        self.assertGreater(np.corrcoef(seen, predicted)[0, 1], 0.8, (seen, predicted))
        # Brighter near: each ring's median above the next one's further down the tube.
        medians = ring_medians(seen)
        self.assertTrue(all(a > b for a, b in zip(medians, medians[1:])), medians)


if __name__ == "__main__":
    unittest.main()
