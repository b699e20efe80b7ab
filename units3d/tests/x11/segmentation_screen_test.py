"""Segmentation on the MPR unit's reslices in the running program under Xvfb: a CT series made at
test time (40 slices of 128 x 128, 0.7 mm, two bright spheres in air by numpy, a DICOMDIR by
dcmmkdir) whose settings name a toolbox preset with the 2D plug-in's seed and undo buttons. "MPR" is
chosen in the first pane's function-unit list, then the seed tool from the toolbox as a user does:
the tool's window (stored 150 to 3071) shows green on both spheres; a seed click in the first sphere
on the axial reslice marks its disc blue there and on the coronal cell, whose plane passes through
the seeded slice, and leaves the second sphere green; "Undo" clears the object, a second "Undo"
brings it back. No cell's statistics box covers its corner texts. Last, the frame's menu over the
toolbox opens the tool information, whose segmentation box shows a toggle per object once "Done"
takes the object under edit, marks one protected from its object menu, opens its histogram (wholly
on the 1280 x 1024 screen, its caption dragging it), and opens the advanced dialog, which only its
close button closes. Alt+F4 ends the program with 0. One start of the program.
PELIDOR_SHOTS=<folder> keeps the screenshots. Skips where the screen tests skip."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
from scipy.ndimage import binary_dilation

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The volume units' case takes the x11 helpers' folder off the command line.
from volume_units_screen_test import VolumeScreenCase, screens  # noqa: E402
import tool_windows_screen_test as windows  # noqa: E402
from x11kit import wait_for  # noqa: E402

ROOT = "1.2.826.0.1.3680043.9.7002.162"
SIZE, SLICES, SPACING = 128, 40, 0.7
INTERCEPT = -1024
# Sphere centres (slice, row, column) and radius in voxels: the first is seeded, the second is
# in the window but apart.
SEEDED, APART, RADIUS = (20, 64, 44), (20, 64, 92), 10
SPHERE_HU = 500
# Two balls with graded values on the first image, which the pane shows as 2D: a seed grows the
# first, a box drawn around the second takes its window pixels. Neither reaches a plane of the
# MPR cells above.
GROWN, BOXED, BALL = (0, 40, 48), (0, 40, 100), 9
WINDOW = (-500, 2000)
# The preset's buttons in the toolbox's first group, two to a row, on a 1280 x 1024 screen.
SEED_BUTTON, UNDO_BUTTON, BOX_BUTTON = (26, 204), (70, 204), (26, 248)
# A right click on the toolbox opens the frame's menu there; its last entry, "Tool
# Information", opens the pop-up with its top left at the click; the segmentation box stands
# in it at BOX_OFFSET from there.
TOOLBOX_SPOT, BOX_OFFSET = (50, 300), (13, 48)
# The segmentation tools of the 2D plug-in: the seed (30010), undo (30024), the box (30017).
PRESET = """<Toolbar_Preset be_updated="1"><Simple_Toolbar Simple_Default="Seg">
<Toolbox_Sequence Name="Seg"><Toolbox Index="0" Caption="Segment">
<Item ID="30010" Module_Name="libplimsor.so"/><Item ID="30024" Module_Name="libplimsor.so"/>
<Item ID="30017" Module_Name="libplimsor.so"/>
</Toolbox></Toolbox_Sequence></Simple_Toolbar></Toolbar_Preset>"""


def spheres():
    z, y, x = np.mgrid[0:SLICES, 0:SIZE, 0:SIZE].astype(np.float64)
    hu = np.full((SLICES, SIZE, SIZE), -1000.0)
    for c in (SEEDED, APART):
        hu[(z - c[0]) ** 2 + (y - c[1]) ** 2 + (x - c[2]) ** 2 <= RADIUS ** 2] = SPHERE_HU
    for c in (GROWN, BOXED):
        ball = (z - c[0]) ** 2 + (y - c[1]) ** 2 + (x - c[2]) ** 2 <= BALL ** 2
        # 174 to 426 HU: inside the tool's window, and short of white in the series' window,
        # so that only the statistics box's text is pure white.
        hu[ball] = (300 + 10 * (x - c[2]) + 4 * (y - c[1]))[ball]
    return hu


def stored(hu):
    return np.clip(np.round(hu - INTERCEPT), 0, 4095)


def write_medium(root, hu=None, spacing=(SPACING, SPACING, SPACING)):
    """The series of `hu` (slice, row, column; the spheres unless given) with pixels spacing[0]
    wide and spacing[1] high, spacing[2] apart, centred on the patient's origin."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    hu = spheres() if hu is None else hu
    wide, high, step = spacing
    slices, rows, columns = hu.shape
    names = []
    for k in range(slices):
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
        ds.ImagePositionPatient = [-(columns - 1) / 2.0 * wide, -(rows - 1) / 2.0 * high,
                                   -slices * step / 2.0 + step * k]
        ds.SliceLocation = float(ds.ImagePositionPatient[2])
        ds.PixelSpacing, ds.SliceThickness = [high, wide], step
        ds.Rows, ds.Columns = rows, columns
        ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
        ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
        ds.RescaleIntercept, ds.RescaleSlope = INTERCEPT, 1
        # Air shows grey, so that the pane finds the image; the spheres white.
        ds.WindowCenter, ds.WindowWidth = WINDOW
        ds.PixelData = stored(hu[k]).astype("<u2").tobytes()
        ds.is_little_endian, ds.is_implicit_VR = True, False
        ds.save_as(path, write_like_original=False)
        names.append(os.path.relpath(path, medium))
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium


class SegmentationScreenTest(VolumeScreenCase):
    geometry = windows.ToolWindowsTest.geometry
    settled_geometry = windows.ToolWindowsTest.settled_geometry
    drag_caption = windows.ToolWindowsTest.drag_caption
    assert_on_screen_and_dragged_by_its_caption = windows.ToolWindowsTest.assert_on_screen_and_dragged_by_its_caption

    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-segment-")
        cls.medium = write_medium(cls.folder)
        screens.write_profile(cls.medium, general="<General>" + PRESET + "</General>")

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

    @staticmethod
    def image_point(picture, voxel):
        """Where pixel (row, column) of the first image shows in the 2D pane's picture."""
        left, top, width, height = picture
        return int(round(left + (voxel[2] + 0.5) * width / SIZE)), int(round(top + (voxel[1] + 0.5) * height / SIZE))

    def first_image_shown(self, pane):
        """The picture's place when the pane shows the first image whole as 2D (its grey levels
        in the series' window at 95 % of the pixel centres within 12), else None."""
        shot = self.screenshot()
        picture = self.shown_image(shot, pane)
        if picture is None or abs(picture[2] - picture[3]) > 2 or picture[2] < 200:
            return None
        left, top, width, height = picture
        rows = np.clip(np.round(top + (np.arange(SIZE) + 0.5) * height / SIZE - 0.5).astype(int), 0, shot.shape[0] - 1)
        cols = np.clip(np.round(left + (np.arange(SIZE) + 0.5) * width / SIZE - 0.5).astype(int), 0, shot.shape[1] - 1)
        seen = shot[np.ix_(rows, cols)].astype(float)
        centre, width_ = WINDOW
        want = np.clip((spheres()[0] - (centre - width_ / 2.0)) / width_ * 255.0, 0, 255)
        # The masks' coloured pixels count as black in the shot: only grey ones are compared.
        grey = seen > 0
        return picture if grey.mean() > 0.5 and (np.abs(seen - want)[grey] <= 12).mean() > 0.95 else None

    @staticmethod
    def discs():
        y, x = np.mgrid[0:SIZE, 0:SIZE]
        disc = lambda c: (y - c[1]) ** 2 + (x - c[2]) ** 2 <= BALL ** 2
        return disc(GROWN) | disc(BOXED)

    def expected_statistics(self):
        """The box's five values as numpy has them for the two balls' discs on the first image:
        the image's values (Hounsfield units), 0.49 mm² a pixel, the population SD."""
        v = spheres()[0][self.discs()]
        return {"AREA": "%.2f" % (v.size * SPACING * SPACING), "MIN": "%.2f" % v.min(), "MAX": "%.2f" % v.max(),
                "AVG": "%.2f" % v.mean(), "SD": "%.2f" % v.std()}

    def box_values(self, picture, want):
        """The statistics box read by tesseract: the pure white text in the picture away from
        the balls and the box drawn around one, black on white, enlarged and smoothed. Its
        labels read poorly in this face, so its lines' values are taken in their order (area,
        minimum, maximum, mean, SD); a few readings are tried and the first that gives `want`
        is kept. The values and the text of the last reading."""
        from PIL import Image
        left, top, width, height = picture
        # The box's first glyphs may stand left of the picture, in the pane's margin.
        edge = 12
        shot = self.display.root_pixels()[top - edge:top + height + edge, left - edge:left + width + edge, :3].astype(int)
        ink = shot.min(axis=2) >= 250
        y, x = np.mgrid[0:ink.shape[0], 0:ink.shape[1]]
        # The seeded ball holds the seed's mark, the other the box drawn 4 pixels clear of it.
        for c, clear in ((GROWN, 3), (BOXED, 7)):
            cx, cy = edge + (c[2] + 0.5) * width / SIZE, edge + (c[1] + 0.5) * height / SIZE
            reach = (BALL + clear) * width / SIZE
            ink[(np.abs(x - cx) <= reach) & (np.abs(y - cy) <= reach)] = False
        ys, xs = np.nonzero(ink)
        if len(xs) < 50:
            return {}, ""
        ink = ink[max(ys.min() - 6, 0):ys.max() + 7, max(xs.min() - 6, 0):xs.max() + 7]
        picture_file = os.path.join(self.folder, "box.png")
        found, out = {}, ""
        for scale, only in ((3, True), (2, True), (3, False), (4, True)):
            image = Image.fromarray(np.where(ink, 0, 255).astype(np.uint8))
            image.resize((ink.shape[1] * scale, ink.shape[0] * scale), Image.BICUBIC).save(picture_file)
            extra = ["-c", "tessedit_char_whitelist=AreaMinMaxAvgSDm:.0123456789 "] if only else []
            out = subprocess.run(["tesseract", picture_file, "-", "--psm", "6"] + extra, capture_output=True, text=True,
                                 env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
            lines = [line for line in out.splitlines() if line.strip()]
            values = [re.search(r"(-?\d+)[.,](\d\d)", line) for line in lines]
            if len(lines) == 5 and all(values):
                found = dict(zip(("AREA", "MIN", "MAX", "AVG", "SD"), ("%s.%s" % v.groups() for v in values)))
                if found == want:
                    break
        return found, out

    def white_text(self, cell, skip):
        """The pure white pixels (the statistics boxes' text) of a cell, its top and bottom
        `skip` rows and the cell's 3D overlays left out."""
        left, top, width, height = cell[:4]
        white = self.display.root_pixels()[top:top + height, left:left + width, :3].min(axis=2) >= 250
        white[self.overlay_regions(height, width)] = False
        return int(white[skip:height - skip].sum())

    def text_blocks(self, cell):
        """Where the cell's texts stand, from its light grey pixels before any box is drawn: the
        bounding boxes (top, bottom, left, right in cell pixels, two pixels around) of its
        top-left and top-right patient texts (in its top third, the scale bar's edge left out)
        and of its label, zoom and window texts (bottom left, 160 pixels across); and its pure white
        pixels then."""
        left, top, width, height = cell[:4]
        shown = self.display.root_pixels()[top:top + height, left:left + width, :3]
        # The patient texts' small face reaches pure white on few of its pixels.
        text = (shown.min(axis=2) >= 160) & (np.ptp(shown.astype(int), axis=2) < 30)
        # The spheres show white too, under the threshold window's dots.
        dots = np.ptp(shown.astype(int), axis=2) > 150
        text &= ~binary_dilation(dots, iterations=4)
        white = shown.min(axis=2) >= 250
        regions = {"top left": (0, height // 3, 0, width // 2), "top right": (0, height // 3, width // 2, width - 14),
                   "label": (height // 2, height, 0, min(width, 160))}
        blocks = {}
        for name, (r0, r1, c0, c1) in regions.items():
            ys, xs = np.nonzero(text[r0:r1, c0:c1])
            if len(ys):
                blocks[name] = (max(r0 + ys.min() - 2, 0), r0 + ys.max() + 3, max(c0 + xs.min() - 2, 0), c0 + xs.max() + 3)
        return white, blocks

    def box_pixels_in_texts(self, cell, before):
        """Pure white pixels added since `before` (text_blocks) inside each text block."""
        white_before, blocks = before
        left, top, width, height = cell[:4]
        added = (self.display.root_pixels()[top:top + height, left:left + width, :3].min(axis=2) >= 250) & ~white_before
        return {name: int(added[r0:r1, c0:c1].sum()) for name, (r0, r1, c0, c1) in blocks.items()}

    def push(self, button):
        """A command button of the toolbox clicked (it shows no tooltip to wait for)."""
        self.display.tool("xdotool", "mousemove", "--sync", str(button[0]), str(button[1]))
        self.display.tool("xdotool", "click", "1")

    def box_origin(self):
        """The segmentation box's top left in the tool information opened at TOOLBOX_SPOT: its
        first dotted separator, 10 pixels above the four tool buttons, stands 41 rows below it;
        None until it shows."""
        x, y = TOOLBOX_SPOT[0] + BOX_OFFSET[0], TOOLBOX_SPOT[1] + BOX_OFFSET[1]
        row = self.display.root_pixels()[y + 41, x:x + 160, :3].astype(int)
        dots = ((row[:, 0] == 66) & (row[:, 1] == 68) & (row[:, 2] == 81)).sum()
        return (x, y) if dots > 40 else None

    def toggle_square(self, origin, k):
        """The middle of object k's toggle (27 pixels square, side by side from the box's top
        left, 4 pixels down)."""
        x, y = origin[0] + 27 * k + 4, origin[1] + 8
        return self.display.root_pixels()[y:y + 19, x:x + 19, :3].astype(int)

    def toggle_shown(self, origin, k):
        """Whether object k's toggle stands in the box: its square is not the box's face."""
        part = self.toggle_square(origin, k)
        face = (part[..., 0] == 132) & (part[..., 1] == 137) & (part[..., 2] == 163)
        return face.mean() < 0.5

    def marked_protected(self, origin, k):
        """The protected mark, a red square in the top right corner of object k's toggle."""
        x, y = origin[0] + 27 * k + 22, origin[1] + 6
        part = self.display.root_pixels()[y:y + 3, x:x + 3, :3].astype(int)
        return ((part[..., 0] > 180) & (part[..., 1] < 80) & (part[..., 2] < 80)).mean() > 0.5

    def advanced_dialog(self, p):
        return self.display.windows("^Advanced segmentation dialog$", p.pid, visible_only=True)

    def objects_in_the_tool_information(self, p):
        """The frame's menu over the toolbox opens the tool information with the segmentation
        box: no toggle while the seeded object is under edit; the box's "Done" makes the objects
        toggles; the object menu's "Protected" marks the first toggle; a click on a toggle shows
        its object; "Advanced..." opens the advanced dialog, which Escape leaves open and its
        close button hides."""
        x, y = TOOLBOX_SPOT
        before = self.screen_before_menu(x, y)
        opened = self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))
        self.assertTrue(opened, "no menu over the toolbox: " + self.log(p)[-2000:])
        # "Tool Information" is the menu's last entry.
        self.key("Up", "Return")
        origin = wait_for(self.box_origin, 60)
        self.keep("segment-box")
        self.assertIsNotNone(origin, "no segmentation box in the tool information: " + self.log(p)[-2000:])
        self.assertTrue(self.toggle_shown(origin, 0), "no toggle for the finished object")
        self.assertFalse(self.toggle_shown(origin, 1), "a toggle for the object under edit")
        self.push((origin[0] + 20, origin[1] + 291))  # "Done"
        self.assertTrue(wait_for(lambda: self.toggle_shown(origin, 0) and self.toggle_shown(origin, 1), 60),
                        "no object toggles after Done: " + self.log(p)[-2000:])
        self.assertFalse(self.toggle_shown(origin, 2))
        first = (origin[0] + 13, origin[1] + 17)
        self.assertFalse(self.marked_protected(origin, 0))
        opened = self.click_until(first[0], first[1], 3,
                                  lambda: self.light_face(self.screen_frame(False), first[0], first[1]))
        self.assertTrue(opened, "no object menu")
        self.keep("segment-object-menu")
        # Show, Histogram, Add New, Duplicate, Delete, Rename, Dilate, Erode, Protected.
        self.key(*(["Down"] * 9 + ["Return"]))
        self.assertTrue(wait_for(lambda: self.marked_protected(origin, 0), 60), "the toggle shows no protected mark")
        self.keep("segment-object-protected")
        # The object's histogram: on the screen, its caption dragging it; Escape closes it.
        opened = self.click_until(first[0], first[1], 3,
                                  lambda: self.light_face(self.screen_frame(False), first[0], first[1]))
        self.assertTrue(opened, "no object menu")
        self.key("Down", "Down", "Return")
        histogram = wait_for(lambda: self.display.windows("^Histogram$", p.pid, visible_only=True), 60)
        self.keep("segment-object-histogram")
        self.assertTrue(histogram, "no histogram: " + self.log(p)[-2000:])
        self.assert_on_screen_and_dragged_by_its_caption(histogram[0], "the object's histogram")
        self.display.tool("xdotool", "windowfocus", "--sync", histogram[0], "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Histogram$", p.pid, visible_only=True), 30),
                        "Escape left the histogram open")
        face = self.toggle_square(origin, 0)
        self.push(first)
        self.assertTrue(wait_for(lambda: np.abs(self.toggle_square(origin, 0) - face).mean() > 8, 60),
                        "the toggle did not change with its object")
        self.keep("segment-object-shown")
        advanced = (origin[0] + 85, origin[1] + 362)
        self.push(advanced)
        dialog = wait_for(lambda: self.advanced_dialog(p), 60)
        self.keep("segment-advanced")
        self.assertTrue(dialog, "no advanced dialog: " + self.log(p)[-2000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("Escape", "Return")
        self.wait_settled(30)
        self.assertTrue(self.advanced_dialog(p), "Escape or Enter closed the advanced dialog")
        geometry = self.display.tool("xdotool", "getwindowgeometry", dialog[0]).stdout
        left, top = map(int, re.search(r"Position: (-?\d+),(-?\d+)", geometry).groups())
        width, height = map(int, re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
        self.push((left + width - 53, top + height - 26))  # its close button, bottom right
        self.assertTrue(wait_for(lambda: not self.advanced_dialog(p), 60), "the close button left the dialog open")
        # The pop-up closed by its caption's close button, clear of the pane.
        self.push((x + 183, y + 11))
        self.assertTrue(wait_for(lambda: self.box_origin() is None, 60), "the tool information stayed")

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
        texts_before = {k: self.text_blocks(cell) for k, cell in cells.items()}
        self.keep("segment-before-seed")
        self.display.tool("xdotool", "mousemove", str(seeded[0]), str(seeded[1]), "click", "1")
        marked = lambda: self.colours_near(*seeded)[0] > 0.05 and self.colours_near(*coronal)[0] > 0.02
        with self.subTest("the seeded disc is blue on the axial and on the coronal cell, the other sphere green"):
            self.assertTrue(wait_for(marked, 60), self.log(p)[-3000:])
            self.keep("segment-seeded")
            # The other sphere off a look that shows it whole: the cells are painted again as
            # the seed's region grows.
            near = wait_for(lambda: (lambda found: found if found[1] > 0.05 else None)(self.colours_near(*apart)), 60)
            self.assertIsNotNone(near, self.colours_near(*apart))
            blue, green = near
            self.assertEqual(blue, 0.0)
            self.assertGreater(green, 0.05)
        with self.subTest("the axial cell's statistics box keeps clear of its label, zoom and window texts"):
            self.assertTrue(wait_for(lambda: self.white_text(cells[0], skip=0) > 0, 60), self.log(p)[-3000:])
            # The crossing lines may hide a few of the label's pixels; none may be added.
            self.assertLess(self.box_pixels_in_texts(cells[0], texts_before[0]).get("label", 0), 20)
        with self.subTest("no statistics box covers a cell's top corner texts or its label texts"):
            self.keep("segment-boxes")
            for k, cell in cells.items():
                self.assertIn("top left", texts_before[k][1], "cell %d shows no date and time" % k)
                added = self.box_pixels_in_texts(cell, texts_before[k])
                # The crossing lines may hide a few of the texts' pixels; none may be added.
                self.assertLess(max(added.values()), 5, "cell %d: box pixels in its texts %s" % (k, added))
        with self.subTest("each statistics box stays in its own cell: none stands in the sagittal cell, which shows no object"):
            # Below the sagittal cell's corner texts; the axial box above it starts half-way down
            # its own cell, and once reached past its bottom.
            self.assertEqual(self.white_text(cells[2], skip=30), 0)
        with self.subTest("undo clears the object, a second undo brings it back"):
            self.push(UNDO_BUTTON)
            self.assertTrue(wait_for(lambda: self.colours_near(*seeded)[0] == 0.0, 60), self.log(p)[-3000:])
            self.keep("segment-undone")
            self.push(UNDO_BUTTON)
            self.assertTrue(wait_for(marked, 60), self.log(p)[-3000:])
        self.choose(p, pane, "2D")
        picture = wait_for(lambda: self.first_image_shown(pane), 60)
        self.keep("segment-2d")
        with self.subTest("2D chosen after MPR shows the first image whole again"):
            self.assertIsNotNone(picture, self.log(p)[-3000:])
        if picture is None:
            self.close_within(p, 30)
            return
        grown = self.image_point(picture, GROWN)
        boxed = self.image_point(picture, BOXED)
        self.choose_tool(SEED_BUTTON)
        with self.subTest("the 2D pane shows the tool's window green on both balls"):
            self.assertTrue(wait_for(lambda: self.colours_near(*grown)[1] > 0.05 and
                                     self.colours_near(*boxed)[1] > 0.05, 60), self.log(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(grown[0]), str(grown[1]), "click", "1")
        with self.subTest("a seed on the 2D pane marks its ball's disc blue"):
            self.assertTrue(wait_for(lambda: self.colours_near(*grown)[0] > 0.05, 60), self.log(p)[-3000:])
            self.assertEqual(self.colours_near(*boxed)[0], 0.0)
        # A box drawn around the second ball, a few pixels clear of it.
        self.choose_tool(BOX_BUTTON)
        corner = self.image_point(picture, (0, BOXED[1] - BALL - 4, BOXED[2] - BALL - 4))
        far = self.image_point(picture, (0, BOXED[1] + BALL + 4, BOXED[2] + BALL + 4))
        self.display.tool("xdotool", "mousemove", str(corner[0]), str(corner[1]), "mousedown", "1")
        for k in range(1, 9):
            self.display.tool("xdotool", "mousemove", str(corner[0] + (far[0] - corner[0]) * k // 8),
                              str(corner[1] + (far[1] - corner[1]) * k // 8))
        self.display.tool("xdotool", "mouseup", "1")
        with self.subTest("the box marks the second ball blue"):
            self.assertTrue(wait_for(lambda: self.colours_near(*boxed)[0] > 0.05, 60), self.log(p)[-3000:])
        if not (shutil.which("tesseract") and shutil.which("convert")):
            self.tool_information(p)
            self.close_within(p, 30)
            self.skipTest("tesseract or convert missing: the statistics box is not read")
        want = self.expected_statistics()
        read = wait_for(lambda: (lambda r: r if r[0] == want else None)(self.box_values(picture, want)), 60)
        self.keep("segment-2d-statistics")
        with self.subTest("the statistics box shows numpy's values of both discs, five lines without the approximation"):
            got = read if read else self.box_values(picture, want)
            self.assertEqual(got[0], want, got[1])
        self.tool_information(p)
        self.close_within(p, 30)

    def tool_information(self, p):
        # Last: the box's commands change the objects the steps above look at.
        with self.subTest("the tool information's segmentation box shows the objects and opens the advanced dialog"):
            self.objects_in_the_tool_information(p)


if __name__ == "__main__":
    unittest.main()
