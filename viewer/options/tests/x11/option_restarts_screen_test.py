"""Options the user sets stay set over many starts in the same folders, under Xvfb on the CT study
made at test time. The first run gives the exam-close command K on "Hot keys", and on "Default
layout" gives CT the image-set layout "2 X 1" with 2 x 2 cells and ticks "Use hanging protocol",
then OK. Five more starts follow; after the third the medium's profile changes its message
duration, which the user never touched. Each start leaves the user's three choices in the saved
viewer_config.xml (xmllint) and K asks to close the exam; from the fourth start on the file
holds the profile's new duration. The last start opens the CT study in the user's layout
(screenshot probes against dcmj2pnm's renders). The same holds for a medium whose profile brings
no General at all (the start-up makes it), with the changed default in a group of its own.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import default_layout_page_screen_test as layout_page
import option_pages_screen_test as pages
import option_sheet_screen_test as sheet
import pelidor_screen_test as screen  # takes the program from the command line
from x11kit import wait_for

GENERAL = pages.GENERAL.replace("</GUI_Option>",
                                "<Message_Display_Duration>%s</Message_Display_Duration></GUI_Option>", 1)
DEFAULT_LAYOUT = 3
# On the default-layout page in edit mode, from the sheet's top left.
USE_HANGING_PROTOCOL = (688, 232)
CT = "//General/Layout_Setting/Default_Layout/Modality_sequence[@Name='CT']"
USERS_CHOICES = {
    "count(//General/ui_map/key_map[@module_id='SYSTEM' and @action_id='%d' and @key_code='%d'])"
    % (pages.CLOSE_EXAM_ACTION, pages.KEY_K): "1",
    "string(%s/Monitor_sequence[@Monitor_Count='1']/Monitor[@Index='0']/@Imageset_Layout_Name)" % CT: "2 X 1",
    "string(%s/@Cell_layout)" % CT: "2 X 2",
    "string(%s/@Use_Hangingprotocol)" % CT: "1",
}
DURATION = "string(//General/GUI_Option/Message_Display_Duration)"
# A medium without General: its only option, in a group of its own.
OWN_GROUP = "<View2D><Zoom>%s</Zoom></View2D>"
ZOOM = "string(//View2D/Zoom)"


class OptionRestartsTest(screen.ScreenCase):
    colour = sheet.OptionSheetTest.colour
    click = sheet.OptionSheetTest.click
    geometry = sheet.OptionSheetTest.geometry
    painted = sheet.OptionSheetTest.painted
    open_sheet = sheet.OptionSheetTest.open_sheet
    button_drawn = sheet.OptionSheetTest.button_drawn
    saved = sheet.OptionSheetTest.saved
    tree_rows = pages.OptionPagesTest.tree_rows
    choose_page = pages.OptionPagesTest.choose_page
    give_close_exam_k = pages.OptionPagesTest.give_close_exam_k
    pane_key = pages.OptionPagesTest.pane_key
    close_asks = pages.OptionPagesTest.close_asks
    choose = layout_page.DefaultLayoutPageTest.choose
    cell_areas = layout_page.DefaultLayoutPageTest.cell_areas
    wrong_cells = layout_page.DefaultLayoutPageTest.wrong_cells

    def set_the_ct_layout(self, p, x, y):
        """CT edited on the default-layout page: its top right image set selected, "2 X 1", the
        2 x 2 cells and the hanging-protocol box."""
        self.choose_page(x, y, DEFAULT_LAYOUT, "default-layout")
        self.click(x + layout_page.LIST_CT[0], y + layout_page.LIST_CT[1])
        self.click(x + layout_page.EDIT[0], y + layout_page.EDIT[1])
        probe = (x + layout_page.PREVIEW_TOP_RIGHT[0], y + layout_page.PREVIEW_TOP_RIGHT[1])
        self.assertTrue(wait_for(lambda: self.colour()[probe[1], probe[0]].sum() > 60, 60),
                        "the CT's preview did not show its unselected box")
        self.click(*probe)
        self.assertTrue(wait_for(lambda: self.colour()[probe[1], probe[0]].sum() < 10, 60),
                        "the preview's box was not selected")
        self.choose(x, y, layout_page.IMAGE_SET_LAYOUT, 7)
        self.choose(x, y, layout_page.CELL_LAYOUT, 1)
        box = (slice(y + USE_HANGING_PROTOCOL[1] - 5, y + USE_HANGING_PROTOCOL[1] + 5),
               slice(x + USE_HANGING_PROTOCOL[0] - 5, x + USE_HANGING_PROTOCOL[0] + 5))
        unticked = self.painted(box)
        self.click(x + USE_HANGING_PROTOCOL[0], y + USE_HANGING_PROTOCOL[1])
        self.assertTrue(wait_for(lambda: not np.array_equal(self.colour()[box], unticked), 60), "the box stayed")
        self.keep("restarts-ct-layout")

    def check_saved(self, start, default_xpath, default):
        for xpath, answer in USERS_CHOICES.items():
            self.assertEqual(self.saved(xpath), answer, "start %d: %s" % (start, xpath))
        self.assertEqual(self.saved(default_xpath), default, "start %d" % start)

    def test_the_users_options_outlast_five_restarts_and_new_defaults_reach_the_rest(self):
        self.restarts(GENERAL, DURATION, ("1 sec", "3 sec"))

    def test_the_same_on_a_medium_without_general_options(self):
        self.restarts(OWN_GROUP, ZOOM, ("1", "2"))

    def restarts(self, config, default_xpath, defaults):
        """The run above on a medium whose profile is `config` with its default filled in, the
        second of `defaults` from the fifth start on."""
        for name in ("xmllint", "xdotool"):
            if not screen.shutil.which(name):
                self.skipTest(name + " missing")
        screen.write_profile(self.medium, general=config % defaults[0])
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = self.open_sheet(p)
        self.give_close_exam_k(p, x, y)
        self.set_the_ct_layout(p, x, y)
        self.click(*self.ok)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        self.check_saved(1, default_xpath, defaults[0])
        self.close(p)
        for start in range(2, 7):
            if start == 5:
                screen.write_profile(self.medium, general=config % defaults[1])
            p = self.open_study()
            self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
            self.check_saved(start, default_xpath, defaults[0] if start < 5 else defaults[1])
            self.keep("restarts-start-%d" % start)
            self.assertEqual(self.wrong_cells(), [], "start %d\n%s" % (start, self.home.output(p)[-3000:]))
            pane = self.cell_areas(self.screenshot(False))[0]
            self.close_asks(p, pane, "k")
            self.close(p)
            self.check_saved(start, default_xpath, defaults[0] if start < 5 else defaults[1])


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: option_restarts_screen_test.py <Pelidor>")
    unittest.main()
