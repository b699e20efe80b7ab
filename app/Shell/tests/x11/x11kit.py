"""What the program's tests under Xvfb share: the display, the tools run on it, waits, a home of
the test's own (config, cache, data and runtime folders) and the program started there."""
import ctypes
import ctypes.util
import os
import select
import shutil
import subprocess
import tempfile
import time
import unittest

import numpy as np


def wait_for(predicate, seconds=60.0):
    """The predicate's first true value within the bound (generous: a loaded machine with a
    sanitizer is slow, and a state that comes returns at once), else None."""
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return None


class XDisplay:
    """An Xvfb server of the given screens; SkipTest when Xvfb or the tools asked for are missing."""

    def __init__(self, screens=("1280x1024x24",), tools=("xdotool", "xwininfo"), extra=()):
        for name in ("Xvfb",) + tuple(tools):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        # The server takes a free display number itself and writes it once it accepts clients:
        # a number chosen here could be taken by another test's server meanwhile.
        ready, written = os.pipe()
        # The screens live in files there, so a test reads their pixels without a grabbing tool
        # (ImageMagick's import was a fifth of a screen test's processor time). No cursor is
        # drawn: a grab leaves it out too.
        self.frames = tempfile.mkdtemp(prefix="pelidor-xvfb-")
        # No key repeats: press and release are separate requests, and on a loaded machine a key
        # held past the repeat delay was pressed again in the window its first press brought up
        # (the Return that chose a menu entry closed the window the entry opened).
        args = ["Xvfb", "-displayfd", str(written), "-fbdir", self.frames, "-nocursor", "-r"]
        for index, screen in enumerate(screens):
            args += ["-screen", str(index), screen]
        # No reset when the last client leaves: a reset refuses clients while it runs, so a start
        # right after another program or tool ended found no display on a loaded machine.
        self.server = subprocess.Popen(args + ["-nolisten", "tcp", "-noreset", *extra], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, pass_fds=(written,))
        os.close(written)
        with os.fdopen(ready) as number:
            line = number.readline().strip() if select.select([number], [], [], 60)[0] else ""
        if not line.isdigit():
            self.close()
            raise unittest.SkipTest("Xvfb did not start")
        self.name = ":" + line

    def alive(self):
        # A server that died makes every later wait fail for what it is, not as a missing window.
        if self.server.poll() is not None:
            raise AssertionError("the X server %s died (status %s)" % (self.name, self.server.returncode))

    def pointer_free(self):
        """Whether no client holds the pointer: a menu grabs it while open and lets it go after
        it has been taken off the screen, and a press sent before that reaches the closed menu."""
        self.alive()
        xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        xlib.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        connection = xlib.XOpenDisplay(self.name.encode())
        if not connection:
            return False
        try:
            # GrabModeAsync for both, no confinement, no cursor, CurrentTime; 0 is GrabSuccess.
            grabbed = xlib.XGrabPointer(connection, xlib.XDefaultRootWindow(connection), 0, 0, 1, 1, 0, 0, 0) == 0
            if grabbed:
                xlib.XUngrabPointer(connection, 0)
            return grabbed
        finally:
            xlib.XCloseDisplay(connection)

    def tool(self, *args):
        self.alive()
        args = self.without_idle_sync(args)
        return subprocess.run(args, env=dict(os.environ, DISPLAY=self.name), capture_output=True, text=True,
                              timeout=60)

    def without_idle_sync(self, args):
        """xdotool's synchronous move to where the pointer already stands waits out its 15 s
        for a motion event that never comes: that move goes without --sync."""
        if list(args[:3]) != ["xdotool", "mousemove", "--sync"] or len(args) < 5:
            return args
        out = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=dict(os.environ, DISPLAY=self.name),
                             capture_output=True, text=True, timeout=60).stdout
        at = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if (at.get("X"), at.get("Y")) == (str(args[3]), str(args[4])):
            return args[:2] + args[3:]
        return args

    def windows(self, name, pid=None, visible_only=False):
        args = ["xdotool", "search", "--all"] + (["--pid", str(pid)] if pid else []) + \
            (["--onlyvisible"] if visible_only else []) + ["--name", name]
        return self.tool(*args).stdout.split()

    def answer(self, name, pid, key="Return"):
        """Presses the key in the program's box of that name once the box shows (a key sent to a
        box not yet mapped reaches another window); the box, None when none showed."""
        boxes = wait_for(lambda: self.windows(name, pid, visible_only=True))
        if boxes:
            self.tool("xdotool", "windowfocus", "--sync", boxes[0])
            self.tool("xdotool", "key", key)
        return boxes[0] if boxes else None

    def root_pixels(self):
        """The first screen as rows x columns x RGB, 8 bits each, as `import -window root` grabs it.
        Read until two reads agree: the server may draw while the file is read. The reads go into
        buffers of their own and the pixels are a view of the last one (no copy): a screen is
        5 MB, and the waits grab it many times a second."""
        self.alive()
        path = os.path.join(self.frames, "Xvfb_screen0")
        size = os.path.getsize(path)
        dump, again = bytearray(size), bytearray(size)
        with open(path, "rb") as screen:
            screen.readinto(dump)
            for _ in range(9):
                screen.seek(0)
                screen.readinto(again)
                if again == dump:
                    break
                dump, again = again, dump
        return self._pixels(dump)

    @staticmethod
    def _pixels(dump):
        # An XWD dump: a header of big-endian 32-bit fields, a colour map, the pixels.
        header = np.frombuffer(dump, dtype=">u4", count=25)
        size, width, height, order, bits, line, ncolours = (int(header[i]) for i in (0, 4, 5, 7, 11, 12, 19))
        if bits != 32 or order != 0 or tuple(int(m) for m in header[14:17]) != (0xFF0000, 0xFF00, 0xFF):
            raise AssertionError("the X server's screen is not 32-bit BGRX (%d bits, order %d)" % (bits, order))
        data = np.frombuffer(dump, dtype=np.uint8, count=line * height, offset=size + 12 * ncolours)
        return data.reshape(height, line // 4, 4)[:, :width, 2::-1]

    def close(self):
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.frames, ignore_errors=True)


