"""Multiple Cobb angles, parallel lines and the limb length discrepancy on screen: a CR study of
two series that differ only in their Pixel Spacing (made at test time by numpy and dcmmkdir)
opened from the study list; the tools chosen on the more-tools dialog's
"Annotation" page ("Multiple Cobb angle", "Parallel lines" and the 2D view's "Limb Length
Discrepancy") and drawn with xdotool clicks. Pixel probes find the yellow lines, the numbers and
the angle box where they belong; a line's context menu opens "Display Angle Info"; the view's annotations saved as a presentation state (a key
bound to the 2D view's action 40044) are read by pydicom, and the limb and parallel texts are
compared with numpy's lengths of the stored image points and the spacing. One program start.
Skips when Xvfb, xdotool, imagemagick, DCMTK or pydicom are missing."""
import glob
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

import clinical_medium  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
import thumbnail_input_screen_test as thumbnails  # noqa: E402
from x11kit import XDisplay, wait_for  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# On a 1280 x 1024 screen: the buttons of the more-tools dialog's "Annotation" page (rows of 12,
# 40 pixels apart: the 2D view's nine first, then the viewer's group), and the panes.
LIMB_BUTTON = (172, 811)
MULTI_COBB_BUTTON = (332, 891)
PARALLEL_BUTTON = (132, 931)
# A CR study opens in one pane, its series' thumbnails in the bar beside it.
PANE = (200, 40, 1080, 984)
SAVE_KEY = ("y", 89)
GSPS_CLASS = "1.2.840.10008.5.1.4.1.1.11.1"
# Pixel Spacing 0.2\0.25: rows 0.2 mm apart, columns 0.25 mm; as (x, y).
SPACING_XY = np.array([0.25, 0.2])


def yellow(shot):
    """The measurement lines' colour (red 255, green 255, blue 80)."""
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g > 200) & (b > 40) & (b < 140)


def white(shot):
    return shot.min(axis=2) > 235


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+\.\d+", text)]


def foot(p, a, b):
    u = (b - a) / np.linalg.norm(b - a)
    return a + np.dot(p - a, u) * u


