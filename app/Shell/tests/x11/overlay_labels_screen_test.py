"""The texts over the images as a reader sees them: a CT series of three images whose KVP is "120",
shown in a pane of 2 x 2 cells with the texts on. The first cell's corner reads "kV:120", the
number as the file writes it (tesseract); the fourth cell, past the series' end, shows no text of
the overlay's colour where an image's window and loading lines stand ("WL :", "WW :", "P : 0 %").
PELIDOR_SHOTS=<folder> keeps the screenshots to look at. Skips where the screen tests skip, and
without tesseract."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

COUNT = 3
CELLS = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="CT" Combine_series="0" Cell_layout="0202" Use_sequence="0"
 Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="0">
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="1 X 1"/>
</Monitor_sequence></Modality_sequence></Default_Layout></Layout_Setting></General>"""
OVERLAY = ((screen.OVERLAY_COLOUR & 0xFF), (screen.OVERLAY_COLOUR >> 8) & 0xFF, screen.OVERLAY_COLOUR >> 16)


class OverlayLabelsTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "dump2dcm", "xdotool", "tesseract", "convert"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-overlay-")
        cls.medium = os.path.join(cls.folder, "medium")
        folder = os.path.join(cls.medium, "DICOM", "S1")
        os.makedirs(folder)
        names = []
        cls.files = {1: []}
        for number in range(1, COUNT + 1):
            path = os.path.join(folder, "I%d" % number)
            ct_medium.write_image(path, 1, number, values={"0018,0060": ("DS", "120")})
            names.append(os.path.relpath(path, cls.medium))
            cls.files[1].append(path)
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=cls.medium, check=True)
        screen.write_profile(cls.medium, CELLS, overlay=True)
        cls.renders = {}

    def overlay_text(self, shot, area):
        left, top, right, bottom = area
        # Of the overlay's olive, its edges blended with the grey image: far more red and green
        # than blue, which no grey pixel has.
        part = shot[top:bottom, left:right].astype(int)
        return (part[..., 0] - part[..., 2] > 24) & (part[..., 1] - part[..., 2] > 24)

    def read(self, ink, name):
        """What tesseract reads of the overlay's pixels, enlarged four times."""
        crop = os.path.join(self.home.root, name + ".pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (ink.shape[1], ink.shape[0]))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, name + ".png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "6", "-resize", "400%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return out.stdout

    def test_voltage_as_written_and_no_window_lines_past_the_series(self):
        p = self.open_study()
        pane = self.standing_panes(1, 1)[0]
        cells = screen.cells(pane, 2, 2)
        # The texts come with the image (the overlay's colour over the first cell).
        self.assertTrue(wait_for(lambda: self.overlay_text(self.display.root_pixels(), (
            cells[0][0], cells[0][1], cells[0][0] + cells[0][2], cells[0][1] + cells[0][3])).sum() > 100, 60),
            self.home.output(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        self.display.tool("xdotool", "mousemove", "--sync", "640", "1000")
        self.assertTrue(self.wait_settled())
        shot = self.display.root_pixels()
        self.keep("overlay-cells")
        left, top, width, height = cells[0]
        # The lowest line of the lower left corner.
        corner = self.overlay_text(shot, (left, top + height - 60, left + 120, top + height))
        text = self.read(corner, "kv")
        # (tesseract reads this small face's V as a V or a yen sign, never the digits wrong)
        self.assertRegex(text.replace(" ", "").strip(), r"^k[V¥]:120$", text)
        # The image cells show their window lines at the lower right; the cell past the end none.
        for k, cell in enumerate(cells):
            left, top, width, height = cell
            lines = self.overlay_text(shot, (left + width // 2, top + height - 60, left + width, top + height))
            self.assertEqual(lines.any(), k < COUNT, "window lines in cell %d" % k)
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: overlay_labels_screen_test.py <Pelidor>")
    unittest.main()
