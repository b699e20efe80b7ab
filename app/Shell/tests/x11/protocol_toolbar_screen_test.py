"""A hanging protocol's own toolbar arrangement on screen: the CT study opened from the study list
is laid out by the medium's stored protocol, and the toolbox stands where the protocol's first
monitor puts it (Toolbar_Position 2: the right edge) instead of at the left, where it stands when
the same protocol carries no Toolbar element. Colour probes of screenshots: the toolbox is violet.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import sys
import time
import unittest

import pelidor_screen_test as screen
import protocol_screen_test
import numpy as np

import protocol_store
from x11kit import wait_for

# Each of the frame's bars is this wide on this screen: the thumbnail bar and the toolbox.
BAR = screen.FRAME_BARS_WIDTH // 2

TOOLBAR = """<Toolbar Simple="" Advanced=""><Tool_Configurations><General_Information><Monitor_Sequence>
<Monitor Index="0" Toolbar_Position="2" Toolbar_Type="1" Toolbar_Visible="5" Thumbnail_Position="0"
 Thumbnail_VISIBLE="5" Thumbnail_Mode="0"/></Monitor_Sequence></General_Information></Tool_Configurations></Toolbar>"""


def violet_share(shot, cols):
    """The share of bar-coloured pixels (blue above red by more than 15) in a band of columns
    down the middle of the screen, clear of the thumbnail bar."""
    part = shot[300:700, cols].astype(int)
    return ((part[..., 2] - part[..., 0]) > 15).mean()


class ProtocolToolbarTest(protocol_screen_test.ProtocolCase):
    KEY = 43
    NAME = "CT side by side, toolbar right"

    def store(self, toolbar):
        # A new time each store: the program fetches the protocol again instead of its copy.
        self.updated = "2026-12-19 %d" % time.time_ns()
        protocol_store.store_protocol(self.medium, self.KEY, self.NAME, "CT", [(0, 0, 50, 100), (50, 0, 100, 100)],
                                      protocol_screen_test.SERIES, self.updated)
        if toolbar:
            path = os.path.join(self.medium, "HangingProtocol", f"{self.NAME}({self.KEY}).xml")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace("</Hanging_Protocol>", TOOLBAR + "</Hanging_Protocol>"))

    def toolbox_side(self):
        shot = self.colour_shot()
        left, right = violet_share(shot, slice(5, 60)), violet_share(shot, slice(-60, -5))
        return "left" if left > 0.5 > right else "right" if right > 0.5 > left else None

    def protocol_panes(self, left, right):
        """The protocol's two full-height panes between the frame's bars at `left` and `right`:
        the black runs above and below the images, down a column just inside the left bar."""
        def found():
            shot = self.screenshot(False)
            ys = np.nonzero(shot[:, left + 8] < 4)[0]
            runs = [r for r in np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1) if len(r) > 20][:2]
            if len(runs) < 2 or runs[-1][-1] - runs[0][0] < 700:
                return None
            top, height, width = int(runs[0][0]), int(runs[-1][-1] - runs[0][0] + 1), (right - left) // 2
            return [(left + c * width, top, width, height) for c in range(2)]
        return wait_for(found, 60)

    def open_by_protocol(self, toolbar, side):
        """The study opened by the protocol, with or without its toolbar; whether the toolbox
        came to stand at `side` (it starts at the left before the protocol is applied)."""
        self.store(toolbar)
        p = self.start_and_open_first_row()
        placed = wait_for(lambda: self.toolbox_side() == side, 60)
        self.keep("protocol-toolbar-%s" % ("own" if toolbar else "none"))
        self.assertTrue(placed, "the toolbox is not at the %s" % side)
        width = self.colour_shot().shape[1]
        # Without its toolbar both bars stand at the left; with it the toolbox stands right.
        left, right = (BAR, width - BAR) if side == "right" else (2 * BAR, width)
        panes = self.protocol_panes(left, right)
        self.assertIsNotNone(panes, self.home.output(p)[-3000:])
        # Laid out by the protocol: the second series in the left pane, the first in the right.
        for pane, series in zip(panes, protocol_screen_test.SERIES):
            self.assertIsNotNone(self.wait_for_image(pane, series, 1), (pane, series, self.home.output(p)[-3000:]))
        self.close(p)

    def test_the_protocols_toolbar_puts_the_toolbox_on_the_other_side(self):
        self.open_by_protocol(False, "left")
        self.open_by_protocol(True, "right")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
