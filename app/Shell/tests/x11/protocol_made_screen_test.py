"""A hanging protocol made in the editor lays out the next CT study opened, under Xvfb on a CT
study of four series made at test time whose medium holds no protocol and whose profile keeps
CT to the default layout (hanging protocols off). In the editor the filter User is chosen and New
made: its modality list offers the default layout's modalities, none of which a stored protocol
names, and CT is taken. The image-set layout "2 X 2" (the captions of step 1's related modality,
step 2's image-set layout and step 4's display-set type, and step 4's 2D panel's windowing box
read whole by tesseract), the series numbers 4, 3, 2 and 1
for the four image sets (the numbers the files hold, read by dcmdump), Save: the program says
that CT studies do not use hanging protocols and offers the switch, Yes. The user's store holds
the protocol with the four series numbers and the saved options CT's switch on (xmllint). After a
restart the CT study opens in the protocol: each of the four panes shows the first image of the
series its image set names (probes against dcmj2pnm's renders).
SavedLayoutTest: the screen a stored protocol lays out, series 2 and 1 side by side, saved with
"Save layout as hanging protocol..." by series number keeps each image set's series.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at. Arguments after the program: the test
classes to run (all by default)."""
import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
import protocol_order_screen_test as order
import protocol_screen_test
import protocol_work_screen_test as work
from protocol_editor_screen_test import EditorCase
from protocol_screen_test import CT_KEEPS_DEFAULT, ProtocolCase
from x11kit import wait_for

# The editor on a 1280 x 1024 screen: step 1's modality box, step 2's image-set layout box and
# its "2 X 2" entry, the preview's four boxes once laid out so (off their labels), step 3's
# series-number box and its edit.
MODALITY = (567, 84)
# The image-set layout box stands after its caption, which is as wide as its text; its list
# drops under it.
IMAGE_SET_LAYOUT = (688, 611)
TWO_BY_TWO = (IMAGE_SET_LAYOUT[0] - 22, 654)
BOXES = ((747, 320), (952, 320), (747, 483), (952, 483))
SERIES_NUMBER_CHECK, SERIES_NUMBER = (456, 884), (510, 913)
# Step 4's caption of the display-set type, and the first box of its 2D panel (the windowing's,
# below the layout's and the magnification's) with the text it shows: where a closed list box
# stood as tall as its dropped list, it lay over the labels and boxes below it.
# Captions that were cut where their labels were a column wide: step 1's related modality (the
# row's lists after it) and step 2's image-set layout.
EDITOR_TEXTS = (((955, 689, 100, 24), "Display set type"), ((868, 802, 92, 22), "Default"),
                ((690, 131, 72, 24), "Modality"), ((530, 599, 120, 24), "Image set Layout"))
# Texts that were cut in lists and boxes a column wide: step 3's Same specialty, step 2's toolbar
# preset and step 4's filter strength (read letters and digits alone: the underscore reads as
# a blank or nothing).
WHOLE_TEXTS = (((464, 756, 84, 24), "Same specialty"), ((925, 629, 90, 24), "Simple_Default"),
               ((957, 849, 127, 24), "Apply Presentation State"))
# The inside of step 1's name box, after the modality's prefix box.
NAME_TEXT = (616, 46, 70, 18)
# The series each image set shows, in the preview's reading order: none where the default
# layout would put it.
SERIES = (4, 3, 2, 1)
EDIT_BOX = (0, 0, 0)
# Inside the save dialog of "Save layout as hanging protocol...", from its top left corner: the
# image set's "Series number" box and the next image set's button.
SAVE_SERIES_NUMBER, SAVE_NEXT = (30, 404), (540, 247)


