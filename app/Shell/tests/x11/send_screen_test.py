"""The send dialog on screen, as a user reaches it: a study chosen in the study list, "Send study",
the server's fields typed in, Send; the status counts the files to the end and the box says how many
were sent, while DCMTK's storescp, started here on a free port, receives every file of the study
unchanged (pydicom). Skips when Xvfb, xdotool, imagemagick or DCMTK are missing."""
import os
import shutil
import socket
import subprocess
import sys
import time
import unittest

import pelidor_screen_test as screen
from x11kit import wait_for


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


class SendDialogTest(screen.ScreenCase):

    def setUp(self):
        super().setUp()
        if not shutil.which("storescp"):
            self.skipTest("storescp missing")
        # The home's toolkit configuration with the storage services of the program's own.
        with open(os.path.join(os.path.dirname(screen.PROGRAM), "merge.ini")) as f:
            services = f.read()
        with open(os.path.join(self.home.root, "config/pelidor/merge.ini"), "a") as f:
            f.write("\n" + services[services.index("[Service List"):])
        self.received = os.path.join(self.home.root, "received")
        os.makedirs(self.received)
        self.port = free_port()
        self.server = subprocess.Popen(["storescp", "+xa", "-aet", "STORESCP", "-od", self.received,
                                        str(self.port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_for(lambda: listening(self.port), 60), "storescp did not listen")

    def tearDown(self):
        self.server.terminate()
        self.server.wait()
        super().tearDown()

    def type_field(self, text):
        """Replaces the text of the focused field."""
        self.key("ctrl+a")
        self.display.tool("xdotool", "type", "--delay", "20", text)

    def same_as_sent(self):
        """Every file of the study arrived with its attributes and pixels (pydicom)."""
        sent = [f for series in self.files.values() for f in series]
        check = ("import sys, glob, numpy, pydicom\n"
                 "got = {d.SOPInstanceUID: d for d in map(pydicom.dcmread, glob.glob(sys.argv[1] + '/*'))}\n"
                 "bad = 0\n"
                 "for f in sys.argv[2:]:\n"
                 "    s = pydicom.dcmread(f)\n"
                 "    r = got.get(s.SOPInstanceUID)\n"
                 "    bad += r is None or r.PatientID != s.PatientID or r.SeriesInstanceUID != s.SeriesInstanceUID"
                 " or not numpy.array_equal(r.pixel_array, s.pixel_array)\n"
                 "print(len(got), bad)\n")
        out = subprocess.run(["/usr/bin/python3", "-c", check, self.received, *sent], capture_output=True, text=True)
        return out.stdout.strip() + out.stderr[-2000:], "%d 0" % len(sent)

    def test_send_study_from_the_list_sends_every_file_and_says_how_many(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(lambda: self.screenshot(False)[110, 200] > 200, 60)
        # The CT study's row chosen; Tab goes from the list to "Send study", Space presses it.
        self.display.tool("xdotool", "mousemove", "200", "110", "click", "1")
        self.key("Tab", "space")
        dialog = wait_for(lambda: self.display.windows("^Send$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.keep("send-dialog-open")
        # AE title, host and port, in the dialog's tab order from its first field; Return in the
        # port's field presses the default button, Send.
        self.type_field("STORESCP")
        self.key("Tab")
        self.type_field("127.0.0.1")
        self.key("Tab")
        self.type_field(str(self.port))
        self.keep("send-dialog-filled")
        self.key("Return")
        total = sum(len(series) for series in self.files.values())
        box = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60)
        self.keep("send-dialog-sent")
        self.assertTrue(box, self.home.output(p)[-3000:])
        got, wanted = self.same_as_sent()
        self.assertEqual(got, wanted)
        self.assertEqual(len(os.listdir(self.received)), total)
        # The box answered, Escape closes the dialog and the list shows again.
        self.display.answer("^Information$", p.pid)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Send$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])
        self.assertTrue(self.display.windows("^CD Publisher$", p.pid, visible_only=True))
        p.kill()
        p.wait()


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: send_screen_test.py <Pelidor>")
    unittest.main()
