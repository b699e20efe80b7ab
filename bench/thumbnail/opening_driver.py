"""The opening of a study in the real program, to its first page of thumbnails drawn.

  opening_driver.py make <folder> <series> <images>
      writes a CT medium of that many series of that many 512 x 512 images under <folder> (the
      screen tests' maker) and prints each series' thumbnail image, one path a line.
  opening_driver.py open <Pelidor> <folder>
      starts the program on that medium under an X server of its own, double-clicks the study
      in the list and prints on its first line the seconds from that click to the first screen
      grab in which every cell of the bar's first page shows its series' thumbnail image
      (dcmj2pnm's render decimated as the bar does, within two levels).

Nothing goes to stdout when a run fails: the reason goes to stderr and the exit code is 1."""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "app", "Shell", "tests", "x11"))

import ct_medium  # noqa: E402
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402

# The bar shows ten cells a page.
PAGE = 10
TOLERANCE = 2
# The study list's first row, the CT study.
FIRST_ROW = (200, 110)
# The screen's columns grabbed for the probes: the toolbox and the thumbnail bar.
GRAB_WIDTH = 200


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels' layout.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class LeftColumnsGrab:
    """Parts of the screen (by default its left columns) read straight from the server: a
    whole-screen grab by `import` takes about a tenth of a second, too coarse a step for a figure
    of that order."""
    Z_PIXMAP = 2
    ALL_PLANES = 0xFFFFFFFF

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("no connection to " + display_name)
        self.root = self.x11.XDefaultRootWindow(self.display)
        self.height = self.x11.XDisplayHeight(self.display, 0)
        self.width = self.x11.XDisplayWidth(self.display, 0)

    def grey(self, left=0, top=0, width=GRAB_WIDTH, height=None, images_only=True):
        """The grab of that rectangle (the left columns by default) as the screen tests'
        screenshot: grey levels, coloured pixels 0 when images_only."""
        height = self.height - top if height is None else height
        image = self.x11.XGetImage(self.display, self.root, left, top, width, height, self.ALL_PLANES,
                                   self.Z_PIXMAP)
        if not image:
            raise RuntimeError("the server gave no image")
        fields = image.contents
        try:
            if fields.bits_per_pixel != 32 or fields.byte_order != 0:
                raise RuntimeError("pixels of %d bits, byte order %d" % (fields.bits_per_pixel, fields.byte_order))
            data = ctypes.string_at(fields.data, fields.bytes_per_line * fields.height)
        finally:
            self.x11.XFree(fields.data)
            self.x11.XFree(image)
        rows = np.frombuffer(data, np.uint8).reshape(height, -1)
        bgrx = rows[:, :width * 4].reshape(height, width, 4)
        grey, spread = ct_medium.grey_of(bgrx[..., 2::-1])
        if images_only:
            grey[spread > 6] = 0
        return grey

    def close(self):
        self.x11.XCloseDisplay(self.display)


