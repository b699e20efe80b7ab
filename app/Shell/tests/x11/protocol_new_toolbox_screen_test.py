"""New in the hanging-protocol editor lays the frame's toolbox out from the default toolbar preset
again, on screen: the CT study made at test time opens in the medium's stored protocol, whose
toolbar names a preset of one group of two buttons ("Small") where the settings' default preset
("Full") has three groups; the toolbox shows the small preset. The editor opened from the
toolbox's protocol list, the user's group chosen, New, then Close without saving: the frame's
toolbox shows the default preset's groups, read from the toolbox column of screenshots (where its
last row of buttons ends). PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import sys
import time
import unittest

import numpy as np

import pelidor_screen_test as screen
import protocol_order_screen_test as order
import protocol_screen_test
import protocol_store
import protocol_work_screen_test as work
from x11kit import wait_for

PRESETS = """<Toolbar_Preset be_updated="1">
<Simple_Toolbar Simple_Default="Full">
<Toolbox_Sequence Name="Full">
<Toolbox Index="0" Caption="View"><Item ID="29001" Module_Name="libplimsor.so"/>
<Item ID="29002" Module_Name="libplimsor.so"/></Toolbox>
<Toolbox Index="1" Caption="Marks"><Item ID="29011" Module_Name="libplimsor.so"/>
<Item ID="29012" Module_Name="libplimsor.so"/><Item ID="29013" Module_Name="libplimsor.so"/></Toolbox>
<Toolbox Index="2" Caption="More"><Item ID="29014" Module_Name="libplimsor.so"/>
<Item ID="29015" Module_Name="libplimsor.so"/><Item ID="29016" Module_Name="libplimsor.so"/></Toolbox>
</Toolbox_Sequence>
<Toolbox_Sequence Name="Small">
<Toolbox Index="0" Caption="View"><Item ID="29001" Module_Name="libplimsor.so"/>
<Item ID="29002" Module_Name="libplimsor.so"/></Toolbox>
</Toolbox_Sequence></Simple_Toolbar></Toolbar_Preset>"""
TOOLBAR = """<Toolbar Simple="Small" Advanced=""><Tool_Configurations><General_Information><Monitor_Sequence>
<Monitor Index="0" Toolbar_Position="0" Toolbar_Type="1" Toolbar_Visible="5" Thumbnail_Position="0"
 Thumbnail_VISIBLE="5" Thumbnail_Mode="0"/></Monitor_Sequence></General_Information></Tool_Configurations></Toolbar>"""


# The toolbox on the left of the 1280 x 1024 screen: its groups start below its lists and the
# "Close exam" box; the part above "More tools" stays empty with either preset.
TOOLBOX_COLUMNS = slice(5, 90)
GROUPS_TOP = 175
EMPTY = (50, 860)
# Where each preset's groups end: one group of one row of two buttons, or three groups of one,
# two and two rows.
PRESET_BOTTOMS = {"Small": (195, 260), "Full": (360, 480)}


class NewProtocolToolboxTest(protocol_screen_test.ProtocolCase):
    KEY = 47
    NAME = "CT small toolbox"
    PROFILE = protocol_screen_test.CT_USES_PROTOCOLS.replace("<General>", "<General>" + PRESETS)
    open_protocol_list = work.WorkCase.open_protocol_list
    choose_from_list = work.WorkCase.choose_from_list
    close_what_the_toolbox_opened = work.WorkCase.close_what_the_toolbox_opened
    open_editor = work.WorkCase.open_editor
    click = work.WorkCase.click
    pixel = work.WorkCase.pixel
    is_colour = work.WorkCase.is_colour
    gone = work.WorkCase.gone
    shown_windows = order.ProtocolOrderTest.shown_windows
    choose_filter = order.ProtocolOrderTest.choose_filter

    def colour(self):
        return self.display.root_pixels().astype(int)

    def setUp(self):
        super().setUp()
        self.updated = "2026-12-19 %d" % time.time_ns()
        protocol_store.store_protocol(self.medium, self.KEY, self.NAME, "CT", [(0, 0, 50, 100), (50, 0, 100, 100)],
                                      protocol_screen_test.SERIES, self.updated)
        path = os.path.join(self.medium, "HangingProtocol", f"{self.NAME}({self.KEY}).xml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("</Hanging_Protocol>", TOOLBAR + "</Hanging_Protocol>"))

    def toolbox_bottom(self):
        """The lowest row of the toolbox's groups: the last row below its lists, down to the empty
        part above "More tools", where some pixel of the toolbox column differs from that empty
        part's colour."""
        shot = self.colour()
        ground = shot[EMPTY[1], EMPTY[0]]
        column = shot[GROUPS_TOP:EMPTY[1], TOOLBOX_COLUMNS]
        rows = np.nonzero(np.abs(column - ground).max(axis=2).max(axis=1) > 30)[0]
        return GROUPS_TOP + int(rows[-1]) if len(rows) else None

    def toolbox_shows(self, preset):
        """Whether the toolbox's groups end where the preset's do, on a look that stands still."""
        low, high = PRESET_BOTTOMS[preset]
        return self.wait_settled(30) and low <= (self.toolbox_bottom() or 0) <= high

    def test_new_in_the_editor_gives_the_toolbox_the_default_presets_buttons(self):
        p = self.start_and_open_first_row()
        # The protocol, applied when the study opens, gives the toolbox its own small preset.
        self.assertTrue(wait_for(lambda: self.toolbox_shows("Small"), 60),
                        "the toolbox's groups end at %s" % self.toolbox_bottom())
        self.keep("new-toolbox-protocol")
        self.open_editor(p)
        # New needs a group the user may write to: the user's own.
        self.choose_filter(order.LEVEL_FILTER, order.USER_ENTRY)
        self.click(*work.NEW)
        self.assertTrue(wait_for(lambda: self.is_colour(*work.PREVIEW_MIDDLE, work.EDIT_BOX), 60), "no new protocol")
        self.keep("new-toolbox-new")
        # The editor covers the frame: closed without saving, it shows the frame's toolbox laid
        # out from the default preset.
        self.click(*order.CLOSE)
        self.assertTrue(self.display.answer("^Information$", p.pid, "Escape"), "no question about the changes")
        self.gone(work.EDITOR, p)
        self.assertTrue(wait_for(lambda: self.toolbox_shows("Full"), 60),
                        "the toolbox's groups end at %s" % self.toolbox_bottom())
        self.keep("new-toolbox-default")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
