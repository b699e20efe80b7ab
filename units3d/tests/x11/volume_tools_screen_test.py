"""The 3D units' toolbox tools on screen: the CT series of the boxes' test, "VR" chosen in the
first pane's function-unit list, then the toolbox's zoom tool clicked and a left drag upwards
over the rendering: the bone grows on the screen (its extent measured in pixels before and
after); the fit tool brings it back to its first size. Then the crop tool: the crop box shows in its colour (0x118AED as a COLORREF, that is
red 237, green 138, blue 17), and a left drag on one of its faces crops the rendering: bone
pixels go and the box's solid outline moves inwards. Skips when Xvfb, xdotool or DCMTK are
missing."""
import os
import re
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from volume_units_screen_test import PICTURE, VolumeScreenCase, phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

# 0x118AED read as a COLORREF (0x00BBGGRR).
CROP = (0xED, 0x8A, 0x11)
HIGHLIGHT = (250, 200, 50)
# The 3D group is the last group of the simple toolbox on the left: pan and zoom, rotate and
# fit, crop and the volume of interest, then the measurements (distance and curve, profile and
# freehand region), two to a row of 40-pixel buttons whose middles stand at x 26 and 70; the
# band and the groups' frames round them are plain.
ZOOM_TOOL, FIT_TOOL, CROP_TOOL = (0, 1), (1, 1), (2, 0)
GROUP_HEIGHT = 200
BAND = ((108, 111, 133), (76, 77, 97))
GROUPS_END = 920
# On a screen too short for the groups the toolbox scrolls them: their area ends above the scroll
# row, 121 pixels above the screen's foot, and the wheel over the groups moves them a group at a
# time (it does nothing where they fit).
SCROLL_ROW_FROM_FOOT = 121
SHORT_SCREEN = 1024
# What the plug-in's GUI controller traces for each button it runs.
TOOL = re.compile(r"units3d tool (\d+)")
# Bone and the rod are bright; the background is black.
BRIGHT = 120


# The rendering's three text corners, each of its 27 slots empty.
NO_VR_TEXTS = ("<VR><dicom_display_v1><DEFAULT><DEFAULT>%s</DEFAULT></DEFAULT></dicom_display_v1></VR>"
               % "".join("<%s>%s</%s>" % (corner, "0;;;;;;;0;0/" * 27, corner)
                         for corner in ("dicom_lt", "dicom_rt", "dicom_lb")))


def of_colour(shot, colour):
    return np.all(shot == np.array(colour, dtype=float), axis=2)


def solid_lines(mask):
    """The mask's pixels that have one above or below: the box's solid outlines, without the
    dots of the whole volume's dotted outline (one pixel in three along an upright line)."""
    return mask & (np.roll(mask, 1, axis=0) | np.roll(mask, -1, axis=0))


