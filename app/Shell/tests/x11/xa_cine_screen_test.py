"""The cine bar on screen: an XA study of one 30-frame 512 x 512 image made with pydicom (a soft
disc moving across per frame) opened from the study list; the cine button at the right edge of
the pane's tool strip shows the bar over the cell. Its "next" and "last" buttons show frames 2
and 30 as dcmj2pnm renders them; "play" runs until "stop"; a range of 5 to 8 set with the grips
turns back at both ends when the settings ask for sweeping. Recording at 1 x 1 leaves one
multi-frame capture that dciodvfy passes and dcmdump reads with 30 frames at 20 per second and no
image orientation, each frame the one dcmj2pnm renders; the capture button during it shows why
it waits, and after it adds one single-frame capture. In 2 x 2 cells recording and capturing
only say why they cannot. The texts are read back with tesseract where it is installed.
PELIDOR_SHOTS=<folder> keeps the screenshots. Skips when Xvfb, xdotool, imagemagick, DCMTK, dciodvfy or pydicom are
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
from x11kit import wait_for, wait_still

SHOTS = screen.SHOTS
FRAMES = 30
# The transient message stands on the tooltip colour.
INFO_BACKGROUND = (255, 255, 225)
SIZE = 512
UID = ct_medium.ROOT_UID + ".95"
# The cine bar's buttons from the middle of its top edge (20 pixels each at ratio 1.0, ten
# buttons): "next" and "last" just left and right of the middle, "record" one further right,
# "play" and "stop" two and three left; outside "MPR" the first wide button (45 pixels) right of
# "record" captures the current image.
STOP, PLAY, NEXT, LAST, RECORD, CAPTURE = -50, -30, -10, 10, 30, 62
BUTTON_Y = 12
# The frame slider right of the wide button: 100 pixels, its channel 10 in from either end, the
# grips 19 pixels below the bar's top edge.
CHANNEL_LEFT, CHANNEL_WIDTH, GRIP_Y = 95, 80, 19
BUTTON_FILL = (108, 111, 133)
# The cine picture at the strip's right end: drawn in this colour while the cine is on.
CINE_ON = (236, 196, 60)
# Two frames a second in a loop, one a second sweeping: slow enough for screenshots to see the
# steps.
PLAY_SLOWLY = "<cine_speed>2</cine_speed>"
SWEEP_SLOWLY = "<cine_speed>1</cine_speed><cineplay_mode>1</cineplay_mode>"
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


class CineCase(screen.ScreenCase):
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
        cls.renders = {}

    def render(self, path, number, width):
        """dcmj2pnm's render of frame `number` of a file, `width` pixels across, as grey levels."""
        key = (path, number, width)
        if key not in self.renders:
            out = os.path.join(self.folder, "f-%d-%d-%d.pnm" % (len(self.renders), number, width))
            # The XA's own window; the captures are RGB, shown as they are.
            windowing = ["+Wi", "1"] if path == self.xa else []
            subprocess.run(["dcmj2pnm", "-q", "+F", str(number), *windowing, "+Sxv", str(width), "+i", "1",
                            path, out], check=True)
            picture = ct_medium.read_pnm(out, colour=True)
            if picture.ndim == 3:
                # As on the screen: coloured pixels (the texts a capture holds) count as black.
                grey = picture.mean(axis=2)
                grey[picture.max(axis=2) - picture.min(axis=2) > 6] = 0
                picture = grey
            self.renders[key] = picture
        return self.renders[key]

    def frame_render(self, number, width):
        return self.render(self.xa, number, width)

    @staticmethod
    def middle_probes(span):
        return (np.linspace(0.25, 0.75, 9) * span).astype(int)

    def middle_mismatch(self, shot, rect, number):
        """The largest difference over a grid of probes in the middle half of the shown image."""
        left, top, width, _ = (int(round(v)) for v in rect)
        probes = self.middle_probes(width)
        shown = shot[top + probes[:, None], left + probes[None, :]]
        return np.abs(shown - self.frame_render(number, width)[probes[:, None], probes[None, :]]).max()

    def shown_frame(self, area):
        """The frame the area shows: the one whose render its middle matches, else None."""
        shot = self.screen_frame()
        rect = self.shown_image(shot, area)
        if rect is None or rect[2] < 64:
            return None
        for number in range(1, FRAMES + 1):
            if self.middle_mismatch(shot, rect, number) <= screen.TOLERANCE:
                return number
        return None

    def wait_for_frame(self, area, number, seconds=60):
        last = [None]

        def shows():
            shot = self.screen_frame()
            rect = self.shown_image(shot, area)
            if rect is None or rect[2] < 64:
                return False
            last[0] = (rect, self.middle_mismatch(shot, rect, number))
            return last[0][1] <= screen.TOLERANCE
        return wait_for(shows, seconds), last[0]

    def played(self, area, enough, seconds=60):
        """The frames shown one after another (repeats dropped) until enough() of them."""
        frames = []

        def seen():
            number = self.shown_frame(area)
            if number is not None and (not frames or frames[-1] != number):
                frames.append(number)
            return enough(frames)
        wait_for(seen, seconds)
        return frames

    def captures(self):
        return sorted(glob.glob(os.path.join(self.home.root, "tmp", "pelidor-*", "captures*", "*.DCM")) +
                      glob.glob(os.path.join(self.home.root, "tmp", "pelidor-*", "captures*", "*", "*.DCM")),
                      key=os.path.getmtime)

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", str(x), str(y))
        self.display.tool("xdotool", "mousemove", str(x + 1), str(y), "click", "1")

    def press(self, pane, offset):
        """A click on the cine bar's button `offset` pixels from the pane's middle."""
        self.click(pane[0] + pane[2] // 2 + offset, pane[1] + BUTTON_Y)

    def grip_x(self, pane, value):
        """Where a grip of the frame slider stands at `value` (1 to 30)."""
        return pane[0] + pane[2] // 2 + CHANNEL_LEFT + (CHANNEL_WIDTH * (value - 1)) // (FRAMES - 1)

    def drag_grip(self, pane, value, to):
        x, y = self.grip_x(pane, value), pane[1] + GRIP_Y
        target = self.grip_x(pane, to) + 1  # a third of a frame past it: the grip's whole value
        stops = [x + (target - x) * k // 4 for k in range(5)]
        self.drag("1", (x, y), [(b - a, 0) for a, b in zip(stops, stops[1:])])

    def dump(self, path):
        return subprocess.run(["dcmdump", "-q", path], capture_output=True, text=True, check=True).stdout

    def verify(self, path):
        verified = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
        print("dciodvfy on %s:\n%s" % (path, verified.stderr + verified.stdout), file=sys.stderr)
        return verified.stderr + verified.stdout

    def start(self, display=""):
        """The program on the XA medium (cine settings in `display`), the study opened; the pane."""
        screen.write_profile(self.medium, UNFOLDED, display=display)
        os.makedirs(os.path.join(self.home.root, "tmp"), mode=0o700)
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        p = self.open_study()
        pane = self.standing_panes(1, 1)[0]
        shown, last = self.wait_for_frame(pane, 1)
        self.keep("frame-1")
        self.assertTrue(shown, "frame 1: %s\n%s" % (last, self.home.output(p)[-3000:]))
        return p, pane, last[0]

    def bar_shown(self, pane):
        """The buttons' fill at the left end of "stop", under the picture's transparent corner."""
        x, y = pane[0] + pane[2] // 2 + STOP - 9, pane[1] + 3
        return np.abs(self.screen_colour[y, x].astype(int) - np.array(BUTTON_FILL)).max() <= 2

    def cine_on(self, pane):
        """True while the cine picture at the strip's right end shows the cine on."""
        area = self.screen_colour[pane[1] - 22:pane[1] - 2, pane[0] + pane[2] - 21:pane[0] + pane[2] - 4]
        return int((np.abs(area.astype(int) - np.array(CINE_ON)).max(axis=2) <= 8).sum()) > 20

    def show_bar(self, pane):
        """The cine button: 21 to 5 pixels before the right edge of the strip above the pane. The
        button toggles, so it is clicked again only while its picture still shows the cine off
        (a click that went astray on a loaded machine); one that took is waited for, never undone
        by another."""
        x, y = pane[0] + pane[2] - 14, pane[1] - 12
        for attempt in range(1, 5):
            if not self.cine_on(pane):
                self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1", "mouseup", "1")
            if wait_for(lambda: self.bar_shown(pane), 15 * attempt):
                return
        # What stood there, for a failure seen only on loaded machines.
        self.keep("no-cine-bar")
        shot = self.colour_shot()
        stop = (pane[1] + 3, pane[0] + pane[2] // 2 + STOP - 9)
        under = self.display.tool("xdotool", "getmouselocation", "--shell").stdout.split()
        tree = self.display.tool("xwininfo", "-root", "-tree").stdout
        self.fail("no cine bar over %s, the cine picture %s: %s at the stop button, %s at the cine button; "
                  "the pointer %s\n%s\n%s" %
                  (pane, "on" if self.cine_on(pane) else "off", shot[stop].tolist(), shot[y, x].tolist(),
                   under, tree[-4000:], self.home.output(self.home.running[-1])[-4000:]))

    def picture_text(self, picture):
        """What tesseract reads in a picture file (None without tesseract)."""
        if not shutil.which("tesseract"):
            return None
        big = picture + "-big.png"
        subprocess.run(["convert", picture, "-resize", "300%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return " ".join(out.stdout.split()).lower()

    def window_picture(self, window, name):
        """The window's pixels as a file (kept with the screenshots), or None once it is gone."""
        picture = os.path.join(self.home.root, name + ".png")
        if self.display.tool("import", "-window", window, picture).returncode != 0:
            return None
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            shutil.copy(picture, os.path.join(SHOTS, name + ".png"))
        return picture

    def painted(self, window):
        """True once the transient message has painted itself: a window just shown holds what
        lies under it until it does, and the message stands on the tooltip colour."""
        probe = os.path.join(self.home.root, "window.ppm")
        if self.display.tool("import", "-window", window, "-depth", "8", "ppm:" + probe).returncode != 0:
            return False
        pixels = ct_medium.read_pnm_bytes(probe).reshape(-1, 3)
        return (pixels == INFO_BACKGROUND).all(axis=1).mean() > 0.5

    def box_says(self, box, name, words):
        """True once tesseract reads the words in the box (a box just shown is read again until
        it has painted); true at once without tesseract."""
        def read():
            picture = self.window_picture(box, name)
            said = self.picture_text(picture) if picture else ""
            return said is None or words in said
        return wait_for(read, 60)

    def transient_message(self):
        """The transient message window's picture, taken once it has painted: a top-level window
        without caption (so it bears the program's own name) wider than 100 pixels; it stands for
        a second."""
        def shown():
            for top in self.display.top_levels():
                if top.title == "pelidor" and top.width > 100 and top.viewable and self.painted(top.window):
                    picture = self.window_picture(top.window, "transient-message")
                    if picture:
                        return picture
            return None
        return wait_for(shown, 60)


class CineBarTest(CineCase):
    def test_next_last_and_recording_at_one_by_one(self):
        p, pane, full = self.start()
        self.show_bar(pane)
        # The bar takes the top of the cell: the image fits the shorter cell below it.
        below = (pane[0], pane[1] + 24, pane[2], pane[3] - 24)
        self.assertTrue(wait_for(lambda: (self.shown_image(self.screen_frame(), below) or full)[1] >= pane[1] + 24
                                 and self.shown_image(self.screen_frame(), below)[3] < full[3], 60),
                        "the cell is not shortened by the bar: %s" % (full,))
        self.keep("cine-bar")
        for offset, number in ((NEXT, 2), (LAST, FRAMES)):
            self.press(pane, offset)
            shown, last = self.wait_for_frame(below, number)
            self.keep("frame-%d" % number)
            self.assertTrue(shown, "frame %d: %s" % (number, last))

        self.assertEqual(self.captures(), [])
        # The recording starts a second after the click; the capture clicked meanwhile finds it
        # running and only says so.
        self.press(pane, RECORD)
        self.press(pane, CAPTURE)
        message = self.transient_message()
        self.assertTrue(message, "no message during the recording")
        said = self.picture_text(message)
        if said is not None:
            self.assertIn("recording is running", said)
        self.assertTrue(wait_for(lambda: len(self.captures()) == 1, 60), self.home.output(p)[-3000:])
        self.keep("recorded")
        capture = self.captures()[0]
        # Written whole once it shows up under its final name; a moment for a slow disk.
        wait_for(lambda: "(0028,0008)" in self.dump(capture))
        dumped = self.dump(capture)
        verified = self.verify(capture)
        self.assertIn("(0028,0008) IS [%d]" % FRAMES, dumped)
        self.assertIn("(0018,0040) IS [20]", dumped)
        self.assertNotIn("(0020,0037)", dumped)
        self.assertNotIn("Error", verified)
        wrong = {k: self.recorded_mismatch(capture, k) for k in (1, 2, 15, FRAMES)}
        # A recorded frame is resampled twice (into the cell, then by dcmj2pnm back to 512
        # across): a level or two more than a frame on the screen.
        self.assertEqual({k: v for k, v in wrong.items() if v > screen.TOLERANCE + 2}, {}, wrong)

        # After the recording the same button adds one capture of the frame shown.
        self.press(pane, CAPTURE)
        self.assertTrue(wait_for(lambda: len(self.captures()) == 2, 60), self.home.output(p)[-3000:])
        single = self.captures()[1]
        wait_for(lambda: "(7fe0,0010)" in self.dump(single), 20)
        dumped, verified = self.dump(single), self.verify(single)
        self.close(p)
        self.assertNotIn("(0028,0008)", dumped)
        self.assertNotIn("(0020,0037)", dumped)
        self.assertNotIn("Error", verified)

    def recorded_mismatch(self, capture, number):
        """Frame `number` of the recording against the XA's: probes in the middle of the image
        it holds (the picture of the cell: black beside the image, white texts and scale over
        it, so the image is where most of a column or row is grey)."""
        picture = self.render(capture, number, 512)
        columns = np.nonzero(np.median(picture, axis=0) > 8)[0]
        rows = np.nonzero(np.median(picture, axis=1) > 8)[0]
        if len(columns) < 64 or len(rows) == 0:
            return 255
        return self.middle_mismatch(picture, (columns[0], rows[0], len(columns), len(columns)), number)


class CinePlayTest(CineCase):
    def below(self, pane):
        return (pane[0], pane[1] + 24, pane[2], pane[3] - 24)

    def test_play_runs_until_stop(self):
        p, pane, _ = self.start(PLAY_SLOWLY)
        self.show_bar(pane)
        self.press(pane, PLAY)
        # Forward: every step seen goes a few frames on, wrapping from 30 to 1 (screenshots on a
        # busy machine miss some; a step back would show as 24 or more on).
        frames = self.played(self.below(pane), lambda f: len(f) >= 6)
        self.keep("playing")
        self.assertGreaterEqual(len(frames), 6, frames)
        self.assertEqual([(a, b) for a, b in zip(frames, frames[1:]) if not 1 <= (b - a) % FRAMES <= 6], [], frames)
        self.press(pane, STOP)
        # Stopped: once two screenshots agree, the next ten show the same frame.
        stopped = wait_still(lambda: self.shown_frame(self.below(pane)))
        self.assertIsNotNone(stopped)
        still = [self.shown_frame(self.below(pane)) for _ in range(10)]
        self.keep("stopped")
        self.close(p)
        self.assertEqual(still, [stopped] * 10)

    def test_a_range_of_5_to_8_sweeps_back_at_both_ends(self):
        p, pane, _ = self.start(SWEEP_SLOWLY)
        self.show_bar(pane)
        for number in range(2, 8):
            self.press(pane, NEXT)
            self.assertTrue(self.wait_for_frame(self.below(pane), number)[0], "frame %d" % number)
        # Frame 7 shown, its grip between: the start grip dragged from 1 to 5, the end grip from 30 to 8.
        self.drag_grip(pane, 1, 5)
        self.drag_grip(pane, FRAMES, 8)
        self.keep("range-5-8")
        self.press(pane, PLAY)

        def turned(frames):
            pairs = list(zip(frames, frames[1:]))
            return (8, 7) in pairs and (5, 6) in pairs
        frames = self.played(self.below(pane), turned)
        self.keep("sweeping")
        self.press(pane, STOP)
        self.close(p)
        self.assertTrue(turned(frames), frames)
        # Only the range, and never a jump from one end to the other as a loop would make (a
        # screenshot on a busy machine may miss one frame, not three).
        self.assertEqual(sorted(set(frames)), [5, 6, 7, 8], frames)
        self.assertEqual([pair for pair in zip(frames, frames[1:]) if abs(pair[0] - pair[1]) == 3], [], frames)

    def test_recording_in_two_by_two_cells_only_says_why_it_cannot(self):
        p, pane, _ = self.start()
        # "2 X 2" from the layout box, the first control of the pane's bar; then the bar over it.
        self.choose_layout(pane, 2)
        cells = screen.cells(pane, 2, 2)
        self.assertTrue(wait_for(lambda: all(self.shown_image(self.screen_frame(), cell) for cell in cells), 60))
        self.show_bar(pane)
        # Recording and the capture of the current image alike.
        for button, name in ((RECORD, "record"), (CAPTURE, "capture")):
            self.press(pane, button)
            boxes = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60)
            self.keep("two-by-two-" + name)
            self.assertTrue(boxes, self.home.output(p)[-3000:])
            self.assertTrue(self.box_says(boxes[0], "text-96-" + name, "single image"))
            self.display.tool("xdotool", "windowfocus", "--sync", boxes[0])
            self.display.tool("xdotool", "key", "Return")
            self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))
        captured = self.captures()
        self.close(p)
        self.assertEqual(captured, [])


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: xa_cine_screen_test.py <Pelidor> [test]")
    unittest.main()
