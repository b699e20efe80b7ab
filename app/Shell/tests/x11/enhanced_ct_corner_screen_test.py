"""The corner texts of a multi-frame image's frames on screen: an Enhanced CT of 40 frames made with
pydicom (one fill per frame, its per-frame groups placing frame k at z = -30.10 + 1.25 (k - 1) mm,
off the millimetre grid in x and y, its dimension index the in-stack position, which runs against
the frames' order), opened in one cell with its frames unfolded into images and again folded into
one image, the 2D overlay's CT layout naming the image number, the frame number, the frame's
position and its dimension index in the upper right corner. Paged by the wheel to the 17th image
or frame, the corner reads what pydicom
reads of the frame whose fill the cell shows: "Img:1" (the object's Instance Number), "Frm : "
and its number, its Image Position (Patient) of its Plane Position Sequence and "DIV : " with its
index (tesseract). PELIDOR_SHOTS=<folder> keeps the screenshots. Skips where the screen tests
skip, and without tesseract or pydicom."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

FRAMES, SIZE, FRAME = 40, 128, 17
STEP, FIRST_Z, X, Y = 1.25, -30.10, -44.85, -61.35
WINDOW = (40, 400)
UID = "1.2.826.0.1.3680043.9.7002.97"
# One pane of one cell, the frames unfolded into images.
LAYOUT = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="CT" Combine_series="0" Cell_layout="0101" Use_sequence="0"
 Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="1">
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="1 X 1"/>
</Monitor_sequence></Modality_sequence></Default_Layout></Layout_Setting></General>"""
# The overlay's stored fields: tag (decimal), number format, default, prefix, suffix, font size and
# face, always shown, from the header.
FIELDS = {0: (0x00200013, ""), 3: (0x00081160, ""), 6: (0x00200032, "%.2f"), 9: (0x00209157, "")}


def corner(fields):
    return "".join("%d;%s;;;;;;0;0/" % fields.get(k, (0, "")) for k in range(27))


OVERLAY = ("<dicom_display_v1><CT><DEFAULT><dicom_lt>%s</dicom_lt><dicom_rt>%s</dicom_rt><dicom_lb>%s</dicom_lb>"
           "</DEFAULT></CT></dicom_display_v1>") % (corner({}), corner(FIELDS), corner({}))


def hounsfield(number):
    """Frame `number`'s fill: 8 HU a frame, inside the window."""
    return -150 + 8 * number


def write_ct(path):
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.sequence import Sequence
    from pydicom.uid import ExplicitVRLittleEndian

    def item(**values):
        d = Dataset()
        for key, value in values.items():
            setattr(d, key, value)
        return d
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2.1"
    meta.MediaStorageSOPInstanceUID = UID + ".3"
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL", "NONE"]
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240307", "101010", "ECT1"
    ds.ContentDate, ds.ContentTime, ds.AcquisitionDateTime = "20240307", "101010", "20240307101010"
    ds.Modality, ds.Manufacturer = "CT", "P"
    ds.StudyDescription, ds.SeriesDescription = "ENHANCED CT", "FORTY FRAMES"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "ENHANCED^CT", "ECT97", "19700101", "O"
    ds.StudyInstanceUID, ds.SeriesInstanceUID, ds.FrameOfReferenceUID = UID + ".1", UID + ".2", UID + ".4"
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = "E1", 1, 1
    ds.NumberOfFrames = FRAMES
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    organisation = UID + ".5"
    ds.DimensionOrganizationSequence = Sequence([item(DimensionOrganizationUID=organisation)])
    ds.DimensionIndexSequence = Sequence([item(DimensionOrganizationUID=organisation,
                                               DimensionIndexPointer=0x00209057, FunctionalGroupPointer=0x00209111)])
    ds.SharedFunctionalGroupsSequence = Sequence([item(
        PixelMeasuresSequence=Sequence([item(PixelSpacing=[0.7, 0.7], SliceThickness=STEP)]),
        PlaneOrientationSequence=Sequence([item(ImageOrientationPatient=[1, 0, 0, 0, 1, 0])]),
        PixelValueTransformationSequence=Sequence([item(RescaleIntercept=-1024, RescaleSlope=1, RescaleType="HU")]),
        FrameVOILUTSequence=Sequence([item(WindowCenter=WINDOW[0], WindowWidth=WINDOW[1])]))])
    ds.PerFrameFunctionalGroupsSequence = Sequence([item(
        FrameContentSequence=Sequence([item(StackID="1", InStackPositionNumber=FRAMES + 1 - k,
                                            DimensionIndexValues=[FRAMES + 1 - k])]),
        PlanePositionSequence=Sequence([item(ImagePositionPatient=[X, Y, round(FIRST_Z + STEP * (k - 1), 3)])]))
        for k in range(1, FRAMES + 1)])
    ds.PixelData = b"".join(np.full((SIZE, SIZE), hounsfield(k) + 1024, "<u2").tobytes() for k in range(1, FRAMES + 1))
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


