"""The main program under Xvfb: its frame over the monitor, one running copy, the hand-over of
a later start's command line, the already-running box, a stale lock, the close and the DICOM
start without a toolkit configuration. Skips when Xvfb or xdotool cannot be used."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

from x11kit import ProgramHome, XDisplay, wait_for

PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
FILESET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../../worklist/Marnoc/tests/make_fileset.py")


class PelidorX11Test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = XDisplay()
        # A medium with a DICOMDIR, made once for the class.
        cls.fileset = tempfile.mkdtemp(prefix="pelidor-x11-set-")
        subprocess.run(["/usr/bin/python3", FILESET, cls.fileset], check=True, stdout=subprocess.DEVNULL)
        cls.medium = os.path.join(cls.fileset, "medium")

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        shutil.rmtree(cls.fileset, ignore_errors=True)

    def setUp(self):
        self.kit = ProgramHome(self.display)
        self.home = self.kit.root

    def tearDown(self):
        self.kit.close()

    def start(self, *args, program=None):
        return self.kit.start(program or PROGRAM, *args)

    def output(self, p):
        return self.kit.output(p)

    def windows(self, name, pid=None):
        return self.display.windows(name, pid)

    def main_window(self, process):
        # A search that meets a window going away finds nothing: ask again.
        found = wait_for(lambda: self.windows("^Tessarin Pelidor( - .*)?$", process.pid))
        self.assertTrue(found, self.output(process))
        return found[0]

    def geometry(self, window):
        info = self.display.tool("xwininfo", "-id", window).stdout
        values = {}
        for line in info.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    values[key] = int(line.split(":")[1])
        return (values.get("Absolute upper-left X"), values.get("Absolute upper-left Y"), values.get("Width"),
                values.get("Height"))

    def test_frame_over_monitor_hand_over_and_close(self):
        first = self.start(self.medium)
        self.assertTrue(wait_for(lambda: self.windows("^CD Publisher$", first.pid)), self.output(first))
        frames = wait_for(lambda: self.windows("^Tessarin PACS$", first.pid))
        self.assertTrue(frames, self.output(first))
        visible = [w for w in frames if "IsViewable" in self.display.tool("xwininfo", "-id", w).stdout]
        self.assertEqual(len(visible), 1)
        self.assertEqual(self.geometry(visible[0]), (0, 0, 1280, 1024))
        self.assertTrue(self.windows("^Tessarin Pelidor( - .*)?$", first.pid))

        # A later start with a folder and a command line of more than 255 characters.
        long_line = [self.medium] + ["/op:" + "x" * 300, "/us:doctor"]
        second = self.start(*long_line)
        self.assertEqual(second.wait(timeout=60), 0)
        # The trace shows at most 259 characters of it.
        expected = ("Command line from another start : " + " ".join(long_line))[:259]
        self.assertTrue(wait_for(lambda: expected in self.output(first)), self.output(first))

        # Without arguments the later start shows the already-running box and nothing else.
        third = self.start()
        boxes = wait_for(lambda: self.windows("^Pelidor$", third.pid))
        self.assertTrue(boxes, self.output(third))
        self.assertFalse(self.windows("^Tessarin Pelidor( - .*)?$", third.pid))
        third.kill()
        third.wait()

        # Alt+F4 on the main window: viewer module, study list, window; exit code 0.
        main = self.main_window(first)
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertEqual(first.wait(timeout=60), 0)
        out = self.output(first)
        self.assertLess(out.index("Start Close main window"), out.index("End Close main window"))

    def pixel(self, x, y):
        shot = os.path.join(self.home, "shot.png")
        self.display.tool("import", "-window", "root", shot)
        text = subprocess.run(["convert", shot, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:"],
                              capture_output=True, text=True).stdout
        values = [int(v) for v in text[text.index("(") + 1:text.index(")")].split(",")[:3]]
        return sum(values) / 3

    def test_study_row_double_click_hides_the_list_and_alt_v_shows_it(self):
        if not shutil.which("import") or not shutil.which("convert"):
            self.skipTest("imagemagick missing")
        p = self.start(self.medium)
        self.assertTrue(wait_for(lambda: self.windows("^CD Publisher$", p.pid)), self.output(p))
        # The study list's empty rows are light; behind it, once the study is open, the gap
        # between the first two panes' images is black.
        self.assertTrue(wait_for(lambda: self.pixel(730, 400) > 200), self.output(p))
        self.display.tool("xdotool", "mousemove", "200", "110", "click", "--repeat", "2", "--delay", "80", "1")
        self.assertTrue(wait_for(lambda: self.pixel(730, 400) < 30), self.output(p))
        main = self.main_window(p)
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.pixel(730, 400) > 200), self.output(p))
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        # The double click opened the study, so closing asks first; OK closes the exams.
        self.assertTrue(self.display.answer("^Information$", p.pid), self.output(p))
        self.assertEqual(p.wait(timeout=60), 0)

    def test_folder_without_dicomdir_says_so_and_still_closes(self):
        p = self.start(os.path.join(self.home, "medium"))
        self.assertTrue(self.display.answer("^Information$", p.pid), self.output(p))
        self.assertTrue(wait_for(lambda: self.windows("^CD Publisher$", p.pid)), self.output(p))
        main = self.main_window(p)
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertEqual(p.wait(timeout=60), 0)

    def test_lock_of_a_killed_copy_does_not_block(self):
        first = self.start()
        self.assertTrue(wait_for(lambda: self.windows("^Tessarin Pelidor( - .*)?$", first.pid)))
        first.send_signal(signal.SIGKILL)
        first.wait()
        again = self.start()
        self.assertTrue(wait_for(lambda: self.windows("^Tessarin Pelidor( - .*)?$", again.pid)), self.output(again))

    def test_missing_merge_ini_ends_start_up(self):
        # A copy of the program in a folder of its own: no merge.ini beside it either.
        os.remove(os.path.join(self.home, "config/pelidor/merge.ini"))
        alone = os.path.join(self.home, "program")
        os.makedirs(alone)
        shutil.copy(PROGRAM, alone)
        p = self.start(program=os.path.join(alone, os.path.basename(PROGRAM)))
        self.assertTrue(wait_for(lambda: self.windows("^Pelidor$", p.pid)), self.output(p))
        self.assertFalse(self.windows("^Tessarin Pelidor( - .*)?$", p.pid))
        self.assertTrue(self.display.answer("^Pelidor$", p.pid), self.output(p))
        self.assertIsNotNone(wait_for(lambda: p.poll() is not None))

        self.assertEqual(p.wait(timeout=60), 0)

    def test_ae_title_with_backslash_ends_start_up(self):
        os.makedirs(os.path.join(self.home, "config/pelidor/Common"))
        with open(os.path.join(self.home, "config/pelidor/Common/local_aetitle.xml"), "w") as f:
            f.write("<local_aetitle>BAD\\TITLE</local_aetitle>")
        p = self.start()
        self.assertTrue(wait_for(lambda: self.windows("^Pelidor$", p.pid)), self.output(p))
        self.assertFalse(self.windows("^Tessarin Pelidor( - .*)?$", p.pid))
        self.assertTrue(self.display.answer("^Pelidor$", p.pid), self.output(p))
        self.assertEqual(p.wait(timeout=60), 0)
        self.assertIn("LocalAETitle setting failed.", self.output(p))


if __name__ == "__main__":
    if not PROGRAM:
        sys.exit("usage: pelidor_x11_test.py <Pelidor>")
    unittest.main()
