"""The report manager under Xvfb as a user meets it: started alone it says how to open a report,
Ctrl+O's dialog opens one and the page shows it; started on a damaged file its box names the
file and the reason. Skips when Xvfb, xdotool or tesseract cannot be used."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../app/Shell/tests/x11"))
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402

PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
ITEMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sr_items.py")
BANNER = (31, 78, 140)


class TorvelX11Test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = XDisplay(tools=("xdotool", "tesseract", "convert"))

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.kit = ProgramHome(self.display)
        self.kit.env["TMPDIR"] = os.path.join(self.kit.root, "tmp")
        os.makedirs(self.kit.env["TMPDIR"])
        self.kit.env["PELIDOR_REGISTRY"] = os.path.join(self.kit.root, "registry")
        self.report = os.path.join(self.kit.root, "medium", "report.dcm")
        subprocess.run(["/usr/bin/python3", ITEMS, "make", self.report], check=True)

    def tearDown(self):
        self.kit.close()

    def read(self, window):
        """The window's text as tesseract reads it, the picture enlarged."""
        place = self.display.connection().attributes(int(window))
        picture = os.path.join(self.kit.root, "read.png")
        dump = os.path.join(self.kit.root, "screen.xwd")
        with open(dump, "wb") as f:
            f.write(self.display.screen_dump())
        subprocess.run(["convert", "xwd:" + dump, "-crop", "%dx%d+%d+%d" % (place.width, min(place.height, 300),
                        place.x, place.y), "-scale", "300%", "-colorspace", "Gray", picture], check=True)
        return subprocess.run(["tesseract", picture, "-", "--psm", "6"], capture_output=True, text=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout

    def banner_shown(self):
        return (self.display.root_pixels() == BANNER).all(axis=2).sum() > 1000

    def test_alone_it_offers_ctrl_o_and_the_dialog_opens_a_report(self):
        p = self.kit.start(PROGRAM)
        frames = wait_for(lambda: self.display.windows("^Torvel$", p.pid, visible_only=True), 60)
        self.assertTrue(frames, self.kit.output(p))
        said = wait_for(lambda: "Ctrl+O" in self.read(frames[0]), 30)
        self.assertTrue(said, self.read(frames[0]))
        self.assertFalse(self.banner_shown())
        self.display.tool("xdotool", "windowfocus", "--sync", frames[0])
        self.display.tool("xdotool", "key", "ctrl+o")
        self.assertTrue(self.display.choose_file("^Open$", p.pid, self.report), self.kit.output(p))
        self.assertTrue(wait_for(self.banner_shown, 60), self.kit.output(p))
        self.assertNotIn("Ctrl+O", self.read(frames[0]))

    def test_a_damaged_file_is_named_with_the_reason(self):
        medium = os.path.join(self.kit.root, "medium")
        with open(self.report, "rb") as f:
            whole = f.read()
        cases = [("empty.dcm", b"", "empty"), ("cut.dcm", whole[:700], "parsing"),
                 ("notes.dcm", b"this is no DICOM file", "")]
        for name, data, reason in cases:
            # The name without its ending: tesseract now and then misreads the ending.
            stem = name.rsplit(".", 1)[0] + "."
            path = os.path.join(medium, name)
            with open(path, "wb") as f:
                f.write(data)
            p = self.kit.start(PROGRAM, path)
            boxes = wait_for(lambda: self.display.windows("^Torvel$", p.pid, visible_only=True), 60)
            self.assertTrue(boxes, self.kit.output(p))
            text = wait_for(lambda: (lambda t: t if stem in t else None)(self.read(boxes[0])), 30) or \
                self.read(boxes[0])
            self.assertIn("File open failed", text, name)
            self.assertIn(stem, text)
            self.assertIn(reason, text, name)
            self.display.answer("^Torvel$", p.pid)
            p.wait(timeout=60)


if __name__ == "__main__":
    unittest.main()