class ClinicalLinesScreenTest(MoreTools, screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-clinical-")
        cls.medium, cls.files = clinical_medium.make_medium(cls.folder)
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % SAVE_KEY[1], overlay=True)

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    # --- the screen

    def keep_shot(self, name):
        keep = os.environ.get("PELIDOR_KEEP_SHOTS")
        if keep:
            self.display.tool("import", "-window", "root", os.path.join(keep, name + ".png"))

    def picture_now(self, pane):
        """The shown picture's square (its bright frame's rows and left column) if it is whole;
        the scale bar at the pane's right edge is no part of it."""
        left, top, width, height = pane
        bright = self.screen_colour[top:top + height, left:left + width].min(axis=2) > 150
        rows = np.nonzero(bright.sum(axis=1) > width * 0.3)[0]
        if len(rows) < 2:
            return None
        side = rows[-1] - rows[0] + 1
        cols = np.nonzero(bright.sum(axis=0) > side * 0.5)[0]
        if side < height // 2 or len(cols) == 0:
            return None
        return (left + cols[0], top + rows[0], side, side)

    def picture_in(self, pane):
        return wait_for(lambda: self.picture_now(pane), 60)

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]))

    def click(self, point, button="1"):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", button)

    def clicks(self, points):
        """Each point reached by the mouse, then clicked, as a user places a figure."""
        for point in points:
            self.move((point[0] + 1, point[1]))
            self.click(point)

    def marked(self, picture):
        """The second series' bright square inside the picture's bottom left corner."""
        left, top, width, height = picture
        at = int(80 * width / clinical_medium.SIZE)
        return self.screen_colour[top + height - at - 3:top + height - at + 3, left + at - 3:left + at + 3].min() > 200

    def along(self, mask, start, end, fractions=np.linspace(0.15, 0.85, 8)):
        hits = 0
        for t in fractions:
            x = int(round(start[0] + (end[0] - start[0]) * t))
            y = int(round(start[1] + (end[1] - start[1]) * t))
            hits += bool(mask[y - 2:y + 3, x - 2:x + 3].any())
        return hits

    def lines_shown(self, segments):
        def shown():
            mask = self.screen_mask(yellow)
            return all(self.along(mask, a, b) >= 7 for a, b in segments)
        return shown

    # --- the saved state

    def saved_states(self):
        return [path for path in glob.glob(os.path.join(self.home.root, "**", "*.dcm"), recursive=True)
                if pydicom.dcmread(path, stop_before_pixels=True).SOPClassUID == GSPS_CLASS]

    def save_state(self, p):
        before = set(self.saved_states())
        self.display.tool("xdotool", "key", SAVE_KEY[0])
        boxes = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True))
        if boxes:
            self.display.tool("xdotool", "windowfocus", "--sync", boxes[0])
            self.display.tool("xdotool", "key", "Return")
        made = wait_for(lambda: sorted(set(self.saved_states()) - before))
        self.assertTrue(made, "no presentation state written\n" + self.home.output(p)[-3000:])
        return pydicom.dcmread(made[-1])

    @staticmethod
    def texts_and_lines(state):
        texts, lines = [], []
        for layer in state.GraphicAnnotationSequence:
            texts += [t.UnformattedTextValue for t in getattr(layer, "TextObjectSequence", [])]
            for g in getattr(layer, "GraphicObjectSequence", []):
                lines.append(np.reshape(list(map(float, g.GraphicData)), (-1, 2)))
        return texts, lines

    def assert_text(self, texts, values, unit, message):
        """One of the texts holds the values (within the last shown digit) with the unit."""
        for text in texts:
            shown = numbers(text)
            if unit in text and len(shown) == len(values) and np.allclose(shown, values, atol=0.011):
                return
        self.fail("%s: no text of %s %s in %s" % (message, values, unit, texts))

    # --- the test

    def test_the_three_tools_drawn_shown_and_saved(self):
        p = self.start_and_open_first_row()
        first = self.picture_in(PANE)
        self.assertIsNotNone(first, self.home.output(p)[-3000:])
        left, top, width, height = first

        # Parallel lines on the calibrated picture: the first line, then the parallel's click.
        self.choose_more_tool(PARALLEL_BUTTON, p)
        a, b, c = (left + 60, top + 60), (left + 200, top + 80), (left + 120, top + 150)
        self.clicks([a, b, c])
        self.move((left + width - 20, top + height - 20))
        d = np.subtract(b, a)
        foot_c = foot(np.array(c, float), np.array(a, float), np.array(b, float))
        shift = np.array(c, float) - foot_c
        parallel = (tuple(np.add(a, shift).astype(int)), tuple(np.add(b, shift).astype(int)))
        self.assertTrue(wait_for(self.lines_shown([(a, b), parallel])),
                        "no parallel pair\n" + self.home.output(p)[-3000:])
        self.assertTrue(d.any())

        # The limb figure below it: the reference line, then one point on each limb.
        self.choose_more_tool(LIMB_BUTTON, p)
        r0, r1 = (left + 80, top + 240), (left + 300, top + 250)
        l1, l2 = (left + 130, top + 400), (left + 250, top + 380)
        self.clicks([r0, r1, l1, l2])
        self.move((left + width - 20, top + 20))
        feet = [tuple(foot(np.array(q, float), np.array(r0, float), np.array(r1, float)).astype(int)) for q in (l1, l2)]
        self.assertTrue(wait_for(self.lines_shown([(r0, r1), (l1, feet[0]), (l2, feet[1])])),
                        "no limb figure\n" + self.home.output(p)[-3000:])
        # The reference line runs on beyond its picked ends, its own length each way.
        beyond = (r0[0] - (r1[0] - r0[0]) // 2, r0[1] - (r1[1] - r0[1]) // 2)
        self.assertGreaterEqual(self.along(self.screen_mask(yellow), beyond, r0), 6)
        self.keep_shot("clinical-parallel-and-limb")

        texts, lines = self.texts_and_lines(self.save_state(p))
        pairs = [line for line in lines if len(line) == 2]
        self.assertGreaterEqual(len(pairs), 6, lines)
        p0, p1, m0, m1, q0, q1 = (pt for line in pairs[:3] for pt in line)
        self.assert_text(texts, [np.linalg.norm((p1 - p0) * SPACING_XY)], "mm", "the first line's length")
        self.assert_text(texts, [np.linalg.norm((m1 - m0) * SPACING_XY)], "mm", "the lines' distance")
        ref0, ref1, k1, f1, k2, f2 = (pt for line in pairs[3:6] for pt in line)
        lengths = [np.linalg.norm((k1 - f1) * SPACING_XY), np.linalg.norm((k2 - f2) * SPACING_XY)]
        self.assert_text(texts, [lengths[0], lengths[0] - lengths[1]], "mm", "the first limb")
        self.assert_text(texts, [lengths[1], lengths[1] - lengths[0]], "mm", "the second limb")
        # The stored feet lie on the stored reference line, perpendicular in millimetres: the
        # picture shows its pixels 0.25 mm wide and 0.2 mm high.
        for k, f in ((k1, f1), (k2, f2)):
            mm = foot(k * SPACING_XY, ref0 * SPACING_XY, ref1 * SPACING_XY) / SPACING_XY
            self.assertTrue(np.allclose(mm, f, atol=0.05), (k, f, ref0, ref1))

        # The series without spacing dragged onto the pane: pixel texts.
        # A drop that went astray on a loaded machine is made again, as a user would.
        rects = thumbnails.ThumbnailInputTest.cell_rects(self, self.screenshot())
        self.assertGreaterEqual(len(rects), 2, rects)
        x, y, w, h = rects[1]
        target = (left + width // 2, top + height // 2)
        dx, dy = target[0] - x - w // 2, target[1] - y - h // 2
        for _ in range(3):
            self.drag("1", (x + w // 2, y + h // 2), [(40, 0), (dx // 2 - 40, dy // 2), (dx - dx // 2, dy - dy // 2)])
            # The first picture's pixels are not square, the second's are: its mark is looked
            # for in the picture as it now stands.
            if wait_for(lambda: (lambda shown: shown is not None and self.marked(shown))(self.picture_now(PANE)), 20):
                break
        else:
            self.fail("the second series did not come\n" + self.home.output(p)[-3000:])
        second = self.picture_in(PANE)
        self.assertIsNotNone(second)
        left2, top2, width2, height2 = second
        s0, s1 = (left2 + 60, top2 + 100), (left2 + 300, top2 + 100)
        t1, t2 = (left2 + 120, top2 + 300), (left2 + 240, top2 + 260)
        self.clicks([s0, s1, t1, t2])
        self.move((left2 + width2 - 20, top2 + 20))
        self.assertTrue(wait_for(self.lines_shown([(s0, s1), (t1, (t1[0], s0[1]))])), "no limb figure in pixels")
        texts, lines = self.texts_and_lines(self.save_state(p))
        pairs = [line for line in lines if len(line) == 2]
        _, _, k1, f1, k2, f2 = (pt for line in pairs[-3:] for pt in line)
        lengths = [np.linalg.norm(k1 - f1), np.linalg.norm(k2 - f2)]
        self.assert_text(texts, [lengths[0], lengths[0] - lengths[1]], "pt", "a pixel limb")

        # Three multiple-Cobb lines and a right click on the same pane.
        self.choose_more_tool(MULTI_COBB_BUTTON, p)
        cobb = [((left2 + 80, top2 + 330), (left2 + 200, top2 + 340)),
                ((left2 + 90, top2 + 380), (left2 + 210, top2 + 365)),
                ((left2 + 70, top2 + 430), (left2 + 220, top2 + 445))]
        for start, end in cobb:
            self.clicks([start, end])
        self.click(cobb[-1][1], "3")
        self.move((left2 + 20, top2 + 20))
        self.assertTrue(wait_for(self.lines_shown(cobb)), "no multiple Cobb lines\n" + self.home.output(p)[-3000:])
        # The text box 50 pixels right of the rightmost end, a third of the height below the top.
        xs = [q[0] for line in cobb for q in line]
        ys = [q[1] for line in cobb for q in line]
        box = (max(xs) + 50, int(min(ys) + abs(max(ys) - min(ys)) / 3))

        def box_text():
            return white(self.screen_colour[box[1]:box[1] + 40, box[0]:box[0] + 160]).sum() > 40
        self.assertTrue(wait_for(box_text), "no angle box at %s" % (box,))
        # The numbers beside the lines' first ends, to their left.
        shot = self.screen_mask(white)
        for start, _ in cobb:
            self.assertGreater(shot[start[1] - 14:start[1] + 10, start[0] - 40:start[0] - 4].sum(), 3, start)
        self.keep_shot("clinical-multiple-cobb")

        # A line's context menu starts with "Display Angle Info", which opens the pair list; OK
        # keeps the listed pairs.
        mid = ((cobb[0][0][0] + cobb[0][1][0]) // 2, (cobb[0][0][1] + cobb[0][1][1]) // 2)
        before = self.screen_before_menu(*mid)
        self.click(mid, "3")
        self.assertTrue(wait_for(lambda: self.menu_opened(self.screen_frame(False), before, *mid)),
                        "no menu over the line")
        self.keep_shot("clinical-cobb-menu")
        self.click((mid[0] + 30, mid[1] + 12))
        dialogs = wait_for(lambda: self.display.windows("^Display Angle Info$", p.pid, visible_only=True))
        self.assertTrue(dialogs, "no pair list\n" + self.home.output(p)[-3000:])
        self.keep_shot("clinical-angle-info")
        self.display.tool("xdotool", "windowfocus", "--sync", dialogs[0])
        self.display.tool("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Display Angle Info$", p.pid, visible_only=True)),
                        "the pair list stayed")
        self.assertTrue(wait_for(box_text), "the angle box went")

        # The program closed while the pair list is open ends the list first and exits cleanly.
        self.click(mid, "3")
        self.assertTrue(wait_for(lambda: self.menu_opened(self.screen_frame(False), before, *mid)),
                        "no menu over the line")
        self.click((mid[0] + 30, mid[1] + 12))
        self.assertTrue(wait_for(lambda: self.display.windows("^Display Angle Info$", p.pid, visible_only=True)),
                        "no pair list\n" + self.home.output(p)[-3000:])
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
