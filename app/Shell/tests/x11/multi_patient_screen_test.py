"""Multi-patient mode on three 1280 x 1024 screens: one 3840 x 1024 X screen split into three
RandR monitors, which the program reads as three monitors. The medium, made at test time, holds
two patients (a CT and an MR study of the first, two MR studies of the second, each study's
images drawn apart); its viewer settings open studies in display mode 1 with a "multi_patient"
monitor rule. Each patient's study opened from the study list gets a screen of its own. With
the rule hiding the list the first study keeps screen 0 and the second comes beside it; with the
rule keeping it the list stays on its screen over the current study and the studies take the two
screens beside it. Probes inside each screen's view are compared with dcmj2pnm's render of the
study's first image; the program ends with exit code 0.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import shutil
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
import thumbnail_input_screen_test as thumbnails
from x11kit import XDisplay, wait_for

WIDTH = 1280
MR_COUNT = 3
# The CT patient's first image, the second patient's first MR image.
FIRST = {"CT": (1, 1), "MR3": ("MR3", 1)}


def rule(hide):
    return f"""<General><GUI_Option><OpenMode DisplayMode="1"/></GUI_Option><Layout_Setting>
<Default_Layout Default_layout="Default"><Modality_sequence Name="Default" Combine_series="0" Cell_layout="0101"
 Use_sequence="0" Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="0">
<Monitor_sequence Matching_Type="1" Monitor_Count="multi_patient" Hide_worklist="{hide}">
<Monitor Index="0" Imageset_Layout_Name="1 X 1"/></Monitor_sequence>
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="1 X 1"/>
</Monitor_sequence></Modality_sequence></Default_Layout></Layout_Setting></General>"""


def split_into_three(display):
    """The X screen's one output kept whole (the pointer goes wherever an output is) and split
    into three monitors, the output's (primary) first: Qt lists the three."""
    steps = [["--setmonitor", "S%d" % n, "1280/338x1024/270+%d+0" % (n * WIDTH), "screen" if n == 0 else "none"]
             for n in (0, 1, 2)]
    for step in steps:
        done = display.tool("xrandr", *step)
        if done.returncode != 0:
            raise unittest.SkipTest("xrandr cannot split the screen: " + done.stderr)
    monitors = display.tool("xrandr", "--listmonitors").stdout
    if not monitors.startswith("Monitors: 3"):
        raise unittest.SkipTest("the screen did not split: " + monitors)


class MultiPatientTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool", "xrandr"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=("3840x1024x24",))
        split_into_three(cls.display)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-multi-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (4,), MR_COUNT, mr_studies=(2, 3, 4),
                                                      patient_of={2: 1, 4: 3}, studies_apart=True)
        cls.renders = {}

    def tearDown(self):
        if screen.SHOTS and self.home.running:
            with open(screen.SHOTS + "/multi-patient.log", "w") as out:
                out.write(self.home.output(self.home.running[0]))
        super().tearDown()

    def view_of(self, shot, monitor):
        """The view area of a screen: right of the frame's bars, under its toolbar and the pane's
        bar (whose function-unit list is grey too), to the edges."""
        left = monitor * WIDTH + screen.FRAME_BARS_WIDTH
        return (left, 48, WIDTH - screen.FRAME_BARS_WIDTH - 4, shot.shape[0] - 48)

    def image_in(self, shot, area):
        """The bounding box of the tallest band of rows holding grey pixels inside an area: the
        image of the screen's top left pane. A screen standing ready is split into panes, and
        the lower panes' bars write their titles and buttons in light grey, a band of their own."""
        left, top, width, height = area
        part = shot[top:top + height, left:left + width] > 8
        rows = np.nonzero(part.any(axis=1))[0]
        if len(rows) == 0:
            return None
        band = max(np.split(rows, np.nonzero(np.diff(rows) > 2)[0] + 1), key=len)
        cols = np.nonzero(part[band[0]:band[-1] + 1].any(axis=0))[0]
        return (left + cols.min(), top + band[0], cols.max() - cols.min() + 1, band[-1] - band[0] + 1)

    def showing(self, shot, monitor, key):
        """The screen's view shows the study's first image: a square of grey, probed."""
        series, number = FIRST[key]
        rect = self.image_in(shot, self.view_of(shot, monitor))
        if rect is None or rect[2] < 64 or abs(rect[2] - rect[3]) > 2:
            return False
        return self.mismatch(shot, rect, series, number) <= screen.TOLERANCE

    def shows(self, monitor, key):
        """Whether the screen's view shows the first image of that study, within the wait."""
        return bool(wait_for(lambda: self.showing(self.screen_frame(), monitor, key), 60))

    def shown_anywhere(self, key):
        return bool(wait_for(lambda: any(self.showing(self.screen_frame(), m, key) for m in range(3)), 60))

    def list_monitor(self, p):
        """The screen the visible study list stands on; None when it is hidden."""
        lists = self.display.windows("^CD Publisher$", p.pid, visible_only=True)
        if not lists:
            return None
        geometry = self.display.tool("xdotool", "getwindowgeometry", lists[0]).stdout
        x = int(geometry.split("Position: ")[1].split(",")[0])
        return x // WIDTH

    def toggle_list(self, p):
        """Alt+V in the viewer: the hidden study list shown, the shown one hidden."""
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")

    def open_kept(self, p, x, y, key):
        """A double click on the row of a list that stays: the open is seen by the study on a
        screen beside the list, the click given again when nothing came of it."""
        for attempt in range(1, 5):
            self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")
            if wait_for(lambda: any(self.showing(self.screen_frame(), m, key) for m in (1, 2)), 15 * attempt):
                return True
        return False

    def open_from_list(self, p, row, kept=None):
        """The study list's row (from 0) opened by a double click, the list shown first when it is
        hidden; kept names the study that shows when the rule keeps the list."""
        if not self.display.windows("^CD Publisher$", p.pid, visible_only=True):
            self.toggle_list(p)
            self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True)))
        lists = self.display.windows("^CD Publisher$", p.pid, visible_only=True)
        geometry = self.display.tool("xdotool", "getwindowgeometry", lists[0]).stdout
        left = int(geometry.split("Position: ")[1].split(",")[0])
        first = 110
        if not hasattr(self, "pitch"):
            # The list is shown before it is painted: its grid lines are waited for.
            self.pitch = wait_for(lambda: self.row_height(self.screen_grey[:, left:left + WIDTH]), 60)
            self.assertIsNotNone(self.pitch, "the study list's rows were never painted")
        x, y = left + 200, first + row * self.pitch
        opened = self.open_kept(p, x, y, kept) if kept else self.open_from_list_at(p, x, y)
        self.assertTrue(opened, "the study list's row %d never opened" % row)

    def run_two_patients(self, hide):
        screen.write_profile(self.medium, general=rule(hide))
        p = self.home.start(screen.PROGRAM, self.medium)
        # With several monitors the study list first asks for its monitor: the first one.
        self.assertTrue(self.display.answer("^Configure Display$", p.pid), self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        self.home.output(p))
        self.wait_settled()
        self.keep("multi-patient-%s-list" % hide)
        kept = hide != "1"
        self.open_from_list(p, 0, "CT" if kept else None)
        shown = self.shown_anywhere("CT")
        self.keep("multi-patient-%s-first" % hide)
        self.assertTrue(shown, self.home.output(p)[-4000:])
        self.open_from_list(p, 2, "MR3" if kept else None)
        shown = self.shown_anywhere("MR3")
        self.keep("multi-patient-%s-both" % hide)
        self.assertTrue(shown, self.home.output(p)[-4000:])
        return p

    def test_the_probes_tell_the_studies_apart(self):
        """Each study's first image differs from the others' well beyond the probes' tolerance,
        so a screen showing the wrong study fails."""
        renders = {key: self.expected(series, number, 256).astype(float) for key, (series, number) in FIRST.items()}
        self.assertGreater(abs(renders["CT"] - renders["MR3"]).max(), 10 * screen.TOLERANCE)

    def test_with_the_list_hidden_the_first_study_keeps_the_first_screen(self):
        """The first study, opened on screen 0, keeps it once loaded; the screens left over from
        that open stand ready (loading) and are reused in the order of the opened studies, so
        the second patient comes on screen 1 or, when the first study had finished loading by
        then, on screen 2 with the first study again on screen 1."""
        p = self.run_two_patients("1")
        self.assertIsNone(self.list_monitor(p), "the study list stayed\n" + self.home.output(p)[-4000:])
        self.assertTrue(self.shows(0, "CT"), self.home.output(p)[-4000:])
        second = wait_for(lambda: next((m for m in (1, 2) if self.showing(self.screen_frame(), m, "MR3")), None), 60)
        self.assertIn(second, (1, 2), self.home.output(p)[-4000:])
        if second == 2:
            self.assertTrue(self.shows(1, "CT"), self.home.output(p)[-4000:])
        self.close(p)

    def test_with_the_list_kept_it_stays_on_its_screen_over_the_current_study(self):
        p = self.run_two_patients("0")
        self.assertEqual(self.list_monitor(p), 0, "the study list left its screen\n" + self.home.output(p)[-4000:])
        self.assertTrue(self.shows(1, "CT"), self.home.output(p)[-4000:])
        self.assertTrue(self.shows(2, "MR3"), self.home.output(p)[-4000:])
        # Under the list, on its screen, the current study.
        self.toggle_list(p)
        self.assertTrue(wait_for(lambda: self.list_monitor(p) is None, 60), "the study list was never hidden")
        shown = self.shows(0, "MR3")
        self.keep("multi-patient-0-under-list")
        self.assertTrue(shown, "screen 0 shows the current study\n" + self.home.output(p)[-4000:])
        self.close(p)

    def test_a_thumbnail_dropped_on_another_patients_screen_lays_that_screen_out_with_its_study(self):
        p = self.run_two_patients("1")
        self.assertTrue(self.shows(0, "CT"), self.home.output(p)[-4000:])
        self.assertTrue(self.shows(2, "MR3"), self.home.output(p)[-4000:])
        # The two patients' images render alike: the relayout is told by the layout manager's trace.
        relaid = "Start ResetThumbnailNonActive"
        self.assertNotIn(relaid, self.home.output(p))
        # The first screen's bar holds the CT study's one series; screen 2 shows the other
        # patient, whose study does not take it: the screen is laid out again with the CT study.
        rects = wait_for(lambda: thumbnails.ThumbnailInputTest.cell_rects(self, self.screen_frame()), 60)
        self.assertTrue(rects, "the first screen's bar shows no thumbnail")
        x, y, w, h = rects[0]
        start = (x + w // 2, y + h // 2)
        # Onto the top left of screen 2's four panes, the one holding its study.
        target = (2 * WIDTH + screen.FRAME_BARS_WIDTH + (WIDTH - screen.FRAME_BARS_WIDTH) // 4, 1024 // 4)
        self.drag("1", start, [(40, 0), (200, 50), (target[0] - start[0] - 240, target[1] - start[1] - 50)])
        shown = self.shows(2, "CT")
        self.keep("multi-patient-dropped")
        self.assertTrue(shown, "screen 2 shows no CT image\n" + self.home.output(p)[-4000:])
        self.assertTrue(wait_for(lambda: relaid in self.home.output(p), 60), "the screen was not laid out again")
        self.assertTrue(self.shows(0, "CT"), "the first screen changed")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
