"""The selected image's outline on screen: an 8-frame XA made with pydicom (a soft disc moving
across per frame) on a dcmmkdir medium, opened from the study list into one cell, its frames as
dcmj2pnm renders them with the image's window. The view's border shows the outline's colour,
and keeps it when the wheel shows the next frame; the menu's "Digital Subtraction" opens the
subtraction dialog, which Escape closes; its OK with reference "1" shows every frame stepped to
as numpy's frame minus frame 1 (about the mask's mean). The medium's second study, a CT of 10
unsigned 16-bit images up to 40,000 with rescale, opened from the list again: a Ctrl drag under
the pointer tool sets the window of the dragged region's values, as dcmj2pnm +Ww renders it;
the more-tools dialog's capture "as shown" and a click put the picture into the capture list. PELIDOR_SHOTS=<folder> keeps the screenshots.
Skips when Xvfb, xdotool, imagemagick, DCMTK or pydicom are missing."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
from x11kit import XDisplay, wait_for  # noqa: E402

FRAMES = 8
SIZE = 128
UID = ct_medium.ROOT_UID + ".128"
# One pane of one cell, the frames folded into one image the wheel steps through.
FOLDED = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="XA" Combine_series="0" Cell_layout="0101" Use_sequence="0"
 Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="0">
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="1 X 1"/>
</Monitor_sequence></Modality_sequence></Default_Layout></Layout_Setting></General>"""


def frame_pixels(number):
    """Frame `number` (from 1): a soft disc moving 5 pixels right per frame over a gentle ramp,
    slow enough that two bilinear scalers agree to a grey level."""
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(float)
    cx, cy = 44 + 5 * (number - 1), 64
    disc = 120 * np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * 32.0 ** 2))
    return np.clip(np.round(40 + 0.2 * y + disc), 0, 255).astype(np.uint8)


def subtracted_pixels(number):
    """Frame `number` minus frame 1, lifted by the mask's rounded mean into the 8-bit range."""
    mask = frame_pixels(1).astype(int)
    lift = int(mask.mean() + 0.5)
    return np.clip(frame_pixels(number).astype(int) - mask + lift, 0, 255).astype(np.uint8)


CT_SIZE = 64
CT_COUNT = 10
CT_INTERCEPT = -1024
# The dragged region (image pixels 16 to 48 both ways) holds values 20000 to 24000 only, at its
# square's corners: its window is 4000 wide about 22000 stored, in rescaled units.
CT_DRAG = (16, 48)
CT_REGION_WINDOW = (22000 + CT_INTERCEPT, 4000)
# The file's own window shows the whole range in grey.
CT_WINDOW = (19000, 42000)


# The toolbox's more-tools button, the dialog's "Common" tab and its capture "as shown" (the
# camera with the eye), on a 1280 x 1024 screen; the thumbnail bar's columns.
MORE_TOOLS = (49, 982)
COMMON_TAB = (154, 774)
CAPTURE_AS_SHOWN = (451, 812)
CAPTURE_BAR = (100, 200)


def ct_pixels():
    """A ramp across up to 39,375, a square of 20,000 to 24,000 on a 22,000 frame in the middle,
    a 40,000 border that stays white under either window."""
    y, x = np.mgrid[0:CT_SIZE, 0:CT_SIZE]
    image = 625 * x
    image[14:51, 14:51] = 22000
    k = (y[20:44, 20:44] - 20) + (x[20:44, 20:44] - 20)
    image[20:44, 20:44] = 20000 + np.round(k * 4000 / 46)
    image[:2, :] = image[-2:, :] = image[:, :2] = image[:, -2:] = 40000
    return image.astype("<u2")


def write_ct(path, number):
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "%s.7.%d" % (UID, number)
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL"]
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240307", "101010", "CT128"
    ds.Modality = "CT"
    ds.StudyDescription, ds.SeriesDescription = "CT REGION", "AXIAL"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "DSA^PATIENT", "XA128", "19700101", "O"
    ds.StudyInstanceUID, ds.SeriesInstanceUID = UID + ".5", UID + ".6"
    ds.FrameOfReferenceUID = UID + ".8"
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = "C1", 1, number
    ds.ImagePositionPatient = [0, 0, number * 2.0]
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.SliceThickness, ds.PixelSpacing = 2.0, [0.5, 0.5]
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = CT_SIZE
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 0
    ds.RescaleIntercept, ds.RescaleSlope, ds.RescaleType = CT_INTERCEPT, 1, "HU"
    ds.WindowCenter, ds.WindowWidth = CT_WINDOW
    ds.PixelData = ct_pixels().tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