class MadeProtocolTest(EditorCase):
    COUNTS = (2, 2, 2, 2)
    click = order.ProtocolOrderTest.click
    selected_row = order.ProtocolOrderTest.selected_row
    shown_windows = order.ProtocolOrderTest.shown_windows
    choose_filter = order.ProtocolOrderTest.choose_filter
    answer_questions = order.ProtocolOrderTest.answer_questions

    @classmethod
    def setUpClass(cls):
        for name in ("xmllint", "dcmdump", "tesseract", "convert"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        super(EditorCase, cls).setUpClass()
        screen.write_profile(cls.medium, CT_KEEPS_DEFAULT)

    def pixel(self, x, y):
        return self.colour()[y, x]

    def series_number(self, path):
        out = subprocess.run(["dcmdump", "+P", "0020,0011", path], capture_output=True, text=True, check=True).stdout
        return int(out.split("[", 1)[1].split("]", 1)[0])

    def saved(self, path, expression):
        return subprocess.run(["xmllint", "--xpath", expression, path], capture_output=True, text=True).stdout.strip()

    def choose_ct(self):
        """Step 1's modality list, dropped, shows an entry for each of the default layout's rules
        (no stored protocol names one); CT, the second in their order, clicked."""
        before = [t.window for t in self.display.top_levels()]
        self.click(*MODALITY)
        dropped = wait_for(lambda: [r for r in self.display.windows_come_up(before) if r[3] - r[1] > 20], 30)
        self.assertTrue(dropped, "the modality list did not drop")
        self.keep("made-modalities")
        left, top, right, bottom = dropped[0]
        # The list's entries of the box's height (17 pixels) each, or a scroll bar over them.
        shown = self.colour()[top:bottom, left:right]
        self.assertTrue(bottom - top > 17 * 6 or np.any(np.abs(shown[:, -8] - shown[:, 2]).sum(axis=1) > 60),
                        "the list shows %d pixels of entries" % (bottom - top))
        self.click(left + 30, top + 2 + 17 * 3 // 2)
        self.assertTrue(wait_for(lambda: not self.display.windows_come_up(before), 30), "the list stayed")

    def read_text(self, area):
        """What tesseract reads in an area of the screen: the pixels away from its commonest
        colour black on white, enlarged three times."""
        x, y, w, h = area
        pixels = self.colour()[y:y + h, x:x + w].astype(int)
        ground = np.median(pixels.reshape(-1, 3), axis=0)
        ink = np.abs(pixels - ground).max(axis=2) > 40
        crop = os.path.join(self.home.root, "text.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (w, h))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "text.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "300%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return " ".join(out.stdout.split())

    def make_the_protocol(self, p):
        self.click(*order.NEW)
        self.assertTrue(wait_for(lambda: np.array_equal(self.pixel(*BOXES[0]), EDIT_BOX), 60), "no new protocol")
        self.choose_ct()
        self.click(*order.NAME)
        self.display.tool("xdotool", "key", "ctrl+a", "BackSpace")
        self.display.tool("xdotool", "type", "--delay", "30", "quad")
        self.assertTrue(wait_for(lambda: self.read_text(NAME_TEXT) == "quad", 30),
                        "the name box reads %r" % self.read_text(NAME_TEXT))
        self.assertTrue(self.click_until(*IMAGE_SET_LAYOUT, 1, lambda: self.pixel(*TWO_BY_TWO).min() > 200 or
                                         tuple(self.pixel(*TWO_BY_TWO)) != tuple(self.pixel(*IMAGE_SET_LAYOUT))),
                        "the image-set layout list did not open")
        self.click(*TWO_BY_TWO)
        # Four boxes, the first selected.
        self.assertTrue(wait_for(lambda: np.array_equal(self.pixel(*BOXES[0]), EDIT_BOX) and
                                 not np.array_equal(self.pixel(*BOXES[3]), EDIT_BOX), 30), "no 2 x 2 boxes")
        self.keep("made-two-by-two")
        # Step 4 of the chosen box reads whole: its caption and the 2D panel's boxes in place;
        # and the captions of steps 1 and 2.
        for area, text in EDITOR_TEXTS:
            self.assertTrue(wait_for(lambda: self.read_text(area) == text, 30),
                            "the editor reads %r, not %r" % (self.read_text(area), text))
        def letters(text):
            return re.sub(r"[^a-z0-9]", "", text.lower())
        for area, text in WHOLE_TEXTS:
            self.assertTrue(wait_for(lambda: letters(self.read_text(area)) == letters(text), 30),
                            "the editor reads %r, not %r" % (self.read_text(area), text))
        for box, series in zip(BOXES, SERIES):
            self.click(*box)
            self.assertTrue(wait_for(lambda: np.array_equal(self.pixel(*box), EDIT_BOX), 30), "box %s" % (box,))
            self.wait_settled(30)
            unchecked = self.pixel(*SERIES_NUMBER_CHECK).copy()
            self.click(*SERIES_NUMBER_CHECK)
            self.assertTrue(wait_for(lambda: np.abs(self.pixel(*SERIES_NUMBER_CHECK) - unchecked).sum() > 150, 30),
                            "the series number stayed unchecked")
            self.click(*SERIES_NUMBER)
            self.display.tool("xdotool", "key", "ctrl+a", "BackSpace")
            self.display.tool("xdotool", "type", "--delay", "30", str(series))
            self.keep("made-set-%d" % series)

    def test_a_protocol_made_in_the_editor_lays_out_the_study_after_a_restart(self):
        for number in range(1, len(self.COUNTS) + 1):
            self.assertEqual(self.series_number(self.files[number][0]), number)
        p = self.start_and_open_first_row()
        self.open_editor(p)
        self.wait_settled(30)
        self.choose_filter(order.LEVEL_FILTER, order.USER_ENTRY)
        self.make_the_protocol(p)
        self.click(*order.SAVE)
        # CT studies keep the default layout: the program says so and offers the switch.
        self.assertTrue(self.display.answer("^Information$", p.pid), "no offer of CT's switch")
        store = os.path.join(self.home.root, "config", "pelidor", "HangingProtocol")
        made = wait_for(lambda: glob.glob(os.path.join(store, "*.xml")), 30)
        self.assertTrue(made, self.home.output(p)[-3000:])
        sets = "/hangprot/hangprot_xml_clob/Hanging_Protocol/*/Image_Sets_Sequence/Item"
        self.assertEqual(self.saved(made[0], "count(%s)" % sets), "4")
        numbers = [self.saved(made[0], "string(%s[%d]/Image_Set_Selector_Sequence/Item[Selector_Attribute="
                                       "'(0020,0011)']/Selector_Attribute_Value)" % (sets, n)) for n in range(1, 5)]
        self.assertEqual(numbers, [str(s) for s in SERIES])
        config = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        rule = "//General/Layout_Setting/Default_Layout/Modality_sequence[@Name='CT']"
        self.assertTrue(wait_for(lambda: self.saved(config, "string(%s/@Use_Hangingprotocol)" % rule) == "1", 30))
        self.click(*order.CLOSE)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Hanging protocol configuration$", p.pid,
                                                                   visible_only=True), 60))
        self.close(p)
        # The next start lays the CT study out in the protocol.
        p = self.start_and_open_first_row()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        self.keep("made-applied")
        panes = self.standing_panes()
        for pane, series in zip(panes, SERIES):
            self.assertIsNotNone(self.wait_for_image(pane, series, 1), "pane %s: series %d\n%s"
                                 % (pane, series, self.home.output(p)[-3000:]))
        self.close(p)


