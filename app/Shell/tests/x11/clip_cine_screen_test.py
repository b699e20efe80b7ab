"""Clips and cine rates on screen. A 30-frame RGB ultrasound clip made with pydicom (each frame one
colour of its own, 25 frames a second by its Recommended Display Frame Rate) opened from the study
list plays when its cine bar plays, the pane's cine strip the only bar over it: a pixel in the
middle of the image changes at the clip's rate;
the wheel and Down step it by one frame, End and Home go to its last frame and its first. A clip of 30 frames a second by its Cine Rate and Frame Time
alone plays within 1 % of that rate over ten seconds, its steps counted by the frames' colours,
the time that steps made late by a loaded machine lost left out of the floor, never of the ceiling. A CT series played at the speed slider's "20fps" shows
20 images a second. Rates come from the timestamps of the changes seen at one screen pixel, read
straight from the X server's frame file many times a second. Skips when Xvfb, xdotool, DCMTK or
pydicom are missing."""
import os
import shutil
import subprocess
import sys
import time
import unittest

import numpy as np

import pelidor_screen_test as screen
import ct_medium
import xa_cine_screen_test as xa
from x11kit import wait_for

FRAMES = 30
CLIP_RATE = 25
SIZE = 256
UID = ct_medium.ROOT_UID + ".96"
# Changes counted for a rate: enough for a bound of 10 % with one change more or less.
CHANGES = 40
# The bar's play button from the middle of the pane's top edge (as in the XA tests).
PLAY, STOP = xa.PLAY, xa.STOP
# The US clip in its own pane, folded: one image of 30 frames.
FOLDED = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="US" Combine_series="0" Cell_layout="0101" Use_sequence="0"
 Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="0">
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="1 X 1"/>
</Monitor_sequence></Modality_sequence></Default_Layout></Layout_Setting></General>"""


def frame_colour(number):
    """Frame `number` (from 1): one colour, far from every other frame's and never grey."""
    return (40 + 7 * number, 230 - 6 * number, 60 + (number % 5) * 30)


def write_clip(path, frame_time=1000.0 / CLIP_RATE, recommended=CLIP_RATE, cine_rate=None):
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.3.1"
    meta.MediaStorageSOPInstanceUID = UID + ".3"
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY"]
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240306", "101010", "US1"
    ds.Modality = "US"
    ds.StudyDescription, ds.SeriesDescription = "US SCREEN", "CLIP 1"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "CLIP^PATIENT", "US96", "19700101", "O"
    ds.StudyInstanceUID, ds.SeriesInstanceUID = UID + ".1", UID + ".2"
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = "U1", 1, 1
    ds.FrameTime = frame_time
    if recommended is not None:
        ds.RecommendedDisplayFrameRate = recommended
    if cine_rate is not None:
        ds.CineRate = cine_rate
    ds.FrameIncrementPointer = 0x00181063
    ds.NumberOfFrames = FRAMES
    ds.SamplesPerPixel, ds.PhotometricInterpretation, ds.PlanarConfiguration = 3, "RGB", 0
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    frames = [np.tile(np.array(frame_colour(k), np.uint8), (SIZE, SIZE, 1)) for k in range(1, FRAMES + 1)]
    ds.PixelData = b"".join(f.tobytes() for f in frames)
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


class PixelProbe:
    """A run of screen pixels along one row, read from the X server's frame file (the XWD dump
    that Xvfb keeps): images that differ little at one pixel differ somewhere along a row."""

    def __init__(self, display, x, y, width):
        path = os.path.join(display.frames, "Xvfb_screen0")
        header = np.fromfile(path, dtype=">u4", count=25)
        size, line, ncolours = int(header[0]), int(header[12]), int(header[19])
        # Unbuffered: a buffered reader would answer a seek back from the bytes it read before.
        self.file = open(path, "rb", buffering=0)
        self.offset = size + 12 * ncolours + y * line + 4 * x
        self.length = 4 * width

    def read(self):
        self.file.seek(self.offset)
        return self.file.read(self.length)

    def close(self):
        self.file.close()


