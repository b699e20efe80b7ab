"""The dialogs a user opens in the program and in its sibling programs, on a 1280 x 1024 and on a
1024 x 768 screen, one start of each program a screen. The study list ("CD Publisher") and its
"Send study" button's "Send"; on the CT study opened from the list, the pane menu's "Windowing
Presets..." sheet (with its Add and Modality Config buttons' dialogs), its zoom steps ("Zoom
Configuration" and the step its Add asks for), "Study Reports" ("Send"), "2D Settings..." (each of
its pages, the outline colour's "Color", and a double click on a layout field: "DICOM Field
Information" and its dictionary), the study's report (key R: the template's chooser and
"Report"), with an image marked by K "Key Objects", "Save Key Images" ("Key Image"), and the pane
bar's layout box's "Config..." ("Config layout"). The waveform viewer on a 12-lead ECG: its frame,
"User Channel List", the information bar (its wave-point lists and its details box whole within
the frame, read from the screen) and its "DICOM Information List", its open and its print
dialogs; the EKG viewer started alone: its frame, its menu band's open dialog, Ctrl+O's and its
print dialog; the report manager started alone: its frame and its open dialog. On two monitors side by
side of either size, the monitor box a start shows ("Configure Display") and the study list on
the first monitor. Each dialog is found as the new top-level window its key, entry or button
brings; its rectangle (from the window system) lies within the screen, none of its captions is
cut (the screen kit's check after the test) and Escape closes it.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
from x11kit import bound, pace, wait_for

# The pane menu's entries that open a dialog: the keys from the menu's opening (Up counts from
# its foot, Right into a submenu, whose Up from its first entry wraps to its last), the dialog's
# title, and what is clicked in it (click, below): its page choices and its buttons.
def click(offset, title=None, clicks=1, then=()):
    """A click at offset (from the dialog's top-left corner), `clicks` times in a row: a page chosen
    (title None: what it shows is painted and read for cut captions), or a button whose dialog of
    that title comes, is clicked in by `then` in turn, and closes by Escape."""
    return (offset, title, clicks, then)


PANE_ENTRIES = [
    ("Windowing Presets", ["Up"] * 3 + ["Right", "Up", "Return"], "^Windowing Preset$",
     [click((220, 246), "^Preset$"), click((60, 287), "^Modality config$")]),
    # "Zoom Steps..." stands first in the zoom submenu while no step is set; its Add asks for a step.
    ("Zoom steps", ["Up"] * 18 + ["Right", "Return"], "^Zoom Configuration$",
     [click((256, 38), "^Zoom Configuration$")]),
    ("Study Reports", ["Up"] * 2 + ["Return"], "^Send$", []),
    # The settings' pages in the tree on the left (the second's outline colour asks for a colour);
    # a double click on a field of the first page's layout grid edits the field, whose "..."
    # button offers the dictionary.
    ("2D Settings", ["Up", "Return"], "^2D$",
     [click((40, 46)), click((358, 260), "^Color$"), click((40, 59)), click((40, 72)), click((40, 33)),
      click((225, 202), "^DICOM Field Information$", 2, [click((359, 102), "^DICOM Dictionary$")])]),
]

# The waveform viewer beside the program, the viewer's ECG files made by its own tests' maker.
WAVEFORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "Utilities", "Kestrin",
                         "tests", "make_waveforms.py")
# The waveform viewer's buttons, from its frame's top-left corner (its control bar keeps its
# place whatever the screen): the user channel choice, the open button, the information bar's.
KESTRIN_BUTTONS = [("User channels", (277, 50), "User Channel List$"), ("Open", (33, 50), "^Open$")]
KESTRIN_INFORMATION = (805, 50)
# The EKG viewer's menu band: the plate colour of its Open button's icon.
CORVETH_OPEN = (40, 120, 200)


def write_report(medium):
    """The medium's burn.xml with the CT study's report. Its transfer syntax is not 0, which
    would tell the viewer that the images were written in the burner's syntax."""
    with open(os.path.join(medium, "burn.xml"), "w") as f:
        f.write(f"""<?xml version="1.0" encoding="UTF-8"?>
<burn><property><transfer_syntax>1</transfer_syntax><anonymize>F</anonymize></property>
<study><study_instance_uid>{ct_medium.ROOT_UID}.1.1</study_instance_uid>
<report><report_key>R1</report_key><report_type>TEXT</report_type><report_text>Lungs clear.</report_text>
<report_text_buffer>Lungs clear.~No effusion.</report_text_buffer></report></study></burn>
""")


class ProgramDialogsTourTest(screen.ScreenCase):
    WIDTH, HEIGHT = 1280, 1024

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The CT study's report on the medium, and the report template a user names when the
        # program has none beside it.
        write_report(cls.medium)
        # K marks the shown image as a key image, for the key image dialog.
        screen.write_profile(cls.medium, general='<General><ui_map><key_map module_id="2D" key_code="75" '
                                                 'action_id="40081"/></ui_map></General>')
        cls.template = os.path.join(cls.folder, "SimpleReport1.txt")
        with open(cls.template, "w") as f:
            f.write("Patient: __PNAME__\r\nReading: __READING__\r\n")

    def shown(self):
        return {top.window for top in self.display.top_levels() if top.viewable}

    def new_window(self, shown, title, p):
        """The window of that title the program showed since `shown` was read; None when none came."""
        found = wait_for(lambda: [w for w in self.display.windows(title, p.pid, visible_only=True)
                                  if w not in shown], 60)
        return found[0] if found else None

    def place(self, window):
        """The window's rectangle (left, top, right, bottom) on the screen."""
        attributes = self.display.connection().attributes(int(window))
        self.assertIsNotNone(attributes, "the window %s went" % window)
        return (attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height)

    def fits(self, name, window):
        """The dialog lies within the screen, its button row with it; kept as a screenshot."""
        self.wait_settled(30)
        self.keep("tour-%s-%d" % (name.replace(" ", "-"), self.HEIGHT))
        left, top, right, bottom = self.place(window)
        self.assertTrue(left >= 0 and top >= 0 and right <= self.WIDTH and bottom <= self.HEIGHT,
                        "%s stands at %s on the %dx%d screen" % (name, (left, top, right, bottom), self.WIDTH,
                                                                 self.HEIGHT))

    def escape_closes(self, name, window):
        self.display.tool("xdotool", "windowfocus", "--sync", window, "key", "Escape")
        self.assertTrue(wait_for(lambda: window not in self.shown(), 60), "Escape left %s open" % name)

    def close_new(self, shown):
        """Escape given to each window shown since `shown` was read (a menu or a dialog a failed
        step left open), so that the next step starts from the frame."""
        for _ in range(4):
            left = [w for w in self.shown() if w not in shown]
            if not left:
                return
            self.display.tool("xdotool", "windowfocus", "--sync", left[0], "key", "Escape")
            wait_for(lambda: left[0] not in self.shown(), 10)

    def pane_menu(self, p, pane):
        """The pane's menu opened at the pane's middle."""
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        before = self.screen_before_menu(x, y)
        opened = self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))
        self.assertTrue(opened, "no menu over the pane\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)

    def tour_dialog(self, p, name, window, clicks=()):
        """The dialog fits, each of the clicks given is taken in it (click), and it closes by
        Escape."""
        self.assertIsNotNone(window, "%s brought no window\n%s" % (name, self.home.output(p)[-3000:]))
        self.fits(name, window)
        left, top, _, _ = self.place(window)
        for (x, y), title, times, then in clicks:
            with self.subTest(name + ": " + (title or "page at %d, %d" % (x, y))):
                shown = self.shown()
                try:
                    self.display.tool("xdotool", "mousemove", str(left + x), str(top + y), "click", "--repeat",
                                      str(times), "--delay", "80", "1")
                    if title is None:
                        self.programs_caught_up()
                        self.wait_settled(30)
                        self.keep("tour-%s-%d-%d-%d" % (name.replace(" ", "-"), x, y, self.HEIGHT))
                        continue
                    self.tour_dialog(p, name + "-" + title.strip("^$ "), self.new_window(shown, title, p), then)
                finally:
                    self.close_new(shown)
        self.escape_closes(name, window)

    def test_the_lists_and_the_panes_dialogs_fit_and_close(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        listed = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60)
        self.assertTrue(listed, self.home.output(p))
        wait_for(self.study_rows_shown, 60)
        with self.subTest("CD Publisher"):
            self.fits("CD Publisher", listed[0])
        with self.subTest("Send study"):
            shown = self.shown()
            # The CT study's row chosen; Tab goes from the list to "Send study", Space presses it.
            self.display.tool("xdotool", "mousemove", "200", "110", "click", "1")
            self.key("Tab", "space")
            self.tour_dialog(p, "Send study", self.new_window(shown, "^Send$", p))
        self.open_row(p, 110)
        pane = self.first_pane_showing(p, 1, 1)
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        for name, keys, title, buttons in PANE_ENTRIES:
            with self.subTest(name):
                shown = self.shown()
                try:
                    self.pane_menu(p, pane)
                    self.key(*keys)
                    self.tour_dialog(p, name, self.new_window(shown, title, p), buttons)
                finally:
                    self.close_new(shown)
        with self.subTest("Report"):
            self.tour_report(p, pane)
        with self.subTest("Key Image"):
            self.tour_key_image(p, pane)
        with self.subTest("Config layout"):
            self.tour_layout_config(p, pane)
        self.close(p)

    def tour_layout_config(self, p, pane):
        """"Config..." ends the layout box of the pane's bar: End in the box, which its click
        focuses, chooses it and brings "Config layout"."""
        shown = self.shown()
        try:
            def opened(attempt=[0]):
                attempt[0] += 1
                if attempt[0] % 20 == 1:
                    self.display.tool("xdotool", "mousemove", str(pane[0] + screen.UNIT_LIST_WIDTH + 35),
                                      str(pane[1] - 12), "click", "1")
                    self.key("End")
                return self.display.windows("^Config layout$", p.pid, True)
            found = wait_for(opened, 90)
            self.tour_dialog(p, "Config layout", found[0] if found else None)
        finally:
            self.close_new(shown)

    def tour_key_image(self, p, pane):
        """K on the pane's image marks it; the pane menu's "Key Objects", "Save Key Images" brings
        the key image dialog."""
        shown = self.shown()
        try:
            self.display.tool("xdotool", "mousemove", str(pane[0] + 20), str(pane[1] + pane[3] - 20), "click", "1")
            self.key("k")
            self.programs_caught_up()
            self.wait_settled(30)
            self.pane_menu(p, pane)
            self.key(*(["Up"] * 15 + ["Right", "Return"]))
            self.tour_dialog(p, "Key Image", self.new_window(shown, "^Key Image$", p))
        finally:
            self.close_new(shown)

    def tour_report(self, p, pane):
        """Key R on the pane: the template's chooser ("Open") and then the study's report window
        ("Report") fit; Escape hides the report."""
        shown = self.shown()
        try:
            self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                              "click", "1")
            # A key given while the frame is still busy may go astray: given again, as a user
            # would, once the program has taken it and nothing came.
            for attempt in range(1, 4):
                self.key("r")
                self.programs_caught_up()
                if pace(lambda: self.display.windows("^(Open|Report)$", p.pid, visible_only=True), 10 * attempt):
                    break
            chooser = self.new_window(shown, "^Open$", p)
            self.assertIsNotNone(chooser, self.home.output(p)[-3000:])
            self.fits("Report template", chooser)
            self.assertTrue(self.display.choose_file("^Open$", p.pid, self.template), "the template's chooser stayed")
            report = self.new_window(shown, "^Report$", p)
            self.tour_dialog(p, "Report", report)
        finally:
            self.close_new(shown)

    def test_the_waveform_viewers_dialogs_fit_and_close(self):
        """The waveform viewer, as the viewer starts it on an ECG: its frame, the user channel
        list, the information bar's DICOM information, its open and its print dialogs."""
        program = os.path.join(os.path.dirname(screen.PROGRAM), "Kestrin")
        fixtures = tempfile.mkdtemp(dir=self.home.root)
        subprocess.run(["/usr/bin/python3", WAVEFORMS, fixtures], check=True, capture_output=True)
        self.home.env["PELIDOR_REGISTRY"] = os.path.join(self.home.root, "registry")
        p = self.home.start(program, os.path.join(fixtures, "ecg12.dcm"))
        frames = wait_for(lambda: self.display.windows("^Waveform Viewer$", p.pid, visible_only=True), 60)
        self.assertTrue(frames, self.home.output(p))
        self.fits("Waveform Viewer", frames[0])
        left, top, _, _ = self.place(frames[0])
        for name, (x, y), title in KESTRIN_BUTTONS:
            with self.subTest(name):
                shown = self.shown()
                try:
                    self.display.tool("xdotool", "mousemove", str(left + x), str(top + y), "click", "1")
                    self.tour_dialog(p, name, self.new_window(shown, title, p))
                finally:
                    self.close_new(shown)
        with self.subTest("Information bar"):
            self.tour_information_bar(p, frames[0])
        with self.subTest("Print"):
            shown = self.shown()
            try:
                self.display.tool("xdotool", "windowfocus", "--sync", frames[0], "key", "ctrl+p")
                self.tour_dialog(p, "Print", self.new_window(shown, "^Print$", p))
            finally:
                self.close_new(shown)
        self.display.tool("xdotool", "windowfocus", "--sync", frames[0], "key", "alt+F4")
        self.assertEqual(p.wait(timeout=bound(60)), 0, self.home.output(p)[-3000:])

    def bar_boxes(self, frame):
        """The white boxes of the waveform viewer's information bar, top to bottom, as (left, top,
        right, bottom) on the screen: read down a column near the frame's right edge, which runs
        through the annotation list, the last wave-point list and the details box."""
        left, top, right, bottom = self.place(frame)
        image = self.display.root_pixels()
        x = min(right, self.WIDTH) - 30
        white = np.all(image[top:min(bottom, self.HEIGHT), x] == 255, axis=1).astype(np.int8)
        edges = np.flatnonzero(np.diff(np.concatenate(([0], white, [0]))))
        boxes = []
        for first, stop in zip(edges[::2], edges[1::2]):
            if stop - first < 20:
                continue
            # The box's second row, above any text it holds.
            row = np.all(image[top + first + 1] == 255, axis=1)
            outside_left, outside_right = np.flatnonzero(~row[:x]), np.flatnonzero(~row[x:])
            box_left = outside_left[-1] + 1 if len(outside_left) else 0
            box_right = x + outside_right[0] - 1 if len(outside_right) else len(row) - 1
            boxes.append((int(box_left), int(top + first), int(box_right), int(top + stop - 1)))
        return image, x, boxes

    def tour_information_bar(self, p, frame):
        """The control bar's Information shows the information bar: its last wave-point list and
        its details box lie within the frame and the screen, the bar's own ground showing below
        the details box (a box cut by the frame's foot reaches its border); the "DICOM
        Information" button between the two brings "DICOM Information List"."""
        left, top, right, bottom = self.place(frame)
        shown = self.shown()
        try:
            self.display.tool("xdotool", "mousemove", str(left + KESTRIN_INFORMATION[0]),
                              str(top + KESTRIN_INFORMATION[1]), "click", "1")
            found = wait_for(lambda: (lambda seen: seen if len(seen[2]) >= 3 else None)(self.bar_boxes(frame)), 60)
            self.assertTrue(found, "the information bar never showed its lists and details box")
            self.wait_settled(30)
            image, x, boxes = self.bar_boxes(frame)
            self.keep("tour-Information-bar-%d" % self.HEIGHT)
            points, details = boxes[-2:]
            for name, (box_left, box_top, box_right, box_bottom) in (("wave-point list", points),
                                                                     ("details box", details)):
                self.assertTrue(left <= box_left and box_right < min(right, self.WIDTH) and top <= box_top and
                                box_bottom < min(bottom, self.HEIGHT) - 1,
                                "the %s stands at %s in the frame %s on the %dx%d screen" % (
                                    name, (box_left, box_top, box_right, box_bottom), (left, top, right, bottom),
                                    self.WIDTH, self.HEIGHT))
            ground = image[details[1] + 1, details[0] - 2]
            self.assertTrue(np.array_equal(image[details[3] + 1, x], ground),
                            "the details box %s runs to the frame's foot %d" % (details, bottom))
            # The button lies midway between the lists' foot and the details box's top, in the
            # left half of the bar.
            self.display.tool("xdotool", "mousemove", str(details[0] + (details[2] - details[0]) // 4),
                              str((points[3] + details[1]) // 2), "click", "1")
            self.tour_dialog(p, "DICOM Information", self.new_window(shown, "DICOM Information List$", p))
        finally:
            self.close_new(shown)

    def test_the_ekg_viewers_dialogs_fit_and_close(self):
        """The EKG viewer started alone, as a user starts it: its frame over the work area, its
        menu band's Open (the records' dialog), Ctrl+O's open dialog and Ctrl+P's print dialog."""
        self.home.env["PELIDOR_REGISTRY"] = os.path.join(self.home.root, "registry")
        self.home.env["TMPDIR"] = tempfile.mkdtemp(dir=self.home.root)
        p = self.home.start(os.path.join(os.path.dirname(screen.PROGRAM), "DUVUdidov", "Corveth"))
        frames = wait_for(lambda: self.display.windows("^Tessarin EKG Viewer$", p.pid, visible_only=True), 60)
        self.assertTrue(frames, self.home.output(p))
        self.fits("Tessarin EKG Viewer", frames[0])

        def band_open():
            found = wait_for(lambda: (lambda ys, xs: (xs, ys) if len(xs) else None)(
                *np.nonzero(np.all(self.display.root_pixels() == CORVETH_OPEN, axis=2))), 60)
            self.assertTrue(found, "the menu band's Open never showed")
            xs, ys = found
            self.display.tool("xdotool", "mousemove", str((xs.min() + xs.max()) // 2),
                              str((ys.min() + ys.max()) // 2), "click", "1")

        def keys(combination):
            return lambda: self.display.tool("xdotool", "windowfocus", "--sync", frames[0], "key", combination)
        for name, act, title in (("Corveth Open", band_open, "^Open$"), ("Corveth Ctrl+O", keys("ctrl+o"), "^Open$"),
                                 ("Corveth Print", keys("ctrl+p"), "^Print$")):
            with self.subTest(name):
                shown = self.shown()
                try:
                    act()
                    self.tour_dialog(p, name, self.new_window(shown, title, p))
                finally:
                    self.close_new(shown)
        self.display.tool("xdotool", "windowfocus", "--sync", frames[0], "key", "alt+F4")
        self.assertEqual(p.wait(timeout=bound(60)), 0, self.home.output(p)[-3000:])

    def test_the_report_managers_dialog_fits_and_closes(self):
        """The report manager started alone, as a user starts it: its frame and Ctrl+O's dialog."""
        self.home.env["PELIDOR_REGISTRY"] = os.path.join(self.home.root, "registry")
        p = self.home.start(os.path.join(os.path.dirname(screen.PROGRAM), "Torvel"))
        frames = wait_for(lambda: self.display.windows("^Torvel$", p.pid, visible_only=True), 60)
        self.assertTrue(frames, self.home.output(p))
        self.fits("Torvel", frames[0])
        shown = self.shown()
        try:
            self.display.tool("xdotool", "windowfocus", "--sync", frames[0], "key", "ctrl+o")
            self.tour_dialog(p, "Torvel Open", self.new_window(shown, "^Open$", p))
        finally:
            self.close_new(shown)
        self.display.tool("xdotool", "windowfocus", "--sync", frames[0], "key", "alt+F4")
        self.assertEqual(p.wait(timeout=bound(60)), 0, self.home.output(p)[-3000:])


class ProgramDialogsTourSmallScreenTest(ProgramDialogsTourTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


class MonitorBoxTourTest(ProgramDialogsTourTest):
    """The monitor box a start shows on two monitors side by side (one X screen split in two by
    RandR), each of the tour's size: within the first monitor, its captions whole, Escape taking
    the first monitor, whose study list then shows."""
    WIDTH, HEIGHT = 1280, 1024

    @classmethod
    def setUpClass(cls):
        if not shutil.which("xrandr"):
            raise unittest.SkipTest("xrandr missing")
        cls.SCREENS = ("%dx%dx24" % (2 * cls.WIDTH, cls.HEIGHT),)
        super().setUpClass()
        for n in (0, 1):
            done = cls.display.tool("xrandr", "--setmonitor", "S%d" % n, "%d/338x%d/270+%d+0" % (
                cls.WIDTH, cls.HEIGHT, n * cls.WIDTH), "screen" if n == 0 else "none")
            if done.returncode != 0:
                cls.tearDownClass()
                raise unittest.SkipTest("xrandr cannot split the screen: " + done.stderr)

    def test_the_lists_and_the_panes_dialogs_fit_and_close(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        boxes = wait_for(lambda: self.display.windows("^Configure Display$", p.pid, visible_only=True), 60)
        self.assertTrue(boxes, self.home.output(p)[-3000:])
        self.tour_dialog(p, "Configure Display", boxes[0])
        listed = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60)
        self.assertTrue(listed, self.home.output(p)[-3000:])
        self.fits("CD Publisher on the first monitor", listed[0])
        # The study opened there, the program ends as from the viewer.
        wait_for(self.study_rows_shown, 60)
        ended = self.home.output(p).count(screen.OPEN_ENDED)
        self.assertTrue(self.open_from_list_at(p, 200, 110), self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.home.output(p).count(screen.OPEN_ENDED) > ended, 60),
                        self.home.output(p)[-3000:])
        self.close(p)

    def test_the_waveform_viewers_dialogs_fit_and_close(self):
        self.skipTest("the waveform viewer asks for no monitor")

    def test_the_ekg_viewers_dialogs_fit_and_close(self):
        self.skipTest("the EKG viewer asks for no monitor")

    def test_the_report_managers_dialog_fits_and_closes(self):
        self.skipTest("the report manager asks for no monitor")


class MonitorBoxTourSmallScreenTest(MonitorBoxTourTest):
    WIDTH, HEIGHT = 1024, 768


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: program_dialogs_tour_screen_test.py <Pelidor>")
    unittest.main()
