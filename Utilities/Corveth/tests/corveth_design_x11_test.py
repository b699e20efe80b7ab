"""The EKG viewer's design band and the utility programs' themed frames under Xvfb, each
program started once: Corveth on a record made at test time, its band's lists and boxes picked
with xdotool and the report measured by pixel probes (the calibration pulse of the rhythm row
for the gain, the distance of its beats for the speed), the settings read back with xmllint at
close; then Kestrin on a pydicom 12-lead file: its border, caption band and caption buttons,
and a click on the close button ending it. Skips when Xvfb or xdotool cannot be used."""
import os
import subprocess
import sys
import unittest

import numpy as np
from scipy import ndimage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../app/Shell/tests/x11"))
from x11kit import ProgramHome, XDisplay, wait_for, wait_showing  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CORVETH = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
KESTRIN = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
RECORDS = os.path.join(HERE, "records.py")
WAVEFORMS = os.path.join(HERE, "../../Kestrin/tests/make_waveforms.py")
SCREEN = (1280, 1024)
BAND = (108, 111, 133)
GRID = (255, 205, 205)
CUSTOM_TRACE = (200, 0, 200)
SELECTED_ROW = (48, 140, 198)

# A design of one page: a grid and lead II drawn 3 pixels wide in the custom trace colour.
DESIGN = """<?xml version='1.0' encoding='UTF-8'?><TESSARIN_VYX_GDI_DOCUMENT><DocumentInfo><ID>Tolvask_1001</ID>\
<Type>GDI</Type><Version>1.0.0.1</Version><Author>test</Author><Title>Wide</Title><Language>English</Language>\
</DocumentInfo><Page class="VyxREPage" diag_count="10" diag_merge="1" scale_12="0" scale_50="1" id="1" unit="6" \
width="250.00" height="175.00"><Object class="VyxREOBJ_Grid"><Attributes id="1" value="0" visible="1" antialias="0"/>\
<Design unit="6" pos_x="10.00" pos_y="10.00" adjust="0" width="230.00" height="150.00" refid="0" anchor_x="0" \
anchor_y="0"/><VyxREOBJ_Grid><InnerRuler left="0.00" top="0.00" right="0.00" bottom="0.00"/><OuterRuler left="0.00" \
top="0.00" right="0.00" bottom="0.00"/><InnerPen null="0" color="255,255,205,205" unit="2" width="1.00" dash_style="0" \
dash_cap="0" start_cap="0" end_cap="0" align="0" join="0"/><OutterPen null="0" color="255,255,160,160" unit="2" \
width="1.00" dash_style="0" dash_cap="0" start_cap="0" end_cap="0" align="0" join="0"/></VyxREOBJ_Grid></Object>\
<Object class="VyxREOBJ_Wave"><Attributes id="2" value="20004" visible="1" antialias="0"/><Design unit="6" \
pos_x="20.00" pos_y="90.00" adjust="0" width="0.00" height="0.00" refid="0" anchor_x="0" anchor_y="0"/>\
<VyxREOBJ_Wave><Wave lead="1" type="0" pos="0" start="0" end="0" invert="0" use_skip="1"><Tolvask_Pen null="0" \
color="255,200,0,200" unit="2" width="3.00" dash_style="0" dash_cap="0" start_cap="0" end_cap="0" align="0" \
join="0"/></Wave><Label visible="0" align="0" offset_x="3.00" offset_y="3.00"><Tolvask_Text><Format outline="0" \
reverse="0" vertical="0" word_warp="1" line_limit="0" clip_text="0"/><Align hor="0" ver="0"/><Color \
text="255,0,0,0" outline="64,0,0,0"/><Text format=""/></Tolvask_Text></Label><Separator left="0" right="0">\
<Tolvask_Pen null="0" color="255,64,64,255" unit="2" width="1.00" dash_style="0" dash_cap="0" start_cap="0" \
end_cap="0" align="0" join="0"/></Separator><Gain left="0" right="0" align="2" width="5.00" offset_x="-2.00" \
offset_y="0.00"><Tolvask_Pen null="0" color="255,64,64,255" unit="2" width="1.00" dash_style="0" dash_cap="0" \
start_cap="0" end_cap="0" align="0" join="0"/></Gain></VyxREOBJ_Wave></Object></Page></TESSARIN_VYX_GDI_DOCUMENT>"""

