"""Thumbnail input on screen, on a CT study of twelve one-image series stored in 16 bits: a click
on a thumbnail shows its series in the current pane and a drag onto the second pane shows it there;
a right drag 5 pixels up over a thumbnail raises its window centre by 100; a wheel step over the
bar shows its next page. Thumbnail and pane probes are compared with dcmj2pnm's renders. The bar's
menu exports a thumbnail's images and the whole study through the "Convert" dialog as DICOM copies
under the first free names, with the images' own data (dcmdump); its "DICOM send" opens the study
list's send dialog. A pane's menu exports its image through the same dialog to the thumbnail bar
under the cursor: a JPEG of 150 dpi (identify) that matches dcmj2pnm's render, the original DICOM
file byte for byte, and a multi-frame
XA image as a movie of its frames (ffprobe), kept uncompressed when the encoder is missing.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
import xa_cine_screen_test as cine
from x11kit import XDisplay, wait_for

SERIES = 12
# The thumbnail bar's column of cells, right of the toolbox: below its two top buttons, one cell
# per series, ten to a page.
BAR = (100, 200)
CELLS_TOP = 56
CELLS = 10
# 16 bits stored: a pixel of movement moves the thumbnail's window by 20.
STEP = 20


def export_ended(case, p):
    """Waits for an export's end: its files come before it says "Saved" in a message that takes
    the keys while it is up (a menu's keys, or the close's Alt+F4, would end it instead) and
    closes by itself, a second later. Looked for right after the export is asked for: a test
    that first checks the files (a picture converted and compared) can miss it on a loaded
    machine."""
    case.assertTrue(wait_for(lambda: case.display.windows("^$", p.pid, visible_only=True), 60),
                    "no message at the export's end")
    case.assertTrue(case.loading_message_gone(p), case.home.output(p)[-3000:])


class ThumbnailInputTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "dcmodify", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-thumbnail-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (1,) * SERIES)
        files = [paths[0] for paths in cls.files.values()]
        subprocess.run(["dcmodify", "-q", "-nb", "-m", "(0028,0101)=16", "-m", "(0028,0102)=15"] + files, check=True)
        screen.write_profile(cls.medium)
        cls.renders = {}

    def cell_rects(self, shot):
        """The thumbnails shown in the bar, top to bottom: the grey boxes between black rows."""
        # Two columns: a number of two digits ("10/100") covers the first one's top rows.
        column = np.maximum(shot[:, BAR[0] + 45], shot[:, BAR[0] + 70])
        rows = np.nonzero(column[CELLS_TOP:1000] > 8)[0] + CELLS_TOP
        runs = [r for r in np.split(rows, np.nonzero(np.diff(rows) > 1)[0] + 1) if len(r) > 40]
        rects = []
        for run in runs:
            middle = shot[int(run[len(run) // 2]), BAR[0]:BAR[1]]
            xs = np.nonzero(middle > 8)[0]
            rects.append((BAR[0] + int(xs.min()), int(run[0]), int(xs.max() - xs.min() + 1), len(run)))
        # The thumbnails of series shown in a pane are framed at their sides: the picture is the
        # narrowest box.
        if rects:
            left, _, width, _ = min(rects, key=lambda r: r[2])
            rects = [(left, y, width, h) for _, y, _, h in rects]
        return rects

    def thumbnail_render(self, series, width, height, window):
        """dcmj2pnm's render of the series' image at a window, decimated to fill the thumbnail's
        cell as the bar decimates and stretches it (every n-th row and column)."""
        key = ("thumbnail", series, width, height, window)
        if key not in self.renders:
            full = self.expected(series, 1, ct_medium.SIZE, window)
            rows = np.arange(height) * full.shape[0] // height
            cols = np.arange(width) * full.shape[1] // width
            self.renders[key] = full[np.ix_(rows, cols)]
        return self.renders[key]

    def thumbnail_mismatch(self, shot, rect, series, window=None):
        """The largest difference of probes inside a thumbnail against the render of its image:
        away from the number at its top left and the mark at its bottom left."""
        left, top, width, height = rect
        reference = self.thumbnail_render(series, width, height, window)
        worst = 0.0
        for fy in np.linspace(0.35, 0.8, 5):
            for fx in np.linspace(0.4, 0.9, 5):
                x, y = int(fx * width), int(fy * height)
                worst = max(worst, abs(shot[top + y, left + x] - reference[y, x]))
        return worst

    def thumbnail_shows(self, index, series, window=None):
        def shows():
            shot = self.screenshot()
            rects = self.cell_rects(shot)
            return index < len(rects) and self.thumbnail_mismatch(shot, rects[index], series, window) <= 2
        found = wait_for(shows, 60)
        if not found:
            shot = self.screenshot()
            rects = self.cell_rects(shot)
            print("cells", rects, index < len(rects) and self.thumbnail_mismatch(shot, rects[index], series, window))
        return found

    def test_click_drag_windowing_and_wheel(self):
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        panes = self.settled_panes(p)
        self.assertIsNotNone(self.wait_for_image(panes[0], 1, 1), self.home.output(p)[-3000:])
        self.assertIsNotNone(self.wait_for_image(panes[1], 2, 1), self.home.output(p)[-3000:])
        self.assertTrue(self.thumbnail_shows(6, 7), "thumbnail 7 is not its image")
        rects = self.cell_rects(self.screenshot())
        self.assertEqual(len(rects), CELLS, rects)
        centre = [(x + w // 2, y + h // 2) for x, y, w, h in rects]

        # A click shows series 7 in the current (first) pane.
        self.display.tool("xdotool", "mousemove", *map(str, centre[6]), "click", "1")
        self.assertIsNotNone(self.wait_for_image(panes[0], 7, 1), "a click did not show series 7\n" +
                             self.home.output(p)[-3000:])
        self.keep("thumbnail-clicked")

        # A drag of thumbnail 8 onto the second pane shows series 8 there.
        target = (panes[1][0] + panes[1][2] // 2, panes[1][1] + panes[1][3] // 2)
        self.drag("1", centre[7], [(40, 0), (200, 50), (target[0] - centre[7][0] - 240, target[1] - centre[7][1] - 50)])
        self.assertIsNotNone(self.wait_for_image(panes[1], 8, 1), "the drop did not show series 8\n" +
                             self.home.output(p)[-3000:])
        self.keep("thumbnail-dropped")
        self.assertIsNotNone(self.wait_for_image(panes[0], 7, 1), "the first pane changed")

        # A right drag 5 pixels up over thumbnail 3 raises its window centre by 100.
        window = (ct_medium.WINDOW[0] + 5 * STEP, ct_medium.WINDOW[1])
        self.drag("3", centre[2], [(0, -5)])
        self.assertTrue(self.thumbnail_shows(2, 3, window), "thumbnail 3 is not at the window %s" % (window,))
        self.keep("thumbnail-windowed")
        self.assertTrue(self.thumbnail_shows(3, 4), "thumbnail 4 changed")

        # A wheel step towards the user over the bar shows the next page: series 11 and 12 on top.
        self.display.tool("xdotool", "mousemove", *map(str, centre[4]), "click", "5")
        self.assertTrue(self.thumbnail_shows(0, 11) and self.thumbnail_shows(1, 12), "no next page")
        self.keep("thumbnail-next-page")
        self.assertEqual(len(self.cell_rects(self.screenshot())), 2)
        self.display.tool("xdotool", "mousemove", *map(str, centre[4]), "click", "4")
        self.assertTrue(self.thumbnail_shows(0, 1), "the page back did not show series 1")
        self.close(p)

    def export_from_menu(self, p, at, keys):
        """The bar's menu at a thumbnail, its entry reached by keys, and OK on the "Convert"
        dialog's defaults (DICOM files named FILE<n> in the user's data folder)."""
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        before = self.screenshot(False)
        self.assertTrue(self.click_until(at[0], at[1], 3, lambda: self.menu_opened(self.screen_frame(False), before,
                                                                                  at[0], at[1])),
                        "no menu over the bar")
        self.keep("bar-menu")
        self.key(*keys)
        dialog = wait_for(lambda: self.display.windows("^Convert$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.keep("convert-dialog")
        self.key("Return")

    def test_the_menu_exports_a_thumbnail_and_the_study_as_dicom(self):
        p = self.open_study()
        self.assertTrue(self.thumbnail_shows(2, 3), "thumbnail 3 is not its image")
        rects = self.cell_rects(self.screenshot())
        third = (rects[2][0] + rects[2][2] // 2, rects[2][1] + rects[2][3] // 2)
        folder = os.path.join(self.home.root, "data", "pelidor")

        def written(names):
            paths = [os.path.join(folder, n) for n in names]
            return all(os.path.exists(n) and os.path.getsize(n) > 0 for n in paths)

        # "Export images" is the menu's last entry but one, "Export all images of the study" its last.
        self.export_from_menu(p, third, ["Up", "Up", "Return"])
        export_ended(self, p)
        self.assertTrue(wait_for(lambda: written(["FILE0.dcm"]), 60), self.home.output(p)[-3000:])
        self.keep("exported-one")
        self.export_from_menu(p, third, ["Up", "Return"])
        export_ended(self, p)
        names = ["FILE0_0.dcm"] + ["FILE%d.dcm" % n for n in range(1, SERIES)]
        self.assertTrue(wait_for(lambda: written(names), 60),
                        "%s\n%s" % (sorted(os.listdir(folder)), self.home.output(p)[-3000:]))
        for name, series in (("FILE0.dcm", 3), ("FILE0_0.dcm", 1), ("FILE11.dcm", 12)):
            for tag in ("0010,0010", "0020,000d", "0008,0018", "0028,1051"):
                got = subprocess.run(["dcmdump", "-q", "+P", tag, os.path.join(folder, name)], capture_output=True,
                                     text=True).stdout
                want = subprocess.run(["dcmdump", "-q", "+P", tag, self.files[series][0]], capture_output=True,
                                      text=True).stdout
                self.assertEqual(got, want, (name, tag))
        self.assertFalse([n for n in os.listdir(folder) if n.endswith("~")])
        self.close(p)

    def test_the_menu_sends_a_thumbnail_through_the_send_dialog(self):
        p = self.open_study()
        self.assertTrue(self.thumbnail_shows(2, 3), "thumbnail 3 is not its image")
        rects = self.cell_rects(self.screenshot())
        third = (rects[2][0] + rects[2][2] // 2, rects[2][1] + rects[2][3] // 2)
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        before = self.screenshot(False)
        self.assertTrue(self.click_until(third[0], third[1], 3,
                                         lambda: self.menu_opened(self.screen_frame(False), before, *third)),
                        "no menu over the bar")
        # "DICOM send" stands above the two export entries at the menu's end.
        self.key("Up", "Up", "Up", "Return")
        dialog = wait_for(lambda: self.display.windows("^Send$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        self.keep("bar-send-dialog")
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Send$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])
        self.close(p)


class ViewExportTest(screen.ScreenCase):
    """The export of a pane's image, with the dialog's stored choice of JPEG at its finest quality
    into a folder whose name a shell would misread."""
    TOOLS = ("import", "dcmmkdir", "dcmj2pnm", "xdotool", "identify", "convert")
    CHOICE = "<cvt_Image_type>1</cvt_Image_type><cvt_jpg_quality>1</cvt_jpg_quality>"

    @classmethod
    def make_medium(cls):
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (1, 1))

    @classmethod
    def setUpClass(cls):
        for name in cls.TOOLS:
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.folder = tempfile.mkdtemp(prefix="pelidor-view-export-")
        cls.make_medium()
        cls.display = XDisplay()
        cls.out = os.path.join(cls.folder, "out; $(touch pwned) 'q'")
        os.makedirs(cls.out)
        convert = "<Convert_Setting><save_path>%s</save_path><cvt_filename>VIEW</cvt_filename>%s</Convert_Setting>"
        screen.write_profile(cls.medium, general="<General>%s</General>" % (convert % (cls.out, cls.CHOICE)))
        cls.renders = {}

    def export_from_pane_menu(self, p, at, shots):
        """The pane's menu at a point, its "Export Images..." entry, and OK on the "Convert"
        dialog's stored choice."""
        # The loading message takes the keys while it is up: the menu's would reach it instead.
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        before = self.screenshot(False)
        self.assertTrue(self.click_until(at[0], at[1], 3, lambda: self.menu_opened(self.screen_frame(False), before, *at)),
                        "no menu over the pane")
        self.keep(shots + "-menu")
        # "Export Images..." stands ninth from the menu's end.
        self.key(*["Up"] * 9)
        self.keep(shots + "-menu-export")
        self.key("Return")
        dialog = wait_for(lambda: self.display.windows("^Convert$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.keep(shots + "-convert-dialog")
        self.key("Return")

    def test_the_pane_menu_exports_its_image_as_jpeg(self):
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        panes = self.settled_panes(p)
        self.assertIsNotNone(self.wait_for_image(panes[0], 1, 1), self.home.output(p)[-3000:])
        at = (panes[0][0] + panes[0][2] // 2, panes[0][1] + panes[0][3] // 2)
        self.export_from_pane_menu(p, at, "pane")
        export_ended(self, p)
        picture = os.path.join(self.out, "VIEW0.jpg")
        self.assertTrue(wait_for(lambda: os.path.exists(picture) and os.path.getsize(picture) > 0, 60),
                        "%s\n%s" % (os.listdir(self.out), self.home.output(p)[-3000:]))
        self.keep("pane-exported")
        described = subprocess.run(["identify", "-format", "%m %w %h %x %U", picture], capture_output=True,
                                   text=True).stdout.split()
        self.assertEqual(described[:3], ["JPEG", str(ct_medium.SIZE), str(ct_medium.SIZE)])
        self.assertEqual(float(described[3]), 150.0)
        grey = os.path.join(self.folder, "view0.pgm")
        subprocess.run(["convert", picture, "-colorspace", "gray", grey], check=True)
        got = ct_medium.read_pnm(grey).astype(int)
        want = self.expected(1, 1, ct_medium.SIZE).astype(int)
        self.assertLessEqual(np.abs(got - want).mean(), 3.0)
        self.assertFalse(os.path.exists(os.path.join(self.out, "pwned")))
        self.assertEqual(sorted(os.listdir(self.out)), ["VIEW0.jpg"])
        self.close(p)


class ViewDicomExportTest(ViewExportTest):
    """The export of a pane's image, with the dialog's stored choice of the original DICOM file."""
    TOOLS = ("import", "dcmmkdir", "dcmj2pnm", "xdotool")
    CHOICE = "<cvt_Image_type>0</cvt_Image_type>"

    # The JPEG export is the other class's.
    test_the_pane_menu_exports_its_image_as_jpeg = None

    def test_the_pane_menu_writes_the_original_dicom_file(self):
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        panes = self.settled_panes(p)
        self.assertIsNotNone(self.wait_for_image(panes[0], 1, 1), self.home.output(p)[-3000:])
        at = (panes[0][0] + panes[0][2] // 2, panes[0][1] + panes[0][3] // 2)
        self.export_from_pane_menu(p, at, "pane-dicom")
        export_ended(self, p)
        copy = os.path.join(self.out, "VIEW0.dcm")
        with open(self.files[1][0], "rb") as f:
            original = f.read()

        # The copy is made, then written again with the view's window beside a temporary name:
        # the export has ended once the folder holds the copy alone.
        def written():
            if sorted(os.listdir(self.out)) != ["VIEW0.dcm"]:
                return False
            with open(copy, "rb") as f:
                return f.read() == original
        if not wait_for(written, 60):
            dumps = [subprocess.run(["dcmdump", "-q", path], capture_output=True, text=True).stdout.splitlines()
                     for path in (self.files[1][0], copy)]
            self.fail("%s: %s" % (os.listdir(self.out), [line for line in dumps[1] if line not in dumps[0]]))
        self.keep("pane-dicom-exported")
        # The first copy alone matches too: the rewrite beside its temporary name may follow it.
        self.assertTrue(wait_for(written, 60), os.listdir(self.out))
        self.assertFalse(os.path.exists(os.path.join(self.out, "pwned")))
        self.close(p)


class ViewMovieExportTest(ViewExportTest):
    """The export of a pane's multi-frame image, with the dialog's stored choice of a movie."""
    TOOLS = ("import", "dcmmkdir", "xdotool", "ffprobe")
    CHOICE = "<cvt_Image_type>3</cvt_Image_type><cvt_avi_codec>0</cvt_avi_codec>"

    @classmethod
    def make_medium(cls):
        try:
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("pydicom missing")
        cls.medium, _ = cine.make_medium(cls.folder)

    # The JPEG export is the other class's.
    test_the_pane_menu_exports_its_image_as_jpeg = None

    def test_the_pane_menu_exports_a_multi_frame_image_as_a_movie(self):
        p = self.open_study()
        # One pane of one cell; the menu opens near its top, so that it has room below.
        pane = self.standing_panes(1, 1)[0]
        self.assertTrue(wait_for(lambda: self.shown_image(self.screen_frame(), pane) is not None, 60),
                        self.home.output(p)[-3000:])
        at = (pane[0] + pane[2] // 2, pane[1] + 60)
        self.keep("pane-movie-opened")
        self.export_from_pane_menu(p, at, "pane-movie")
        # The dialog offers MPEG4 first, and no encoder stands beside the viewer library here:
        # the uncompressed movie stays, the failure is said (not "Saved"), and once it is
        # acknowledged no copy of the image is left.
        movie = os.path.join(self.out, "VIEW0.avi")
        sizes = []

        def settled():
            sizes.append(os.path.getsize(movie) if os.path.exists(movie) else 0)
            return len(sizes) > 3 and sizes[-1] > 0 and sizes[-1] == sizes[-4]
        self.assertTrue(wait_for(settled, 60), "%s\n%s" % (os.listdir(self.out), self.home.output(p)[-3000:]))
        # The failed movie's text, then that no file was exported: each box acknowledged.
        for shot in ("pane-movie-failure", "pane-movie-nothing"):
            box = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60)
            self.assertTrue(box, self.home.output(p)[-3000:])
            self.keep(shot)
            self.display.tool("xdotool", "windowfocus", "--sync", box[0])
            self.key("Return")
            self.assertTrue(wait_for(lambda: box[0] not in self.display.windows("^Information$", p.pid,
                                                                             visible_only=True), 60))
        self.assertTrue(wait_for(lambda: not [n for n in os.listdir(self.out) if "~" in n], 60), os.listdir(self.out))
        self.keep("pane-movie-exported")
        probe = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                "stream=width,height,nb_read_frames,r_frame_rate,codec_name", "-of",
                                "default=noprint_wrappers=1", movie], capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in probe.split())
        self.assertEqual((values["width"], values["height"]), ("512", "512"))
        self.assertEqual(values["nb_read_frames"], str(cine.FRAMES))
        self.assertEqual(values["r_frame_rate"], "20/1")
        self.assertEqual(values["codec_name"], "rawvideo")
        self.assertEqual(sorted(os.listdir(self.out)), ["VIEW0.avi"])
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: thumbnail_input_screen_test.py <Pelidor>")
    unittest.main()
