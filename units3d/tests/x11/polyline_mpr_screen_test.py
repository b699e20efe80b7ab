"""The polyline MPR tool and the path drawn on its curved image, in the MPR unit on screen: on a
CT series made at test time the user chooses "MPR", presses P over the axial cell and clicks
four vertices and then the right button, which ends the path. The green segments join the
clicks, the unit keeps the clicks as the path and samples that are numpy's arc-length
resample of it, and the curved image appears in the fourth cell. D then chooses the path on
the curved image: three clicks and a right click on the picture leave one volume point per
control point (the right click's place the last), each the sample under its column moved down
the depth axis by its row, as numpy predicts. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The freehand case brings the volume units' case and its helpers.
import freehand_mpr_screen_test as freehand  # noqa: E402
from x11kit import wait_for  # noqa: E402

CURVED = re.compile(r"units3d curved image (\d+) (\d+) (-?\d+) (-?\d+) (\d+) (\d+) ([\d.e+-]+)")
TOOL = re.compile(r"units3d tool (.+)")
AXIS = re.compile(r"units3d freehand axis 2 0((?: -?[\d.e+-]+){6})")
DEFINED = re.compile(r"units3d defined path ([\d.e+-]+) ([\d.e+-]+) (\d+) (\d+)((?: -?[\d.e+-]+)*)")


def ip2vp(u, v, samples, axis, ratios):
    """The volume point under a curved-image point: the sample of its column moved by its row
    along the depth axis, a row one column's spacing long in millimetres."""
    d = (axis[1] - axis[0]) / np.linalg.norm(axis[1] - axis[0])
    d /= np.linalg.norm(d * np.r_[1.0, ratios])
    return samples[int(u)] + v * d


class PolylineMPRTest(freehand.FreehandMPRTest):
    # Only this case's own test runs here.
    test_a_drag_lays_a_green_path_whose_curved_image_appears = None

    def choose_tool(self, p, key, name):
        self.key(key)
        self.assertTrue(wait_for(lambda: (TOOL.findall(self.log(p)) or [""])[-1].strip() == name),
                        self.log(p)[-3000:])

    def test_clicks_lay_a_polyline_whose_curved_image_takes_a_path(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        left, top, width, height, _ = cells[0]
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        self.choose_tool(p, "p", "Polyline curved MPR")

        clicks = [(left + width * fx // 10, top + height * fy // 10)
                  for fx, fy in ((2, 5), (4, 3), (5, 6), (7, 4), (8, 6))]
        for x, y in clicks[:-1]:
            self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        before = self.points(p, "path")[1]
        self.display.tool("xdotool", "mousemove", str(clicks[-1][0]), str(clicks[-1][1]), "click", "3")
        self.assertTrue(wait_for(lambda: self.points(p, "path")[1] > before), self.log(p)[-3000:])

        # The kept path is the left clicks: the right one ends it without the rubber band's end.
        geometry = np.array(self.last(p, freehand.GEOMETRY).split(), dtype=float)
        to_view, nvs_to_gcs, gcs_to_rvs = (geometry[16 * k:16 * k + 16].reshape(4, 4) for k in range(3))
        z0, z1 = geometry[48:50]
        vertices = clicks[:-1]
        self.assertTrue(wait_for(lambda: len(self.points(p, "path")[0]) == len(vertices)), self.log(p)[-3000:])
        view = freehand.apply(to_view, self.points(p, "path")[0])
        np.testing.assert_allclose(view[:, 2], 0.0, atol=1e-6)
        offset = np.array(clicks[0], dtype=float) - view[0, :2]
        np.testing.assert_allclose(view[:, :2] + offset, vertices, atol=1e-6)
        expected = freehand.predicted_samples(view[:, :2], to_view, nvs_to_gcs, gcs_to_rvs, z0, z1)
        # The ended path's samples are traced after its points: until then the last set is the
        # one traced while the rubber band still followed the pointer.
        traced = wait_for(lambda: (lambda s: [s] if s is not None and s.shape == expected.shape else None)(
            self.points(p, "samples")[0]))
        self.assertIsNotNone(traced, (self.points(p, "samples")[0], expected.shape))
        samples = traced[0]
        np.testing.assert_allclose(samples, expected, atol=1e-6)

        # Green along every segment.
        along = [(int(round(a[0] + (b[0] - a[0]) * t)), int(round(a[1] + (b[1] - a[1]) * t)))
                 for a, b in zip(vertices, vertices[1:]) for t in np.linspace(0.1, 0.9, 9)]
        self.assertTrue(wait_for(lambda: self.near_green(freehand.green(self.colour_shot()), along) > 0.9),
                        "the green polyline does not join the clicks")

        # The curved image: one column a sample, the body's grey in it.
        # The last picture drawn from these samples: one drawn while the polyline was laid may
        # come last on a slow build.
        found = wait_for(lambda: next((c for c in reversed(CURVED.findall(self.log(p))) if int(c[0]) == len(samples)),
                                      None))
        self.assertTrue(found, self.log(p)[-3000:])
        columns, rows, x, y, w, h = (int(v) for v in found[:6])
        scale = float(found[6])
        self.assertEqual(columns, len(samples))
        curved = self.screen_grey[y:y + h, x:x + w]
        self.assertGreater((curved > 30).mean(), 0.2, "no body in the curved image")
        self.keep("polyline-path")

        # A path on the curved image: one volume point per control point.
        axis = np.array(AXIS.findall(self.log(p))[-1].split(), dtype=float).reshape(2, 3)
        self.choose_tool(p, "d", "Path on the curved image")
        marks = [(x + w * fx // 10, y + h * fy // 10) for fx, fy in ((2, 3), (5, 6), (8, 4), (9, 5))]
        for mx, my in marks[:-1]:
            self.display.tool("xdotool", "mousemove", str(mx), str(my), "click", "1")
        # The right click ends the path at its place, the last control point.
        self.display.tool("xdotool", "mousemove", str(marks[-1][0]), str(marks[-1][1]), "click", "3")

        def ended():
            # The path once its last control point stands at the right click.
            found = DEFINED.findall(self.log(p))
            if not found or int(found[-1][2]) != len(marks):
                return None
            numbers = found[-1][4].split()
            last = np.array(numbers[2 * len(marks) - 2:2 * len(marks)], dtype=float) + offset
            return found[-1] if np.allclose(last, marks[-1], atol=1e-6) else None

        defined = wait_for(ended)
        self.assertTrue(defined, self.log(p)[-3000:])
        ratios, controls, count = np.array(defined[:2], dtype=float), int(defined[2]), int(defined[3])
        self.assertEqual(count, controls)
        numbers = np.array(defined[4].split(), dtype=float)
        control = numbers[:2 * controls].reshape(controls, 2) + offset
        kept = numbers[2 * controls:].reshape(count, 3)
        np.testing.assert_allclose(control, marks, atol=1e-6)
        for (sx, sy), point in zip(control, kept):
            predicted = ip2vp((sx - x) / scale, (sy - y) / scale, samples, axis, ratios)
            np.testing.assert_allclose(point, predicted, atol=1e-6)
        # The control points' grey squares cover the line at the marks: it shows beside them.
        self.assertTrue(wait_for(lambda: self.near_green(freehand.green(self.colour_shot()), marks, 5) > 0.6),
                        "the path on the curved image is not drawn")
        self.keep("curved-path")
        self.close_within(p, 60)


if __name__ == "__main__":
    unittest.main()
