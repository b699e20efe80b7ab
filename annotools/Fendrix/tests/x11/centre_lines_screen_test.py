"""The ratio of two lines, the centre line and the angle between two centre lines on screen: a CT
study of two series of 512 x 512 (made at test time by numpy and dcmmkdir),
the first with Pixel Spacing 0.45\\0.5, the second without, opened from the study list into two
panes; the tools chosen on the more-tools dialog's "Annotation" page (the viewer's "Ratio" and
"Center Line Angle", the 2D view's "Center Line") and drawn with xdotool clicks. Pixel probes
find the solid lines, the dotted line B over line A while B is placed, the centre lines beyond
their midpoints and the boxes where they belong; the view's annotations saved as a presentation
state (a key bound to the 2D view's action 40044) are read by pydicom and compared with numpy's
midpoints, lengths and angle of the stored image points. One program start. Skips when Xvfb,
xdotool, imagemagick, DCMTK or pydicom are missing."""
import os
import re
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import clinical_lines_screen_test as clinical  # noqa: E402
import clinical_medium  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_for, wait_still  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# The "Annotation" page's buttons on a 1280 x 1024 screen (rows of 12, 40 pixels apart: the 2D
# view's nine first, then the viewer's group).
CENTRE_LINE_BUTTON = (212, 811)
RATIO_BUTTON = (172, 891)
CENTRE_ANGLE_BUTTON = (252, 891)
# The CT study opens its two series side by side in the upper panes.
FIRST_PANE = (200, 40, 540, 500)
SECOND_PANE = (740, 40, 540, 500)
SIZE = 512
# Pixel Spacing 0.45\0.5: rows 0.45 mm apart, columns 0.5 mm; as (x, y). The picture is shown
# as wide as its pane, 0.9 times as high.
SPACING_XY = np.array([0.5, 0.45])


def helper_white(shot):
    """The dotted auxiliary line and the texts (white)."""
    return shot.min(axis=2) > 235


def line_or_helper(shot):
    """The lines' yellow or the auxiliary line's white."""
    return clinical.yellow(shot) | helper_white(shot)


def acute(u, v):
    c = abs(np.dot(u, v)) / np.linalg.norm(u) / np.linalg.norm(v)
    return float(np.degrees(np.arccos(np.clip(c, 0.0, 1.0))))


