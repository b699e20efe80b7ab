"""The EKG viewer's design band and its page's scroll bar under Xvfb, on a record made at test
time: the band's lists and buttons draw their texts with a contrast of at least 4.5 (WCAG 2)
against the face under them, measured on the screen's pixels; at 50 mm/sec the page is wider
than the view and its horizontal bar moves it: a click on the track right of the thumb shows
the page's right end (its calibration pulses there), a click on the left arrow moves it back
20 pixels, and the thumb follows. Skips when Xvfb or xdotool cannot be used."""
import os
import subprocess
import sys
import unittest

import numpy as np

CORVETH = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
# Before the design test's module reads the command line for its own programs.
import corveth_design_x11_test as design  # noqa: E402
from corveth_design_x11_test import GRID, RECORDS, SCREEN, pulses, rhythm_pulse  # noqa: E402


SETTINGS = """<?xml version="1.0"?><TESSARIN_ECG_DISPLAY_SETTING><Display><Speed>1</Speed><Gain><Limb>2</Limb>\
<Chest>2</Chest></Gain></Display><Design><ID>3</ID><FilePath></FilePath></Design></TESSARIN_ECG_DISPLAY_SETTING>"""
THUMB, TRACK = (240, 240, 240), (200, 200, 200)
BAR = 17
LINE = 20  # the report control's line step in pixels


def luminance(colour):
    c = np.asarray(colour, dtype=float) / 255.0
    linear = np.where(c <= 0.03928, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return float(linear @ np.array([0.2126, 0.7152, 0.0722]))


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def runs(row, colour):
    """(start, stop) of each run of the colour along a row of pixels."""
    hit = np.concatenate(([False], np.all(row == colour, axis=1), [False]))
    edges = np.flatnonzero(np.diff(hit.astype(int)))
    return list(zip(edges[0::2], edges[1::2]))


class BandAndScrollBarTest(unittest.TestCase):
    # The design test's display, folders and band helpers, without its own tests (held by its
    # module's name only, so that the loader does not run them here).
    Design = design.DesignBandAndFramesTest
    setUpClass = classmethod(Design.setUpClass.__func__)
    tearDownClass = classmethod(Design.tearDownClass.__func__)
    setUp, tearDown = Design.setUp, Design.tearDown
    shot, xdotool, band = Design.shot, Design.xdotool, Design.band
    list_open, pick, wait_report = (Design.list_open, Design.pick,
                                    Design.wait_report)

    @staticmethod
    def bar_row(image, top):
        """The middle row of the horizontal bar over the band: the middle one of the rows above
        it with the longest run of the track's colour, None without one."""
        longest = {y: max([b - a for a, b in runs(image[y], TRACK)] or [0]) for y in range(top - 2 * BAR, top)}
        best = max(longest.values())
        rows = [y for y, n in longest.items() if n == best]
        return rows[len(rows) // 2] if best > 40 else None

    @staticmethod
    def thumb(image, y):
        """The thumb's face, (start, stop) on the bar's row, or None without one."""
        found = [r for r in runs(image[y], THUMB) if r[1] - r[0] > 20]
        return max(found, key=lambda r: r[1] - r[0]) if found else None

    def test_band_texts_read_as_enabled_and_the_page_scrolls(self):
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        info = os.path.join(self.kit.root, "info.xml")
        with open(info, "w") as f:
            f.write("<fileinfo><filepath><mferpath>%s</mferpath><xmlpath>%s</xmlpath></filepath></fileinfo>"
                    % (os.path.join(records, "sinus.mwf"), os.path.join(records, "full.xml")))
        with open(os.path.join(self.kit.root, "config", "pelidor", "EcgSetting.xml"), "w") as f:
            f.write(SETTINGS)
        p = self.kit.start(CORVETH, "-f", info)
        image = self.wait_report(lambda i: np.count_nonzero(np.all(i[:, 200:] == GRID, axis=2)) > 50000
                                 and rhythm_pulse(i) is not None and self.band(i) is not None, "no report")
        left, top, right, bottom = self.band(image)
        middle = (top + bottom) // 2

        # Each text area: the lists' left of their drop buttons, the box's caption, the button's dots.
        areas = {"design": (left + 4, left + 180), "speed": (left + 209, left + 285),
                 "limb": (left + 314, left + 390), "chest": (left + 419, left + 495),
                 "custom": (right - 2 - 135 + 18, right - 37), "import": (right - 30, right - 4)}
        for name, (x0, x1) in areas.items():
            part = image[middle - 6: middle + 7, x0: x1].reshape(-1, 3)
            colours, counts = np.unique(part, axis=0, return_counts=True)
            ground = colours[counts.argmax()]
            text = max((tuple(c) for c in colours), key=lambda c: abs(luminance(c) - luminance(ground)))
            self.assertGreater(counts.sum() - counts.max(), 10, "no text in the %s area" % name)
            self.assertGreaterEqual(contrast(text, ground), 4.5, (name, text, tuple(ground)))

        # 50 mm/sec: the page twice as wide, its horizontal bar just above the band.
        self.pick((left + 257, middle), 1)
        image = self.wait_report(lambda i: self.bar_row(i, top) is not None, "no horizontal bar on the page")
        bar_y = self.bar_row(image, top)
        image = self.wait_report(lambda i: self.thumb(i, bar_y) is not None, "no thumb on the page's bar")
        start, stop = self.thumb(image, bar_y)
        bar_right = max(r[1] for r in runs(image[bar_y], TRACK))
        self.assertGreater(bar_right, stop + 40)
        self.assertLess(min(b[0] for b in pulses(image)), SCREEN[0] // 3, "the page's left end is not shown")

        # The track right of the thumb: a page on, here the page's end, its pulses at the right.
        self.xdotool("mousemove", str((stop + bar_right) // 2), str(bar_y), "click", "1")
        image = self.wait_report(lambda i: abs((self.thumb(i, bar_y) or (0, 0))[1] - bar_right) <= 3
                                 and pulses(i) and min(b[0] for b in pulses(i)) > SCREEN[0] // 2,
                                 "the page did not move to its right end")
        end_pulses = pulses(image)
        moved = self.thumb(image, bar_y)
        self.assertGreater(moved[0], start)
        self.assertEqual(moved[1] - moved[0], stop - start)

        # The left arrow: a line back, the page drawn 20 pixels further right.
        self.xdotool("mousemove", str(start - BAR // 2), str(bar_y), "click", "1")
        image = self.wait_report(lambda i: pulses(i) and pulses(i)[0][0] != end_pulses[0][0],
                                 "the left arrow did not move the page")
        self.assertEqual([b[0] - LINE for b in pulses(image)], [b[0] for b in end_pulses])
        self.assertLess(self.thumb(image, bar_y)[0], moved[0])
        self.assertIsNone(p.poll())


if __name__ == "__main__":
    if not CORVETH:
        raise SystemExit("usage: corveth_band_x11_test.py CORVETH [unittest args]")
    unittest.main()