class ToolboxCase(VolumeScreenCase):
    """The 3D group of the toolbox, its buttons found on the screen and clicked as a user does."""

    def pictures(self, p):
        return [(int(n), int(r)) for n, r in PICTURE.findall(self.log(p))]

    def rendered(self, p, after=0):
        """Waits for a refined picture after the one numbered `after` and for the screen to settle."""
        self.assertTrue(wait_for(lambda: any(n > after and r == 1 for n, r in self.pictures(p)), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())

    def button_of(self, place):
        """The middle of the 3D group's button at (row, column): the group found as the last run
        of buttons down the band's left edge, once the wheel over the groups has scrolled them to
        their end, as a user reaches the last one where the screen is too short for them all."""
        height = int(self.SCREENS[0].split("x")[1])
        end = GROUPS_END if height >= SHORT_SCREEN else height - SCROLL_ROW_FROM_FOOT
        self.display.tool("xdotool", "mousemove", "--sync", "50", str(end // 2))
        for _ in range(12):
            self.display.tool("xdotool", "click", "5")
            self.programs_caught_up()

        def group():
            column = self.screen_colour[:end, 6]
            plain = np.zeros(len(column), dtype=bool)
            for colour in BAND:
                plain |= np.all(column == np.array(colour, dtype=float), axis=1)
            ys = np.nonzero(~plain[180:])[0] + 180
            runs = np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1)
            top, bottom = int(runs[-1][0]), int(runs[-1][-1]) + 1
            # Five rows where the group is cut short at the area's end, all six once scrolled.
            return (top, bottom) if bottom - top in (GROUP_HEIGHT, GROUP_HEIGHT + 40) else None
        # The group shows once the toolbox has taken the active pane's 3D unit.
        found = wait_for(group, 30)
        self.keep("toolbox-groups-%d" % height)
        self.assertTrue(found, "the last group is not the 3D tools' five rows")
        return (26 + 44 * place[1], found[0] + 20 + 40 * place[0])

    def use_tool(self, p, place, state):
        """The toolbox button clicked until the plug-in has run it: a click now and then goes
        astray on a loaded machine."""
        button = self.button_of(place)
        for _ in range(3):
            runs = len(TOOL.findall(self.log(p)))
            self.choose_tool(button)
            if wait_for(lambda: [int(t) for t in TOOL.findall(self.log(p))[runs:]].count(state) > 0, 20):
                return
        self.fail("the button at %s never ran tool %d" % (button, state))

    def inside(self, shot, pane):
        left, top, width, height = pane
        return shot[top + 2:top + height - 2, left + 2:left + width - 2]

    def without_overlays(self, part):
        """A copy of the pane's inside, black where the 3D overlays stand."""
        height, width = part.shape[0] + 4, part.shape[1] + 4
        plain = part.copy()
        plain[self.overlay_regions(height, width)[2:height - 2, 2:width - 2]] = 0
        return plain

    def left_drag(self, start, moves):
        x, y = start
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        for dx, dy in moves:
            x, y = x + dx, y + dy
            self.display.tool("xdotool", "mousemove", str(x), str(y))
        self.display.tool("xdotool", "mouseup", "1")


class VolumeToolsTest(ToolboxCase):
    @classmethod
    def setUpClass(cls):
        kept = phantom.PIXEL, phantom.STEP
        phantom.PIXEL, phantom.STEP = 0.7, 2.5
        try:
            super().setUpClass()
        finally:
            phantom.PIXEL, phantom.STEP = kept
        # No patient texts over the rendering, so that its extent is the bone's alone.
        screens.write_profile(cls.medium, general=NO_VR_TEXTS)

    @staticmethod
    def extent(mask):
        """The width and height of the mask's pixels."""
        ys, xs = np.nonzero(mask)
        return (0, 0) if len(xs) == 0 else (int(xs.max() - xs.min() + 1), int(ys.max() - ys.min() + 1))

    def bright(self, shot):
        """The shaded bone and rod: light in every channel, unlike the box's outlines (and off
        the 3D overlays' white)."""
        return self.without_overlays(shot).min(axis=2) > BRIGHT

    @staticmethod
    def far_left_edge(box):
        """The far face's left edge: the column of the box's colour that holds the most pixels
        in the left half."""
        counts = box[:, :box.shape[1] // 2].sum(axis=0)
        return int(np.argmax(counts)), int(counts.max())

    def test_zoom_and_crop_tools_of_the_toolbox(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")
        self.rendered(p)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.keep("tools-vr")
        left, top, width, height = pane
        before = self.inside(self.colour_shot(), pane)
        wide, high = self.extent(self.bright(before))
        self.assertGreater(wide, 20, "no rendering to measure")

        # Zoom: a drag of 120 pixels upwards makes the scale 1 + 120 / 300.
        self.use_tool(p, ZOOM_TOOL, 10102)
        last = self.pictures(p)[-1][0]
        self.left_drag((left + width // 2, top + height // 2 + 60), [(0, -10)] * 12)
        self.rendered(p, last)
        zoomed = self.inside(self.colour_shot(), pane)
        self.keep("tools-zoomed")
        wide2, high2 = self.extent(self.bright(zoomed))
        self.assertGreater(wide2, wide * 1.2, "the rendering did not grow across: %d -> %d" % (wide, wide2))
        self.assertGreater(min(high2, height - 4), min(high * 1.2, height - 8), "nor down: %d -> %d" % (high, high2))

        # Fit puts the camera back where it started.
        last = self.pictures(p)[-1][0]
        self.use_tool(p, FIT_TOOL, 10125)
        self.rendered(p, last)
        fitted = self.extent(self.bright(self.inside(self.colour_shot(), pane)))
        self.assertLess(abs(fitted[0] - wide), 0.1 * wide + 2, "fit: %s, at the start %s" % (fitted, (wide, high)))

        # Crop: the box shows in its colour round the volume.
        self.use_tool(p, CROP_TOOL, 10114)
        self.display.tool("xdotool", "mousemove", str(left + 5), str(top + 5))

        def boxed():
            shot = self.inside(self.colour_shot(), pane)
            return (shot,) if of_colour(shot, CROP).sum() > 200 else None
        found = wait_for(boxed, 30)
        self.keep("tools-crop")
        self.assertTrue(found, "no crop box in 0x118AED")
        box = of_colour(found[0], CROP) | of_colour(found[0], HIGHLIGHT)
        edge, length = self.far_left_edge(box)
        self.assertGreater(length, 50, "no upright edge of the box")
        ys = np.nonzero(box[:, edge])[0]
        bone = self.bright(found[0])
        self.assertGreater(bone.sum(), 500)
        # The left face, seen from inside the box's near end, runs from the far face's left edge
        # out to the pane's edge: grabbed left of that edge half way down and dragged right.
        grab = (left + 2 + edge - 25, top + 2 + (int(ys.min()) + int(ys.max())) // 2)
        self.display.tool("xdotool", "mousemove", str(grab[0] - 5), str(grab[1]))
        self.display.tool("xdotool", "mousemove", str(grab[0]), str(grab[1]))
        self.assertTrue(wait_for(lambda: of_colour(self.inside(self.colour_shot(), pane), HIGHLIGHT).sum() > 50, 30),
                        "no face lit under the mouse")
        self.keep("tools-crop-hover")
        last = self.pictures(p)[-1][0]
        self.left_drag(grab, [(8, 0)] * 40)
        self.rendered(p, last)
        cropped = self.inside(self.colour_shot(), pane)
        self.keep("tools-cropped")
        # Half way down, the box's first solid pixel from the left is now the moved face's edge;
        # the whole volume's dotted outline stays where the face was.
        solid = solid_lines(of_colour(cropped, CROP) | of_colour(cropped, HIGHLIGHT))
        row = np.nonzero(solid[grab[1] - top - 2])[0]
        self.assertGreater(len(row), 0)
        moved = int(row.min())
        self.assertGreater(moved, edge + 40, "the box's left face did not follow the drag")
        # The spine the face passed is gone from the rendering; the rod on the right stays.
        shown = self.bright(cropped)
        self.assertLess(shown[:, :moved].sum(), 0.1 * bone[:, :moved].sum() + 20, "bone left of the new face")
        self.assertLess(shown.sum(), 0.5 * bone.sum(), "the crop removed little")
        self.assertGreater(shown.sum(), 100, "the rod went too")
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_tools_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