def change_times(probe, changes, seconds, pictures=None):
    """The times of the first `changes` changes of what the probe reads (a picture counts once it
    is read twice in a row, so a row caught while the server draws it is not counted), and the
    longest time between two reads: a sampler kept off the processor for a frame's time would miss
    pictures, which a rate seen low then tells apart from a program that showed fewer. Each new
    picture's bytes go into `pictures` when given."""
    times, shown, last = [], probe.read(), None
    before = time.monotonic()
    end, longest = before + seconds, 0.0
    while len(times) < changes and before < end:
        colour = probe.read()
        now = time.monotonic()
        longest = max(longest, now - before)
        if colour == last and colour != shown:
            shown = colour
            times.append(now)
            if pictures is not None:
                pictures.append(colour)
        last, before = colour, now
        time.sleep(0.002)
    return times, longest


def rate_of(times):
    return (len(times) - 1) / (times[-1] - times[0]) if len(times) > 1 else 0.0


def clip_frame(picture, x):
    """The clip's frame (from 1) whose colour the probe's BGRX row shows at pixel x, else None."""
    colour = np.array([picture[4 * x + 2], picture[4 * x + 1], picture[4 * x]], int)
    for number in range(1, FRAMES + 1):
        if np.abs(colour - np.array(frame_colour(number))).max() <= screen.TOLERANCE:
            return number
    return None


def clip_steps(times, frames, rate):
    """The player's steps between the pictures seen (each picture's frame from its colour, so a
    picture the sampler missed still counts its step), the time they took, and the time that
    late steps lost: a step between two pictures counts late where it came more than a period
    after its time. The schedule catches a step later than that up in no burst but starts again
    from it, so a loaded machine loses that time; one less late it keeps to; a wrong period loses
    none."""
    period = 1.0 / rate
    steps, late = 0, 0.0
    for k in range(1, len(times)):
        if frames[k] is None or frames[k - 1] is None:
            continue
        advance = (frames[k] - frames[k - 1]) % FRAMES
        taken = times[k] - times[k - 1]
        steps += advance
        if taken > (advance + 1) * period:
            late += taken - advance * period
    return steps, times[-1] - times[0], late


# A build without optimisation (the sanitizer build of CI) may draw an image more slowly than the
# rate asks for: the bar then steps on each late tick and plays slower, never faster.
UNOPTIMISED = os.environ.get("PELIDOR_UNOPTIMISED") == "1"


def check_rate(case, sampled, rate):
    """The rate the screen showed: within 10 % of `rate`, or in a build without optimisation at
    most 10 % above it (twice the rate was the fault)."""
    times, longest = sampled
    case.assertEqual(len(times), CHANGES, "changes seen: %d" % len(times))
    shown = rate_of(times)
    how = "%.1f pictures a second, the longest time between two reads %.0f ms" % (shown, 1000 * longest)
    case.assertLess(shown, rate * 1.1, how)
    if not UNOPTIMISED:
        case.assertGreater(shown, rate * 0.9, how)


class ClipCase(xa.CineCase):
    # The clip's Frame Time, Recommended Display Frame Rate and Cine Rate.
    CLIP = (1000.0 / CLIP_RATE, CLIP_RATE, None)

    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "dcmj2pnm"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        try:
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("pydicom missing")
        from x11kit import XDisplay
        import tempfile
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-clip-")
        cls.medium = os.path.join(cls.folder, "medium")
        folder = os.path.join(cls.medium, "DICOM", "US1")
        os.makedirs(folder)
        cls.clip = os.path.join(folder, "I1")
        write_clip(cls.clip, *cls.CLIP)
        subprocess.run(["dcmmkdir", "-q", "+r", "+I", "+D", "DICOMDIR", "DICOM"], cwd=cls.medium, check=True)
        cls.renders = {}

    def shown_colour(self, x, y):
        return tuple(int(v) for v in self.display.root_pixels()[y, x])

    def frame_at(self, x, y):
        """The clip's frame whose colour the pixel shows, else None."""
        colour = np.array(self.shown_colour(x, y))
        for number in range(1, FRAMES + 1):
            if np.abs(colour - np.array(frame_colour(number))).max() <= screen.TOLERANCE:
                return number
        return None

    def open_clip(self):
        screen.write_profile(self.medium, FOLDED)
        p = self.open_study()
        pane = self.standing_panes(1, 1)[0]
        middle = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2 + 24)
        self.assertTrue(wait_for(lambda: self.frame_at(*middle) == 1, 60),
                        "frame 1: %s\n%s" % (self.shown_colour(*middle), self.home.output(p)[-3000:]))
        return p, pane, middle


    def bar_bands(self, pane):
        """The runs of rows of the pane's top 80 that are mostly the cine buttons' fill over the
        pane's middle 300 pixels: one per cine bar shown."""
        middle = pane[0] + pane[2] // 2
        area = self.screen_colour[pane[1]:pane[1] + 80, middle - 150:middle + 150].astype(int)
        filled = (np.abs(area - np.array(xa.BUTTON_FILL)).max(axis=2) <= 2).sum(axis=1) > 60
        return int(np.count_nonzero(filled[1:] & ~filled[:-1]) + filled[0])