def thumbnail_image(images):
    """A series' thumbnail image: its middle one (the upper of two)."""
    return images[len(images) // 2]


def thumbnail_files(medium):
    """{series: [its thumbnail image]} of a medium ct_medium made: the screen kit's probes take
    image 1 of a series' files."""
    dicom = os.path.join(medium, "DICOM")
    files = {}
    for name in os.listdir(dicom):
        if name.startswith("S") and name[1:].isdigit():
            images = sorted(os.listdir(os.path.join(dicom, name)), key=lambda image: int(image[1:]))
            files[int(name[1:])] = [os.path.join(dicom, name, thumbnail_image(images))]
    return dict(sorted(files.items()))


def window_over(series, number):
    """A window (centre, width) over all of an image's values, so that its picture is a grey
    pattern: the medium's own window leaves the middle images of long series white, which any
    white cell would match."""
    values = ct_medium.hounsfield(series, number)
    low, high = float(values.min()), float(values.max())
    return round((low + high) / 2), round(high - low) + 100


def make(folder, series, images):
    medium, files = ct_medium.make_medium(folder, (images,) * series)
    import pelidor_screen_test as screen
    screen.write_profile(medium)
    for number, paths in files.items():
        path = thumbnail_image(paths)
        centre, width = window_over(number, int(os.path.basename(path)[1:]))
        subprocess.run(["dcmodify", "-q", "-nb", "-m", "(0028,1050)=%d" % centre, "-m", "(0028,1051)=%d" % width,
                        path], check=True)
        print(path)


class DoubleClicks:
    """Double clicks sent straight to the server, so that the time of the second press, which
    opens the study, is known: a tool's process takes a tenth of a second or more around it."""

    def __init__(self, display_name):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("no connection to " + display_name)

    def click(self):
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XSync(self.display, 0)

    def double_click(self, x, y):
        """Two clicks 80 ms apart at (x, y); the time of the second."""
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.click()
        time.sleep(0.08)
        self.click()
        return time.monotonic()

    def close(self):
        self.x11.XCloseDisplay(self.display)


def start_on_list(case, program, medium):
    """The program started on the medium by a screen test case, once its study list is shown."""
    p = case.home.start(program, medium)
    if not wait_for(lambda: case.display.windows("^CD Publisher$", p.pid), 60) or \
            not wait_for(lambda: case.screenshot(False)[FIRST_ROW[1], FIRST_ROW[0]] > 200, 60):
        raise RuntimeError("the study list did not show\n" + case.home.output(p)[-3000:])
    return p


def seconds_from_double_click(display, row, list_shown, drawn, seconds=120):
    """The seconds from a double click on the study list's row (x, y) to the start of the first
    probe for which drawn() answers; None when none did within `seconds`."""
    clicker = DoubleClicks(display.name)
    try:
        return clicks_until(clicker, row, list_shown, drawn, seconds)
    finally:
        clicker.close()


def clicks_until(clicker, row, list_shown, drawn, seconds):
    clicks, clicked = 0, 0.0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        # On a loaded machine a double click given while the list is still busy brings nothing:
        # it is given again, each wait longer, and the figure counts from the last.
        if clicks == 0 or (time.monotonic() - clicked > 10 * clicks and list_shown()):
            clicked = clicker.double_click(*row)
            clicks += 1
        grabbed = time.monotonic()
        if drawn():
            return grabbed - clicked
        # A short rest between probes, so that the driver takes little of the machine from the
        # program it measures.
        time.sleep(0.005)
    return None


class Opening:
    """One run of the program on the medium, with the screen tests' probes of the bar."""

    def __init__(self, program, folder):
        # The screen kit takes the program from the command line when it is first imported.
        sys.argv[1:] = [program]
        import thumbnail_input_screen_test as thumbnails
        self.program = program
        self.medium = os.path.join(folder, "medium")
        self.files = thumbnail_files(self.medium)
        self.case = thumbnails.ThumbnailInputTest()
        self.case.folder = folder
        self.case.files = self.files
        self.case.renders = {}
        self.case.display = XDisplay()
        self.case.home = ProgramHome(self.case.display)
        # Timed as a user runs it: without the debug trace, which the screen kit turns on to read
        # the program's output (about a tenth of a series' loading time went to writing it).
        self.case.home.env["PELIDOR_DEBUG_OUTPUT"] = "0"
        self.grab = None

    def first_page_drawn(self, shot):
        page = list(self.files)[:PAGE]
        rects = self.case.cell_rects(shot)
        return len(rects) == len(page) and all(
            self.case.thumbnail_mismatch(shot, rect, series) <= TOLERANCE for rect, series in zip(rects, page))

    def list_shown(self, p):
        return self.case.display.windows("^CD Publisher$", p.pid, visible_only=True)

    def seconds(self):
        """From the double click to the first page of thumbnails drawn."""
        case = self.case
        p = start_on_list(case, self.program, self.medium)
        # The references are rendered before the click, so that a probe costs only the grab.
        for series in list(self.files)[:PAGE]:
            case.expected(series, 1, ct_medium.SIZE)
        self.grab = LeftColumnsGrab(case.display.name)
        seconds = seconds_from_double_click(case.display, FIRST_ROW, lambda: self.list_shown(p),
                                            lambda: self.first_page_drawn(self.grab.grey()))
        if seconds is None:
            raise RuntimeError("the first page of thumbnails was not drawn\n" + case.home.output(p)[-3000:])
        # With PELIDOR_SHOTS=<folder>, the screen kept there to look at (not timed).
        case.keep("opening-first-page")
        return seconds

    def close(self):
        close_run(self.case, self.grab)


def close_run(case, grab):
    """A run's grab, program home and X server, in that order."""
    if grab is not None:
        grab.close()
    case.home.close()
    case.display.close()


def command_line(argv, usage, make_arguments, make, run_kind):
    """A driver's command line: "make <folder> <make_arguments...>" calls make(folder, ...);
    "open <program> <folder>" prints the seconds of run_kind(program, folder).seconds(), the
    run closed after. A run that fails prints nothing on stdout, its reason on stderr, and ends
    with 1."""
    name = os.path.splitext(os.path.basename(argv[0]))[0]
    try:
        if len(argv) == 3 + make_arguments and argv[1] == "make":
            make(argv[2], *argv[3:])
            return 0
        if len(argv) == 4 and argv[1] == "open":
            run = run_kind(os.path.abspath(argv[2]), os.path.abspath(argv[3]))
            try:
                seconds = run.seconds()
            finally:
                run.close()
            print("%.6f" % seconds)
            return 0
        sys.stderr.write(usage)
        return 2
    except (unittest.SkipTest, RuntimeError, OSError, ValueError, subprocess.SubprocessError) as error:
        sys.stderr.write("%s: %s\n" % (name, error))
        return 1


if __name__ == "__main__":
    sys.exit(command_line(sys.argv, __doc__, 2, lambda folder, series, images: make(folder, int(series), int(images)),
                          Opening))
