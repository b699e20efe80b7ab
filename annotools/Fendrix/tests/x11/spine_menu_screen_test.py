"""The spine label's menu on screen, on the spine test's medium (a sagittal MR study and a lateral
CR study, made at test time): two labels placed on the MR series with the "Spine Labels" tool.
"Show Dialog" hides the Spine Label panel and shows it again (the second menu opened where the
first was, the pointer not moved); "Delete" removes the label under
the menu and leaves the other; a label placed on the CR study goes with "Delete all in this
study", while the MR study's label is still there when the MR study is opened again; "Delete
all" on it removes it, and the CR study's label placed again before is gone too. One program
start. Skips when Xvfb, xdotool, imagemagick, xmllint or DCMTK are missing."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import spine_medium  # noqa: E402
import spine_screen_test as spine  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The menu's entries counted by Down presses: separators are skipped.
SHOW_DIALOG, DELETE, DELETE_STUDY, DELETE_ALL = 1, 2, 3, 4
# The panel's "C3" button.
PANEL_C3 = (189, 93)


class SpineMenuScreenTest(spine.SpineScreenTest):
    def test_spine_labels_cobb_and_pelvic_incidence_drawn(self):
        raise unittest.SkipTest("the spine tools' own test")

    def panel_shown(self, p):
        return bool(self.display.windows("^Spine Label$", p.pid, visible_only=True))

    def menu(self, p, at, entry, still=False):
        """The label's menu at `at`, its `entry` chosen by the keys, as a user picks it; `still`:
        right clicked again where the last menu opened, the pointer not moved since."""
        if not still:
            self.move((at[0] + 1, at[1]))
            self.move(at)
        # A right click lost while the frame takes the focus back from the panel is given again.
        self.assertTrue(self.click_until(at[0], at[1], 3, lambda: self.light_face(self.screen_frame(False), *at)),
                        "no menu at the label")
        # The menu is drawn a moment before it takes the keyboard with the pointer.
        self.assertTrue(wait_for(lambda: not self.display.pointer_free(), 30), "the menu took no input")
        self.keep_shot("spine-menu-open-%d" % entry)
        self.display.tool("xdotool", "key", *(["Down"] * entry + ["Return"]))
        freed = wait_for(self.display.pointer_free, 30)
        self.keep_shot("spine-menu-after-%d" % entry)
        self.assertTrue(freed, "the menu kept the pointer")

    def place(self, at, away):
        self.move((at[0] + 1, at[1]))
        self.click(at)
        self.move(away)
        self.assertTrue(wait_for(lambda: self.centred_at(at), 60), "no label at %s" % (at,))

    def gone(self, at):
        return wait_for(lambda: self.label_box(at) is None, 60)

    def open_mr(self, p):
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.screen_grey[400, 730] > 200), self.home.output(p)[-3000:])
        self.open_row(p, 110, 10)

    def mr_rect(self, p):
        panes = self.standing_panes()
        rect = screen.fitted(panes[0], spine_medium.ct_medium.MR_SIZE)
        self.assertTrue(self.mr_shown(rect, 1), "%s\n%s" % (panes[0], self.home.output(p)[-3000:]))
        return panes[0], rect

    def test_menu_shows_the_panel_and_deletes_labels(self):
        p = self.start_and_open_first_row()
        pane, rect = self.mr_rect(p)
        self.choose_more_tool(spine.SPINE_LABELS_BUTTON, p)
        self.assertTrue(wait_for(lambda: self.panel_shown(p), 60), "no Spine Label panel\n" + self.home.output(p)[-3000:])
        upper = (int(rect[0] + 0.5 * rect[2]), int(rect[1] + 0.2 * rect[3]))
        lower = (int(rect[0] + 0.5 * rect[2]), int(rect[1] + 0.8 * rect[3]))
        away = (pane[0] + pane[2] // 2, pane[1] + int(0.5 * pane[3]))
        self.place(upper, away)
        # The second label picked on the panel, which opens at the monitor's corner.
        self.click(PANEL_C3)
        self.place(lower, away)
        self.assertTrue(self.centred_at(upper), "the second label moved the first")
        self.keep_shot("spine-menu-two")

        self.menu(p, upper, SHOW_DIALOG)
        self.assertTrue(wait_for(lambda: not self.panel_shown(p), 60), "Show Dialog left the panel shown")
        self.menu(p, upper, SHOW_DIALOG, still=True)
        self.assertTrue(wait_for(lambda: self.panel_shown(p), 60), "Show Dialog did not show the panel")

        self.menu(p, upper, DELETE)
        self.move(away)
        self.assertTrue(self.gone(upper), "Delete left the label")
        self.assertTrue(self.centred_at(lower), "Delete took the other label too")
        self.keep_shot("spine-menu-deleted")

        # The CR study: its label goes with "Delete all in this study"; one is placed again.
        self.open_second_row_again(p)
        picture = self.picture_in(spine.PANE)
        self.assertIsNotNone(picture, self.home.output(p)[-3000:])
        cr = (picture[0] + picture[2] // 2, picture[1] + picture[3] // 4)
        cr_away = (picture[0] + picture[2] // 2, picture[1] + picture[3] // 2)
        self.choose_more_tool(spine.SPINE_LABELS_BUTTON, p)
        self.place(cr, cr_away)
        self.menu(p, cr, DELETE_STUDY)
        self.move(cr_away)
        self.assertTrue(self.gone(cr), "Delete all in this study left the label")
        self.place(cr, cr_away)

        # Back on the MR study its label stayed; "Delete all" takes it and the CR one.
        self.open_mr(p)
        self.mr_rect(p)
        self.choose_more_tool(spine.SPINE_LABELS_BUTTON, p)
        self.move(away)
        self.assertTrue(wait_for(lambda: self.centred_at(lower), 60), "the other study's deletion took this label")
        self.menu(p, lower, DELETE_ALL)
        self.move(away)
        self.assertTrue(self.gone(lower), "Delete all left the label")
        self.open_second_row_again(p)
        self.assertIsNotNone(self.picture_in(spine.PANE))
        self.move(cr_away)
        self.assertTrue(self.gone(cr), "Delete all left the other study's label")
        self.keep_shot("spine-menu-all-gone")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
