"""The cine bar inside each cell of a folded multi-frame pane, on screen: an XA series of two
30-frame 256 x 256 images made with pydicom (a disc moving right in one, down in the other) on a
dcmmkdir medium, opened unfolded in 1 x 2 cells; the frame-mode button folds each image into its
cell and the cine button then shows a bar of eight buttons at the top of both cells, and both
play. In a cell its own "stop", "last", "first" and "next" show frames 30, 1 and 2 as dcmj2pnm
renders them; the pane's stop stops the other cell too. "Record" leaves one capture that
dciodvfy passes and dcmdump reads with 30 frames at 20 a second. With AutoCine="0" in the
viewer's settings nothing plays until the cell's "forward".
PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import subprocess
import sys
import unittest

import numpy as np

HELPERS = sys.argv[1]
sys.path.insert(0, HELPERS)
# The frame-mode test takes the helpers' folder off the arguments as it is imported.
import frame_mode_screen_test as frame_mode  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
import xa_cine_screen_test as xa  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402

SIZE = 256
FRAMES = 30
UID = xa.UID + ".7"
# One pane of 1 x 2 cells, the XA's frames unfolded into images.
LAYOUT = xa.UNFOLDED.replace('Cell_layout="0101"', 'Cell_layout="0102"')
NO_AUTO_CINE = '<OPTION><Screen AutoCine="0"/></OPTION>'
BUTTON = 20
SLIDER = 100
# A 256-pixel frame drawn twice as large: the program's and dcmj2pnm's scalers differ by a few
# levels on the disc's slope, far less than a step of the disc between two frames.
MATCH = screen.TOLERANCE + 3
FIRST, PREVIOUS, BACKWARD, STOP, FORWARD, NEXT, LAST, RECORD = range(8)


def disc_frame(image, number):
    """Frame `number` (from 1) of image 0 or 1: a soft disc moving 5 pixels a frame, right in the
    first image and down in the second, over a gentle ramp."""
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(float)
    step = 5 * (number - 1)
    cx, cy = (50 + step, 128) if image == 0 else (128, 50 + step)
    disc = 170 * np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * 30.0 ** 2))
    return np.clip(np.round(30 + 0.1 * y + disc), 0, 255).astype(np.uint8)


def write_image(path, image):
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.12.1"
    meta.MediaStorageSOPInstanceUID = "%s.3.%d" % (UID, image + 1)
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "SINGLE PLANE"]
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240305", "101010", "XA7"
    ds.Modality = "XA"
    ds.StudyDescription, ds.SeriesDescription = "XA CELLS", "RUN 1"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "CELLS^PATIENT", "XA97", "19700101", "O"
    ds.StudyInstanceUID, ds.SeriesInstanceUID = UID + ".1", UID + ".2"
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = "X7", 1, image + 1
    ds.PositionerMotion = "STATIC"
    ds.NumberOfFrames = FRAMES
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    ds.PixelIntensityRelationship = "LIN"
    ds.WindowCenter, ds.WindowWidth = 128, 256
    ds.PixelData = b"".join(disc_frame(image, k).tobytes() for k in range(1, FRAMES + 1))
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


def make_medium(root):
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "XA7")
    os.makedirs(folder)
    paths = [os.path.join(folder, "I%d" % (i + 1)) for i in range(2)]
    for i, path in enumerate(paths):
        write_image(path, i)
    subprocess.run(["dcmmkdir", "-q", "+r", "+I", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium, paths


class CellCineTest(xa.CineCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.medium, cls.images = make_medium(os.path.join(cls.folder, "cells"))

    press_frame_mode = frame_mode.FrameModeTest.press_frame_mode
    button_area = frame_mode.FrameModeTest.button_area

    def cell_frame(self, cell, area):
        """The frame (from 1) of the cell's image the area's middle shows, else None."""
        shot = self.screen_frame()
        rect = self.shown_image(shot, area)
        if rect is None or rect[2] < 64:
            return None
        left, top, width, _ = (int(round(v)) for v in rect)
        probes = self.middle_probes(width)
        shown = shot[top + probes[:, None], left + probes[None, :]]
        for number in range(1, FRAMES + 1):
            reference = self.render(self.images[cell], number, width)[probes[:, None], probes[None, :]]
            if np.abs(shown - reference).max() <= MATCH:
                return number
        return None

    def image_area(self, cell):
        """The cell below its bar's row, where the image shows."""
        return (cell[0], cell[1] + 30, cell[2], cell[3] - 30)

    def cells(self, pane):
        """The two cells of the view below the pane's cine strip."""
        return screen.cells((pane[0], pane[1] + 24, pane[2], pane[3] - 24), 1, 2)

    def bar_box(self, cell):
        """The bounding box of the buttons' fill in the top rows of a cell, or None."""
        shot = self.screen_colour[cell[1]:cell[1] + 40, cell[0]:cell[0] + cell[2]]
        fill = np.abs(shot - np.array(xa.BUTTON_FILL)).max(axis=2) <= 2
        ys, xs = np.nonzero(fill)
        if len(xs) < 20:
            return None
        return (cell[0] + xs.min(), cell[1] + ys.min(), cell[0] + xs.max() + 1, cell[1] + ys.max() + 1)

    def click_button(self, cell, index):
        middle = cell[0] + cell[2] // 2
        self.click(middle - (4 - index) * BUTTON + BUTTON // 2, cell[1] + 4 + BUTTON // 2)

    def plays(self, cell_index, cell, count=4, seconds=60):
        seen = []

        def moved():
            number = self.cell_frame(cell_index, self.image_area(cell))
            if number is not None and (not seen or seen[-1] != number):
                seen.append(number)
            return len(seen) >= count
        wait_for(moved, seconds)
        return seen

    def stays(self, cell_index, cell, number, looks=8):
        """The cell shows `number` at each of several looks once it has come to it."""
        if not wait_for(lambda: self.cell_frame(cell_index, self.image_area(cell)) == number, 60):
            return False
        return all(self.cell_frame(cell_index, self.image_area(cell)) == number for _ in range(looks))

    def fold_and_show(self, general=""):
        screen.write_profile(self.medium, LAYOUT + general)
        os.makedirs(os.path.join(self.home.root, "tmp"), mode=0o700)
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        p = self.open_study()
        # The images reach across their cells: the pane is the black run along its right border.
        pane = self.standing_panes(1, 1, margin=1)[0]
        first = screen.cells(pane, 1, 2)
        opened = wait_for(lambda: self.cell_frame(0, first[0]) == 1, 60)
        self.keep("opened")
        self.assertTrue(opened, "not frame 1 in %s but %s" % (first[0], self.cell_frame(0, first[0])))
        self.press_frame_mode(pane)
        self.assertTrue(wait_for(lambda: self.cell_frame(1, first[1]) == 1, 60), "folded: not image 2 in cell 2")
        self.show_bar(pane)
        cells = self.cells(pane)
        # The boxes once two looks agree on every cell's: a look may catch a bar in its paint,
        # its fill found but not yet its whole width.
        self.boxes = wait_still(lambda: [self.bar_box(c) for c in cells], 60, accept=all)
        self.keep("cell-bars")
        self.assertTrue(self.boxes, "no bar in the cells %s" % (cells,))
        return p, pane, cells

    def test_bars_play_step_stop_and_record_in_each_cell(self):
        p, pane, cells = self.fold_and_show()
        for cell, box in zip(cells, self.boxes):
            middle = cell[0] + cell[2] // 2
            # Eight buttons of 20 pixels from 4 below the cell's top, centred, the speed slider
            # (100 pixels) left of them and the frame slider right of them.
            self.assertLessEqual(abs(box[0] - (middle - 4 * BUTTON - SLIDER)), 1, (box, cell))
            self.assertLessEqual(abs(box[2] - (middle + 4 * BUTTON + SLIDER)), 1, (box, cell))
            self.assertLessEqual(abs(box[1] - (cell[1] + 4)), 1, (box, cell))
            self.assertLessEqual(abs(box[3] - (cell[1] + 4 + BUTTON)), 1, (box, cell))
        for i, cell in enumerate(cells):
            seen = self.plays(i, cell)
            self.assertGreaterEqual(len(seen), 4, "cell %d played %s" % (i + 1, seen))
        self.keep("cells-playing")
        self.click_button(cells[0], STOP)
        for button, number in ((LAST, FRAMES), (FIRST, 1), (NEXT, 2)):
            self.click_button(cells[0], button)
            self.assertTrue(self.stays(0, cells[0], number), "cell 1 after button %d: %s" % (
                button, self.cell_frame(0, self.image_area(cells[0]))))
            self.keep("cell-1-frame-%d" % number)
        # The pane's stop stops the other cell's play as well.
        self.press(pane, xa.STOP)
        self.click_button(cells[1], LAST)
        self.assertTrue(self.stays(1, cells[1], FRAMES), "cell 2 went on after the pane's stop")

        self.assertEqual(self.captures(), [])
        # The thumbnail bar left of the panes: its series until the recording ends, then the
        # capture list.
        thumbnails = (slice(pane[1], pane[1] + 100), slice(screen.FRAME_BARS_WIDTH - 95, screen.FRAME_BARS_WIDTH - 5))
        series = self.screen_colour[thumbnails]
        self.click_button(cells[0], RECORD)
        self.assertTrue(wait_for(lambda: len(self.captures()) == 1, 120), self.home.output(p)[-3000:])
        switched = wait_for(lambda: np.abs(self.screen_colour[thumbnails] - series).mean() > 10, 60)
        self.keep("recorded")
        self.assertTrue(switched, "the thumbnail bar kept its series")
        capture = self.captures()[0]
        wait_for(lambda: "(0028,0008)" in self.dump(capture), 60)
        dumped, verified = self.dump(capture), self.verify(capture)
        self.close(p)
        self.assertIn("(0028,0008) IS [%d]" % FRAMES, dumped)
        self.assertIn("(0018,0040) IS [20]", dumped)
        self.assertNotIn("Error", verified)

    def test_auto_cine_off_plays_nothing_until_forward(self):
        p, pane, cells = self.fold_and_show(NO_AUTO_CINE)
        for i, cell in enumerate(cells):
            self.assertTrue(self.stays(i, cell, 1), "cell %d played without forward" % (i + 1))
        self.click_button(cells[0], FORWARD)
        seen = self.plays(0, cells[0])
        self.keep("forward")
        self.assertTrue(self.stays(1, cells[1], 1), "cell 2 played with cell 1's forward")
        self.close(p)
        self.assertGreaterEqual(len(seen), 4, "forward played %s" % (seen,))


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: cell_cine_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
