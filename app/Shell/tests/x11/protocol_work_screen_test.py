"""The hanging-protocol editor at work and the screen saved as a protocol, on a read-only medium
made at test time: a CR study of the series "PA" (light) and "LAT" (dark), one 64 x 64 image each,
and two protocols in the medium's store (xmllint --noout). The user's configuration folder is
the test's own.

OneScreenTest (1280 x 1024), reached as a user does, through the toolbox's protocol list:
"Hanging protocols..." opens the editor; New, the user part "PA", modality CR (the store's only
one), image-set layout "1 X 2", the series description "PA" for the left box and "LAT" for the
right one, Save: the user's store
holds "CR-1-PA" (xmllint --xpath: its name, both image sets' selectors, its toolbar); Apply lays
the screen out, probes showing PA left and LAT right (dcmj2pnm's renders). Export writes the
protocol's file, Delete removes it from the store, Import reads the file back as a new stored
protocol with the same modules (xmllint --c14n). The list's "Save layout as hanging
protocol..." opens the save dialog, whose Save stores "CR-1-Side" made from the screen: one
screen definition of xdpyinfo's size, one display set per pane. Alt+F4; at the next start the
toolbox's list names both (tesseract), the study is laid out by "CR-1-PA", the list's
"CR-1-Side" lays it out in its two panes of the combined study, and the medium's images are as
they were (sha256sum).

TwoScreenTest (2560 x 1024 as two monitors): the editor shows one preview per screen, side by
side, in view mode and for a new protocol.

PELIDOR_SHOTS=<folder> keeps the screenshots. Arguments after the program: the test classes to
run (all by default)."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import dump_writer
import pelidor_screen_test as screen
import protocol_store
from disc_store_screen_test import medium_sum
from protocol_editor_screen_test import runs_of
from protocol_screen_test import CT_USES_PROTOCOLS
from x11kit import ProgramHome, XDisplay, wait_for

ROOT_UID = "1.2.826.0.1.3680043.9.7002.135"
# The two series: description, stored value (window 2048 / 4096 puts them far apart).
SERIES = (("PA", 3500), ("LAT", 1000))
# CR studies take the best hanging protocol when opened (the second start), or keep the default
# layout until the user applies one (the first).
CR_USES_PROTOCOLS = CT_USES_PROTOCOLS.replace('Name="CT"', 'Name="CR"')
CR_KEEPS_DEFAULT = CR_USES_PROTOCOLS.replace('Use_Hangingprotocol="1"', 'Use_Hangingprotocol="0"')
EDITOR = "^Hanging protocol configuration$"
CLOSE_EXAM = "^Close exam$"
SAVE_DIALOG = "Hanging protocol save$"
IMPORT_DIALOG = "^Import hanging protocol$"
# The toolbox's protocol list on the left of the frame; its items drop below it, 19 pixels each.
PROTOCOL_LIST = (50, 106)
LIST_TOP, LIST_PITCH = 120, 19
# The editor fills a 1280 x 1024 screen: its controls there.
NEW, DELETE = (50, 96), (214, 96)
NAME_SUFFIX = (650, 54)
# Step 1's modality box and its first item once dropped down (the store's only modality, CR),
# highlighted in the list's blue.
MODALITY, FIRST_MODALITY, LIST_HIGHLIGHT = (567, 84), (590, 108), (48, 140, 198)
# The image-set layout box (after its caption, which is as wide as its text) and its "1 X 2"
# item once dropped down under it, with a point of the item's white right of its text.
IMAGE_SET_LAYOUT = (688, 611)
ONE_BY_TWO, ONE_BY_TWO_BLANK = (IMAGE_SET_LAYOUT[0] - 22, 780), (IMAGE_SET_LAYOUT[0] + 47, 780)
# The preview of the one screen and its two boxes once laid out "1 X 2".
PREVIEW_MIDDLE, LEFT_BOX, RIGHT_BOX = (848, 424), (745, 424), (953, 424)
SERIES_DESC_CHECK, SERIES_DESC = (712, 884), (766, 912)
IMPORT, EXPORT, APPLY, SAVE = (811, 999), (892, 999), (978, 999), (1061, 999)
# A selected box of an editable protocol is black, another one dark; in view mode the selected
# box is grey, another one lighter.
EDIT_BOX, VIEW_BOX = (0, 0, 0), (60, 60, 60)
UNSELECTED_EDIT_BOX, UNSELECTED_VIEW_BOX = (46, 47, 60), (115, 115, 115)
# On two screens: the study list's Close button, and a row across the editor's previews.
LIST_CLOSE = (1215, 968)
PREVIEW_ROW = 490
# Inside the save dialog and the import dialog, from their top left corner.
SAVE_NAME, SAVE_CHECK, SAVE_BUTTON = (253, 77), (474, 77), (401, 562)
IMPORT_CHECK, IMPORT_OK = (286, 52), (201, 107)
# The modules of a protocol, compared across an export and import.
MODULES = ("Definitioninition_Module_Attribute", "Environment_Module_Attributes", "Display_Module_Attributes")


def write_cr_image(path, series, description, value):
    raw = path + ".raw"
    np.full((64, 64), value, dtype="<u2").tofile(raw)
    sop = f"{ROOT_UID}.3.{series}"
    dump = f"""(0002,0002) UI =ComputedRadiographyImageStorage
