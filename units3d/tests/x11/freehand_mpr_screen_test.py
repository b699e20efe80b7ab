"""The freehand MPR tool in the MPR unit on screen: on a CT series made at test time the user
chooses "MPR" in the pane's list, presses F over the axial cell and drags a stroke across it.
The green path follows the mouse, the unit keeps the path (in normalised volume coordinates)
and samples that are numpy's arc-length resample, one gantry unit apart, of the path through
the inverse of the cell's matrix and the volume's converter; the curved image appears in the
fourth cell. A drag of the centre handle moves the path, and a reload (the action chosen again)
shows it where it was moved to. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The volume units' case takes the x11 helpers' folder off the command line.
import volume_units_screen_test as units  # noqa: E402
from x11kit import wait_for  # noqa: E402

NUMBER = r"(-?[\d.e+-]+(?: -?[\d.e+-]+)*)"
GEOMETRY = re.compile(r"units3d freehand geometry " + NUMBER)
POINTS = re.compile(r"units3d freehand (path|samples) (\d+) (\d+)((?: -?[\d.e+-]+)*)")
CURVED = re.compile(r"units3d curved image (\d+) (\d+) (-?\d+) (-?\d+) (\d+) (\d+)")
ACTION = re.compile(r"units3d action (\d+)")

# (|chord axis| + |depth axis|, |chord axis|) -> the signed axes they are turned to.
FLIPS = {(3, 1): (1, -2), (3, 2): (-2, 1), (4, 1): (1, 3), (4, 3): (3, 1), (5, 2): (2, 3), (5, 3): (3, 2)}


def signed_axis(v, skip=None):
    order = [k for k in range(3) if k != skip]
    k = max(order, key=lambda i: abs(v[i]))
    return (k + 1) * (1 if v[k] >= 0 else -1)


def apply(m, points):
    p = np.hstack([points, np.ones((len(points), 1))])
    return (m @ p.T).T[:, :3]


def resample(polyline, step=1.0):
    lengths = np.sqrt((np.diff(polyline, axis=0) ** 2).sum(axis=1))
    arc = np.concatenate([[0.0], np.cumsum(lengths)])
    t = np.arange(0.0, arc[-1] + 1e-9, step)
    return np.stack([np.interp(t, arc, polyline[:, k]) for k in range(3)], axis=1)


def predicted_samples(path_view, to_view, nvs_to_gcs, gcs_to_rvs, z0, z1):
    """numpy's samples of a path in view pixels: through M^-1 and the converter to gantry
    space at the depth the flip table gives, walked the way it gives, resampled every 1.0."""
    to_gcs = nvs_to_gcs @ np.linalg.inv(to_view)
    a, b = apply(to_gcs, np.array([[*path_view[0], z0], [*path_view[-1], z0]]))
    d0, d1 = apply(to_gcs, np.array([[0.0, 0.0, z0], [0.0, 0.0, z1]]))
    chord, depth = (b - a) / np.linalg.norm(b - a), (d1 - d0) / np.linalg.norm(d1 - d0)
    ca = signed_axis(chord)
    da = signed_axis(depth)
    if da == ca:
        da = signed_axis(depth, abs(ca) - 1)
    flip_path = flip_depth = False
    row = FLIPS.get((abs(ca) + abs(da), abs(ca)))
    if row:
        flip_path, flip_depth = ca != row[0], da != row[1]
    points = np.array([[x, y, z1 if flip_depth else z0] for x, y in path_view])
    if flip_path:
        points = points[::-1]
    return apply(gcs_to_rvs, resample(apply(to_gcs, points)))


def green(shot):
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (g > 200) & (r < 90) & (b < 90)


class FreehandMPRTest(units.VolumeScreenCase):
    def near_green(self, mask, points, radius=2):
        """The share of the points with a green pixel within the radius."""
        hits = 0
        for x, y in points:
            hits += bool(mask[y - radius:y + radius + 1, x - radius:x + radius + 1].any())
        return hits / len(points)

    def points(self, p, kind):
        """The last whole set of the kind's points traced (each set comes in lines of a few),
        and how many sets came."""
        sets, current = [], None
        for name, count, first, numbers in POINTS.findall(self.log(p)):
            if name != kind:
                continue
            if int(first) == 0:
                current = (int(count), [])
                sets.append(current)
            if current is not None:
                current[1].extend(float(v) for v in numbers.split())
        whole = [np.array(v).reshape(n, 3) for n, v in sets if len(v) == 3 * n]
        return (whole[-1] if whole else None), len(sets)

    def last(self, p, pattern):
        found = pattern.findall(self.log(p))
        return found[-1] if found else None

    def test_a_drag_lays_a_green_path_whose_curved_image_appears(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        left, top, width, height, _ = cells[0]
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        self.key("f")
        self.assertTrue(wait_for(lambda: "10503" in ACTION.findall(self.log(p))), self.log(p)[-3000:])

        # A wavy stroke from left to right, one move every 6 pixels.
        xs = np.arange(left + width // 5, left + 4 * width // 5, 6)
        stroke = [(int(x), int(top + height / 2 + 0.15 * height * np.sin((x - xs[0]) / (xs[-1] - xs[0]) * 5)))
                  for x in xs]
        self.display.tool("xdotool", "mousemove", str(stroke[0][0]), str(stroke[0][1]), "mousedown", "1")
        for x, y in stroke[1:]:
            self.display.tool("xdotool", "mousemove", str(x), str(y))
        before = self.points(p, "path")[1]
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: self.points(p, "path")[1] > before), self.log(p)[-3000:])

        # The path kept by the unit is the stroke in normalised volume coordinates, and the
        # samples numpy's resample of it.
        geometry = np.array(self.last(p, GEOMETRY).split(), dtype=float)
        to_view, nvs_to_gcs, gcs_to_rvs = (geometry[16 * k:16 * k + 16].reshape(4, 4) for k in range(3))
        z0, z1 = geometry[48:50]
        path = self.points(p, "path")[0]
        view = apply(to_view, path)
        np.testing.assert_allclose(view[:, 2], 0.0, atol=1e-6)
        # The view's pixels are the screen's moved by the window's place; moves the window
        # system merged add no point, so each point is one of the stroke's.
        offset = np.array(stroke[0], dtype=float) - view[0, :2]
        on_screen = view[:, :2] + offset
        self.assertGreaterEqual(len(path), 3)
        for point in on_screen:
            self.assertLess(np.abs(np.array(stroke) - point).max(axis=1).min(), 1e-6, point)
        # The green path runs through the kept points, straight where moves were merged.
        along = [(int(round(a[0] + (b[0] - a[0]) * t)), int(round(a[1] + (b[1] - a[1]) * t)))
                 for a, b in zip(on_screen, on_screen[1:]) for t in (0.0, 0.5)]
        self.assertTrue(wait_for(lambda: self.near_green(green(self.colour_shot()), along) > 0.9),
                        "the green path does not follow the drag")
        self.keep("freehand-path")
        samples = self.points(p, "samples")[0]
        expected = predicted_samples(view[:, :2], to_view, nvs_to_gcs, gcs_to_rvs, z0, z1)
        self.assertEqual(samples.shape, expected.shape)
        np.testing.assert_allclose(samples, expected, atol=1e-6)

        # The curved image: one column a sample, the body's grey in it.
        found = wait_for(lambda: self.last(p, CURVED))
        self.assertTrue(found, self.log(p)[-3000:])
        columns, rows, x, y, w, h = (int(v) for v in found)
        self.assertEqual(columns, len(samples))
        self.assertGreater(rows, 1)
        curved = self.screen_grey[y:y + h, x:x + w]
        self.assertGreater((curved > 30).mean(), 0.2, "no body in the curved image")

        # The centre handle dragged: the path moves, is kept where it went, and the action
        # chosen again reloads it there.
        middle = [int(round(v)) for v in on_screen[(len(on_screen) - 1) // 2]]
        before = self.points(p, "path")[1]
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1]), "mousedown", "1")
        for k in range(1, 6):
            self.display.tool("xdotool", "mousemove", str(middle[0] + 3 * k), str(middle[1] + 2 * k))
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: self.points(p, "path")[1] > before), "the moved path was not kept")
        kept = apply(to_view, self.points(p, "path")[0])[:, :2] + offset
        np.testing.assert_allclose(kept, on_screen + (15, 10), atol=1e-6)
        moved = [(int(round(x)), int(round(y))) for x, y in kept]
        self.key("f", "f")
        self.assertTrue(wait_for(lambda: ACTION.findall(self.log(p))[-2:] == ["10101", "10503"]))
        self.assertTrue(wait_for(lambda: self.near_green(green(self.colour_shot()), moved[:-1]) > 0.9),
                        "the reloaded path is not where it was moved to")
        self.keep("freehand-moved")
        self.close_within(p, 60)


if __name__ == "__main__":
    unittest.main()
