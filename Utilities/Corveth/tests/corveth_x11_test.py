"""The EKG viewer under Xvfb: its frame over the work area with its minimum size, the menu
band's buttons where they belong (pixel probes) with their tooltips, the start with a file-info
document without the band, the failure box of a start without a loadable document, a run
of three records (the middle one not convertible) shown in tabs with their thumbnails, damaged
records named in their boxes with the reason, and the vertical caliper and compare.
Skips when Xvfb or xdotool cannot be used."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../app/Shell/tests/x11"))
from x11kit import ProgramHome, XDisplay, wait_for, wait_showing, wait_still  # noqa: E402

PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
RECORDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "records.py")
SCREEN = (1280, 1024)
TITLE = "^Tessarin EKG Viewer$"
# The plates of the band's icons (normal state) and the band's top colour.
OPEN, CLOSE, CLOSE_ALL = (40, 120, 200), (200, 60, 60), (150, 40, 90)
BAND_TOP = (70, 74, 96)
GREEN = (0, 255, 0)
COLUMN = (50, 52, 68)
GRID = (255, 205, 205)
UNCHECKED, CHECKED = (88, 92, 118), (52, 120, 170)
ZOOM_IN, ZOOM_OUT, HORZ_CALIPER, SMART_CALIPER, MAGNIFIER, HORZ_COMPARE = 2, 3, 5, 7, 10, 11
VERT_CALIPER, VERT_COMPARE = 6, 12


def tesseract(picture, mode):
    # One thread: its parallel start costs tens of seconds on a machine held to a few cores.
    return subprocess.run(["tesseract", picture, "-", "--psm", mode], capture_output=True, text=True,
                          env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout


class CorvethX11Test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = XDisplay(screens=("%dx%dx24" % SCREEN,), tools=("xdotool", "xwininfo", "xprop", "import"))

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.kit = ProgramHome(self.display)
        self.kit.env["TMPDIR"] = os.path.join(self.kit.root, "tmp")
        os.makedirs(self.kit.env["TMPDIR"])
        self.kit.env["PELIDOR_REGISTRY"] = os.path.join(self.kit.root, "registry")

    def tearDown(self):
        self.kit.close()

    def main_window(self, process):
        found = wait_for(lambda: self.display.windows(TITLE, process.pid, visible_only=True), 60)
        self.assertTrue(found, self.kit.output(process))
        return found[0]

    def screenshot(self):
        return self.display.root_pixels()

    def settled_page(self):
        """The screen once the page's grid shows right of the thumbnail strip and the whole screen
        has stood still: the frame lays out and paints in parts, and a drag on a page still being
        laid out lands elsewhere than on the page a test reads its box from."""
        image = wait_still(self.screenshot, accept=lambda i: np.count_nonzero(np.all(i[:, 200:] == GRID, axis=2)) > 50000)
        self.assertIsNotNone(image, "no page grid that stood still")
        return image

    @staticmethod
    def box_of(image, colour):
        ys, xs = np.nonzero(np.all(image == colour, axis=2))
        if len(xs) == 0:
            return None
        return xs.min(), ys.min(), xs.max(), ys.max()

    def wait_for_band(self):
        found = wait_for(lambda: (lambda image: [image] if self.box_of(image, CLOSE_ALL) else None)(self.screenshot()), 60)
        return found[0] if found else None

    def picture_folders(self):
        return sorted(glob.glob(os.path.join(self.kit.env["TMPDIR"], "pelidor-%d" % os.getuid(), "corveth-*")))

    def start_three_records(self):
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["convert", "-size", "40x30", "xc:red", os.path.join(records, "twelve.jpg")], check=True)
        info = os.path.join(self.kit.root, "info.xml")
        with open(info, "w") as f:
            f.write("<fileinfo>")
            for mfer, xml in (("twelve.mwf", "full.xml"), ("eight.MWF", "noid.xml"), ("norate.mwf", "zone.xml")):
                f.write("<filepath><mferpath>%s</mferpath><xmlpath>%s</xmlpath><jpegpath>%s</jpegpath></filepath>"
                        % (os.path.join(records, mfer), os.path.join(records, xml),
                           os.path.join(records, "twelve.jpg")))
            f.write("</fileinfo>")
        p = self.kit.start(PROGRAM, "-f", info)
        main = self.main_window(p)
        # The middle record does not convert: its box comes, answered by Return.
        box = wait_for(lambda: [w for w in self.display.windows("^Corveth$", p.pid, visible_only=True)
                                if w != main], 60)
        self.assertTrue(box, self.kit.output(p))
        self.display.tool("xdotool", "windowfocus", "--sync", box[0])
        self.display.tool("xdotool", "key", "Return")
        return p, main

    def frames(self):
        """The green frames of the strip: (left, top, right, bottom) of each run of frame rows."""
        image = self.screenshot()
        box = self.box_of(image, GREEN)
        return image, box

    def test_three_records_show_in_tabs_with_thumbnails(self):
        p, main = self.start_three_records()
        found = wait_for(lambda: (lambda shot: [shot] if shot[1] and shot[1][1] > 60 else None)(self.frames()), 60)
        self.assertTrue(found, "the second thumbnail never showed framed")
        image, frame = found[0]
        left, top, right, bottom = frame
        # One frame, 2 pixels wide, 2 pixels out of a cell 80 high, round the second cell.
        self.assertEqual((right - left + 1, bottom - top + 1), (104, 88))
        first_cell = image[top + 4 - 85: top + 4 - 85 + 80, left + 4: right - 3]
        self.assertGreater(np.count_nonzero(first_cell.max(axis=2) > 200), 1000, "no first picture")
        self.assertEqual(np.count_nonzero(image[top + 4 + 85: top + 4 + 165, left + 4: right - 3]), 0,
                         "a third thumbnail")
        pictures = sorted(os.path.basename(f) for f in glob.glob(os.path.join(self.picture_folders()[0], "*"))
                          + glob.glob(os.path.join(self.picture_folders()[1], "*")))
        self.assertEqual(pictures, ["norate.jpg", "norate_Vyx.xml", "twelve.jpg", "twelve_Vyx.xml"])
        for picture in glob.glob(os.path.join(self.kit.env["TMPDIR"], "pelidor-*", "corveth-*", "*.jpg")):
            identify = subprocess.run(["identify", "-format", "%w %h %Q", picture], capture_output=True, text=True)
            self.assertEqual(identify.stdout, "1188 840 80")  # A4 across at 4 pixels a millimetre
        # The first cell is the first record's page picture shrunk into it, averaged as PIL's box
        # filter averages.
        from PIL import Image
        page = [f for d in self.picture_folders()[:2] for f in glob.glob(os.path.join(d, "twelve.jpg"))]
        self.assertEqual(len(page), 1, page)
        height, width = first_cell.shape[:2]
        expected = np.asarray(Image.open(page[0]).convert("RGB").resize((width, height), Image.BOX), dtype=np.int16)
        difference = np.abs(first_cell.astype(np.int16) - expected)
        self.assertLessEqual(int(difference.max()), 3, "largest difference %d, mean %.2f"
                             % (difference.max(), difference.mean()))

        # A double-click on the first thumbnail frames it instead.
        self.display.tool("xdotool", "mousemove", str((left + right) // 2), str(top - 85 + 44), "click",
                          "--repeat", "2", "--delay", "80", "1")
        moved = wait_for(lambda: (lambda shot: [shot] if shot[1] and shot[1][1] < top - 40 else None)(self.frames()), 60)
        self.assertTrue(moved, "the frame did not move to the first thumbnail")

        # A second running copy keeps its pictures when the first ends (one record: no box).
        single = os.path.join(self.kit.root, "single.xml")
        with open(single, "w") as f:
            f.write("<fileinfo><filepath><mferpath>%s</mferpath><xmlpath>%s</xmlpath></filepath></fileinfo>"
                    % (os.path.join(self.kit.root, "records", "twelve.mwf"),
                       os.path.join(self.kit.root, "records", "full.xml")))
        second = self.kit.start(PROGRAM, "-f", single)
        self.main_window(second)
        self.assertTrue(wait_for(lambda: len(self.picture_folders()) == 4, 60))
        self.assertTrue(wait_for(lambda: len(self.reports()) == 3, 60), self.reports())
        own = self.picture_folders()
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertEqual(p.wait(timeout=60), 0)
        left_over = self.picture_folders()
        self.assertEqual(len(left_over), 2)
        self.assertTrue(set(left_over) < set(own))
        settings = os.path.join(self.kit.root, "config", "pelidor", "EcgSetting.xml")
        self.assertEqual(subprocess.run(["xmllint", "--noout", settings]).returncode, 0)
        shape = subprocess.run(["xmllint", "--xpath", "string(//Control/Glass/Shape)", settings],
                               capture_output=True, text=True).stdout.strip()
        self.assertEqual(shape, "1")
        second.kill()

    def start_sinus_record(self):
        """The program on the sinus record alone, once its page's grid shows."""
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        info = os.path.join(self.kit.root, "info.xml")
        with open(info, "w") as f:
            f.write("<fileinfo><filepath><mferpath>%s</mferpath><xmlpath>%s</xmlpath></filepath></fileinfo>"
                    % (os.path.join(records, "sinus.mwf"), os.path.join(records, "full.xml")))
        p = self.kit.start(PROGRAM, "-f", info)
        self.main_window(p)
        self.settled_page()
        return p

    def drag(self, start, end, steps=5):
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for k in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * k // steps
            y = start[1] + (end[1] - start[1]) * k // steps
            self.display.tool("xdotool", "mousemove", str(x), str(y))
        self.display.tool("xdotool", "mouseup", "1")

    def ocr(self, box, scale=400, mode="7"):
        picture = os.path.join(self.kit.root, "ocr-%d.png" % time.monotonic_ns())
        left, top, right, bottom = box
        self.display.tool("import", "-window", "root", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                          "-resize", "%d%%" % scale, picture)
        return tesseract(picture, mode)

    def test_calipers_and_the_glass_show_on_the_page(self):
        p = self.start_sinus_record()
        origin = self.column_origin()
        left, top, right, bottom = self.page_box()
        left, right = left + 200, right + 200
        # A horizontal caliper across a fifth of the page: its half-transparent blue line and
        # the label with the duration in seconds under it.
        self.choose_tool(origin, HORZ_CALIPER)
        y = top + (bottom - top) // 3
        start, end = (left + (right - left) * 2 // 5, y), (left + (right - left) * 3 // 5, y)
        self.drag(start, end)

        def blue_line():
            image = self.screenshot().astype(int)
            r, g, b = image[:, :, 0], image[:, :, 1], image[:, :, 2]
            mask = (b > 200) & (b - r > 70) & (b - g > 70)
            # The longest blue run in the rows about the drag: the calibration pulses and the lead
            # marks are blue too, but short.
            best = (0, 0, 0)
            for row in mask[y - 10: y + 10, left: right]:
                xs = np.nonzero(row)[0]
                if len(xs) == 0:
                    continue
                breaks = np.nonzero(np.diff(xs) > 1)[0]
                starts = np.concatenate(([0], breaks + 1))
                ends = np.concatenate((breaks, [len(xs) - 1]))
                k = int(np.argmax(ends - starts))
                if ends[k] - starts[k] > best[0]:
                    best = (ends[k] - starts[k], xs[starts[k]] + left, xs[ends[k]] + left)
            return best[1:] if best[0] > 100 else None
        line = wait_for(blue_line, 60)
        self.assertTrue(line, "no caliper line")
        self.assertAlmostEqual(line[0], start[0], delta=6)
        self.assertAlmostEqual(line[1], end[0], delta=6)
        text = self.ocr((start[0] - 20, y + 2, end[0] + 20, y + 28))
        self.assertRegex(text, r"mm */ *\d+\.\d\d [Ss]e")
        # The magnifier while the button is held: a red ring of the glass's size about the point.
        self.choose_tool(origin, MAGNIFIER)
        centre = ((left + right) // 2, (top + bottom) // 2)
        self.display.tool("xdotool", "mousemove", str(centre[0]), str(centre[1]), "mousedown", "1")

        def ring():
            # Its outermost red along the row and the column through the point (the speed and gain
            # numbers under the page are red too, and the glass's cross lies between).
            red = np.all(self.screenshot() == (255, 0, 0), axis=2)
            xs = np.nonzero(red[centre[1], centre[0] - 300: centre[0] + 300])[0] + centre[0] - 300
            ys = np.nonzero(red[centre[1] - 300: centre[1] + 300, centre[0]])[0] + centre[1] - 300
            if len(xs) < 4 or len(ys) < 4 or xs.max() - xs.min() < 100:
                return None
            return (xs.min(), ys.min(), xs.max(), ys.max())
        found = wait_for(ring, 60)
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(found, "no glass")
        self.assertAlmostEqual((found[0] + found[2]) / 2, centre[0], delta=4)
        self.assertAlmostEqual((found[1] + found[3]) / 2, centre[1], delta=4)
        self.assertAlmostEqual(found[2] - found[0], 500, delta=8)
        self.assertAlmostEqual(found[3] - found[1], 500, delta=8)
        gone = wait_for(lambda: True if ring() is None else None, 60)
        self.assertTrue(gone, "the glass stayed after the button went up")
        p.kill()

    def test_compare_shows_the_other_record_beside_the_report(self):
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(records, "sinus.mwf"), os.path.join(records, "again.mwf"))
        info = os.path.join(self.kit.root, "info.xml")
        with open(info, "w") as f:
            f.write("<fileinfo>")
            # The last one listed is the one shown; the other is compared with it.
            for mfer in ("again.mwf", "sinus.mwf"):
                f.write("<filepath><mferpath>%s</mferpath><xmlpath>%s</xmlpath></filepath>"
                        % (os.path.join(records, mfer), os.path.join(records, "full.xml")))
            f.write("</fileinfo>")
        p = self.kit.start(PROGRAM, "-f", info)
        self.main_window(p)
        origin = self.column_origin()
        wait_for(lambda: True if np.count_nonzero(np.all(self.screenshot()[:, 200:] == GRID, axis=2)) > 50000
                 else None, 60)
        self.click_tool(origin, HORZ_COMPARE)

        def separator():
            black = self.screenshot().max(axis=2) < 40
            columns = np.nonzero(black[:, 200:].sum(axis=0) > 600)[0]
            return list(columns + 200) if len(columns) else None
        columns = wait_for(separator, 60)
        self.assertIsNotNone(columns, "no pane separator")
        self.assertLessEqual(columns[-1] - columns[0], 3, "more than one separator")
        x = columns[0]

        # Two panes of the same width, each with a page of traces, both on one look: the pages
        # paint after the separator.
        def pages(image):
            return [(np.count_nonzero(np.all(pane == GRID, axis=2)), np.count_nonzero(pane.max(axis=2) < 60))
                    for pane in (image[:, 200: x], image[:, x + 3: x + 3 + (x - 200)])]
        drawn = wait_for(lambda: all(grid > 20000 and traces > 1000 for grid, traces in pages(self.screenshot())), 60)
        self.assertTrue(drawn, pages(self.screenshot()))
        # The brackets and the 1 of the outlined labels read loosely.
        self.assertRegex(self.ocr((x + 15, 66, x + 200, 104)), r"[\[(]Compare [1Iil|]")
        self.assertRegex(self.ocr((200, 66, 400, 104)), r"[\[(]Original[\])]")
        p.kill()

    def test_a_sinus_record_fills_the_page_with_its_four_rows(self):
        p = self.start_sinus_record()
        image = self.screenshot()[:, 200:]
        # Rows and columns mostly of grid colour (a lone pixel of a text's edge may share it).
        grid = np.all(image == GRID, axis=2)
        rows, columns = np.nonzero(grid.sum(axis=1) > 200)[0], np.nonzero(grid.sum(axis=0) > 100)[0]
        left, top, right, bottom = columns.min(), rows.min(), columns.max(), rows.max()
        dark = image.max(axis=2) < 100
        width = right - left + 1
        for row in range(4):
            ys, xs = np.nonzero(dark[top + (bottom - top) * row // 4: top + (bottom - top) * (row + 1) // 4,
                                     left: right + 1])
            self.assertGreater(len(xs), 300, "row %d has no wave" % row)
            # Ten seconds of waves run across most of the page's width.
            self.assertGreater(xs.max() - xs.min(), width * 3 // 4, "row %d" % row)
        p.kill()

    def column_faces(self, origin):
        """The face colour of each of the 13 buttons, taken beside its icon."""
        image = self.screenshot()
        return [tuple(int(c) for c in image[origin[1] + 48 * i + 3, origin[0] + 8 + 3]) for i in range(13)]

    def click_tool(self, origin, index):
        self.display.tool("xdotool", "mousemove", str(origin[0] + 30), str(origin[1] + 22 + 48 * index), "click", "1")

    def choose_tool(self, origin, index):
        """A click on a mouse tool, and the wait until its button shows it chosen."""
        self.click_tool(origin, index)
        # Off the buttons, whose face under the mouse is another.
        self.display.tool("xdotool", "mousemove", str(origin[0] + 30), str(origin[1] + 48 * 13 + 40))
        chosen = wait_for(lambda: True if self.column_faces(origin)[index] == CHECKED else None, 60)
        self.assertTrue(chosen, "tool %d not chosen" % index)

    def column_origin(self):
        """The tool column's top left, on a look that shows the column (the frame paints in parts)."""
        found = wait_for(lambda: self.box_of(self.screenshot(), COLUMN), 60)
        self.assertTrue(found, "no tool column")
        return int(found[0]), int(found[1])

    def page_box(self, image=None):
        """The page's grid right of the thumbnail strip: (left, top, right, bottom), on the image
        given or a new look."""
        grid = np.all((self.screenshot() if image is None else image)[:, 200:] == GRID, axis=2)
        rows, columns = np.nonzero(grid.sum(axis=1) > 10)[0], np.nonzero(grid.sum(axis=0) > 10)[0]
        return columns.min(), rows.min(), columns.max(), rows.max()

    def test_tool_column_names_its_tools_and_zoom_out_stops(self):
        p = self.start_sinus_record()
        origin = self.column_origin()
        # Hovering the smart caliper shows its name in the tooltip window beside it.
        before = set(self.display.tool("xdotool", "search", "--onlyvisible", "--name", "").stdout.split())
        self.display.tool("xdotool", "mousemove", str(origin[0] + 30), str(origin[1] + 22 + 48 * SMART_CALIPER))
        tip = wait_for(lambda: set(self.display.tool("xdotool", "search", "--onlyvisible", "--name", "")
                                   .stdout.split()) - before, 60)
        self.assertTrue(tip, "no tooltip window")
        geometry = self.display.tool("xdotool", "getwindowgeometry", "--shell", tip.pop()).stdout
        g = dict(line.split("=") for line in geometry.split())
        x, y, w, h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        picture = os.path.join(self.kit.root, "tip.png")
        self.display.tool("import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-resize", "400%",
                          picture)
        self.assertEqual(tesseract(picture, "7").strip(), "Smart Caliper")

        # The zoom of the fitted page: its grid beside the grid of the written page at zoom 100.
        picture = glob.glob(os.path.join(self.kit.env["TMPDIR"], "pelidor-*", "corveth-*", "sinus.jpg"))
        self.assertEqual(len(picture), 1)
        page = subprocess.run(["convert", picture[0], "-depth", "8", "rgb:-"], capture_output=True).stdout
        page = np.frombuffer(page, dtype=np.uint8).reshape(840, 1188, 3).astype(int)
        near_grid = np.all(np.abs(page - GRID) < 24, axis=2)
        columns = np.nonzero(near_grid.sum(axis=0) > 10)[0]
        written = columns.max() - columns.min()
        box = self.page_box()
        fitted = 100.0 * (box[2] - box[0]) / written
        # Zoom Out takes a tenth of the fitted zoom a click while the zoom stays at 10 % or more.
        floor = fitted - (fitted - 10) // (fitted / 10) * (fitted / 10)
        for _ in range(2 * 10):
            self.click_tool(origin, ZOOM_OUT)

        def zoom():
            box = self.page_box()
            return 100.0 * (box[2] - box[0]) / written
        wait_for(lambda: abs(zoom() - floor) <= 1.5, 60)
        self.assertAlmostEqual(zoom(), floor, delta=1.5)
        self.assertGreaterEqual(floor, 10)
        p.kill()

    def test_tool_column_keeps_the_mouse_tool_checked(self):
        p = self.kit.start(PROGRAM)
        self.main_window(p)
        origin = self.column_origin()
        faces = self.column_faces(origin)
        self.assertEqual(faces[0], CHECKED)
        self.assertEqual(faces[1:], [UNCHECKED] * 12)
        # Zoom In while the horizontal caliper is the tool leaves the caliper checked.
        self.click_tool(origin, HORZ_CALIPER)
        self.click_tool(origin, ZOOM_IN)
        checked = wait_for(lambda: (lambda f: f if f[HORZ_CALIPER] == CHECKED and f[0] == UNCHECKED else None)(
            self.column_faces(origin)), 60)
        self.assertTrue(checked, self.column_faces(origin))
        self.assertNotEqual(checked[ZOOM_IN], CHECKED)
        # A compare switch leaves none checked; the next one-shot checks the switch again.
        self.click_tool(origin, HORZ_COMPARE)
        none = wait_for(lambda: (lambda f: f if CHECKED not in f else None)(self.column_faces(origin)), 60)
        self.assertTrue(none, self.column_faces(origin))
        self.click_tool(origin, ZOOM_IN)
        again = wait_for(lambda: (lambda f: f if f[HORZ_COMPARE] == CHECKED else None)(self.column_faces(origin)), 60)
        self.assertTrue(again)
        self.assertEqual([i for i, f in enumerate(again) if f == CHECKED], [HORZ_COMPARE])

    def reports(self):
        return sorted(os.path.basename(f) for f in glob.glob(os.path.join(self.kit.env["TMPDIR"], "pelidor-*",
                                                                          "corveth-*", "*_Vyx*.xml")))

    def open_file(self, p, main, button, path):
        before = set(self.display.windows("", p.pid, visible_only=True))
        self.display.tool("xdotool", "mousemove", str(button[0]), str(button[1]), "click", "1")
        dialog = wait_for(lambda: [w for w in self.display.windows("", p.pid, visible_only=True)
                                   if w not in before and w != main], 60)
        self.assertTrue(dialog, "no open dialog")
        title = self.display.tool("xdotool", "getwindowname", dialog[0]).stdout.rstrip("\n")
        self.assertTrue(self.display.choose_file("^%s$" % re.escape(title), p.pid, path), "the open dialog stayed")

    def test_interactive_open_close_and_close_all(self):
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        other = os.path.join(self.kit.root, "other")
        os.makedirs(other)
        for name in ("twelve.mwf", "full.xml"):
            subprocess.run(["cp", os.path.join(records, name), os.path.join(other, name.replace("full", "twelve"))],
                           check=True)
        os.rename(os.path.join(records, "full.xml"), os.path.join(records, "twelve.xml"))
        p = self.kit.start(PROGRAM)
        main = self.main_window(p)
        image = self.wait_for_band()
        self.assertIsNotNone(image)
        centre = lambda b: ((b[0] + b[2]) // 2, (b[1] + b[3]) // 2)  # noqa: E731
        open_button, close_button, close_all = (centre(self.box_of(image, c)) for c in (OPEN, CLOSE, CLOSE_ALL))
        self.open_file(p, main, open_button, os.path.join(records, "twelve.mwf"))
        first = wait_for(lambda: self.frames()[1], 60)
        self.assertTrue(first, "the first record shows no thumbnail")
        # The same file name from another folder is another record: a second tab and thumbnail.
        self.open_file(p, main, open_button, os.path.join(other, "twelve.mwf"))
        second = wait_for(lambda: (lambda f: f if f and f[1] > first[1] + 40 else None)(self.frames()[1]), 60)
        self.assertTrue(second, "the second record of that name shows no thumbnail")
        self.assertEqual(self.reports(), ["twelve_Vyx.xml", "twelve_Vyx_2.xml"])
        # Close removes the current record's report alone; Close All the rest.
        self.display.tool("xdotool", "mousemove", str(close_button[0]), str(close_button[1]), "click", "1")
        self.assertTrue(wait_for(lambda: self.reports() == ["twelve_Vyx.xml"], 60), self.reports())
        self.assertTrue(wait_for(lambda: (lambda f: f and f[1] == first[1])(self.frames()[1]), 60))
        self.display.tool("xdotool", "mousemove", str(close_all[0]), str(close_all[1]), "click", "1")
        self.assertTrue(wait_for(lambda: self.reports() == [], 60), self.reports())
        self.assertTrue(wait_for(lambda: self.frames()[1] is None, 60))

    def test_open_takes_several_files_at_once(self):
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        os.rename(os.path.join(records, "full.xml"), os.path.join(records, "twelve.xml"))
        os.rename(os.path.join(records, "zone.xml"), os.path.join(records, "norate.xml"))
        p = self.kit.start(PROGRAM)
        main = self.main_window(p)
        image = self.wait_for_band()
        self.assertIsNotNone(image)
        box = self.box_of(image, OPEN)
        # Both names in one line, as the dialog takes several, each with its folder: a folder typed
        # first and entered with its own Return was lost now and then to the completion list,
        # which comes again whenever the dialog has read one of the folders typed.
        names = " ".join('"%s"' % os.path.join(records, name) for name in ("twelve.mwf", "norate.mwf"))
        self.open_file(p, main, ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2), names)
        self.assertTrue(wait_for(lambda: self.reports() == ["norate_Vyx.xml", "twelve_Vyx.xml"], 60), self.reports())
        # Two thumbnails, the frame round the last one opened.
        framed = wait_for(lambda: self.frames()[1], 60)
        self.assertTrue(framed)
        self.assertGreater(framed[1], 40)

    def test_interactive_start_fills_the_work_area_with_the_band(self):
        p = self.kit.start(PROGRAM)
        window = self.main_window(p)
        geometry = self.display.tool("xdotool", "getwindowgeometry", window).stdout
        self.assertIn("Position: 0,0", geometry)
        self.assertIn("Geometry: %dx%d" % SCREEN, geometry)
        hints = self.display.tool("xprop", "-id", window, "WM_NORMAL_HINTS").stdout
        self.assertIn("minimum size: 1024 by 768", hints)

        image = self.wait_for_band()
        self.assertIsNotNone(image, "the band's buttons never showed")
        boxes = [self.box_of(image, c) for c in (OPEN, CLOSE, CLOSE_ALL)]
        self.assertTrue(all(boxes), boxes)
        centres = [((b[0] + b[2]) / 2, (b[1] + b[3]) / 2) for b in boxes]
        # Side by side, 36 pixels apart, on one row.
        self.assertAlmostEqual(centres[1][0] - centres[0][0], 36, delta=0.5)
        self.assertAlmostEqual(centres[2][0] - centres[1][0], 36, delta=0.5)
        self.assertEqual(len({c[1] for c in centres}), 1)
        # The band's top edge and its right end, where the screen frame's border begins.
        x = int(centres[1][0]) - 60
        column = image[:, x]
        top = next(y for y in range(image.shape[0]) if tuple(column[y]) == BAND_TOP)
        row = image[top + 5]
        right = max(i for i in range(image.shape[1]) if tuple(row[i]) == tuple(image[top + 5, x]))
        # A 36-pixel button at y 14 holds the 30-pixel icon at its centre.
        self.assertAlmostEqual(centres[2][1] - top, 14 + 18, delta=1)
        self.assertAlmostEqual(right + 1 - (centres[2][0] + 18), 16, delta=1)

        # Hovering a button shows its tooltip: a new window at the pointer.
        before = set(self.display.tool("xdotool", "search", "--onlyvisible", "--name", "").stdout.split())
        self.display.tool("xdotool", "mousemove", str(int(centres[1][0])), str(int(centres[1][1])))
        tip = wait_for(lambda: set(self.display.tool("xdotool", "search", "--onlyvisible", "--name", "")
                                   .stdout.split()) - before, 60)
        self.assertTrue(tip, "no tooltip window")

    def test_file_info_start_has_no_band(self):
        folder = tempfile.mkdtemp(dir=self.kit.root, prefix="info with blank ")
        info = os.path.join(folder, "file info.xml")
        with open(info, "w") as f:
            f.write("<fileinfo></fileinfo>")
        p = self.kit.start(PROGRAM, "-f", info)
        self.main_window(p)
        # Whatever the frame paints, once it has stood still for a second (stretched by the load).
        image = wait_still(self.screenshot, quiet=1.0)
        self.assertIsNotNone(image, "the frame never stood still")
        for colour in (OPEN, CLOSE, CLOSE_ALL):
            self.assertIsNone(self.box_of(image, colour))

    def test_starts_without_a_loadable_document_show_the_failure_box(self):
        missing = os.path.join(self.kit.root, "missing.xml")
        not_xml = os.path.join(self.kit.root, "broken.xml")
        with open(not_xml, "w") as f:
            f.write("<fileinfo><filepath>")
        for args in (["-f", missing], [not_xml], [not_xml, "-f"], ["-f", not_xml]):
            with self.subTest(args=args):
                p = self.kit.start(PROGRAM, *args)
                box = wait_for(lambda: self.display.windows("^Corveth$", p.pid, visible_only=True), 60)
                self.assertTrue(box, self.kit.output(p))
                self.assertFalse(self.display.windows(TITLE, p.pid))
                if args == ["-f", missing]:
                    self.display.tool("import", "-window", "root", os.path.join(self.kit.root, "box.png"))
                self.display.tool("xdotool", "windowfocus", "--sync", box[0])
                self.display.tool("xdotool", "key", "Return")
                self.assertEqual(p.wait(timeout=60), 0)
                self.assertFalse(self.display.windows(TITLE, p.pid))

    def test_a_damaged_record_is_named_with_the_reason(self):
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        cases = [("empty.mwf", "it is empty"), ("truncated.mwf", "does not read"),
                 ("channelsmax.mwf", "declares 2147483647 channels but describes 12")]
        info = os.path.join(self.kit.root, "info.xml")
        with open(info, "w") as f:
            f.write("<fileinfo>")
            for mfer, _ in cases:
                f.write("<filepath><mferpath>%s</mferpath><xmlpath>%s</xmlpath></filepath>"
                        % (os.path.join(records, mfer), os.path.join(records, "full.xml")))
            f.write("</fileinfo>")
        p = self.kit.start(PROGRAM, "-f", info)
        main = self.main_window(p)
        for name, reason in cases:
            # The name without its ending: tesseract now and then misreads the ending.
            stem = name.rsplit(".", 1)[0] + "."
            boxes = wait_for(lambda: [w for w in self.display.windows("^Corveth$", p.pid, visible_only=True)
                                      if w != main], 60)
            self.assertTrue(boxes, self.kit.output(p))
            place = self.display.connection().attributes(int(boxes[0]))

            def read():
                return " ".join(self.ocr((place.x, place.y, place.x + place.width, place.y + place.height),
                                         300, "6").split())
            # The box may show before it paints its text.
            text = wait_for(lambda: (lambda t: t if stem in t else None)(read()), 30) or read()
            self.assertIn("Fail to convert MFER.", text)
            self.assertIn(stem, text)
            self.assertIn(reason, text, name)
            self.display.tool("xdotool", "windowfocus", "--sync", boxes[0])
            self.display.tool("xdotool", "key", "Return")
            wait_for(lambda: boxes[0] not in self.display.windows("^Corveth$", p.pid, visible_only=True), 30)

    def test_vertical_caliper_and_vertical_compare(self):
        records = os.path.join(self.kit.root, "records")
        subprocess.run(["/usr/bin/python3", RECORDS, "make", records], check=True, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(records, "sinus.mwf"), os.path.join(records, "again.mwf"))
        info = os.path.join(self.kit.root, "info.xml")
        with open(info, "w") as f:
            f.write("<fileinfo>")
            for mfer in ("again.mwf", "sinus.mwf"):
                f.write("<filepath><mferpath>%s</mferpath><xmlpath>%s</xmlpath></filepath>"
                        % (os.path.join(records, mfer), os.path.join(records, "full.xml")))
            f.write("</fileinfo>")
        p = self.kit.start(PROGRAM, "-f", info)
        self.main_window(p)
        origin = self.column_origin()
        left, top, right, bottom = self.page_box(self.settled_page())
        left, right = left + 200, right + 200
        # A vertical caliper down a third of the page: its blue line and the label with the
        # height in millivolts beside it.
        self.choose_tool(origin, VERT_CALIPER)
        x = left + (right - left) // 3
        start, end = (x, top + (bottom - top) // 3), (x, top + (bottom - top) * 2 // 3)
        self.drag(start, end)

        def blue_column():
            image = self.screenshot().astype(int)
            r, g, b = image[:, :, 0], image[:, :, 1], image[:, :, 2]
            mask = (b > 200) & (b - r > 70) & (b - g > 70)
            runs = [np.count_nonzero(mask[start[1]: end[1], c]) for c in range(x - 8, x + 8)]
            return max(runs) if max(runs) > (end[1] - start[1]) * 0.8 else None
        self.assertTrue(wait_for(blue_column, 60), "no vertical caliper line")
        middle = (start[1] + end[1]) // 2
        # The label "<mm> mm / <mV> mV" right of the line's middle, at 10 mm a millivolt.
        # Tesseract may part the unit's letters at the label's frame.
        text = self.ocr((x + 4, middle - 16, x + 220, middle + 14))
        label = re.search(r"(\d+\.\d+) *mm */ *(\d+\.\d+) *m *V", text)
        self.assertIsNotNone(label, "no height label: " + text)
        self.assertAlmostEqual(float(label.group(1)) / 10, float(label.group(2)), delta=0.06)
        # Vertical compare: the other record's page in a pane under the report's, one
        # separator row between them.
        self.click_tool(origin, VERT_COMPARE)

        def separator(image):
            # The longest black rows: the pages' header rules are black too, but shorter. A look
            # taken before the second pane is laid out finds the report's own rule alone.
            counts = (image.max(axis=2) < 40)[:, 200:].sum(axis=1)
            rows = np.nonzero(counts >= max(600, counts.max() - 3))[0]
            return list(rows) if len(rows) else None

        def panes(image, y):
            return [(np.count_nonzero(np.all(pane == GRID, axis=2)), np.count_nonzero(pane.max(axis=2) < 60))
                    for pane in (image[:y, 200:], image[y + 3:, 200:])]

        def compared(image):
            # Two panes, each with a page of traces, on either side of the separator of the same
            # look: the pages paint after the separator.
            rows = separator(image)
            return bool(rows) and all(grid > 10000 and traces > 500 for grid, traces in panes(image, rows[0]))
        image = wait_showing(self.screenshot, compared, settled=True)
        if image is None:
            image = self.screenshot()
            rows = separator(image)
            self.fail("no two pages about a separator: %s, %s" % (rows, rows and panes(image, rows[0])))
        rows = separator(image)
        self.assertLessEqual(rows[-1] - rows[0], 3, "more than one separator")
        p.kill()


if __name__ == "__main__":
    unittest.main()
