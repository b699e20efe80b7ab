"""A capture of the MPR unit on screen: the CT series of the 3D units' test chosen as "MPR" in
the first pane's function-unit list, the toolbox's capture button chosen and the axial cell
clicked; the thumbnail bar turns to its captures with the new capture in its first place, and
the capture folder holds the new DICOM image: the cell's signed raw reslice (dcmdump), mirrored
back equal to scipy's resampling of the files. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import subprocess
import sys
import unittest

import numpy as np
from scipy.ndimage import map_coordinates

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The 3D units' screen test takes the helpers' folder off the command line as it is imported.
import volume_units_screen_test as units  # noqa: E402
from x11kit import wait_for  # noqa: E402

FILE = re.compile(r"(/[^\s()]*/captures[^\s()/]*/[^\s()]+\.DCM)")
# The thumbnail bar lies right of the toolbox, 100 pixels wide.
BAR = (100, 200)
# The toolbox's capture button (the camera right of the fourth strip's first button), on a
# 1280 x 1024 screen.
CAPTURE = (70, 675)


class VolumeCaptureTest(units.VolumeScreenCase):
    def bar_rows(self):
        """The mean grey of each 10-pixel band of the bar's middle, from the top."""
        shot = self.screenshot(False)
        part = shot[:, BAR[0] + 10:BAR[1] - 10]
        return [part[y:y + 10].mean() for y in range(0, 300, 10)]

    def captures(self, p):
        """The capture files the program wrote so far, in its private capture folder."""
        return [f for f in dict.fromkeys(FILE.findall(self.log(p))) if os.path.exists(f)]

    @staticmethod
    def dump(path, tag):
        out = subprocess.run(["dcmdump", "+P", tag, path], capture_output=True, text=True).stdout
        m = re.search(r"\[([^\]]*)\]|\s(-?\d+)\s+#", out)
        return (m.group(1) if m.group(1) is not None else m.group(2)) if m else ""

    def test_the_capture_button_and_a_click_file_the_cell_into_the_capture_list(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        before = self.captures(p)
        series_rows = self.bar_rows()
        self.choose_tool(CAPTURE)
        left, top, width, height, plane = cells[0]
        self.display.tool("xdotool", "mousemove", str(left + width // 2), str(top + height // 2), "click", "1")
        made = wait_for(lambda: [c for c in self.captures(p) if c not in before], 60)
        self.assertTrue(made, self.log(p)[-3000:])
        # The bar turns to its captures: the one capture where the series stood, black below it.
        def captures_shown():
            rows = self.bar_rows()
            return rows if rows != series_rows and max(rows[3:10]) > 20 and max(rows[14:30]) < 3 else None
        self.assertIsNotNone(wait_for(captures_shown, 60), self.bar_rows())
        self.keep("captured")
        path = made[0]
        report = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
        self.assertNotIn("Error", report.stdout + report.stderr)
        w, h = plane["size"]
        self.assertEqual((self.dump(path, "0028,0011"), self.dump(path, "0028,0010")), (str(w), str(h)))
        self.assertEqual(self.dump(path, "0028,0103"), "1")
        self.assertEqual(self.dump(path, "0028,0030"), "%f\\%f" % (plane["mm"], plane["mm"]))
        self.assertEqual(self.dump(path, "0020,0037"), "\\".join("%f" % v for v in list(plane["right"]) + list(plane["down"])))
        corner = plane["centre"] + (0.5 - w / 2.0) * plane["mm"] * plane["right"] + (0.5 - h / 2.0) * plane["mm"] * plane["down"]
        position = [float(v) for v in self.dump(path, "0020,0032").split("\\")]
        np.testing.assert_allclose(position, corner, atol=2e-6)
        # The signed raw reslice, top row first again: the files resampled by scipy, in HU, within
        # the fixed-point sampler's rounding (the two grey levels of the reslices' own test).
        import pydicom
        from pydicom.pixel_data_handlers.util import apply_modality_lut
        ds = pydicom.dcmread(path)
        shown = apply_modality_lut(ds.pixel_array, ds)
        expected = map_coordinates(self.volume, self.voxels_of(plane), order=1, mode="constant", cval=self.volume.min())
        self.assertLessEqual(np.percentile(np.abs(shown - expected), 99), 3)
        self.assertLessEqual(np.median(np.abs(shown - expected)), 1)
        self.close(p)


if __name__ == "__main__":
    if not units.screens.PROGRAM:
        sys.exit("usage: volume_capture_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
