"""Segmentation on the MPR unit's reslices in the running program under Xvfb: a CT series made at
test time (40 slices of 128 x 128, 0.7 mm, two bright spheres in air by numpy, a DICOMDIR by
dcmmkdir) whose settings name a toolbox preset with the 2D plug-in's seed and undo buttons.
"MPR" is chosen in the first pane's function-unit list, then the seed tool from the toolbox as a
user does: the tool's window (stored 150 to 3071) shows green on both spheres; a seed click in
the first sphere on the axial reslice marks its disc blue there and on the coronal cell, whose
plane passes through the seeded slice, and leaves the second sphere green; "Undo" clears the
object, a second "Undo" brings it back; Alt+F4 ends the program with 0. One start of the program.
PELIDOR_SHOTS=<folder> keeps the screenshots. Skips where the screen tests skip."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The volume units' case takes the x11 helpers' folder off the command line.
from volume_units_screen_test import VolumeScreenCase, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

ROOT = "1.2.826.0.1.3680043.9.7002.162"
SIZE, SLICES, SPACING = 128, 40, 0.7
INTERCEPT = -1024
# Sphere centres (slice, row, column) and radius in voxels: the first is seeded, the second is
# in the window but apart.
SEEDED, APART, RADIUS = (20, 64, 44), (20, 64, 92), 10
SPHERE_HU = 500
WINDOW = (-500, 2000)
# The preset's buttons in the toolbox's first group, two to a row, on a 1280 x 1024 screen.
SEED_BUTTON, UNDO_BUTTON = (26, 204), (70, 204)
# The segmentation tools of the 2D plug-in: the seed (30010) first.
PRESET = """<Toolbar_Preset be_updated="1"><Simple_Toolbar Simple_Default="Seg">
<Toolbox_Sequence Name="Seg"><Toolbox Index="0" Caption="Segment">
<Item ID="30010" Module_Name="libplimsor.so"/><Item ID="30024" Module_Name="libplimsor.so"/>
</Toolbox></Toolbox_Sequence></Simple_Toolbar></Toolbar_Preset>"""


def spheres():
    z, y, x = np.mgrid[0:SLICES, 0:SIZE, 0:SIZE].astype(np.float64)
    hu = np.full((SLICES, SIZE, SIZE), -1000.0)
    for c in (SEEDED, APART):
        hu[(z - c[0]) ** 2 + (y - c[1]) ** 2 + (x - c[2]) ** 2 <= RADIUS ** 2] = SPHERE_HU
    return hu


def write_medium(root):
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    hu = spheres()
    o = -(SIZE - 1) / 2.0 * SPACING
    names = []
    for k in range(SLICES):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
        meta.MediaStorageSOPInstanceUID = f"{ROOT}.3.{k + 1}"
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        path = os.path.join(folder, "I%d" % (k + 1))
        ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
        ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
        ds.Modality, ds.PatientName, ds.PatientID = "CT", "SEGMENT^SPHERES", "SEG1"
        ds.StudyDate, ds.StudyTime, ds.StudyID = "20240301", "101010", "S1"
        ds.StudyDescription, ds.SeriesDescription = "CT SPHERES", "SERIES 1"
        ds.StudyInstanceUID, ds.SeriesInstanceUID = f"{ROOT}.1", f"{ROOT}.2"
        ds.FrameOfReferenceUID = f"{ROOT}.4"
        ds.SeriesNumber, ds.InstanceNumber = 1, k + 1
        ds.ImageOrientationPatient = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0]
        ds.ImagePositionPatient = [o, o, -SLICES * SPACING / 2.0 + SPACING * k]
        ds.SliceLocation = float(ds.ImagePositionPatient[2])
        ds.PixelSpacing, ds.SliceThickness = [SPACING, SPACING], SPACING
        ds.Rows = ds.Columns = SIZE
        ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
        ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
        ds.RescaleIntercept, ds.RescaleSlope = INTERCEPT, 1
        # Air shows grey, so that the pane finds the image; the spheres white.
        ds.WindowCenter, ds.WindowWidth = WINDOW
        ds.PixelData = np.clip(np.round(hu[k] - INTERCEPT), 0, 4095).astype("<u2").tobytes()
        ds.is_little_endian, ds.is_implicit_VR = True, False
        ds.save_as(path, write_like_original=False)
        names.append(os.path.relpath(path, medium))
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium


class SegmentationScreenTest(VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-segment-")
        cls.medium = write_medium(cls.folder)
        screens.write_profile(cls.medium, general="<General>" + PRESET + "</General>")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    @staticmethod
    def patient_point(voxel):
        """The patient point (mm) of a voxel (slice, row, column)."""
        o = -(SIZE - 1) / 2.0 * SPACING
        return np.array([o + voxel[2] * SPACING, o + voxel[1] * SPACING, -SLICES * SPACING / 2.0 + voxel[0] * SPACING])

    @staticmethod
    def screen_point(cell, point):
        """Where a patient point shows in a cell (its picture fills the cell)."""
        left, top, width, height, plane = cell
        w, h = plane["size"]
        d = point - plane["centre"]
        u = d.dot(plane["right"]) / plane["mm"] + w / 2.0 - 0.5
        v = d.dot(plane["down"]) / plane["mm"] + h / 2.0 - 0.5
        return int(round(left + u * width / w)), int(round(top + v * height / h))

    def colours_near(self, x, y, half=6):
        """The share of pure blue (the object) and pure green (the threshold window) pixels
        around a screen point; the masks are painted on every third pixel."""
        area = self.display.root_pixels()[y - half:y + half + 1, x - half:x + half + 1, :3].astype(int)
        blue = ((area[..., 0] < 40) & (area[..., 1] < 40) & (area[..., 2] > 215)).mean()
        green = ((area[..., 0] < 40) & (area[..., 1] > 215) & (area[..., 2] < 40)).mean()
        return blue, green

    def push(self, button):
        """A command button of the toolbox clicked (it shows no tooltip to wait for)."""
        self.display.tool("xdotool", "mousemove", "--sync", str(button[0]), str(button[1]))
        self.display.tool("xdotool", "click", "1")

    def test_a_seed_on_a_reslice_marks_the_sphere_on_every_cell_through_it(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        # The pane made the active one, so that the toolbox's choice goes to its view.
        left, top, width, height, _ = cells[3]
        self.display.tool("xdotool", "mousemove", str(left + 4), str(top + height - 4), "click", "1")
        self.choose_tool(SEED_BUTTON)
        seeded = self.screen_point(cells[0], self.patient_point(SEEDED))
        apart = self.screen_point(cells[0], self.patient_point(APART))
        # The seed's slice as the coronal cell shows it: the axial plane's nearest voxel slice.
        coronal = self.screen_point(cells[1], self.patient_point(SEEDED))
        with self.subTest("the tool's window shows green on both spheres before any seed"):
            self.assertTrue(wait_for(lambda: self.colours_near(*seeded)[1] > 0.05 and
                                     self.colours_near(*apart)[1] > 0.05, 60), self.log(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(seeded[0]), str(seeded[1]), "click", "1")
        marked = lambda: self.colours_near(*seeded)[0] > 0.05 and self.colours_near(*coronal)[0] > 0.02
        with self.subTest("the seeded disc is blue on the axial and on the coronal cell, the other sphere green"):
            self.assertTrue(wait_for(marked, 60), self.log(p)[-3000:])
            self.keep("segment-seeded")
            blue, green = self.colours_near(*apart)
            self.assertEqual(blue, 0.0)
            self.assertGreater(green, 0.05)
        with self.subTest("undo clears the object, a second undo brings it back"):
            self.push(UNDO_BUTTON)
            self.assertTrue(wait_for(lambda: self.colours_near(*seeded)[0] == 0.0, 60), self.log(p)[-3000:])
            self.keep("segment-undone")
            self.push(UNDO_BUTTON)
            self.assertTrue(wait_for(marked, 60), self.log(p)[-3000:])
        self.close_within(p, 30)


if __name__ == "__main__":
    unittest.main()
