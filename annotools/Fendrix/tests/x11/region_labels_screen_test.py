"""The statistics labels of regions of interest drawn side by side in the running program: on a
dark CT made at test time with pydicom (region_shapes' maker, its pixels 0.4 mm high and 0.5 mm
wide), rectangles, ellipses and freehand outlines drawn as neighbours and against the first
pane's right and bottom edges, each case from a fresh start. Every label is found on the screen
as a block of white text: one block per region (no two run into each other), each wholly inside
the pane, and tesseract reads each from "Area" down to the outline's length in "mm" (nothing cut
at the pane's edge). A label dragged by the user stays where it was left, and the two texts of a
limb-length figure whose second foot lies by the pane's edge read whole, brackets included, and
apart; the presentation state saved by its key, the program started again and the state applied,
the label's text stands at the same place.
PELIDOR_SHOTS=<folder> keeps the screenshots. Skips when Xvfb, xdotool, imagemagick, DCMTK,
tesseract, scipy or pydicom are missing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import measure_screen_test  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, pace, wait_for, wait_still  # noqa: E402

import region_shapes_screen_test as shapes  # noqa: E402

try:
    from scipy import ndimage
except ImportError:  # pragma: no cover - the check below skips
    ndimage = None

SIZE = shapes.SIZE
# The picture's pixels 0.4 mm high and 0.5 mm wide: fitted to the cell, it fills it across.
SPACING = (0.4, 0.5)
# The first pane on a 1280 x 1024 screen (left, top, width, height), under its bar.
FIRST_PANE = (200, 48, 540, 464)
CELL = screen.cells(FIRST_PANE, 1, 1)[0]
# The more-tools dialog's "Annotation" page; the selection tool of "Default1".
RECTANGLE_BUTTON = (453, 851)
ELLIPSE_BUTTON = (413, 851)
FREEHAND_BUTTON = (493, 851)
LIMB_BUTTON = (172, 811)
SELECT_TOOL = (30, 186)
# "Presentation States" counted from the bottom of the pane's menu; its popup opens on "Apply
# Presentation State", the kept state follows.
STATES_FROM_BOTTOM = 16
# Y saves the annotations; C closes the exam.
GENERAL = ('<General><ui_map><key_map module_id="2D" key_code="89" action_id="40044"/></ui_map>'
           "<GUI_Option><Confirm_before_close>0</Confirm_before_close></GUI_Option><Exam_close_option>"
           "<Next_operation>1</Next_operation><Close_mode>0</Close_mode><Save_change_images>0</Save_change_images>"
           "</Exam_close_option></General>")

# Per case the regions in image pixels: (tool, first corner, far corner); a freehand outline runs
# round the box of its two corners.
CASES = {
    "side by side": [(RECTANGLE_BUTTON, (250, 200), (310, 250)), (ELLIPSE_BUTTON, (318, 200), (378, 250)),
                     (RECTANGLE_BUTTON, (386, 200), (446, 250))],
    "at the right and bottom edges": [(RECTANGLE_BUTTON, (440, 150), (500, 200)),
                                      (FREEHAND_BUTTON, (455, 420), (505, 470)),
                                      (ELLIPSE_BUTTON, (60, 440), (110, 500))],
    "one above the other": [(RECTANGLE_BUTTON, (150, 300), (210, 340)), (ELLIPSE_BUTTON, (150, 230), (210, 270)),
                            (FREEHAND_BUTTON, (40, 60), (90, 110))],
}


def make_medium(root):
    """A CT of a slow ramp from -950 to -850 HU, mid grey at its own window, under which white
    text stands out."""
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    return shapes.make_medium(root, (x + y) * 100 // (2 * SIZE) - 950 - shapes.INTERCEPT, (-900, 600), SPACING)[0]


def white(shot):
    return np.all(shot > 200, axis=-1)


def read(crop, folder):
    """tesseract's reading of a crop's white text, black on white (the grey ground and the black
    shadow white alike) and grown four times (at three, a bracket beside a digit read as two
    signs)."""
    path = os.path.join(folder, "label.png")
    grey = np.clip((235 - crop.min(axis=2).astype(float)) * 255 / 70, 0, 255).astype(np.uint8)
    subprocess.run(["convert", "-size", "%dx%d" % (grey.shape[1], grey.shape[0]), "-depth", "8", "gray:-",
                    "-bordercolor", "white", "-border", "12", "-resize", "400%", path],
                   input=grey.tobytes(), check=True)
    # One thread: on a busy machine its threads' parallel start spun for ten seconds a reading.
    return subprocess.run(["tesseract", path, "-", "--psm", "6"], capture_output=True, text=True,
                          env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout


class RegionLabelsScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True
    # The first pane and its cell on the test's screen.
    FIRST_PANE, CELL = FIRST_PANE, CELL
    saved_states = measure_screen_test.MeasureScreenTest.saved_states
    save_state = measure_screen_test.MeasureScreenTest.save_state

    @classmethod
    def setUpClass(cls):
        for name in ("import", "convert", "dcmmkdir", "xdotool", "tesseract"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if shapes.pydicom is None or ndimage is None:
            raise unittest.SkipTest("pydicom or scipy missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-region-labels-")
        cls.medium = make_medium(cls.folder)
        # No scale bar: its ticks at the pane's right would run through a label's text there.
        screen.write_profile(cls.medium, general=GENERAL, overlay=True, display="<scalebar>0</scalebar>")
        cls.renders = {}

    # --- input

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(int(point[0])), str(int(point[1])))

    def on_screen(self, point):
        return tuple(int(round(o + v * z)) for o, v, z in zip(self.origin, point, self.zoom))

    def draw(self, p, button, a, b):
        start, end = self.on_screen(a), self.on_screen(b)
        self.choose_more_tool(button, p)
        if button == FREEHAND_BUTTON:
            corners = [start, (end[0], start[1]), end, (start[0], end[1]), (start[0], start[1] + 6)]
            path = [start]
            for u, v in zip(corners, corners[1:]):
                n = max(2, int(max(abs(v[0] - u[0]), abs(v[1] - u[1])) // 6))
                path += [(u[0] + (v[0] - u[0]) * k // n, u[1] + (v[1] - u[1]) * k // n) for k in range(1, n + 1)]
        else:
            path = [(start[0] + (end[0] - start[0]) * k // 6, start[1] + (end[1] - start[1]) * k // 6)
                    for k in range(7)]
        # Each move waited for where the shape then shows: a loaded machine takes moves in bursts.
        # The outline runs through the pointer, but an ellipse's through the middle of its box's
        # far side (looked for at the pointer, each of its moves waited the time out).
        def drawn_at(point):
            return ((start[0] + point[0]) // 2, point[1]) if button == ELLIPSE_BUTTON else point
        before = self.colour_shot()
        self.display.tool("xdotool", "mousemove", str(path[0][0]), str(path[0][1]), "mousedown", "1")
        for point in path[1:]:
            self.move(point)
            x, y = drawn_at(point)
            pace(lambda: self.changes_since(before)[y - 3:y + 4, x - 3:x + 4].any(), 10)
        self.display.tool("xdotool", "mouseup", "1")
        self.move((FIRST_PANE[0] + 5, FIRST_PANE[1] + FIRST_PANE[3] - 5))
        top = (start[0] + end[0]) // 2
        self.assertTrue(wait_for(lambda: self.screen_mask(measure_screen_test.yellow)[start[1] - 3:start[1] + 4,
                                                                                   top - 4:top + 5].any(), 60),
                        "no outline of %s\n%s" % ((button, a, b), self.home.output(p)[-3000:]))
        return start, end

    # --- probes

    def labels(self):
        """The blocks of white text in the pane: (left, top, right, bottom) on the screen, a line's
        gap and the characters' gaps closed."""
        left, top, width, height = FIRST_PANE
        mask = white(self.screen_colour[top:top + height, left:left + width])
        joined = ndimage.binary_dilation(mask, structure=np.ones((9, 11)))
        found, count = ndimage.label(joined)
        blocks = []
        # The scale's ticks at the pane's right are white too, in a narrow strip.
        for rows, cols in ndimage.find_objects(found):
            if mask[rows, cols].sum() > 150 and cols.stop - cols.start > 30:
                blocks.append((left + cols.start + 5, top + rows.start + 4, left + cols.stop - 5, top + rows.stop - 4))
        return sorted(blocks)

    def settled_labels(self, count):
        """The labels once count of them stand still; the last look's when they never do."""
        return wait_still(self.labels, accept=lambda labels: len(labels) >= count) or self.labels()

    def assert_whole_and_apart(self, blocks, count, name):
        left, top, width, height = FIRST_PANE
        self.assertEqual(len(blocks), count, "%s: labels run together: %s" % (name, blocks))
        for block in blocks:
            self.assertTrue(left <= block[0] and block[2] <= left + width and top <= block[1] and
                            block[3] <= top + height, "%s: %s outside the pane" % (name, block))
            x0, y0, x1, y1 = block
            text = read(self.screen_colour[y0 - 3:y1 + 4, x0 - 3:x1 + 4], self.home.root)
            lines = [line for line in text.splitlines() if line.strip()]
            self.assertTrue(lines and "Area" in lines[0], "%s: %r" % (name, text))
            self.assertTrue(re.search(r"\w+\s*:\s*[0-9.]+\s*mm\s*$", lines[-1]), "%s: %r" % (name, text))
            # A text cut at the pane's edge would end on it.
            self.assertTrue(block[2] < left + width - 1 and block[3] < top + height - 1, "%s: %s" % (name, block))

    # --- the tests

    def start(self):
        p = self.start_and_open_first_row()
        self.addCleanup(lambda: p.poll() is not None or (p.kill(), p.wait()))
        left, top, width, height = self.FIRST_PANE
        # The picture fitted to the cell with its pixels' shape, centred in it.
        x, y, wide, high = screen.fitted(self.CELL, SIZE, SPACING[0] / SPACING[1])
        self.origin, self.zoom = (x, y), (wide / SIZE, high / SIZE)
        middle = (slice(top + height // 3, top + 2 * height // 3), slice(left + width // 3, left + 2 * width // 3))
        try:
            self.assertTrue(wait_for(lambda: self.screen_grey[middle].mean() > 60, 60), self.home.output(p)[-3000:])
            self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
            # Waited for: the screen may hold the study list's pixels a while after it hid, and
            # then the frame's black panes before the picture.
            placed = lambda box: box is not None and np.allclose(box, (x, y, wide, high), atol=1.5)  # noqa: E731
            wait_for(lambda: placed(self.picture()), 60)
            self.assertTrue(self.wait_settled())
            shown = self.picture()
            self.assertTrue(placed(shown), "the picture at %s, not %s" % (shown, (x, y, wide, high)))
        except BaseException:
            # A start that failed leaves no program for the next case to meet.
            p.kill()
            p.wait()
            raise
        return p

    def picture(self):
        """The picture's box (left, top, width, height) in the cell: the columns lit down most
        of the cell and the rows lit across most of it (the overlay's texts in its corners are
        no part of it)."""
        left, top, width, height = self.CELL
        lit = self.screen_frame()[top:top + height, left:left + width] > 8
        columns, rows = np.nonzero(lit.mean(axis=0) > 0.5)[0], np.nonzero(lit.mean(axis=1) > 0.5)[0]
        if columns.size == 0 or rows.size == 0:
            return None
        return (left + columns[0], top + rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1)

    def test_labels_of_neighbouring_regions_stand_apart_inside_the_pane(self):
        for name, regions in CASES.items():
            with self.subTest(name):
                p = self.start()
                try:
                    for button, a, b in regions:
                        self.draw(p, button, a, b)
                    blocks = self.settled_labels(len(regions))
                    self.keep("region-labels-" + name.replace(" ", "-"))
                    self.assert_whole_and_apart(blocks, len(regions), name)
                    self.close(p)
                finally:
                    if p.poll() is None:
                        p.kill()
                        p.wait()

    def test_limb_lengths_beside_the_pane_edge_read_whole_and_apart(self):
        """The limb figure's reference line, then a foot on each limb, the second by the pane's
        right edge: its text kept inside the pane does not land on the first one's."""
        p = self.start()
        self.choose_more_tool(LIMB_BUTTON, p)
        points = [self.on_screen(v) for v in ((300, 100), (505, 108), (360, 300), (500, 285))]
        for point in points:
            self.move((point[0] + 1, point[1]))
            self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
        self.move((FIRST_PANE[0] + 5, FIRST_PANE[1] + 5))
        blocks = self.settled_labels(2)
        self.keep("region-labels-limb")
        left, top, width, height = FIRST_PANE
        self.assertEqual(len(blocks), 2, "the limb texts run together: %s" % (blocks,))
        for x0, y0, x1, y1 in blocks:
            self.assertTrue(x1 < left + width - 1 and left <= x0, (x0, y0, x1, y1))
            text = read(self.screen_colour[y0 - 3:y1 + 4, x0 - 3:x1 + 4], self.home.root).strip()
            # The closing bracket may read as another narrow sign; a text cut at the edge ends
            # on "mm" or before.
            self.assertTrue(re.fullmatch(r"[0-9.]+\s*mm\s*\(-?[0-9.]+\s*mm\S", text), text)
        self.close(p)

    def test_a_dragged_label_stays_where_left_also_from_the_saved_state(self):
        p = self.start()
        outlines = [self.draw(p, button, a, b) for button, a, b in CASES["side by side"][:2]]
        blocks = self.settled_labels(2)
        self.assertEqual(len(blocks), 2, blocks)
        self.choose_tool(SELECT_TOOL)
        self.assertTrue(wait_for(self.panes_settled(), 60))
        # The first region's label taken by its first line to the pane's upper left.
        grabbed = min(blocks, key=lambda b: np.hypot(b[0] - outlines[0][1][0], b[1] - outlines[0][1][1]))
        at = (grabbed[0] + 15, grabbed[1] + 6)
        to = (FIRST_PANE[0] + 90, FIRST_PANE[1] + 60)
        self.move(at)
        self.move((at[0] + 1, at[1]))
        self.display.tool("xdotool", "mousedown", "1")
        for k in range(1, 9):
            self.move((at[0] + (to[0] - at[0]) * k // 8, at[1] + (to[1] - at[1]) * k // 8))
        self.display.tool("xdotool", "mouseup", "1")
        self.move((FIRST_PANE[0] + 5, FIRST_PANE[1] + FIRST_PANE[3] - 5))
        want = (grabbed[0] + to[0] - at[0], grabbed[1] + to[1] - at[1])
        moved = wait_for(lambda: [b for b in self.labels() if abs(b[0] - want[0]) <= 3 and abs(b[1] - want[1]) <= 3], 60)
        self.keep("region-labels-dragged")
        self.assertTrue(moved, "the label is not where it was left: %s, want %s" % (self.labels(), want))
        dropped = moved[0]
        self.assertEqual(len(self.labels()), 2, self.labels())
        left, top, width, height = FIRST_PANE
        before = white(self.screen_colour[top:top + height, left:left + width])

        # Saved by its key, the program started again and the state applied.
        self.move((left + 20, top + height - 20))
        self.save_state(p)
        self.close(p)
        p = self.start()
        x, y = left + width // 2, top + height - 40
        for _ in range(4):
            menu_before = self.screen_before_menu(x, y)
            self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), menu_before, x, y)))
            self.wait_settled(20)
            self.key(*(["Up"] * STATES_FROM_BOTTOM), "Right", "Down", "Return")
            if wait_for(lambda: len(self.labels()) >= 2, 20):
                break
            self.key("Escape", "Escape", "Escape")
        self.move((left + 5, top + height - 5))
        blocks = self.settled_labels(2)
        self.keep("region-labels-applied")
        after = white(self.screen_colour[top:top + height, left:left + width])
        x0, y0, x1, y1 = (dropped[0] - left, dropped[1] - top, dropped[2] - left, dropped[3] - top)
        shown = before[y0:y1, x0:x1]
        again = ndimage.binary_dilation(after[y0:y1, x0:x1], iterations=2)
        self.assertGreater(shown.sum(), 100)
        self.assertGreater((shown & again).sum() / shown.sum(), 0.8,
                           "the applied state's label is not where it was left: %s" % (blocks,))
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
