"""The viewer's dialogs a user opens on an exam, on a 1280 x 1024 and on a 1024 x 768 screen under
Xvfb, on the CT study made at test time, one start each: the pane menu's "2D Settings..." with
each of its four pages chosen in its page list and its first page's Add; the toolbox's more-tools
dialog with each of its five tabs; its options button's option sheet with each of its nine pages
chosen in its tree; the viewer's information from its "Other" page; the reset button's question;
the annotation page's table, memo and marking clicked onto the image, its text and profile drawn,
its calibration's mode and length, a rectangle region's histogram, time intensity curve and properties from its menu;
the DICOM header from the toolbox's last group (its groups scrolled to their end on the smaller
screen); the toolbox's resize mode; the volume measure's panel; the recent tools' pop-up; the exam list's columns (their long rows read whole by tesseract) and
the title bar's; the monitor bar's study and series lists (their headings read whole); the layout
list's configuration; the protocol list's save dialog; the advanced thumbnails (Shift+Alt+K); key
C's close question; the presentation's captures. Each window is found as the new top-level window
it brings or by its title (its geometry read from the window system), must lie within the screen,
and closes by Escape. Every page shown is read for cut captions by the screen case's tear-down.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import glob
import os
import re
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "options", "tests", "x11")))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "annotools", "Fendrix", "tests", "x11")))

import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
import option_pages_screen_test as pages  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import option_sheet_screen_test as sheet  # noqa: E402
from x11kit import pace, wait_for, wait_still  # noqa: E402

# The 2D settings sheet's page list, from the sheet's top left: its four rows, one under the other
# ("DICOM Display" shown first, "Common1", "Common2", "Reset").
SETTINGS_PAGES = ["DICOM-Display", "Common1", "Common2", "Reset"]
SETTINGS_FIRST_ROW, SETTINGS_PITCH = (48, 33), 13
# The "DICOM Display" page's Add button, from the sheet's top left.
SETTINGS_ADD = (964, 56)
# The more-tools dialog's tabs ("Common", "2D", "Annotation", "Other", "3D") share its width
# evenly in a row under its caption band.
MORE_TABS = ["Common", "2D", "Annotation", "Other", "3D"]
MORE_TAB_ROW = 29
# A page's tool buttons from the dialog's top left: the first one's middle, and the step from one
# to the next along a row and down the rows.
MORE_FIRST_TOOL, MORE_TOOL_PITCH = (32, 67), 40
COMMON, ANNOTATION, OTHER = 0, 2, 3
# (page, row, column) of the tools the tour takes: the pointer; the profile, the table, the
# calibration, the text, the memo, the rectangle region and the marking of the annotation page;
# the viewer's information on the "Other" page.
POINTER = (COMMON, 0, 0)
PROFILE, TABLE, CALIBRATION = (ANNOTATION, 0, 3), (ANNOTATION, 0, 4), (ANNOTATION, 0, 5)
TEXT, MEMO = (ANNOTATION, 0, 10), (ANNOTATION, 0, 11)
RECTANGLE_REGION, MARKING = (ANNOTATION, 1, 8), (ANNOTATION, 1, 11)
# The volume measure, whose panel shows as it is chosen.
VOLUME_MEASURE = (ANNOTATION, 0, 7)
ABOUT = (OTHER, 0, 3)
# The reset button of the second default toolbox, by the screen's height: the toolbox's top rows
# are lower on a taller screen.
RESET = {1024: (69, 453), 768: (69, 443)}
# The toolbox's patient information bar ("1/1") and its layout list ("2 X 2", which ends with
# "Config..."), by the screen's height.
PATIENT_BAR = {1024: (50, 20), 768: (50, 15)}
LAYOUT_LIST = {1024: (45, 80), 768: (45, 70)}
# The exam list's columns that ran past the half of its pop-up's width the column had.
LONG_EXAM_COLUMNS = ("Accession number", "Performing doctor", "Requesting doctor")
# Headings of the monitor bar's lists that must read whole (tesseract).
BAR_LIST_HEADINGS = {"study": ("Study date", "Description"), "series": ("Series number", "Series description")}
# The toolbox's protocol list, which ends with "Save layout as hanging protocol...".
PROTOCOL_LIST = {1024: (45, 106), 768: (45, 96)}
# From the screen's foot: the more-tools button under the toolboxes, the options button (the
# second of the "Common" page's second row).
MORE_TOOLS_FROM_FOOT = (50, 41)
OPTIONS_FROM_FOOT = (172, 173)
# The narrow more button right of the recent tools, above the more-tools button.
RECENT_MORE_FROM_FOOT = (91, 75)
# The toolbox's groups, their buttons' left edge at x 6 on its plain band and frames, end above
# the more-tools strip, or on a screen too short for them all above the scroll row that the
# wheel over them moves; the last group's first button is the DICOM header tool.
GROUPS_END = {1024: 920, 768: 768 - 121}
TOOLBOX_PLAIN = ((108, 111, 133), (76, 77, 97))
# The resize-mode button, the middle one of the toolbox's foot row.
RESIZE_MODE_FROM_FOOT = (50, 12)


class ViewerDialogsTourTest(MoreTools, screen.ScreenCase):
    WIDTH, HEIGHT = 1280, 1024
    COUNTS = (4, 2)

    colour = sheet.OptionSheetTest.colour
    click = sheet.OptionSheetTest.click
    painted = sheet.OptionSheetTest.painted
    tree_rows = pages.OptionPagesTest.tree_rows
    choose_page = pages.OptionPagesTest.choose_page

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Closing the exam asks first, so that key C's question is toured too; the annotations
        # shown, which the annotation tools draw into.
        screen.write_profile(cls.medium, general=sheet.GENERAL, overlay=True)

    def shown(self):
        return {top.window for top in self.display.top_levels() if top.viewable}

    def come_up(self, before, least=200):
        """The topmost window come up since `before` wider than `least`, once it stands still:
        its rectangle (left, top, right, bottom) and id, (None, None) when none came."""
        def found():
            tops = [t.window for t in self.display.top_levels() if t.viewable and t.window not in before]
            wide = [(place, window) for place, window in zip(self.display.windows_come_up(before), tops)
                    if place[2] - place[0] > least]
            return wide[0] if wide else None
        came = wait_still(found, 60)
        return came if came else (None, None)

    def assert_within(self, name, place):
        left, top, right, bottom = place
        self.assertTrue(0 <= left and 0 <= top and right <= self.WIDTH and bottom <= self.HEIGHT,
                        "%s stands at %s on the %dx%d screen" % (name, place, self.WIDTH, self.HEIGHT))

    def escape_closes(self, name, window):
        self.display.tool("xdotool", "windowfocus", "--sync", window, "key", "Escape")
        self.assertTrue(wait_for(lambda: window not in self.shown(), 60), "Escape left %s open" % name)

    def clean_up(self, before):
        """Whatever a failed step left open closed by Escape, so that the next step starts on the
        exam alone and the test reports the step that failed."""
        for _ in range(4):
            if pace(lambda: not (self.shown() - before), 2):
                return
            self.key("Escape")

    def shows_new(self, area, before):
        """A check for wait_for: the area differs from `before` and stands still."""
        def look():
            now = self.colour()[area]
            return now if np.abs(now - before).mean() > 2 else None
        return wait_still(look, 60) is not None

    def choose_and_wait(self, x, y, area):
        """A click at (x, y) that changes the area; given again when a loaded machine lost it."""
        before = self.colour()[area]
        for _ in range(3):
            self.click(x, y)
            if pace(lambda: np.abs(self.colour()[area] - before).mean() > 2, 10):
                return self.shows_new(area, before)
        return False

    # --- the tours

    def tour_settings(self, p, pane):
        """"2D Settings...", the pane menu's last entry: each page in turn, then Escape."""
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        before = self.screen_before_menu(x, y)
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y)),
                        "no menu over the pane\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)
        shown = self.shown()
        self.key("Up", "Return")
        place, window = self.come_up(shown)
        self.assertIsNotNone(place, "2D Settings... brought no window\n" + self.home.output(p)[-3000:])
        self.assert_within("the 2D settings", place)
        left, top, right, bottom = place
        page = (slice(top + 30, min(bottom, self.HEIGHT) - 40), slice(left + 140, min(right, self.WIDTH) - 10))
        self.painted(page)
        self.keep("tour-settings-%s-%d" % (SETTINGS_PAGES[0], self.HEIGHT))
        # The first page's Add asks the new demographic layout's name and modality.
        title = "Demographic Layout Information"
        add = (left + SETTINGS_ADD[0], top + SETTINGS_ADD[1])
        self.assertTrue(self.click_until(*add, 1, lambda: self.display.windows("^%s$" % title, p.pid, True)),
                        "Add opened nothing\n" + self.home.output(p)[-3000:])
        self.escape_closes(title, self.titled(p, title, "the DICOM display page's Add"))
        for index, name in enumerate(SETTINGS_PAGES[1:], 1):
            row = (left + SETTINGS_FIRST_ROW[0], top + SETTINGS_FIRST_ROW[1] + SETTINGS_PITCH * index)
            self.assertTrue(self.choose_and_wait(*row, page), "the 2D settings' %s page did not come" % name)
            self.keep("tour-settings-%s-%d" % (name, self.HEIGHT))
        self.escape_closes("the 2D settings", window)

    def open_more_tools(self, p):
        shown = self.shown()
        self.click(MORE_TOOLS_FROM_FOOT[0], self.HEIGHT - MORE_TOOLS_FROM_FOOT[1])
        place, window = self.come_up(shown)
        self.assertIsNotNone(place, "the more-tools button brought no window\n" + self.home.output(p)[-3000:])
        return place, window

    def tour_more_tools(self, p, pane):
        """The more-tools dialog: each tab in turn, then Escape."""
        place, window = self.open_more_tools(p)
        self.assert_within("the more-tools dialog", place)
        left, top, right, bottom = place
        face = (slice(top + MORE_TAB_ROW + 16, bottom - 4), slice(left + 4, right - 4))
        self.painted(face)
        self.keep("tour-more-tools-%d" % self.HEIGHT)
        width = (right - left) / len(MORE_TABS)
        # The dialog opens on the page it showed last: the first tab is chosen from another one.
        for index in list(range(1, len(MORE_TABS))) + [0]:
            tab = (int(left + width * (index + 0.5)), top + MORE_TAB_ROW)
            self.assertTrue(self.choose_and_wait(*tab, face), "the %s tab did not show" % MORE_TABS[index])
            self.keep("tour-more-tools-%s-%d" % (MORE_TABS[index], self.HEIGHT))
        self.escape_closes("the more-tools dialog", window)

    def tour_options(self, p, pane):
        """The option sheet from the more-tools dialog's options button: each page of its tree,
        then Escape."""
        self.open_more_tools(p)
        shown = self.shown()
        options = (OPTIONS_FROM_FOOT[0], self.HEIGHT - OPTIONS_FROM_FOOT[1])
        sheets = None
        for _ in range(4):
            self.click(*options)
            sheets = wait_for(lambda: self.display.windows("^Options$", p.pid, visible_only=True), 15)
            if sheets:
                break
        self.assertTrue(sheets, "no option sheet\n" + self.home.output(p)[-3000:])
        place, window = self.come_up(shown)
        self.assert_within("the option sheet", place)
        x, y = place[:2]
        tree = (slice(y + sheet.TREE[1], y + sheet.TREE[1] + sheet.TREE[3]),
                slice(x + sheet.TREE[0], x + sheet.TREE[0] + sheet.TREE[2]))
        self.assertTrue(wait_for(lambda: np.median(self.colour()[tree]) > 200, 60), "the sheet was not drawn")
        for index, name in list(enumerate(sheet.PAGES))[1:] + [(0, sheet.PAGES[0])]:
            self.choose_page(x, y, index, "tour-%s-%d" % (name.replace(" ", "-"), self.HEIGHT))
        self.escape_closes("the option sheet", window)

    def more_tools_page(self, p, page):
        """The more-tools dialog opened and its page's tab clicked, once the page is drawn: the
        dialog's rectangle and id."""
        place, window = self.open_more_tools(p)
        left, top, right, bottom = place
        width = (right - left) / len(MORE_TABS)
        self.click(int(left + width * (page + 0.5)), top + MORE_TAB_ROW)
        self.programs_caught_up()
        self.painted((slice(top + MORE_TAB_ROW + 16, bottom - 4), slice(left + 4, right - 4)))
        return place, window

    @staticmethod
    def tool_button(place, row, column):
        return (place[0] + MORE_FIRST_TOOL[0] + MORE_TOOL_PITCH * column,
                place[1] + MORE_FIRST_TOOL[1] + MORE_TOOL_PITCH * row)

    def take_more_tool(self, p, tool):
        """The tool at (page, row, column) of the more-tools dialog chosen as a user does: its
        page shown, its button clicked once its tooltip shows; the dialog ends as the tool is
        taken."""
        page, row, column = tool
        place, window = self.more_tools_page(p, page)
        self.choose_tool(self.tool_button(place, row, column))
        self.assertTrue(wait_for(lambda: window not in self.shown(), 60),
                        "the more-tools dialog stayed after its tool %s was taken" % (tool,))
        self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still after the dialog")

    def titled(self, p, title, name):
        """The program's window of that title once it shows, checked within the screen."""
        found = wait_for(lambda: self.display.windows("^%s$" % title, p.pid, visible_only=True), 60)
        self.assertTrue(found, "%s brought no \"%s\" window\n%s" % (name, title, self.home.output(p)[-3000:]))
        window = found[0]
        x, y, w, h = wait_still(lambda: self.geometry(window), 60)
        self.wait_settled(30)
        self.keep("tour-%s-%d" % (re.sub(r"[^A-Za-z0-9]+", "-", title).strip("-"), self.HEIGHT))
        self.assert_within(name, (x, y, x + w, y + h))
        return window

    def stroke(self, start, end, steps=6):
        """The left button held from start to end, each move taken by the program."""
        x0, y0 = start
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for k in range(1, steps + 1):
            self.display.tool("xdotool", "mousemove", str(x0 + (end[0] - x0) * k // steps),
                              str(y0 + (end[1] - y0) * k // steps))
            self.programs_caught_up()
        self.display.tool("xdotool", "mouseup", "1")

    def spot(self, pane, fx, fy):
        return int(pane[0] + fx * pane[2]), int(pane[1] + fy * pane[3])

    def tour_clicked_tool(self, p, pane, tool, title, at):
        """A tool that opens its dialog where it is clicked onto the image."""
        self.take_more_tool(p, tool)
        x, y = self.spot(pane, *at)
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.escape_closes(title, self.titled(p, title, title))

    def tour_table(self, p, pane):
        self.tour_clicked_tool(p, pane, TABLE, "Table", (0.3, 0.3))

    def tour_memo(self, p, pane):
        self.tour_clicked_tool(p, pane, MEMO, "Memo", (0.6, 0.3))

    def tour_marking(self, p, pane):
        self.tour_clicked_tool(p, pane, MARKING, "Marking", (0.3, 0.7))

    def tour_text(self, p, pane):
        self.take_more_tool(p, TEXT)
        self.stroke(self.spot(pane, 0.55, 0.55), self.spot(pane, 0.7, 0.65))
        self.escape_closes("Annotation", self.titled(p, "Annotation", "the text tool"))

    def tour_profile(self, p, pane):
        self.take_more_tool(p, PROFILE)
        self.stroke(self.spot(pane, 0.2, 0.85), self.spot(pane, 0.5, 0.85))
        self.escape_closes("Profile", self.titled(p, "Profile", "the profile tool"))

    def calibration_mode(self, p):
        """The calibration's button, which asks its mode at once: the question's window."""
        page, row, column = CALIBRATION
        place, _ = self.more_tools_page(p, page)
        title = "Pixel spacing value calibration"
        x, y = self.tool_button(place, row, column)
        self.assertTrue(self.click_until(x, y, "1", lambda: self.display.windows("^%s$" % title, p.pid, True)),
                        "no calibration mode dialog\n" + self.home.output(p)[-3000:])
        return self.titled(p, title, "the calibration tool")

    def tour_calibration(self, p, pane):
        """The calibration's mode closed by Escape; asked again and taken (its first mode), a line
        drawn then asks the line's real length."""
        self.escape_closes("the calibration mode", self.calibration_mode(p))
        mode = self.calibration_mode(p)
        self.display.tool("xdotool", "windowfocus", "--sync", mode, "key", "Return")
        self.assertTrue(wait_for(lambda: mode not in self.shown(), 30), "Return left the calibration mode open")
        self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still after the mode")
        shown = self.shown()
        self.stroke(self.spot(pane, 0.2, 0.45), self.spot(pane, 0.5, 0.5))
        place, window = self.come_up(shown)
        self.assertIsNotNone(place, "the calibration line asked nothing\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)
        self.keep("tour-calibration-length-%d" % self.HEIGHT)
        self.assert_within("the calibration's length", place)
        self.escape_closes("the calibration's length", window)

    def tour_histogram(self, p, pane):
        """A rectangle region drawn, then its menu's "Histogram", "Time Intensity Curve" and
        "Properties..", with the pointer."""
        self.take_more_tool(p, RECTANGLE_REGION)
        start, end = self.spot(pane, 0.65, 0.6), self.spot(pane, 0.85, 0.8)
        self.stroke(start, end, steps=4)
        self.take_more_tool(p, POINTER)
        edge = ((start[0] + end[0]) // 2, start[1])
        self.display.tool("xdotool", "mousemove", str(edge[0]), str(edge[1] + 1))
        self.display.tool("xdotool", "mousemove", str(edge[0]), str(edge[1]))
        menu = self.click_until(edge[0], edge[1], "3", lambda: self.light_face(self.screen_frame(False), *edge))
        self.assertTrue(menu, "no menu at the region")
        self.key("Down", "Return")
        self.escape_closes("ROI Histogram", self.titled(p, "ROI Histogram", "the region's histogram"))
        # "Time Intensity Curve", the entry under "Histogram".
        self.display.tool("xdotool", "mousemove", str(edge[0]), str(edge[1] + 1))
        self.display.tool("xdotool", "mousemove", str(edge[0]), str(edge[1]))
        menu = self.click_until(edge[0], edge[1], "3", lambda: self.light_face(self.screen_frame(False), *edge))
        self.assertTrue(menu, "no menu at the region for its curve")
        self.key("Down", "Down", "Return")
        title = "Time Intensity Curve"
        self.escape_closes(title, self.titled(p, title, "the region's time intensity curve"))
        # "Properties..", the sixth entry: under "Histogram", "Time Intensity Curve" and the three
        # deletes.
        self.display.tool("xdotool", "mousemove", str(edge[0]), str(edge[1] + 1))
        self.display.tool("xdotool", "mousemove", str(edge[0]), str(edge[1]))
        menu = self.click_until(edge[0], edge[1], "3", lambda: self.light_face(self.screen_frame(False), *edge))
        self.assertTrue(menu, "no menu at the region again")
        self.key(*(["Down"] * 6), "Return")
        title = "Annotation Property"
        self.escape_closes(title, self.titled(p, title, "the region's properties"))

    def tour_recent_tools(self, p, pane):
        """The narrow more button beside the recent tools pops up the tools used last."""
        shown = self.shown()
        x, y = RECENT_MORE_FROM_FOOT[0], self.HEIGHT - RECENT_MORE_FROM_FOOT[1]
        came = self.click_until(x, y, 1, lambda: self.display.windows_come_up(shown))
        self.assertTrue(came, "the more button popped nothing up\n" + self.home.output(p)[-3000:])
        place, window = self.come_up(shown, least=20)
        self.wait_settled(30)
        self.keep("tour-recent-tools-%d" % self.HEIGHT)
        self.assert_within("the recent tools", place)
        self.escape_closes("the recent tools", window)

    def tour_about(self, p, pane):
        """The viewer's information from the "Other" page."""
        self.take_more_tool(p, ABOUT)
        self.escape_closes("the viewer's information", self.titled(p, "Information", "the about button"))

    def scroll_groups(self, button):
        """The wheel turned over the toolbox's groups (button 5 down, 4 up) till their end; it
        does nothing where they all fit."""
        self.display.tool("xdotool", "mousemove", "--sync", "50", str(GROUPS_END[self.HEIGHT] // 2))
        for _ in range(8):
            self.display.tool("xdotool", "click", str(button))
            self.programs_caught_up()

    def last_group_top(self):
        """The top of the toolbox's last group's buttons, the groups scrolled to their end."""
        end = GROUPS_END[self.HEIGHT]
        self.scroll_groups(5)
        column = self.colour()[:end, 6]
        plain = np.zeros(len(column), dtype=bool)
        for colour in TOOLBOX_PLAIN:
            plain |= np.all(column == np.array(colour), axis=1)
        ys = np.nonzero(~plain[180:])[0] + 180
        return int(np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1)[-1][0])

    def tour_dicom_header(self, p, pane):
        """The toolbox's DICOM header tool, then a click on the image."""
        self.choose_tool((26, self.last_group_top() + 20))
        x, y = self.spot(pane, 0.5, 0.5)
        title = "DICOM header information"
        self.assertTrue(self.click_until(x, y, 1, lambda: self.display.windows("^%s$" % title, p.pid, True)),
                        "the header tool opened nothing\n" + self.home.output(p)[-3000:])
        self.escape_closes(title, self.titled(p, title, "the DICOM header tool"))
        self.take_more_tool(p, POINTER)
        self.scroll_groups(4)

    def tour_volume_measure(self, p, pane):
        """The volume measure of the annotation page shows its panel."""
        self.take_more_tool(p, VOLUME_MEASURE)
        title = "2D Volume Measurement"
        self.escape_closes(title, self.titled(p, title, "the volume measure"))
        self.take_more_tool(p, POINTER)

    def tour_resize_mode(self, p, pane):
        """The resize-mode button of the toolbox's foot row opens the resize mode's window."""
        shown = self.shown()
        x, y = RESIZE_MODE_FROM_FOOT[0], self.HEIGHT - RESIZE_MODE_FROM_FOOT[1]
        came = self.click_until(x, y, 1, lambda: self.display.windows_come_up(shown))
        self.assertTrue(came, "the resize-mode button opened nothing\n" + self.home.output(p)[-3000:])
        place, window = self.come_up(shown, least=100)
        self.assertIsNotNone(place, "the resize mode's window came up no wider than 100 pixels")
        self.wait_settled(30)
        self.keep("tour-resize-mode-%d" % self.HEIGHT)
        self.assert_within("the resize mode", place)
        self.escape_closes("the resize mode", window)

    def tour_reset(self, p, pane):
        """The reset button asks first while its question is on."""
        reset = RESET[self.HEIGHT]
        self.assertTrue(self.click_until(reset[0], reset[1], 1, lambda: self.display.windows(
            "^Reset$", p.pid, visible_only=True)), "no reset question\n" + self.home.output(p)[-3000:])
        self.escape_closes("the reset question", self.titled(p, "Reset", "the reset button"))

    def tour_close_exam(self, p, pane):
        """Key C asks before the exam closes; Escape keeps it open."""
        x, y = self.spot(pane, 0.5, 0.1)
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.key("c")
        self.escape_closes("the close question", self.titled(p, "Close exam", "key C"))

    def pane_menu_keys(self, p, pane, *keys):
        """The pane's menu opened in its middle and the keys pressed in it."""
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        before = self.screen_before_menu(x, y)
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y)),
                        "no menu over the pane\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)
        self.key(*keys)

    def tour_presentation(self, p, pane):
        """"Capture Image Only", "Presentation" (the popup's last entry) captures the panes into
        the presentation; then its "Image Only" shows them."""
        def captures():
            return glob.glob(os.path.join(self.home.env["TMPDIR"], "pelidor-*", "captures*", "*.DCM"))
        self.pane_menu_keys(p, pane, *(["Up"] * 10), "Right", *(["Down"] * 6), "Return")
        self.assertTrue(wait_for(captures, 60), "nothing captured\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)
        self.pane_menu_keys(p, pane, *(["Up"] * 10), "Right", "Return")
        title = r"Capture\(Presentation\)"
        self.escape_closes("the presentation", self.titled(p, title, "Capture Image Only, Image Only"))

    def tour_exam_columns(self, p, pane):
        """A right click on the toolbox's patient information opens the exam list's columns."""
        bar = PATIENT_BAR[self.HEIGHT]
        self.assertTrue(self.click_until(bar[0], bar[1], 3, lambda: self.display.windows(
            "^  Opened exams$", p.pid, visible_only=True)), "no exam columns\n" + self.home.output(p)[-3000:])
        window = self.titled(p, "  Opened exams", "the patient information")
        # The list's longest rows read whole (tesseract), not cut short by their column.
        for row in LONG_EXAM_COLUMNS:
            self.box_text(window, row.replace(" ", ""))
        self.escape_closes("the exam columns", window)

    def tour_title_bar_columns(self, p, pane):
        """A right click on the pane's title bar, 24 pixels above its own bar, opens its columns."""
        x, y = pane[0] + 60, pane[1] - 36
        title = "^  (Related exams|Image set title bar)$"
        self.assertTrue(self.click_until(x, y, 3, lambda: self.display.windows(title, p.pid, visible_only=True)),
                        "no title bar columns\n" + self.home.output(p)[-3000:])
        self.escape_closes("the title bar's columns", self.titled(p, title[1:-1], "the title bar"))

    def tour_monitor_bar_lists(self, p, pane):
        """The "Study" and the series buttons of the virtual monitor's bar, 48 pixels above the
        pane, in the last twelfths of its width: each drops its list below the bar."""
        left, top, width, _ = pane
        unit = width // 12
        for name, x in (("study", left + width - 2 * unit), ("series", left + width - unit)):
            shown = self.shown()
            came = self.click_until(x, top - 36, 1, lambda: self.display.windows_come_up(shown))
            self.assertTrue(came, "the bar's %s button dropped nothing\n%s" % (name, self.home.output(p)[-3000:]))
            place, window = self.come_up(shown, least=20)
            self.wait_settled(30)
            self.keep("tour-monitor-bar-%s-%d" % (name, self.HEIGHT))
            self.assert_within("the bar's %s list" % name, place)
            for heading in BAR_LIST_HEADINGS[name]:
                self.box_text(window, heading.replace(" ", ""))
            self.escape_closes("the bar's %s list" % name, window)

    def tour_advanced_thumbnails(self, p, pane):
        """Shift+Alt+K over the pane."""
        x, y = self.spot(pane, 0.5, 0.1)
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.key("shift+alt+k")
        self.escape_closes("the advanced thumbnails", self.titled(p, "Advanced thumbnails", "Shift+Alt+K"))

    def last_of_list(self, p, box, title):
        """The last row of the toolbox's list at box chosen, until the window of that title shows:
        a list the program fills anew meanwhile meets the click with no row there."""
        for attempt in range(1, 4):
            shown = self.shown()
            dropped = self.click_until(box[0], box[1], 1, lambda: self.display.windows_come_up(shown))
            self.assertTrue(dropped, "the list at %s did not open" % (box,))
            self.wait_settled(30)
            left, _, right, bottom = dropped[0]
            # Its last row, one of the box's height.
            self.click((left + right) // 2, bottom - 9)
            if wait_for(lambda: self.display.windows(title, p.pid, visible_only=True), 20 * attempt):
                return
            self.clean_up(shown)

    def tour_layout_config(self, p, pane):
        """"Config...", the last entry of the toolbox's layout list."""
        title = "Image set layout configuration"
        self.last_of_list(p, LAYOUT_LIST[self.HEIGHT], "^%s$" % title)
        self.escape_closes("the layout configuration", self.titled(p, title, "the layout list's Config..."))

    def tour_protocol_save(self, p, pane):
        """"Save layout as hanging protocol...", the last entry of the toolbox's protocol list."""
        title = " Hanging protocol save"
        self.last_of_list(p, PROTOCOL_LIST[self.HEIGHT], "^%s$" % title)
        self.escape_closes("the protocol save", self.titled(p, title, "the protocol list's save entry"))

    def test_the_exams_dialogs_lie_within_the_screen_and_close_by_escape(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        tours = (("2D Settings", self.tour_settings), ("more tools", self.tour_more_tools),
                 ("options", self.tour_options), ("about", self.tour_about), ("reset", self.tour_reset),
                 ("table", self.tour_table), ("calibration", self.tour_calibration), ("memo", self.tour_memo),
                 ("marking", self.tour_marking), ("text", self.tour_text), ("profile", self.tour_profile),
                 ("histogram", self.tour_histogram), ("DICOM header", self.tour_dicom_header),
                 ("resize mode", self.tour_resize_mode), ("volume measure", self.tour_volume_measure),
                 ("recent tools", self.tour_recent_tools),
                 ("exam columns", self.tour_exam_columns),
                 ("layout configuration", self.tour_layout_config), ("protocol save", self.tour_protocol_save),
                 ("title bar columns", self.tour_title_bar_columns), ("bar lists", self.tour_monitor_bar_lists),
                 ("advanced thumbnails", self.tour_advanced_thumbnails), ("close exam", self.tour_close_exam),
                 ("presentation", self.tour_presentation))
        for name, tour in tours:
            with self.subTest(name):
                before = self.shown()
                try:
                    tour(p, pane)
                finally:
                    self.clean_up(before)
        self.close(p)


class ViewerDialogsTourSmallScreenTest(ViewerDialogsTourTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: viewer_dialogs_tour_screen_test.py <Pelidor>")
    unittest.main()
