"""Optical scout lines on screen: a fundus photograph and two four-frame optical tomography images
made at test time (pydicom, dcmmkdir), opened from their disc in three panes. After a click on the
toolbox's "Cross-link" switch, the path of the tomography frame shown lies in red on the fundus
where numpy projects its Reference Coordinates (row, column) into the fundus as it is fitted in
its pane, and nothing red lies elsewhere; wheel steps in the tomography pane move the red path to
the frame shown, and a second scan along the same paths in reverse order, in the pane below the
fundus, moves to its frame of the path shown. The monitor toolbar's "All lines" box adds the other
frames' paths, dotted with their black shadow a pixel down and right, and takes them away again.
PELIDOR_SHOTS=<folder> keeps the screenshots."""
import shutil
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import oct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
from x11kit import XDisplay, wait_for  # noqa: E402

# The toolbox's cross-link switch, in the header above the tool groups, and the "All lines" box of
# the monitor toolbar that comes with the cross-link (1280 x 1024 screen).
SWITCH = (56, 54)
ALL_LINES = (596, 10)
# Both panes of the fundus and the tomography side by side in a 2 x 2 image-set layout.
LAYOUT = """<General><Layout_Setting><Default_Layout Default_layout="OP">
<Modality_sequence Name="OP" Combine_series="0" Cell_layout="0101" Use_sequence="0" Select_all_sequences="0"
 Use_Hangingprotocol="0" Multiframe_unfold="1"><Monitor_sequence Matching_Type="1" Monitor_Count="1">
<Monitor Index="0" Imageset_Layout_Name="2 X 2"/></Monitor_sequence></Modality_sequence></Default_Layout>
</Layout_Setting></General>"""
# Within this many pixels of numpy's path (the pen is 2 pixels wide, points are whole pixels).
NEAR = 2.5


def red(shot):
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g < 80) & (b < 80)


def distance_to(path, xs, ys):
    """Each point's distance to the polyline."""
    best = np.full(len(xs), np.inf)
    points = np.column_stack((xs, ys)).astype(float)
    for a, b in zip(path[:-1], path[1:]):
        d = b - a
        t = np.clip(((points - a) @ d) / (d @ d), 0, 1)
        best = np.minimum(best, np.linalg.norm(points - (a + t[:, None] * d), axis=1))
    return best


def along(path, count=12):
    """Points spread along a polyline, its ends left out."""
    lengths = np.linalg.norm(np.diff(path, axis=0), axis=1)
    marks = np.linspace(0.08, 0.92, count) * lengths.sum()
    out = []
    for mark in marks:
        k = int(np.searchsorted(np.cumsum(lengths), mark))
        k = min(k, len(lengths) - 1)
        t = (mark - lengths[:k].sum()) / lengths[k]
        out.append(path[k] + t * (path[k + 1] - path[k]))
    return out


class OPTScoutLineScreenTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-opt-scout-")
        cls.medium, cls.files = oct_medium.make_medium(cls.folder, repeat=True)
        screen.write_profile(cls.medium, LAYOUT)
        cls.renders = {}

    def open_study(self):
        """The study list's one row opened; its patient id stands where the CT study's row is
        probed, so the row is known painted by its empty sex column."""
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(lambda: self.screen_grey[110, 290] > 200, 60)
        self.open_row(p, 110)
        return p

    def two_panes(self):
        """The first row's two panes: the black run below the toolbars left of the fundus (the
        tomography reaches its pane's right edge)."""
        shot = self.screenshot(False)
        ys = np.nonzero(shot[:, screen.FRAME_BARS_WIDTH + 4] < 4)[0]
        runs = [r for r in np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1) if len(r) > 100]
        if not runs:
            return None
        width = (shot.shape[1] - screen.FRAME_BARS_WIDTH) // 2
        top, height = int(runs[0][0]), int(runs[0][-1] - runs[0][0] + 1)
        return [(screen.FRAME_BARS_WIDTH + c * width, top, width, height) for c in range(2)]

    @staticmethod
    def pane_below(pane):
        """The pane under another: a pane's height and its two bars (60 pixels) lower."""
        return (pane[0], pane[1] + pane[3] + 60, pane[2], pane[3])

    def fundus_shown(self, pane):
        """The fundus's place (left, top, width, height) once it fills its pane square."""
        rect = self.shown_image(self.screen_frame(), pane)
        return rect if rect is not None and rect[2] > 100 and abs(rect[2] - rect[3]) <= 2 else None

    def frame_shown(self, pane, lift=0):
        """The frame (from 0) of the first scan whose grey, lifted by `lift`, the pane's middle
        shows; None for another."""
        shot = self.screenshot()
        grey = float(np.median(shot[pane[1] + pane[3] // 2 - 5:pane[1] + pane[3] // 2 + 5,
                                    pane[0] + pane[2] // 2 - 5:pane[0] + pane[2] // 2 + 5]))
        near = [k for k, level in enumerate(oct_medium.FRAME_GREYS) if abs(level + lift - grey) <= 8]
        return near[0] if near else None

    def wheel(self, pane, button, times=1):
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "sleep", "0.2", "mousemove", str(x + 3), str(y + 2),
                          "sleep", "0.2", "click", "--repeat", str(times), "--delay", "80", button)

    def page_to(self, pane, frame):
        """Wheel steps, one at a time as a hand gives them, until the pane shows the frame."""
        for _ in range(3 * len(oct_medium.FRAME_GREYS)):
            now = wait_for(lambda: self.frame_shown(pane) is not None and [self.frame_shown(pane)], 30)
            if not now or now[0] == frame:
                return bool(now)
            self.wheel(pane, "5" if now[0] < frame else "4")
            wait_for(lambda: self.frame_shown(pane) != now[0], 10)
        return False

    def red_on(self, image):
        left, top, width, height = image
        ys, xs = np.nonzero(red(self.screen_colour[top:top + height, left:left + width]))
        return xs + left, ys + top

    def path_drawn(self, image, frame):
        """Whether the red pixels on the fundus are the frame's path: some near every probe along
        numpy's projection, none away from it."""
        path = oct_medium.view_path(frame, image)
        xs, ys = self.red_on(image)
        if len(xs) < 40:
            return False
        if distance_to(path, xs, ys).max() > NEAR + 1:
            return False
        return all(np.hypot(xs - p[0], ys - p[1]).min() <= NEAR for p in along(path))

    def shadows_near(self, image, frame):
        """The share of probes along the frame's projected path with a black shadow pixel within
        reach a pixel down and right (the fundus itself has no black)."""
        left, top, width, height = image
        dark = self.screen_grey[top:top + height, left:left + width] < 12
        hits = 0
        probes = along(oct_medium.view_path(frame, image), 16)
        for p in probes:
            x, y = int(round(p[0] + 1)) - left, int(round(p[1] + 1)) - top
            hits += bool(dark[max(y - 3, 0):y + 4, max(x - 3, 0):x + 4].any())
        return hits / len(probes)

    def assert_path(self, image, frame, name):
        found = wait_for(lambda: self.path_drawn(image, frame), 60)
        self.keep(name)
        xs, ys = self.red_on(image)
        self.assertTrue(found, "frame %d: %d red pixels, numpy's path %s" %
                        (frame + 1, len(xs), oct_medium.view_path(frame, image).round(1).tolist()))

    def test_the_tomography_frames_paths_show_on_the_fundus_and_follow_the_wheel(self):
        p = self.open_study()
        # The panes read again from each look until the fundus fills the first one square: before
        # the lower row's bar is painted the two rows read as one pane.
        def fundus_in_first():
            found = self.two_panes()
            return found if found and self.fundus_shown(found[0]) else None
        panes = wait_for(fundus_in_first, 60)
        self.assertTrue(panes, "%s\n%s" % (self.two_panes(), self.home.output(p)[-3000:]))
        fundus, tomography = panes
        self.assertTrue(wait_for(lambda: self.frame_shown(tomography) == 0, 60), self.home.output(p)[-3000:])
        # Looked for again: the panes are painted again as the other scans come in, and a screen
        # read in the middle of a paint shows part of the fundus.
        image = wait_for(lambda: self.fundus_shown(fundus), 60)
        self.keep("opt-before-link")
        self.assertTrue(image, "no whole fundus once the tomography showed")
        self.assertEqual(len(self.red_on(image)[0]), 0, "red before the cross-link")

        # The switch shows no pressed look: it is clicked until the monitor toolbar that comes
        # with the cross-link shows. The toolbar moves the panes down; a wheel step in the
        # tomography pane then brings a red path onto the fundus.
        self.assertTrue(self.click_until(*SWITCH, 1, self.monitor_toolbar_shown),
                        "no monitor toolbar after the cross-link switch: " + self.home.output(p)[-3000:])
        self.wait_settled()
        fundus, tomography = wait_for(self.two_panes, 60)
        self.wheel(tomography, "5")
        self.assertTrue(wait_for(lambda: len(self.red_on(self.fundus_shown(fundus) or fundus)[0]) > 40, 60),
                        "no path after the cross-link switch: " + self.home.output(p)[-3000:])
        image = wait_for(lambda: self.fundus_shown(fundus), 60)
        self.assertTrue(image, "no whole fundus")

        # Back to the first frame, then on to the third: the red path is the frame's shown.
        # The second scan, below the fundus, shows its frame along the same path: its frames run
        # the other way, so the path, not the frame number, decides.
        repeat = self.pane_below(fundus)
        lift = oct_medium.REPEAT_LIFT
        for frame in (0, 2):
            self.assertTrue(self.page_to(tomography, frame), "not at frame %d" % (frame + 1))
            self.assert_path(image, frame, "opt-frame-%d" % (frame + 1))
            self.assertTrue(wait_for(lambda: self.frame_shown(repeat, lift) == frame, 60),
                            "the second scan is not at the path of frame %d" % (frame + 1))
        others = [k for k in range(len(oct_medium.PATHS)) if k != 2]
        # Read once the fundus is drawn for the last frame: a look in the middle of its paint
        # may still hold the path of the frame before.
        self.wait_settled()
        self.assertEqual([k for k in others if self.shadows_near(image, k) > 0.5], [], "other paths without all lines")

        # All lines: the other frames' paths come dotted with their shadows; the current stays red.
        self.display.tool("xdotool", "mousemove", *map(str, ALL_LINES), "click", "1")
        shown = wait_for(lambda: all(self.shadows_near(image, k) > 0.8 for k in others), 60)
        self.keep("opt-all-lines")
        self.assertTrue(shown, "all lines: shadows along the paths %s" %
                        [round(self.shadows_near(image, k), 2) for k in others])
        self.assertTrue(wait_for(lambda: self.path_drawn(image, 2), 30), "the current path is no longer the red one")
        self.display.tool("xdotool", "mousemove", *map(str, ALL_LINES), "click", "1")
        gone = wait_for(lambda: all(self.shadows_near(image, k) < 0.5 for k in others), 60)
        self.keep("opt-one-line")
        self.assertTrue(gone, "the other paths stayed after all lines went off")
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: opt_scout_line_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
