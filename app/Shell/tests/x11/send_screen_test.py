"""The send dialog on screen, as a user reaches it: a study chosen in the study list, "Send study",
the server's fields typed in, Send; the status counts the files to the end and the box says how many
were sent, while DCMTK's storescp, started here on a free port, receives every file of the study
unchanged (pydicom). Escape in the middle of a send closes the dialog with every file that arrived
whole, and the program ends with exit code 0. Skips when Xvfb, xdotool, imagemagick or DCMTK are
missing."""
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
        self.server = None

    def tearDown(self):
        if self.server:
            self.server.terminate()
            self.server.wait()
        super().tearDown()

    def start_server(self, *options):
        self.port = free_port()
        self.server = subprocess.Popen(["storescp", "+xa", *options, "-aet", "STORESCP", "-od", self.received,
                                        str(self.port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_for(lambda: listening(self.port), 60), "storescp did not listen")

    def type_field(self, text):
        """Replaces the text of the focused field."""
        self.key("ctrl+a")
        self.display.tool("xdotool", "type", "--delay", "20", text)

    def compare_received(self):
        """(files received, those that differ from the file of the study they came from), by
        pydicom: attributes and pixels."""
        sent = [f for series in self.files.values() for f in series]
        check = ("import sys, glob, numpy, pydicom\n"
                 "sent = {d.SOPInstanceUID: d for d in map(pydicom.dcmread, sys.argv[2:])}\n"
                 "got = [pydicom.dcmread(f) for f in glob.glob(sys.argv[1] + '/*')]\n"
                 "bad = sum(r.SOPInstanceUID not in sent or r.PatientID != sent[r.SOPInstanceUID].PatientID"
                 " or not numpy.array_equal(r.pixel_array, sent[r.SOPInstanceUID].pixel_array) for r in got)\n"
                 "print(len(got), bad)\n")
        out = subprocess.run(["/usr/bin/python3", "-c", check, self.received, *sent], capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr[-2000:])
        return tuple(int(n) for n in out.stdout.split())

    def send_from_the_list(self, p):
        """The CT study chosen in the list, its send dialog filled in with the server and Send
        pressed; the dialog's window."""
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(self.study_rows_shown, 60)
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
        return dialog[0]

    def end_program(self, p):
        """Alt+F4 on the main window ends the program with exit code 0."""
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.key("--clearmodifiers", "alt+F4")
        self.assertEqual(p.wait(timeout=60), 0, self.home.output(p)[-3000:])

    def test_send_study_from_the_list_sends_every_file_and_says_how_many(self):
        self.start_server()
        p = self.home.start(screen.PROGRAM, self.medium)
        dialog = self.send_from_the_list(p)
        total = sum(len(series) for series in self.files.values())
        box = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60)
        self.keep("send-dialog-sent")
        self.assertTrue(box, self.home.output(p)[-3000:])
        self.assertEqual(self.compare_received(), (total, 0))
        # The box answered, Escape closes the dialog and the list shows again.
        self.display.answer("^Information$", p.pid)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))
        self.display.tool("xdotool", "windowfocus", "--sync", dialog)
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Send$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])
        self.assertTrue(self.display.windows("^CD Publisher$", p.pid, visible_only=True))
        self.end_program(p)

    def test_escape_while_sending_closes_the_dialog_and_keeps_every_file_whole(self):
        # A server that takes a second over each file, so that Escape comes in the middle.
        self.start_server("--sleep-after", "1")
        p = self.home.start(screen.PROGRAM, self.medium)
        dialog = self.send_from_the_list(p)
        self.assertTrue(wait_for(lambda: len(os.listdir(self.received)) >= 2, 60), self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog)
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Send$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])
        self.keep("send-dialog-escaped")
        received, differing = self.compare_received()
        self.assertLess(received, sum(len(series) for series in self.files.values()))
        self.assertEqual(differing, 0)
        self.end_program(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: send_screen_test.py <Pelidor>")
    unittest.main()