class ProgramHome:
    """A user's folders made for one test, the toolkit configuration in them, and the program's
    runs started with them; every run still going is killed by close()."""

    def __init__(self, display):
        self.display = display
        self.root = tempfile.mkdtemp(prefix="pelidor-x11-")
        for sub in ("config/pelidor", "cache", "data", "runtime", "medium"):
            os.makedirs(os.path.join(self.root, sub), mode=0o700)
        with open(os.path.join(self.root, "config/pelidor/merge.ini"), "w") as f:
            f.write("[Parameters]\nTCPIP_LISTEN_PORT = 104\n")
        self.env = dict(os.environ, DISPLAY=display.name, QT_QPA_PLATFORM="xcb", PELIDOR_DEBUG_OUTPUT="1",
                        XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                        XDG_CACHE_HOME=os.path.join(self.root, "cache"),
                        XDG_DATA_HOME=os.path.join(self.root, "data"),
                        XDG_RUNTIME_DIR=os.path.join(self.root, "runtime"))
        self.running = []

    def start(self, program, *args):
        log = open(os.path.join(self.root, "log-%d.txt" % len(self.running)), "w+")
        p = subprocess.Popen([program, *args], env=self.env, stdout=log, stderr=subprocess.STDOUT)
        p.log = log
        self.running.append(p)
        return p

    @staticmethod
    def output(p):
        p.log.flush()
        with open(p.log.name, errors="replace") as f:
            return f.read()

    def close(self):
        for p in self.running:
            if p.poll() is None:
                p.kill()
                p.wait()
            p.log.close()
        shutil.rmtree(self.root, ignore_errors=True)
