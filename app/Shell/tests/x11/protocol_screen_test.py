"""A hanging protocol from the medium's protocol store on screen: the viewer lists the store's
protocols when it starts, fetches the one for CT and lays the CT study opened from the study list
out in that protocol's two side-by-side virtual monitors instead of the default 2 x 2, each pane
showing its series (probes against dcmj2pnm's renders). The local copy the viewer keeps of a
fetched protocol is checked with xmllint. With CT studies kept to the default layout, the
toolbox's protocol list opens the hanging-protocol dialog, whose Apply lays the shown study out
in the protocol chosen there. PELIDOR_SHOTS=<folder> keeps the screenshots to look at.
Arguments after the program: the test classes to run (all by default)."""
import os
import subprocess
import sys
import time
import unittest

import numpy as np

import pelidor_screen_test as screen
import protocol_store
from x11kit import wait_for

# The series each virtual monitor takes, left to right: the second series first, unlike the
# default layout.
SERIES = (2, 1)
# The user's layout setting that lets CT studies take a hanging protocol.
CT_USES_PROTOCOLS = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="CT" Combine_series="0" Cell_layout="0101" Use_sequence="0" Select_all_sequences="0"
 Use_Hangingprotocol="1" Multiframe_unfold="0"/></Default_Layout></Layout_Setting></General>"""


# The same, with CT studies kept to the default layout: a protocol comes only when the user asks.
CT_KEEPS_DEFAULT = CT_USES_PROTOCOLS.replace('Use_Hangingprotocol="1"', 'Use_Hangingprotocol="0"')
# The toolbox's protocol list on the left of a 1280 x 1024 screen, below the layout list; its
# items drop below it, one per 19 pixels, the dialog's entry third (no protocol is the user's own).
PROTOCOL_LIST = (50, 106)
DIALOG_ENTRY = (50, 120 + 19 * 2 + 9)
DIALOG = "^Hanging protocol configuration$"
# The dialog fills the screen; its Apply button is the third of the bottom row's six.
APPLY = (978, 998)


class ProtocolCase(screen.ScreenCase):
    PROFILE = CT_USES_PROTOCOLS
    # Each test class stores a protocol of its own (both lay CT out alike, whichever is chosen);
    # the program keeps its local copy in the run's cache folder.
    KEY = 41
    NAME = "CT side by side"

    def setUp(self):
        super().setUp()
        screen.write_profile(self.medium, self.PROFILE)
        # A time of this run: a local copy left by an earlier run is outdated and fetched again.
        self.updated = "2026-12-19 %d" % time.time_ns()
        protocol_store.store_protocol(self.medium, self.KEY, self.NAME, "CT", [(0, 0, 50, 100), (50, 0, 100, 100)],
                                      SERIES, self.updated)

    def tearDown(self):
        super().tearDown()
        os.remove(os.path.join(self.medium, "HangingProtocol", f"{self.NAME}({self.KEY}).xml"))
        screen.write_profile(self.medium)

    def local_copy(self):
        return os.path.join(self.home.root, "cache", "pelidor", "HangingProtocol", f"{self.NAME}({self.KEY}).xml")

    def xpath(self, expression):
        return subprocess.run(["xmllint", "--xpath", f"string({expression})", self.local_copy()],
                              capture_output=True, text=True).stdout.strip()

    def side_by_side(self, p):
        """The two full-height panes of the protocol, each showing its series."""
        panes = wait_for(lambda: self.tall_panes(700), 60)
        self.assertIsNotNone(panes, self.home.output(p)[-3000:])
        for pane, series in zip(panes, SERIES):
            self.assertIsNotNone(self.wait_for_image(pane, series, 1), (pane, series, self.home.output(p)[-3000:]))


class ProtocolTest(ProtocolCase):
    def test_ct_study_opens_in_the_stored_protocols_two_panes(self):
        # The study list's first row is the CT study.
        p = self.start_and_open_first_row()
        # One pane the full height of the frame for each virtual monitor, each with its series.
        self.side_by_side(p)
        self.keep("protocol-side-by-side")
        self.assertEqual(subprocess.run(["xmllint", "--noout", self.local_copy()]).returncode, 0)
        self.assertEqual(self.xpath("/hangprot/update_dttm"), self.updated)
        self.assertEqual(self.xpath("/hangprot/hangprot_name"), f"{self.NAME}({self.KEY})")
        self.assertEqual(self.xpath("count(/hangprot/hangprot_xml_clob/Hanging_Protocol/Display_Module_Attributes"
                                    "/Display_Sets_Sequence/Item)"), "2")
        self.close(p)


class ProtocolDialogTest(ProtocolCase):
    PROFILE = CT_KEEPS_DEFAULT
    KEY = 42
    NAME = "CT side by side, applied"

    def open_dialog(self, p):
        """The toolbox's protocol list opened, then its dialog entry chosen; the dialog's window."""
        before = self.screenshot(False)

        def list_open():
            area = (slice(PROTOCOL_LIST[1] + 16, PROTOCOL_LIST[1] + 70), slice(4, 96))
            return np.abs(self.screen_grey[area] - before[area]).mean() > 20
        self.assertTrue(self.click_until(*PROTOCOL_LIST, 1, list_open), "the protocol list did not open")
        self.keep("protocol-list-open")
        self.display.tool("xdotool", "mousemove", *map(str, DIALOG_ENTRY), "click", "1")
        dialogs = wait_for(lambda: self.display.windows(DIALOG, p.pid, visible_only=True), 60)
        self.assertTrue(dialogs, self.home.output(p)[-3000:])
        return dialogs[0]

    def test_the_toolbox_opens_the_protocol_dialog_whose_apply_lays_the_study_out(self):
        p = self.start_and_open_first_row()
        panes = self.standing_panes()
        # The default 2 x 2 first, its series in order: the protocol is not the study's until
        # the user applies it.
        for pane, series in zip(panes, (1, 2)):
            self.assertIsNotNone(self.wait_for_image(pane, series, 1), (pane, series, self.home.output(p)[-3000:]))
        dialog = self.open_dialog(p)
        self.keep("protocol-dialog")
        # The stored protocol is listed and selected; Apply confirms it.
        self.display.tool("xdotool", "windowfocus", "--sync", dialog)
        self.display.tool("xdotool", "mousemove", *map(str, APPLY), "click", "1")
        gone = wait_for(lambda: not self.display.windows(DIALOG, p.pid, visible_only=True), 60)
        self.assertTrue(gone, "the dialog stayed\n" + self.home.output(p)[-3000:])
        self.side_by_side(p)
        self.keep("protocol-dialog-applied")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
