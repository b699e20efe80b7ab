"""Scout lines of an oblique series on screen: the scout-line test's study with its axial slices
turned 20 degrees about the patient's front-to-back axis, so that their lines fall across the
localizer (a coronal reformat of pixels 1.5 mm high and 0.8 mm wide). Fitted and at 67.5 %,
100 %, 167.5 % and 50 % (the pane menu's zoom steps), the line of each slice stepped to lies on
the slice's plane within a quarter of a screen pixel on average, leaning to no side, and each
line within half a pixel of its plane across its slope, the localizer's place fitted to its
picture. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Takes the screen helpers' folder and the program from the command line.
import scout_line_screen_test as scout  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402

TILT = 20.0


class ObliqueScoutLineTest(scout.ReformatScoutLineTest):
    @classmethod
    def setUpClass(cls):
        scout.TILT = TILT
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        scout.TILT = 0.0
        super().tearDownClass()


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: oblique_scout_line_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
