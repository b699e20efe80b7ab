#!/usr/bin/python3
"""The perspective caster's shading against VTK's processor ray caster on a CT-like phantom that
pydicom writes at test time (256 x 256 x 160, 0.8 mm pixels, 1.25 mm slices): a soft-tissue body
with a ring of ribs and a spine of cortical shell and marrow, blurred as a scanner blurs edges,
with noise. The demo renders its first camera off screen (--render-to); VTK renders the same
voxels, placement, camera and transfer function. The bone outlines (both unlit) overlap with an
IoU of at least 0.95, on those pixels and on pixels 0.6 mm high (the voxel-to-gantry matrix's
steps checked against the files' spacings first), and the spread of grey across the bone (5th to 95th percentile) lies within 20 % of
VTK's: a flat rendering, whose light does not reach the colour, spreads far less. Then a dimmer
material (through the demo's --material) darkens the picture where the light falls."""
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image
from scipy.ndimage import binary_erosion, gaussian_filter

from ct_series import write_ct_series
from vtk_scene import vtk_rendering

DEMO = sys.argv[1]
COLUMNS, ROWS, SLICES, PIXEL, STEP = 256, 256, 160, 0.8, 1.25
CELL = 512


# Pixels 0.6 mm high and 0.8 mm wide: the same body in fewer, taller rows.
ROW_PIXEL = 0.6


def phantom(row=PIXEL):
    """Hounsfield units, [slice, row, column]; y grows to the back, as in the patient's frame;
    `row` the spacing between rows in mm."""
    z, y, x = np.meshgrid((np.arange(SLICES) - (SLICES - 1) / 2.0) * STEP, (np.arange(ROWS) - (ROWS - 1) / 2.0) * row,
                          (np.arange(COLUMNS) - (COLUMNS - 1) / 2.0) * PIXEL, indexing="ij")
    hu = np.full(z.shape, -1000.0)
    ellipse = (x / 92.0) ** 2 + (y / 72.0) ** 2
    hu[ellipse <= 1.0] = 40.0
    # Ribs: a band of the ring every 25 mm of the body's length.
    ring = (ellipse <= (86.0 / 92.0) ** 2) & (ellipse >= (78.0 / 92.0) ** 2) & (np.mod(z, 25.0) < 9.0)
    hu[ring] = 650.0
    # The spine behind the centre: vertebrae of a cortical shell round marrow, discs between them.
    r = np.hypot(x, y - 40.0)
    vertebra = np.mod(z, 30.0) >= 6.0
    hu[(r <= 16.0) & vertebra] = 900.0
    hu[(r <= 12.5) & vertebra] = 260.0
    hu[(r <= 16.0) & ~vertebra] = 80.0
    hu = gaussian_filter(hu, sigma=(0.6, 0.8, 0.8))
    hu += np.random.default_rng(7).normal(0.0, 8.0, hu.shape)
    return np.round(hu).astype(np.int16)


def render_ours(series, save, picture, *extra):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = subprocess.run([DEMO, series, save, "--render-to", picture, *extra], env=env, capture_output=True, text=True,
                         timeout=300)
    assert run.returncode == 0, "the demo did not render: %s %s" % (run.stdout, run.stderr)
    return np.asarray(Image.open(picture).convert("RGB")).astype(np.int32)


def grey(picture):
    return picture.mean(axis=2)


def outline_iou(work, row):
    """The series written with rows `row` mm apart, rendered by the demo and by VTK: the IoU of
    the bone outlines, both unlit (the ambient part alone, at 1: the shading, which the two do
    not share in every detail, decides no pixel of it); the folders, the volume, the IoU and both
    outlines. VTK places the voxels by the demo's voxel-to-gantry matrix, whose steps must
    first be the files' spacings in the gantry's units (a column's width)."""
    series, save = os.path.join(work, "series-%g" % row), os.path.join(work, "cells-%g" % row)
    os.makedirs(series)
    os.makedirs(save)
    volume = phantom(row)
    write_ct_series(series, volume, PIXEL, STEP, np.arange(SLICES), row)
    flat = render_ours(series, save, os.path.join(work, "flat-%g.ppm" % row), "--material", "0", "5", "0", "1")
    rows = open(os.path.join(save, "vr.txt")).read().split()
    steps = np.linalg.norm(np.array([float(v) for v in rows[0:16]]).reshape(4, 4)[:3, :3], axis=0)
    np.testing.assert_allclose(steps, (1.0, row / PIXEL, STEP / PIXEL), rtol=1e-9, err_msg="the voxel's steps")
    their_flat = vtk_rendering(volume, save, CELL, shade=False)
    our_bone, their_bone = grey(flat) > 12, grey(their_flat) > 12
    assert their_bone.mean() > 0.02, "VTK drew nothing"
    iou = (our_bone & their_bone).sum() / float((our_bone | their_bone).sum())
    assert iou >= 0.95, "bone outline IoU %.4f against VTK's (rows %g mm apart)" % (iou, row)
    return series, save, volume, iou, our_bone, their_bone


def main():
    work = tempfile.mkdtemp(prefix="volume-render-vtk-")
    try:
        outline_iou(work, ROW_PIXEL)
        series, save, volume, iou, our_bone, their_bone = outline_iou(work, PIXEL)
        ours = render_ours(series, save, os.path.join(work, "ours.ppm"))
        theirs = vtk_rendering(volume, save, CELL)
        Image.fromarray(theirs.astype(np.uint8)).save(os.path.join(work, "vtk.png"))

        # Away from the outline, where both draw the bone.
        inner = binary_erosion(our_bone & their_bone, np.ones((5, 5), bool))
        our_low, our_high = np.percentile(grey(ours)[inner], [5, 95])
        their_low, their_high = np.percentile(grey(theirs)[inner], [5, 95])
        our_spread, their_spread = our_high - our_low, their_high - their_low
        assert abs(our_spread - their_spread) <= 0.2 * their_spread, \
            "grey across the bone spreads %.0f..%.0f, VTK's %.0f..%.0f" % (our_low, our_high, their_low, their_high)

        # A material of half the diffuse and ambient colour and no highlight darkens the lit bone.
        dim = render_ours(series, save, os.path.join(work, "dim.ppm"), "--material", "0.5", "0.5", "0", "128")
        lit = inner & (grey(ours) > np.percentile(grey(ours)[inner], 50))
        assert (grey(dim) <= grey(ours) + 1)[inner].mean() > 0.99, "the dimmer material brightened the bone"
        assert grey(dim)[lit].mean() < 0.7 * grey(ours)[lit].mean(), "the material does not reach the colour"
        print("volume rendering against VTK: IoU %.4f, grey %.0f..%.0f against %.0f..%.0f" %
              (iou, our_low, our_high, their_low, their_high))
    finally:
        if os.environ.get("VOLUME_VIEW_KEEP") is None:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("kept", work)


if __name__ == "__main__":
    main()
