"""The spine tools on screen: a CR study (made at test time by numpy, dump2dcm, dcmodify and
dcmmkdir) opened from the study list; "Spine Cobb angle" and "Pelvic incidence angle" chosen on
the more-tools dialog's "Annotation" page and drawn with xdotool clicks, each step waited for on
the screen. A finished spine Cobb angle shows its four end points and the circle on the back's
side but no lines; the pelvic figure shows the vertical through the hip axis and the sacral end
plate; the "Spine Labels" tool shows the Spine Label panel and a click places its first label
centred on the click. One program start. Skips when Xvfb, xdotool, imagemagick or DCMTK are missing."""
import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import clinical_medium  # noqa: E402
import clinical_lines_screen_test as clinical  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for  # noqa: E402

# The spine buttons of the "Annotation" page (rows of 12 buttons 40 pixels apart).
SPINE_COBB_BUTTON = (532, 891)
PELVIC_BUTTON = (572, 891)
# The 2D view's "Spine Labels", eighth of the page's first row.
SPINE_LABELS_BUTTON = (372, 811)


PANE, yellow = clinical.PANE, clinical.yellow


class SpineScreenTest(clinical.ClinicalLinesScreenTest):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dump2dcm", "dcmodify", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        from x11kit import XDisplay
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-spine-")
        cls.medium, cls.files = clinical_medium.make_medium(cls.folder)
        screen.write_profile(cls.medium, overlay=True)

    def test_the_three_tools_drawn_shown_and_saved(self):
        raise unittest.SkipTest("the clinical lines' own test")

    def disc_at(self, mask, point):
        x, y = point
        return bool(mask[y - 2:y + 3, x - 2:x + 3].any())

    def test_spine_cobb_and_pelvic_incidence_drawn(self):
        p = self.start_and_open_first_row()
        first = self.picture_in(PANE)
        self.assertIsNotNone(first, self.home.output(p)[-3000:])
        left, top, width, height = first

        # Spine Cobb: the upper end plate, then the lower one; the back's circle on the right.
        self.choose_more_tool(SPINE_COBB_BUTTON, p)
        ends = [(left + 100, top + 100), (left + 260, top + 120), (left + 110, top + 260), (left + 270, top + 230)]
        self.clicks(ends)
        self.move((left + width - 20, top + height - 20))

        def cobb_shown():
            mask = yellow(self.colour_shot())
            return all(self.disc_at(mask, e) for e in ends) and not self.along(mask, ends[0], ends[1])
        self.assertTrue(wait_for(cobb_shown, 60), "no spine Cobb end points\n" + self.home.output(p)[-3000:])
        mask = yellow(self.colour_shot())
        # The circle: 15 pixels right of the right ends' middle, on their perpendicular bisector.
        cx = (ends[1][0] + ends[3][0]) // 2 + 15
        cy = (ends[1][1] + ends[3][1]) // 2
        self.assertTrue(mask[cy - 8:cy + 9, cx - 8:cx + 9].any(), "no back marker near %s" % ((cx, cy),))
        self.keep_shot("spine-cobb")

        # Pelvic incidence: the femoral heads, then the sacral end plate.
        try:
            self.choose_more_tool(PELVIC_BUTTON, p)
        except AssertionError:
            self.keep_shot("dialog")
            raise
        heads = [(left + 420, top + 560), (left + 440, top + 566)]
        plate = [(left + 330, top + 380), (left + 430, top + 430)]
        self.clicks(heads + plate)
        self.move((left + width - 20, top + 20))
        h = ((heads[0][0] + heads[1][0]) // 2, (heads[0][1] + heads[1][1]) // 2)

        def pelvic_shown():
            mask = yellow(self.colour_shot())
            # The slope's label may lie over the plate's upper end: its lower half is looked at.
            half = np.linspace(0.6, 0.95, 8)
            # The tilt's arc starts with a white line up from H over the vertical's lower part.
            shot = self.colour_shot()
            arc_start = bool(clinical.white(shot)[h[1] - 42:h[1] - 37, h[0] - 2:h[0] + 3].any())
            return (self.along(mask, plate[0], plate[1], half) >= 7 and
                    self.along(mask, (h[0], h[1] - 100), (h[0], h[1] - 250)) >= 7 and arc_start)
        shown = wait_for(pelvic_shown, 60)
        self.keep_shot("spine-pelvic")
        self.assertTrue(shown, "no pelvic lines\n" + self.home.output(p)[-3000:])

        # Spine labels: the tool shows the panel; a click places its first label, centred on it.
        self.choose_more_tool(SPINE_LABELS_BUTTON, p)
        panel = wait_for(lambda: self.display.windows("^Spine Label$", p.pid, visible_only=True), 60)
        self.assertTrue(panel, "no Spine Label panel\n" + self.home.output(p)[-3000:])
        at = (left + 700, top + 750)
        self.move((at[0] + 1, at[1]))
        self.click(at)
        self.move((left + width - 20, top + 20))

        def label_box():
            near = clinical.white(self.colour_shot())[at[1] - 20:at[1] + 21, at[0] - 40:at[0] + 41]
            ys, xs = np.nonzero(near)
            if len(xs) < 20:
                return None
            return (xs.min() + xs.max()) / 2 - 40, (ys.min() + ys.max()) / 2 - 20
        centre = wait_for(label_box, 60)
        self.keep_shot("spine-label")
        self.assertTrue(centre, "no label at the click\n" + self.home.output(p)[-3000:])
        self.assertLessEqual(abs(centre[0]), 4, centre)
        self.assertLessEqual(abs(centre[1]), 4, centre)
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
