"""Measurements on every MPR cell of a volume whose voxels are not cubes, on screen: the units'
CT phantom written at test time (pydicom, JPEG lossless by dcmcjpeg, a DICOMDIR by dcmmkdir) with
pixels 0.7 mm high and 0.45 mm wide, slices 1.25 mm apart, opened from the study list and "MPR"
chosen in the first pane's function-unit list as a user does.
- The freehand region of the toolbox's 3D group drawn round a point of each cell (axial, coronal,
  sagittal, oblique): its outline lies on the cell's plane, its "Area" is numpy's area of the
  outline in the patient's millimetres (the outline the test drew taken through the cell's traced
  plane, and the outline the program kept), and its statistics are numpy's over the same samples:
  the reslice's pixels whose centres lie inside the outline, scipy's trilinear values of the
  files stacked by Image Position Patient at the slice's own spacing.
- With a region on each cell, "Endo", "Colon", "MIP" and "MPR" again chosen in turn in the same
  pane: every cell shows its region's outline where it stood, and its text beside it, not at the
  cell's edge.
Skips where the 3D screen tests skip."""
import os
import re
import sys
import unittest

import numpy as np
from scipy.ndimage import binary_dilation, map_coordinates

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import volume_units_screen_test as units  # noqa: E402  takes the x11 helpers' folder off the command line
import volume_measure_screen_test as measure  # noqa: E402
import volume_tools_screen_test as tools  # noqa: E402
from x11kit import wait_for  # noqa: E402

NAMES = {0: "axial", 1: "coronal", 2: "sagittal", 3: "oblique"}
NUMBER = r"(-?[\d.]+)"
REGION = re.compile(r"freehand region MPR (\d+) " + r"(\S+) " * 4 + r"\|((?: \S+)*)")
VOXELS = re.compile(r"freehand voxels MPR (\d+)(?: (-?\d+) (-?\d+) (\S+) (\S+) (\S+))?")


def newell_area(points):
    """The area of a closed planar polygon of 3D points."""
    total = np.zeros(3)
    for a, b in zip(points, np.roll(points, -1, axis=0)):
        total += np.cross(a, b)
    return 0.5 * np.linalg.norm(total)


def winding_inside(vertices, xs, ys):
    """Whether each point (xs, ys) lies inside the closed polygon under the non-zero winding rule."""
    winding = np.zeros(xs.shape, dtype=int)
    for (xa, ya), (xb, yb) in zip(vertices, np.roll(vertices, -1, axis=0)):
        if ya == yb:
            continue
        crosses = (np.minimum(ya, yb) <= ys) & (ys < np.maximum(ya, yb))
        at = xa + (ys - ya) * (xb - xa) / (yb - ya)
        winding += np.where(crosses & (xs >= at), 1 if yb > ya else -1, 0)
    return winding != 0


def smooth_phantom(slices, size, scale=1.0):
    """Hounsfield values (slice, row, column) that change smoothly along every axis: the reslice's
    samples and scipy's of the same places agree to their rounding wherever an outline falls."""
    z, y, x = np.mgrid[0:slices, 0:size, 0:size].astype(np.float64)
    # Within the series window (40 / 400) also at the projection's maximum.
    return 120.0 * np.sin(2 * np.pi * x / 40.0) * np.cos(2 * np.pi * y / 50.0) + 3.0 * (z - slices / 2.0)


