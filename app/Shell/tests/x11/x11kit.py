"""What the program's tests under Xvfb share: the display, the tools run on it, waits, a home of
the test's own (config, cache, data and runtime folders) and the program started there."""
import collections
import ctypes
import ctypes.util
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy as np


# The waits every screen test reads the screen through (testkit/screen_wait.py): their limits
# stretch with the machine's load and the sanitizer build.
sys.path.insert(0, os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                                 "testkit")))
from screen_wait import (bound, pace, painted, showing, stays, still, wait_painted,  # noqa: E402,F401
                         wait_showing, wait_still)
import screen_wait  # noqa: E402


def wait_for(predicate, seconds=60.0):
    """The predicate's first true value within the bound (stretched by the machine's load and the
    sanitizer build; a state that comes returns at once), else None."""
    return screen_wait.wait_for(predicate, seconds)


def read_label(folder, shot, area, name):
    """What tesseract reads of a label in an area (left, top, right, bottom) of a colour shot: its
    pixels far from the area's commonest colour black on white, enlarged four times (the crops
    are kept in folder under name)."""
    left, top, right, bottom = area
    part = shot[top:bottom, left:right, :3].astype(int)
    colours, counts = np.unique(part.reshape(-1, 3), axis=0, return_counts=True)
    distance = np.abs(part - colours[counts.argmax()]).sum(axis=2)
    ink = distance > distance.max() / 2
    crop = os.path.join(folder, name + ".pgm")
    with open(crop, "wb") as f:
        f.write(b"P5 %d %d 255\n" % (right - left, bottom - top))
        f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
    big = os.path.join(folder, name + ".png")
    subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "6", "-resize", "400%", big], check=True)
    # One thread: its parallel start costs seconds on a busy machine.
    out = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                         env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    return out.stdout.strip()


def _xlib():
    """libX11 through ctypes, its prototypes declared once."""
    if _xlib.lib is None:
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        c_ulong_p, c_int_p, c_uint_p = (ctypes.POINTER(t) for t in (ctypes.c_ulong, ctypes.c_int, ctypes.c_uint))
        prototypes = {
            "XOpenDisplay": (ctypes.c_void_p, [ctypes.c_char_p]),
            "XCloseDisplay": (ctypes.c_int, [ctypes.c_void_p]),
            "XDefaultRootWindow": (ctypes.c_ulong, [ctypes.c_void_p]),
            "XScreenCount": (ctypes.c_int, [ctypes.c_void_p]),
            "XRootWindow": (ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_int]),
            "XGrabPointer": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                            ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]),
            "XUngrabPointer": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong]),
            "XInternAtom": (ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]),
            "XQueryTree": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, c_ulong_p, c_ulong_p,
                                          ctypes.POINTER(c_ulong_p), c_uint_p]),
            "XGetWindowProperty": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                                  ctypes.c_long, ctypes.c_int, ctypes.c_ulong, c_ulong_p, c_int_p,
                                                  c_ulong_p, c_ulong_p, ctypes.POINTER(ctypes.c_void_p)]),
            "XGetWindowAttributes": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong,
                                                    ctypes.POINTER(_WindowAttributes)]),
            "XQueryPointer": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, c_ulong_p, c_ulong_p, c_int_p, c_int_p,
                                             c_int_p, c_int_p, c_uint_p]),
            "XFree": (ctypes.c_int, [ctypes.c_void_p]),
            "XSetErrorHandler": (ctypes.c_void_p, [ctypes.c_void_p]),
            "XSync": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_int]),
            "XGetWMName": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_TextProperty)]),
            "Xutf8TextPropertyToTextList": (ctypes.c_int, [ctypes.c_void_p, ctypes.POINTER(_TextProperty),
                                                           ctypes.POINTER(ctypes.POINTER(ctypes.c_char_p)), c_int_p]),
            "XFreeStringList": (None, [ctypes.POINTER(ctypes.c_char_p)]),
            "XCreateSimpleWindow": (ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                                     ctypes.c_ulong]),
            "XMapRaised": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong]),
            "XDestroyWindow": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong]),
            "XSelectInput": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]),
            "XSendEvent": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                          ctypes.POINTER(_Event)]),
            "XPending": (ctypes.c_int, [ctypes.c_void_p]),
            "XNextEvent": (ctypes.c_int, [ctypes.c_void_p, ctypes.POINTER(_Event)]),
            "XFlush": (ctypes.c_int, [ctypes.c_void_p]),
        }
        for name, (restype, argtypes) in prototypes.items():
            function = getattr(lib, name)
            function.restype, function.argtypes = restype, argtypes
        _xlib.lib = lib
    return _xlib.lib


