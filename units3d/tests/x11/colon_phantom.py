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


def volume():
    """Hounsfield values, slice index first, then rows and columns."""
    z, y, x = np.mgrid[0:SLICES, 0:SIZE, 0:SIZE].astype(np.float64)
    c = (SIZE - 1) / 2.0
    hu = np.full((SLICES, SIZE, SIZE), -1000.0)
    hu[((x - c) / 58.0) ** 2 + ((y - c) / 50.0) ** 2 <= 1.0] = 40.0
    tube = ((x - AXIS[0]) ** 2 + (y - AXIS[1]) ** 2 <= RADIUS ** 2) & (z >= FIRST) & (z <= LAST)
    hu[tube] = -1000.0
    return hu


def axis_distance(points):
    """Each voxel point's (column, row, slice) distance from the tube's axis across it, and
    whether it lies within the tube's slices."""
    points = np.asarray(points, dtype=float)
    across = np.hypot(points[:, 0] - AXIS[0], points[:, 1] - AXIS[1])
    inside = (points[:, 2] >= FIRST - 0.5) & (points[:, 2] <= LAST + 0.5)
    return across, inside


def make_medium(root):
    """The medium folder and its files in slice order."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    hu = volume()
    o = phantom.origin(SIZE)
    files = []
    for k in range(SLICES):
        path = os.path.join(folder, "I%d" % (k + 1))
        phantom.write_slice(path, hu[k], (o, o, -SLICES + phantom.STEP * k), k + 1, 1)
        files.append(path)
    names = [os.path.relpath(p, medium) for p in files]
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files
