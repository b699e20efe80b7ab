"""The cine bar on screen: an XA study of one 30-frame 512 x 512 image made with pydicom (a soft
disc moving across per frame) opened from the study list; the cine button at the right edge of
the pane's tool strip shows the bar over the cell, its "next" and "last" buttons show frames 2
and 30 as dcmj2pnm renders them, and recording at 1 x 1 leaves one multi-frame capture that
dciodvfy passes and dcmdump reads with 30 frames and no image orientation. PELIDOR_SHOTS=<folder>
keeps the screenshots. Skips when Xvfb, xdotool, imagemagick, DCMTK, dciodvfy or pydicom are
missing."""
import glob
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
import ct_medium
from x11kit import wait_for

SHOTS = os.environ.get("PELIDOR_SHOTS", "")
FRAMES = 30
SIZE = 512
UID = ct_medium.ROOT_UID + ".95"
# The cine bar's buttons from the middle of its top edge (20 pixels each at ratio 1.0, ten
# buttons): "next" and "last" just left and right of the middle, "record" one further right.
NEXT, LAST, RECORD = -10, 10, 30
BUTTON_Y = 12
# XA in one pane of one cell, its frames unfolded into images the cine bar steps through.
UNFOLDED = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="XA" Combine_series="0" Cell_layout="0101" Use_sequence="0"
 Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="1">
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="1 X 1"/>
</Monitor_sequence></Modality_sequence></Default_Layout></Layout_Setting></General>"""


def frame_pixels(number):
    """Frame `number` (from 1): a soft disc whose centre moves 8 pixels right per frame over a
    gentle ramp, slow enough that two bilinear scalers agree to a grey level."""
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(float)
    cx, cy = 140 + 8 * (number - 1), 256
    disc = 170 * np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * 60.0 ** 2))
    return np.clip(np.round(30 + 0.05 * y + disc), 0, 255).astype(np.uint8)


def write_xa(path):
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.12.1"
    meta.MediaStorageSOPInstanceUID = UID + ".3"
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "SINGLE PLANE"]
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240305", "101010", "XA1"
    ds.Modality = "XA"
    ds.StudyDescription, ds.SeriesDescription = "XA SCREEN", "RUN 1"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "CINE^PATIENT", "XA95", "19700101", "O"
    ds.StudyInstanceUID, ds.SeriesInstanceUID = UID + ".1", UID + ".2"
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = "X1", 1, 1
    ds.PositionerMotion = "STATIC"
    ds.FrameTime = 50
    ds.FrameIncrementPointer = 0x00181063
    ds.NumberOfFrames = FRAMES
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    ds.PixelIntensityRelationship = "LIN"
    ds.WindowCenter, ds.WindowWidth = 128, 256
    ds.PixelData = b"".join(frame_pixels(k).tobytes() for k in range(1, FRAMES + 1))
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


def make_medium(root):
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "XA1")
    os.makedirs(folder)
    path = os.path.join(folder, "I1")
    write_xa(path)
    subprocess.run(["dcmmkdir", "-q", "+r", "+I", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium, path


class CineBarTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "dcmdump", "dciodvfy"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        try:
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("pydicom missing")
        from x11kit import XDisplay
        import tempfile
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-cine-")
        cls.medium, cls.xa = make_medium(cls.folder)
        screen.write_profile(cls.medium, UNFOLDED)
        cls.renders = {}

    def keep(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.display.tool("import", "-window", "root", os.path.join(SHOTS, name + ".png"))

    def frame_render(self, number, width):
        key = (number, width)
        if key not in self.renders:
            out = os.path.join(self.folder, "f-%d-%d.pgm" % key)
            subprocess.run(["dcmj2pnm", "-q", "+F", str(number), "+Wi", "1", "+Sxv", str(width), "+i", "1",
                            self.xa, out], check=True)
            self.renders[key] = ct_medium.read_pnm(out)
        return self.renders[key]

    def middle_mismatch(self, shot, rect, number):
        """The largest difference over a grid of probes in the middle half of the shown image."""
        left, top, width, _ = rect
        span = int(round(width))
        reference = self.frame_render(number, span)
        worst = 0.0
        for fy in np.linspace(0.25, 0.75, 9):
            for fx in np.linspace(0.25, 0.75, 9):
                rx, ry = int(fx * span), int(fy * span)
                worst = max(worst, abs(shot[int(round(top)) + ry, int(round(left)) + rx] - reference[ry, rx]))
        return worst

    def wait_for_frame(self, area, number, seconds=60):
        last = [None]

        def shows():
            shot = self.screenshot()
            rect = self.shown_image(shot, area)
            if rect is None or rect[2] < 64:
                return False
            last[0] = (rect, self.middle_mismatch(shot, rect, number))
            return last[0][1] <= screen.TOLERANCE
        return wait_for(shows, seconds), last[0]

    def captures(self):
        return sorted(glob.glob(os.path.join(self.home.root, "tmp", "pelidor-*", "captures*", "*.DCM")) +
                      glob.glob(os.path.join(self.home.root, "tmp", "pelidor-*", "captures*", "*", "*.DCM")))

    def press(self, pane, offset):
        """A click on the cine bar's button `offset` pixels from the pane's middle."""
        x, y = pane[0] + pane[2] // 2 + offset, pane[1] + BUTTON_Y
        self.display.tool("xdotool", "mousemove", str(x), str(y))
        self.display.tool("xdotool", "mousemove", str(x + 1), str(y), "click", "1")

    def dump(self, path):
        return subprocess.run(["dcmdump", "-q", path], capture_output=True, text=True, check=True).stdout

    def test_next_last_and_recording_at_one_by_one(self):
        os.makedirs(os.path.join(self.home.root, "tmp"), mode=0o700)
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        p = self.open_study()
        pane = self.panes(self.screenshot(False), 1, 1)[0]
        shown, last = self.wait_for_frame(pane, 1)
        self.keep("frame-1")
        self.assertTrue(shown, "frame 1: %s\n%s" % (last, self.home.output(p)[-3000:]))
        full = last[0]
        # The cine button: 21 to 5 pixels before the right edge of the strip above the pane.
        right = pane[0] + pane[2]
        self.display.tool("xdotool", "mousemove", str(right - 13), str(pane[1] - 12), "click", "1")
        # The bar takes the top of the cell: the image fits the shorter cell below it.
        below = (pane[0], pane[1] + 24, pane[2], pane[3] - 24)
        self.assertTrue(wait_for(lambda: (self.shown_image(self.screenshot(), below) or full)[1] >= pane[1] + 24
                                 and self.shown_image(self.screenshot(), below)[3] < full[3], 60),
                        "the cell is not shortened by the bar: %s" % (full,))
        self.keep("cine-bar")
        for offset, number in ((NEXT, 2), (LAST, FRAMES)):
            self.press(pane, offset)
            shown, last = self.wait_for_frame(below, number)
            self.keep("frame-%d" % number)
            self.assertTrue(shown, "frame %d: %s" % (number, last))

        self.assertEqual(self.captures(), [])
        self.press(pane, RECORD)
        self.assertTrue(wait_for(lambda: len(self.captures()) == 1, 60), self.home.output(p)[-3000:])
        self.keep("recorded")
        capture = self.captures()[0]
        # Written whole once it shows up under its final name; a moment for a slow disk.
        wait_for(lambda: "(0028,0008)" in self.dump(capture))
        dumped = self.dump(capture)
        verified = subprocess.run(["dciodvfy", capture], capture_output=True, text=True)
        print("dciodvfy on the capture:\n" + verified.stderr + verified.stdout, file=sys.stderr)
        self.close(p)
        self.assertIn("(0028,0008) IS [%d]" % FRAMES, dumped)
        self.assertNotIn("(0020,0037)", dumped)
        self.assertNotIn("Error", verified.stderr + verified.stdout)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: xa_cine_screen_test.py <Pelidor>")
    unittest.main()