_xlib.lib = None


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _TextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.c_void_p), ("encoding", ctypes.c_ulong), ("format", ctypes.c_int),
                ("nitems", ctypes.c_ulong)]


class _ClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    # Xlib's XEvent: 24 longs whatever its kind.
    _fields_ = [("type", ctypes.c_int), ("client", _ClientMessageEvent), ("pad", ctypes.c_long * 24)]


# ClientMessage; StructureNotifyMask and SubstructureNotifyMask.
_CLIENT_MESSAGE = 33
_ROOT_NOTIFY_MASKS = (1 << 17) | (1 << 19)


class _ErrorEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p), ("resourceid", ctypes.c_ulong),
                ("serial", ctypes.c_ulong), ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_ErrorEvent))
# Returning from these leaves the connection marked broken: its requests fail and the test learns
# why from alive(), where Xlib's own would end the process in the middle of a query.
_IO_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)(lambda display: 0)
_IO_ERROR_EXIT_HANDLER = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p)(lambda display, data: None)


def _ignore_gone_windows():
    """Installs, once for the process, an X error handler that lets a window destroyed between a
    tree query and the reads of its properties go (the read fails and the window matches
    nothing); any other error goes to the handler before it (Xlib's own ends the process)."""
    if _ignore_gone_windows.handler is not None:
        return
    lib = _xlib()
    previous = [None]

    def handle(display, event):
        # BadWindow and BadDrawable.
        if event.contents.error_code in (3, 9):
            _ignore_gone_windows.count += 1
            return 0
        return previous[0](display, event) if previous[0] else 0
    _ignore_gone_windows.handler = _ERROR_HANDLER(handle)
    before = lib.XSetErrorHandler(ctypes.cast(_ignore_gone_windows.handler, ctypes.c_void_p))
    previous[0] = _ERROR_HANDLER(before) if before else None


_ignore_gone_windows.handler = None
# How many such errors came: a query that met one was about a window gone.
_ignore_gone_windows.count = 0


class _Regex:
    """A POSIX extended regular expression, case-insensitive, as xdotool's search compiles it: in
    the C locale (the tool sets none), so a byte is a character whatever this process's locale."""
    libc = None
    c_locale = None

    @classmethod
    def _load(cls):
        if cls.libc is not None:
            return
        libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6")
        libc.regcomp.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        libc.regexec.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.c_void_p, ctypes.c_int]
        libc.regfree.argtypes = [ctypes.c_void_p]
        libc.newlocale.restype = ctypes.c_void_p
        libc.newlocale.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p]
        libc.uselocale.restype = ctypes.c_void_p
        libc.uselocale.argtypes = [ctypes.c_void_p]
        # glibc's LC_ALL_MASK.
        cls.c_locale = libc.newlocale(0x1FBF, b"C", None)
        if not cls.c_locale:
            raise AssertionError("no C locale for the window name patterns")
        cls.libc = libc

    def __init__(self, pattern):
        self._load()
        # Room for glibc's regex_t (64 bytes) and any other libc's.
        self.compiled = ctypes.create_string_buffer(1024)
        # REG_EXTENDED | REG_ICASE
        if self._in_c_locale(lambda: self.libc.regcomp(self.compiled, pattern.encode(), 1 | 2)) != 0:
            self.compiled = None
            raise AssertionError("the window name pattern %r does not compile" % pattern)

    def _in_c_locale(self, call):
        before = self.libc.uselocale(self.c_locale)
        try:
            return call()
        finally:
            self.libc.uselocale(before)

    def matches(self, text):
        return self._in_c_locale(lambda: self.libc.regexec(self.compiled, text, 0, None, 0)) == 0

    def __del__(self):
        if self.compiled is not None and self.libc is not None:
            self.libc.regfree(self.compiled)


