"""The viewer frame demo under Xvfb: screenshots of the bars around a 2 x 3 view drawn
through the back buffer, the loading bar, a message and the layout picker, checked by pixel
probes; xdotool clicks, drags, wheel turns and keys that must reach the cell under the pointer.
Runs on the X server of testkit/xvfb-run (DISPLAY); skips when xdotool or ImageMagick's import
cannot be used."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
DISPLAY = os.environ.get("DISPLAY", "")
WIDTH, HEIGHT = 1280, 1024

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testkit"))
import screen_wait  # noqa: E402


def tool(*args):
    return subprocess.run(args, env=dict(os.environ, DISPLAY=DISPLAY), capture_output=True, timeout=60)


def wait_for(predicate, seconds=60.0):
    """The predicate's first true value within the bound (stretched by the machine's load), else None."""
    return screen_wait.wait_for(predicate, seconds)


def screenshot():
    """The screen as rows of (r, g, b) through ImageMagick's import (binary PPM)."""
    data = tool("import", "-window", "root", "ppm:-").stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height, depth = int(fields[1]), int(fields[2]), int(fields[3])
    step = 2 if depth > 255 else 1
    pixels = data[pos:]

    def at(x, y):
        i = (y * width + x) * 3 * step
        return tuple(pixels[i + k * step] for k in range(3))
    return at


def colour_of_cell(cell):
    # The demo's cells: RGB(40 + 30k, 200 - 20k, 60 + 25k).
    return (40 + 30 * cell, 200 - 20 * cell, 60 + 25 * cell)


