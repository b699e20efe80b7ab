#!/usr/bin/env python3
"""The viewer's resident memory with a 200-image 512 x 512 CT (pydicom, JPEG lossless by
dcmcjpeg, a DICOMDIR by dcmmkdir) opened from the study list and shown in the MPR unit, chosen
in the first pane's function-unit list as a user does, once its four cells have drawn: prints
the program's resident megabytes (VmRSS) on its first line and its peak (VmHWM) on the second;
nothing printed when the unit did not show.
    mpr_resident.py SHELL_X11_HELPERS UNITS3D_X11_TESTS PELIDOR"""
import os
import subprocess
import sys
import tempfile
import unittest

shell, units, program = sys.argv[1:4]
# The screen test's module takes the helpers' folder and the program from the arguments.
sys.argv = [sys.argv[0], shell, program]
sys.path.insert(0, units)
import volume_phantom as phantom  # noqa: E402
import volume_units_screen_test as screen  # noqa: E402

SLICES, SIZE = 200, 512


def make_medium(root):
    """The medium folder of one CT series of SLICES x SIZE x SIZE, slices 2 mm apart."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    hu = phantom.phantom(1, SIZE)[0]
    o = phantom.origin(SIZE)
    names = []
    for k in range(SLICES):
        path = os.path.join(folder, "I%d" % (k + 1))
        phantom.write_slice(path, hu, (o, o, phantom.STEP * k), k + 1, 1)
        names.append(os.path.relpath(path, medium))
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium


def status_mb(pid, field):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024.0
    return -1.0


class MprResident(screen.VolumeScreenCase):
    figures = None

    @classmethod
    def setUpClass(cls):
        cls.display = screen.screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-resident-")
        cls.medium = make_medium(cls.folder)
        screen.screens.write_profile(cls.medium)

    def test_resident_in_mpr(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        MprResident.figures = (status_mb(p.pid, "VmRSS"), status_mb(p.pid, "VmHWM"))
        self.close_within(p, 60)


if __name__ == "__main__":
    result = unittest.main(exit=False, argv=[sys.argv[0]]).result
    if result.wasSuccessful() and MprResident.figures is not None:
        print("%.1f\n%.1f" % MprResident.figures)
