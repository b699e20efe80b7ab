"""A display set dragged in the hanging-protocol editor's monitor preview, on screen, on the
protocol work test's medium (made at test time): New, modality CR, display-set layout "2 X 2";
a press on the first display set and a move towards the one right of it shows the box's view type as a picture
of its own at the pointer (black text on white, its top left corner at the pointer), which
follows the pointer and goes with the drop. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import sys
import unittest

import numpy as np

import protocol_work_screen_test as work
from x11kit import wait_for

# Step 3's display-set layout box on a 1280 x 1024 screen, its list's second entry once open (and
# a point of its white right of the text),
# and in the preview the first display set ("2D") and the one right of it ("Empty") of "2 X 2".
DISPLAY_SET_LAYOUT, SECOND_LAYOUT, SECOND_LAYOUT_BLANK = (695, 709), (648, 751), (740, 751)
SOURCE, TARGET = (745, 340), (953, 340)


class ProtocolDragTest(work.OneScreenTest):
    def test_new_save_apply_export_delete_import_and_the_screen_saved_then_listed_at_the_next_start(self):
        raise unittest.SkipTest("the protocol work's own test")

    def two_boxes(self):
        self.click(*work.NEW)
        self.assertTrue(wait_for(lambda: self.is_colour(*work.PREVIEW_MIDDLE, work.EDIT_BOX), 60), "no new protocol")
        self.assertTrue(self.click_until(*work.MODALITY, 1, lambda: self.is_colour(*work.FIRST_MODALITY, work.LIST_HIGHLIGHT)),
                        "the modality list did not open")
        self.click(*work.FIRST_MODALITY)
        self.assertTrue(wait_for(lambda: not self.is_colour(*work.FIRST_MODALITY, work.LIST_HIGHLIGHT), 30))
        # Step 3's display-set layout: its list's second entry, "2 X 2", chosen in the list.
        self.assertTrue(self.click_until(*DISPLAY_SET_LAYOUT, 1, lambda: self.pixel(*SECOND_LAYOUT_BLANK).min() > 235),
                        "the display-set layout list did not open")
        self.click(*SECOND_LAYOUT)
        ready = wait_for(lambda: self.is_colour(*SOURCE, work.EDIT_BOX) and not self.is_colour(*TARGET, work.EDIT_BOX) and
                         self.pixel(*SECOND_LAYOUT_BLANK).min() <= 235, 30)
        self.keep("protocol-drag-boxes")
        self.assertTrue(ready, (self.pixel(*SOURCE), self.pixel(*TARGET)))

    def picture_at(self, x, y):
        """The drag picture right of and below the pointer: mostly white with dark text."""
        area = self.display.root_pixels()[y + 1:y + 12, x + 1:x + 14].astype(int).min(axis=2)
        return (area > 235).mean() > 0.3 and (area < 80).any()

    def move(self, x, y):
        self.display.tool("xdotool", "mousemove", str(x), str(y))

    def test_a_dragged_display_set_shows_its_view_type_at_the_pointer(self):
        p = self.start_and_open_first_row()
        self.assertTrue(self.wait_settled(60))
        self.open_editor(p)
        self.two_boxes()
        self.keep("protocol-drag-boxes")
        (lx, ly), (rx, ry) = SOURCE, TARGET
        self.assertFalse(self.picture_at(lx + 30, ly), "white text on the box before any drag")
        self.move(lx, ly)
        self.display.tool("xdotool", "mousedown", "1")
        for step in range(1, 4):
            self.move(lx + 10 * step, ly)
        shown = wait_for(lambda: self.picture_at(lx + 30, ly), 30)
        self.keep("protocol-drag-picture")
        self.assertTrue(shown, "no drag picture at the pointer")
        self.move(lx + 60, ly + 20)
        self.assertTrue(wait_for(lambda: self.picture_at(lx + 60, ly + 20), 30), "the picture did not follow")
        self.assertTrue(wait_for(lambda: not self.picture_at(lx + 30, ly), 30), "the picture stayed behind")
        self.move(rx, ry)
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: not self.picture_at(rx, ry), 30), "the picture stayed after the drop")
        self.keep("protocol-drag-dropped")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