class MPRCellsMeasureTest(units.VolumeScreenCase):
    PHANTOM = dict(SIZE=160, SLICES=48, PIXEL=0.45, ROW_PIXEL=0.7, STEP=1.25)

    @classmethod
    def setUpClass(cls):
        kept = units.phantom.phantom
        units.phantom.phantom = smooth_phantom
        try:
            super().setUpClass()
        finally:
            units.phantom.phantom = kept
    use_tool = tools.VolumeToolsTest.use_tool
    outline = measure.VolumeMeasureScreenTest.outline

    def button_of(self, place):
        """The middle of the 3D group's button at (row, column): the group found as the run of
        buttons down the band's left edge five rows high (the capture's row may follow it)."""
        def group():
            column = self.screen_colour[:tools.GROUPS_END, 6]
            plain = np.zeros(len(column), dtype=bool)
            for colour in tools.BAND:
                plain |= np.all(column == np.array(colour, dtype=float), axis=1)
            ys = np.nonzero(~plain[180:])[0] + 180
            runs = [r for r in np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1)
                    if len(r) and int(r[-1]) + 1 - int(r[0]) == tools.GROUP_HEIGHT]
            return (int(runs[-1][0]), int(runs[-1][-1]) + 1) if runs else None
        found = wait_for(group, 30)
        self.assertTrue(found, "no group of the 3D tools' five rows")
        return (26 + 44 * place[1], found[0] + 20 + 40 * place[0])

    # --- the cells' geometry as the unit traced it

    @staticmethod
    def slice_point(cell, patient):
        """A patient point in the slice's pixels (centres at whole numbers, rows top first)."""
        plane = cell[4]
        w, h = plane["size"]
        d = np.asarray(patient) - plane["centre"]
        return (d @ plane["right"] / plane["mm"] + w / 2.0 - 0.5, d @ plane["down"] / plane["mm"] + h / 2.0 - 0.5)

    @staticmethod
    def window_to_patient(cell, point):
        """A screen point of the cell on its plane: the slice is stretched over the cell."""
        left, top, width, height, plane = cell
        w, h = plane["size"]
        u = (point[0] - left + 0.5) * w / width - 0.5
        v = (point[1] - top + 0.5) * h / height - 0.5
        return plane["centre"] + (u - w / 2.0 + 0.5) * plane["mm"] * plane["right"] + \
            (v - h / 2.0 + 0.5) * plane["mm"] * plane["down"]

    def samples(self, cell, outline, grow=0.0):
        """scipy's trilinear values of the slice pixels whose centres lie inside the outline (grown
        by `grow` slice pixels about its middle)."""
        plane = cell[4]
        w, h = plane["size"]
        vertices = np.array([self.slice_point(cell, p) for p in outline])
        middle = vertices.mean(axis=0)
        reach = np.linalg.norm(vertices - middle, axis=1).mean()
        vertices = middle + (vertices - middle) * (reach + grow) / reach
        v, u = np.mgrid[0:h, 0:w].astype(float)
        inside = winding_inside(vertices, u, v)
        voxels = self.voxels_of(plane)  # (slice, row, column) per pixel
        picked = voxels[:, inside]
        within = np.all((picked >= 0) & (picked <= np.array(self.volume.shape)[:, None] - 1), axis=0)
        return map_coordinates(self.volume, picked[:, within], order=1)

    # --- what the program traced

    def regions(self, p):
        return [(int(m[0]), float(m[1]), float(m[2]), float(m[3]), float(m[4]),
                 np.array([float(x) for x in m[5].split()]).reshape(-1, 3)) for m in REGION.findall(self.log(p))]

    def counted(self, p):
        return VOXELS.findall(self.log(p))

    # --- the test

    def draw_region(self, p, cells, kind):
        left, top, width, height, plane = cells[kind]
        centre = (left + width // 2 + width // 10, top + height // 2 - height // 12)
        radius = min(width, height) // 6
        before, counted = len(self.regions(p)), len(self.counted(p))
        self.outline(centre, radius, steps=24)
        found = wait_for(lambda: [r for r in self.regions(p)[before:] if r[0] == kind], 60)
        self.assertTrue(found, "no region measured on the %s cell\n%s" % (NAMES[kind], self.log(p)[-3000:]))
        voxels = wait_for(lambda: self.counted(p)[counted:], 30)
        self.assertTrue(voxels, self.log(p)[-3000:])
        drawn = [(int(centre[0] + radius * np.cos(a)), int(centre[1] + radius * np.sin(a)))
                 for a in np.linspace(0, 2 * np.pi, 25)]
        return found[-1], voxels[-1], drawn

    def check_region(self, cells, kind, region, voxels, drawn):
        name = NAMES[kind]
        _, area, length, pixel_width, pixel_height, outline = region
        plane = cells[kind][4]
        normal = np.cross(plane["right"], plane["down"])
        # The outline kept lies on the cell's plane.
        off = np.abs((outline - plane["centre"]) @ normal)
        self.assertLess(off.max(), 0.01, "%s: the outline leaves the plane by %.4f mm" % (name, off.max()))
        # The slice's pixels are the plane's square pixels.
        self.assertAlmostEqual(pixel_width, plane["mm"], delta=plane["mm"] * 1e-3, msg=name)
        self.assertAlmostEqual(pixel_height, plane["mm"], delta=plane["mm"] * 1e-3, msg=name)
        # The area is the outline's, and that of the outline the test drew.
        self.assertAlmostEqual(area, newell_area(outline), delta=newell_area(outline) * 1e-3, msg=name)
        expected = newell_area(np.array([self.window_to_patient(cells[kind], q) for q in drawn]))
        self.assertAlmostEqual(area, expected, delta=expected * 0.03, msg="%s: area %.2f, drawn %.2f" % (name, area, expected))
        perimeter = np.linalg.norm(np.diff(outline, axis=0), axis=1).sum()
        self.assertAlmostEqual(length, perimeter, delta=perimeter * 1e-3, msg=name)
        # The statistics are numpy's over the reslice's own samples under the outline.
        values = self.samples(cells[kind], outline)
        count = int(voxels[0])
        self.assertGreater(len(values), 20, name)
        self.assertAlmostEqual(count, len(values), delta=max(2, len(values) * 0.01),
                               msg="%s: %d samples counted, numpy's %d" % (name, count, len(values)))
        low, high, mean, total = int(voxels[1]), int(voxels[2]), float(voxels[3]), float(voxels[5])
        self.assertAlmostEqual(mean, values.mean(), delta=0.6, msg=name)
        # The extremes lie between those of the outline drawn a pixel in and a pixel out (a pixel on
        # the outline may fall either side of it), within the sampler's rounding: each of its three
        # steps between voxels rounds to a whole value.
        inner, outer = self.samples(cells[kind], outline, -1.5), self.samples(cells[kind], outline, 1.5)
        self.assertTrue(outer.min() - 1.5 <= low <= inner.min() + 1.5, "%s: minimum %d, numpy's %.2f .. %.2f"
                        % (name, low, outer.min(), inner.min()))
        self.assertTrue(inner.max() - 1.5 <= high <= outer.max() + 1.5, "%s: maximum %d, numpy's %.2f .. %.2f"
                        % (name, high, inner.max(), outer.max()))
        self.assertAlmostEqual(total, values.sum(), delta=0.6 * len(values) + abs(count - len(values)) * abs(values).max(),
                               msg=name)
        # Samples at the slice's spacing: as many as the area holds pixels of the plane.
        self.assertAlmostEqual(count, area / plane["mm"] ** 2, delta=area / plane["mm"] ** 2 * 0.05, msg=name)

    @staticmethod
    def yellow(shot):
        """The freehand region's outline: the 3D measurements' light yellow (255, 255, 80)."""
        r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
        return (r > 230) & (g > 230) & (b > 50) & (b < 110)

    @staticmethod
    def marks(shot):
        """The outlines and the white texts beside them."""
        return MPRCellsMeasureTest.yellow(shot) | (shot.min(axis=2) > 240)

    def outline_shown(self, shot, drawn):
        mask = self.yellow(shot)
        return sum(measure.near(mask, q, 2) for q in drawn) / len(drawn)

    def test_regions_on_every_cell_measure_their_slice_and_stay_through_the_units(self):
        p, pane = self.open_pane()
        # The rendering first: the toolbox's 3D group then holds the freehand region.
        self.choose(p, pane, "VR")
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        self.use_tool(p, measure.FREEHAND_TOOL, 10222)
        drawn = {}
        for kind in (0, 1, 2, 3):
            region, voxels, points = self.draw_region(p, cells, kind)
            drawn[kind] = points
            with self.subTest(cell=NAMES[kind]):
                self.check_region(cells, kind, region, voxels, points)
        self.assertTrue(self.wait_settled())
        self.keep("mpr-cells-regions")
        before = self.colour_shot()
        for kind in drawn:
            self.assertGreater(self.outline_shown(before, drawn[kind]), 0.8, "no outline on the %s cell" % NAMES[kind])
        # Through every unit and back: each cell shows its region as before.
        for unit in ("Endo", "Colon", "MIP", "MPR"):
            self.choose(p, pane, unit)
            self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
            self.keep("mpr-cells-unit-" + unit)
        self.cells(p, "MPR", 4)
        self.assertTrue(self.wait_settled())

        def all_shown():
            shot = self.colour_shot()
            return shot if all(self.outline_shown(shot, drawn[k]) > 0.8 for k in drawn) else None
        after = wait_for(all_shown, 60)
        self.keep("mpr-cells-regions-after-units")
        shot = after if after is not None else self.colour_shot()
        for kind in drawn:
            self.assertGreater(self.outline_shown(shot, drawn[kind]), 0.8,
                               "the %s cell lost its region's outline" % NAMES[kind])
            # The outline and its text stand where they stood (within the rounding of the text's
            # place to a whole pixel), not piled at the cell's edge.
            left, top, width, height, _ = cells[kind]
            part = (slice(top, top + height), slice(left, left + width))
            was, now = self.marks(before)[part], self.marks(shot)[part]
            for a, b, what in ((was, now, "lost"), (now, was, "gained")):
                missed = (a & ~binary_dilation(b, iterations=3)).sum()
                self.assertLess(missed, 0.05 * max(1, a.sum()), "the %s cell %s marks of its region: %d of %d"
                                % (NAMES[kind], what, missed, a.sum()))
        self.close_within(p, 60)


if __name__ == "__main__":
    unittest.main()
