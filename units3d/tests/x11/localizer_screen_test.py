"""The localizer cursor picked on a volume rendering, on screen: a study of two copies of a small CT
series made at test time (one frame of reference, a bright block in air whose value rises 40 HU a
slice), "VR" chosen in the first pane's function-unit list, the localizer (action 45055, on a
key of the system key map) chosen and the rendering clicked at its centre. The patient point picked
is the middle of the block along numpy's ray through the volume (from the first voxel above the
threshold to the first one after the run); the second pane, 2D, pages to the slice numpy finds
nearest to that point (its block shows that slice's grey); the rendering shows the 3D cursor
around the click. Then "Endo" on the same pane: a click picks the camera's first hit on the block's
front face and the marker's green bars stand at the click. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The volume units' case takes the x11 helpers' folder off the command line.
import volume_units_screen_test as units  # noqa: E402
from volume_units_screen_test import phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

PICKED = re.compile(r"units3d localizer (VR|Endo) (-?\d+) (-?\d+) (\S+) (\S+) (\S+)")
SIZE, SLICES, STEP = 64, 25, 2.0
BLOCK = (slice(4, 21), slice(24, 40), slice(20, 44))  # slices, rows, columns
WINDOW = (700, 1400)
KEY = ("x", 88)
THRESHOLD = 0.0


def block_volume():
    """Hounsfield values (slice, row, column): air, and the block at 300 + 40 k on slice k."""
    hu = np.full((SLICES, SIZE, SIZE), -1000.0)
    # Edges down the left and right, off the centre's ray, for the image to be found on screen.
    hu[:, :, 0] = hu[:, :, SIZE - 1] = 200.0
    for k in range(BLOCK[0].start, BLOCK[0].stop):
        hu[k, BLOCK[1], BLOCK[2]] = 300.0 + 40.0 * k
    return hu


def z_of(k):
    return -SLICES + STEP * k


def make_medium(root):
    medium = os.path.join(root, "medium")
    hu = block_volume()
    o = -(SIZE - 1) / 2.0
    names = []
    for series in (1, 2):
        folder = os.path.join(medium, "DICOM", "S%d" % series)
        os.makedirs(folder)
        for k in range(SLICES):
            path = os.path.join(folder, "I%d" % (k + 1))
            phantom.write_slice(path, hu[k], (o, o, z_of(k)), k + 1, series)
            names.append(os.path.relpath(path, medium))
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, hu


def grey_of(hu, window=WINDOW):
    """The DICOM linear window's grey of a value."""
    c, w = window
    return float(np.clip(((hu - (c - 0.5)) / (w - 1) + 0.5) * 255.0, 0, 255))


def orange(shot):
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 220) & (g > 170) & (g < 230) & (b < 60)


