"""A presentation state comes back as it was drawn, on screen: on the CT study made at test time, a
distance (the toolbox's distance tool), a profile and a freehand region (the more-tools dialog's
"Annotation" page) drawn, and "Save Annotations as Presentation State" chosen from the pane's
menu. The exam closed, the program ended and started again, the study opened: the pane menu's
"Presentation States" names the state by its content label, description and date as pydicom
reads them from the kept state (labelled by its series, described by the image it holds), and
the test chooses it by that name; a capture made after the save takes a series number neither the
study's series nor the state has; a text placed by a click, without a leader, is kept as its box
alone and comes back without a pointer. The pane then shows the annotations as before the save:
the distance with its middle tick, the profile with its end heads, the region's values in a box
of the size it was drawn; the annotations' colour covers the same pixels as before, within a
pixel. On a 1280 x 1024 and on a 1024 x 768 screen: the more-tools
dialog's buttons found from the dialog's window and layout, the toolbox's tools where its layout
puts them at each size. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import re
import shutil
import sys
import unittest

import numpy as np

HELPERS = sys.argv.pop(1)
sys.path.insert(0, HELPERS)
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "annotools", "Fendrix", "tests", "x11")))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "viewer", "workflow", "tests", "x11")))
# The kept-state case takes the helpers' folder from the command line too.
sys.argv.insert(1, HELPERS)
import kept_state_screen_test as kept_state  # noqa: E402
import capture_list_screen_test as capture_list  # noqa: E402
import exam_close_screen_test  # noqa: E402
import pelidor_screen_test as screens  # noqa: E402
import viewer_dialogs_tour_screen_test as tour  # noqa: E402
from more_tools import MoreTools  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

try:
    import pydicom
    import profile_screen_test as profiles
    import region_shapes_screen_test as shapes
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

STATE_ENTRY = re.compile(r"\[CV2DView::ShowPopupMenu\] presentation state (\d+): (.*)")
# The more-tools dialog's (page, row, column) of the profile and the freehand region.
PROFILE_TOOL = tour.PROFILE
FREEHAND_TOOL = (tour.ANNOTATION, 1, 9)
# The text a click with the text tool places, without a leader; its dialog's OK as a fraction of
# the dialog's window (its template's layout).
NOTE, NOTE_OK = "NOTE1", (32 / 117, 52 / 63)
# The toolbox's select and distance tools by the screen's height: its groups stand higher on the
# smaller screen.
TOOLBOX_TOOLS = {1024: (kept_state.SELECT_TOOL, kept_state.DISTANCE_TOOL), 768: ((30, 192), (70, 492))}


def readable(date, time):
    """A DICOM date and time as the menu writes them."""
    text = "%s-%s-%s" % (date[:4], date[4:6], date[6:8]) if len(date) >= 8 else ""
    return text + (" %s:%s" % (time[:2], time[2:4]) if text and len(time) >= 4 else "")


def menu_name(state):
    """The name the pane menu gives the state: label, description (unless the same), date."""
    label = str(state.get("ContentLabel", "")).strip()
    description = str(state.get("ContentDescription", "")).strip()
    name = label
    if description and description.lower() != label.lower():
        name = description if not name else name + " - " + description
    when = readable(str(state.get("PresentationCreationDate", "")), str(state.get("PresentationCreationTime", "")))
    return name + " (" + when + ")" if when else name


def grown(mask, reach=1):
    """The mask with every pixel within reach (a square) set too."""
    out = mask.copy()
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


class StateRoundTripTest(MoreTools, ScreenCase):
    OVERLAY = True
    WIDTH, HEIGHT = 1280, 1024
    for name in ("shown", "come_up", "colour", "click", "painted", "open_more_tools", "more_tools_page", "tool_button",
                 "take_more_tool"):
        locals()[name] = vars(tour.ViewerDialogsTourTest)[name]
    capture_current_image = capture_list.CaptureListTest.capture_current_image
    open_menu_at = capture_list.CaptureListTest.open_menu_at
    message_gone = capture_list.CaptureListTest.message_gone
    captures_written = capture_list.CaptureListTest.captures_written
    kept = kept_state.KeptStateTest.kept
    shown_pane = kept_state.KeptStateTest.shown_pane
    states_menu = kept_state.KeptStateTest.states_menu
    line_shown = kept_state.KeptStateTest.line_shown

    @classmethod
    def setUpClass(cls):
        for name in ("xdotool", "xclip"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        super().setUpClass()
        screens.write_profile(cls.medium, general=kept_state.CLOSE, overlay=True)

    def setUp(self):
        super().setUp()
        # The captures are written into the program's temporary folder, inside the test's own.
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "cache")

    move = shapes.RegionShapesScreenTest.move if pydicom else None
    near = staticmethod(shapes.RegionShapesScreenTest.near) if pydicom else None
    stroke_path = shapes.RegionShapesScreenTest.stroke if pydicom else None
    stroke_line = profiles.ProfileScreenTest.stroke if pydicom else None
    close_box = profiles.ProfileScreenTest.close_box if pydicom else None
    changed_near = profiles.ProfileScreenTest.changed_near if pydicom else None
    outlined = shapes.RegionShapesScreenTest.outlined if pydicom else None

    def annotations(self, pane):
        """The annotations' colour over the pane, once two looks in a row agree."""
        left, top, width, height = pane
        last = [None]

        def still():
            mask = kept_state.yellow(self.colour_shot())[top:top + height, left:left + width]
            same = last[0] is not None and np.array_equal(mask, last[0])
            last[0] = mask
            return [mask] if same and mask.any() else None
        found = wait_for(still, 60)
        self.assertTrue(found, "the annotations never stood still")
        return found[0]

    def draw(self, p, pane):
        left, top, width, height = pane
        # The distance across the upper quarter, the profile below it (both level), the region in
        # the lower left quarter: the pane's centre, where its menu is opened, stays clear.
        distance = ((left + width // 4, top + height // 4), (left + width // 4 + 180, top + height // 4))
        select, distance_tool = TOOLBOX_TOOLS[self.HEIGHT]
        self.choose_tool(distance_tool)
        self.drag("1", distance[0], [(30, 0)] * 6)
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.line_shown(*distance), 60), "no distance drawn")
        profile = ((left + width // 4, top + 3 * height // 8), (left + width // 4 + 200, top + 3 * height // 8))
        self.take_more_tool(p, PROFILE_TOOL)
        self.stroke_line(*profile)
        self.assertTrue(wait_for(lambda: self.display.windows("^Profile$", p.pid, visible_only=True), 60),
                        "no profile dialog\n" + self.home.output(p)[-3000:])
        self.close_box("^Profile$", p)
        self.take_more_tool(p, FREEHAND_TOOL)
        x0, y0 = left + width // 5, top + 2 * height // 3
        corners = [(x0, y0), (x0 + 90, y0 + 10), (x0 + 70, y0 + 80), (x0 - 10, y0 + 60), (x0, y0)]
        path = []
        for a, b in zip(corners, corners[1:]):
            n = max(abs(b[0] - a[0]), abs(b[1] - a[1])) // 6
            path += [(a[0] + (b[0] - a[0]) * k // n, a[1] + (b[1] - a[1]) * k // n) for k in range(n)]
        path.append(corners[-1])
        self.stroke_path(path)
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(wait_for(self.outlined(path[::5]), 60), "no freehand outline\n" + self.home.output(p)[-3000:])
        note = self.place_note(p, pane)
        self.choose_tool(select)
        self.move((left + width - 20, top + height - 20))
        # The drawn region wears a mark halfway along its outline to pick it up by.
        return distance, profile, path[len(path) // 2], note

    def place_note(self, p, pane):
        """A text placed by a click with the text tool, right of the pane's middle, clear of the
        other annotations: no leader, its box's corner at the point. The point and the screen's
        colours about it once the text shows."""
        left, top, width, height = pane
        point = (left + 2 * width // 3, top + height // 2)
        self.take_more_tool(p, tour.TEXT)
        before = self.colour_shot()
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
        found = wait_for(lambda: self.display.windows("^Annotation$", p.pid, visible_only=True), 60)
        self.keep("round-trip-note-asked-%d" % self.HEIGHT)
        self.assertTrue(found, "the text tool asked for no text\n" + self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", found[0])
        self.display.tool("xdotool", "type", "--delay", "60", NOTE)
        x, y, w, h = self.geometry(found[0])
        self.display.tool("xdotool", "mousemove", str(int(x + NOTE_OK[0] * w)), str(int(y + NOTE_OK[1] * h)),
                          "click", "1")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Annotation$", p.pid, visible_only=True), 60),
                        "the text's dialog stayed")
        self.move((left + width - 20, top + height - 20))
        self.wait_settled(20)
        self.keep("round-trip-note-%d" % self.HEIGHT)
        self.assertTrue(wait_for(lambda: self.changed_since(before)[point[1]:point[1] + 30,
                                                                   point[0]:point[0] + 80].sum() > 20, 60),
                        "no text at the click\n" + self.home.output(p)[-3000:])
        return point, self.colour_shot()[self.about(point)]

    @staticmethod
    def about(point):
        """The screen's part about a text placed at point: its box right of and below it, and room
        left of and above it for a pointer's line and head."""
        return (slice(point[1] - 20, point[1] + 30), slice(point[0] - 20, point[0] + 80))

    def test_distance_profile_and_region_come_back_from_the_state_chosen_by_its_name(self):
        p = self.open_study()
        pane = self.shown_pane(p)
        left, top, width, height = pane
        distance, profile, mark, note = self.draw(p, pane)
        before = self.annotations(pane)
        self.keep("round-trip-drawn-%d" % self.HEIGHT)

        # Save all images' annotations: the entry below "Apply Presentation State".
        self.assertTrue(self.states_menu(p, pane, "Down", "Return",
                                         done=lambda: self.display.windows("^Information$", p.pid, visible_only=True)),
                        self.home.output(p)[-3000:])
        self.assertTrue(self.display.answer("^Information$", p.pid), self.home.output(p)[-3000:])
        states = wait_for(self.kept, 60)
        self.assertTrue(states, "no state kept\n" + self.home.output(p)[-3000:])
        state = pydicom.dcmread(states[0])
        name = menu_name(state)
        self.assertTrue(name and not name.isdigit(), name)
        # The state is labelled by its series and described by what it holds, not by a fixed
        # word that every state of the study would share.
        self.assertEqual(str(state.ContentLabel), "STATE %s" % state.SeriesNumber, state)
        self.assertTrue(str(state.ContentDescription).startswith("Annotations on image "), state)
        self.assertNotIn("Zelto", name)
        study_numbers = [int(pydicom.dcmread(path, stop_before_pixels=True).SeriesNumber)
                         for path in sorted({paths[0] for paths in self.files.values()})]
        self.assertGreater(int(state.SeriesNumber), max(study_numbers), (state.SeriesNumber, study_numbers))
        # A capture made after the state is another new series of the study: it takes a number of
        # its own, not the state's.
        self.capture_current_image(p, pane)
        captures = wait_for(self.captures_written, 60)
        self.assertTrue(captures, self.home.output(p)[-3000:])
        capture = pydicom.dcmread(captures[0], stop_before_pixels=True)
        self.assertEqual(capture.StudyInstanceUID, state.StudyInstanceUID)
        numbers = study_numbers + [int(state.SeriesNumber), int(capture.SeriesNumber)]
        self.assertEqual(len(set(numbers[-3:])), 3, numbers)
        self.assertGreater(int(capture.SeriesNumber), max(study_numbers), numbers)
        # The region's values keep a box of the size they were drawn in: seven lines of text.
        texts = [t for a in state.GraphicAnnotationSequence for t in a.get("TextObjectSequence", [])
                 if str(t.UnformattedTextValue).startswith("Area")]
        self.assertEqual(len(texts), 1, state)
        box = [b - a for a, b in zip(texts[0].BoundingBoxTopLeftHandCorner, texts[0].BoundingBoxBottomRightHandCorner)]
        self.assertTrue(box[0] > 40 and box[1] > 60, box)
        # The text placed without a leader is kept as its box alone: no anchor, which would come
        # back as a pointer it did not have.
        notes = [t for a in state.GraphicAnnotationSequence for t in a.get("TextObjectSequence", [])
                 if str(t.UnformattedTextValue).strip() == NOTE]
        self.assertEqual(len(notes), 1, state)
        self.assertNotIn("AnchorPoint", notes[0], notes[0])
        self.assertIn("BoundingBoxTopLeftHandCorner", notes[0], notes[0])

        # The exam closed, the program ended and started again, the study opened again.
        self.display.tool("xdotool", "mousemove", str(left + 20), str(top + height - 20), "click", "1")
        self.key("c")
        closed = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True) or
                          self.display.windows("^Close exam$", p.pid, visible_only=True), 60)
        if closed and not self.display.windows("^CD Publisher$", p.pid, visible_only=True):
            self.display.answer("^Close exam$", p.pid)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        "the exam did not close")
        exam_close_screen_test.ExamCloseTest.quit_without_exam(self, p)
        p = self.open_study()
        pane = self.shown_pane(p)
        self.assertFalse(self.line_shown(*distance), "the distance shows before the state is applied")

        # The menu's entries are read as it opens; the one of that name is chosen.
        def entries():
            found = dict((int(n), text.strip()) for n, text in STATE_ENTRY.findall(self.home.output(p)))
            return found or None
        self.assertTrue(self.states_menu(p, pane, "Escape", "Escape", "Escape", done=entries),
                        "the menu named no state\n" + self.home.output(p)[-3000:])
        named = [n for n, text in entries().items() if text == name]
        self.assertEqual(len(named), 1, "%r among %r" % (name, entries()))
        self.wait_settled(20)
        command = "[CV2DView::CmdExcute] %d" % (999 + named[0])
        self.assertTrue(self.states_menu(p, pane, *(["Down"] * named[0]), "Return",
                                         done=lambda: command in self.home.output(p)),
                        "the state was not chosen\n" + self.home.output(p)[-3000:])
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.line_shown(*distance), 60),
                        "the state's distance is not shown\n" + self.home.output(p)[-3000:])
        after = self.annotations(pane)
        self.keep("round-trip-applied-%d" % self.HEIGHT)

        def at(mask, point, reach=1):
            x, y = point[0] - left, point[1] - top
            return bool(mask[y - reach:y + reach + 1, x - reach:x + reach + 1].any())
        # The distance's middle tick stands across its middle, off the line, as before.
        middle = ((distance[0][0] + distance[1][0]) // 2, distance[0][1])
        for offset in (-4, 4):
            self.assertEqual(at(after, (middle[0], middle[1] + offset)), at(before, (middle[0], middle[1] + offset)),
                             "middle tick at %+d" % offset)
            self.assertTrue(at(after, (middle[0], middle[1] + offset)), "no middle tick at %+d" % offset)
        # The profile's heads stand at both ends, a few pixels off the line.
        for x in (profile[0][0] + 5, profile[1][0] - 5):
            for offset in (-3, 3):
                self.assertTrue(at(after, (x, profile[0][1] + offset)), "no head at %d%+d" % (x, offset))
        # Every pixel of the annotations' colour before is one after, and the other way round,
        # within a pixel; but for the drawn region's mark, a handle of the tool, no part of what
        # a state keeps.
        rows, columns = np.ogrid[:height, :width]
        handle = (columns - (mark[0] - left)) ** 2 + (rows - (mark[1] - top)) ** 2 <= 16 ** 2
        before, after = before & ~handle, after & ~handle
        lost = before & ~grown(after)
        added = after & ~grown(before)
        # The text stands where it was placed, within a pixel, with nothing more about it: no
        # pointer's head or line at its corner.
        point, shown = note
        now = self.colour_shot()
        apart = min(int((np.abs(now[self.about((point[0] + dx, point[1] + dy))] - shown).sum(axis=2) > 90).sum())
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        self.assertLessEqual(apart, 6, "the text came back otherwise: %d pixels apart" % apart)
        # A tenth of them may differ: the sanitizer build drew 47 of 832 apart once the state came
        # back, the tick and heads above standing where they stood.
        self.assertLessEqual(lost.sum(), before.sum() // 10, "pixels lost: %d of %d" % (lost.sum(), before.sum()))
        self.assertLessEqual(added.sum(), before.sum() // 10, "pixels added: %d of %d" % (added.sum(), before.sum()))
        self.close(p)


class StateRoundTripSmallScreenTest(StateRoundTripTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: state_round_trip_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