(0002,0003) UI [{sop}]
(0002,0010) UI =LittleEndianExplicit
(0008,0016) UI =ComputedRadiographyImageStorage
(0008,0018) UI [{sop}]
(0008,0020) DA [20240301]
(0008,0030) TM [101010]
(0008,0050) SH [ACC135]
(0008,0060) CS [CR]
(0008,1030) LO [CHEST]
(0008,103e) LO [{description}]
(0010,0010) PN [SCREEN^CR]
(0010,0020) LO [CR135]
(0010,0030) DA [19700101]
(0010,0040) CS [O]
(0020,000d) UI [{ROOT_UID}.1]
(0020,000e) UI [{ROOT_UID}.2.{series}]
(0020,0010) SH [S1]
(0020,0011) IS [{series}]
(0020,0013) IS [1]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US 64
(0028,0011) US 64
(0028,0030) DS [0.5\\0.5]
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1050) DS [2048]
(0028,1051) DS [4096]
(7fe0,0010) OW ={raw}
"""
    dump_writer.write(path, dump)
    os.remove(raw)


def make_cr_medium(root):
    """The CR medium and {description: file}; the medium's store holds two CR protocols."""
    medium = os.path.join(root, "medium")
    files, names = {}, []
    for number, (description, value) in enumerate(SERIES, start=1):
        folder = os.path.join(medium, "DICOM", f"S{number}")
        os.makedirs(folder)
        files[description] = os.path.join(folder, "I1")
        write_cr_image(files[description], number, description, value)
        names.append(f"DICOM/S{number}/I1")
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    stored = [protocol_store.store_protocol(medium, 61, "CR one", "CR", [(0, 0, 100, 100)], (1,), "2026-12-30 1"),
              protocol_store.store_protocol(medium, 62, "CR other", "CR", [(0, 0, 100, 100)], (2,), "2026-12-30 2")]
    return medium, files, stored


def images_sum(medium):
    """sha256sum of the medium's files but the viewer settings the test writes there."""
    return "".join(line for line in medium_sum(medium).splitlines(True) if "SYSTEM_PROFILE.xml" not in line)


def xpath(path, expression):
    return subprocess.run(["xmllint", "--xpath", expression, path], capture_output=True, text=True).stdout.strip()


def canonical(path, expression):
    """The canonical form (xmllint --c14n) of the element the expression names."""
    part = subprocess.run(["xmllint", "--xpath", expression, path], capture_output=True, check=True).stdout
    return subprocess.run(["xmllint", "--c14n", "-"], input=part, capture_output=True, check=True).stdout