def plain(line):
    return line.replace(" ", "").replace(",", "")


def expected_lines(path, number):
    """The corner's lines for frame `number` as pydicom reads the file."""
    import pydicom
    ds = pydicom.dcmread(path)
    group = ds.PerFrameFunctionalGroupsSequence[number - 1]
    position = group.PlanePositionSequence[0].ImagePositionPatient
    index = group.FrameContentSequence[0].DimensionIndexValues
    index = [index] if isinstance(index, int) else list(index)
    return [plain(line) for line in ("Img:%d" % ds.InstanceNumber, "Frm : %d" % number,
                                     " X ".join("%.2f" % float(v) for v in position),
                                     "DIV : " + "".join("%d/" % v for v in index))]


class EnhancedCornerTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "xdotool", "tesseract", "convert"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        try:
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-enhanced-")
        cls.medium = os.path.join(cls.folder, "medium")
        folder = os.path.join(cls.medium, "DICOM", "E1")
        os.makedirs(folder)
        cls.path = os.path.join(folder, "I1")
        write_ct(cls.path)
        subprocess.run(["dcmmkdir", "-q", "+r", "+I", "+D", "DICOMDIR", "DICOM"], cwd=cls.medium, check=True)

    @staticmethod
    def ink(shot, area):
        """The overlay's olive in the area: far more red and green than blue, which no grey has."""
        left, top, right, bottom = area
        part = shot[top:bottom, left:right].astype(int)
        return (part[..., 0] - part[..., 2] > 24) & (part[..., 1] - part[..., 2] > 24)

    def read(self, ink):
        """The lines tesseract reads of the ink, enlarged four times."""
        crop = os.path.join(self.home.root, "corner.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (ink.shape[1], ink.shape[0]))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "corner.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "6", "-resize", "400%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        # Blanks and commas as tesseract gives them or not: this small face's spacing reads loosely
        # and a full stop's foot now and then as a comma before it.
        return [plain(line) for line in out.stdout.splitlines() if line.strip()]

    def shown_frame(self, x, y):
        """The frame whose fill the grey at (x, y) is, windowed as the file asks; else None."""
        grey = float(self.screen_grey[y, x])
        centre, width = WINDOW
        for number in range(1, FRAMES + 1):
            level = np.clip(((hounsfield(number) - (centre - 0.5)) / (width - 1) + 0.5) * 255, 0, 255)
            if abs(grey - level) <= 2:
                return number
        return None

    def check_the_seventeenth(self, unfold):
        """Opened with the frames unfolded into images (1) or folded into one image (0), paged by
        the wheel to the 17th: the corner reads the shown frame's number and position."""
        screen.write_profile(self.medium, LAYOUT.replace('unfold="1"', 'unfold="%d"' % unfold), overlay=True,
                             sections=OVERLAY)
        p = self.open_study()
        pane = self.standing_panes(1, 1)[0]
        middle = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        self.assertTrue(wait_for(lambda: self.shown_frame(*middle) == 1, 60), self.home.output(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1]), "click", "1")
        # One wheel step an image, each waited for: the frames in the order the program shows them,
        # which may sort them by their dimension index.
        shown = [1]
        for _ in range(FRAME - 1):
            self.display.tool("xdotool", "click", "5")
            found = wait_for(lambda: (lambda n: n if n is not None and n != shown[-1] else None)(
                self.shown_frame(*middle)), 30)
            self.assertTrue(found, "no step after %s" % shown)
            shown.append(found)
        self.assertEqual(len(set(shown)), FRAME, shown)
        self.display.tool("xdotool", "mousemove", "--sync", str(pane[0] + 10), str(pane[1] + pane[3] - 10))
        area = (pane[0] + pane[2] // 2, pane[1], pane[0] + pane[2], pane[1] + 200)
        expected = expected_lines(self.path, shown[-1])
        read = wait_for(lambda: (lambda lines: lines if lines[:4] == expected else None)(
            self.read(self.ink(self.display.root_pixels(), area))), 60)
        self.keep("enhanced-%d-frame-%d" % (unfold, FRAME))
        seen = self.read(self.ink(self.display.root_pixels(), area))
        self.close(p)
        self.assertTrue(read, "the corner read %s, pydicom %s" % (seen, expected))

    def test_frames_unfolded_into_images(self):
        self.check_the_seventeenth(1)

    def test_frames_folded_into_one_image(self):
        self.check_the_seventeenth(0)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: enhanced_ct_corner_screen_test.py <Pelidor>")
    unittest.main()
