"""Shortcut keys on screen: the CT study made at test time opened from the study list, a click in
the first pane, then keys page its images by the 2D view's default keys or by the bindings of the
medium's viewer settings. Screenshot probes are compared with dcmj2pnm's renders as in the main
road's tests. Also: the trace of a key nobody binds, which the study list keeps to itself."""
import os
import re
import sys
import unittest

import pelidor_screen_test as screens
from pelidor_screen_test import ScreenCase
from x11kit import wait_for

LAST = screens.SERIES_COUNTS[0]
KEY_TRACE = re.compile(r"CVSysHotKeyActionProcessor::KeyDown Start : nChar\((\d+)\)")


def user_key_map(bindings):
    """A General section of the viewer settings that holds only the user key map."""
    maps = "".join('<key_map module_id="%s" key_code="%d" action_id="%d"/>' % b for b in bindings)
    return "<General><ui_map>%s</ui_map></General>" % maps


class KeysTest(ScreenCase):
    def setUp(self):
        super().setUp()
        # The default keys, and no texts over the images the probes look at.
        screens.write_profile(self.medium)

    def press(self, pane, key, number):
        self.display.tool("xdotool", "key", key)
        shown = self.wait_for_image(pane, 1, number)
        self.screenshot_file("after-%s-%d" % (key, number))
        return shown

    def screenshot_file(self, name):
        keep = os.environ.get("PELIDOR_KEEP_SHOTS")
        if keep:
            self.display.tool("import", "-window", "root", os.path.join(keep, name + ".png"))

    def test_arrow_and_page_keys_page_the_series(self):
        p, pane = self.opened_pane()
        for key, number in (("Down", 2), ("Down", 3), ("Up", 2), ("Next", 3), ("Next", 4), ("Prior", 3),
                            ("End", LAST), ("Home", 1)):
            self.assertIsNotNone(self.press(pane, key, number), "%s: image %d\n%s" % (
                key, number, self.home.output(p)[-2000:]))
        self.close(p)

    def test_the_mediums_key_map_rebinds_the_2d_actions(self):
        screens.write_profile(self.medium, general=user_key_map([("2D", 74, 40000), ("2D", 0, 40019)]))
        p, pane = self.opened_pane()
        self.assertIsNotNone(self.press(pane, "j", 2), "J pages on\n" + self.home.output(p)[-2000:])
        # Down lost its action to J and End was unbound: the pane stays on image 2.
        for key in ("Down", "End"):
            self.display.tool("xdotool", "key", key)
            self.assertIsNone(self.wait_for_image(pane, 1, 3, seconds=2), key)
            self.assertIsNone(self.wait_for_image(pane, 1, LAST, seconds=1), key)
        self.assertIsNotNone(self.wait_for_image(pane, 1, 2), "still image 2")
        self.close(p)

    def test_bad_bindings_leave_the_defaults_and_the_program_closes(self):
        bad = user_key_map([("2D", 4294967296, 40000), ("2D", -40, 40002), ("Nobody", 40, 1)])
        bad = bad.replace("<ui_map>", "<ui_map><key_map/><key_map>text</key_map>"
                          + '<key_map module_id="2D" key_code="0x28" action_id="40018"/>' * 500)
        screens.write_profile(self.medium, general=bad)
        p, pane = self.opened_pane()
        # Unreadable codes read as no key: Down and Up lost their keys, End keeps its own.
        self.display.tool("xdotool", "key", "Down")
        self.assertIsNone(self.wait_for_image(pane, 1, 2, seconds=2), "Down still pages")
        self.assertIsNotNone(self.press(pane, "End", LAST), self.home.output(p)[-2000:])
        self.close(p)

    def test_an_unbound_key_reaches_the_processor_unless_a_dialog_has_it(self):
        p = self.home.start(screens.PROGRAM, self.medium)
        lists = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60)
        self.assertTrue(lists, self.home.output(p))
        # The study list is a dialog: its keys stay its own.
        self.display.tool("xdotool", "windowfocus", "--sync", lists[0])
        self.display.tool("xdotool", "key", "q")
        wait_for(self.study_rows_shown, 60)
        self.open_row(p, 110)
        pane = self.first_pane_settled(p)
        self.display.tool("xdotool", "mousemove", str(pane[0] + 40), str(pane[1] + 40), "click", "1")
        self.display.tool("xdotool", "key", "q")
        self.assertTrue(wait_for(lambda: KEY_TRACE.findall(self.home.output(p)), 60), self.home.output(p)[-2000:])
        # One trace, of the pane's key: the list's key never reached the viewer.
        self.assertEqual(KEY_TRACE.findall(self.home.output(p)), ["81"])
        self.close(p)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: pelidor_keys_test.py <Pelidor>")
    unittest.main()