# Settings that ask for a custom design while the design folder does not exist yet.
SETTINGS = """<?xml version="1.0"?><TESSARIN_ECG_DISPLAY_SETTING><Display><Speed>1</Speed><Gain><Limb>2</Limb>\
<Chest>2</Chest></Gain></Display><Design><ID>-1</ID><FilePath></FilePath></Design></TESSARIN_ECG_DISPLAY_SETTING>"""


def pulses(image):
    """The calibration pulses (blue, over 15 pixels both ways): (left, top, right, bottom) each."""
    blue = (image[:, :, 2] > 200) & (image[:, :, 0] < 80) & (image[:, :, 1] < 80)
    labels, _ = ndimage.label(blue)
    found = [(s[1].start, s[0].start, s[1].stop, s[0].stop) for s in ndimage.find_objects(labels)
             if s[0].stop - s[0].start > 15 and s[1].stop - s[1].start > 15]
    return sorted(found, key=lambda b: (b[1], b[0]))


def rhythm_pulse(image):
    """The pulse of the bottom row (its leftmost)."""
    found = pulses(image)
    if not found:
        return None
    bottom = max(b[1] for b in found)
    return min((b for b in found if b[1] >= bottom - 10), key=lambda b: b[0])


def beat_spacing(image, pulse):
    """The median distance in pixels of the R peaks of the row right of the pulse."""
    left, top, right, bottom = pulse
    band = image[max(0, top - 60): bottom + 20, right + 10: image.shape[1] - 20]
    dark = band.max(axis=2) < 60
    columns = np.nonzero(dark.any(axis=0))[0]
    if len(columns) < 50:
        return None
    tops = np.full(band.shape[1], band.shape[0])
    for c in columns:
        tops[c] = np.nonzero(dark[:, c])[0][0]
    labels, n = ndimage.label(tops <= tops.min() + 4)
    centres = [np.mean(np.nonzero(labels == i)[0]) for i in range(1, n + 1)]
    return float(np.median(np.diff(centres))) if len(centres) > 2 else None