class CentreLinesScreenTest(MoreTools, screen.ScreenCase):
    # The clinical lines test's screen and saved-state helpers.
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

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-centre-")
        cls.medium, cls.files = clinical_medium.make_medium(cls.folder, spacing=(0.45, 0.5), size=SIZE,
                                                            modality="CT")
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % clinical.SAVE_KEY[1], overlay=True)

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    def picture_now(self, pane, aspect=1.0):
        """The picture inside a pane from its bright frame (left, top, width, height): the rows
        and columns that are bright over most of the frame's side, its height `aspect` times its
        width; None until the frame is whole."""
        left, top, width, height = pane
        bright = self.screen_colour[top:top + height, left:left + width].min(axis=2) > 200
        rows = np.nonzero(bright.sum(axis=1) > 300)[0]
        cols = np.nonzero(bright.sum(axis=0) > 300)[0]
        if len(rows) < 2 or len(cols) < 2:
            return None
        high, wide = rows[-1] - rows[0] + 1, cols[-1] - cols[0] + 1
        if high < 300 or abs(high - wide * aspect) > 2:
            return None
        return (left + cols[0], top + rows[0], wide, high)

    def picture_in(self, pane, aspect=1.0):
        """The picture once two looks in a row agree (the panes are drawn while the study opens)."""
        return wait_still(lambda: self.picture_now(pane, aspect))

    def text_at(self, x, y, width=90, height=24):
        """White text pixels in the box whose left edge is at x, vertically about y."""
        def shown():
            part = helper_white(self.screen_colour[y - height // 2:y + height // 2, x:x + width])
            return part.sum() > 30
        return shown

    def placed_in_steps(self, points, check):
        """Each point clicked once the panes stood still after the click before (slow sanitizer
        builds draw each step late), then the figure waited for."""
        for point in points:
            self.clicks([point])
            wait_for(self.panes_settled(), 20)
        self.assertTrue(wait_for(check, 60), "the figure of %s did not show" % (points,))

    # --- the test

    def test_ratio_centre_line_and_centre_line_angle_drawn_and_saved(self):
        p = self.start_and_open_first_row()
        first = self.picture_in(FIRST_PANE, SPACING_XY[1] / SPACING_XY[0])
        self.assertIsNotNone(first, self.home.output(p)[-3000:])
        left, top, width, height = first

        # The centre line: two lines, then the line through their midpoints reaching beyond both.
        self.choose_more_tool(CENTRE_LINE_BUTTON, p)
        c = [(left + 60, top + 80), (left + 160, top + 100), (left + 100, top + 260), (left + 220, top + 230)]
        m1, m2 = np.mean(c[:2], axis=0), np.mean(c[2:], axis=0)
        u = (m2 - m1) / np.linalg.norm(m2 - m1)
        # On screen: from 12 pixels short of the first midpoint to 12 beyond the second.
        ends = (tuple((m1 - 12 * u).astype(int)), tuple((m2 + 12 * u).astype(int)))
        self.placed_in_steps(c, self.lines_shown([(c[0], c[1]), (c[2], c[3]), (tuple(m1.astype(int)), ends[1])]))
        self.move((left + width - 20, top + 20))
        mask = self.screen_mask(clinical.yellow)
        self.assertGreaterEqual(self.along(mask, ends[0], tuple(m1.astype(int)), np.linspace(0.1, 0.9, 5)), 4)
        self.assertGreaterEqual(self.along(mask, tuple(m2.astype(int)), ends[1], np.linspace(0.1, 0.9, 5)), 4)
        # The length boxes 5 pixels right of P1 and P3.
        for end in (c[1], c[3]):
            self.assertTrue(wait_for(self.text_at(end[0] + 5, end[1])), "no length box beside %s" % (end,))

        # The centre-line angle: an upright centre line (two level lines one above the other),
        # then a level one (two upright lines side by side): perpendicular.
        self.choose_more_tool(CENTRE_ANGLE_BUTTON, p)
        a = [(left + 250, top + 60), (left + 330, top + 60), (left + 250, top + 160), (left + 330, top + 160)]
        b = [(left + 260, top + 220), (left + 260, top + 260), (left + 400, top + 220), (left + 400, top + 260)]
        self.placed_in_steps(a, self.lines_shown([((left + 290, top + 70), (left + 290, top + 150))]))
        self.placed_in_steps(b, self.lines_shown([((left + 270, top + 240), (left + 390, top + 240))]))
        self.move((left + width - 20, top + 20))
        # The box 20 pixels right of the rightmost point (the second centre line's end, 20
        # beyond its second midpoint), centred between P5 and P10.
        self.assertTrue(wait_for(self.text_at(left + 440, (top + 180 + top + 240) // 2, 70)), "no angle box")
        self.keep_shot("centre-lines")

        # The ratio: line A, then line B drawn dotted over A until B's first press.
        self.choose_more_tool(RATIO_BUTTON, p)
        r = [(left + 40, top + 330), (left + 190, top + 330), (left + 40, top + 400), (left + 140, top + 400)]
        self.placed_in_steps(r[:2], self.lines_shown([(r[0], r[1])]))
        self.move((left + 115, top + 450))

        def dotted_over_a():
            white = helper_white(self.screen_colour[r[0][1] - 1:r[0][1] + 2, r[0][0] + 10:r[1][0] - 10])
            return white.any(axis=0).mean() > 0.2
        self.assertTrue(wait_for(dotted_over_a), "no dotted line B over line A")
        self.keep_shot("ratio-b-over-a")
        self.placed_in_steps(r[2:], self.lines_shown([(r[0], r[1]), (r[2], r[3])]))
        self.move((left + width - 20, top + 20))
        # The ratio's box 10 pixels right of B's end, centred on it.
        self.assertTrue(wait_for(self.text_at(r[3][0] + 10, r[3][1], 80)), "no ratio box")
        self.keep_shot("ratio")

        # A right click while a new ratio is placed drops it.
        self.placed_in_steps([(left + 40, top + 440)], lambda: True)
        self.move((left + 200, top + 450))
        self.assertTrue(wait_for(lambda: self.along(self.screen_mask(line_or_helper), (left + 40, top + 440),
                                                    (left + 200, top + 450)) >= 6), "no line A being placed")
        self.click((left + 200, top + 450), "3")
        self.move((left + width - 20, top + 30))
        self.assertTrue(wait_for(lambda: self.along(self.screen_mask(line_or_helper), (left + 40, top + 440),
                                                    (left + 200, top + 450)) == 0), "the dropped ratio stayed")

        texts, lines = self.texts_and_lines(self.save_state(p))
        pairs = [line for line in lines if len(line) == 2]
        self.assertGreaterEqual(len(pairs), 9, lines)
        # The centre line: its ends int(20 x ratio) window pixels beyond numpy's midpoints, the
        # window's pixels of the picture's zoom across and down.
        (q0, q1), (q2, q3), (q4, q5) = pairs[0], pairs[1], pairs[2]
        zoom = np.array([width, height], float) / SIZE
        n1, n2 = (q0 + q1) / 2, (q2 + q3) / 2
        nu = (n2 - n1) * zoom / np.linalg.norm((n2 - n1) * zoom)
        self.assertTrue(np.allclose(q4, n1 - 20 * nu / zoom, atol=0.1), (q4, n1, nu, zoom))
        self.assertTrue(np.allclose(q5, n2 + 20 * nu / zoom, atol=0.1), (q5, n2, nu, zoom))
        length = lambda s, t: float(np.linalg.norm((t - s) * SPACING_XY))  # noqa: E731
        self.assert_text(texts, [length(q0, q1)], "mm", "line 1")
        self.assert_text(texts, [length(q2, q3)], "mm", "line 2")
        self.assert_text(texts, [length(q4, q5), length(n1, n2)], "mm", "the centre line")
        # The angle: numpy's acute angle of the two stored centre lines, in millimetres.
        centre1, centre2 = pairs[5], pairs[8]
        expected = acute((centre1[1] - centre1[0]) * SPACING_XY, (centre2[1] - centre2[0]) * SPACING_XY)
        angles = [t for t in texts if t.startswith("@")]
        self.assertEqual(angles, ["@%.0f(%.0f)" % (expected, 180 - expected)], texts)
        self.assertEqual(angles, ["@90(90)"])
        # The ratio's record is passed over by the presentation state.
        self.assertFalse([t for t in texts if t.startswith("Ratio")], texts)

        # On the second series, without spacing: lengths in pixels.
        second = self.picture_in(SECOND_PANE)
        self.assertIsNotNone(second)
        left2, top2, width2, _ = second
        self.choose_more_tool(CENTRE_LINE_BUTTON, p)
        s = [(left2 + 60, top2 + 60), (left2 + 200, top2 + 60), (left2 + 80, top2 + 220), (left2 + 180, top2 + 220)]
        self.placed_in_steps(s, self.lines_shown([(s[0], s[1]), (s[2], s[3])]))
        self.move((left2 + width2 - 20, top2 + 20))
        texts, lines = self.texts_and_lines(self.save_state(p))
        pairs = [line for line in lines if len(line) == 2]
        (k0, k1), (k2, k3), (k4, k5) = pairs[-3], pairs[-2], pairs[-1]
        pixels = lambda s, t: float(np.linalg.norm(t - s))  # noqa: E731
        self.assert_text(texts, [pixels(k0, k1)], "pt", "a pixel line")
        self.assert_text(texts, [pixels(k4, k5), pixels((k0 + k1) / 2, (k2 + k3) / 2)], "pt", "a pixel centre line")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
