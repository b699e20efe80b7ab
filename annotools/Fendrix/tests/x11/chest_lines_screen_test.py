"""The cardiothoracic ratio and the acetabular angles on screen: a chest film of 2000 x 2400
with Pixel Spacing 0.2\\0.2 and a copy without it (made at test time by numpy and dcmmkdir)
opened from the study list; the tools chosen on the more-tools dialog's
"Annotation" page (the 2D view's "Cardiothoracic Ratio", the viewer's "Acetabular Angle") and
drawn with xdotool clicks. Pixel probes find the perpendiculars meeting the midline, the side
lines and the white half circles; the view's annotations saved as a presentation state are read
by pydicom: each foot is numpy's projection of its border onto the midline, C, T and C/T and the
four angles numpy's from the stored image points. One program start. Skips when Xvfb, xdotool,
imagemagick, DCMTK or pydicom are missing."""
import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import centre_lines_screen_test as centre  # noqa: E402
import clinical_lines_screen_test as clinical  # noqa: E402
import clinical_medium  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_for, wait_still  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# The "Annotation" page's buttons on a 1280 x 1024 screen.
CT_RATIO_BUTTON = (132, 811)
BORDER_RATIO_BUTTON = (452, 811)
ACETABULAR_BUTTON = (452, 891)
# A CR study opens in one pane.
PANE = (200, 40, 1080, 984)
COLUMNS, ROWS = 2000, 2400
SPACING_XY = np.array([0.2, 0.2])


