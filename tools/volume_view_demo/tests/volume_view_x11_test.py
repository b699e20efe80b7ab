#!/usr/bin/python3
"""The volume view demo under Xvfb on a CT phantom that pydicom writes (512 x 512 x 300, 0.7 mm
pixels, 1 mm slices, rescale -1024: body, spine and lungs). Each reslice cell equals scipy's
map_coordinates (order 1) at the pixel-to-voxel mapping numpy computes from the cell's stored
InvViewing (read with xmllint), windowed 40/400, within two grey levels at 99 % of its pixels;
the rendering cell's bone outline lies within 2 pixels of VTK's rendering of the same voxels,
placement, camera and transfer function; a right drag in it cuts the object away under the rectangle
through the whole depth: the rays that stay inside the cut find nothing (black), those that never
meet it show what they showed, and "u" brings the picture back; a drag gives an interactive
picture, then its refinement, and a changed cell; three long random drags keep interactive
pictures coming and end in a refinement; "q" ends the program with status 0."""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
from PIL import Image
from scipy.ndimage import binary_erosion, distance_transform_edt, map_coordinates
from ct_series import write_ct_series
from vtk_scene import vtk_rendering

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app", "Shell", "tests",
                                "x11"))
from x11kit import bound, wait_for, wait_still  # noqa: E402

DEMO = sys.argv[1]
SIZE, SLICES, PIXEL, STEP = 512, 300, 0.7, 1.0


def phantom_planes():
    """What every slice shares: the body in air, each lung's in-plane term and the spine."""
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float64)
    cx = cy = (SIZE - 1) / 2.0
    body = np.full((SIZE, SIZE), -1000.0)
    body[((x - cx) / 220.0) ** 2 + ((y - cy) / 160.0) ** 2 <= 1.0] = 40.0
    lungs = [((x - cx - side * 95) / 70.0) ** 2 + ((y - cy + 10) / 100.0) ** 2 for side in (-1, 1)]
    spine = ((x - cx) ** 2 + (y - cy - 100) ** 2) <= 28.0 ** 2
    return body, lungs, spine


PLANES = phantom_planes()


def phantom_slice(k):
    body, lungs, spine = PLANES
    hu = body.copy()
    z = k - SLICES / 2.0
    for lung in lungs:
        hu[lung + (z / 130.0) ** 2 <= 1.0] = -800.0
    hu[spine] = 700.0 + 2.0 * (k % 7)
    return hu


def make_series(folder, volume):
    write_ct_series(folder, volume, PIXEL, STEP, np.random.default_rng(3).permutation(SLICES))


class Demo:
    def __init__(self, folder, save):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        self.proc = subprocess.Popen([DEMO, folder, save], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                                     text=True, bufsize=1)
        self.lines = []

    def wait_for(self, prefix, seconds=300.0, after=0):
        end = time.time() + bound(seconds)
        while time.time() < end:
            for line in self.lines[after:]:
                if line.startswith(prefix):  # one prefix or a tuple of them
                    return line
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.5)
            if ready:
                line = self.proc.stdout.readline()
                if not line:
                    break
                self.lines.append(line.strip())
        raise AssertionError("no %r in time; output:\n%s" % (prefix, "\n".join(self.lines[-40:])))

    def read_waiting(self):
        """The lines the demo has written so far, without waiting for more."""
        while select.select([self.proc.stdout], [], [], 0)[0]:
            line = self.proc.stdout.readline()
            if not line:
                return
            self.lines.append(line.strip())


def shot(path):
    subprocess.run(["import", "-window", "root", path], check=True)
    return np.asarray(Image.open(path).convert("RGB")).astype(np.int32)


def xpath_numbers(xml, name):
    text = subprocess.run(["xmllint", "--xpath", "string(//%s)" % name, xml], check=True, capture_output=True,
                          text=True).stdout
    return np.array([float(v) for v in text.split()])


def expected_cell(volume, save, cell):
    inverse = xpath_numbers(os.path.join(save, "cell%d.xml" % cell), "InvViewing").reshape(4, 4)
    rows = open(os.path.join(save, "cell%d.txt" % cell)).read().split()
    depth = float(rows[0])
    nvs_to_rvs = np.array([float(v) for v in rows[1:17]]).reshape(4, 4)
    v, u = np.mgrid[0:512, 0:512].astype(np.float64)
    points = np.stack([u.ravel(), v.ravel(), np.full(u.size, depth), np.ones(u.size)])
    voxel = nvs_to_rvs @ inverse @ points
    x, y, z = voxel[0], voxel[1], voxel[2]
    nz, ny, nx = volume.shape
    inside = (x >= 0) & (y >= 0) & (z >= 0) & (np.floor(x) + 1 < nx) & (np.floor(y) + 1 < ny) & (np.floor(z) + 1 < nz)
    hu = map_coordinates(volume, [z, y, x], order=1, mode="nearest")
    grey = np.floor(np.clip((hu + 160.0) / 400.0 * 255.0, 0, 255))
    grey[~inside] = 0
    return grey.reshape(512, 512), inside.reshape(512, 512)


