#!/usr/bin/python3
"""The 3D-tool demo's transfer-function graph under Xvfb: the histogram's grey columns over the
plot, the blue density scale, the white line and the colour strip under it; a click on the zoom
button narrows the visible range by a tenth, a drag along the strip shifts the function by
trunc((high - low) / width x dx), and Enter in the numeric row orders the thresholds from the
right and clamps the opacity. The line of the default function: its handles, green when the
mouse is nearest it, dotted once switched off with the right button, and a drag of its top-left
handle moves its second density to trunc(x s + low + 0.5). A click on the colour bar opens the
colour picker; a swatch and OK add a colour point of that colour, whose marker shows it; Delete
in a marker's menu removes its point."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app", "Shell", "tests",
                                "x11"))
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402
from demo_screen import DemoRun, count, pixels, save  # noqa: E402

DEMO = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
WIDTH, HEIGHT = 600, 300
GREY, AXIS, WHITE, HANDLE = (119, 119, 119), (110, 135, 240), (255, 255, 255), (80, 80, 80)
STRIP_Y = HEIGHT - 57 + 3
PLOT_TOP, PLOT_BOTTOM = 35, HEIGHT - 59
PLOT_H = PLOT_BOTTOM - PLOT_TOP
GREEN, HANDLE_FILL = (0, 200, 0), (80, 80, 80)
BAR_Y, MARKER_Y = HEIGHT - 42, HEIGHT - 28
BLUE_BUTTON = 28  # (0, 0, 255): row 3, column 4 of the picker
FIELD_X0 = (WIDTH - 308) // 2 - 45 + 53


class Graph(DemoRun):
    def __init__(self, display, home):
        self.display, self.home = display, home
        super().__init__(home, DEMO, ["--tool", "otf"], "otf-demo.txt", wait_for, ProgramHome.output)

    def states(self, notification=None):
        """(id, low, high, selected, densities, opacity) of each notification line."""
        found = []
        for w in self.lines():
            if w[0] != "otf" or (notification is not None and w[1] != str(notification)):
                continue
            line = w[w.index("line") + 1:w.index("opacity")]
            found.append((int(w[1]), int(w[3]), int(w[4]), int(w[6]), [float(v) for v in line], float(w[-1])))
        return found

    def xdotool(self, *args):
        self.display.tool("xdotool", *args)

    def move(self, x, y):
        self.xdotool("mousemove", str(self.x + x), str(self.y + y))

    def click(self, x, y):
        self.move(x, y)
        self.xdotool("click", "1")

    def pixels(self):
        return pixels(self.display, self.x, self.y, WIDTH, HEIGHT)

    def colours(self):
        """The colour points of the last colour notification: (density, (r, g, b)) each."""
        found = [w for w in self.lines() if w[0] == "colours"]
        if not found:
            return None
        v = [int(n) for n in found[-1][2:]]
        return [(v[i], tuple(v[i + 1:i + 4])) for i in range(0, len(v), 4)]

    def drag(self, x0, y0, x1, y1, button="1"):
        self.move(x0, y0)
        self.xdotool("mousedown", button)
        self.move((x0 + x1) // 2, (y0 + y1) // 2)
        self.move(x1, y1)
        self.xdotool("mouseup", button)


def xs(state):
    """numpy's graph x of each of the state's densities: trunc((d - low) / s + 0.5)."""
    _, low, high, _, line, _ = state
    s = (high - low) / WIDTH
    return np.trunc((np.array(line) - low) / s + 0.5).astype(int)


class OTFGraphX11Test(unittest.TestCase):
    def setUp(self):
        if not DEMO or not os.path.exists(DEMO):
            raise unittest.SkipTest("no demo program")
        self.display = XDisplay(screens=("1024x768x24",), tools=("xdotool", "import", "xdpyinfo"))
        self.home = ProgramHome(self.display)
        self.graph = Graph(self.display, self.home)
        self.shot = os.path.join(os.environ.get("TOOL3D_SHOTS", self.home.root), "otf-graph-%s.png" % self._testMethodName[5:])
        held = []
        wait_for(lambda: held.append(self.graph.pixels()) or self.drawn(held[-1]))
        self.image = held[-1] if held and self.drawn(held[-1]) else None
        self.assertIsNotNone(self.image, "the graph was not drawn")
        self.first = self.graph.states(10227)[-1]

    @staticmethod
    def drawn(image):
        return count(image, GREY, slice(35, HEIGHT - 59)) > 1000 and count(image, AXIS) > 100

    def tearDown(self):
        if getattr(self, "image", None) is not None:
            save(self.display, self.graph.x, self.graph.y, WIDTH, HEIGHT, self.shot)
        self.home.close()
        self.graph.p.stdin.close()
        self.graph.p.log.close()
        self.display.close()

    def test_histogram_scale_line_and_strip(self):
        image = self.image
        # Columns stand on the plot bottom; nothing grey above the plot or in the strip.
        self.assertGreater(count(image, GREY, slice(HEIGHT - 60, HEIGHT - 59)), 50)
        self.assertEqual(count(image, GREY, slice(0, 35)), 0)
        self.assertEqual(count(image, GREY, slice(HEIGHT - 57, HEIGHT - 49)), 0)
        # The white line runs the full width but where the line's foot handles cover it.
        self.assertEqual(count(image, WHITE, slice(HEIGHT - 59, HEIGHT - 58)) +
                         count(image, HANDLE, slice(HEIGHT - 59, HEIGHT - 58)), WIDTH)
        # The default function colours the strip only where it gives opacity: at its high end.
        strip = image[STRIP_Y]
        lit = np.flatnonzero(strip.sum(axis=1) > 0)
        self.assertGreater(lit.size, 10)
        _, low, high, _, line, _ = self.first
        first_lit_density = low + lit[0] * (high - low) / WIDTH
        self.assertGreaterEqual(first_lit_density, line[0] - 2 * (high - low) / WIDTH)
        # The scale's numbers are in the band above the plot.
        self.assertGreater(count(image, AXIS, slice(19, 35)) + count(image, AXIS, slice(35, HEIGHT - 59)), 200)

    def test_zoom_button_narrows_the_range(self):
        _, low, high, _, _, _ = self.first
        self.graph.click(12, HEIGHT - 12)
        a = 0.1 * (high - low)
        want = (low + int(a * 0.5), high + int(-a * 0.5))
        self.assertTrue(wait_for(lambda: any((s[1], s[2]) == want for s in self.graph.states(10217))),
                        self.graph.states())
        # The scale's lines move with the range: the picture changes.
        self.assertTrue(wait_for(lambda: not np.array_equal(self.graph.pixels(), self.image)))

    def test_strip_drag_shifts_the_function(self):
        _, low, high, _, line, _ = self.first
        self.graph.move(300, HEIGHT - 54)
        self.graph.xdotool("mousedown", "1")
        self.graph.move(330, HEIGHT - 54)
        self.graph.xdotool("mouseup", "1")
        shifts = lambda: self.graph.states(10232)  # noqa: E731
        self.assertTrue(wait_for(lambda: len(shifts()) > 0), self.graph.states())
        moved = shifts()[-1][4]
        step = (high - low) / WIDTH
        # One motion or several: each moves by its own truncated share of the 30 pixels.
        self.assertLessEqual(abs(moved[0] - line[0] - int(step * 30)), len(shifts()))
        self.assertEqual(np.diff(moved).tolist(), np.diff(line).tolist())

    def test_enter_orders_thresholds_and_clamps_opacity(self):
        for k, text in enumerate(["300", "200", "100", "400"]):
            self.type_into(FIELD_X0 + 43 * k + 20, text)
        opacity_x = (WIDTH - 308) // 2 - 45 + 271 + 20
        self.type_into(opacity_x, "1.7")
        self.graph.xdotool("key", "Return")
        self.assertTrue(wait_for(lambda: any(s[4] == [98, 99, 100, 400] and s[5] == 1.0
                                             for s in self.graph.states(10202))), self.graph.states())

    def test_top_left_handle_drag_moves_the_second_density(self):
        _, low, high, _, line, opacity = self.first
        x = xs(self.first)
        top = int(PLOT_TOP + PLOT_H - PLOT_H * opacity + 0.5)
        target = min(x[1] + 40, x[2])
        self.graph.drag(x[1], top, target, top)
        s = (high - low) / WIDTH
        want = int(np.trunc(target * s + low + 0.5))
        self.assertTrue(wait_for(lambda: any(st[4][1] == want for st in self.graph.states(10202))),
                        (want, self.graph.states(10202)))

    def test_handles_green_and_dotted_lines(self):
        x = xs(self.first)
        opacity = self.first[5]
        top = int(PLOT_TOP + PLOT_H - PLOT_H * opacity + 0.5)
        corners = [(x[0], PLOT_BOTTOM), (x[1], top), (x[2], top), (x[3], PLOT_BOTTOM)]
        visible = [(cx, cy) for cx, cy in corners if 3 <= cx < WIDTH - 3]
        self.assertGreater(len(visible), 1)
        image = self.image
        for cx, cy in visible:
            # The handle: dark fill inside the square of +-4 pixels.
            self.assertEqual(tuple(image[cy + 2, cx + 2]), HANDLE_FILL, (cx, cy))
        # The mouse inside the line makes it the nearest: its top edge turns green.
        middle = (x[1] + min(x[2], WIDTH - 1)) // 2
        self.graph.move(middle, (top + PLOT_BOTTOM) // 2)
        edge = slice(max(x[1] + 6, 0), min(x[2] - 6, WIDTH))
        self.assertTrue(wait_for(lambda: count(self.graph.pixels(), GREEN, slice(top - 1, top + 2), edge) > 20))
        # The right button switches it off: drawn dotted, one pixel wide.
        self.graph.xdotool("click", "3")
        self.graph.move(middle, 10)

        def dotted():
            row = self.graph.pixels()[top, edge]
            lit = np.any(row > 0, axis=-1)
            return 0.2 < lit.mean() < 0.8
        self.assertTrue(wait_for(dotted))

    def test_bar_click_adds_a_point_of_the_picked_colour(self):
        before_image = self.image
        lit = np.flatnonzero(before_image[BAR_Y].sum(axis=1) > 0)
        self.assertGreater(lit.size, 10)
        column = int(lit[lit.size // 2])
        self.graph.click(column, BAR_Y)
        found = []

        def picker():
            out = self.display.tool("xdotool", "search", "--name", "Color picker").stdout.split()
            found[:] = out
            return bool(out)
        self.assertTrue(wait_for(picker), "no colour picker")
        # The blue swatch button: the screen's only pure blue.
        blue = []

        def blue_button():
            raw = pixels(self.display, 0, 0, 1024, 768)
            ys, xs_ = np.nonzero(np.all(raw == (0, 0, 255), axis=-1))
            blue[:] = [ys, xs_]
            return ys.size > 100
        self.assertTrue(wait_for(blue_button))
        ys, xs_ = blue
        bx, by = int(xs_.min()), int(ys.min())
        self.graph.xdotool("mousemove", str(bx + 10), str(by + 8))
        self.graph.xdotool("click", "1")
        # The client's origin from the button's place; OK lies at (60, 210), 60 x 22.
        origin = (bx - (10 + 24 * (BLUE_BUTTON % 8)), by - (10 + 20 * (BLUE_BUTTON // 8)))
        self.graph.xdotool("mousemove", str(origin[0] + 90), str(origin[1] + 221))
        self.graph.xdotool("click", "1")
        self.assertTrue(wait_for(lambda: not self.display.tool("xdotool", "search", "--name",
                                                                "Color picker").stdout.split()))

        def added():
            points = self.graph.colours()
            return points is not None and any(c == (0, 0, 255) for _, c in points)
        self.assertTrue(wait_for(added), self.graph.colours())
        _, low, high, _, _, _ = self.first
        s = (high - low) / WIDTH
        density = [d for d, c in self.graph.colours() if c == (0, 0, 255)][0]
        self.assertEqual(density, int(np.trunc(column * s + low)))
        marker = int(np.trunc((density - low) / s))
        self.assertTrue(wait_for(lambda: tuple(self.graph.pixels()[MARKER_Y, marker]) == (0, 0, 255)))

    def test_marker_menu_deletes_the_point(self):
        red = np.flatnonzero(np.all(self.image[MARKER_Y] == (255, 0, 0), axis=-1))
        self.assertGreater(red.size, 3)
        self.graph.move(int(red.mean()), MARKER_Y)
        self.graph.xdotool("click", "3")
        # "OTF Color": Modify, Delete.
        self.graph.xdotool("key", "--delay", "100", "Down", "Down", "Return")

        def gone():
            points = self.graph.colours()
            return points is not None and all(c != (255, 0, 0) for _, c in points)
        self.assertTrue(wait_for(gone), self.graph.colours())

    def type_into(self, x, text):
        self.graph.click(x, HEIGHT - 12)
        self.graph.xdotool("key", "End", *["BackSpace"] * 8)
        self.graph.xdotool("type", "--delay", "30", text)


if __name__ == "__main__":
    unittest.main()