class ViewerFrameX11Test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for name in ("xdotool", "import"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if not PROGRAM or not os.path.exists(PROGRAM):
            raise unittest.SkipTest("no demo program")
        if not DISPLAY:
            raise AssertionError("no DISPLAY: run the test through testkit/xvfb-run")

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="viewer-frame-x11-")
        os.makedirs(os.path.join(self.home, "runtime"), mode=0o700)
        self.demo = None

    def tearDown(self):
        if self.demo is not None and self.demo.poll() is None:
            self.demo.kill()
            self.demo.wait()
        if self.demo is not None:
            self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def start(self, mode, probe_colour=None):
        self.log = open(os.path.join(self.home, "out.txt"), "w+")
        env = dict(os.environ, DISPLAY=DISPLAY, QT_QPA_PLATFORM="xcb",
                   XDG_RUNTIME_DIR=os.path.join(self.home, "runtime"))
        self.demo = subprocess.Popen([PROGRAM, mode], env=env, stdout=self.log, stderr=subprocess.DEVNULL)
        line = wait_for(lambda: next((l for l in self.output().splitlines() if l.startswith("ready")), None))
        self.assertIsNotNone(line, "the demo did not start")
        x, y, w, h, cw, ch = (int(v) for v in line.split()[1:])
        self.view = (x, y, w, h)
        self.cell = (cw, ch)
        # Wait until the screen shows the window's picture.
        expected = probe_colour if probe_colour is not None else colour_of_cell(0)
        self.assertTrue(wait_for(lambda: screenshot()(x + 10, y + 10) == expected),
                        "the view never showed " + str(expected))
        return screenshot()

    def output(self):
        self.log.flush()
        with open(self.log.name) as f:
            return f.read()

    def events(self, count, holds=lambda events: True):
        """The events once at least count have been printed and they hold what is looked for."""
        def printed():
            events = [l.split() for l in self.output().splitlines() if l.startswith("event")]
            return events if len(events) >= count and holds(events) else None
        got = wait_for(printed)
        self.assertIsNotNone(got, "fewer than %d events or not the ones looked for: %s" % (count, self.output()))
        return got

    def cell_origin(self, cell):
        cw, ch = self.cell
        row, column = divmod(cell, 3)
        return (self.view[0] + (cw + 2) * column + 2, self.view[1] + (ch + 2) * row + 2)

    def test_bars_around_the_cells_with_their_gaps(self):
        at = self.start("view")
        x, y, w, h = self.view
        for cell in range(6):
            cx, cy = self.cell_origin(cell)
            self.assertEqual(at(cx, cy), colour_of_cell(cell), cell)
            self.assertEqual(at(cx - 1, cy), (0, 0, 0), cell)       # the 2-pixel gap left of it
            self.assertEqual(at(cx, cy - 1), (0, 0, 0), cell)       # and above it
            self.assertEqual(at(cx + self.cell[0] - 1, cy + self.cell[1] - 1), colour_of_cell(cell), cell)
        # The bars: the toolbox (its header, its band, its black edge at x 99) and the thumbnail
        # bar from x 100 on the left of a wide frame, the monitor toolbar on top of the monitor
        # area, the cine bar under it.
        self.assertEqual(at(10, 20), (77, 78, 98))
        self.assertEqual(at(10, 500), (108, 111, 133))
        self.assertEqual(at(99, 500), (0, 0, 0))
        self.assertEqual(at(100, 500), (108, 111, 133))
        self.assertEqual(at(x + w - 10, y - 5), (26, 28, 37))  # right of its check boxes
        self.assertEqual(at(x + 10, y + h + 5), (108, 111, 133))
        self.assertEqual(y, 20)
        self.assertEqual(HEIGHT - (y + h), 30)

    def test_mouse_wheel_and_keys_reach_the_cell_under_the_pointer(self):
        self.start("view")
        cx, cy = self.cell_origin(4)
        stepx, stepy = self.view[2] // 3 + 1, self.view[3] // 2 + 1
        px, py = cx + 40, cy + 30
        tool("xdotool", "mousemove", str(px), str(py), "click", "1")
        ev = self.events(2)
        start = next(e for e in ev if e[1] == "start")
        self.assertEqual(start[2], "4")
        vx, vy = px - self.view[0], py - self.view[1]
        self.assertEqual((int(start[4]), int(start[5])), (vx - stepx, vy - stepy))
        self.assertEqual(int(start[3]) & 1, 1)
        self.assertTrue(any(e[1] == "end" and e[2] == "4" for e in ev))

        # A drag stays with the captured cell.
        before = len(ev)
        time.sleep(0.6)  # past the double-click time
        tool("xdotool", "mousedown", "1")
        tool("xdotool", "mousemove", str(px + 500), str(py - 300))
        tool("xdotool", "mouseup", "1")
        ev = self.events(before + 3)
        drags = [e for e in ev[before:] if e[1] == "drag"]
        self.assertTrue(drags)
        self.assertTrue(all(e[2] == "4" for e in drags))
        self.assertEqual(int(drags[-1][4]), px + 500 - self.view[0] - stepx)

        # The wheel and Shift+Ctrl+A go to the cell under the pointer: cell 0 here.
        qx, qy = self.cell_origin(0)
        tool("xdotool", "mousemove", str(qx + 20), str(qy + 20))
        before = len(self.events(1))
        tool("xdotool", "click", "5")
        ev = self.events(before + 1, lambda events: any(e[1] == "wheel" for e in events[before:]))
        wheel = [e for e in ev if e[1] == "wheel"]
        self.assertTrue(wheel, self.output())
        self.assertEqual(wheel[-1][2], "0")
        self.assertEqual(wheel[-1][6], "-120")
        tool("xdotool", "key", "shift+ctrl+a")
        seen = len(ev)
        ev = self.events(seen + 1, lambda events: any(e[1] == "key" for e in events[seen:]))
        keys = [e for e in ev if e[1] == "key"]
        self.assertTrue(keys, self.output())
        self.assertEqual(keys[-1][2], "0")
        self.assertEqual(int(keys[-1][3]), (6 << 16) | 65)

        # A move during a double click carries 128, until the button comes up.
        time.sleep(0.6)
        tool("xdotool", "click", "1")
        tool("xdotool", "mousedown", "1")
        tool("xdotool", "mousemove", str(qx + 30), str(qy + 25))
        tool("xdotool", "mouseup", "1")
        tool("xdotool", "mousemove", str(qx + 35), str(qy + 28))

        def moved_after_double_click(events):
            """Both moves have come: the one with the button down and the one after it."""
            clicks = [i for i, e in enumerate(events) if e[1] == "dclick"]
            return clicks and len([e for e in events[clicks[-1]:] if e[1] == "drag"]) >= 2
        ev = self.events(1, moved_after_double_click)
        self.assertTrue(any(e[1] == "dclick" for e in ev), self.output())
        after = ev[max(i for i, e in enumerate(ev) if e[1] == "dclick"):]
        moves = [int(e[3]) for e in after if e[1] == "drag"]
        self.assertTrue(moves and moves[0] & 128, self.output())
        self.assertEqual(moves[-1] & 128, 0)

    def test_loading_bar_from_a_third_of_the_width(self):
        at = self.start("loading", probe_colour=(0, 0, 0))
        x, y, w, h = self.view
        bar_left = w // 3
        filled = int(0.42 * bar_left)
        top = (h // 2) - 15
        self.assertTrue(wait_for(lambda: screenshot()(x + bar_left + 2, y + top + 2) == (255, 255, 0)))
        at = screenshot()
        self.assertEqual(at(x + bar_left + filled - 2, y + top + 2), (255, 255, 0))
        self.assertEqual(at(x + bar_left + filled + 5, y + top + 2), (0, 0, 0))
        self.assertEqual(at(x + bar_left + filled + 5, y + top), (255, 255, 0))
        self.assertEqual(at(x + bar_left - 3, y + top + 2), (0, 0, 0))

    def test_layout_picker_and_message(self):
        self.start("picker", probe_colour=(0, 0, 0))
        x, y, w, h = self.view
        half_w, half_h = int(w * 0.5 + 0.5), int(h * 0.5 + 0.5)
        # The picker draws over the black view after the window shows.
        at = wait_for(lambda: (lambda a: a if a(x + half_w, y + 10) == (255, 255, 0) else None)(screenshot()))
        self.assertIsNotNone(at, "the picker never showed")
        self.assertEqual(at(x + half_w // 2, y + half_h // 2 + 40), (255, 255, 0))  # the centre entry's edge
        self.assertEqual(at(x + half_w, y + 10), (255, 255, 0))                     # between the quadrants
        self.assertEqual(at(x + 10, y + 10), (0, 0, 0))
        self.demo.kill()
        self.demo.wait()
        self.log.close()
        self.start("message", probe_colour=(0, 0, 0))

        def yellow(at):
            return sum(1 for px in range(x, x + w, 2) for py in range(y + h // 2 - 12, y + h // 2 + 12)
                       if at(px, py)[0] > 150 and at(px, py)[1] > 150 and at(px, py)[2] < 100)
        # The message's letters, once it is drawn over the black view.
        self.assertTrue(wait_for(lambda: yellow(screenshot()) > 20), "the message never showed")


if __name__ == "__main__":
    unittest.main()
