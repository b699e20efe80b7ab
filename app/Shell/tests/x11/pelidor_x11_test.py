"""The main program under Xvfb: its frame over the monitor, one running copy, the hand-over of
a later start's command line, the already-running box, a stale lock, the close and the DICOM
start without a toolkit configuration. Skips when Xvfb or xdotool cannot be used."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
FILESET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../../worklist/Marnoc/tests/make_fileset.py")
DISPLAY = ":%d" % (70 + os.getpid() % 200)


def tool(*args):
    return subprocess.run(args, env=dict(os.environ, DISPLAY=DISPLAY), capture_output=True, text=True, timeout=20)


def wait_for(predicate, seconds=10.0):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return None


class PelidorX11Test(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not shutil.which("Xvfb") or not shutil.which("xdotool") or not shutil.which("xwininfo"):
            raise unittest.SkipTest("Xvfb, xdotool or xwininfo missing")
        cls.xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: tool("xdpyinfo").returncode == 0 if shutil.which("xdpyinfo") else
                        tool("xwininfo", "-root").returncode == 0):
            cls.xvfb.kill()
            raise unittest.SkipTest("Xvfb did not start")
        # A medium with a DICOMDIR, made once for the class.
        cls.fileset = tempfile.mkdtemp(prefix="pelidor-x11-set-")
        subprocess.run(["/usr/bin/python3", FILESET, cls.fileset], check=True, stdout=subprocess.DEVNULL)
        cls.medium = os.path.join(cls.fileset, "medium")

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.terminate()
        cls.xvfb.wait()
        shutil.rmtree(cls.fileset, ignore_errors=True)

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="pelidor-x11-")
        for sub in ("config/pelidor", "cache", "data", "runtime", "medium"):
            os.makedirs(os.path.join(self.home, sub), mode=0o700)
        with open(os.path.join(self.home, "config/pelidor/merge.ini"), "w") as f:
            f.write("[Parameters]\nTCPIP_LISTEN_PORT = 104\n")
        self.env = dict(os.environ, DISPLAY=DISPLAY, QT_QPA_PLATFORM="xcb", PELIDOR_DEBUG_OUTPUT="1",
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_RUNTIME_DIR=os.path.join(self.home, "runtime"))
        self.running = []

    def tearDown(self):
        for p in self.running:
            if p.poll() is None:
                p.kill()
                p.wait()
            p.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def start(self, *args, program=None):
        log = open(os.path.join(self.home, "log-%d.txt" % len(self.running)), "w+")
        p = subprocess.Popen([program or PROGRAM, *args], env=self.env, stdout=log, stderr=subprocess.STDOUT)
        p.log = log
        self.running.append(p)
        return p

    def output(self, p):
        p.log.flush()
        with open(p.log.name) as f:
            return f.read()

    def windows(self, name, pid=None):
        args = ["xdotool", "search", "--all"] + (["--pid", str(pid)] if pid else []) + ["--name", name]
        return [w for w in tool(*args).stdout.split()]

    def geometry(self, window):
        info = tool("xwininfo", "-id", window).stdout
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
        visible = [w for w in frames if "IsViewable" in tool("xwininfo", "-id", w).stdout]
        self.assertEqual(len(visible), 1)
        self.assertEqual(self.geometry(visible[0]), (0, 0, 1280, 1024))
        self.assertTrue(self.windows("^Tessarin Pelidor$", first.pid))

        # A later start with a folder and a command line of more than 255 characters.
        long_line = [self.medium] + ["/op:" + "x" * 300, "/us:doctor"]
        second = self.start(*long_line)
        self.assertEqual(second.wait(timeout=20), 0)
        # The trace shows at most 259 characters of it.
        expected = ("Command line from another start : " + " ".join(long_line))[:259]
        self.assertTrue(wait_for(lambda: expected in self.output(first)), self.output(first))

        # Without arguments the later start shows the already-running box and nothing else.
        third = self.start()
        boxes = wait_for(lambda: self.windows("^Pelidor$", third.pid))
        self.assertTrue(boxes, self.output(third))
        self.assertFalse(self.windows("^Tessarin Pelidor$", third.pid))
        third.kill()
        third.wait()

        # Alt+F4 on the main window: viewer module, study list, window; exit code 0.
        main = self.windows("^Tessarin Pelidor$", first.pid)[0]
        tool("xdotool", "windowfocus", "--sync", main)
        tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertEqual(first.wait(timeout=20), 0)
        out = self.output(first)
        self.assertLess(out.index("Start Close main window"), out.index("End Close main window"))

    def pixel(self, x, y):
        shot = os.path.join(self.home, "shot.png")
        tool("import", "-window", "root", shot)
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
        tool("xdotool", "mousemove", "200", "110", "click", "--repeat", "2", "--delay", "80", "1")
        self.assertTrue(wait_for(lambda: self.pixel(730, 400) < 30), self.output(p))
        main = self.windows("^Tessarin Pelidor$", p.pid)[0]
        tool("xdotool", "windowfocus", "--sync", main)
        tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.pixel(730, 400) > 200), self.output(p))
        tool("xdotool", "windowfocus", "--sync", main)
        tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        # The double click opened the study, so closing asks first; OK closes the exams.
        boxes = wait_for(lambda: self.windows("^Information$", p.pid))
        self.assertTrue(boxes, self.output(p))
        tool("xdotool", "windowfocus", "--sync", boxes[0])
        tool("xdotool", "key", "Return")
        self.assertEqual(p.wait(timeout=20), 0)

    def test_folder_without_dicomdir_says_so_and_still_closes(self):
        p = self.start(os.path.join(self.home, "medium"))
        boxes = wait_for(lambda: self.windows("^Information$", p.pid))
        self.assertTrue(boxes, self.output(p))
        tool("xdotool", "windowfocus", "--sync", boxes[0])
        tool("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: self.windows("^CD Publisher$", p.pid)), self.output(p))
        main = self.windows("^Tessarin Pelidor$", p.pid)[0]
        tool("xdotool", "windowfocus", "--sync", main)
        tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertEqual(p.wait(timeout=20), 0)

    def test_lock_of_a_killed_copy_does_not_block(self):
        first = self.start()
        self.assertTrue(wait_for(lambda: self.windows("^Tessarin Pelidor$", first.pid)))
        first.send_signal(signal.SIGKILL)
        first.wait()
        again = self.start()
        self.assertTrue(wait_for(lambda: self.windows("^Tessarin Pelidor$", again.pid)), self.output(again))

    def test_missing_merge_ini_ends_start_up(self):
        # A copy of the program in a folder of its own: no merge.ini beside it either.
        os.remove(os.path.join(self.home, "config/pelidor/merge.ini"))
        alone = os.path.join(self.home, "program")
        os.makedirs(alone)
        shutil.copy(PROGRAM, alone)
        p = self.start(program=os.path.join(alone, os.path.basename(PROGRAM)))
        boxes = wait_for(lambda: self.windows("^Pelidor$", p.pid))
        self.assertTrue(boxes, self.output(p))
        self.assertFalse(self.windows("^Tessarin Pelidor$", p.pid))
        tool("xdotool", "windowfocus", "--sync", boxes[0])
        tool("xdotool", "key", "Return")
        self.assertIsNotNone(wait_for(lambda: p.poll() is not None))

        self.assertEqual(p.wait(timeout=20), 0)

    def test_ae_title_with_backslash_ends_start_up(self):
        os.makedirs(os.path.join(self.home, "config/pelidor/Common"))
        with open(os.path.join(self.home, "config/pelidor/Common/local_aetitle.xml"), "w") as f:
            f.write("<local_aetitle>BAD\\TITLE</local_aetitle>")
        p = self.start()
        boxes = wait_for(lambda: self.windows("^Pelidor$", p.pid))
        self.assertTrue(boxes, self.output(p))
        self.assertFalse(self.windows("^Tessarin Pelidor$", p.pid))
        tool("xdotool", "windowfocus", "--sync", boxes[0])
        tool("xdotool", "key", "Return")
        self.assertEqual(p.wait(timeout=20), 0)
        self.assertIn("LocalAETitle setting failed.", self.output(p))


if __name__ == "__main__":
    if not PROGRAM:
        sys.exit("usage: pelidor_x11_test.py <Pelidor>")
    unittest.main()
