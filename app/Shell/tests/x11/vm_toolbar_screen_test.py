"""The virtual monitor's toolbar and the toolbox's patient bar on screen: a medium made at test time
with one patient's CT study (series 1 in three stacks of three images, series 2 of two images) and
MR study, its settings listing patient name, patient id and study description as the exam fields.
Both studies opened from the study list: the main frame's title reads the shown exam as dcmdump
predicts; the patient bar's list switches back to the CT; the Series list re-lays the pane
(probes against dcmj2pnm's render); the sequence box stands beside the three-stack series only;
the scout toggle shows the monitor toolbar; a drag of the bar moves the study to the second virtual
monitor; a right click opens the exam information. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

FIELDS = "2/1/11/"
GENERAL = ("<General><Exam_Information><IS_Titlebar>%s</IS_Titlebar><Opened_Exam>%s</Opened_Exam>"
           "</Exam_Information></General>" % (FIELDS, FIELDS))
STACKS = 3


def make_medium(root):
    """Series 1 of the CT study: nine images whose positions run 0, 1.5, 3 three times (three
    stacks); series 2: two images; study 2: the MR study of the same patient."""
    medium = os.path.join(root, "medium")
    files = {1: [], 2: [], "MR": []}
    for study, series, count, folder, key in ((1, 1, STACKS * 3, "S1", 1), (1, 2, 2, "S2", 2), (2, 1, 2, "MR1", "MR")):
        os.makedirs(os.path.join(medium, "DICOM", folder))
        for number in range(1, count + 1):
            path = os.path.join(medium, "DICOM", folder, "I%d" % number)
            z = ((number - 1) % 3) * 1.5
            values = {"0020,0032": ("DS", "0\\0\\%g" % z), "0020,1041": ("DS", "%g" % z)} if key == 1 else None
            ct_medium.write_image(path, series, number, study, 1 if study == 2 else None, values=values)
            files[key].append(path)
    names = [os.path.relpath(path, medium) for key in files for path in files[key]]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


def dumped(path, tag):
    """The value of one element as dcmdump prints it, the person name's carets as the viewer
    shows them (spaces)."""
    out = subprocess.run(["dcmdump", "-q", "+P", tag, path], capture_output=True, text=True, check=True).stdout
    value = out.split("[", 1)[1].rsplit("]", 1)[0] if "[" in out else ""
    return value.replace("^", " ")


# The exam columns a right click on a pane's bar opens: the related exams' or the title bar's.
EXAM_COLUMNS = "^  (Related exams|Image set title bar)$"

def selection(part):
    """Where pixels of an (h, w, 3) part show a list's selection: the window layer's blue, or the
    blue-tinted grey of the drop-downs' theme (the images below them are plain grey)."""
    red, green, tint = part[:, :, 0], part[:, :, 1], part[:, :, 2] - part[:, :, 0]
    themed = (tint >= 5) & (tint <= 14) & (green - red >= 2) & (green - red <= 7) & (red > 100) & (red < 140)
    return ((part[:, :, 2] > part[:, :, 0] + 60) & (part[:, :, 2] > 120)) | themed


class VMToolbarTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "dcmdump", "dcmodify", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-vmtoolbar-")
        cls.medium, cls.files = make_medium(cls.folder)
        screen.write_profile(cls.medium, general=GENERAL)
        cls.renders = {}

    def entry_of(self, key):
        """The opened-exam text the fields give for the study of that series, from dcmdump."""
        first = self.files[key][0]
        parts = [dumped(first, tag) for tag in ("PatientName", "PatientID", "StudyDescription")]
        return ", ".join(p for p in parts if p) + "  "

    def main_title(self, p):
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        return self.display.tool("xdotool", "getwindowname", main).stdout.rstrip("\n")

    def colour(self):
        return self.display.root_pixels()

    def bar_of(self, pane):
        """The virtual monitor toolbar over a pane: the 24 pixels above the pane's own bar."""
        left, top, width, _ = pane
        return (left, top - 48, width, 24)

    def click(self, x, y, button="1"):
        self.display.tool("xdotool", "mousemove", str(int(x)), str(int(y)), "click", button)

    def fill_of_bar(self, bar):
        left, top, width, height = bar
        return tuple(int(v) for v in self.colour()[top + height // 2, left + 4])

    def test_toolbar_lists_switch_the_panes_and_the_bar_moves_the_study(self):
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        panes = self.settled_panes(p)
        self.assertIsNotNone(self.wait_for_image(panes[0], 1, 1), self.home.output(p)[-3000:])
        self.open_second_row_again(p)
        self.assertIsNotNone(self.wait_for_image(panes[0], "MR", 1), self.home.output(p)[-3000:])
        with self.subTest("the main title reads the shown exam"):
            self.assertTrue(wait_for(lambda: self.main_title(p) == "Tessarin Pelidor - " + self.entry_of("MR"), 30),
                            self.main_title(p))
        with self.subTest("the patient bar counts the shown exam"):
            self.assertTrue(wait_for(lambda: "OpenedExamCount = 1/2" in self.home.output(p), 30))
        self.keep("vm-toolbar-both-open")

        # The patient bar stands between the toolbox's two exam arrows; its list drops below the
        # list's box (100 pixels from the bar's top) and holds the exams from the last opened:
        # the MR first, the CT second, each row 36 pixels.
        self.click(50, 20)
        self.click(50, 102 + 36 + 18)
        with self.subTest("the patient bar's list shows the CT again"):
            self.assertIsNotNone(self.wait_for_image(panes[0], 1, 1), self.home.output(p)[-3000:])
            self.assertTrue(wait_for(lambda: "OpenedExamCount = 2/2" in self.home.output(p), 30))
            self.assertTrue(wait_for(lambda: self.main_title(p) == "Tessarin Pelidor - " + self.entry_of(1), 30),
                            self.main_title(p))
        self.wait_settled()
        self.check_study_list_sorts(p, panes)

        self.check_bar_of_two_monitors(p, panes)
        self.close(p)

    def check_study_list_sorts(self, p, panes):
        """The Study list holds the CT with its related MR, newest first: the shown CT's row is
        the second; a click on the date column's header sorts the oldest first."""
        left, top, width, height = self.bar_of(panes[0])
        unit = width // 12
        self.click(left + width - 2 * unit, top + height // 2)
        box = (left + width - 500, top + height, left + width, top + height + 160)
        first = wait_for(lambda: self.selected_row(box), 20)
        self.keep("vm-toolbar-study-list")
        self.assertIsNotNone(first, "the Study list does not drop with the shown study selected")
        row = first[1] - first[0]
        with self.subTest("a click on the date header puts the older CT first"):
            # The header stands one row above the list's first row; the date column follows the
            # hidden check column, the mark (40 pixels) and the status (48) at the list's left.
            first_row_top = first[0] - row
            header_y = first_row_top - row // 2
            list_left = self.list_left(box, first)
            self.click(list_left + 40 + 48 + 20, header_y)
            moved = wait_for(lambda: (lambda r: r if r and r[0] < first[0] - row // 2 else None)(self.selected_row(box)), 20)
            self.keep("vm-toolbar-study-list-sorted")
            self.assertIsNotNone(moved, "the shown study's row stays at %d" % first[0])
        self.display.tool("xdotool", "key", "Escape")
        self.wait_settled()

    def list_left(self, box, row):
        """The left edge of the selected row's band: where the blue starts on its middle line."""
        left, top, right, bottom = box
        y = (row[0] + row[1]) // 2
        blue = np.nonzero(selection(self.colour()[y:y + 1, left:right].astype(int))[0])[0]
        return left + int(blue.min()) if len(blue) else left

    def sequence_box_shown(self, bar):
        """A point of the bar that the sequence box covers (50 pixels left of "Study") and the
        scout toggle beside "Study" does not (36 pixels) differs from the bar's fill."""
        left, top, width, height = bar
        x = left + width - 3 * (width // 12) - 46
        return tuple(int(v) for v in self.colour()[top + height // 2, x]) != self.fill_of_bar(bar)

    def check_bar_of_two_monitors(self, p, panes):
        bar = self.bar_of(panes[0])
        left, top, width, height = bar
        with self.subTest("the sequence box stands beside the three-stack series"):
            self.assertTrue(wait_for(lambda: self.sequence_box_shown(bar), 20))

        with self.subTest("a drag of the bar moves the study to the second virtual monitor"):
            target = panes[1]
            end = (target[0] + target[2] // 2, target[1] + target[3] // 2)
            start = (left + 60, top + height // 2)
            self.drag("1", start, [(20, 20)] + [((end[0] - start[0] - 20) // 4, (end[1] - start[1] - 20) // 4)] * 4)
            self.assertIsNotNone(self.wait_for_image(panes[1], 1, 1), self.home.output(p)[-3000:])
            self.keep("vm-toolbar-dragged")
        self.wait_settled()

        # The second virtual monitor shows the three-stack series now: its Series list holds the
        # study's two series, the shown one selected; the row below it is series 2.
        bar = self.bar_of(panes[1])
        left, top, width, height = bar
        unit = width // 12
        self.click(left + width - unit // 2, top + height // 2)
        row = wait_for(lambda: self.selected_row((left + width - 400, top + height, left + width, top + height + 120)), 20)
        self.keep("vm-toolbar-series-list")
        self.assertIsNotNone(row, "the Series list does not drop with the shown series selected")
        self.click(row[2], row[1] + (row[1] - row[0]) // 2 + 1)
        with self.subTest("choosing series 2 re-lays the pane"):
            self.assertIsNotNone(self.wait_for_image(panes[1], 2, 1), self.home.output(p)[-3000:])
        with self.subTest("a series of one stack has no sequence box"):
            self.assertTrue(wait_for(lambda: not self.sequence_box_shown(bar), 20))

        with self.subTest("the scout toggle shows the monitor toolbar"):
            toggle_x = left + width - 3 * unit - screen_toggle_width() // 2
            self.assertTrue(self.toggle(toggle_x, top + height // 2, self.monitor_toolbar_shown),
                            self.home.output(p)[-3000:])
            self.keep("vm-toolbar-scout")
            # The toolbar moved the panes down: the bar is found again above them, the toggle
            # given back.
            moved = self.panes_drawn(lambda found: self.placed_as(found, panes, lambda top, before: top > before))
            self.assertIsNotNone(moved, "the panes did not show below the monitor toolbar")
            toggle_y = self.bar_of(moved[1])[1] + height // 2
            self.assertTrue(self.toggle(toggle_x, toggle_y, lambda: not self.monitor_toolbar_shown()),
                            self.home.output(p)[-3000:])
        self.assertIsNotNone(self.panes_drawn(lambda found: self.placed_as(found, panes, lambda top, before: top == before)),
                             "the panes did not come back to their place")

        with self.subTest("a right click on the bar opens the exam information"):
            bar = self.bar_of(panes[0])
            self.click(bar[0] + 60, bar[1] + bar[3] // 2, "3")
            self.assertTrue(wait_for(lambda: self.display.windows(EXAM_COLUMNS, p.pid, visible_only=True), 20),
                            self.home.output(p)[-3000:])
            self.keep("vm-toolbar-exam-information")
            self.assertTrue(self.display.answer(EXAM_COLUMNS, p.pid, "Escape"))

    def toggle(self, x, y, done):
        """One click on a toggle, then done() awaited: a click given again on a toggle whose
        answer is only slow turns it back."""
        self.click(x, y)
        return wait_for(done, 90)

    @staticmethod
    def placed_as(found, panes, tops):
        """Whether every pane was found, each in its column, its top against the one before as
        tops() says: a pane still undrawn leaves the others' places shifted in the list (the
        lower pane taken for the upper one, its toggle clicked)."""
        return len(found) == len(panes) and all(f[0] == q[0] and tops(f[1], q[1]) for f, q in zip(found, panes))

    def panes_drawn(self, placed):
        """The panes once drawn again where placed() says, the same in two looks in a row; None
        when they never were. They stay white a while after the monitor toolbar came or went,
        and a white screen stands still as a drawn one does."""
        last = [None]

        def drawn():
            found = self.panes(self.screen_frame(False))
            same = len(found) >= 2 and found == last[0] and placed(found)
            last[0] = found
            return found if same else None
        return wait_for(drawn, 60)

    def selected_row(self, box):
        """The selected row's band inside a box (left, top, right, bottom) of the screen: its
        first and last line and the middle of its run across; None when no line is coloured."""
        left, top, right, bottom = box
        blue = selection(self.colour()[top:bottom, left:right].astype(int))
        lines = np.nonzero(blue.sum(axis=1) > 20)[0]
        if len(lines) == 0:
            return None
        xs = np.nonzero(blue[lines[0]])[0]
        return (top + int(lines[0]), top + int(lines[-1]) + 1, left + int(xs.min() + xs.max()) // 2)


# The CT study in one pane with the monitor cine strip: series 1 of nine images, one cell.
MONITOR_CINE = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="CT" Combine_series="0" Cell_layout="0101" Use_sequence="0"
 Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="0" Use_Monitor_Cine_Mode="1">
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="1 X 1"/>
</Monitor_sequence></Modality_sequence></Default_Layout></Layout_Setting></General>"""
# The strip's row at 100 percent: the all-images toggle (26), the speed slider (100), eight
# buttons of 24 (first, previous, play backward, stop, play forward, next, last, record), the
# synchronisation toggle (31) and the options button (24), centred on the monitor area.
CINE_ROW = 373
CINE_BUTTONS_AT = 26 + 100
CINE_STRIP = 30


class MonitorCineTest(screen.ScreenCase):
    """The monitor cine strip under the panes: its buttons step the pane through the series, its
    play runs the series on by itself until stopped, and its record button takes every image of
    the series into a cine capture (probes against dcmj2pnm's renders); its controls each show a
    picture of their own, and the mouse resting on one shows its tooltip (tesseract)."""

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "dcmdump", "dcmodify", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-monitor-cine-")
        cls.medium, cls.files = make_medium(cls.folder)
        screen.write_profile(cls.medium, general=MONITOR_CINE)
        cls.renders = {}

    def button(self, index):
        """The middle of a strip button: the row centred on the screen right of the frame's bars,
        in the strip along the bottom of the monitor area."""
        area_left = screen.FRAME_BARS_WIDTH
        width = self.display.root_pixels().shape[1] - area_left
        left = area_left + (width - CINE_ROW) // 2 + CINE_BUTTONS_AT
        return left + 24 * index + 12, self.strip_middle

    def strip_row(self, shot):
        """The middle row of the strip: the lowest band of the screen, right of the bars, whose
        fill is neither black nor grey image."""
        return shot.shape[0] - CINE_STRIP // 2

    def shown_number(self, pane, numbers):
        """The image of series 1 that the pane shows, among `numbers`; None for none of them."""
        shot = self.screenshot()
        rect = self.shown_image(shot, pane)
        if rect is None or rect[2] < 16:
            return None
        for number in numbers:
            if self.mismatch(shot, rect, 1, number) <= screen.TOLERANCE:
                return number
        return None

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1")

    def test_the_strip_steps_and_plays_the_pane(self):
        p = self.open_study()
        self.strip_middle = self.strip_row(self.screenshot(False))
        pane = self.standing_panes(1, 1)[0]
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        self.keep("monitor-cine-opened")
        # Next, next, previous, last, first, as a user steps through the series.
        for index, number in ((5, 2), (5, 3), (1, 2), (6, len(self.files[1])), (0, 1)):
            with self.subTest(button=index, image=number):
                self.click(*self.button(index))
                self.assertIsNotNone(self.wait_for_image(pane, 1, number, seconds=20), self.home.output(p)[-3000:])
        with self.subTest("play runs the series on by itself"):
            self.click(*self.button(4))
            seen = set()
            every = range(1, len(self.files[1]) + 1)
            wait_for(lambda: seen.add(self.shown_number(pane, every)) or len(seen - {None}) >= 3, 30)
            self.keep("monitor-cine-playing")
            self.assertGreaterEqual(len(seen - {None}), 3, sorted(n for n in seen if n))
        with self.subTest("stop holds the image"):
            self.click(*self.button(3))
            every = range(1, len(self.files[1]) + 1)
            # Held once the image stays as it is across a settled screen: an image already under
            # way when the stop came may still be drawn after it.
            held = wait_for(lambda: (lambda shown: shown if shown and self.wait_settled(3) and
                                     self.shown_number(pane, every) == shown else None)(self.shown_number(pane, every)),
                            30)
            self.assertIsNotNone(held, "the cine ran on after stop")
            self.assertTrue(self.wait_settled(5))
            # A read in the middle of a paint shows no number: the next whole one is compared.
            self.assertEqual(wait_for(lambda: self.shown_number(pane, every), 30), held)
        with self.subTest("the record button takes the series image by image"):
            self.click(*self.button(7))
            count = len(self.files[1])
            self.assertIsNotNone(self.wait_for_image(pane, 1, count, seconds=60), self.home.output(p)[-3000:])
            self.assertTrue(wait_for(lambda: "[Monitor cine] Recorded %d images" % count in self.home.output(p), 30),
                            self.home.output(p)[-3000:])
            self.keep("monitor-cine-recorded")
        self.close(p)

    def test_the_strip_shows_a_picture_and_a_tooltip_for_each_control(self):
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")
        p = self.open_study()
        self.strip_middle = self.strip_row(self.screenshot(False))
        pane = self.standing_panes(1, 1)[0]
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        area_left = screen.FRAME_BARS_WIDTH
        row_left = area_left + (self.display.root_pixels().shape[1] - area_left - CINE_ROW) // 2
        top = self.strip_middle - 12

        def pictures():
            """Each control's face without its 3-pixel edge, once every one shows a mark of its
            own that covers part of its face, not all of it; None before."""
            shot = self.display.root_pixels().astype(int)
            cells = [shot[top + 3:top + 21, row_left + left + 3:row_left + left + width - 3]
                     for left, width, _ in STRIP_CONTROLS]
            for cell in cells:
                glyph = np.any(np.abs(cell - cell[cell.shape[0] // 2, 1]) > 40, axis=2)
                if not 30 < glyph.sum() < glyph.size - 30:
                    return None
            return cells
        cells = wait_for(pictures, 60)
        self.keep("monitor-cine-pictures")
        self.assertTrue(cells, "a control of the strip shows no picture")
        for i in range(len(cells)):
            for j in range(i + 1, len(cells)):
                same = cells[i].shape == cells[j].shape and np.array_equal(cells[i], cells[j])
                self.assertFalse(same, "%s and %s look alike" % (STRIP_CONTROLS[i][2], STRIP_CONTROLS[j][2]))
        for left, width, text in STRIP_CONTROLS:
            with self.subTest(tooltip=text):
                at = (row_left + left + width // 2, self.strip_middle)
                reads = []
                # The tip stands a second and a half: its box is caught as it shows and read after;
                # a read that misses it brings it again, as a user moving the mouse back would.
                for _ in range(3):
                    self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + 20))
                    self.display.tool("xdotool", "mousemove", str(at[0]), str(at[1]))
                    box = wait_for(lambda: self.tooltip_box(at), 30)
                    reads.append(self.read_tooltip(box[0]) if box else None)
                    if reads[-1] is not None and reads[-1].replace(" ", "") == text.replace(" ", ""):
                        break
                self.assertEqual((reads[-1] or "").replace(" ", ""), text.replace(" ", ""),
                                 "the tooltip over %s reads %r" % (at, reads))
        self.close(p)

    def tooltip_box(self, at):
        """The pixels of the pale tooltip box near the pointer (alone in a list), None before."""
        x, y = at
        shot = self.display.root_pixels()
        x0, y0 = max(0, x - 200), max(0, y - 100)
        part = shot[y0:y + 10, x0:x + 260].astype(int)
        pale = (part[..., 0] > 240) & (part[..., 1] > 240) & (part[..., 2] > 190) & (part[..., 2] < 235)
        ys, xs = np.nonzero(pale)
        if len(xs) < 200:
            return None
        return [part[ys.min():ys.max() + 1, xs.min():xs.max() + 1]]

    def read_tooltip(self, box):
        """What tesseract reads of the dark letters in a tooltip box."""
        ink = np.any(box < 120, axis=2)
        crop = os.path.join(self.home.root, "tip.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (box.shape[1], box.shape[0]))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "tip.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "6", "-resize", "300%", big], check=True)
        return subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout.strip()

# The strip's controls left to right, as hover order puts them: the all-images toggle, the eight
# buttons, the synchronisation toggle and the options button; each with its left edge and width in
# the row and the tooltip it shows.
STRIP_CONTROLS = [(0, 26, "Play All Images")] + [
    (CINE_BUTTONS_AT + 24 * i, 24, text) for i, text in enumerate(
        ("First Image", "Previous Image", "Play Backward", "Stop", "Play Forward", "Next Image", "Last Image",
         "Record Cine"))] + [(CINE_BUTTONS_AT + 192, 31, "Synchronise Cine"), (CINE_BUTTONS_AT + 223, 24, "Cine Options")]


def screen_toggle_width():
    """The scout toggle's width on a monitor at 100 percent."""
    return 36


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
