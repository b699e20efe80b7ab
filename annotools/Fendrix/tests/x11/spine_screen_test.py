"""The spine tools on screen: a lateral spine CR study and a sagittal MR study (made at test
time by numpy and dcmmkdir) opened from the study list; "Spine Cobb angle"
and "Pelvic incidence angle" chosen on the more-tools dialog's "Annotation" page and drawn with
xdotool clicks, each step waited for on the screen. A finished spine Cobb angle shows its four
end points and the circle on the back's side but no lines; the pelvic figure shows the vertical
through the hip axis and the sacral end plate; the "Spine Labels" tool shows the Spine Label
panel and a click places its first label centred on the click. The label's "Properties..." opens
"Annotation Property", whose "Display" draws a box round the label and is kept in
viewer_config.xml (read by xmllint). On the MR series a label placed on the first image stays
at the click on every image the wheel pages to. One program start. Skips when Xvfb, xdotool,
imagemagick, xmllint or DCMTK are missing."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import spine_medium  # noqa: E402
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
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xmllint"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        from x11kit import XDisplay
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-spine-")
        cls.medium, cls.files = spine_medium.make_medium(cls.folder)
        screen.write_profile(cls.medium, overlay=True)
        cls.renders = {}

    def test_the_three_tools_drawn_shown_and_saved(self):
        raise unittest.SkipTest("the clinical lines' own test")

    def picture_now(self, pane):
        """The shown picture (its bright frame's rows and columns) if it is whole: the lateral
        film stands twice as tall as wide."""
        left, top, width, height = pane
        bright = self.screen_colour[top:top + height, left:left + width].min(axis=2) > 150
        rows = np.nonzero(bright.sum(axis=1) > 100)[0]
        if len(rows) < 2:
            return None
        tall = rows[-1] - rows[0] + 1
        cols = np.nonzero(bright.sum(axis=0) > tall * 0.5)[0]
        if tall < height // 2 or len(cols) < 2:
            return None
        return (left + cols[0], top + rows[0], cols[-1] - cols[0] + 1, tall)

    def label_box(self, at, reach=(40, 20)):
        """The white label's box near a point: (left, top, right, bottom), None without one."""
        rx, ry = reach
        near = clinical.white(self.screen_colour[at[1] - ry:at[1] + ry + 1, at[0] - rx:at[0] + rx + 1])
        ys, xs = np.nonzero(near)
        if len(xs) < 20:
            return None
        return (at[0] - rx + xs.min(), at[1] - ry + ys.min(), at[0] - rx + xs.max(), at[1] - ry + ys.max())

    def centred_at(self, at):
        box = self.label_box(at)
        if box is None:
            return None
        return ((box[0] + box[2]) / 2 - at[0], (box[1] + box[3]) / 2 - at[1])

    def disc_at(self, mask, point):
        x, y = point
        return bool(mask[y - 2:y + 3, x - 2:x + 3].any())

    def test_spine_labels_cobb_and_pelvic_incidence_drawn(self):
        p = self.start_and_open_first_row()
        self.check_label_on_every_mr_image(p)
        self.open_second_row_again(p)
        first = self.picture_in(PANE)
        self.assertIsNotNone(first, self.home.output(p)[-3000:])
        left, top, width, height = first

        # Spine Cobb: the upper end plate, then the lower one; the back's circle on the right.
        self.choose_more_tool(SPINE_COBB_BUTTON, p)
        ends = [(left + 100, top + 100), (left + 260, top + 120), (left + 110, top + 260), (left + 270, top + 230)]
        self.clicks(ends)
        self.move((left + width - 20, top + height - 20))

        def cobb_shown():
            mask = self.screen_mask(yellow)
            return all(self.disc_at(mask, e) for e in ends) and not self.along(mask, ends[0], ends[1])
        self.assertTrue(wait_for(cobb_shown, 60), "no spine Cobb end points\n" + self.home.output(p)[-3000:])
        mask = self.screen_mask(yellow)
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
            mask = self.screen_mask(yellow)
            # The slope's label may lie over the plate's upper end: its lower half is looked at.
            half = np.linspace(0.6, 0.95, 8)
            # The tilt's arc starts with a white line up from H over the vertical's lower part.
            arc_start = bool(clinical.white(self.screen_colour[h[1] - 42:h[1] - 37, h[0] - 2:h[0] + 3]).any())
            return (self.along(mask, plate[0], plate[1], half) >= 7 and
                    self.along(mask, (h[0], h[1] - 100), (h[0], h[1] - 250)) >= 7 and arc_start)
        shown = wait_for(pelvic_shown, 60)
        self.keep_shot("spine-pelvic")
        self.assertTrue(shown, "no pelvic lines\n" + self.home.output(p)[-3000:])

        self.close(p)

    # --- the label's properties and the MR series

    def dialog_point(self, window, dx, dy):
        """A point of the property dialog at template units (dx, dy) of its 238 x 246 face; the
        window's height includes its caption band, the face fills the rest."""
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.home.env,
                             capture_output=True, text=True).stdout
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        face = w * 246 / 238
        return (int(x + dx * w / 238), int(y + (h - face) + dy * face / 246))

    def saved_box(self):
        path = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")

        def read():
            if not os.path.exists(path):
                return None
            done = subprocess.run(["xmllint", "--xpath", "string(//viewer_config/Annotate_Setting/SpineLabel/Box)",
                                   path], capture_output=True, text=True)
            text = done.stdout.strip()
            return text if done.returncode == 0 and text.startswith("1/") else None
        return wait_for(read, 60)

    def boxed(self, at, text):
        """The label's box round its text's white: white sides at least 3 pixels off it, each as
        tall as the box."""
        box = self.label_box(at, (40, 24))
        if box is None or box[0] > text[0] - 3 or box[2] < text[2] + 3:
            return False
        mask = clinical.white(self.colour_shot())
        rows = slice(box[1], box[3] + 1)
        return min(mask[rows, box[0]].sum(), mask[rows, box[2]].sum()) >= box[3] - box[1]

    def check_properties(self, p, at):
        text = self.label_box(at)
        # The label's menu: Show Dialog, Delete, Delete all in this study, Delete all, Properties...
        self.move((at[0] + 1, at[1]))
        self.move(at)
        self.click(at, "3")
        self.assertTrue(wait_for(lambda: self.light_face(self.screen_frame(False), *at)), "no menu at the label")
        self.display.tool("xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Return")
        found = wait_for(lambda: self.display.windows("^Annotation Property$", p.pid, visible_only=True), 60)
        self.assertTrue(found, "no property dialog\n" + self.home.output(p)[-3000:])
        self.keep_shot("spine-label-properties")
        self.assertTrue(wait_for(self.display.pointer_free, 30), "the menu kept the pointer")
        self.click(self.dialog_point(found[0], 150, 135))  # Display
        self.click(self.dialog_point(found[0], 139, 233))  # OK
        gone = wait_for(lambda: not self.display.windows("^Annotation Property$", p.pid, visible_only=True), 60)
        self.assertTrue(gone, "the property dialog stayed")
        self.move((at[0] + 200, at[1] - 200))
        self.assertTrue(wait_for(lambda: self.boxed(at, text), 60), "no box round the label")
        self.keep_shot("spine-label-boxed")
        # Shown, transparent; the fill and border colours white and set.
        self.assertEqual(self.saved_box(), "1/1/16777215/1/16777215/1")

    def mr_shown(self, rect, number):
        """Whether the MR image shows in rect: probes of its middle, clear of the overlay's texts
        at its edges and of the label above them, against dcmj2pnm."""
        left, top, width, height = rect
        middle = (left + 0.15 * width, top + 0.35 * height, 0.7 * width, 0.4 * height)

        def matches():
            return self.mismatch_clipped(self.screen_frame(), rect, middle, "MR", number) <= screen.TOLERANCE
        return wait_for(matches, 60)

    def check_label_on_every_mr_image(self, p):
        # The viewer's panes come a moment after the list's double click (later in slow builds).
        panes = self.standing_panes()
        pane = panes[0]
        rect = screen.fitted(pane, spine_medium.ct_medium.MR_SIZE)
        shown = self.mr_shown(rect, 1)
        self.keep_shot("spine-mr")
        self.assertTrue(shown, "%s\n%s" % (pane, self.home.output(p)[-3000:]))
        # The tool shows the panel; a click places its first label, centred on the click.
        self.choose_more_tool(SPINE_LABELS_BUTTON, p)
        panel = wait_for(lambda: self.display.windows("^Spine Label$", p.pid, visible_only=True), 60)
        self.assertTrue(panel, "no Spine Label panel\n" + self.home.output(p)[-3000:])
        # Above the probes, below the overlay's first lines.
        at = (int(rect[0] + 0.5 * rect[2]), int(rect[1] + 0.2 * rect[3]))
        self.move((at[0] + 1, at[1]))
        self.click(at)
        away = (pane[0] + pane[2] // 2, pane[1] + int(0.6 * pane[3]))
        self.move(away)
        placed = wait_for(lambda: self.centred_at(at), 60)
        self.keep_shot("spine-mr-label")
        self.assertTrue(placed, "no label on the MR\n" + self.home.output(p)[-3000:])
        for number in range(2, spine_medium.MR_COUNT + 1):
            self.display.tool("xdotool", "mousemove", str(away[0]), str(away[1]), "click", "5")
            self.assertTrue(self.mr_shown(rect, number), "the wheel showed no image %d" % number)
            centre = wait_for(lambda: self.centred_at(at), 60)
            self.assertTrue(centre, "no label on image %d" % number)
            self.assertLessEqual(max(abs(centre[0]), abs(centre[1])), 4, (number, centre))
        self.keep_shot("spine-label-mr")
        self.check_properties(p, at)

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