class LocalizerScreenTest(units.VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpeg", "dcmmkdir", "xdotool"):
            if not units.shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-localizer-3d-")
        kept = phantom.PIXEL, phantom.STEP, phantom.WINDOW
        phantom.PIXEL, phantom.STEP, phantom.WINDOW = 1.0, STEP, WINDOW
        try:
            cls.medium, cls.hu = make_medium(cls.folder)
        finally:
            phantom.PIXEL, phantom.STEP, phantom.WINDOW = kept
        keys = '<General><ui_map><key_map module_id="SYSTEM" key_code="%d" action_id="45055"/></ui_map></General>'
        screens.write_profile(cls.medium, general=keys % KEY[1])

    def ray_pick(self, x, z):
        """numpy's pick along the ray down the rows at patient (x, z): the middle of the first
        run above the threshold, from its first voxel to the first voxel after it."""
        o = -(SIZE - 1) / 2.0
        column = int(round(x - o))
        k = int(round((z + SLICES) / STEP))
        line = self.hu[k, :, column] > THRESHOLD
        inside = np.nonzero(line)[0]
        self.assertGreater(len(inside), 0, "the ray misses the block")
        first = inside[0]
        after = first + np.argmin(line[first:]) if not line[first:].all() else SIZE
        return o + (first + after) / 2.0

    def picks(self, p, unit):
        return [m[1:] for m in PICKED.findall(self.log(p)) if m[0] == unit]

    def nearest_slice(self, z):
        distances = [abs(z - z_of(k)) for k in range(SLICES)]
        return int(np.argmin(distances))  # the first of equal distances: the lower index

    def block_grey(self, pane):
        """The grey at the centre of the image the pane shows, or None before it shows one."""
        shot = self.screenshot(False)
        box = self.shown_image(self.screen_frame(), pane)
        if box is None:
            return None
        left, top, width, height = box
        return float(shot[top + height // 2, left + width // 2])

    def test_a_click_on_the_rendering_picks_the_block_and_the_2d_pane_follows(self):
        p = self.open_study()
        panes = self.standing_panes()
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.shown_image(self.screen_frame(), panes[1])), self.log(p)[-3000:])
        self.keep("localizer-start")
        # Slice 0 has no block: the second pane's centre is air.
        self.assertLess(self.block_grey(panes[1]) or 0.0, 8)
        self.choose(p, panes[0], "VR")
        pictures = lambda: [(int(n), int(r)) for n, r in units.PICTURE.findall(self.log(p))]  # noqa: E731
        self.assertTrue(wait_for(lambda: any(r == 1 for _, r in pictures()), 120), self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        left, top, width, height = panes[0]
        cx, cy = left + width // 2, top + height // 2
        before = orange(self.screen_colour[cy - 30:cy + 31, cx - 30:cx + 31]).sum()
        # The key reaches the pane under the mouse; the localizer is chosen there.
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "sleep", "0.2", "key", KEY[0])
        self.assertTrue(wait_for(lambda: "Action3DCursor Start" in self.log(p), 30), self.log(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "click", "1")
        picked = wait_for(lambda: self.picks(p, "VR"), 30)
        self.assertTrue(picked, self.log(p)[-3000:])
        _, _, px, py, pz = picked[-1]
        point = np.array([float(px), float(py), float(pz)])
        # The centre's ray runs from the front through the volume's centre.
        centre_x, centre_z = 0.0, z_of((SLICES - 1) / 2.0)
        self.assertLess(abs(point[0] - centre_x), 1.5, point)
        self.assertLess(abs(point[2] - centre_z), 1.0, point)
        self.assertLess(abs(point[1] - self.ray_pick(point[0], point[2])), 1.5, point)

        # The 2D pane shows the slice numpy finds nearest: its block's grey, not its neighbours'.
        k = self.nearest_slice(point[2])
        expected = grey_of(300.0 + 40.0 * k)
        shown = wait_for(lambda: (lambda g: g if g is not None and abs(g - expected) <= 3 else None)(
            self.block_grey(panes[1])), 30)
        self.keep("localizer-3d")
        self.assertTrue(shown, "the 2D pane shows grey %s, slice %d has %.1f" % (self.block_grey(panes[1]), k, expected))
        for other in (k - 1, k + 1):
            self.assertGreater(abs(shown - grey_of(300.0 + 40.0 * other)), 3)

        # The cursor's short axes stand around the click in the rendering.
        drawn = wait_for(lambda: orange(self.screen_colour[cy - 30:cy + 31, cx - 30:cx + 31]).sum() > before + 20, 30)
        self.assertTrue(drawn, "no 3D cursor around the click")

        # The fly-through view: the pick is the camera's first hit on the block's front face
        # (numpy's first voxel above the threshold down the rows), the marker's green bars
        # stand at the click.
        refined = re.compile(r"units3d picture \d+ 1")
        pictures = len(refined.findall(self.log(p)))
        self.choose(p, panes[0], "Endo")
        self.assertTrue(wait_for(lambda: "units3d camera Endo" in self.log(p), 60), self.log(p)[-3000:])
        # A refined picture of the unit says its volume is in: a pick before has nothing to hit.
        self.assertTrue(wait_for(lambda: len(refined.findall(self.log(p))) > pictures, 60), self.log(p)[-3000:])
        # The camera may be placed again once the volume is in (later in slow builds): the pick
        # goes to the camera that stays.
        cameras = [None]

        def camera_stays():
            now = re.findall(r"units3d camera Endo ([^\n]*)", self.log(p))[-1:]
            same = bool(now) and now == cameras[0]
            cameras[0] = now
            return same
        self.assertTrue(wait_for(camera_stays, 60), "the fly-through camera never stood still")
        self.assertTrue(self.wait_settled())
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "sleep", "0.2", "key", KEY[0])
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "click", "1")
        picked = wait_for(lambda: self.picks(p, "Endo"), 30)
        self.assertTrue(picked, self.log(p)[-3000:])
        point = np.array([float(v) for v in picked[-1][2:]])
        face = -(SIZE - 1) / 2.0 + np.nonzero(self.hu[SLICES // 2, :, SIZE // 2] > THRESHOLD)[0][0]
        self.assertLess(abs(point[1] - face), 1.5, point)
        self.assertLess(abs(point[0] - centre_x), 1.5, point)
        self.assertLess(abs(point[2] - centre_z), 1.0, point)

        def green(shot):
            return np.all(shot == np.array([0, 255, 0], dtype=float), axis=2)
        marked = wait_for(lambda: green(self.screen_colour[cy - 12:cy + 13, cx - 12:cx + 13]).sum() >= 12, 30)
        self.keep("localizer-endo")
        self.assertTrue(marked, "no marker at the click")
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: localizer_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
