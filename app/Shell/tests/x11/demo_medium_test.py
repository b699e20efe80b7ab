"""The demo medium that scripts/demo starts the program on: made by its generator into a cache of
the test's own, made once (a later run leaves every file as it was, a run cut short leaves
nothing that is used), refused with a clear message where the cache cannot be written; on screen
"CD Publisher" lists its studies as dcmdump reads the DICOMDIR, and each study opened shows its
images as dcmj2pnm renders them. Skips when Xvfb, xdotool, imagemagick, DCMTK or GDCM are
missing."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view
from scipy import ndimage

import pelidor_screen_test as screen  # takes the program from the command line
import ct_medium
from x11kit import XDisplay, wait_for

GENERATOR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                          "tools", "demo_medium", "make_demo_medium.py"))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"
# The study list's columns from its left edge (x from, x to), and where its first row and the
# "View study" button stand on a 1280 x 1024 screen.
COLUMNS = {"name": (2, 118), "sex": (242, 288), "birth": (292, 408), "series": (752, 798), "images": (802, 848)}
FIRST_ROW = 110
# The list's texts are DejaVu Sans of 11 pixels; a template of a text has this blank either side.
MARGIN = 8
VIEW_STUDY = (1202, 61)
# The layout the program gives each study (virtual monitors down, across) and the images its
# first panes show: (study, series, image number).
OPENED = (((2, 2), ((1, 1, 1), (1, 2, 1))),
          ((2, 2), ((2, 1, 1), (2, 2, 1))),
          ((1, 1), ((3, 1, 1),)),
          ((1, 1), ((4, 1, 1),)))


def generate(target, *prefix, timeout=120):
    return subprocess.run(list(prefix) + ["/usr/bin/python3", GENERATOR, target], capture_output=True, text=True,
                          timeout=timeout)


def snapshot(folder):
    """Every file and folder under folder with its modification time."""
    times = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            times[path] = os.stat(path).st_mtime_ns
    return times


def leftovers(parent):
    return [name for name in os.listdir(parent) if ".part-" in name] if os.path.isdir(parent) else []


def catalogue(dicomdir):
    """The DICOMDIR as dcmdump reads it (texts in UTF-8): [{name, sex, birth, studies: [[series
    count, image count], ...]}] in the file's order."""
    listing = subprocess.run(["dcmdump", "-q", "+U8", dicomdir], capture_output=True, check=True).stdout
    patients = []
    kind = None
    for line in listing.decode("utf-8").splitlines():
        found = re.match(r"\s*\((\w{4}),(\w{4})\) \w\w \[(.*?)\]", line)
        if not found:
            continue
        tag, value = found.group(1) + found.group(2), found.group(3)
        if tag == "00041430":
            kind = value
            if kind == "PATIENT":
                patients.append({"name": "", "sex": "", "birth": "", "studies": []})
            elif kind == "STUDY":
                patients[-1]["studies"].append([0, 0])
            elif kind == "SERIES":
                patients[-1]["studies"][-1][0] += 1
            elif kind == "IMAGE":
                patients[-1]["studies"][-1][1] += 1
        elif kind == "PATIENT":
            key = {"00100010": "name", "00100040": "sex", "00100030": "birth"}.get(tag)
            if key:
                patients[-1][key] = value
    return patients


class TextProbe:
    """How well a text drawn in the list's font matches a cell of the screen: the best normalised
    correlation of the text's ink with the cell's over every position."""

    def __init__(self):
        from PIL import ImageFont
        self.font = ImageFont.truetype(FONT, 11)

    def ink(self, text):
        from PIL import Image, ImageDraw
        # A glyph's width of blank either side: a text that is part of the cell's text (the 0 of
        # 101) then meets its neighbours' ink and scores below the whole.
        left, top, right, bottom = self.font.getbbox(text)
        image = Image.new("L", (right - left + 2 * MARGIN, bottom - top + 2), 0)
        ImageDraw.Draw(image).text((MARGIN - left, 1 - top), text, fill=255, font=self.font)
        return np.asarray(image, dtype=float)

    def score(self, cell, text):
        drawn = self.ink(text)
        if cell.shape[0] < drawn.shape[0] or cell.shape[1] < drawn.shape[1]:
            return -1.0
        windows = sliding_window_view(cell, drawn.shape)
        drawn = drawn - drawn.mean()
        windows = windows - windows.mean(axis=(2, 3), keepdims=True)
        products = (windows * drawn).sum(axis=(2, 3))
        norms = np.sqrt((windows ** 2).sum(axis=(2, 3)) * (drawn ** 2).sum()) + 1e-9
        return float((products / norms).max())

    def best(self, cell, candidates):
        return max(candidates, key=lambda text: self.score(cell, text))


