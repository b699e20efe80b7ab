"""The waveform viewer under Xvfb as a cardiologist reads it: for leads in uV and in mV the
settings line and the bar say the gain per mV and a 1 mV mark rises 10 mm at the 96 dots per
inch the program draws at; in the 3 x 4 layout (the bar's "3" button) each column starts
2.5 s after the one before, its marks 2.5 s x 25 mm/s apart within one pixel; a damaged file's
box names the file and the reason; the patient box shows a name of every component with blanks
between them, as the viewer does, not the file's "^". Skips when Xvfb, xdotool or tesseract cannot be used."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../app/Shell/tests/x11"))
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402

PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
MAKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_waveforms.py")
TRACE, PULSE, GRID = (63, 255, 63), (0, 0, 255), (0, 63, 0)
PIXELS_PER_MM = 96 / 25.4
# The "3" layout button's middle, from the frame's top-left corner.
THREE_BUTTON = (139, 50)


def runs(column):
    """The lengths of the runs of True in a 1-D mask."""
    edges = np.flatnonzero(np.diff(np.concatenate(([0], column.astype(np.int8), [0]))))
    return edges[1::2] - edges[::2]


class KestrinX11Test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = XDisplay(tools=("xdotool", "tesseract", "convert"))
        cls.fixtures = tempfile.mkdtemp(prefix="kestrin-marks-")
        subprocess.run(["/usr/bin/python3", MAKER, cls.fixtures], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        shutil.rmtree(cls.fixtures, ignore_errors=True)

    def setUp(self):
        self.kit = ProgramHome(self.display)
        self.kit.env["TMPDIR"] = os.path.join(self.kit.root, "tmp")
        os.makedirs(self.kit.env["TMPDIR"])
        self.kit.env["PELIDOR_REGISTRY"] = os.path.join(self.kit.root, "registry")

    def tearDown(self):
        self.kit.close()

    @staticmethod
    def dark(image, box):
        left, top, right, bottom = box
        return image[top:bottom, left:right].mean() < 128

    def ocr(self, image, box):
        left, top, right, bottom = box
        raw = os.path.join(self.kit.root, "crop.ppm")
        with open(raw, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (right - left, bottom - top))
            f.write(np.ascontiguousarray(image[top:bottom, left:right]).tobytes())
        picture = os.path.join(self.kit.root, "crop.png")
        subprocess.run(["convert", raw, "-scale", "400%"] + (["-negate"] if self.dark(image, box) else []) +
                       ["-colorspace", "Gray", picture], check=True)
        return subprocess.run(["tesseract", picture, "-", "--psm", "6"], capture_output=True, text=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout

    def shown(self, name):
        p = self.kit.start(PROGRAM, os.path.join(self.fixtures, name))
        self.assertTrue(wait_for(lambda: self.display.windows("Waveform Viewer", p.pid, visible_only=True), 60),
                        self.kit.output(p))
        drawn = wait_for(lambda: (lambda i: [i] if (i == TRACE).all(axis=2).sum() > 1000 else None)(
            np.array(self.display.root_pixels())), 60)
        self.assertTrue(drawn, self.kit.output(p))
        return p, drawn[0]

    def test_the_gain_is_labelled_per_millivolt_as_it_is_drawn(self):
        for name in ("marks_uv.dcm", "marks_mv.dcm"):
            p, image = self.shown(name)
            grid = np.nonzero((image == GRID).all(axis=2))
            bottom = grid[0].max()
            line = self.ocr(image, (grid[1].min(), bottom + 2, grid[1].max(), bottom + 40))
            # Tesseract may read the 1 and 0 of "10" as l and O.
            self.assertIn("10mm/mV", line.replace(" ", "").replace("lO", "10").replace("O", "0"), name)
            bar = self.ocr(image, (280, 30, 480, 75))
            # Tesseract reads the bar's "/" as "|" beside the list's edge.
            self.assertRegex(bar, r"[/|]\s*mV", name)
            # Lead I's mark and the 1 mV pulse: 10 mm tall.
            trace = (image == TRACE).all(axis=2)
            tallest = max(runs(trace[:, x]).max(initial=0) for x in range(trace.shape[1]))
            self.assertLessEqual(abs(tallest - 10 * PIXELS_PER_MM), 1.5, (name, tallest))
            pulse = (image == PULSE).all(axis=2)
            height = max(runs(pulse[:, x]).max(initial=0) for x in range(pulse.shape[1]))
            self.assertLessEqual(abs(height - 10 * PIXELS_PER_MM), 1.5, (name, height))
            p.kill()
            p.wait()

    def test_the_three_by_four_columns_follow_each_other_by_two_and_a_half_seconds(self):
        p, _ = self.shown("marks_uv.dcm")
        frame = self.display.windows("Waveform Viewer", p.pid, visible_only=True)[0]
        place = self.display.connection().attributes(int(frame))
        self.display.tool("xdotool", "mousemove", "--sync", str(place.x + THREE_BUTTON[0]),
                          str(place.y + THREE_BUTTON[1]), "click", "1")

        def marks():
            trace = (np.array(self.display.root_pixels()) == TRACE).all(axis=2)
            # A mark is a run of 30 pixels or more; each column's three leads carry theirs.
            tall = [x for x in range(trace.shape[1]) if runs(trace[:, x]).max(initial=0) >= 30]
            starts = [x for i, x in enumerate(tall) if i == 0 or x - tall[i - 1] > 3]
            return starts if len(starts) == 4 else None
        found = wait_for(marks, 30)
        self.assertIsNotNone(found, "the layout does not show one mark a column")
        step = 2.5 * 25 * PIXELS_PER_MM
        for column, x in enumerate(found):
            self.assertLessEqual(abs(x - found[0] - column * step), 1.0, (found, column))

    def test_the_patient_name_is_shown_with_blanks_between_its_components(self):
        p, image = self.shown("name0.dcm")
        grid = np.nonzero((image == GRID).all(axis=2))
        top, left, right = grid[0].min(), grid[1].min(), grid[1].max()
        # The patient box stands over the grid's left part, the page's title beside it.
        box = " ".join(self.ocr(image, (max(0, left - 40), max(0, top - 45), left + (right - left) // 3, top)).split())
        # Tesseract reads the small "Dr." now and then as "Br.".
        self.assertRegex(box, r"Name : Doe Jane Quincy [DB]r\. Jr\.")
        self.assertNotIn("^", box)
        p.kill()
        p.wait()

    def test_a_damaged_file_is_named_with_the_reason(self):
        with open(os.path.join(self.fixtures, "ecg12.dcm"), "rb") as f:
            whole = f.read()
        cases = [("empty.dcm", b"", "not a readable"), ("cut.dcm", whole[:600], "not a readable"),
                 ("channels64.dcm", None, "declares 64 waveform channels but defines 12")]
        for name, data, reason in cases:
            # The name without its ending: tesseract now and then misreads the ending.
            stem = name.rsplit(".", 1)[0] + "."
            path = os.path.join(self.fixtures, name)
            if data is not None:
                with open(path, "wb") as f:
                    f.write(data)
            p = self.kit.start(PROGRAM, path)
            boxes = wait_for(lambda: self.display.windows("^Waveform Viewer$", p.pid, visible_only=True), 60)
            self.assertTrue(boxes, self.kit.output(p))
            place = self.display.connection().attributes(int(boxes[0]))

            def read():
                return " ".join(self.ocr(np.array(self.display.root_pixels()),
                                         (place.x, place.y, place.x + place.width, place.y + place.height)).split())
            # The box may show before it paints its text.
            text = wait_for(lambda: (lambda t: t if stem in t else None)(read()), 30) or read()
            self.assertIn(stem, text)
            self.assertIn(reason, text, name)
            p.kill()
            p.wait()


if __name__ == "__main__":
    unittest.main()
