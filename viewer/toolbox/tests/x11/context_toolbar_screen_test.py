"""The context palette and the Series drop-down in the running program under Xvfb (1280 x 1024 and 1024 x 768), on
a CT medium of two series whose settings name a context preset of two groups of the 2D plug-in's
tools. A right click on an image opens the palette at the cursor (its groups, "More", "Context"
with the column box, and "Close" beneath them); "3" and "Close" store the column count in the
configuration (xmllint); the palette opens three columns wide then, and a tool of it closes it
and is run; the first virtual monitor's Series drop-down, its header box checked, shows the
whole study on the monitor. The palette lies within the screen at either size (geometry from the
window system). One start of the program. PELIDOR_SHOTS=<folder> keeps the
screenshots. Skips where the screen tests skip."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import ct_medium
import pelidor_screen_test as screen  # takes the program from the command line
from x11kit import XDisplay, wait_for

# The 2D plug-in's select-all and zoom tools in one group, its first annotation tools in another.
PRESETS = """<Toolbar_Preset be_updated="1" Show_Context_TB="1">
<Simple_Toolbar Simple_Default="Ctx" Context_Toolbar="Ctx" CON_TB_COLCOUNT="2">
<Toolbox_Sequence Name="Ctx">
<Toolbox Index="0" Caption="View"><Item ID="29001" Module_Name="libplimsor.so"/>
<Item ID="29002" Module_Name="libplimsor.so"/></Toolbox>
<Toolbox Index="1" Caption="Marks"><Item ID="29011" Module_Name="libplimsor.so"/>
<Item ID="29012" Module_Name="libplimsor.so"/><Item ID="29013" Module_Name="libplimsor.so"/></Toolbox>
</Toolbox_Sequence></Simple_Toolbar></Toolbar_Preset>"""
PALETTE = "^Context toolbar$"
# A tool button, "More", "Context" and "Close" at 100 percent.
TOOL = 40
BUTTON = 25


class ContextToolbarTest(screen.ScreenCase):
    WIDTH, HEIGHT = 1280, 1024

    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "dcmj2pnm", "xdotool", "xmllint"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-context-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, cls.COUNTS, cls.MR_COUNT)
        screen.write_profile(cls.medium, general="<General>" + PRESETS + "</General>")
        cls.renders = {}

    def geometry(self, window):
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def assert_within_screen(self, place):
        x, y, width, height = place
        self.assertTrue(x >= 0 and y >= 0 and x + width <= self.WIDTH and y + height <= self.HEIGHT,
                        "the palette stands at %s on the %dx%d screen" % (place, self.WIDTH, self.HEIGHT))

    def palette(self, p):
        shown = wait_for(lambda: self.display.windows(PALETTE, p.pid, visible_only=True), 30)
        return shown[0] if shown else None

    def right_click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", "3")

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(int(x)), str(int(y)))
        self.display.tool("xdotool", "click", "1")

    def stored(self, xpath):
        config = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        if not os.path.exists(config):
            return None
        out = subprocess.run(["xmllint", "--xpath", xpath, config], capture_output=True, text=True)
        return out.stdout.strip() if out.returncode == 0 else None

    def test_palette_at_the_cursor_and_the_series_list(self):
        p, pane = self.opened_pane()
        cursor = (pane[0] + pane[2] // 3, pane[1] + pane[3] // 2)
        self.right_click(*cursor)
        window = self.palette(p)
        self.keep("context-palette")
        self.assertIsNotNone(window, self.home.output(p)[-3000:])
        x, y, width, height = self.geometry(window)
        self.assert_within_screen((x, y, width, height))
        with self.subTest("placed at the cursor, centred on it"):
            # The cursor is left of the monitor's middle: the palette starts at it.
            self.assertLessEqual(abs(x - cursor[0]), 2)
            self.assertLessEqual(abs(y + height // 2 - cursor[1]), 2)
        with self.subTest("two columns of tools, two groups above the three rows of buttons"):
            self.assertGreaterEqual(width, 2 * TOOL + 18)
            self.assertGreaterEqual(height, 3 * TOOL + 3 * BUTTON)
        # The rows from the bottom: "Close", "Context" with the column box, "More".
        combo = (x + width * 3 // 4, y + height - BUTTON - BUTTON // 2 - 3)
        self.click(*combo)
        self.display.tool("xdotool", "key", "Down")
        self.display.tool("xdotool", "key", "Return")
        # Three columns: the palette keeps its place and grows wider and lower.
        grown = wait_for(lambda: (lambda place: place if place[2] > width else None)(self.geometry(window)), 20)
        self.assertTrue(grown)
        self.keep("context-palette-three")
        x3, y3, width3, height3 = grown
        self.assert_within_screen(grown)
        self.assertEqual((x3, y3), (x, y))
        self.click(x3 + width3 // 2, y3 + height3 - BUTTON // 2 - 2)
        with self.subTest("'3' and 'Close' store the column count"):
            self.assertTrue(wait_for(lambda: not self.display.windows(PALETTE, p.pid, visible_only=True), 30))
            self.assertTrue(wait_for(lambda: self.stored("string(//Simple_Toolbar/@CON_TB_COLCOUNT)") == "3", 30),
                            self.stored("string(//Simple_Toolbar/@CON_TB_COLCOUNT)"))
            self.assertEqual(self.stored("string(//Toolbar_Preset/@be_updated)"), "1")

        self.right_click(*cursor)
        window = self.palette(p)
        self.assertIsNotNone(window, self.home.output(p)[-3000:])
        x, y, wider, height = self.geometry(window)
        self.keep("context-palette-wide")
        with self.subTest("three columns now"):
            self.assertGreaterEqual(wider - width, TOOL)
            self.assertEqual(wider, width3)
        with self.subTest("a tool runs and closes the palette"):
            self.click(x + TOOL // 2 + 2, y + TOOL // 2 + 2)
            self.assertTrue(wait_for(lambda: not self.display.windows(PALETTE, p.pid, visible_only=True), 30))
            self.assertTrue(wait_for(lambda: "[Context toolbar] tool 29001" in self.home.output(p), 30),
                            self.home.output(p)[-3000:])
        self.wait_settled()
        self.check_series_list(p, pane)
        self.close(p)

    def check_series_list(self, p, pane):
        """The Series button stands at the right end of the monitor's bar, 24 pixels above the
        pane's own bar; its list drops below with a header row over the study's two series."""
        left, top, width = pane[0], pane[1] - 48, pane[2]
        unit = width // 12
        self.click(left + width - unit // 2, top + 12)
        self.keep("series-list")
        # The header's box: the first column's middle, one row above the first series' row.
        row = wait_for(lambda: self.header_row(left + width - 400, top + 24), 20)
        self.assertIsNotNone(row, "the Series list did not drop")
        self.click(row[0] + 11, row[1])
        with self.subTest("the header's box shows both series on the monitor"):
            self.assertTrue(wait_for(lambda: "ApplySelection whole study" in self.home.output(p), 30),
                            self.home.output(p)[-3000:])
            self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
            # The whole study runs on past series 1's 20 images into series 2.
            self.display.tool("xdotool", "mousemove", "--sync", str(pane[0] + pane[2] // 2),
                              str(pane[1] + pane[3] // 2))
            self.display.tool("xdotool", "click", "--repeat", str(screen.SERIES_COUNTS[0]), "--delay", "50", "5")
            shown = self.wait_for_image(pane, 2, 1)
            self.keep("series-list-all")
            self.assertIsNotNone(shown, self.home.output(p)[-3000:])

    def header_row(self, left, top):
        """The list's header: the first grey-white band below the bar, its left edge and middle."""
        shot = self.colour_shot()
        for y in range(top, top + 80):
            line = shot[y, left:left + 400]
            light = (line.min(axis=1) > 200).nonzero()[0]
            if len(light) > 100:
                return left + int(light[0]), y + 8
        return None


class ContextToolbarSmallScreenTest(ContextToolbarTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    unittest.main()
