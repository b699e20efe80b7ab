"""A hanging protocol from the medium's protocol store on screen: the viewer lists the store's
protocols when it starts, fetches the one for CT and lays the CT study opened from the study list
out in that protocol's two side-by-side virtual monitors instead of the default 2 x 2, each pane
showing its series (probes against dcmj2pnm's renders). The local copy the viewer keeps of a
fetched protocol is checked with xmllint. PELIDOR_SHOTS=<folder> keeps the screenshots to look
at."""
import os
import subprocess
import sys
import time
import unittest

import pelidor_screen_test as screen
import protocol_store
from x11kit import wait_for

KEY = 41
NAME = "CT side by side"
# The series each virtual monitor takes, left to right: the second series first, unlike the
# default layout.
SERIES = (2, 1)
# The user's layout setting that lets CT studies take a hanging protocol.
CT_USES_PROTOCOLS = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="CT" Combine_series="0" Cell_layout="0101" Use_sequence="0" Select_all_sequences="0"
 Use_Hangingprotocol="1" Multiframe_unfold="0"/></Default_Layout></Layout_Setting></General>"""


class ProtocolTest(screen.ScreenCase):
    def setUp(self):
        super().setUp()
        screen.write_profile(self.medium, CT_USES_PROTOCOLS)
        # A time of this run: a local copy left by an earlier run is outdated and fetched again.
        self.updated = "2026-12-19 %d" % time.time_ns()
        protocol_store.store_protocol(self.medium, KEY, NAME, "CT", [(0, 0, 50, 100), (50, 0, 100, 100)],
                                      SERIES, self.updated)

    def tearDown(self):
        super().tearDown()
        os.remove(os.path.join(self.medium, "HangingProtocol", f"{NAME}({KEY}).xml"))
        screen.write_profile(self.medium)

    def local_copy(self):
        return os.path.join(os.path.dirname(screen.PROGRAM), "HangingProtocol", f"{NAME}({KEY}).xml")

    def xpath(self, expression):
        return subprocess.run(["xmllint", "--xpath", f"string({expression})", self.local_copy()],
                              capture_output=True, text=True).stdout.strip()

    def test_ct_study_opens_in_the_stored_protocols_two_panes(self):
        # The study list's first row is the CT study.
        p = self.start_and_open_first_row()
        panes = wait_for(lambda: (lambda r: r if len(r) == 2 and r[0][3] > 700 else None)(
            self.panes(self.screenshot(False), rows=1, cols=2)), 60)
        self.assertIsNotNone(panes, self.home.output(p)[-3000:])
        # One pane the full height of the frame for each virtual monitor, each with its series.
        for pane, series in zip(panes, SERIES):
            self.assertIsNotNone(self.wait_for_image(pane, series, 1), (pane, series, self.home.output(p)[-3000:]))
        self.keep("protocol-side-by-side")
        self.assertEqual(subprocess.run(["xmllint", "--noout", self.local_copy()]).returncode, 0)
        self.assertEqual(self.xpath("/hangprot/update_dttm"), self.updated)
        self.assertEqual(self.xpath("/hangprot/hangprot_name"), f"{NAME}({KEY})")
        self.assertEqual(self.xpath("count(/hangprot/hangprot_xml_clob/Hanging_Protocol/Display_Module_Attributes"
                                    "/Display_Sets_Sequence/Item)"), "2")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
