"""The key-image note a user opens on a key-object series, on a 1280 x 1024 and on a 1024 x 768
screen under Xvfb, one start each, on the documents' medium (a CT study, an encapsulated PDF and
a key object selection titled "For Teaching", made at test time): the key-object pane's menu,
"Key Images", shows the note; its window (its geometry read from the window system) lies within
the screen, its title field holds the document's title, and Escape closes it. Every caption it
shows is read whole by the screen case's tear-down. PELIDOR_SHOTS=<folder> keeps the screenshots
to look at."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# The documents' test takes the screen helpers' folder, then the program, off the command line.
import pdf_key_note_screen_test as documents  # noqa: E402
import pdf_key_note_medium  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402


class KeyImageDialogsTourTest(documents.PdfKeyNoteScreenTest):
    WIDTH, HEIGHT = 1280, 1024

    # Only this file's tour runs here; the helpers are the documents' test's.
    test_pdf_symbol_and_opener_header_tool_and_key_image_note = None

    def test_the_key_image_note_lies_within_the_screen_and_closes_by_escape(self):
        p = self.open_study()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        panes = self.settled_panes(p)
        self.assertEqual(len(panes), 4, panes)
        note = self.open_key_image_note(p, panes[2])
        x, y, w, h = wait_still(lambda: self.geometry(note), 60)
        self.wait_settled(30)
        self.keep("tour-key-image-note-%d" % self.HEIGHT)
        self.assertTrue(0 <= x and 0 <= y and x + w <= self.WIDTH and y + h <= self.HEIGHT,
                        "the note stands at %s on the %dx%d screen" % ((x, y, w, h), self.WIDTH, self.HEIGHT))
        self.display.tool("xdotool", "windowfocus", "--sync", note)
        # The title's field has the focus when the note opens.
        title = self.copied_text(None, lambda text: text.strip() != "", click=False)
        self.assertEqual(title.strip(), pdf_key_note_medium.TITLE)
        self.display.tool("xdotool", "windowfocus", "--sync", note, "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Key Image$", p.pid, True), 60),
                        "Escape left the note open")
        self.close(p)


class KeyImageDialogsTourSmallScreenTest(KeyImageDialogsTourTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    unittest.main()
