"""The monitor the study list asks for, on two 1280 x 1024 screens (one X screen split into two
RandR monitors) with a dock the test makes along the bottom (a window reserving 40 pixels by its
_NET_WM_STRUT_PARTIAL): "Monitor 2" chosen in the list's monitor box leaves one viewer frame, on
the second monitor, 40 pixels short of its height (Show_Taskbar "1"), as xdotool reads the frames.
The saved viewer configuration holds one Monitor_Type after a second start (xmllint), and key R on
the opened study, whose burn.xml carries a report, shows the report window (on the template the
user names: none stands beside the program).
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import ct_medium
import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

WIDTH, HEIGHT, DOCK = 1280, 1024, 40
FRAME = "^Tessarin PACS$"
GENERAL = ("<General><Setting_Monitor><Monitor_property Show_Taskbar=\"1\" Enable_Merge_with_Taskbar=\"0\"/>"
           "</Setting_Monitor></General>")


def split_into_two(display):
    """The X screen's output kept whole and split into two monitors, the output's first."""
    for n in (0, 1):
        done = display.tool("xrandr", "--setmonitor", "S%d" % n, "1280/338x1024/270+%d+0" % (n * WIDTH),
                            "screen" if n == 0 else "none")
        if done.returncode != 0:
            raise unittest.SkipTest("xrandr cannot split the screen: " + done.stderr)
    if not display.tool("xrandr", "--listmonitors").stdout.startswith("Monitors: 2"):
        raise unittest.SkipTest("the screen did not split")


def write_burn_xml(medium):
    """The CT study's entry of the medium's burn.xml with one report."""
    with open(os.path.join(medium, "burn.xml"), "w") as f:
        f.write(f"""<?xml version="1.0" encoding="UTF-8"?>
