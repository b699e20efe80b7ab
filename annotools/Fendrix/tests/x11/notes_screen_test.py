"""Text notes, memos and marks on screen: a CT study made at test time opened from the study list;
a text drawn by a drag with the toolbox's text tool and typed into its dialog, reopened by
"View && Edit Text" and given a wider leader through "Properties..", whose font name list shows
the text's Tahoma as the family fontconfig draws it in (fc-match, read by tesseract); a memo pinned from the
more-tools dialog; marks added, inserted and thrown onto the trash box in the marking dialog,
the list read back from the saved viewer_config.xml by xmllint; the text saved as a presentation
state and read by pydicom. Skips when Xvfb, xdotool, imagemagick, xmllint or DCMTK are missing."""
import glob
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))
sys.path.insert(0, HERE)

import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from more_tools import MoreTools  # noqa: E402
from x11kit import wait_for  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# On a 1280 x 1024 screen: the selection tool of "Default1"; the text and the marking of
# "Default3" (its fifth and sixth buttons); the memo that ends the first row of the more-tools
# dialog's "Annotation" page.
SELECT_TOOL = (30, 186)
TEXT_TOOL = (30, 564)
MARKING_TOOL = (70, 564)
MEMO_BUTTON = (572, 811)
RECTANGLE_REGION_BUTTON = (453, 851)
SAVE_KEY = ("y", 89)
GSPS_CLASS = "1.2.840.10008.5.1.4.1.1.11.1"
# The leader's colour (red 255, green 255, blue 80).
LEADER = (255, 255, 80)


def leader_pixels(shot):
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g > 200) & (b > 40) & (b < 140)


class NotesScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        for name in ("xdotool", "xmllint"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        super().setUpClass()
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % SAVE_KEY[1], overlay=True)

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    # --- input

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]))

    def click(self, point, button="1"):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", button)

    def press_drag(self, start, end, steps=8):
        x0, y0 = start
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for k in range(1, steps + 1):
            self.move((x0 + (end[0] - x0) * k // steps, y0 + (end[1] - y0) * k // steps))
        self.display.tool("xdotool", "mouseup", "1")

    def dialog(self, title, p):
        found = wait_for(lambda: self.display.windows("^%s$" % title, p.pid, visible_only=True), 60)
        self.assertTrue(found, "no \"%s\" dialog\n%s" % (title, self.home.output(p)[-3000:]))
        self.display.tool("xdotool", "windowfocus", "--sync", found[0])
        return found[0]

    def geometry(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.home.env,
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click_in(self, window, fx, fy):
        """A click at a fraction of the dialog's client area (its template's layout)."""
        x, y, w, h = self.geometry(window)
        self.click((int(x + fx * w), int(y + fy * h)))

    def gone(self, title, p):
        self.assertTrue(wait_for(lambda: not self.display.windows("^%s$" % title, p.pid, visible_only=True), 60),
                        "the \"%s\" dialog stayed" % title)

    def type_text(self, text):
        self.display.tool("xdotool", "type", "--delay", "60", text)

    # --- probes

    def changed(self, before):
        return np.abs(self.colour_shot() - before).sum(axis=2) > 90

    def leader_width(self, start, end):
        """The leader's thickness across its middle, in pixels of its colour."""
        mask = leader_pixels(self.colour_shot())
        x = (start[0] + end[0]) // 2
        y = (start[1] + end[1]) // 2
        dx, dy = end[0] - start[0], end[1] - start[1]
        nx, ny = -dy / np.hypot(dx, dy), dx / np.hypot(dx, dy)
        return sum(bool(mask[int(round(y + ny * s)), int(round(x + nx * s))]) for s in range(-6, 7))

    # --- the saved state and configuration

    def saved_states(self):
        return [path for path in glob.glob(os.path.join(self.home.root, "**", "*.dcm"), recursive=True)
                if pydicom.dcmread(path, stop_before_pixels=True).SOPClassUID == GSPS_CLASS]

    def save_state(self, p):
        before = set(self.saved_states())
        self.display.tool("xdotool", "key", SAVE_KEY[0])
        boxes = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True))
        if boxes:
            self.display.tool("xdotool", "windowfocus", "--sync", boxes[0])
            self.display.tool("xdotool", "key", "Return")
        made = wait_for(lambda: sorted(set(self.saved_states()) - before))
        self.assertTrue(made, "no presentation state written\n" + self.home.output(p)[-3000:])
        return made[-1]

    def saved_marks(self):
        path = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")

        def read():
            if not os.path.exists(path):
                return None
            done = subprocess.run(["xmllint", "--xpath", "string(//viewer_config/Marking2/@List)", path],
                                  capture_output=True, text=True)
            return (done.stdout,) if done.returncode == 0 else None
        found = wait_for(read, 60)
        return found[0] if found else None

    # --- the test

    def test_text_memo_and_marks(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        left, top, width, height = pane
        self.check_text(p, pane)
        self.check_text_by_click(p, pane)
        self.check_memo(p, pane)
        self.check_marks(p, pane)
        self.check_histogram(p, pane)
        self.close(p)

    def check_text_by_click(self, p, pane):
        """A click with the text tool asks for the text as a drag does: the letters go into the
        dialog, none to the view's keys, and the text stands at the point."""
        left, top, width, height = pane
        point = (left + width // 5, top + 3 * height // 4)
        self.choose_tool(TEXT_TOOL)
        before = self.colour_shot()
        self.click(point)
        window = self.dialog("Annotation", p)
        self.type_text("NOTE1")
        self.click_in(window, 32 / 117, 52 / 63)  # OK
        self.gone("Annotation", p)
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.changed(before)[point[1]:point[1] + 40, point[0]:point[0] + 80].sum() > 40),
                        "no text at the click\n" + self.home.output(p)[-3000:])
        self.keep("notes-text-click")
        # Only the text came: the rest of the pane still shows the image it showed.
        drawn = self.changed(before)
        drawn[point[1] - 20:point[1] + 60, point[0] - 20:point[0] + 120] = False
        self.assertLess(drawn[top:top + height, left:left + width].mean(), 0.02, "the pane changed beyond the text")

    def check_text(self, p, pane):
        left, top, width, height = pane
        anchor = (left + width // 3, top + height // 3)
        release = (left + width // 2 + 20, top + height // 2 + 20)
        self.choose_tool(TEXT_TOOL)
        before = self.colour_shot()
        self.press_drag(anchor, release)
        window = self.dialog("Annotation", p)
        self.type_text("a\\b|c")
        self.display.tool("xdotool", "key", "Return")
        self.type_text("second")
        self.keep("notes-text-dialog")
        self.click_in(window, 32 / 117, 52 / 63)  # OK
        self.gone("Annotation", p)
        self.move((left + width - 20, top + height - 20))
        # The leader in its colour from near the anchor toward the box, its filled head at the
        # anchor; the box's text right of and below the release point.
        self.assertTrue(wait_for(lambda: leader_pixels(self.colour_shot())[anchor[1] - 2:anchor[1] + 14,
                                                                           anchor[0] - 2:anchor[0] + 14].sum() > 20),
                        "no arrowhead at the anchor\n" + self.home.output(p)[-3000:])
        drawn = self.changed(before)
        text_area = drawn[release[1]:release[1] + 60, release[0]:release[0] + 120]
        self.assertGreater(int(text_area.sum()), 40, "no text at the release point")
        self.keep("notes-text")
        self.assertEqual(self.leader_width(anchor, release), 1)

        # "View && Edit Text" reopens the dialog with the text.
        self.choose_tool(SELECT_TOOL)
        middle = ((anchor[0] + release[0]) // 2, (anchor[1] + release[1]) // 2)
        self.move((middle[0], middle[1] + 1))
        self.move(middle)
        self.click(middle, "3")
        self.assertTrue(wait_for(lambda: self.light_face(self.screen_frame(False), *middle)), "no menu at the leader")
        self.display.tool("xdotool", "key", "Down", "Return")
        window = self.dialog("Annotation", p)
        self.keep("notes-text-edit")
        self.click_in(window, 85 / 117, 52 / 63)  # Cancel
        self.gone("Annotation", p)

        # "Properties.." with width 3 redraws the leader 3 pixels wide.
        self.move((middle[0], middle[1] + 1))
        self.move(middle)
        self.click(middle, "3")
        self.assertTrue(wait_for(lambda: self.light_face(self.screen_frame(False), *middle)), "no menu again")
        # View && Edit Text, separator, Delete, Delete all in this image, Delete all in this
        # series, separator, Properties..
        self.display.tool("xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Return")
        window = self.dialog("Annotation Property", p)
        self.keep("notes-property")
        self.shows_the_drawn_face(window)
        self.width_three(window)
        self.gone("Annotation Property", p)
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.leader_width(anchor, release) == 3),
                        "the leader is %d pixels wide" % self.leader_width(anchor, release))

        path = self.save_state(p)
        state = pydicom.dcmread(path)
        texts = [t for a in state.GraphicAnnotationSequence for t in getattr(a, "TextObjectSequence", [])]
        self.assertTrue(texts, "no text object saved")
        self.assertEqual(texts[0].UnformattedTextValue.replace("\r\n", "\n"), "a\\b|c\nsecond")

    def shows_the_drawn_face(self, window):
        """The text's font name list, right of "Name", reads the family Tahoma is drawn in."""
        if not (shutil.which("tesseract") and shutil.which("fc-match")):
            return
        drawn = subprocess.run(["fc-match", "-f", "%{family[0]}", "Tahoma"], capture_output=True,
                               text=True).stdout.strip().lower()
        x, y, w, h = self.geometry(window)
        left, top = int(x + 0.195 * w), int(y + 0.41 * h)
        pixels = np.asarray(self.display.root_pixels())[top:top + 19, left:left + 94].astype(int)
        # The list's light letters black, its dark ground white.
        grey = np.clip(255 - (pixels.mean(axis=2) - 125) * 255 / 70, 0, 255).astype(np.uint8)
        crop = os.path.join(self.home.root, "face.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (grey.shape[1], grey.shape[0]))
            f.write(grey.tobytes())
        big = os.path.join(self.home.root, "face.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "400%", big], check=True)
        read = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
        self.assertEqual(" ".join(read.split()).lower(), drawn, "the font name list at %d,%d %dx%d" % (x, y, w, h))

    def width_three(self, window):
        """The width list opened by its button, its third entry taken by keys, then OK."""
        x, y, w, h = self.geometry(window)
        # Below the caption band (the window's height includes it).
        button = (int(x + 0.42 * w), int(y + 0.20 * h))
        below = (slice(button[1] + 40, button[1] + 100), slice(button[0] - 60, button[0]))

        def list_open(shown):
            return lambda: (self.screen_colour[below].mean() > 200) == shown
        self.click(button)
        self.assertTrue(wait_for(list_open(True), 60), "the width list did not open")
        self.display.tool("xdotool", "key", "Down", "Down")
        self.keep("notes-property-width")
        self.display.tool("xdotool", "key", "Return")
        self.assertTrue(wait_for(list_open(False), 60), "the width list stayed open")
        self.click((int(x + 0.572 * w), int(y + 0.938 * h)))

    def check_memo(self, p, pane):
        left, top, width, height = pane
        self.choose_more_tool(MEMO_BUTTON, p)
        at = (left + 2 * width // 3, top + height // 3)
        self.click(at)
        window = self.dialog("Memo", p)
        self.type_text("Title one")
        self.display.tool("xdotool", "key", "Return")
        self.type_text("the memo text")
        self.keep("notes-memo-dialog")
        self.click_in(window, 46 / 147, 104 / 117)  # OK
        self.gone("Memo", p)
        self.move((left + width - 20, top + height - 20))
        self.keep("notes-memo")

    def check_marks(self, p, pane):
        left, top, width, height = pane
        self.choose_tool(MARKING_TOOL)
        at = (left + width // 4, top + 2 * height // 3)
        self.click(at)
        window = self.dialog("Marking", p)
        x, y, w, h = self.geometry(window)
        # Where the template puts the field and the buttons (the window's height includes its
        # caption band), the first two marks and the trash box.
        field, insert, add = ((int(x + 0.857 * w), int(y + fy * h)) for fy in (0.26, 0.36, 0.455))
        marks = [(x + 51 + 55 * i, y + 77) for i in range(2)]
        trash = (int(x + 0.857 * w), int(y + 0.70 * h))
        self.click(field)
        self.type_text("L/R")
        self.click(add)
        self.assertEqual(self.saved_marks(), "L/R\n")
        self.click(field)
        self.display.tool("xdotool", "key", "End", "BackSpace", "BackSpace", "BackSpace")
        self.type_text("X2")
        self.click(add)
        self.assertTrue(wait_for(lambda: self.saved_marks() == "L/R#%$!@X2\n"), self.saved_marks())
        self.keep("notes-marking-added")
        # The second mark dragged onto the trash box goes from the list and the file.
        self.display.tool("xdotool", "mousemove", str(marks[1][0]), str(marks[1][1]), "mousedown", "1")
        for k in range(1, 9):
            self.move((marks[1][0] + (trash[0] - marks[1][0]) * k // 8, marks[1][1] + (trash[1] - marks[1][1]) * k // 8))
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: self.saved_marks() == "L/R\n"), self.saved_marks())
        before = self.colour_shot()
        self.click(insert)
        self.gone("Marking", p)
        self.move((left + width - 20, top + height - 20))
        # The mark "X2" fills its square right of and below the click.
        self.assertTrue(wait_for(lambda: self.changed(before)[at[1]:at[1] + 40, at[0]:at[0] + 40].sum() > 60),
                        "no mark at the click\n" + self.home.output(p)[-3000:])
        self.keep("notes-mark")
    def check_histogram(self, p, pane):
        """A rectangle region's "Histogram", the first item of its menu, shows the dialog with
        the graph's black frame and the bars in the samples' greys."""
        left, top, width, height = pane
        start = (left + 3 * width // 4 - 60, top + 3 * height // 4 - 40)
        end = (start[0] + 70, start[1] + 60)
        self.choose_more_tool(RECTANGLE_REGION_BUTTON, p)
        self.press_drag(start, end, steps=4)
        self.choose_tool(SELECT_TOOL)
        edge = ((start[0] + end[0]) // 2, start[1])
        self.move((edge[0], edge[1] + 1))
        self.move(edge)
        self.click(edge, "3")
        self.assertTrue(wait_for(lambda: self.light_face(self.screen_frame(False), *edge)), "no menu at the region")
        self.keep("notes-region-menu")
        self.display.tool("xdotool", "key", "Down", "Return")
        window = self.dialog("ROI Histogram", p)
        x, y, w, h = self.geometry(window)

        def graph():
            shot = self.screen_colour[y + 30:y + h // 2, x + 40:x + w - 5]
            black = (shot.max(axis=2) < 10).sum()
            grey = ((shot.max(axis=2) - shot.min(axis=2) < 3) & (shot.max(axis=2) > 20)).sum()
            return black > 100 and grey > 200
        self.assertTrue(wait_for(graph), "no graph in the histogram dialog")
        self.keep("notes-histogram")
        self.display.tool("xdotool", "key", "Return")
        self.gone("ROI Histogram", p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