def check_outline(volume, save, work, vr, cell, scale):
    theirs = vtk_rendering(volume, save, cell)
    Image.fromarray(theirs.astype(np.uint8)).save(os.path.join(work, "vtk.png"))
    ours_mask, their_mask = vr.sum(axis=2) > 30, theirs.sum(axis=2) > 30
    assert their_mask.mean() > 0.02, "VTK drew nothing"
    ours_edge = ours_mask & ~binary_erosion(ours_mask)
    their_edge = their_mask & ~binary_erosion(their_mask)
    # Two of the caster's pixels: a refinement at a lower scale (its time budget on a loaded
    # machine) is stretched to the cell, each of its pixels covering 1 / scale of the cell's.
    bound = 2.0 / scale
    for a, b, name in ((ours_edge, their_edge, "ours to VTK's"), (their_edge, ours_edge, "VTK's to ours")):
        distance = distance_transform_edt(~b)[a]
        share = (distance <= bound).mean()
        assert share >= 0.99, "bone outline %s at scale %.3f: %.4f within %.1f pixels (worst %.1f)" % (
            name, scale, share, bound, distance.max())


def settled_shot(path, x0, y0, cell):
    """The screen once the rendering cell has stopped changing (the window draws the picture it
    was told of)."""
    looks = []

    def cell_of_look():
        looks.append(shot(path))
        return looks[-1][y0:y0 + cell, x0:x0 + cell]
    if wait_still(cell_of_look) is None:
        raise AssertionError("the rendering cell did not settle")
    return looks[-1]


def refined_picture(demo, work, name, seen_before, x0, y0, cell):
    demo.wait_for("picture vr 1", 120, seen_before)
    return settled_shot(os.path.join(work, name), x0, y0, cell)[y0:y0 + cell, x0:x0 + cell]


def check_cut(demo, work, x0, y0, cell, whole):
    half = 60  # the rectangle's half side, in cell pixels, round the cell's centre (the camera's axis)
    c = cell // 2
    seen_before = len(demo.lines)
    subprocess.run(["xdotool", "mousemove", str(x0 + c - half), str(y0 + c - half), "mousedown", "3",
                    "mousemove", str(x0 + c), str(y0 + c), "mousemove", str(x0 + c + half - 1), str(y0 + c + half - 1),
                    "mouseup", "3"], check=True)
    line = demo.wait_for("sculpt", 60, seen_before)
    assert line == "sculpt 1 %d %d %d %d" % (c - half, c - half, c + half, c + half), line
    cut = refined_picture(demo, work, "cut.png", seen_before, x0, y0, cell)
    v, u = np.mgrid[0:cell, 0:cell]
    reach = np.maximum(np.abs(u - c + 0.5), np.abs(v - c + 0.5))
    # The cut is a straight prism through the centre plane's rectangle; seen in perspective a ray
    # within 0.7 of the half side stays in it to the back of the volume (630 of 450 mm away), one
    # beyond 1.7 of it passes the front (270 mm away) outside it.
    inner, outer = reach < 0.6 * half, reach > 1.8 * half
    bright = whole.sum(axis=2) > 30
    assert bright[inner].mean() > 0.9, "the rendering shows little where the cut goes"
    dark = (cut.sum(axis=2) <= 30)[inner].mean()
    assert dark > 0.98, "inside the cut %.4f of pixels are black" % dark
    # The refinements' scales follow the time their passes took, so edges may move by a pixel:
    # the pictures are compared by what is drawn and what is not.
    same = agreement(bright, cut.sum(axis=2) > 30, outer)
    assert same > 0.97, "away from the cut %.4f of pixels are as before" % same

    seen_before = len(demo.lines)
    subprocess.run(["xdotool", "key", "u"], check=True)
    line = demo.wait_for("undo", 60, seen_before)
    assert line == "undo 2", line
    back = refined_picture(demo, work, "undone.png", seen_before, x0, y0, cell)
    restored = agreement(bright, back.sum(axis=2) > 30, np.ones_like(bright))
    assert restored > 0.97, "after the undo %.4f of pixels are as before" % restored
    assert (back.sum(axis=2) > 30)[inner].mean() > 0.9, "the undo left the cut"


def wheel_in_reslice(demo, x, y):
    """One wheel step over the axial cell moves its plane. The toolkit takes the first scroll
    after the pointer's grab ends (the drag before) as its starting value and reports no step,
    and a step may come with the position before the move (the rendering cell, where it steps
    the camera): the step is sent again, at growing intervals, until the cell took one."""
    for limit in (2.0, 4.0, 8.0, 60.0):
        seen_before = len(demo.lines)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "4"], check=True)
        try:
            if demo.wait_for(("slice 0", "picture vr 0"), limit, seen_before).startswith("slice 0"):
                return
        except AssertionError:
            pass
    raise AssertionError("the wheel over the axial cell never reached it")


