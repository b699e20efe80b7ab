"""Every stock ECG report design reached as a user reaches it: the EKG viewer on a record made at
test time, its design band's list walked from the first design to the last with the keyboard,
each design's report drawn with its calibration pulses and looking unlike the one before. Skips
when Xvfb or xdotool cannot be used."""
import os
import subprocess
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
# The band's helpers, without their own program arguments.
saved, sys.argv = sys.argv, sys.argv[:1]
import corveth_design_x11_test as band  # noqa: E402
sys.argv = saved
from x11kit import wait_for  # noqa: E402

# The stock designs, in the list's order: five house designs, seven free-style, two Fukuda, six
# GE, six GE Muse, five Philips.
DESIGNS = 31
START = 3  # the design of a first start


class StockDesignsTest(band.DesignBandAndFramesTest):
    test_corveth_design_band = None
    test_kestrin_themed_frame = None

    def report(self, image):
        """The report area's pixels, right of the thumbnail strip and above the band."""
        left, top, _, _ = self.band(image)
        return image[: top, left:]

    def test_every_stock_design_draws_its_report(self):
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", band.RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        info = os.path.join(self.kit.root, "info.xml")
        with open(info, "w") as f:
            f.write("<fileinfo><filepath><mferpath>%s</mferpath><xmlpath>%s</xmlpath></filepath></fileinfo>"
                    % (os.path.join(records, "sinus.mwf"), os.path.join(records, "full.xml")))
        p = self.kit.start(PROGRAM, "-f", info)
        self.assertTrue(wait_for(lambda: self.display.windows("^Tessarin EKG Viewer$", p.pid, visible_only=True),
                                 60), self.kit.output(p))
        image = self.wait_report(lambda i: band.rhythm_pulse(i) is not None, "no report")
        left, top, right, bottom = self.band(image)
        design = (left + 102, (top + bottom) // 2)
        self.pick(design, -START)
        before = self.report(self.wait_report(lambda i: band.pulses(i), "the first design shows no pulse"))
        for index in range(1, DESIGNS):
            self.pick(design, 1)
            image = self.wait_report(lambda i: band.pulses(i) and not np.array_equal(self.report(i), before),
                                     "design %d draws no report unlike design %d" % (index, index - 1))
            before = self.report(image)
        # The list ends there: one more step keeps the last design.
        self.pick(design, 1)
        self.assertTrue(np.array_equal(self.report(self.shot()), before))


if __name__ == "__main__":
    unittest.main()