class SavedLayoutTest(ProtocolCase):
    """The screen of a stored protocol showing series 2 and 1 side by side saved with "Save layout
    as hanging protocol...", each image set by its series number: the saved protocol names
    series 2 and 1 (xmllint), and at the next start, the stored protocol gone, it lays the study
    out as the screen was."""
    KEY = 43
    NAME = "CT swapped"
    for name in ("open_protocol_list", "choose_from_list", "origin", "click", "type_into", "window", "gone",
                 "press_until_stored", "user_store", "close_what_the_toolbox_opened", "list_texts", "pixel"):
        locals()[name] = getattr(work.OneScreenTest, name)

    def test_the_saved_layout_keeps_the_series_of_each_image_set(self):
        p = self.start_and_open_first_row()
        self.side_by_side(p)
        dialog = self.choose_from_list(p, 1, work.SAVE_DIALOG)
        x, y = self.origin(dialog)
        self.type_into(x + work.SAVE_NAME[0], y + work.SAVE_NAME[1], "Swap")
        self.click(x + work.SAVE_CHECK[0], y + work.SAVE_CHECK[1])
        for _ in protocol_screen_test.SERIES:
            self.click(x + SAVE_SERIES_NUMBER[0], y + SAVE_SERIES_NUMBER[1])
            self.keep("saved-layout-set")
            self.click(x + SAVE_NEXT[0], y + SAVE_NEXT[1])
        saved = self.press_until_stored(p, work.SAVE_DIALOG, (x + work.SAVE_BUTTON[0], y + work.SAVE_BUTTON[1]), 1)
        sets = "/hangprot/hangprot_xml_clob/Hanging_Protocol/*/Image_Sets_Sequence/Item"
        numbers = [subprocess.run(["xmllint", "--xpath", "string(%s[%d]/Image_Set_Selector_Sequence/Item["
                                   "Selector_Attribute='(0020,0011)']/Selector_Attribute_Value)" % (sets, n), saved],
                                  capture_output=True, text=True).stdout.strip() for n in (1, 2)]
        self.assertEqual(numbers, [str(s) for s in protocol_screen_test.SERIES])
        self.close(p)
        # The next start, the medium's protocol gone: the saved one lays the study out, each pane
        # with the series its image set names, not the first series in both.
        os.remove(self.stored)
        p = self.start_and_open_first_row()
        self.side_by_side(p)
        self.keep("saved-layout-applied")
        self.close(p)

    def setUp(self):
        super().setUp()
        self.stored = os.path.join(self.medium, "HangingProtocol", f"{self.NAME}({self.KEY}).xml")

    def tearDown(self):
        # The test takes the medium's protocol away itself.
        if not os.path.exists(self.stored):
            with open(self.stored, "w"):
                pass
        super().tearDown()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
