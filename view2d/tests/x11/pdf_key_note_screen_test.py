"""Documents from their cells on screen, one start of the program on a medium made at test time
(a CT study, an encapsulated PDF made by pdf2dcm and a key object selection titled "For
Teaching"): the PDF's cell shows the document symbol at its middle; a click with the pointer tool
runs the desktop's opener (a stub xdg-open first on PATH) on a file that equals dcm2pdf's output
and passes pdfinfo; the DICOM-header tool on a CT image lists what dcmdump lists; the pane menu's
"Key Images" entry on the key-object series shows its note with the title. The opener starts once
as the PDF's cell comes to show it, once per click on the cell and never as the cells are drawn
again (the pointer moved over them, the CT paged and windowed); with no opener on PATH, one box
says which program is missing. The desktop's own xdg-open in empty settings finds no PDF viewer:
one box a run says so, not again on a click; with a viewer set up in the user's settings (a
desktop entry and mimeapps.list) the document reaches it whole. The opener's cases run on a
1280 x 1024 and on a 1024 x 768 screen.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import filecmp
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import XDisplay, stays, wait_for  # noqa: E402

import pdf_key_note_medium  # noqa: E402

# The toolbox's fourth group on a 1280 x 1024 screen: its first button is the DICOM-header tool.
HEADER_TOOL = (26, 674)
# The red band across the document symbol.
SYMBOL_RED = (200, 20, 20)
TAG_LINE = re.compile(r"^\s*\(([0-9a-f]{4},[0-9a-f]{4})\) ([A-Za-z?]{2})", re.M)
# The opener the program finds first on PATH: it keeps a copy of each file it is given. The copy
# takes its opened- name once whole and its argument written: a test that sees it reads both.
STUB = """#!/bin/sh
part=$(mktemp "{out}/part-XXXXXX")
cp "$1" "$part"
printf '%s\\n' "$1" >> "{out}/arguments.txt"
mv "$part" "{out}/opened-${{part##*/part-}}"
"""


def tag_lines(text):
    return [m.group(1) + " " + m.group(2) for m in TAG_LINE.finditer(text.lower()) if not m.group(1).startswith("7fe0")]


class PdfKeyNoteScreenTest(ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "pdf2dcm", "dcm2pdf", "pdfinfo", "xclip",
                     "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-pdf-")
        cls.medium, cls.files, cls.pdf, cls.ko = pdf_key_note_medium.make_medium(cls.folder)
        screens.write_profile(cls.medium)
        cls.renders = {}
        cls.bin = os.path.join(cls.folder, "bin")
        cls.opened = os.path.join(cls.folder, "opened")
        os.makedirs(cls.bin)
        os.makedirs(cls.opened)
        stub = os.path.join(cls.bin, "xdg-open")
        with open(stub, "w") as f:
            f.write(STUB.format(out=cls.opened))
        os.chmod(stub, stat.S_IRWXU)
        cls.expected_pdf = os.path.join(cls.folder, "expected.pdf")
        subprocess.run(["dcm2pdf", cls.pdf, cls.expected_pdf], check=True)

    def setUp(self):
        super().setUp()
        self.home.env["PATH"] = self.bin + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "cache")

    @staticmethod
    def zombies(pid):
        """The ended but unreaped processes among those the process and its own started."""
        found, todo = [], [pid]
        while todo:
            here = todo.pop()
            try:
                for task in os.listdir("/proc/%d/task" % here):
                    with open("/proc/%d/task/%s/children" % (here, task)) as f:
                        todo.extend(int(child) for child in f.read().split())
                with open("/proc/%d/stat" % here) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except OSError:
                continue
            if state == "Z":
                found.append(here)
        return found

    def opened_files(self):
        return sorted(name for name in os.listdir(self.opened) if name.startswith("opened-"))

    def red_band(self, pane):
        """The bounding box of the symbol's red in the pane (left, top, right, bottom), or None."""
        left, top, width, height = pane
        part = self.display.root_pixels()[top:top + height, left:left + width]
        ys, xs = np.nonzero(np.all(part == np.array(SYMBOL_RED, dtype=np.uint8), axis=2))
        if len(xs) == 0:
            return None
        return left + int(xs.min()), top + int(ys.min()), left + int(xs.max()), top + int(ys.max())

    def copied_text(self, point, looks_right, click=True):
        """The text of the edit at point (or the focused one), selected whole and copied as a
        user does, once the clipboard holds what looks like it."""
        def copied():
            if click:
                self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
            self.key("ctrl+a", "ctrl+c")
            text = self.display.tool("timeout", "10", "xclip", "-selection", "clipboard", "-o").stdout
            return [text] if looks_right(text) else None
        found = wait_for(copied, 60)
        return found[0] if found else ""

    def origin(self, window):
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def check_pdf_cell(self, p, pane):
        band = wait_for(lambda: self.red_band(pane), 60)
        self.keep("pdf-symbol")
        self.assertIsNotNone(band, self.home.output(p)[-3000:])
        # The band's middle is the symbol's, which stands at the cell's middle.
        middle = ((band[0] + band[2]) / 2, (band[1] + band[3]) / 2)
        self.assertLessEqual(abs(middle[0] - (pane[0] + pane[2] / 2)), 4, (band, pane))
        self.assertLessEqual(abs(middle[1] - (pane[1] + pane[3] / 2)), 4, (band, pane))
        self.assertEqual(band[2] - band[0] + 1, 35, band)
        before = len(self.opened_files())
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 4), str(pane[1] + pane[3] // 4),
                          "click", "1")
        self.assertTrue(wait_for(lambda: len(self.opened_files()) > before, 60),
                        "%d %s %s" % (before, self.opened_files(), re.findall(r"opened with|StartDragging point", self.home.output(p))))
        for name in self.opened_files():
            opened = os.path.join(self.opened, name)
            self.assertTrue(filecmp.cmp(opened, self.expected_pdf, shallow=False), name)
            self.assertEqual(subprocess.run(["pdfinfo", opened], capture_output=True).returncode, 0, name)
        with open(os.path.join(self.opened, "arguments.txt")) as f:
            argument = f.read().splitlines()[-1]
        # Named after the document's SOP instance UID, in the program's own temporary folder.
        self.assertTrue(argument.startswith(self.home.env["TMPDIR"]), argument)
        self.assertRegex(os.path.basename(argument), r"^DCM_PDF_[0-9.]+\.pdf$")

    def check_header_tool(self, p, pane):
        self.choose_tool(HEADER_TOOL)
        centre = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        shown = self.click_until(centre[0], centre[1], 1,
                                 lambda: self.display.windows("^DICOM header information$", p.pid))
        self.assertTrue(shown, self.home.output(p)[-3000:])
        self.keep("header-dialog")
        left, top = self.origin(shown[0])
        dump = subprocess.run(["dcmdump", self.files[1][0]], capture_output=True, text=True, check=True).stdout
        listing = self.copied_text((left + 200, top + 150), lambda text: "(0008,0016)" in text)
        self.assertEqual(tag_lines(listing), tag_lines(dump), listing[:2000])
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^DICOM header information$", p.pid, True), 60))

    def open_key_image_note(self, p, pane):
        """The pane menu's "Key Images" entry on the key-object pane: the note's window."""
        # Low in the lower pane, so that the long menu opens upwards from the point.
        at = (pane[0] + pane[2] // 2, pane[1] + pane[3] - 20)
        before = self.screen_before_menu(at[0], at[1] - 64)
        self.assertTrue(self.click_until(at[0], at[1], 3,
                                         lambda: self.menu_opened(self.screen_frame(False), before, at[0], at[1] - 64)),
                        "no menu over the key-object pane")
        self.keep("ko-menu")
        # "Key Images" stands fifteenth from the menu's end (above "Open Waveform", offered
        # with the EKG viewer beside the program); its one entry opens the note.
        self.key(*["Up"] * 15)
        self.keep("ko-menu-key-images")
        self.key("Right", "Return")
        note = wait_for(lambda: self.display.windows("^Key Image$", p.pid, visible_only=True), 60)
        self.assertTrue(note, self.home.output(p)[-3000:])
        return note[0]

    def check_key_image_note(self, p, pane):
        note = self.open_key_image_note(p, pane)
        self.keep("key-image-note")
        self.display.tool("xdotool", "windowfocus", "--sync", note)
        # The title's field has the focus when the note opens.
        title = self.copied_text(None, lambda text: text.strip() != "", click=False)
        self.assertEqual(title.strip(), pdf_key_note_medium.TITLE)
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Key Image$", p.pid, True), 60))

    def test_pdf_symbol_and_opener_header_tool_and_key_image_note(self):
        p = self.open_study()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        panes = self.settled_panes(p)
        self.assertEqual(len(panes), 4, panes)
        ct, document, key_objects = panes[0], panes[1], panes[2]
        self.assertIsNotNone(self.wait_for_image(ct, 1, 1), self.home.output(p)[-3000:])
        self.check_pdf_cell(p, document)
        self.check_key_image_note(p, key_objects)
        self.check_header_tool(p, ct)
        self.close(p)


    def redraw_cells(self, ct, document):
        """The cells drawn again as a user works beside the document: the pointer over both
        cells, the CT paged by the wheel and windowed by a right drag."""
        centre = (ct[0] + ct[2] // 2, ct[1] + ct[3] // 2)
        for _ in range(3):
            for pane in (document, ct):
                self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 3), str(pane[1] + pane[3] // 3),
                                  "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + 2 * pane[3] // 3))
            self.display.tool("xdotool", "mousemove", str(centre[0]), str(centre[1]), "click", "5", "click", "4")
            self.drag("3", centre, [(0, 8)] * 3 + [(8, 0)] * 2)
        self.assertTrue(self.wait_settled())

    def test_opener_starts_once_per_request_and_a_missing_one_is_named_once(self):
        before = len(self.opened_files())
        p = self.open_study()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        panes = self.settled_panes(p)
        ct, document = panes[0], panes[1]
        self.assertIsNotNone(wait_for(lambda: self.red_band(document), 60), self.home.output(p)[-3000:])
        self.assertIsNotNone(self.wait_for_image(ct, 1, 1), self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: len(self.opened_files()) > before, 60), "no start as the document showed")
        self.redraw_cells(ct, document)
        self.assertEqual(len(self.opened_files()) - before, 1, "starts as the study opened and its cells were drawn")
        self.display.tool("xdotool", "mousemove", str(document[0] + document[2] // 4),
                          str(document[1] + document[3] // 4), "click", "1")
        self.assertTrue(wait_for(lambda: len(self.opened_files()) - before > 1, 60), "no start on the click")
        self.redraw_cells(ct, document)
        self.assertEqual(len(self.opened_files()) - before, 2, "starts after one click and the cells drawn again")
        # A third start; each opener, ended at once, is reaped: the program keeps no zombie.
        self.display.tool("xdotool", "mousemove", str(document[0] + document[2] // 4),
                          str(document[1] + document[3] // 4), "click", "1")
        self.assertTrue(wait_for(lambda: len(self.opened_files()) - before > 2, 60), "no start on the second click")
        self.assertTrue(wait_for(lambda: self.zombies(p.pid) == [], 60), self.zombies(p.pid))
        self.close(p)

        # No opener on PATH: the box that says so comes once, and names the program.
        self.home.env["PATH"] = os.path.join(self.folder, "no-programs")
        p = self.open_study()
        boxes = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60)
        self.assertTrue(boxes, self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled())
        self.keep("pdf-no-opener")
        self.assertEqual(len(boxes), 1, boxes)
        self.assertIn("xdg-open was not found", self.home.output(p))
        self.display.tool("xdotool", "windowfocus", "--sync", boxes[0], "key", "Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))
        panes = self.standing_panes()
        self.redraw_cells(panes[0], panes[1])
        self.assertEqual(self.display.windows("^Information$", p.pid, visible_only=True), [], "a second box")
        self.close(p)

    def openers_running(self, p):
        """The desktop openers the program started that still run."""
        import psutil
        try:
            children = psutil.Process(p.pid).children(recursive=True)
        except psutil.NoSuchProcess:
            return []
        found = []
        for child in children:
            try:
                if any(part.endswith("xdg-open") for part in child.cmdline()):
                    found.append(child.pid)
            except psutil.Error:
                continue
        return found

    def register_viewer(self):
        """A PDF viewer of the user's desktop, as a desktop entry names it: a stub that keeps a
        copy of each file it is given."""
        applications = os.path.join(self.home.env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications, exist_ok=True)
        viewer = os.path.join(self.folder, "viewer-bin", "pdf-viewer")
        os.makedirs(os.path.dirname(viewer), exist_ok=True)
        with open(viewer, "w") as f:
            f.write(STUB.format(out=self.opened))
        os.chmod(viewer, stat.S_IRWXU)
        with open(os.path.join(applications, "stub-pdf-viewer.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Stub PDF viewer\nExec=%s %%f\n"
                    "MimeType=application/pdf;\n" % viewer)
        os.makedirs(self.home.env["XDG_CONFIG_HOME"], exist_ok=True)
        with open(os.path.join(self.home.env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\napplication/pdf=stub-pdf-viewer.desktop\n")

    def test_desktop_opener_without_a_pdf_viewer_is_named_once_and_with_one_hands_the_document_over(self):
        if not os.access("/usr/bin/xdg-open", os.X_OK):
            self.skipTest("xdg-open missing (xdg-utils)")
        # The desktop's own opener, with no program for PDF documents in the empty settings.
        self.home.env["PATH"] = "/usr/bin:/bin"
        self.home.env.pop("BROWSER", None)
        p = self.open_study()
        boxes = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60)
        self.assertTrue(boxes, self.home.output(p)[-3000:])
        self.keep("pdf-no-viewer")
        self.assertIn("No program for PDF documents is set up on this desktop", self.home.output(p))
        self.display.tool("xdotool", "windowfocus", "--sync", boxes[0], "key", "Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))
        panes = self.standing_panes()
        document = panes[1]
        # A click hands the document over again; the box does not come again in this run.
        self.display.tool("xdotool", "mousemove", str(document[0] + document[2] // 4),
                          str(document[1] + document[3] // 4), "click", "1")
        self.assertTrue(wait_for(lambda: self.home.output(p).count("opened with") >= 2, 60),
                        self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.openers_running(p) == [], 60))
        self.redraw_cells(panes[0], document)
        self.assertTrue(stays(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 3),
                        "a second box")
        self.close(p)

        # The user sets up a PDF viewer: the opener hands the document to it, and no box comes.
        self.register_viewer()
        before = len(self.opened_files())
        p = self.open_study()
        self.assertTrue(wait_for(lambda: len(self.opened_files()) > before, 60), self.home.output(p)[-3000:])
        for name in self.opened_files()[before:]:
            self.assertTrue(filecmp.cmp(os.path.join(self.opened, name), self.expected_pdf, shallow=False), name)
        self.assertTrue(wait_for(lambda: self.openers_running(p) == [], 60))
        self.assertTrue(stays(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 3),
                        self.home.output(p)[-3000:])
        self.close(p)


class PdfKeyNoteSmallScreenTest(PdfKeyNoteScreenTest):
    """The opener's cases on a laptop's 1024 x 768 screen: the panes found from the screen as
    they stand. The header tool's case stays on the large screen, where its toolbox group
    shows the tool's button unscrolled."""
    SCREENS = ("1024x768x24",)
    test_pdf_symbol_and_opener_header_tool_and_key_image_note = None


if __name__ == "__main__":
    # A class named after the program's path runs alone (one screen size per ctest entry).
    unittest.main(argv=sys.argv)