TopLevel = collections.namedtuple("TopLevel", "window title width viewable")


class _XConnection:
    """One client connection to the server, for the queries the waits repeat many times a second
    (a tool run per query was most of the processes a screen test started)."""

    def __init__(self, name):
        _ignore_gone_windows()
        self.lib = _xlib()
        self.display = self.lib.XOpenDisplay(name.encode())
        if not self.display:
            raise AssertionError("cannot open the X display " + name)
        if hasattr(self.lib, "XSetIOErrorExitHandler"):
            self.lib.XSetIOErrorHandler.argtypes = [ctypes.c_void_p]
            self.lib.XSetIOErrorHandler(ctypes.cast(_IO_ERROR_HANDLER, ctypes.c_void_p))
            self.lib.XSetIOErrorExitHandler.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
            self.lib.XSetIOErrorExitHandler(self.display, ctypes.cast(_IO_ERROR_EXIT_HANDLER, ctypes.c_void_p), None)
        self.atoms = {atom: self.lib.XInternAtom(self.display, atom.encode(), 0)
                      for atom in ("_NET_WM_PID", "_NET_WM_NAME", "WM_NAME", "WM_TRANSIENT_FOR")}
        self.patterns = {}

    def close(self, server_alive):
        # A connection to a server gone would end the process at its last flush: it is left.
        if server_alive:
            self.lib.XCloseDisplay(self.display)
        self.display = None

    def roots(self):
        return [self.lib.XRootWindow(self.display, screen) for screen in range(self.lib.XScreenCount(self.display))]

    def children(self, window):
        """The window's children, bottom of the stack first; none once it is gone."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        try:
            return children[:count.value]
        finally:
            if children:
                self.lib.XFree(children)

    def property(self, window, atom):
        """The property's bytes and format, of any type; (b"", 0) when unset or the window is gone."""
        kind, form, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        # AnyPropertyType, the whole of it.
        if self.lib.XGetWindowProperty(self.display, window, self.atoms[atom], 0, 0x7FFFFFFF, 0, 0,
                                       ctypes.byref(kind), ctypes.byref(form), ctypes.byref(count),
                                       ctypes.byref(after), ctypes.byref(data)) != 0:
            return b"", 0
        try:
            if not data or not count.value:
                return b"", form.value
            # Format 32 items are C longs in Xlib's hands.
            size = {8: 1, 16: ctypes.sizeof(ctypes.c_short), 32: ctypes.sizeof(ctypes.c_long)}[form.value]
            return ctypes.string_at(data, count.value * size), form.value
        finally:
            if data:
                self.lib.XFree(data)

    def cover(self, x, y, width, height, pixel):
        """A window of one colour mapped over the screen's area; its id."""
        window = self.lib.XCreateSimpleWindow(self.display, self.lib.XDefaultRootWindow(self.display), x, y, width,
                                              height, 0, 0, pixel)
        self.lib.XMapRaised(self.display, window)
        self.lib.XSync(self.display, 0)
        return window

    def uncover(self, window):
        """The cover gone: the windows under it are sent their exposure to paint again."""
        self.lib.XDestroyWindow(self.display, window)
        self.lib.XSync(self.display, 0)

    def pid(self, window):
        value, form = self.property(window, "_NET_WM_PID")
        return ctypes.c_ulong.from_buffer_copy(value[:8]).value if form == 32 and len(value) >= 8 else None

    def transient_for(self, window):
        """The window its WM_TRANSIENT_FOR names (the top-level window that owns it); None unset."""
        value, form = self.property(window, "WM_TRANSIENT_FOR")
        return ctypes.c_ulong.from_buffer_copy(value[:8]).value if form == 32 and len(value) >= 8 else None

    def names(self, window):
        """The window's WM_NAME as xdotool's search reads it: its strings (a name may hold several,
        NUL separated) in UTF-8, converted from the property's encoding; [b""] for a window without
        one, [] for a name that does not convert."""
        text = _TextProperty()
        if not self.lib.XGetWMName(self.display, window, ctypes.byref(text)) or not text.nitems:
            if text.value:
                self.lib.XFree(text.value)
            return [b""]
        strings, count = ctypes.POINTER(ctypes.c_char_p)(), ctypes.c_int()
        try:
            # Success is 0; a positive count of characters it could not convert still gives a list.
            if self.lib.Xutf8TextPropertyToTextList(self.display, ctypes.byref(text), ctypes.byref(strings),
                                                    ctypes.byref(count)) < 0:
                return []
            return [strings[i] for i in range(count.value)]
        finally:
            if strings:
                self.lib.XFreeStringList(strings)
            self.lib.XFree(text.value)

    def attributes(self, window):
        """The window's attributes; None once it is gone."""
        attributes = _WindowAttributes()
        return attributes if self.lib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)) else None

    def viewable(self, window):
        attributes = self.attributes(window)
        # IsViewable is 2.
        return attributes is not None and attributes.map_state == 2

    def title(self, window):
        """The name xwininfo shows: _NET_WM_NAME when set, else WM_NAME; None without either."""
        value, _ = self.property(window, "_NET_WM_NAME")
        if not value:
            value, _ = self.property(window, "WM_NAME")
        return value.decode(errors="replace") if value else None

    def top_levels(self):
        """The first screen's top-level windows, topmost first, as xwininfo -root -children lists
        them: (id, title, width, viewable); one gone meanwhile is left out."""
        listed = []
        for window in reversed(self.children(self.lib.XDefaultRootWindow(self.display))):
            errors = _ignore_gone_windows.count
            attributes, title = self.attributes(window), self.title(window)
            if attributes is not None and errors == _ignore_gone_windows.count:
                listed.append(TopLevel(str(window), title, attributes.width, attributes.map_state == 2))
        return listed

    def search(self, pattern, pid=None, visible_only=False):
        """The windows xdotool's `search --all` finds, in its order: each screen's root, then its
        tree, where every child at a level is tested before any is descended into."""
        regex = self.patterns.get(pattern)
        if regex is None:
            regex = self.patterns[pattern] = _Regex(pattern)

        def matches(window):
            # A name of several strings (NUL separated) matches when one of them does; a window
            # destroyed meanwhile matches nothing (its name would read as empty).
            errors = _ignore_gone_windows.count
            return (not pid or self.pid(window) == int(pid)) and (not visible_only or self.viewable(window)) and \
                any(regex.matches(text) for text in self.names(window)) and errors == _ignore_gone_windows.count
        found = []

        def walk(window):
            children = self.children(window)
            found.extend(w for w in children if matches(w))
            for child in children:
                walk(child)
        for root in self.roots():
            if matches(root):
                found.append(root)
            walk(root)
        return [str(w) for w in found]

    def pointer_free(self):
        # GrabModeAsync for both, no confinement, no cursor, CurrentTime; 0 is GrabSuccess.
        grabbed = self.lib.XGrabPointer(self.display, self.lib.XDefaultRootWindow(self.display), 0, 0, 1, 1, 0, 0,
                                        0) == 0
        if grabbed:
            self.lib.XUngrabPointer(self.display, 0)
            # Sent now: a grab left in the buffer would hold the pointer until the next query.
            self.lib.XSync(self.display, 0)
        return grabbed

    def pointer(self):
        """The pointer's place on the screen it stands on, as (x, y); None when on none."""
        for root in self.roots():
            out = [ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(),
                   ctypes.c_uint()]
            if self.lib.XQueryPointer(self.display, root, *(ctypes.byref(v) for v in out)):
                return out[2].value, out[3].value
        return None

    def watch_root(self):
        """This connection told of what is sent to the root window: where a program answers a ping."""
        for root in self.roots():
            self.lib.XSelectInput(self.display, root, _ROOT_NOTIFY_MASKS)
        self.atoms.update({atom: self.lib.XInternAtom(self.display, atom.encode(), 0)
                           for atom in ("WM_PROTOCOLS", "_NET_WM_PING")})
        self.pings = 0
        self.pongs = set()
        self.lib.XSync(self.display, 0)

    def ping(self, window):
        """A _NET_WM_PING sent to the window; its number, which the answer carries back."""
        self.pings += 1
        event = _Event()
        event.client.type, event.client.window = _CLIENT_MESSAGE, window
        event.client.message_type, event.client.format = self.atoms["WM_PROTOCOLS"], 32
        event.client.data[0], event.client.data[1], event.client.data[2] = self.atoms["_NET_WM_PING"], self.pings, window
        self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.lib.XFlush(self.display)
        return self.pings

    def answered(self, number):
        """Whether the ping of that number has come back (the events meanwhile read and dropped)."""
        event = _Event()
        while self.lib.XPending(self.display) > 0:
            self.lib.XNextEvent(self.display, ctypes.byref(event))
            client = event.client
            if event.type == _CLIENT_MESSAGE and client.message_type == self.atoms["WM_PROTOCOLS"] and \
                    client.data[0] == self.atoms["_NET_WM_PING"]:
                self.pongs.add(int(client.data[1]))
        return number in self.pongs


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
        self._connection = None
        self._layout = None
        self._dumps = []
        self._pinger = None

    def alive(self):
        # A server that died makes every later wait fail for what it is, not as a missing window.
        if self.server.poll() is not None:
            raise AssertionError("the X server %s died (status %s)" % (self.name, self.server.returncode))

    def pointer_free(self):
        """Whether no client holds the pointer: a menu grabs it while open and lets it go after
        it has been taken off the screen, and a press sent before that reaches the closed menu."""
        return self.connection().pointer_free()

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
        at = self.connection().pointer()
        if at is not None and tuple(str(v) for v in at) == (str(args[3]), str(args[4])):
            return args[:2] + args[3:]
        return args

    def connection(self):
        """The kit's own connection to the server, opened at its first query."""
        self.alive()
        if self._connection is None:
            self._connection = _XConnection(self.name)
        return self._connection

    def popups(self):
        """The screen rectangles (left, top, right, bottom) of the viewable top-level windows that
        place themselves (override-redirect: menus, dropped lists, tooltips), topmost first."""
        connection, placed = self.connection(), []
        for top in self.top_levels():
            place = connection.attributes(int(top.window)) if top.viewable else None
            if place is not None and place.override_redirect:
                placed.append((place.x, place.y, place.x + place.width, place.y + place.height))
        return placed

    def caught_up(self, pid, seconds=None):
        """Whether the program of that pid has handled every input sent to it before the call, within
        the bound: a ping (_NET_WM_PING) sent to one of its top-level windows, which the toolkit
        answers from the thread that runs its windows in the order of its events, has come back. A
        click's handler has then run, and a menu it opens is up: the program is not merely slow.
        The bound is a minute stretched by the load when not given; None when the program shows no
        window to ask."""
        connection = self.connection()
        if self._pinger is None:
            self._pinger = _XConnection(self.name)
            self._pinger.watch_root()
        end = time.monotonic() + (screen_wait.bound(60) if seconds is None else seconds)
        while True:
            # A window it shows, the one lowest in the stack (its main frame rather than a dialog
            # the input being waited for closes: a ping to a window gone is never answered). The
            # toolkit's own unmapped windows (its client leader) carry the pid too but would never
            # answer either.
            target = next((int(top.window) for top in reversed(connection.top_levels())
                           if top.viewable and connection.pid(int(top.window)) == int(pid)), None)
            if target is None:
                return None
            number = self._pinger.ping(target)
            state = screen_wait.wait_for(lambda: "answered" if self._pinger.answered(number) else
                                         None if connection.viewable(target) else "gone",
                                         max(0.0, end - time.monotonic()), stretched=False)
            if state == "answered":
                return True
            if state is None:
                return False

    def windows(self, name, pid=None, visible_only=False):
        """The ids (decimal) of the windows whose name matches the extended regular expression,
        case-insensitively, as `xdotool search --all [--pid P] [--onlyvisible] --name` lists
        them; an untitled window's name is empty."""
        found = self.connection().search(name, pid, visible_only)
        # A server that died during the search found nothing for that reason.
        self.alive()
        return found

    def cover(self, x, y, width, height, rgb):
        """A window of the colour (r, g, b) mapped over the area, above every window; its id. A
        program whose loop runs paints again what it covered once uncover takes it away."""
        return self.connection().cover(x, y, width, height, (rgb[0] << 16) | (rgb[1] << 8) | rgb[2])

    def uncover(self, window):
        self.connection().uncover(window)

    def transient_for(self, window):
        """The id (decimal) of the window that the window's WM_TRANSIENT_FOR names; None unset."""
        owner = self.connection().transient_for(int(window))
        self.alive()
        return None if owner is None else str(owner)

    def top_levels(self):
        """The first screen's top-level windows, topmost first: (id, title, width, viewable) each,
        the title as xwininfo shows it (None for a window without a name)."""
        listed = self.connection().top_levels()
        self.alive()
        return listed

    def windows_come_up(self, shown_before):
        """The screen rectangles (left, top, right, bottom) of the viewable top-level windows not
        among shown_before (ids, as top_levels gives them), topmost first: a dropped list or a
        dialog found as its window, not by the pixels that changed (a pane repainted meanwhile
        changes them too). A top-level window's place is its place on the screen: no window
        manager reparents it."""
        connection, placed = self.connection(), []
        for top in self.top_levels():
            if top.viewable and top.window not in shown_before:
                place = connection.attributes(int(top.window))
                if place is not None:
                    placed.append((place.x, place.y, place.x + place.width, place.y + place.height))
        return placed

    def answer(self, name, pid, key="Return"):
        """Presses the key in the program's box of that name once the box shows (a key sent to a
        box not yet mapped reaches another window); the box, None when none showed."""
        boxes = wait_for(lambda: self.windows(name, pid, visible_only=True))
        if boxes:
            self.tool("xdotool", "windowfocus", "--sync", boxes[0])
            self.tool("xdotool", "key", key)
        return boxes[0] if boxes else None

    def choose_file(self, name, pid, path):
        """The path typed into the name box of the program's file dialog of that name over what
        it offers, and Return pressed, until the dialog goes; whether it went. The path is typed
        again each time: on a loaded machine the dialog has taken a Return while the box held the
        folder alone, gone into it and emptied the box."""
        if self.enter_in_file_dialog(name, pid, path) is None:
            return False
        for attempt in range(1, 5):
            if wait_for(lambda: not self.windows(name, pid, visible_only=True), 5 * attempt):
                return True
            if self.enter_in_file_dialog(name, pid, path) is None:
                return True
        return False

    def enter_in_file_dialog(self, name, pid, text):
        """The text typed into the name box of the program's file dialog of that name (the box has
        the focus) over what it offers, and Return given to the box; the dialog, None when none
        showed.
        The box's completion list comes whenever the dialog has read a folder, and takes a Return
        for itself (or a completion of its own in place of the name). It grabs the pointer while
        it shows, and a press outside it closes it alone. The press goes to the screen's corner
        farthest from the dialog, where a list already gone leaves it to the window behind, which
        the modal dialog keeps from taking it. (Escape, sent while the list was seen, closed the
        dialog itself when the list went first on keys the program had not yet taken.)"""
        dialogs = wait_for(lambda: self.windows(name, pid, visible_only=True))
        if not dialogs:
            return None
        self.tool("xdotool", "windowfocus", "--sync", dialogs[0])
        self.tool("xdotool", "key", "ctrl+a", "BackSpace")
        self.tool("xdotool", "type", "--delay", "20", text)
        corner = self.corner_away_from(dialogs[0])
        if corner is not None:
            self.tool("xdotool", "mousemove", str(corner[0]), str(corner[1]), "click", "1")
            wait_for(self.pointer_free, 10)
            self.tool("xdotool", "windowfocus", "--sync", dialogs[0])
        self.tool("xdotool", "key", "Return")
        return dialogs[0]

    def corner_away_from(self, window):
        """The first screen's corner farthest from the window's middle; None once it is gone."""
        connection = self.connection()
        place = connection.attributes(int(window))
        screen = connection.attributes(connection.roots()[0])
        if place is None or screen is None:
            return None
        middle = (place.x + place.width / 2, place.y + place.height / 2)
        corners = [(x, y) for x in (1, screen.width - 2) for y in (1, screen.height - 2)]
        return max(corners, key=lambda c: (c[0] - middle[0]) ** 2 + (c[1] - middle[1]) ** 2)

    def root_pixels(self):
        """The first screen as rows x columns x RGB, 8 bits each, as `import -window root` grabs it.
        The pixels are a view of the dump (no copy): a screen is 5 MB, and the waits grab it many
        times a second."""
        return self.pixels(self.screen_dump())

    def screen_dump(self):
        """The first screen's dump as the server keeps it, read until two reads agree: the server
        may draw while the file is read. The reads go into buffers of their own."""
        self.alive()
        path = os.path.join(self.frames, "Xvfb_screen0")
        size = os.path.getsize(path)
        dump = self.free_dump(size)
        again = self.free_dump(size, dump)
        with open(path, "rb") as screen:
            screen.readinto(dump)
            for _ in range(9):
                screen.seek(0)
                screen.readinto(again)
                if again == dump:
                    break
                dump, again = again, dump
        return dump

    # Dump buffers kept for the next reads: a fresh 5 MB buffer costs its pages' faults and zeroing
    # on each read, and the waits read many times a second.
    KEPT_DUMPS = 4

    def free_dump(self, size, other=None):
        """A dump buffer of that size that nothing holds any more (pixels read from an earlier dump
        hold it through their numpy base), else a new one, kept for later reads while there is room."""
        for dump in self._dumps:
            # The references: the list's, the loop's and getrefcount's own.
            if dump is not other and len(dump) == size and sys.getrefcount(dump) == 3:
                return dump
        dump = bytearray(size)
        if len(self._dumps) < self.KEPT_DUMPS:
            self._dumps.append(dump)
        return dump

    @staticmethod
    def dump_layout(dump):
        """Where a dump's pixels lie: (offset of the first row, bytes a row, width, height)."""
        # An XWD dump: a header of big-endian 32-bit fields, a colour map, the pixels.
        header = np.frombuffer(dump, dtype=">u4", count=25)
        size, width, height, order, bits, line, ncolours = (int(header[i]) for i in (0, 4, 5, 7, 11, 12, 19))
        if bits != 32 or order != 0 or tuple(int(m) for m in header[14:17]) != (0xFF0000, 0xFF00, 0xFF):
            raise AssertionError("the X server's screen is not 32-bit BGRX (%d bits, order %d)" % (bits, order))
        return size + 12 * ncolours, line, width, height

    @staticmethod
    def pixels(dump):
        """A dump's pixels as root_pixels gives them."""
        offset, line, width, height = XDisplay.dump_layout(dump)
        data = np.frombuffer(dump, dtype=np.uint8, count=line * height, offset=offset)
        return data.reshape(height, line // 4, 4)[:, :width, 2::-1]

    def screen_size(self):
        """The first screen's (rows, columns)."""
        return self.layout()[3], self.layout()[2]

    def layout(self):
        """The first screen's dump_layout, read once: a screen keeps its size while the server runs."""
        if self._layout is None:
            self._layout = self.dump_layout(self.screen_dump())
        return self._layout

    def rows_pixels(self, first, stop):
        """Rows first to stop - 1 of the first screen as root_pixels gives them, only they read from
        the dump (until two reads agree): a wait on a row or a small area polls many times a
        second, and a whole screen is 5 MB."""
        offset, line, width, height = self.layout()
        first, stop = max(0, first), min(height, stop)
        self.alive()
        with open(os.path.join(self.frames, "Xvfb_screen0"), "rb") as screen:
            where, count = offset + first * line, max(0, stop - first) * line
            data = os.pread(screen.fileno(), count, where)
            for _ in range(9):
                again = os.pread(screen.fileno(), count, where)
                if again == data:
                    break
                data = again
        return np.frombuffer(data, dtype=np.uint8).reshape(-1, line // 4, 4)[:, :width, 2::-1]

    def close(self):
        for name in ("_connection", "_pinger"):
            if getattr(self, name, None) is not None:
                getattr(self, name).close(self.server.poll() is None)
                setattr(self, name, None)
        # Now and then the server takes the signal and sleeps on (seen on a loaded machine): it is
        # given the signal again, and killed when that does not end it either.
        for _ in range(3):
            self.server.terminate()
            try:
                self.server.wait(timeout=10)
                break
            except subprocess.TimeoutExpired:
                continue
        else:
            self.server.kill()
            self.server.wait()
        shutil.rmtree(self.frames, ignore_errors=True)


class ProgramHome:
    """A user's folders made for one test, the toolkit configuration in them, and the program's
    runs started with them; every run still going is killed by close()."""

    def __init__(self, display):
        self.display = display
        self.root = tempfile.mkdtemp(prefix="pelidor-x11-")
        for sub in ("config/pelidor", "cache", "data", "runtime", "medium", "temp"):
            os.makedirs(os.path.join(self.root, sub), mode=0o700)
        with open(os.path.join(self.root, "config/pelidor/merge.ini"), "w") as f:
            f.write("[Parameters]\nTCPIP_LISTEN_PORT = 104\n")
        self.env = dict(os.environ, DISPLAY=display.name, QT_QPA_PLATFORM="xcb", PELIDOR_DEBUG_OUTPUT="1",
                        XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                        XDG_CACHE_HOME=os.path.join(self.root, "cache"),
                        XDG_DATA_HOME=os.path.join(self.root, "data"),
                        XDG_RUNTIME_DIR=os.path.join(self.root, "runtime"),
                        # A run that is killed leaves its temporary folders (captures ...) behind:
                        # they go with the home, not into the machine's temporary folder.
                        TMPDIR=os.path.join(self.root, "temp"))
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

    def cut_captions(self):
        """The captions the runs' debug output named as wider or taller than their controls."""
        cut = []
        for p in self.running:
            cut += [line for line in self.output(p).splitlines() if line.startswith("Caption cut: ")]
        return sorted(set(cut))

    def close(self):
        for p in self.running:
            if p.poll() is None:
                p.kill()
                p.wait()
            self.print_sanitizer_report(p)
            p.log.close()
        shutil.rmtree(self.root, ignore_errors=True)

    # How a sanitizer's report starts: an address or leak error, an undefined-behaviour check, a
    # data race.
    SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                       "WARNING: ThreadSanitizer")
    REPORT_SIZE = 20000

    @classmethod
    def sanitizer_report(cls, output):
        """The output from the first sanitizer report on (its head names the fault and where it
        stood), None when there is none."""
        starts = [output.rfind("\n", 0, i) + 1 for i in (output.find(m) for m in cls.SANITIZER_MARKS) if i >= 0]
        return output[min(starts):min(starts) + cls.REPORT_SIZE] if starts else None

    def print_sanitizer_report(self, p):
        """A run's sanitizer report, printed whole to the test's output: a test's failure message
        keeps only the end of the program's output, and the report's head is what matters."""
        report = self.sanitizer_report(self.output(p))
        if report:
            sys.stderr.write("\n--- %s (pid %d) reported:\n%s\n---\n" % (" ".join(p.args[:1]), p.pid, report))
