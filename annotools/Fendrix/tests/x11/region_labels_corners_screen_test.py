"""The statistics labels of regions drawn by the corners of a pane keep clear of the pane's corner
texts (the patient's and the study's, the institution name, and Zoom, WL and WW at the bottom
right) as they keep clear of each other: on region_labels' CT, its institution named, with the
overlay shown, a rectangle is drawn from the mouse by each corner of the picture, its far corner
where the label would first stand on the corner's texts. The corner texts are found by their
colour before the regions are drawn; every label (a block of white text) must then lie apart
from every corner text block, inside the pane, read whole by tesseract; and the corner texts
show as many of their pixels as before (no label drawn over them).
PELIDOR_SHOTS=<folder> keeps the screenshots. Skips when Xvfb, xdotool, imagemagick, DCMTK,
tesseract, scipy or pydicom are missing."""
import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_still  # noqa: E402

import region_labels_screen_test as region_labels  # noqa: E402
import region_shapes_screen_test as shapes  # noqa: E402

ndimage = region_labels.ndimage
FIRST_PANE = region_labels.FIRST_PANE
INSTITUTION = "NORTHWOOD GENERAL HOSPITAL"
# One rectangle by each corner of the 512 x 512 picture that holds texts (the CT's layout leaves
# the bottom left empty) and one by the orientation letter at the foot, in image pixels (first
# corner, far corner): the label's first place is beside the far corner, on the texts or pushed
# onto them by the pane's edge; the top left's outline runs through the texts there.
REGIONS = [((40, 4), (90, 40)), ((430, 4), (500, 40)), ((420, 440), (470, 470)), ((200, 430), (245, 460))]


def overlay_ink(shot):
    """The overlay's olive (128, 128, 64) and its edges blended with the grey picture: red and
    green alike and far above blue, which no grey pixel and no white label has, and darker than
    the selected pane's yellow outline."""
    part = shot.astype(int)
    r, g, b = part[..., 0], part[..., 1], part[..., 2]
    return (np.abs(r - g) <= 16) & (r - b > 24) & (r < 200)


def blocks_of(mask, grow):
    """The boxes (left, top, right, bottom; the right and bottom outside) of the mask's pixels
    joined across gaps of `grow`."""
    found, _ = ndimage.label(ndimage.binary_dilation(mask, structure=np.ones((grow, grow))))
    return [(cols.start, rows.start, cols.stop, rows.stop) for rows, cols in ndimage.find_objects(found)]


def apart(a, b):
    return a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1]


class RegionLabelsCornersScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True
    FIRST_PANE, CELL = FIRST_PANE, region_labels.CELL
    # The gap (pixels) across which the overlay's letters join into one corner text.
    TEXT_JOIN = 7
    start = region_labels.RegionLabelsScreenTest.start
    picture = region_labels.RegionLabelsScreenTest.picture
    draw = region_labels.RegionLabelsScreenTest.draw
    move = region_labels.RegionLabelsScreenTest.move
    on_screen = region_labels.RegionLabelsScreenTest.on_screen
    labels = region_labels.RegionLabelsScreenTest.labels
    settled_labels = region_labels.RegionLabelsScreenTest.settled_labels
    assert_whole_and_apart = region_labels.RegionLabelsScreenTest.assert_whole_and_apart

    @classmethod
    def setUpClass(cls):
        for name in ("import", "convert", "dcmmkdir", "xdotool", "tesseract"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if shapes.pydicom is None or ndimage is None:
            raise unittest.SkipTest("pydicom or scipy missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-region-corners-")
        cls.medium = region_labels.make_medium(cls.folder)
        image = os.path.join(cls.medium, "DICOM", "CT1")
        ds = shapes.pydicom.dcmread(image)
        ds.InstitutionName = INSTITUTION
        ds.save_as(image, write_like_original=False)
        screen.write_profile(cls.medium, general=region_labels.GENERAL, overlay=True, display="<scalebar>0</scalebar>")
        cls.renders = {}

    def corner_texts(self):
        """The overlay's text blocks in the pane, on the screen: (box, pixels of the overlay's
        colour in it)."""
        # Inside the selected pane's outline.
        left, top, width, height = self.FIRST_PANE
        left, top, width, height = left + 4, top + 4, width - 8, height - 8
        ink = overlay_ink(self.screen_colour[top:top + height, left:left + width])
        found = []
        for x0, y0, x1, y1 in blocks_of(ink, self.TEXT_JOIN):
            count = int(ink[y0:y1, x0:x1].sum())
            if count > 20:
                found.append(((left + x0, top + y0, left + x1, top + y1), count))
        return sorted(found)

    def test_labels_by_the_corners_keep_clear_of_the_corner_texts(self):
        p = self.start()
        texts = wait_still(self.corner_texts, accept=lambda found: len(found) >= 5) or self.corner_texts()
        self.keep("region-corners-before")
        left, top, width, height = FIRST_PANE
        # Three corners hold text, the bottom right's the window and zoom lines.
        for right, low in ((0, 0), (1, 0), (1, 1)):
            self.assertTrue(any((box[0] > left + width // 2) == bool(right) and (box[1] > top + height // 2) == bool(low)
                                for box, _ in texts), "no corner text at %s: %s" % ((right, low), texts))
        outlines = []
        for a, b in REGIONS:
            start, end = self.draw(p, region_labels.RECTANGLE_BUTTON, a, b)
            outlines.append((min(start[0], end[0]) - 3, min(start[1], end[1]) - 3,
                             max(start[0], end[0]) + 4, max(start[1], end[1]) + 4))
        blocks = self.settled_labels(len(REGIONS))
        self.keep("region-corners-after")
        self.assert_whole_and_apart(blocks, len(REGIONS), "by the corners")
        for block in blocks:
            for box, _ in texts:
                self.assertTrue(apart(block, box), "the label %s runs over the corner text %s" % (block, box))
        # Each corner text no outline runs through shows whole: as many of its pixels as before
        # the regions (a label over it would hide most).
        for box, count in texts:
            if not all(apart(box, outline) for outline in outlines):
                continue
            x0, y0, x1, y1 = box
            shown = int(overlay_ink(self.screen_colour[y0:y1, x0:x1]).sum())
            self.assertGreater(shown, 0.9 * count, "the corner text at %s is covered" % (box,))
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