class ChestLinesScreenTest(MoreTools, screen.ScreenCase):
    keep_shot = clinical.ClinicalLinesScreenTest.keep_shot
    move = clinical.ClinicalLinesScreenTest.move
    click = clinical.ClinicalLinesScreenTest.click
    clicks = clinical.ClinicalLinesScreenTest.clicks
    along = clinical.ClinicalLinesScreenTest.along
    lines_shown = clinical.ClinicalLinesScreenTest.lines_shown
    saved_states = clinical.ClinicalLinesScreenTest.saved_states
    save_state = clinical.ClinicalLinesScreenTest.save_state
    texts_and_lines = staticmethod(clinical.ClinicalLinesScreenTest.texts_and_lines)
    assert_text = clinical.ClinicalLinesScreenTest.assert_text
    placed_in_steps = centre.CentreLinesScreenTest.placed_in_steps

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-chest-")
        cls.medium, cls.files = clinical_medium.make_medium(cls.folder, spacing=(0.2, 0.2), size=COLUMNS, rows=ROWS)
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % clinical.SAVE_KEY[1], overlay=True)

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    def picture_now(self):
        """The film's rectangle from its bright frame: the rows bright over a good part of the
        pane, then the columns bright over most of the frame's height (the scale bar beside the
        film is shorter)."""
        left, top, width, height = PANE
        bright = self.screen_colour[top:top + height, left:left + width].min(axis=2) > 200
        rows = np.nonzero(bright.sum(axis=1) > 250)[0]
        if len(rows) < 2 or rows[-1] - rows[0] < 300:
            return None
        cols = np.nonzero(bright.sum(axis=0) > 0.8 * (rows[-1] - rows[0]))[0]
        if len(cols) < 2:
            return None
        return (left + cols[0], top + rows[0], cols[-1] - cols[0] + 1, rows[-1] - rows[0] + 1)

    def picture_in(self):
        """The picture once it stands still (the panes are drawn while the study opens)."""
        return wait_still(self.picture_now)

    def test_cardiothoracic_ratio_and_acetabular_angles_drawn_and_saved(self):
        p = self.start_and_open_first_row()
        film = self.picture_in()
        self.assertIsNotNone(film, self.home.output(p)[-3000:])
        left, top, width, height = film
        mid = left + width // 2

        # The ratio: the midline, one heart border each side, the thoracic line.
        self.choose_more_tool(CT_RATIO_BUTTON, p)
        m0, m1 = (mid, top + 40), (mid + 10, top + 560)
        h1, h2 = (mid - 80, top + 250), (mid + 120, top + 300)
        t0, t1 = (left + 30, top + 420), (left + width - 30, top + 425)
        feet = [tuple(np.rint(clinical.foot(np.array(h, float), np.array(m0, float), np.array(m1, float))).astype(int))
                for h in (h1, h2)]
        self.placed_in_steps([m0, m1, h1, h2, t0, t1],
                             self.lines_shown([(m0, m1), (h1, feet[0]), (h2, feet[1]), (t0, t1)]))
        self.move((left + width - 20, top + height - 20))

        # The acetabular angle below it: the reference line, then a line at each end.
        self.choose_more_tool(ACETABULAR_BUTTON, p)
        a0, a1 = (left + 120, top + 680), (left + width - 120, top + 680)
        s23 = (left + 200, top + 600)
        s45 = (left + width - 170, top + 593)
        self.placed_in_steps([a0, a1, a0, s23, a1, s45], self.lines_shown([(a0, a1), (a0, s23), (a1, s45)]))
        self.move((left + width - 20, top + 20))

        def half_circle(centre_point):
            """White pixels on the circle of radius 30 about an end, on one side of the line."""
            shot = self.screen_mask(centre.helper_white)
            hits = 0
            for angle in np.radians(np.arange(20, 161, 20)):
                for sign in (1, -1):
                    x = int(round(centre_point[0] + 30 * np.cos(angle)))
                    y = int(round(centre_point[1] - sign * 30 * np.sin(angle)))
                    hits += bool(shot[y - 1:y + 2, x - 1:x + 2].any())
            return hits >= 6
        self.assertTrue(wait_for(lambda: half_circle(a0) and half_circle(a1)), "no half circles")
        self.keep_shot("chest-lines")

        texts, lines = self.texts_and_lines(self.save_state(p))
        pairs = [line for line in lines if len(line) == 2]
        self.assertGreaterEqual(len(pairs), 7, lines)
        (q0, q1), (b1, f1), (b2, f2), (r0, r1) = pairs[0], pairs[1], pairs[2], pairs[3]
        for border, stored in ((b1, f1), (b2, f2)):
            self.assertTrue(np.allclose(clinical.foot(border, q0, q1), stored, atol=0.05), (border, stored))
        length = lambda s, t: float(np.linalg.norm((t - s) * SPACING_XY))  # noqa: E731
        c = length(b1, f1) + length(b2, f2)
        t = length(r0, r1)
        self.assert_text(texts, [c, t, c * 100 / t], "mm", "the cardiothoracic ratio")
        self.assertTrue(any(text.endswith("%") for text in texts), texts)
        # The angles between line 01 and each side line.
        (l0, l1), (l2, l3), (l4, l5) = pairs[4], pairs[5], pairs[6]

        def acute(a, b, c2, d):
            return centre.acute((b - a) * SPACING_XY, (d - c2) * SPACING_XY)
        left_angle, right_angle = acute(l0, l1, l2, l3), acute(l0, l1, l4, l5)
        for prefix, value in (("1:", 180 - left_angle), ("2:", left_angle), ("3:", right_angle),
                              ("4:", 180 - right_angle)):
            self.assert_text([text for text in texts if text.startswith(prefix)], [value, 360 - value], "@",
                             "acetabular text " + prefix)

        # The ratio by border lines: four clicks across the lower chest, each dropping an upright
        # line 30 % of the pane's height long; the midline halfway between the heart lines.
        self.choose_more_tool(BORDER_RATIO_BUTTON, p)
        # The clicks' image columns follow from where the film is now: a loaded machine may have
        # drawn it at another size when it first settled.
        left, top, width, height = self.picture_in()
        mid = left + width // 2
        y = top + height - 170
        half = int(PANE[3] * 0.3 * 0.5)
        xs = [left + 40, mid - 90, mid + 70, left + width - 40]
        midline = (xs[1] + xs[2]) // 2
        self.placed_in_steps([(x, y) for x in xs],
                             self.lines_shown([((x, y - half + 8), (x, y + half - 8)) for x in xs] +
                                              [((midline, y - half + 8), (midline, y + half - 8))]))
        self.move((left + width - 20, top + 20))
        self.keep_shot("chest-border-lines")
        texts, _ = self.texts_and_lines(self.save_state(p))
        # Horizontal distances of the borders to the midline, in the image's columns.
        scale = COLUMNS / width
        c = (midline - xs[1] + xs[2] - midline) * scale * SPACING_XY[0]
        t = (midline - xs[0] + xs[3] - midline) * scale * SPACING_XY[0]
        ratio_texts = [text for text in texts if text.count("C/T") == 1 and text.startswith("C: ")]
        self.assertTrue(ratio_texts, texts)
        shown = [clinical.numbers(text) for text in ratio_texts]
        self.assertTrue(any(np.allclose(v[2], c * 100 / t, atol=1.0) and np.allclose(v[:2], [c, t], rtol=0.02)
                            for v in shown if len(v) == 3), (shown, c, t))
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