class ClipPlayTest(ClipCase):
    def test_the_clip_plays_at_its_rate(self):
        p, pane, middle = self.open_clip()
        self.show_bar(pane)
        self.press(pane, PLAY)
        probe = PixelProbe(self.display, middle[0] - 100, middle[1], 200)
        try:
            sampled = change_times(probe, CHANGES, 30)
        finally:
            probe.close()
        self.keep("clip-playing")
        # The pane's cine strip alone: the image's own bar stays away while the strip plays it.
        self.assertEqual(self.bar_bands(pane), 1)
        self.press(pane, STOP)
        self.close(p)
        check_rate(self, sampled, CLIP_RATE)

    def test_the_wheel_and_down_step_one_frame(self):
        p, pane, middle = self.open_clip()
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1]), "click", "1")
        steps = []
        for action, number in ((("click", "5"), 2), (("click", "5"), 3), (("click", "4"), 2)):
            self.display.tool("xdotool", *action)
            steps.append(wait_for(lambda: self.frame_at(*middle) == number, 30) is not None)
        self.display.tool("xdotool", "key", "Down")
        steps.append(wait_for(lambda: self.frame_at(*middle) == 3, 30) is not None)
        # End and Home: the clip's last frame and its first.
        for key, number in (("End", FRAMES), ("Home", 1)):
            self.display.tool("xdotool", "key", key)
            steps.append(wait_for(lambda: self.frame_at(*middle) == number, 30) is not None)
        self.keep("clip-stepped")
        self.close(p)
        self.assertEqual(steps, [True] * 6, self.home.output(p)[-3000:])


class ClipFrameTimeTest(ClipCase):
    # 30 frames a second by the Cine Rate and the Frame Time alone, a rate whose frame time is no
    # whole number of milliseconds.
    CLIP = ("33.3333", None, 30)

    def test_the_clip_plays_at_its_frame_time(self):
        p, pane, middle = self.open_clip()
        self.show_bar(pane)
        self.press(pane, PLAY)
        probe = PixelProbe(self.display, middle[0] - 100, middle[1], 200)
        pictures = []
        try:
            times, longest = change_times(probe, 100000, 10, pictures)
        finally:
            probe.close()
        self.keep("clip-frame-time")
        self.press(pane, STOP)
        self.close(p)
        frames = [clip_frame(picture, 100) for picture in pictures]
        self.assertTrue(len(times) > 1 and frames.count(None) <= len(frames) // 10,
                        "pictures not of the clip: %d of %d" % (frames.count(None), len(frames)))
        steps, taken, late = clip_steps(times, frames, 30)
        how = ("%d steps in %.3f s, %.2f a second, %.3f s of it lost to late steps; the longest time between two "
               "reads %.0f ms" % (steps, taken, steps / taken, late, 1000 * longest))
        # Never faster than the Frame Time, however late a step came (31.25 a second was the fault);
        # at it once the time that late steps lost is left out.
        self.assertLess(steps / taken, 30 * 1.01, how)
        if not UNOPTIMISED:
            self.assertLess(late, 0.25 * taken, how)
            self.assertGreater(steps / (taken - late), 30 * 0.99, how)


class CTRateTest(screen.ScreenCase):
    COUNTS = (60,)
    # The cine bar's helpers of the XA tests.
    show_bar, bar_shown, cine_on, press = xa.CineCase.show_bar, xa.CineCase.bar_shown, xa.CineCase.cine_on, \
        xa.CineCase.press

    def click(self, x, y):
        xa.CineCase.click(self, x, y)

    def test_twenty_fps_shows_twenty_images_a_second(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        self.show_bar(pane)
        # The speed slider stands at its default, "20fps".
        self.press(pane, PLAY)
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        probe = PixelProbe(self.display, x - 200, y, 400)
        try:
            sampled = change_times(probe, CHANGES, 30)
        finally:
            probe.close()
        self.keep("ct-playing")
        self.close(p)
        check_rate(self, sampled, 20)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: clip_cine_screen_test.py <Pelidor> [test]")
    unittest.main()
