"""The order of the user's own hanging protocols changed in the editor and kept, under Xvfb on the
CT study made at test time. In the editor ("Hanging protocols..." of the toolbox's protocol list)
the filters User and CT are chosen and two protocols made with New, a name and Save; the second
row is selected, moved up with the arrow button and the order saved with Save and Yes to "The
protocol order has changed. Save the new order?". The program keeps running, the user's store
holds the new priorities (xmllint), and after a restart the editor lists the protocols in the
new order (the names read by tesseract).
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import glob
import os
import shutil
import subprocess
import sys
import time
import unittest

import numpy as np

import pelidor_screen_test as screen
from protocol_editor_screen_test import SELECTED_ROWS, EditorCase, runs_of
from x11kit import stays, still, wait_for

# The editor covers the 1280 x 1024 screen: the level and modality filters, the list's entries
# below them (one per 19 pixels), New, the up arrow, the name box of step 1, Save and Close.
LEVEL_FILTER = (50, 68)
MODALITY_FILTER = (133, 68)
FILTER_ENTRY = 19
USER_ENTRY, CT_ENTRY = 3, 2
NEW = (50, 97)
UP = (358, 97)
NAME = (650, 54)
SAVE = (1061, 999)
CLOSE = (1224, 999)
# The list's name column.
NAMES = (14, 110)
MADE = ("alpha", "beta")


class ProtocolOrderTest(EditorCase):
    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")

    def selected_row(self):
        """The list's highlighted row as (top, pitch), None when no row is: read in the empty
        description column, as the names are long enough to reach the next columns."""
        band = self.colour()[:, 300:340]
        lit = np.zeros(band.shape[0], bool)
        for colour in SELECTED_ROWS:
            lit |= np.all(np.abs(band - colour) <= 3, axis=2).mean(axis=1) > 0.9
        runs = [(top, length + 1) for top, length in runs_of(lit) if length >= 8]
        return runs[0] if runs else None

    def shown_windows(self):
        return {top.window for top in self.display.top_levels() if top.viewable}

    def choose_filter(self, place, entry):
        """A filter's list dropped and its entry taken, once the list shows. The list is a window
        of its own, which the click on its entry closes. The list takes no release for a moment
        after it opens, a moment a slow build's busy event loop can stretch past the click: an
        entry's click that leaves the list open is given again, as a user would."""
        item = (place[0] - 20, place[1] + 2 + FILTER_ENTRY * entry - FILTER_ENTRY // 2 + 9)
        before = self.colour()[item[1], item[0]].copy()
        closed = self.shown_windows()
        self.click(*place)
        self.assertTrue(wait_for(lambda: np.abs(self.colour()[item[1], item[0]] - before).sum() > 30, 30),
                        "the filter's list did not drop")
        dropped = wait_for(lambda: self.shown_windows() - closed, 30)
        self.assertTrue(dropped, "the filter's list has no window")
        taken = [0.0, 0]

        def list_closed():
            if time.monotonic() - taken[0] > 5 * taken[1]:
                self.click(*item)
                taken[0], taken[1] = time.monotonic(), taken[1] + 1
            return not (self.shown_windows() & dropped)
        self.assertTrue(wait_for(list_closed, 60), "the filter's entry was not taken")
        self.wait_settled(30)

    def answer_questions(self, p, key="Return"):
        """Each box the program asks in meanwhile answered with the key, until the screen has
        stood still for five seconds with none up: a box comes, if at all, once the program has
        done what it was asked (a wait of five seconds for a box that does not come was stretched
        to twenty on a loaded machine, twice a protocol)."""
        while True:
            quiet = still(lambda: self.screenshot(False), quiet=5.0)
            asked = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True)
                             or (quiet() is not None and "none"), 60)
            if not asked or asked == "none":
                return
            self.display.answer("^Information$", p.pid, key=key)
            wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 10)

    def make_protocol(self, p, name):
        self.click(*NEW)
        self.wait_settled(30)
        self.click(*NAME)
        self.display.tool("xdotool", "type", "--delay", "40", name)
        self.click(*SAVE)
        # A question about the modality's hanging-protocol switch, when one comes, keeps it off.
        self.answer_questions(p, key="Escape")
        self.wait_settled(30)

    def row_names(self, rows):
        """The names of the list's first rows, read by tesseract in lower case."""
        first = wait_for(self.selected_row, 30)
        self.assertIsNotNone(first, "no row is selected")
        top, pitch = first
        # The selected row is the first or a later one: the list starts right under its header.
        while top - pitch > 130:
            top -= pitch
        shot = self.colour()
        names = []
        for n in range(rows):
            band = shot[top + n * pitch + 1:top + (n + 1) * pitch - 1, NAMES[0]:NAMES[1]]
            ground = np.median(band.reshape(-1, 3), axis=0)
            ink = np.abs(band - ground).sum(axis=2) > 150
            crop = os.path.join(self.home.root, "row.pgm")
            with open(crop, "wb") as f:
                f.write(b"P5 %d %d 255\n" % (ink.shape[1], ink.shape[0]))
                f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
            big = os.path.join(self.home.root, "row.png")
            subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "6", "-resize", "400%", big], check=True)
            out = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                                 env=dict(os.environ, OMP_THREAD_LIMIT="1"))
            names.append(out.stdout.strip().lower())
        return names

    def order(self, names):
        return [made for name in names for made in MADE if made in name]

    def listed_order(self):
        """The order of the made protocols in the list's first rows, once both rows are drawn: on
        a loaded machine the list can still be repainting when it is first read."""
        found = wait_for(lambda: (lambda order: order if len(order) == len(MADE) else None)(
            self.order(self.row_names(len(MADE)))), 30)
        return found or self.order(self.row_names(len(MADE)))

    def stored_priorities(self):
        store = os.path.join(self.home.root, "config", "pelidor", "HangingProtocol")
        found = {}
        for path in glob.glob(os.path.join(store, "*.xml")):
            name = subprocess.run(["xmllint", "--xpath", "string(//hangprot_name)", path], capture_output=True,
                                  text=True).stdout
            priority = subprocess.run(["xmllint", "--xpath", "string(//priority)", path], capture_output=True,
                                      text=True).stdout
            found.update({made: priority.strip() for made in MADE if made in name})
        return found

    def open_filtered_editor(self, p):
        window = self.open_editor(p)
        self.wait_settled(30)
        self.choose_filter(LEVEL_FILTER, USER_ENTRY)
        self.choose_filter(MODALITY_FILTER, CT_ENTRY)
        return window

    def test_a_new_order_of_the_users_protocols_is_saved_and_kept(self):
        for name in ("tesseract", "convert"):
            if not shutil.which(name):
                self.skipTest(name + " missing")
        p = self.start_and_open_first_row()
        self.open_filtered_editor(p)
        for name in MADE:
            self.make_protocol(p, name)
        self.keep("order-made")
        self.assertEqual(self.listed_order(), list(MADE))
        self.assertEqual(self.stored_priorities(), {"alpha": "0", "beta": "1"})
        # The second row up, and the order saved.
        top, pitch = wait_for(self.selected_row, 30)
        self.click(60, top + pitch // 2)
        self.assertTrue(wait_for(lambda: (self.selected_row() or (0,))[0] == top, 30), "the second row stayed")
        self.click(*UP)
        self.assertTrue(wait_for(lambda: (self.selected_row() or (0,))[0] == top - pitch, 30), "the row did not move up")
        self.click(*SAVE)
        self.assertTrue(self.display.answer("^Information$", p.pid), "no question about the new order")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 30))
        # The program goes on after the save (given two seconds, stretched by the load, to end).
        self.assertTrue(stays(lambda: p.poll() is None, 2), "the program ended\n" + self.home.output(p)[-3000:])
        self.keep("order-saved")
        self.assertEqual(self.listed_order(), ["beta", "alpha"])
        saved = {"alpha": "1", "beta": "0"}
        wait_for(lambda: self.stored_priorities() == saved, 30)
        self.assertEqual(self.stored_priorities(), saved)
        self.click(*CLOSE)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Hanging protocol configuration$", p.pid,
                                                                   visible_only=True), 60))
        self.assertIsNone(p.poll(), "the program ended at Close\n" + self.home.output(p)[-3000:])
        self.close(p)
        # The next start lists them in the saved order.
        p = self.start_and_open_first_row()
        self.open_filtered_editor(p)
        self.keep("order-after-restart")
        self.assertEqual(self.listed_order(), ["beta", "alpha"])
        self.assertEqual(self.stored_priorities(), {"alpha": "1", "beta": "0"})
        self.click(*CLOSE)
        self.close(p)

    def arrows(self):
        """The up and down arrows' faces, side by side right of Copy."""
        return self.colour()[UP[1] - 8:UP[1] + 8, UP[0] - 8:UP[0] + 40].copy()

    def test_the_filter_and_the_arrows_follow_the_protocols_made_in_the_same_run(self):
        for name in ("tesseract", "convert"):
            if not shutil.which(name):
                self.skipTest(name + " missing")
        p = self.start_and_open_first_row()
        self.open_editor(p)
        self.wait_settled(30)
        self.choose_filter(LEVEL_FILTER, USER_ENTRY)
        for name in MADE:
            self.make_protocol(p, name)
        self.keep("made-under-all")
        # Under "All" the order of one modality cannot be changed: the arrows are greyed, and a
        # click on one moves nothing.
        greyed = self.arrows()
        top, pitch = wait_for(self.selected_row, 30)
        self.click(*UP)
        self.wait_settled(10)
        self.assertEqual((self.selected_row() or (0,))[0], top, "the row moved under All")
        # The protocols' modality is offered at once, and under it the arrows act.
        self.choose_filter(MODALITY_FILTER, CT_ENTRY)
        self.keep("made-under-ct")
        self.assertEqual(self.listed_order(), list(MADE))
        self.assertTrue(wait_for(lambda: np.abs(self.arrows().astype(int) - greyed.astype(int)).max() > 40, 30),
                        "the arrows look the same under CT as under All")
        # The last one made, the second row, is selected; up it goes.
        top, pitch = wait_for(self.selected_row, 30)
        self.click(60, top + pitch // 2)
        self.assertTrue(wait_for(lambda: (self.selected_row() or (0,))[0] == top, 30), "the second row stayed")
        self.click(*UP)
        self.assertTrue(wait_for(lambda: (self.selected_row() or (0,))[0] == top - pitch, 30), "the row did not move up")
        self.assertEqual(self.listed_order(), ["beta", "alpha"])
        self.click(*CLOSE)
        self.answer_questions(p, key="Escape")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
