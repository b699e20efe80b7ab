"""A colon-like CT series written at test time: a body of soft tissue with a straight tube of air
along the head-feet axis, closed at both ends, written slice by slice as the volume phantom
writes its slices (pydicom, JPEG lossless by dcmcjpeg, a DICOMDIR by dcmmkdir)."""
import os
import subprocess

import numpy as np

import volume_phantom as phantom

SIZE, SLICES = 128, 60
# The tube's axis (column, row), its radius in pixels and its first and last slice; the slices
# lie symmetric about the middle, so the axis is the same whichever way the stack runs. The axis
# runs between two columns and two rows, as the path library's half-resolution grid pairs them.
AXIS = (SIZE / 2.0 + 10.5, SIZE / 2.0 + 10.5)
RADIUS = 12.0
FIRST, LAST = 8, SLICES - 9


# The bent tube: up the slices, a quarter turn towards the patient's left, then across the
# slices, closed at both ends; its axis a polyline of (column, row, slice), its radius in pixels.
BENT_RADIUS = 9.0


def bent_axis():
    turn = np.radians(np.linspace(0.0, 90.0, 31))
    bend, x0, z0 = 30.0, 44.0, 50.0  # millimetres: the slices lie STEP apart
    arc = np.c_[x0 + bend * (1.0 - np.cos(turn)), np.full(len(turn), 74.5), z0 + bend * np.sin(turn)]
    mm = np.vstack([[x0, 74.5, 16.0], arc, [104.0, 74.5, z0 + bend]])
    return mm / [1.0, 1.0, phantom.STEP]


def _nearest_on_axis(axis, points):
    """Each point's distance in millimetres from a polyline of voxel points, its arc length
    there and whether the nearest place is an end of it (past a closed end)."""
    scale = np.array([phantom.PIXEL, phantom.ROW_PIXEL or phantom.PIXEL, phantom.STEP])
    a, b = axis[:-1] * scale, axis[1:] * scale
    q = np.asarray(points, dtype=float).reshape(-1, 3) * scale
    ab = b - a
    length = np.linalg.norm(ab, axis=1)
    t = np.clip(np.einsum("pij,ij->pi", q[:, None, :] - a[None], ab) / length ** 2, 0.0, 1.0)
    near = a[None] + t[..., None] * ab[None]
    d = np.linalg.norm(q[:, None, :] - near, axis=2)
    k = d.argmin(axis=1)
    rows = np.arange(len(q))
    walked = np.concatenate([[0.0], np.cumsum(length)])
    end = ((k == 0) & (t[rows, k] <= 0.0)) | ((k == len(ab) - 1) & (t[rows, k] >= 1.0))
    return d[rows, k], walked[k] + t[rows, k] * length[k], end


def bent_distance(points):
    """Each voxel point's distance in millimetres from the bent tube's axis, and its arc length
    along it."""
    d, along, _ = _nearest_on_axis(bent_axis(), points)
    return d, along


# The tube across: along the rows (front to back) through the middle column and slice, closed at
# rows ACROSS_ROWS; its radius in millimetres (columns are PIXEL wide, slices STEP apart). A
# camera in front of the patient coming in along it stops short of the volume's centre, so that
# an orbit about the centre carries it sideways into the wall.
ACROSS_ROWS = (20, 47)
ACROSS_RADIUS = 8.0


def across_distance(points):
    """Each voxel point's (column, row, slice) distance in millimetres from the tube's axis, and
    whether its row lies within the tube's closed ends."""
    points = np.asarray(points, dtype=float).reshape(-1, 3)
    c = (SIZE - 1) / 2.0
    across = np.hypot((points[:, 0] - c) * phantom.PIXEL, (points[:, 2] - (SLICES - 1) / 2.0) * phantom.STEP)
    inside = (points[:, 1] >= ACROSS_ROWS[0] - 0.5) & (points[:, 1] <= ACROSS_ROWS[1] + 0.5)
    return across, inside


def volume(bent=False, across=False, axis=AXIS):
    """Hounsfield values, slice index first, then rows and columns; the straight tube's axis at
    `axis` (column, row)."""
    z, y, x = np.mgrid[0:SLICES, 0:SIZE, 0:SIZE].astype(np.float64)
    c = (SIZE - 1) / 2.0
    hu = np.full((SLICES, SIZE, SIZE), -1000.0)
    hu[((x - c) / 58.0) ** 2 + ((y - c) / 50.0) ** 2 <= 1.0] = 40.0
    if bent:
        # Only the voxels near the tube's plane are looked at.
        near = np.abs(y - 74.5) <= BENT_RADIUS + 1
        d, _, end = _nearest_on_axis(bent_axis(), np.c_[x[near], y[near], z[near]])
        inside = np.zeros(hu.shape, bool)
        inside[near] = (d <= BENT_RADIUS * phantom.PIXEL) & ~end
        hu[inside] = -1000.0
        return hu
    if across:
        d, rows = across_distance(np.c_[x.ravel(), y.ravel(), z.ravel()])
        hu[((d <= ACROSS_RADIUS) & rows).reshape(hu.shape)] = -1000.0
        return hu
    # Round in millimetres, its radius RADIUS columns' widths, on pixels of any shape.
    tube = (straight_distance(np.c_[x.ravel(), y.ravel(), z.ravel()], axis) <= RADIUS * phantom.PIXEL).reshape(hu.shape)
    hu[tube & (z >= FIRST) & (z <= LAST)] = -1000.0
    return hu


def straight_distance(points, axis=AXIS):
    """Each voxel point's (column, row, slice) distance in millimetres from the straight tube's
    axis across it."""
    points = np.asarray(points, dtype=float).reshape(-1, 3)
    return np.hypot((points[:, 0] - axis[0]) * phantom.PIXEL, (points[:, 1] - axis[1]) * (phantom.ROW_PIXEL or phantom.PIXEL))


def axis_distance(points):
    """Each voxel point's (column, row, slice) distance from the tube's axis across it, and
    whether it lies within the tube's slices."""
    points = np.asarray(points, dtype=float)
    across = np.hypot(points[:, 0] - AXIS[0], points[:, 1] - AXIS[1])
    inside = (points[:, 2] >= FIRST - 0.5) & (points[:, 2] <= LAST + 0.5)
    return across, inside


def make_medium(root, bent=False, across=False, axis=AXIS):
    """The medium folder and its files in slice order."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    hu = volume(bent, across, axis)
    o = phantom.origin(SIZE)
    files = []
    for k in range(SLICES):
        path = os.path.join(folder, "I%d" % (k + 1))
        phantom.write_slice(path, hu[k], (o, phantom.row_origin(SIZE), -SLICES + phantom.STEP * k), k + 1, 1)
        files.append(path)
    names = [os.path.relpath(p, medium) for p in files]
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files
