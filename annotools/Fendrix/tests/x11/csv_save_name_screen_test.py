"""The save dialog of a region's "Export to CSV..." in the running program, on the CT the region
test makes: a freehand outline drawn on the image, its export given the bare name "tic-enh" (no
folder, no extension) writes tic-enh.csv into the user's data folder ($XDG_DATA_HOME/pelidor/,
where the dialog opens), read back by Python's csv; nothing else appears there, and nothing in
the folder the program was started from.
Skips when Xvfb, xdotool, xclip, imagemagick, DCMTK or pydicom are missing."""
import csv
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import region_shapes_screen_test as regions  # noqa: E402  (takes the program from the command line)
from x11kit import wait_for  # noqa: E402


class CsvSaveNameTest(regions.RegionShapesScreenTest):
    # The region test's own test is not run again here.
    test_regions_drawn_measured_exported_and_refused = None

    def test_a_bare_name_goes_to_the_data_folder_with_the_filters_extension(self):
        started_in = os.getcwd()
        before = set(os.listdir(started_in))
        p = self.start_and_open_first_row()
        origin = wait_for(self.picture, 60)
        self.assertIsNotNone(origin, self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled(), "the screen never stood still after the CT showed")
        x0, y0, zoom = origin
        self.choose_more_tool(regions.FREEHAND_BUTTON, p)
        path = self.freehand_path(x0, y0, zoom)
        self.stroke(path)
        self.move((x0 + 100, y0 + 400))
        self.assertTrue(wait_for(self.outlined(path[::5]), 60), "no freehand outline\n" + self.home.output(p)[-3000:])
        self.export(p, path[len(path) // 2], "tic-enh")
        data = os.path.join(self.home.root, "data", "pelidor")
        target = os.path.join(data, "tic-enh.csv")
        # The file shows when the program opens it, before its rows are written.
        def first_line_written():
            if not os.path.exists(target):
                return False
            with open(target, newline="") as f:
                return f.readline().endswith("\n")
        self.assertTrue(wait_for(first_line_written, 60),
                        "no tic-enh.csv in the data folder: %s\n%s" % (sorted(os.listdir(data)),
                                                                       self.home.output(p)[-3000:]))
        with open(target, newline="") as f:
            self.assertEqual(next(csv.reader(f)), ["ROI Information"])
        self.assertEqual([n for n in os.listdir(data) if n.startswith("tic-enh")], ["tic-enh.csv"])
        self.assertEqual(set(os.listdir(started_in)) - before, set())
        self.close(p)


if __name__ == "__main__":
    if not regions.screen.PROGRAM:
        sys.exit("usage: csv_save_name_screen_test.py <Pelidor>")
    unittest.main()
