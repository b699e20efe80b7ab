"""Saving annotations as a presentation state on screen: the CT study made at test time opened
from the study list, an arrow drawn on the first pane with the toolbox's arrow tool, then a right
click on the image and "Presentation States" -> "Save Annotations as Presentation State". With no
upload service on a medium the save says so and keeps the state in the user's data folder, by
study, and nothing in the program's temporary folder: dciodvfy finds nothing wrong with it beyond
what the test image itself leaves out, and dcmdump finds the arrow's polyline on the image
clicked. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The arrow of the toolbox's "Default3" on a 1280 x 1024 screen.
ARROW_TOOL = (30, 488)
# "Presentation States" counted from the bottom of the menu of a CT image on a medium ("Open
# Waveform" below it, with the EKG viewer beside the program).
STATES_FROM_BOTTOM = 16
GSPS_CLASS = "1.2.840.10008.5.1.4.1.1.11.1"


def dump(path):
    return subprocess.run(["dcmdump", "-Un", "+P", "0008,0016", "+P", "0008,1155", "+P", "0070,0022", "+P", "0070,0023",
                           path], capture_output=True, text=True).stdout


def dciodvfy_errors(path, with_report=False):
    run = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
    report = run.stdout + run.stderr
    errors = [line for line in report.splitlines() if line.startswith("Error")]
    return (errors, report) if with_report else errors


class GspsSaveTest(ScreenCase):
    # Annotations are drawn, and made, only with the views' overlay shown.
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        for name in ("dciodvfy", "dcmdump", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        super().setUpClass()

    def states(self, folder):
        """The presentation states in the program's temporary folder, or in the folder of the
        states kept by study in its data folder."""
        pattern = os.path.join(self.temp, "pelidor-*", "*.dcm") if folder == "temporary" else \
            os.path.join(self.home.env["XDG_DATA_HOME"], "pelidor", "presentation-states", "*", "*.dcm")
        return [path for path in glob.glob(pattern) if GSPS_CLASS in dump(path)]

    def test_the_menus_save_entry_writes_a_valid_state_of_the_arrow(self):
        self.temp = os.path.join(self.home.root, "tmp")
        os.makedirs(self.temp)
        self.home.env["TMPDIR"] = self.temp
        p = self.open_study()
        # 3 pixels in: the right pane's corner texts and scale bar cross the usual column.
        pane = self.first_pane_settled(p)
        left, top, width, height = pane
        # The arrow tool, then one drag on the image.
        self.choose_tool(ARROW_TOOL)
        start = (left + width // 3, top + height // 3)
        self.drag("1", start, [(12, 8)] * 6)
        before = self.screenshot(False)
        self.assertEqual(self.states("kept"), [])

        x, y = left + width // 2, top + height // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "3", "mouseup", "3")
        area = (slice(y + 4, y + 60), slice(x + 4, x + 60))
        self.assertTrue(wait_for(lambda: np.abs(self.screen_grey[area] - before[area]).mean() > 20, 60),
                        self.home.output(p)[-3000:])
        self.keep("gsps-menu")
        # The popup opens on "Apply Presentation State"; the save of all images stands below it.
        self.display.tool("xdotool", *(["key", "Up"] * STATES_FROM_BOTTOM), "key", "Right")
        self.keep("gsps-states-popup")
        self.display.tool("xdotool", "key", "Down", "key", "Return")

        # No upload service: the box says where the state is kept.
        boxes = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60)
        self.assertTrue(boxes, self.home.output(p)[-3000:])
        self.keep("gsps-upload-box")
        states = self.states("kept")
        self.assertEqual(self.states("temporary"), [])
        self.display.tool("xdotool", "windowfocus", "--sync", boxes[0], "key", "Return")
        log = self.home.output(p)
        self.close(p)

        traces = [line for line in log.splitlines() if "CV2DParamSet" in line or "GSPS" in line or "resent" in line]
        self.assertEqual(len(states), 1, "\n".join(traces[-40:]))
        # The state takes its patient, study and series attributes from the image: what the test
        # image itself lacks (it leaves out Type 2 attributes) it lacks too, and nothing more.
        own = dciodvfy_errors(self.files[1][0])
        errors, report = dciodvfy_errors(states[0], with_report=True)
        self.assertEqual([line for line in errors if line not in own], [], report)
        self.assertFalse(any("PresentationState" in line or "Graphic" in line for line in errors), report)
        text = dump(states[0])
        # The state points at the first image, and holds the arrow as a polyline of two points.
        first = subprocess.run(["dcmdump", "+P", "0008,0018", self.files[1][0]], capture_output=True, text=True).stdout
        uid = re.search(r"\[([0-9.]+)\]", first).group(1)
        self.assertIn("[%s]" % uid, text)
        self.assertRegex(text, r"\(0070,0023\) CS \[POLYLINE\]")


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: gsps_save_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