class WorkCase(screen.ScreenCase):
    SCREENS = ("1280x1024x24",)

    @classmethod
    def setUpClass(cls):
        for name in ("dcmmkdir", "dcmj2pnm", "xdotool", "xwininfo", "xmllint", "sha256sum", "xdpyinfo",
                     "convert", "tesseract"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS, tools=("xdotool", "xwininfo", "xrandr"))
        cls.split(cls.display)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-hpwork-")
        cls.medium, cls.files, cls.stored = make_cr_medium(cls.folder)
        screen.write_profile(cls.medium, CR_KEEPS_DEFAULT)
        cls.renders = {}

    @staticmethod
    def split(display):
        pass

    def setUp(self):
        self.home = ProgramHome(self.display)

    def user_store(self):
        return sorted(glob.glob(os.path.join(self.home.root, "config", "pelidor", "HangingProtocol", "*.xml")))

    def pixel(self, x, y):
        return self.display.root_pixels()[y, x].astype(int)

    def is_colour(self, x, y, colour, tolerance=3):
        return bool(np.all(np.abs(self.pixel(x, y) - colour) <= tolerance))

    def window(self, name, p):
        found = wait_for(lambda: self.display.windows(name, p.pid, visible_only=True), 60)
        self.assertTrue(found, name + "\n" + self.home.output(p)[-3000:])
        return found[0]

    def gone(self, name, p):
        self.assertTrue(wait_for(lambda: not self.display.windows(name, p.pid, visible_only=True), 60),
                        name + " stayed\n" + self.home.output(p)[-3000:])

    def origin(self, window):
        info = self.display.tool("xwininfo", "-id", window).stdout
        field = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in info.splitlines() if ":" in line}
        return int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])

    def click(self, x, y, *more):
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", *more, "1")

    def type_into(self, x, y, text):
        """The edit at (x, y) emptied and given the text."""
        self.click(x, y)
        self.display.tool("xdotool", "key", "ctrl+a", "BackSpace")
        self.display.tool("xdotool", "type", "--delay", "30", text)

    def open_protocol_list(self):
        """The toolbox's protocol list opened; the middles of its items, top to bottom."""
        def items():
            # Down the list's left edge: white rows and the highlighted one, where the toolbox
            # is bluish grey.
            column = self.display.root_pixels()[LIST_TOP:LIST_TOP + LIST_PITCH * 12, 4].astype(int)
            inside = (column.min(axis=1) > 235) | (column[:, 2] - column[:, 0] > 100)
            if not inside[2:LIST_PITCH].all():
                return None
            count = int(round((int(np.argmin(inside[2:])) + 2) / LIST_PITCH)) if not inside.all() else 12
            return [LIST_TOP + LIST_PITCH * i + LIST_PITCH // 2 for i in range(count)] if count >= 3 else None
        # The rows as the wait saw them: a list still being filled may read as none a moment later.
        seen = []

        def listed():
            seen[:] = [items()]
            return seen[0] is not None
        for _ in range(4):
            self.close_what_the_toolbox_opened()
            if self.click_until(*PROTOCOL_LIST, 1, listed):
                self.keep("protocol-list")
                return seen[0]
            self.display.tool("xdotool", "key", "Escape")
            self.wait_settled(30)
        self.fail("the protocol list did not open")

    def choose_from_list(self, p, from_bottom, name):
        """The list's item that many from its bottom chosen, until the window it opens shows: a
        list refilled by the protocol search meanwhile meets the click with no entry there."""
        for attempt in range(1, 5):
            items = self.open_protocol_list()
            self.click(PROTOCOL_LIST[0], items[-from_bottom])
            found = wait_for(lambda: self.display.windows(name, p.pid, visible_only=True), 20 * attempt)
            if found:
                return found[0]
            self.display.tool("xdotool", "key", "Escape")
        self.fail(name + " did not open\n" + self.home.output(p)[-3000:])

    def close_what_the_toolbox_opened(self):
        """A click meant for an item of the dropped list may reach the toolbox below it, whose
        "Close exam" box opens its dialog; the keys go to the frame, which kept the focus."""
        for window in self.display.windows(CLOSE_EXAM, visible_only=True):
            self.display.tool("xdotool", "windowfocus", "--sync", window, "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(CLOSE_EXAM, visible_only=True), 30),
                        "the close-exam dialog stayed")

    def open_editor(self, p):
        editor = self.choose_from_list(p, 2, EDITOR)
        self.display.tool("xdotool", "windowfocus", "--sync", editor)
        return editor

    def list_texts(self, items):
        """What tesseract reads in the open protocol list: black text on white rows and white
        text on the highlighted row, both as black on white."""
        part = self.display.root_pixels()[items[0] - 9:items[-1] + 10, 2:300].astype(int)
        grey = part.mean(axis=2)
        highlighted = np.median(part[..., 2] - part[..., 0], axis=1) > 100
        ink = np.where(highlighted[:, None], grey > 200, grey < 140)
        crop = os.path.join(self.home.root, "list.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (part.shape[1], part.shape[0]))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "list.png")
        subprocess.run(["convert", crop, "-resize", "300%", big], check=True)
        # One thread: its parallel start costs seconds on a busy machine.
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return out.stdout

    # --- what the screen shows of the two series

    def grey_of(self, description):
        """dcmj2pnm's render of the series' image at its own window: one grey level."""
        if description not in self.renders:
            out = os.path.join(self.folder, description + ".pgm")
            self.renders[description] = float(ct_medium.render(self.files[description], out).mean())
        return self.renders[description]

    def pane_shows(self, shot, x, description):
        """Whether the column at x shows the series' grey about the screen's middle row."""
        y = shot.shape[0] // 2
        return abs(float(shot[y, x]) - self.grey_of(description)) <= screen.TOLERANCE

    def side_by_side(self, p, left, right, seconds=60, check=True):
        """PA (or left) in the left pane, the other in the right: the middles of the two halves
        of the frame right of its bars. Without check, whether they show within the time."""
        width = self.display.root_pixels().shape[1]
        half = (width - screen.FRAME_BARS_WIDTH) // 2
        xs = (screen.FRAME_BARS_WIDTH + half // 2, screen.FRAME_BARS_WIDTH + half + half // 2)

        def shown():
            shot = self.screenshot()
            return self.pane_shows(shot, xs[0], left) and self.pane_shows(shot, xs[1], right)
        found = wait_for(shown, seconds)
        self.keep("laid-out-%s-%s" % (left, right))
        if not check:
            return found
        shot = self.screenshot()
        self.assertTrue(found, ([shot[shot.shape[0] // 2, x] for x in xs], self.grey_of(left), self.grey_of(right),
                                self.home.output(p)[-3000:]))
        return found


class OneScreenTest(WorkCase):
    def setUp(self):
        super().setUp()
        self.exported = os.path.join(self.home.root, "exported.xml")

    def new_protocol(self, p):
        """New, user part "PA", modality CR, "1 X 2", series descriptions "PA" left and "LAT"
        right."""
        self.click(*NEW)
        self.assertTrue(wait_for(lambda: self.is_colour(*PREVIEW_MIDDLE, EDIT_BOX), 60),
                        ("no new protocol", self.pixel(*PREVIEW_MIDDLE)))
        self.type_into(*NAME_SUFFIX, "PA")
        self.assertTrue(self.click_until(*MODALITY, 1, lambda: self.is_colour(*FIRST_MODALITY, LIST_HIGHLIGHT)),
                        "the modality list did not open")
        self.click(*FIRST_MODALITY)
        self.assertTrue(wait_for(lambda: not self.is_colour(*FIRST_MODALITY, LIST_HIGHLIGHT), 30))
        self.assertTrue(self.click_until(*IMAGE_SET_LAYOUT, 1, lambda: self.pixel(*ONE_BY_TWO_BLANK).min() > 235),
                        "the image-set layout list did not open")
        self.click(*ONE_BY_TWO)
        # Two boxes, the left one selected.
        self.assertTrue(wait_for(lambda: self.is_colour(*LEFT_BOX, EDIT_BOX) and not self.is_colour(*RIGHT_BOX, EDIT_BOX),
                                 30), (self.pixel(*LEFT_BOX), self.pixel(*RIGHT_BOX)))
        self.keep("editor-two-boxes")
        for box, other, description in ((LEFT_BOX, RIGHT_BOX, "PA"), (RIGHT_BOX, LEFT_BOX, "LAT")):
            self.click(*box)
            self.assertTrue(wait_for(lambda: self.is_colour(*box, EDIT_BOX) and not self.is_colour(*other, EDIT_BOX), 30))
            unchecked = self.pixel(*SERIES_DESC_CHECK)
            self.click(*SERIES_DESC_CHECK)
            self.assertTrue(wait_for(lambda: abs(self.pixel(*SERIES_DESC_CHECK).sum() - unchecked.sum()) > 150, 30),
                            ("the series description stayed unchecked", unchecked, self.pixel(*SERIES_DESC_CHECK)))
            self.type_into(*SERIES_DESC, description)
        self.keep("editor-conditions")

    def check_saved(self, path):
        self.assertEqual(subprocess.run(["xmllint", "--noout", path]).returncode, 0)
        self.assertEqual(xpath(path, "string(/hangprot/hangprot_xml_clob/Hanging_Protocol/*/Hanging_Protocol_Name)"),
                         "CR-1-PA")
        self.assertEqual(xpath(path, "string(/hangprot/modality_code)"), "CR")
        self.assertEqual(xpath(path, "string(/hangprot/user_type)"), "SINGLE_USER")
        sets = "/hangprot/hangprot_xml_clob/Hanging_Protocol/*/Image_Sets_Sequence/Item"
        self.assertEqual(xpath(path, f"count({sets})"), "2")
        for n, description in enumerate(("PA", "LAT"), start=1):
            selector = f"{sets}[{n}]/Image_Set_Selector_Sequence/Item[Selector_Attribute='(0008,103E)']"
            self.assertEqual(xpath(path, f"string({selector}/Selector_Attribute_Value)"), description)
        self.assertEqual(xpath(path, "count(//Toolbar)"), "1")
        self.assertEqual(xpath(path, "string(//Nominal_Screen_Definition_Sequence/Item/Virtual_Monitor_Layout)"),
                         "1 X 2")

    def save_and_apply(self, p):
        self.assertEqual(self.user_store(), [])
        self.click(*SAVE)
        saved = wait_for(lambda: self.user_store() or None, 60)
        self.assertTrue(saved, self.home.output(p)[-3000:])
        # CR studies keep the default layout: the program says so and offers the switch; No.
        self.assertTrue(self.display.answer("^Information$", p.pid, key="Escape"), "no offer of the CR switch")
        self.gone("^Information$", p)
        # View mode again once saved: the selected box greys.
        self.assertTrue(wait_for(lambda: not self.is_colour(*LEFT_BOX, EDIT_BOX) and
                                 not self.is_colour(*RIGHT_BOX, EDIT_BOX), 30))
        self.check_saved(saved[0])
        self.click(*APPLY)
        self.gone(EDITOR, p)
        self.side_by_side(p, "PA", "LAT")
        return saved[0]

    def round_trip(self, p, stored):
        """Export, Delete, Import: the imported protocol has the exported one's modules."""
        self.open_editor(p)
        # The shown protocol is the selected row: in view mode its box is grey.
        self.assertTrue(wait_for(lambda: self.is_colour(*LEFT_BOX, VIEW_BOX) or self.is_colour(*RIGHT_BOX, VIEW_BOX),
                                 60), (self.pixel(*LEFT_BOX), self.pixel(*RIGHT_BOX)))
        self.click(*EXPORT)
        self.window("^Save As$", p)
        self.assertTrue(self.display.choose_file("^Save As$", p.pid, self.exported), "the export's dialog stayed")
        self.assertTrue(wait_for(lambda: os.path.exists(self.exported) and
                                 subprocess.run(["xmllint", "--noout", self.exported],
                                                capture_output=True).returncode == 0, 30))
        self.assertEqual(xpath(self.exported, "name(/*)"), "Hanging_Protocol")
        self.click(*DELETE)
        self.assertTrue(self.display.answer("^Information$", p.pid), self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: not os.path.exists(stored), 30), self.user_store())
        self.click(*IMPORT)
        self.window("^Open$", p)
        self.assertTrue(self.display.choose_file("^Open$", p.pid, self.exported), "the import's dialog stayed")
        naming = self.window(IMPORT_DIALOG, p)
        x, y = self.origin(naming)
        self.click(x + IMPORT_CHECK[0], y + IMPORT_CHECK[1])
        imported = self.press_until_stored(p, IMPORT_DIALOG, (x + IMPORT_OK[0], y + IMPORT_OK[1]), 1)
        for module in MODULES:
            self.assertEqual(canonical(imported, f"/hangprot/hangprot_xml_clob/Hanging_Protocol/{module}"),
                             canonical(self.exported, f"/Hanging_Protocol/{module}"), module)
        self.keep("editor-imported")
        self.display.tool("xdotool", "key", "Escape")
        self.gone(EDITOR, p)

    def press_until_stored(self, p, dialog, button, count):
        """The dialog's button pressed until the dialog goes (the name check may still be under
        way at the first press) and the store holds count protocols; the newest one."""
        for attempt in range(1, 5):
            self.click(*button)
            if wait_for(lambda: not self.display.windows(dialog, p.pid, visible_only=True), 10 * attempt):
                break
        self.gone(dialog, p)
        self.assertTrue(wait_for(lambda: len(self.user_store()) == count, 30), self.user_store())
        return max(self.user_store(), key=os.path.getmtime)

    def save_screen(self, p):
        """The list's save entry: the save dialog, the user part "Side", its name checked, Save."""
        dialog = self.choose_from_list(p, 1, SAVE_DIALOG)
        self.keep("save-dialog")
        x, y = self.origin(dialog)
        self.type_into(x + SAVE_NAME[0], y + SAVE_NAME[1], "Side")
        self.click(x + SAVE_CHECK[0], y + SAVE_CHECK[1])
        saved = self.press_until_stored(p, SAVE_DIALOG, (x + SAVE_BUTTON[0], y + SAVE_BUTTON[1]), 2)
        clob = "/hangprot/hangprot_xml_clob/Hanging_Protocol"
        self.assertEqual(xpath(saved, f"string({clob}/*/Hanging_Protocol_Name)"), "CR-1-Side")
        size = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", self.display.tool("xdpyinfo").stdout)
        depth = re.search(r"depth of root window:\s+(\d+) planes", self.display.tool("xdpyinfo").stdout)
        screens = f"{clob}/Environment_Module_Attributes/Nominal_Screen_Definition_Sequence/Item"
        self.assertEqual(xpath(saved, f"count({screens})"), "1")
        self.assertEqual(xpath(saved, f"string({screens}/Number_Of_Horizontal_Pixels)"), size.group(1))
        self.assertEqual(xpath(saved, f"string({screens}/Number_Of_Vertical_Pixels)"), size.group(2))
        # A depth above 8 is stored as the grayscale minimum.
        self.assertEqual(xpath(saved, f"string({screens}/Screen_Minimum_Grayscale_Bit_Depth)"), depth.group(1))
        self.assertEqual(xpath(saved, f"string({screens}/Display_Environment_Spatial_Position)"), "(0.00,1.00),(1.00,0.00)")
        self.assertEqual(xpath(saved, f"string({screens}/Virtual_Monitor_Layout)"), "1 X 2")
        sets = f"{clob}/Display_Module_Attributes/Display_Sets_Sequence/Item"
        self.assertEqual(xpath(saved, f"count({sets})"), "2")
        for n, place in enumerate(("(0.00,1.00),(0.50,0.00)", "(0.50,1.00),(1.00,0.00)"), start=1):
            box = f"{sets}[{n}]/Image_Boxes_Sequence/Item"
            self.assertEqual(xpath(saved, f"string({box}/Display_Environment_Spatial_Position)"), place)
            self.assertEqual(xpath(saved, f"string({box}/Image_Box_Layout_Type)"), "TILED")
            self.assertEqual(xpath(saved, f"string({sets}[{n}]/Filter_Operations_Sequence/Item/Filter_By_Category)"),
                             "IMAGE_PLANE")

    def test_new_save_apply_export_delete_import_and_the_screen_saved_then_listed_at_the_next_start(self):
        for path in self.stored:
            self.assertEqual(subprocess.run(["xmllint", "--noout", path]).returncode, 0)
        before = images_sum(self.medium)
        p = self.start_and_open_first_row()
        self.assertTrue(self.wait_settled(60))
        self.open_editor(p)
        self.keep("editor-opened")
        self.new_protocol(p)
        stored = self.save_and_apply(p)
        self.round_trip(p, stored)
        self.save_screen(p)
        self.close(p)
        self.assertEqual(len(self.user_store()), 2)

        # The next start: the list names both, and the CR study takes its protocol.
        screen.write_profile(self.medium, CR_USES_PROTOCOLS)
        p = self.start_and_open_first_row()
        self.side_by_side(p, "PA", "LAT")
        items = self.open_protocol_list()
        texts = screen.squeezed(self.list_texts(items))
        self.display.tool("xdotool", "key", "Escape")
        self.assertIn("CR-1-PA", texts)
        self.assertIn("CR-1-SIDE", texts)
        # The saved screen chosen from the list (after the default and "CR-1-PA"): the save
        # dialog combines the series by default, so each of its two panes takes the whole study
        # from its first image.
        # On a loaded machine a choice made while the list was still opening may not count: it
        # is made again, as a user would, each wait longer than the one before.
        for attempt in (1, 2, 3):
            items = self.open_protocol_list()
            self.click(PROTOCOL_LIST[0], items[2])
            if self.side_by_side(p, "PA", "PA", 20 * attempt, check=attempt == 3):
                break
        self.close(p)
        self.assertEqual(images_sum(self.medium), before)


class TwoScreenTest(WorkCase):
    SCREENS = ("2560x1024x24",)

    @staticmethod
    def split(display):
        """The X screen split into two monitors of 1280 x 1024 side by side, as Qt lists them."""
        for n in (0, 1):
            done = display.tool("xrandr", "--setmonitor", "S%d" % n, "1280/338x1024/270+%d+0" % (n * 1280),
                                "screen" if n == 0 else "none")
            if done.returncode != 0:
                raise unittest.SkipTest("xrandr cannot split the screen: " + done.stderr)
        if not display.tool("xrandr", "--listmonitors").stdout.startswith("Monitors: 2"):
            raise unittest.SkipTest("the screen did not split")

    def start_on_the_first_monitor(self):
        """The program started, the study list put on the first monitor and the CR study opened
        from it; the list, which stays up beside the viewer on several monitors, closed."""
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(self.display.answer("^Configure Display$", p.pid), self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60))
        wait_for(self.study_rows_shown, 60)
        self.click(200, 110, "--repeat", "2", "--delay", "80")
        self.assertTrue(wait_for(lambda: self.display.windows("^Tessarin Pelidor - ", p.pid), 60),
                        self.home.output(p)[-3000:])
        self.assertTrue(self.click_until(*LIST_CLOSE, 1, lambda: not self.display.windows("^CD Publisher$", p.pid,
                                                                                            visible_only=True)))
        self.assertTrue(self.wait_settled(60))
        return p

    def previews(self, colours):
        """The previews' fills across the middle row of the previews, as (left, width) runs of
        the two colours given, left to right; None unless one run of each shows."""
        row = self.display.root_pixels()[PREVIEW_ROW].astype(int)
        found = []
        for colour in colours:
            runs = [r for r in runs_of(np.all(np.abs(row - colour) <= 3, axis=1)) if r[1] > 300]
            if len(runs) != 1:
                return None
            found.append(runs[0])
        return found

    def check_side_by_side(self, colours):
        found = wait_for(lambda: self.previews(colours), 60)
        self.assertIsNotNone(found, (colours, self.display.root_pixels()[PREVIEW_ROW, ::80]))
        (left, width), (right, other) = found
        # The second screen's preview starts right of the first, as wide, a frame's gap apart.
        self.assertLess(0, right - (left + width))
        self.assertLess(right - (left + width), 24)
        self.assertLessEqual(abs(width - other), 2)
        return found

    def test_the_editor_shows_one_preview_per_screen_side_by_side(self):
        p = self.start_on_the_first_monitor()
        editor = self.open_editor(p)
        self.assertEqual(self.origin(editor)[1], 0)
        # It covers the main frame's monitor, the first, not the whole desktop.
        width = int(re.search(r"Width: +(\d+)", self.display.tool("xwininfo", "-id", editor).stdout).group(1))
        self.assertLessEqual(self.origin(editor)[0] + width, 1280, (self.origin(editor), width))
        # View mode: the first screen's image set selected, both greyed.
        viewed = self.check_side_by_side((VIEW_BOX, UNSELECTED_VIEW_BOX))
        self.keep("two-screens-editor")
        # A new protocol spans both screens ("1-1"): the first screen's box selected.
        x = self.origin(editor)[0]
        self.click(x + NEW[0], NEW[1])
        made = self.check_side_by_side((EDIT_BOX, UNSELECTED_EDIT_BOX))
        self.keep("two-screens-new")
        self.assertEqual(made, viewed)
        self.display.tool("xdotool", "key", "Escape")
        self.gone(EDITOR, p)
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
