"""What the user keeps of hanging protocols beside a read-only disc, and the monitor cine strip
over two panes, on screen.

DiscStoreTest: a protocol saved at an earlier run lives in the user's own store (the
configuration folder's "HangingProtocol", in the store's own file format) while the medium has
none; the program started on the medium lists it, lays the CT study out in its two
side-by-side panes (probes against dcmj2pnm's renders) and keeps its local copy (xmllint);
the medium's bytes stay as they were (sha256sum).

MonitorCineTogetherTest: the CT study laid out "1 X 2" with the monitor cine strip; its play
button steps both panes' series by themselves until stopped.

PELIDOR_SHOTS=<folder> keeps the screenshots. Arguments after the program: the test classes to
run (all by default)."""
import os
import shutil
import subprocess
import sys
import time
import unittest

import pelidor_screen_test as screen
import protocol_store
import vm_toolbar_screen_test as toolbar
from protocol_screen_test import CT_USES_PROTOCOLS, SERIES, ProtocolCase
from x11kit import wait_for


def medium_sum(medium):
    """sha256sum of every file of the medium, in path order."""
    files = sorted(os.path.join(folder, name) for folder, _, names in os.walk(medium) for name in names)
    return subprocess.run(["sha256sum", *files], capture_output=True, text=True, check=True).stdout


class DiscStoreTest(ProtocolCase):
    PROFILE = CT_USES_PROTOCOLS
    KEY = 43
    NAME = "CT side by side, the user's"

    def setUp(self):
        screen.ScreenCase.setUp(self)
        screen.write_profile(self.medium, self.PROFILE)
        self.updated = "2026-12-30 %d" % time.time_ns()
        # Written as the store writes a saved protocol, in the user's configuration folder.
        self.stored = protocol_store.store_protocol(os.path.join(self.home.root, "config", "pelidor"), self.KEY, self.NAME,
                                                    "CT", [(0, 0, 50, 100), (50, 0, 100, 100)], SERIES, self.updated)
        self.assertFalse(os.path.exists(os.path.join(self.medium, "HangingProtocol")))
        self.before = medium_sum(self.medium)

    def tearDown(self):
        screen.ScreenCase.tearDown(self)
        screen.write_profile(self.medium)

    def test_the_users_saved_protocol_lays_the_ct_study_out_and_the_disc_is_untouched(self):
        p = self.start_and_open_first_row()
        self.side_by_side(p)
        self.keep("disc-store-side-by-side")
        self.assertEqual(subprocess.run(["xmllint", "--noout", self.local_copy()]).returncode, 0)
        self.assertEqual(self.xpath("/hangprot/update_dttm"), self.updated)
        self.assertEqual(self.xpath("/hangprot/hangprot_name"), f"{self.NAME}({self.KEY})")
        self.close(p)
        self.assertEqual(medium_sum(self.medium), self.before)


# The CT study in two image sets side by side with the monitor cine strip, series 1 and 2.
TWO_PANES_CINE = toolbar.MONITOR_CINE.replace('Imageset_Layout_Name="1 X 1"', 'Imageset_Layout_Name="1 X 2"')


class MonitorCineTogetherTest(screen.ScreenCase):
    COUNTS = (8, 6)

    def setUp(self):
        super().setUp()
        screen.write_profile(self.medium, general=TWO_PANES_CINE)

    def tearDown(self):
        super().tearDown()
        screen.write_profile(self.medium)

    def button(self, index):
        """The middle of a strip button, as the strip lays its row out (see vm_toolbar_screen_test)."""
        area_left = screen.FRAME_BARS_WIDTH
        width = self.display.root_pixels().shape[1] - area_left
        left = area_left + (width - toolbar.CINE_ROW) // 2 + toolbar.CINE_BUTTONS_AT
        return left + 24 * index + 12, self.display.root_pixels().shape[0] - toolbar.CINE_STRIP // 2

    def shown_number(self, shot, pane, series):
        rect = self.shown_image(shot, pane)
        if rect is None or rect[2] < 16:
            return None
        for number in range(1, self.COUNTS[series - 1] + 1):
            if self.mismatch(shot, rect, series, number) <= screen.TOLERANCE:
                return number
        return None

    def test_play_steps_both_panes_until_stopped(self):
        p = self.open_study()
        self.loading_message_gone(p)
        panes = wait_for(lambda: self.tall_panes(700), 60)
        self.keep("two-panes-cine-opened")
        self.assertIsNotNone(panes, self.home.output(p)[-3000:])
        for pane, series in zip(panes, (1, 2)):
            self.assertIsNotNone(self.wait_for_image(pane, series, 1), (pane, series, self.home.output(p)[-3000:]))
        self.display.tool("xdotool", "mousemove", *map(str, self.button(4)), "click", "1")
        seen = ({}, {})

        def both_moved():
            shot = self.screenshot()
            for i, (pane, series) in enumerate(zip(panes, (1, 2))):
                number = self.shown_number(shot, pane, series)
                if number is not None:
                    seen[i][number] = True
            return all(len(s) >= 3 for s in seen)
        moved = wait_for(both_moved, 40)
        self.keep("two-panes-cine-playing")
        self.assertTrue(moved, (sorted(seen[0]), sorted(seen[1]), self.home.output(p)[-3000:]))
        self.display.tool("xdotool", "mousemove", *map(str, self.button(3)), "click", "1")
        self.assertTrue(self.wait_settled(20))
        shot = self.screenshot()
        held = [self.shown_number(shot, pane, series) for pane, series in zip(panes, (1, 2))]
        self.assertTrue(self.wait_settled(5))
        shot = self.screenshot()
        self.assertEqual([self.shown_number(shot, pane, series) for pane, series in zip(panes, (1, 2))], held)
        self.close(p)


if __name__ == "__main__":
    for tool in ("sha256sum", "xmllint"):
        if not shutil.which(tool):
            print(tool, "missing: skipped")
            sys.exit(0)
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