def fitted_rect(cell, columns, rows):
    """Where an image of columns x rows lands in a cell: zoomed to fit, centred."""
    left, top, width, height = cell
    zoom = min(width / columns, height / rows)
    return (left + (width - columns * zoom) / 2, top + (height - rows * zoom) / 2, columns * zoom, rows * zoom)


class DemoMediumTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmdump", "dcmj2pnm", "dcmmkdir", "dcmcjpeg", "dcmcrle", "gdcmconv"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if not os.path.exists(FONT):
            raise unittest.SkipTest(FONT + " missing")
        cls.folder = tempfile.mkdtemp(prefix="pelidor-demo-")
        cls.renders = {}
        cls.medium = os.path.join(cls.folder, "cache", "pelidor", "demo-medium")
        parent = os.path.dirname(cls.medium)
        # A run killed while it draws, then the run that makes the medium in the same cache.
        # Its whole process group goes at once, as in a power cut.
        cut = subprocess.Popen(["/usr/bin/python3", GENERATOR, cls.medium], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
        cls.part_seen = wait_for(lambda: any(files for _, _, files in os.walk(parent)) and leftovers(parent), 60)
        try:
            os.killpg(cut.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass  # it ended by itself: part_seen says whether it was caught half-way
        cut.wait()
        cls.after_cut = os.path.exists(cls.medium)
        cls.made = generate(cls.medium)
        cls.after_made = leftovers(parent)
        if cls.made.returncode != 0:
            raise AssertionError("the generator failed: " + cls.made.stderr)
        # The probes look at the images alone: the texts over them are another test's.
        screen.write_profile(cls.medium)
        cls.files = {}
        for study in range(1, 5):
            for series in range(1, 3):
                folder = os.path.join(cls.medium, "DICOM", "ST%d" % study, "SE%d" % series)
                if os.path.isdir(folder):
                    count = len(os.listdir(folder))
                    cls.files[(study, series)] = [os.path.join(folder, "IM%d" % n) for n in range(1, count + 1)]
        cls.display = XDisplay()

    # --- the medium's files

    def test_medium_is_made_once_and_a_run_cut_short_leaves_nothing_used(self):
        self.assertTrue(self.part_seen, "the killed run made no part folder")
        self.assertFalse(self.after_cut, "a run killed half-way left a medium")
        self.assertEqual(self.after_made, [], "the next run left the killed run's part")
        self.assertIn("Made the demo medium", self.made.stdout)
        before = snapshot(self.medium)
        again = generate(self.medium)
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertNotIn("Made", again.stdout)
        self.assertEqual(snapshot(self.medium), before)

    def test_cache_that_cannot_be_written_gives_a_clear_message(self):
        root = os.path.join(self.folder, "unwritable")

        def read_only(cache):
            os.makedirs(cache)
            os.chmod(cache, 0o555)

        def file_in_the_way(cache):
            os.makedirs(cache)
            with open(os.path.join(cache, "pelidor"), "w") as f:
                f.write("not a folder")

        def other_files(cache):
            os.makedirs(os.path.join(cache, "pelidor", "demo-medium"))
            with open(os.path.join(cache, "pelidor", "demo-medium", "notes.txt"), "w") as f:
                f.write("mine")

        # root ignores the folder's mode: the read-only case runs as nobody then.
        as_nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.getuid() == 0 else []
        cases = ((read_only, as_nobody, "cannot write the demo medium into"),
                 (file_in_the_way, [], "cannot write the demo medium into"),
                 (other_files, [], "holds files but no DICOMDIR"))
        for make, prefix, message in cases:
            with self.subTest(make.__name__):
                cache = os.path.join(root, make.__name__)
                os.makedirs(root, mode=0o755, exist_ok=True)
                os.chmod(self.folder, 0o755)
                make(cache)
                target = os.path.join(cache, "pelidor", "demo-medium")
                done = generate(target, *prefix)
                self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                self.assertIn(message, done.stderr)
                self.assertNotIn("Traceback", done.stderr)
                self.assertFalse(os.path.exists(os.path.join(target, "DICOMDIR")))
                self.assertEqual(leftovers(os.path.dirname(target)), [])

    # --- on screen

    def list_left(self, shot):
        """The study list's left edge: where the light cells of an empty row start (past the
        lines of the box around the list)."""
        light = shot[FIRST_ROW + 200, :400] > 200
        return next(x for x in range(len(light) - 20) if light[x:x + 20].all())

    def row_pitch(self, shot, x):
        """The distance of two grid lines of the list in an empty column at x."""
        column = shot[FIRST_ROW - 6:FIRST_ROW + 60, x]
        lines = [i for i in range(1, len(column) - 1) if column[i] < column[i - 1] - 8 and column[i] < column[i + 1] - 8]
        self.assertGreaterEqual(len(lines), 2, column)
        return lines[1] - lines[0]

    def check_list(self, shot, patients):
        """Each row's cells against the texts dcmdump read, each text the best match of the
        candidates: the values of every row and the misreadings of a wrong character set."""
        for patient in patients:
            self.assertTrue(patient["sex"] and patient["birth"], "the DICOMDIR's patient record lacks them: %s" % patient)
        probe = TextProbe()
        left = self.list_left(shot)
        pitch = self.row_pitch(shot, left + 1000)
        rows = [(p, study) for p in patients for study in p["studies"]]
        names = {p["name"].replace("^", " ") for p in patients}
        wrong = set()
        for name in names:
            data = name.encode("latin-1", "replace")
            wrong |= {data.decode("utf-8", "replace"), data.decode("ascii", "replace").replace("\ufffd", "?"),
                      name.encode("utf-8").decode("latin-1"), name.encode("ascii", "ignore").decode()}
        candidates = {"name": names | (wrong - names), "sex": {"M", "F", "O"},
                      "birth": {p["birth"] for p in patients},
                      "series": {str(n) for n in range(1, 4)},
                      "images": {str(s[1] + d) for p in patients for s in p["studies"] for d in (-1, 0, 1)}}
        for index, (patient, (series, images)) in enumerate(rows):
            y = FIRST_ROW + index * pitch
            band = shot[y - 9:y + 9]
            ink = np.clip(np.median(band, axis=1, keepdims=True) - band, 0, None)
            shown = {"name": patient["name"].replace("^", " "), "sex": patient["sex"], "birth": patient["birth"],
                     "series": str(series), "images": str(images)}
            for key, (x0, x1) in COLUMNS.items():
                with self.subTest(row=index, column=key):
                    cell = ink[:, left + x0:left + x1]
                    self.assertEqual(probe.best(cell, candidates[key]), shown[key])

    def mismatch_flat(self, shot, rect, key, number, window):
        """The largest difference of probes inside the shown rectangle against dcmj2pnm's render
        scaled to it, taken where the render is flat (its 3 x 3 neighbourhood within two grey
        levels: two scalers agree there to a pixel's placement, not at edges) and grey (the
        clip's colour box is no grey level): 40 probes in the image, 12 in the dark around it;
        None when too few qualify."""
        left, top, width, height = rect
        reference, colour = self.expected(key, number, int(round(width)), window)
        spread = ndimage.maximum_filter(reference, 3) - ndimage.minimum_filter(reference, 3)
        usable = spread <= 2
        usable[:4], usable[-4:], usable[:, :4], usable[:, -4:] = False, False, False, False
        if colour is not None:
            usable &= ~ndimage.binary_dilation(colour, iterations=2)
        lit = np.argwhere(usable & (reference > 20))
        dark = np.argwhere(usable & (reference <= 20))
        if len(lit) < 40:
            return None
        probes = np.concatenate([lit[np.linspace(0, len(lit) - 1, 40).astype(int)],
                                 dark[np.linspace(0, len(dark) - 1, min(len(dark), 12)).astype(int)]])
        x0, y0 = int(left), int(top)  # the program places an image on whole pixels, cutting halves
        return max(abs(shot[y0 + ry, x0 + rx] - reference[ry, rx]) for ry, rx in probes)

    def expected(self, key, number, width, window=None):
        if key == (2, 2):
            # dcmj2pnm reads no JPEG 2000: the render is of GDCM's decompressed copy.
            plain = os.path.join(self.folder, "j2k-%d" % number)
            if not os.path.exists(plain):
                subprocess.run(["gdcmconv", "--raw", self.files[key][number - 1], plain], check=True)
            path = plain
        else:
            path = self.files[key][number - 1]
        index = (key, number, width, window)
        if index not in self.renders:
            out = os.path.join(self.folder, "r-%d-%d-%d-%d.pnm" % (key + (number, width)))
            args = ["dcmj2pnm", "-q", "+Sxv", str(width), "+i", "1"]
            args += ["+Ww", str(window[0]), str(window[1])] if window else []
            subprocess.run(args + [path, out], check=True)
            pixels = ct_medium.read_pnm(out, colour=True)
            grey = pixels if pixels.ndim == 2 else pixels.mean(axis=2)
            coloured = None if pixels.ndim == 2 else pixels.max(axis=2) - pixels.min(axis=2) > 6
            self.renders[index] = (grey, coloured)
        return self.renders[index]

    def image_geometry(self, key):
        """Columns, rows and the window of an image of a series, as dcmdump reads the file."""
        listing = subprocess.run(["dcmdump", "-q", "+P", "Columns", "+P", "Rows", "+P", "WindowCenter", "+P",
                                  "WindowWidth", self.files[key][0]], capture_output=True, text=True).stdout
        values = {line.split()[-1]: line.split()[2].strip("[]") for line in listing.splitlines()}
        window = None
        if "WindowCenter" in values:
            window = (int(float(values["WindowCenter"])), int(float(values["WindowWidth"])))
        return int(values["Columns"]), int(values["Rows"]), window

    def message_shown(self):
        """True while a window of the program without caption stands on the screen: the loading
        message, shown for a second after the study's last step, over the panes."""
        return bool(self.display.windows("^pelidor$", visible_only=True))

    def wrong_panes(self, layout, images):
        """The images (study, series, number) that their panes do not show, once they all do or
        the time is out. The panes are found anew each time: the study shown before may still
        stand when the list has gone. A probe counts only while no loading message stands: it is
        mapped on the busy thread and paints itself later, so one probe can see the image under
        it and the next the message; its pixels may stay a moment after it has gone, so the
        answer is that of the last probe, not of one more."""
        geometry = {image[:2]: self.image_geometry(image[:2]) for image in images}

        def wrong():
            try:
                panes = self.panes(self.screen_frame(False), *layout)
            except IndexError:
                return list(images)
            shot = self.screenshot()
            missed = []
            for pane, (study, series, number) in zip(panes, images):
                columns, rows, window = geometry[(study, series)]
                rect = fitted_rect(screen.cells(pane, 1, 1)[0], columns, rows)
                worst = self.mismatch_flat(shot, rect, (study, series), number, window)
                if worst is None or worst > screen.TOLERANCE:
                    missed.append((study, series, number))
            return missed
        last = [list(images)]

        def right():
            if self.message_shown():
                return False
            last[0] = wrong()
            return not last[0]
        wait_for(right, 60)
        return last[0]

    def show_list(self, p):
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60))
        self.assertTrue(wait_for(lambda: self.screen_grey[400, 730] > 200), self.home.output(p)[-3000:])

    def test_list_shows_the_studies_and_each_opens_with_its_images(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        # The list drawn (its empty cells light) and filled (the first row's name dark).
        def filled():
            shot = self.screenshot(False)
            drawn = shot[FIRST_ROW, 1030] > 200 and (shot[FIRST_ROW - 5:FIRST_ROW + 5, 40:140] < 120).any()
            return (shot,) if drawn else None
        found = wait_for(filled, 60)
        self.assertIsNotNone(found, self.home.output(p)[-3000:])
        shot = found[0]
        self.check_list(shot, catalogue(os.path.join(self.medium, "DICOMDIR")))
        pitch = self.row_pitch(shot, self.list_left(shot) + 1000)
        for row, (layout, images) in enumerate(OPENED):
            with self.subTest(study=row + 1):
                if row:
                    self.show_list(p)
                self.open_row(p, FIRST_ROW + row * pitch)
                self.assertEqual(self.wrong_panes(layout, images), [], self.home.output(p)[-3000:])
        self.close(p)

    def test_down_keys_in_the_list_then_view_study_open_the_third_study(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        self.open_row(p, FIRST_ROW)
        self.assertEqual(self.wrong_panes(*OPENED[0]), [])
        self.show_list(p)
        pitch = self.row_pitch(self.screenshot(False), self.list_left(self.screenshot(False)) + 1000)
        # A selected row is dark blue, the others light blue: each step waits for the row it selects.
        def selected(row):
            return wait_for(lambda: self.screen_grey[FIRST_ROW + row * pitch, 1030] < 128, 60)
        self.display.tool("xdotool", "mousemove", "200", str(FIRST_ROW), "click", "1")
        self.assertTrue(selected(0), "the click did not select the first row")
        self.display.tool("xdotool", "key", "Down", "Down")
        self.assertTrue(selected(2), "Down, Down did not select the third row")
        self.display.tool("xdotool", "mousemove", *map(str, VIEW_STUDY), "click", "1")
        hidden = wait_for(lambda: not self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60)
        self.assertTrue(hidden, self.home.output(p)[-3000:])
        self.assertEqual(self.wrong_panes(*OPENED[2]), [], self.home.output(p)[-3000:])
        self.keep("third-study-opened")
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: demo_medium_test.py <Pelidor>")
    unittest.main()