<burn><property><transfer_syntax>0</transfer_syntax><anonymize>F</anonymize></property>
<study><study_instance_uid>{ct_medium.ROOT_UID}.1.1</study_instance_uid>
<report><report_key>R1</report_key><report_type>TEXT</report_type><report_text>Lungs clear.</report_text>
<report_text_buffer>Lungs clear.~No effusion.</report_text_buffer></report></study></burn>
""")


class MonitorSelectionTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool", "xrandr", "xprop", "xmessage",
                     "xmllint"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=("%dx%dx24" % (2 * WIDTH, HEIGHT),))
        split_into_two(cls.display)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-selection-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (2,), 0)
        screen.write_profile(cls.medium, general=GENERAL)
        write_burn_xml(cls.medium)
        cls.template = os.path.join(cls.folder, "SimpleReport1.txt")
        with open(cls.template, "w") as f:
            f.write("Patient: __PNAME__\r\nReading: __READING__\r\n")
        cls.renders = {}
        cls.dock = cls.make_dock()

    @classmethod
    def make_dock(cls):
        """A window across the bottom of both monitors that reserves its 40 pixels."""
        dock = subprocess.Popen(["xmessage", "-geometry", "%dx%d+0+%d" % (2 * WIDTH, DOCK, HEIGHT - DOCK), "dock"],
                                env=dict(os.environ, DISPLAY=cls.display.name), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        # xmessage names no process on its window: it is found by its class.
        found = wait_for(lambda: cls.display.tool("xdotool", "search", "--onlyvisible", "--class", "Xmessage").stdout.split(),
                         60)
        if not found:
            dock.kill()
            raise AssertionError("the dock window did not show")
        strut = "0,0,0,%d,0,0,0,0,0,0,0,%d" % (DOCK, 2 * WIDTH - 1)
        cls.display.tool("xprop", "-id", found[0], "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set",
                         "_NET_WM_STRUT_PARTIAL", strut)
        cls.display.tool("xprop", "-id", found[0], "-f", "_NET_WM_STRUT", "32c", "-set", "_NET_WM_STRUT",
                         "0,0,0,%d" % DOCK)
        return dock

    @classmethod
    def tearDownClass(cls):
        cls.dock.kill()
        cls.dock.wait()
        super().tearDownClass()

    def frames(self, p):
        """The shown viewer frames as (left, top, width, height)."""
        found = []
        for window in self.display.windows(FRAME, p.pid, visible_only=True):
            text = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
            field = dict(line.split("=") for line in text.split())
            found.append(tuple(int(field[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")))
        return sorted(found)

    def saved_count(self):
        path = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        if not os.path.exists(path):
            return None
        run = subprocess.run(["xmllint", "--xpath", "count(//General/Setting_Monitor/Monitor_Type)", path],
                             capture_output=True, text=True)
        return run.stdout.strip() if run.returncode == 0 else None

    def choose_second_monitor(self, p):
        """The monitor box's second radio button clicked, then OK (Return)."""
        boxes = wait_for(lambda: self.display.windows("^Configure Display$", p.pid, visible_only=True), 60)
        self.assertTrue(boxes, self.home.output(p)[-3000:])
        text = self.display.tool("xdotool", "getwindowgeometry", "--shell", boxes[0]).stdout
        box = {k: int(v) for k, v in (line.split("=") for line in text.split()) if k in ("X", "Y", "WIDTH")}
        self.keep("monitor-box")
        # Under the 19-pixel caption the radio buttons stand 60 pixels down the box, 20 high, one
        # a half of its width each, 15 pixels in.
        x = box["X"] + 18 + box["WIDTH"] // 2 + 10
        y = box["Y"] + 19 + 70
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")
        self.display.tool("xdotool", "windowfocus", "--sync", boxes[0])
        self.display.tool("xdotool", "key", "Return")
        return wait_for(lambda: not self.display.windows("^Configure Display$", p.pid, visible_only=True), 60)

    def open_study_on_second_monitor(self, p):
        """The study list stands on the chosen monitor: its first row, once drawn, opens the study
        there."""
        list_shown = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60)
        self.assertTrue(list_shown, self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.screen_grey[110, WIDTH + 30:2 * WIDTH - 50].mean() > 200, 60),
                        "the study list's first row was not drawn")
        self.assertTrue(self.open_from_list_at(p, WIDTH + 200, 110), self.home.output(p)[-3000:])

    def test_the_second_monitor_keeps_the_only_frame_clear_of_the_dock(self):
        expected = [(WIDTH, 0, WIDTH, HEIGHT - DOCK)]
        for start in (1, 2):
            p = self.home.start(screen.PROGRAM, self.medium)
            self.assertTrue(self.choose_second_monitor(p), self.home.output(p)[-3000:])
            shown = wait_for(lambda: self.frames(p) == expected, 60)
            self.keep("frames-%d" % start)
            self.assertTrue(shown, "start %d: %s\n%s" % (start, self.frames(p), self.home.output(p)[-3000:]))
            self.open_study_on_second_monitor(p)
            if start == 1:
                self.close(p)
        # The second start replaced the first one's description of two monitors.
        self.assertEqual(self.saved_count(), "1")
        frame = wait_for(lambda: self.display.windows(FRAME, p.pid, visible_only=True), 60)
        self.assertTrue(frame)
        self.display.tool("xdotool", "mousemove", str(WIDTH + WIDTH // 2), str(HEIGHT // 2), "click", "1")
        self.display.tool("xdotool", "windowfocus", "--sync", frame[0])
        # A key given while the viewer still lays the study out may go astray: given again, as a
        # user would, each wait longer than the one before. No report template stands beside the
        # program, so the report asks for one: the template made by the test is named.
        def asked():
            return self.display.windows("^(Open|Report)$", p.pid, visible_only=True)
        for attempt in range(1, 4):
            self.display.tool("xdotool", "key", "r")
            if wait_for(asked, 15 * attempt):
                break
        chooser = wait_for(lambda: self.display.windows("^Open$", p.pid, visible_only=True), 30)
        self.assertTrue(chooser, self.home.output(p)[-3000:])
        self.keep("template-chooser")
        self.assertTrue(self.display.choose_file("^Open$", p.pid, self.template), "the template's chooser stayed")
        report = wait_for(lambda: self.display.windows("^Report$", p.pid, visible_only=True), 60)
        self.keep("report")
        self.assertTrue(report, self.home.output(p)[-3000:])
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: monitor_selection_screen_test.py <Pelidor>")
    unittest.main()