def long_drags(demo, x0, y0, cell):
    """Three drags of 300 random moves each over the rendering: interactive pictures keep coming
    while the camera turns, and each drag ends in its refinement."""
    rng = np.random.default_rng(11)
    for drag in range(3):
        x, y = x0 + cell // 2, y0 + cell // 2
        seen_before = len(demo.lines)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"], check=True)
        # Where each third of the moves ends in the program's output: a picture comes in every
        # third, however slow the build draws, where a frozen renderer shows none after the first.
        thirds = [seen_before]
        for move in range(1, 301):
            x = int(np.clip(x + rng.integers(-12, 13), x0 + 5, x0 + cell - 5))
            y = int(np.clip(y + rng.integers(-12, 13), y0 + 5, y0 + cell - 5))
            subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
            demo.read_waiting()
            if move % 100 == 0:
                thirds.append(len(demo.lines))
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
        released = len(demo.lines)
        demo.wait_for("picture vr 1", 60, released)
        shown = [sum(1 for line in demo.lines[start:end] if line.startswith("picture vr 0"))
                 for start, end in zip(thirds, thirds[1:])]
        assert all(count >= 1 for count in shown), "drag %d: interactive pictures per 100 moves %s" % (drag, shown)


def agreement(before, after, where):
    """The smaller of the shares of drawn and of empty pixels that stay so, four pixels or more
    from an edge (a refinement at a lower scale blurs its edges outwards)."""
    kernel = np.ones((9, 9), bool)
    drawn = binary_erosion(before, kernel) & where
    empty = binary_erosion(~before, kernel, border_value=1) & where
    return min((after[drawn]).mean() if drawn.any() else 1.0, (~after[empty]).mean() if empty.any() else 1.0)


def main():
    work = tempfile.mkdtemp(prefix="volume-view-")
    series, save = os.path.join(work, "series"), os.path.join(work, "cells")
    os.makedirs(series)
    os.makedirs(save)
    volume = np.stack([phantom_slice(k) for k in range(SLICES)])  # [slice, row, column], ascending z
    make_series(series, volume)
    demo = Demo(series, save)
    try:
        x0, y0, cell = [int(v) for v in demo.wait_for("ready").split()[1:4]]
        scale = float(demo.wait_for("picture vr 1", 120).split()[3])
        first = settled_shot(os.path.join(work, "first.png"), x0, y0, cell)
        places = [(cell, 0), (0, cell), (cell, cell)]
        for index, (cx, cy) in enumerate(places):
            grey, inside = expected_cell(volume, save, index)
            seen = first[y0 + cy:y0 + cy + cell, x0 + cx:x0 + cx + cell, 0]
            # The sampler's weights are 32767 parts with the shift by 15 bits: each of its three
            # blends may drop a unit, a few Hounsfield units below scipy, two grey levels at most.
            close = np.abs(seen - grey) <= 2
            share = close.mean()
            assert share >= 0.99, "cell %d: %.4f of pixels within two grey levels" % (index, share)
            assert inside.mean() > 0.3, "cell %d shows little of the volume" % index
        vr = first[y0:y0 + cell, x0:x0 + cell]
        assert (vr.sum(axis=2) > 30).mean() > 0.05, "the rendering cell is empty"
        check_outline(volume, save, work, vr, cell, scale)

        check_cut(demo, work, x0, y0, cell, vr)

        seen_before = len(demo.lines)
        cx, cy = x0 + cell // 2, y0 + cell // 2
        subprocess.run(["xdotool", "mousemove", str(cx), str(cy), "mousedown", "1", "mousemove", str(cx + 40), str(cy + 10),
                        "mousemove", str(cx + 80), str(cy + 20), "mouseup", "1"], check=True)
        demo.wait_for("picture vr 0", 60, seen_before)
        after = refined_picture(demo, work, "after.png", seen_before, x0, y0, cell)
        changed = (np.abs(after - vr).sum(axis=2) > 30).mean()
        assert changed > 0.01, "the rendering did not change after the drag (%.4f)" % changed

        long_drags(demo, x0, y0, cell)
        wheel_in_reslice(demo, x0 + cell + 100, y0 + 100)
        subprocess.run(["xdotool", "key", "q"], check=True)
        status = demo.proc.wait(60)
        assert status == 0, "exit status %d" % status
    finally:
        if demo.proc.poll() is None:
            demo.proc.kill()
        if os.environ.get("VOLUME_VIEW_KEEP") is None:
            shutil.rmtree(work, ignore_errors=True)
    print("volume view demo: reslices match numpy, rendering drawn and turned")


if __name__ == "__main__":
    main()