def rows_of(found):
    return len({b[1] // 10 for b in found})


class DesignBandAndFramesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = XDisplay(screens=("%dx%dx24" % SCREEN,), tools=("xdotool", "xmllint"))

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.kit = ProgramHome(self.display)
        self.kit.env["TMPDIR"] = os.path.join(self.kit.root, "tmp")
        os.makedirs(self.kit.env["TMPDIR"])
        self.kit.env["PELIDOR_REGISTRY"] = os.path.join(self.kit.root, "registry")

    def tearDown(self):
        self.kit.close()

    def shot(self):
        return np.array(self.display.root_pixels())

    def xdotool(self, *args):
        self.display.tool("xdotool", *args)

    def band(self, image):
        """The design band's window: (left, top, right, bottom), found as the 30 rows whose
        fill runs widest across the bottom of the screen."""
        fill = np.all(image == BAND, axis=2)
        rows = [y for y in range(SCREEN[1] // 2, SCREEN[1]) if fill[y].sum() > 600]
        if not rows:
            return None
        labels, _ = ndimage.label(fill[rows[0]])
        widest = max(ndimage.find_objects(labels), key=lambda s: s[0].stop - s[0].start)[0]
        top = rows[0]
        bottom = top
        while bottom < SCREEN[1] and fill[bottom, widest.start: widest.start + 2].all():
            bottom += 1
        return widest.start, top, widest.stop, bottom

    def list_open(self, centre):
        """Whether a drop list shows above the list at its centre: its selected row's colour."""
        above = self.shot()[: centre[1] - 15, centre[0] - 30: centre[0] + 30]
        return np.count_nonzero(np.all(above == SELECTED_ROW, axis=2)) > 300

    def pick(self, centre, steps):
        """Opens the list at the centre, moves its selection by steps (up when negative) once it
        shows, and takes the item."""
        self.xdotool("mousemove", str(centre[0]), str(centre[1]), "click", "1")
        self.assertTrue(wait_for(lambda: self.list_open(centre), 60), "the list did not open")
        key = "Down" if steps > 0 else "Up"
        for _ in range(abs(steps)):
            self.xdotool("key", key)
        self.xdotool("key", "Return")
        self.assertTrue(wait_for(lambda: not self.list_open(centre), 60), "the list did not close")

    def wait_report(self, predicate, what, settled=False):
        """The screen once it shows what the predicate looks for; settled: once it also stands
        still, so that the rest of the report is read as the last paint left it."""
        found = wait_showing(self.shot, lambda image: bool(predicate(image)), settled=settled)
        self.assertIsNotNone(found, what)
        return found

    def test_corveth_design_band(self):
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        info = os.path.join(self.kit.root, "info.xml")
        with open(info, "w") as f:
            f.write("<fileinfo><filepath><mferpath>%s</mferpath><xmlpath>%s</xmlpath></filepath></fileinfo>"
                    % (os.path.join(records, "sinus.mwf"), os.path.join(records, "full.xml")))
        settings = os.path.join(self.kit.root, "config", "pelidor", "EcgSetting.xml")
        with open(settings, "w") as f:
            f.write(SETTINGS)
        designs = os.path.join(self.kit.root, "data", "pelidor", "ECGDesign")
        p = self.kit.start(CORVETH, "-f", info)

        # A custom design asked for and no design folder: the box while the window is made,
        # then stock design 3.
        box = self.display.answer("^Error$", p.pid)
        self.assertTrue(box, self.kit.output(p))
        main = wait_for(lambda: self.display.windows("^Tessarin EKG Viewer$", p.pid, visible_only=True), 60)
        self.assertTrue(main, self.kit.output(p))
        image = self.wait_report(lambda i: np.count_nonzero(np.all(i[:, 200:] == GRID, axis=2)) > 50000
                                 and rhythm_pulse(i) is not None, "no report", settled=True)
        self.assertFalse(os.path.exists(designs))
        # Vyx 3Ch+1Rh: three rows of leads and the rhythm row.
        self.assertEqual(rows_of(pulses(image)), 4)

        # The band along the bottom of the report area, its lists and boxes where they belong.
        left, top, right, bottom = self.band(image)
        self.assertEqual(bottom - top, 30)
        middle = (top + bottom) // 2
        fill = np.all(image[middle] == BAND, axis=1)
        gaps = [(s[0].start - left, s[0].stop - left) for s in ndimage.find_objects(ndimage.label(fill)[0])
                if s[0].start >= left and s[0].stop <= right]
        width = right - left
        # The lists 200, 100, 100 and 100 wide, 5 apart, from 2 inside the band; the custom box
        # ends 137 from the band's right edge and the import button fills the last 30 inside it.
        for gap in ((0, 2), (202, 207), (307, 312), (412, 417), (517, width - 137)):
            self.assertIn(gap, gaps)
        self.assertFalse(fill[right - 31: right - 3].any())
        design, speed, limb = (left + 102, middle), (left + 257, middle), (left + 362, middle)
        custom = (right - 2 - 135 + 10, middle)

        pulse = rhythm_pulse(image)
        height, spacing = pulse[3] - pulse[1], beat_spacing(image, pulse)
        self.assertGreater(height, 20)
        self.assertGreater(spacing, 30)

        # 50 mm/sec: the beats twice as far apart; the pulse keeps its height.
        self.pick(speed, 1)
        image = self.wait_report(lambda i: rhythm_pulse(i) and (beat_spacing(i, rhythm_pulse(i)) or 0)
                                 > 1.8 * spacing, "the speed did not double")
        self.assertAlmostEqual(beat_spacing(image, rhythm_pulse(image)) / spacing, 2.0, delta=0.1)
        self.assertLessEqual(abs((rhythm_pulse(image)[3] - rhythm_pulse(image)[1]) - height), 2)

        # 20 mm/mV for the limb leads: the rhythm row's pulse twice as high.
        self.pick(limb, 1)
        image = self.wait_report(lambda i: rhythm_pulse(i) and rhythm_pulse(i)[3] - rhythm_pulse(i)[1]
                                 > 1.8 * height, "the limb gain did not double")
        self.assertAlmostEqual((rhythm_pulse(image)[3] - rhythm_pulse(image)[1]) / height, 2.0, delta=0.1)

        # A stock design: Vyx 12Ch, three designs up the list.
        self.pick(design, -3)
        image = self.wait_report(lambda i: rows_of(pulses(i)) != 4 and rhythm_pulse(i) is not None,
                                 "the design did not change")
        twelve = rows_of(pulses(image))

        # Two design files in the folder, one of them no design, then "Custom Design": the list
        # holds both in the folder's order and the first is imported; the design's one trace
        # shows in its colour, and the program outlives a choice of the unreadable one.
        os.makedirs(designs)
        with open(os.path.join(designs, "Wide.xml"), "w") as f:
            f.write(DESIGN)
        with open(os.path.join(designs, "Bad.xml"), "w") as f:
            f.write("<not-a-design")
        order = [name for name in os.listdir(designs) if name.lower().endswith(".xml")]
        wide, bad = order.index("Wide.xml"), order.index("Bad.xml")
        self.xdotool("mousemove", str(custom[0]), str(custom[1]), "click", "1")
        shows_custom = (lambda i: np.count_nonzero(np.all(i == CUSTOM_TRACE, axis=2)) > 500)
        if wide != 0:
            self.pick(design, wide)
        image = self.wait_report(shows_custom, "the custom design did not show")
        self.pick(design, bad - wide)
        self.pick(design, wide - bad)
        image = self.wait_report(shows_custom, "the custom design did not stay")
        self.assertIsNone(p.poll())
        self.assertEqual(pulses(image), [])
        self.assertNotEqual(twelve, 4)

        self.xdotool("windowfocus", "--sync", main[0])
        self.xdotool("key", "--clearmodifiers", "alt+F4")
        self.assertEqual(p.wait(timeout=60), 0, self.kit.output(p))
        read = {path: subprocess.run(["xmllint", "--xpath", "string(/TESSARIN_ECG_DISPLAY_SETTING/%s)" % path,
                                      settings], capture_output=True, text=True).stdout.strip()
                for path in ("Display/Speed", "Display/Gain/Limb", "Display/Gain/Chest", "Design/ID",
                             "Design/FilePath")}
        self.assertEqual(read["Display/Speed"], "2")
        self.assertEqual(read["Display/Gain/Limb"], "3")
        self.assertEqual(read["Display/Gain/Chest"], "2")
        self.assertEqual(read["Design/ID"], "-1")
        self.assertEqual(read["Design/FilePath"], os.path.join(designs, "Wide.xml"))

    def test_kestrin_themed_frame(self):
        folder = os.path.join(self.kit.root, "waveforms")
        subprocess.run(["/usr/bin/python3", WAVEFORMS, folder], check=True, stdout=subprocess.DEVNULL)
        p = self.kit.start(KESTRIN, os.path.join(folder, "ecg12.dcm"))
        window = wait_for(lambda: self.display.windows("^Waveform Viewer$", p.pid, visible_only=True), 60)
        self.assertTrue(window, self.kit.output(p))
        geometry = self.display.tool("xdotool", "getwindowgeometry", "--shell", window[0]).stdout
        g = dict(line.split("=") for line in geometry.split())
        x0, y0, w = int(g["X"]), int(g["Y"]), int(g["WIDTH"])
        # The client's light background starts 29 rows down: a border of 4, a caption band of 25.
        image = self.wait_report(lambda i: tuple(i[y0 + 29, x0 + w // 2]) == (240, 240, 240), "no client area")
        column = image[y0: y0 + 30, x0 + w // 2]
        caption = tuple(column[10])
        self.assertTrue(all(tuple(c) == caption for c in column[6:27]), column)
        self.assertNotEqual(tuple(column[1]), caption)
        self.assertNotEqual(tuple(column[28]), (240, 240, 240))
        # The three caption buttons from the right edge of the band: equal cells 2 apart.
        band = image[y0 + 6: y0 + 27, x0: x0 + w - 4]
        differs = ~np.all(band == caption, axis=2).all(axis=0)
        cells = [(s[0].start, s[0].stop) for s in ndimage.find_objects(ndimage.label(differs)[0])
                 if s[0].start > w - 200]
        self.assertEqual(len(cells), 3, cells)
        widths = {b - a for a, b in cells}
        self.assertEqual(len(widths), 1, cells)
        self.assertEqual(cells[2][1], w - 4)
        self.assertEqual(cells[1][1], cells[2][0] - 2)
        self.assertEqual(cells[0][1], cells[1][0] - 2)
        # A click on the close cell ends the program.
        close = (x0 + (cells[2][0] + cells[2][1]) // 2, y0 + 15)
        self.xdotool("mousemove", str(close[0]), str(close[1]), "click", "1")
        self.assertTrue(wait_for(lambda: p.poll() is not None, 60), self.kit.output(p))
        self.assertEqual(p.returncode, 0)


if __name__ == "__main__":
    if not CORVETH or not KESTRIN:
        raise SystemExit("usage: corveth_design_x11_test.py CORVETH KESTRIN [unittest args]")
    unittest.main()