def write_xa(path, frames, uid_tail="3"):
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.12.1"
    meta.MediaStorageSOPInstanceUID = UID + "." + uid_tail
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "SINGLE PLANE"]
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240306", "101010", "XA128"
    ds.Modality = "XA"
    ds.StudyDescription, ds.SeriesDescription = "XA SUBTRACTION", "RUN 1"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "DSA^PATIENT", "XA128", "19700101", "O"
    ds.StudyInstanceUID, ds.SeriesInstanceUID = UID + ".1", UID + ".2"
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = "X1", 1, 1
    ds.PositionerMotion = "STATIC"
    ds.FrameTime = 50
    ds.FrameIncrementPointer = 0x00181063
    ds.NumberOfFrames = len(frames)
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    ds.PixelIntensityRelationship = "LIN"
    ds.WindowCenter, ds.WindowWidth = 128, 256
    ds.PixelData = b"".join(f.tobytes() for f in frames)
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


class SubtractionScreenTest(screen.ScreenCase):
    WIDTH, HEIGHT = 1280, 1024
    # The CT study's region windowing and the capture through the more-tools dialog, whose probes,
    # button and page stand at 1280 x 1024 spots.
    CT_AND_CAPTURE = True

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        try:
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-outline-")
        cls.medium = os.path.join(cls.folder, "medium")
        os.makedirs(os.path.join(cls.medium, "DICOM", "XA1"))
        write_xa(os.path.join(cls.medium, "DICOM", "XA1", "I1"), [frame_pixels(k) for k in range(1, FRAMES + 1)])
        os.makedirs(os.path.join(cls.medium, "DICOM", "CT1"))
        files = ["DICOM/XA1/I1"]
        for number in range(1, CT_COUNT + 1):
            files.append("DICOM/CT1/I%d" % number)
            write_ct(os.path.join(cls.medium, files[-1]), number)
        # The XA first: the list keeps the medium's order.
        subprocess.run(["dcmmkdir", "-q", "+I", "+D", "DICOMDIR"] + files, cwd=cls.medium, check=True)
        screen.write_profile(cls.medium, FOLDED)
        # The expected pictures as DICOM with the image's window, for dcmj2pnm to scale.
        cls.expected_file = os.path.join(cls.folder, "expected.dcm")
        write_xa(cls.expected_file, [frame_pixels(1), frame_pixels(2)], "9")
        # Frames 1 to 3 minus frame 1, numbered 11 to 13 here.
        cls.subtracted_file = os.path.join(cls.folder, "subtracted.dcm")
        write_xa(cls.subtracted_file, [subtracted_pixels(k) for k in (1, 2, 3)], "8")
        cls.ct_file = os.path.join(cls.medium, "DICOM", "CT1", "I1")
        cls.renders = {}

    def ct_mismatch(self, rect, window):
        """The largest probe difference of the CT image shown in rect against dcmj2pnm's render
        at (centre, width)."""
        left, top, width, _ = rect
        key = ("ct", window, width)
        if key not in self.renders:
            out = os.path.join(self.folder, "ct-%d-%d-%d.pgm" % (window[0], window[1], width))
            self.renders[key] = ct_medium.render(self.ct_file, out, window, width)
        # At pixel centres away from the edges, where two scalers agree: the frame and the
        # square's inside (below the cine bar the XA left over the pane's top).
        at = ((np.array([16, 17, 22, 26, 30, 34, 38, 42, 47]) + 0.5) * width / CT_SIZE).astype(int)
        shot = self.screenshot()
        shown = shot[top + at[:, None], left + at[None, :]]
        return float(np.abs(shown - self.renders[key][at[:, None], at[None, :]]).max())

    def render(self, number, width):
        """dcmj2pnm's render of frame `number` of the expected file (from 11: of the subtracted
        file's frame number - 10), `width` pixels across."""
        key = (number, width)
        if key not in self.renders:
            out = os.path.join(self.folder, "e-%d-%d.pgm" % key)
            source, frame = (self.subtracted_file, number - 10) if number > 10 else (self.expected_file, number)
            subprocess.run(["dcmj2pnm", "-q", "+F", str(frame), "+Wi", "1", "+Sxv", str(width), "+i", "1",
                            source, out], check=True)
            self.renders[key] = ct_medium.read_pnm(out)
        return self.renders[key]

    def shown(self, cell):
        """The square the image fills in the cell, found under the selected image's outline."""
        return screen.under_outline(self.shown_image(self.screen_frame(), cell), cell)

    def mismatch_with(self, cell, number):
        """The largest difference of probes over the middle of the shown image against the
        expected file's frame `number`; None while no whole image shows."""
        rect = self.shown(cell)
        if rect is None or rect[2] < 64:
            return None
        left, top, width, _ = rect
        probes = (np.linspace(0.2, 0.8, 9) * width).astype(int)
        shot = self.screenshot()
        shown = shot[top + probes[:, None], left + probes[None, :]]
        return float(np.abs(shown - self.render(number, width)[probes[:, None], probes[None, :]]).max())

    def shows(self, cell, number, seconds=60):
        last = [None]

        def matched():
            last[0] = self.mismatch_with(cell, number)
            return last[0] is not None and last[0] <= screen.TOLERANCE
        return wait_for(matched, seconds), last[0]

    def step_to(self, cell, number):
        """Wheel notches until the cell shows the expected file's frame `number`: a notch that
        came while the cell was still laid out anew is lost, and is given again as a user would."""
        last = None
        for _ in range(4):
            self.display.tool("xdotool", "mousemove", str(cell[0] + cell[2] // 2), str(cell[1] + cell[3] // 2),
                              "click", "5")
            done, last = self.shows(cell, number, 15)
            if done:
                return True, last
        return False, last

    def subtraction_dialog(self, p):
        """The subtraction dialog once shown, checked to lie within the screen (geometry from the
        window system)."""
        dialog = wait_for(lambda: self.display.windows("^Subtraction$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, "no subtraction dialog: " + self.home.output(p)[-3000:])
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", dialog[0]).stdout
        g = {k: int(v) for k, v in (line.split("=") for line in out.split()) if k in ("X", "Y", "WIDTH", "HEIGHT")}
        self.assertTrue(g["X"] >= 0 and g["Y"] >= 0 and g["X"] + g["WIDTH"] <= self.WIDTH
                        and g["Y"] + g["HEIGHT"] <= self.HEIGHT,
                        "the subtraction dialog stands at %s on the %dx%d screen" % (g, self.WIDTH, self.HEIGHT))
        return dialog

    def test_the_selected_view_shows_the_outline_over_its_frames(self):
        p = self.open_study()
        pane = self.standing_panes(1, 1)[0]
        cell = screen.cells(pane, 1, 1)[0]
        # Frame 1 as it is.
        shown, last = self.shows(cell, 1)
        self.keep("outline-frame-1")
        self.assertTrue(shown, "frame 1 not shown: %s %s" % (last, self.home.output(p)[-3000:]))
        # The selected image's view, its only cell: the outline over its edges.
        colour = self.display.root_pixels()
        top = colour[pane[1]:pane[1] + 2, pane[0] + 8:pane[0] + pane[2] - 8]
        left = colour[pane[1] + 8:pane[1] + pane[3] - 8, pane[0]:pane[0] + 2]
        self.assertTrue(screen.outline_pixels(top).all() and screen.outline_pixels(left).all(),
                        "no outline around the selected cell")
        # The menu's first entry for an XA of several frames opens the subtraction dialog,
        # near the cell's top: the menu opens below the pointer only where it fits.
        x, y = cell[0] + cell[2] // 3, cell[1] + 30
        self.loading_message_gone(p)
        before = self.screen_before_menu(x, y)
        opened = self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))
        self.assertTrue(opened, "no menu: " + self.home.output(p)[-2500:])
        self.key("Down", "Return")
        dialog = self.subtraction_dialog(p)
        self.keep("outline-subtraction-dialog")
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Subtraction$", p.pid, visible_only=True), 60))
        # The wheel's next frame, with the outline still over the cell's edges.
        stepped, last = self.step_to(cell, 2)
        self.keep("outline-frame-2")
        colour = self.display.root_pixels()
        kept = screen.outline_pixels(colour[pane[1]:pane[1] + 2, pane[0] + 8:pane[0] + pane[2] - 8]).all()
        self.assertTrue(stepped, "frame 2 not shown: %s" % last)
        self.assertTrue(kept, "the outline went with the next frame")
        # The dialog again, taken with its pre-filled reference "1": frame 1 is the mask, the
        # view goes back to frame 1, and every frame stepped to shows minus the mask.
        before = self.screen_before_menu(x, y)
        opened = self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))
        self.assertTrue(opened, "no menu the second time: " + self.home.output(p)[-2500:])
        self.key("Down", "Return")
        dialog = self.subtraction_dialog(p)
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Subtraction$", p.pid, visible_only=True), 60))
        shown, last = self.shows(cell, 11)
        self.keep("outline-subtracted-1")
        self.assertTrue(shown, "frame 1 minus itself not shown: %s %s" % (last, self.home.output(p)[-3000:]))
        for number in (12, 13):
            stepped, last = self.step_to(cell, number)
            self.keep("outline-subtracted-%d" % (number - 10))
            self.assertTrue(stepped, "frame %d minus frame 1 not shown: %s" % (number - 10, last))
        if self.CT_AND_CAPTURE:
            self.region_windowing_on_the_ct(p)
            self.capture_as_shown(p)
        self.close(p)

    def bar_rows(self):
        """The mean grey of each 10-pixel band of the thumbnail bar's middle, from the top."""
        part = self.screen_grey[:, CAPTURE_BAR[0] + 10:CAPTURE_BAR[1] - 10]
        return [part[y:y + 10].mean() for y in range(0, 300, 10)]

    def capture_as_shown(self, p):
        """The more-tools dialog's "Common" page, its capture "as shown", and a click on the
        image: the bar turns to its captures, one picture where the series stood."""
        self.display.tool("xdotool", "mousemove", str(MORE_TOOLS[0]), str(MORE_TOOLS[1]), "click", "1")
        self.assertTrue(wait_for(lambda: self.tooltip_free_page(), 60), "no more-tools dialog")
        self.display.tool("xdotool", "mousemove", str(COMMON_TAB[0]), str(COMMON_TAB[1]), "click", "1")
        self.wait_settled(30)
        self.choose_tool(CAPTURE_AS_SHOWN)
        self.assertTrue(wait_for(lambda: not self.tooltip_free_page(), 60), "the more-tools dialog stayed")
        self.wait_settled(30)
        # The CT study's 2 X 2 panes once they stand again where the dialog went.
        pane = self.first_pane_settled(p)
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", "1")

        def captures_shown():
            rows = self.bar_rows()
            return rows if max(rows[3:10]) > 20 and max(rows[14:22]) < 3 else None
        shown = wait_for(captures_shown, 60)
        self.keep("outline-capture-as-shown")
        self.assertIsNotNone(shown, "no capture in the bar: %s %s" % (self.bar_rows(), self.home.output(p)[-2000:]))

    def tooltip_free_page(self):
        """The more-tools dialog's page face (greyish violet) over the lower left of the panes."""
        part = self.screen_colour[880:960, 150:600]
        violet = (part[..., 2] - part[..., 0] > 15) & (part[..., 0] > 80) & (part[..., 0] < 140)
        return violet.mean() > 0.8

    def region_windowing_on_the_ct(self, p):
        self.open_second_row_again(p)
        # Read once the CT study is laid out: right after the open the frame can still show the
        # layout it had, or read its two rows as one pane.
        pane = self.first_pane_settled(p)
        cell = screen.cells(pane, 1, 1)[0]

        def ct_rect():
            rect = screen.under_outline(self.shown_image(self.screen_frame(), cell), cell)
            return rect if rect is not None and rect[2] >= 64 else None
        rect = wait_for(lambda: ct_rect() if self.ct_mismatch(ct_rect() or cell, CT_WINDOW) <= screen.TOLERANCE
                        else None, 60)
        self.keep("outline-ct-first")
        self.assertTrue(rect, "the CT's first image not shown: " + self.home.output(p)[-3000:])
        left, top, width, _ = rect
        scale = width / CT_SIZE
        start = (int(left + CT_DRAG[0] * scale), int(top + CT_DRAG[0] * scale))
        extent = int((CT_DRAG[1] - CT_DRAG[0]) * scale)
        self.drag("1", start, [(extent // 4, extent // 4)] * 4, key="ctrl")
        windowed = wait_for(lambda: self.ct_mismatch(rect, CT_REGION_WINDOW) <= screen.TOLERANCE, 30)
        self.keep("outline-ct-region-window")
        self.assertTrue(windowed, "the region's window not applied: %s %s" %
                        (self.ct_mismatch(rect, CT_REGION_WINDOW), self.home.output(p)[-2000:]))


class SubtractionSmallScreenTest(SubtractionScreenTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)
    CT_AND_CAPTURE = False


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: outline_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
