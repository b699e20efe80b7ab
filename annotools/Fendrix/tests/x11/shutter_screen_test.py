"""The images' own display shutters on screen: a DX series of four images made at test time (none,
a rectangle with a circle, a polygon, a bitmap in overlay 6000; see shutter_medium) opened from
the study list and paged by the wheel. Outside every shape the probes are black; inside they
match dcmj2pnm's render at the files' window, where numpy's masks say the image shows. dciodvfy finds no error
about the shutters or the overlay. Skips when Xvfb, xdotool, imagemagick, DCMTK or numpy are
missing."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))
sys.path.insert(0, HERE)

import ct_medium  # noqa: E402
from more_tools import MoreTools, TAB_2D  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_for  # noqa: E402

# Grey levels a probe may differ by from the render (the view's scaler and dcmj2pnm's disagree
# by a level or two on this slow ramp).
TOLERANCE = 8
# A probe's image pixel must lie this many pixels from the nearest edge of a mask.
MARGIN = 3
# The toolbox's third button of "Default1" (6006) on a 1280 x 1024 screen: the magic glass.
GLASS_TOOL = (25, 244)
# The toolbox's third button of "Default3" (6511): the pixel-value lens.
LENS_TOOL = (26, 543)
# "Rectangle shutter" on the more-tools dialog's "2D" page: the fifth button of its second row.
RECTANGLE_SHUTTER = (292, 852)


def green_box(shot, area):
    """The bounding box (left, top, right, bottom) of the pure green pixels in an area: the
    glass's frame; None without any."""
    left, top, width, height = area
    part = shot[top:top + height, left:left + width]
    green = (part[..., 1] > 230) & (part[..., 0] < 40) & (part[..., 2] < 40)
    ys, xs = np.nonzero(green)
    if len(xs) < 100:
        return None
    return (left + xs.min(), top + ys.min(), left + xs.max(), top + ys.max())


class ShutterScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = False

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        import shutter_medium
        cls.medium_module = shutter_medium
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-shutter-")
        cls.medium, cls.files = shutter_medium.make_medium(cls.folder)
        screen.write_profile(cls.medium)
        cls.renders = {}

    def render(self, name):
        out = os.path.join(self.folder, name + ".pgm")
        return ct_medium.render(self.files[name], out, self.medium_module.WINDOW)

    def probes(self, shown):
        """Image pixels (row, column) on a grid that lie MARGIN pixels inside or outside the
        mask, with whether they show."""
        size = shown.shape[0]
        picked = []
        for r in np.linspace(4, size - 5, 13).astype(int):
            for c in np.linspace(4, size - 5, 13).astype(int):
                around = shown[max(r - MARGIN, 0):r + MARGIN + 1, max(c - MARGIN, 0):c + MARGIN + 1]
                if around.all() or not around.any():
                    picked.append((r, c, bool(shown[r, c])))
        return picked

    def worst(self, shot, rect, name):
        """The largest miss of the probes of one pane: black where masked, the render where
        shown; None while the picture is not there yet."""
        left, top, width, height = rect
        size = self.medium_module.SIZE
        render = self.render(name)
        shown = self.medium_module.visible(name)
        worst = 0.0
        for r, c, visible in self.probes(shown):
            x = int(left + (c + 0.5) * width / size)
            y = int(top + (r + 0.5) * height / size)
            if not (0 <= y < shot.shape[0] and 0 <= x < shot.shape[1]):
                return None
            expected = render[r, c] if visible else 0.0
            worst = max(worst, abs(shot[y, x] - expected))
        return worst

    def test_the_images_own_shutters_mask_outside_their_shapes(self):
        for name in self.medium_module.IMAGES:
            found = subprocess.run(["dciodvfy", self.files[name]], capture_output=True, text=True)
            errors = [line for line in (found.stdout + found.stderr).splitlines()
                      if line.startswith("Error") and ("hutter" in line or "verlay" in line)]
            self.assertEqual(errors, [], name)
        p = self.open_study()
        pane = self.standing_panes(1, 1)[0]
        # The image without shutters tells where the pane places the series' images.
        def placed():
            rect = self.shown_image(self.screen_frame(), pane)
            return (rect,) if rect is not None and rect[2] > 64 and abs(rect[2] - rect[3]) <= 2 else None
        self.assertTrue(wait_for(placed, 60), "the first image never showed\n" + self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled(), "the screen never stood still")
        rect = wait_for(placed, 10)[0]
        self.drawn_rectangle_masks_outside_and_goes_with_delete(p, rect)
        centre = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        for number, name in enumerate(self.medium_module.IMAGES):
            if number > 0:
                # The wheel towards the user pages to the next image.
                self.display.tool("xdotool", "mousemove", str(centre[0]), str(centre[1]), "click", "5")
            misses = []

            def matches():
                miss = self.worst(self.screen_frame(), rect, name)
                misses.append(miss)
                return miss is not None and miss <= TOLERANCE
            matched = wait_for(matches, 60)
            self.keep("shutters-%s" % name)
            self.assertTrue(matched, "%s: probes off by %s\n%s" % (name, misses[-1:],
                                                                  self.home.output(p)[-3000:]))
        self.lens_shows_its_box_at_the_cells_top(p, pane)
        self.glass_opens_with_side_200_and_grows_by_4_with_shift_wheel(p, pane)
        p.kill()

    def lens_shows_its_box_at_the_cells_top(self, p, pane):
        """The lens from the toolbox; a press on the image shows its green text on black in a
        box at the top of the cell, centred, and the release takes it away."""
        self.choose_tool(LENS_TOOL)
        centre = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        self.display.tool("xdotool", "mousemove", str(centre[0]), str(centre[1]), "mousedown", "1")
        band = (pane[0], pane[1], pane[2], 60)

        def boxed():
            shot = self.colour_shot()
            left, top, width, height = band
            part = shot[top:top + height, left:left + width]
            green = (part[..., 1] > 200) & (part[..., 0] < 80) & (part[..., 2] < 80)
            ys, xs = np.nonzero(green)
            return (left + xs.min(), left + xs.max()) if len(xs) > 50 else None
        shown = wait_for(boxed, 60)
        self.keep("lens")
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(shown, "no green lens text at the cell's top\n" + self.home.output(p)[-3000:])
        self.assertLessEqual(abs((shown[0] + shown[1]) / 2 - centre[0]), 40, shown)

    def drawn_rectangle_masks_outside_and_goes_with_delete(self, p, rect):
        """A rectangle shutter dragged out on the plain image: black outside it, the image inside;
        a click on its border and Delete remove it."""
        left, top, width, height = rect
        render = self.render("NONE")
        size = self.medium_module.SIZE
        start = (int(left + width * 0.25), int(top + height * 0.3))
        end = (int(left + width * 0.7), int(top + height * 0.75))
        self.choose_more_tool(RECTANGLE_SHUTTER, p, TAB_2D)
        self.drag("1", start, [((end[0] - start[0]) // 4, (end[1] - start[1]) // 4)] * 4)
        end = (start[0] + (end[0] - start[0]) // 4 * 4, start[1] + (end[1] - start[1]) // 4 * 4)

        def probes(masked):
            shot = self.screenshot()
            worst = 0.0
            for fx in np.linspace(0.05, 0.95, 9):
                for fy in np.linspace(0.05, 0.95, 9):
                    x, y = int(left + fx * width), int(top + fy * height)
                    inside = start[0] + 6 < x < end[0] - 6 and start[1] + 6 < y < end[1] - 6
                    outside = not (start[0] - 6 <= x <= end[0] + 6 and start[1] - 6 <= y <= end[1] + 6)
                    if not inside and not outside:
                        continue
                    r, c = int((y - top) * size / height), int((x - left) * size / width)
                    expected = 0.0 if masked and outside else render[r, c]
                    worst = max(worst, abs(shot[y, x] - expected))
            return worst <= TOLERANCE
        shuttered = wait_for(lambda: probes(True), 60)
        self.keep("drawn-rectangle")
        self.assertTrue(shuttered, "outside the drawn rectangle is not black\n" + self.home.output(p)[-3000:])
        ring = (start[0], start[1] + (end[1] - start[1]) // 4)
        self.display.tool("xdotool", "mousemove", str(ring[0]), str(ring[1]), "click", "1")
        self.display.tool("xdotool", "key", "Delete")
        self.assertTrue(wait_for(lambda: probes(False), 60), "Delete left the drawn shutter")

    def glass_opens_with_side_200_and_grows_by_4_with_shift_wheel(self, p, pane):
        self.choose_tool(GLASS_TOOL)
        # Over the ramp above the bitmap shutter's band, where the magnified picture differs from
        # the plain one.
        centre = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 6)
        self.display.tool("xdotool", "mousemove", str(pane[0] + 5), str(pane[1] + pane[3] - 5))
        self.assertTrue(self.wait_settled(), "the screen never stood still")
        plain = self.screenshot()
        self.display.tool("xdotool", "mousemove", str(centre[0]), str(centre[1]), "click", "1")

        def framed(side):
            def check():
                box = green_box(self.colour_shot(), pane)
                if box is None:
                    return None
                width, height = box[2] - box[0] + 1, box[3] - box[1] + 1
                return (box,) if abs(width - side) <= 2 and abs(height - side) <= 2 else None
            return check
        opened = wait_for(framed(200), 60)
        self.keep("glass-open")
        self.assertTrue(opened, "no green glass frame of side 200: %s\n%s" % (green_box(self.colour_shot(), pane),
                                                                          self.home.output(p)[-3000:]))
        box = opened[0]
        self.assertLessEqual(abs((box[0] + box[2]) / 2 - centre[0]), 3)
        self.assertLessEqual(abs((box[1] + box[3]) / 2 - centre[1]), 3)
        # Inside, the picture at twice the zoom: a point d from the glass's middle shows what
        # the plain view showed d / 2 from it (at the view's own zoom the ramp misses by 10).
        middle = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)

        def magnified():
            shot = self.screenshot()
            misses = [abs(float(shot[middle[1] + dy, middle[0] + dx]) -
                          float(plain[middle[1] + dy // 2, middle[0] + dx // 2]))
                      for dy in range(-80, 81, 16) for dx in range(-80, 81, 16)]
            return max(misses) <= 4 or None
        self.assertTrue(wait_for(magnified, 60), "the glass does not show the picture at twice the zoom")
        # Shift with the wheel towards the user grows the glass by 4 pixels.
        self.display.tool("xdotool", "keydown", "shift")
        self.display.tool("xdotool", "click", "5")
        self.display.tool("xdotool", "keyup", "shift")
        self.assertTrue(wait_for(framed(204), 60), "the glass did not grow by 4: %s" %
                        (green_box(self.colour_shot(), pane),))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
