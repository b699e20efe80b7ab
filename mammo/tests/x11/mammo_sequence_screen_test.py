"""The mammography sequence on screen, through the stand-in mammography plug-in: a medium with a
current MG study of four images (right and left, CC and MLO), a prior MG study of the same
patient and another patient's CT study, a hanging protocol for MG of four "Mammo" panes, and a
profile whose mammography sequence holds a quadrant item, an unknown step id and a step without
a module.

Opened from the study list, the protocol's panes show its image sets; the next-step button (the
toolbox group "Mammo" of the protocol's toolbar preset) shows the views of the stand-in's first
step row, then of the second, then the quarters of the second's views at twice the size, one
after the other; the unknown step and the step without a module leave the panes as they are;
the sequence then wraps to the first row. The CT study, opened from the list again, shows its
image in the default layout. Probes against dcmj2pnm's renders of the files whose laterality and
view pydicom reads. The program closes with exit code 0.

PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, sys.argv.pop(1))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pelidor_screen_test as screen  # noqa: E402
import mammo_medium  # noqa: E402
from x11kit import XDisplay, wait_for  # noqa: E402

# The stand-in's first two step rows (docs/layout.md): the view each of four panes shows.
ROWS = {5002: (("R", "CC"), ("L", "CC"), ("R", "MLO"), ("L", "MLO")),
        5005: (("R", "CC"), ("L", "CC"), ("R", "CC"), ("L", "CC"))}
SEQUENCE_ITEMS = """<Item ID="5002" Module_Name="ZeltoMammo.dll" CAD="0" QUAD="0"/>
<Item ID="5005" Module_Name="ZeltoMammo.dll" CAD="0" QUAD="0"/>
<Item ID="5005" Module_Name="ZeltoMammo_V9.1.dll" CAD="0" QUAD="1"/>
<Item ID="4242" Module_Name="ZeltoMammo.dll" CAD="0" QUAD="0"/>
<Item ID="5004" Module_Name="" CAD="0" QUAD="0"/>"""
SEQUENCES = f"""<Mammo><Mammo_HP_Sequences><HP_Seq Index="0" Name="Quarters">
<C>{SEQUENCE_ITEMS}</C><CP>{SEQUENCE_ITEMS}</CP></HP_Seq></Mammo_HP_Sequences></Mammo>"""
# The next-step button of the toolbox's "Mammo" group, which the protocol's toolbar preset
# "Mammography" shows after the default groups, on a 1280 x 1024 screen.
NEXT_STEP = (69, 723)
QUARTER_TOLERANCE = 3


class MammoSequenceTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "dcmj2pnm", "xmllint"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-mammo-")
        cls.medium, cls.files = mammo_medium.make_medium(cls.folder)
        mammo_medium.store_mammo_protocol(cls.medium, 184, "Mammo four", 4, "2026-12-30 %d" % time.time_ns())
        screen.write_profile(cls.medium, mammo_medium.MG_USES_PROTOCOLS.format(mammo=SEQUENCES))
        cls.renders = {}
        # The current study's image of each view, as pydicom reads the files.
        cls.number_of = {mammo_medium.read_view(path): n for n, path in enumerate(cls.files[1], start=1)}

    @staticmethod
    def four_panes(shot):
        """The four panes side by side between the frame's left bars and the screen's right edge,
        each from the black under its bar to the screen's foot."""
        left = screen.FRAME_BARS_WIDTH
        width = (shot.shape[1] - left) // 4
        panes = []
        for i in range(4):
            column = shot[:, left + i * width + width // 2]
            top = next((y for y in range(30, 200) if (column[y:y + 20] < 4).all()), None)
            if top is None:
                return []
            panes.append((left + i * width, top, width, shot.shape[0] - top))
        return panes

    def image_panes(self):
        """The four panes side by side, once each shows an image."""
        def found():
            shot = self.screenshot()
            panes = self.four_panes(shot)
            if len(panes) < 4:
                return None
            shown = [self.shown_image(shot, pane) for pane in panes]
            return (panes, shown) if all(r is not None and r[2] > 100 for r in shown) else None
        return wait_for(found, 60)

    def showing(self, images):
        """The screenshot once every pane shows its image: (pane, rectangle or None, number) for
        a fitted image, (pane, fitted rectangle, number, quarter) for a magnified quarter."""
        self.last = []

        def shows():
            shot = self.screenshot()
            self.last = []
            for image in images:
                if len(image) == 3:
                    pane, _, number = image
                    rect = self.shown_image(shot, pane)
                    worst = float("inf") if rect is None or rect[2] < 16 else self.mismatch(shot, rect, 1, number)
                    self.last.append((rect, worst))
                    if worst > screen.TOLERANCE:
                        return None
                else:
                    worst = self.quarter_mismatch(shot, *image)
                    self.last.append(worst)
                    if worst > QUARTER_TOLERANCE:
                        return None
            return (shot,)
        return wait_for(shows, 60)

    def quarter_mismatch(self, shot, pane, fitted, number, quarter):
        """The image at twice its fitted size, the quarter's centre where the fitted image's
        centre was, probed inside the pane."""
        left, top, width, height = fitted
        size = 2 * width
        fx = 0.25 if quarter in (0, 2) else 0.75
        fy = 0.25 if quarter in (0, 1) else 0.75
        placed = (left + width / 2 - fx * size, top + height / 2 - fy * size, size, size)
        clip = (pane[0] + 6, pane[1] + 6, pane[2] - 12, pane[3] - 12)
        return self.mismatch_clipped(shot, placed, clip, 1, number)

    def next_step(self, p):
        """A click on the next-step button, once the step it asks for has been taken."""
        done = self.home.output(p).count("StepMammoSequence End")
        self.display.tool("xdotool", "mousemove", *map(str, NEXT_STEP), "click", "1")
        self.assertTrue(wait_for(lambda: self.home.output(p).count("StepMammoSequence End") > done, 30),
                        self.home.output(p)[-3000:])

    def row(self, panes, fitted, step):
        return [(pane, fitted[i], self.number_of[view]) for i, (pane, view) in enumerate(zip(panes, ROWS[step]))]

    def open_the_ct_study(self, p):
        """Alt+V shows the list again; its third row, the other patient's CT study, opens in the
        default layout of four panes: its image in the first."""
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 30))
        # The first row shows selected: the grid lines tell the list is drawn.
        height = wait_for(lambda: self.row_height(self.screenshot(False)), 30)
        self.keep("list-again")
        self.assertTrue(height)
        third = 110 + 2 * height
        self.assertTrue(self.open_from_list_at(p, 200, third), self.home.output(p)[-3000:])
        self.loading_message_gone(p)

        def ct_shown():
            shot = self.screenshot()
            pane = self.panes(self.screenshot(False))
            rect = self.shown_image(shot, pane[0]) if pane else None
            if rect is None or rect[2] < 16:
                return None
            return rect if self.mismatch(shot, rect, "CT", 1) <= screen.TOLERANCE else None
        shown = wait_for(ct_shown, 60)
        self.keep("ct-opened")
        self.assertIsNotNone(shown, self.home.output(p)[-3000:])

    def test_the_step_button_walks_the_views_and_quarters_of_the_sequence(self):
        self.assertEqual(sorted(self.number_of), sorted(ROWS[5002]), "pydicom reads the four views")
        p = self.start_and_open_first_row()
        self.loading_message_gone(p)
        found = self.image_panes()
        self.assertIsNotNone(found, self.home.output(p)[-3000:])
        panes, fitted = found
        self.keep("mammo-opened")
        # The protocol's image sets: series 1 from its first image in every pane.
        first = [(pane, None, 1) for pane in panes]
        self.assertIsNotNone(self.showing(first), (self.last, self.home.output(p)[-3000:]))
        self.assertIn("Function-unit list of pane 0: Mammo", self.home.output(p))

        self.next_step(p)
        self.assertIsNotNone(self.showing(self.row(panes, fitted, 5002)), self.home.output(p)[-3000:])
        self.keep("mammo-first-row")
        self.next_step(p)
        second = self.row(panes, fitted, 5005)
        self.assertIsNotNone(self.showing(second), self.home.output(p)[-3000:])
        self.keep("mammo-second-row")
        # The quarters are placed from the fitted images just found: the ones found at the
        # opening may have been measured while a loaded machine was still laying out the panes.
        fitted_now = [rect for rect, _ in self.last]
        for quarter in range(4):
            self.next_step(p)
            quarters = [(pane, fitted_now[i], number, quarter) for i, (pane, _, number) in enumerate(second)]
            self.assertIsNotNone(self.showing(quarters), (quarter, self.last, self.home.output(p)[-3000:]))
            self.keep("mammo-quarter-%d" % quarter)
        # The unknown step and the one without a module change nothing; then the first row.
        for _ in range(2):
            self.next_step(p)
            self.assertTrue(self.wait_settled(30))
            self.assertIsNotNone(self.showing(quarters))
        self.next_step(p)
        self.assertIsNotNone(self.showing(self.row(panes, fitted, 5002)), self.home.output(p)[-3000:])
        self.open_the_ct_study(p)
        self.close(p)
        # The sequences the user keeps are the profile's, not changed by stepping.
        saved = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        if os.path.exists(saved):
            out = subprocess.run(["xmllint", "--xpath", "count(//Mammo_HP_Sequences/HP_Seq/C/Item)", saved],
                                 capture_output=True, text=True)
            self.assertIn(out.stdout.strip(), ("0", "5"), out.stdout + out.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
