"""The main road on screen: a CT study made at test time opened from the study list as a user
does, its images in the panes of the default layout or in the cells the medium's viewer settings
give, paged with the wheel. Screenshot probes
inside each shown image are compared with dcmj2pnm's renders of the expected image scaled to the
rectangle the image should fill. Skips when Xvfb, xdotool, imagemagick or DCMTK are missing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import numpy as np

import ct_medium
from x11kit import ProgramHome, XDisplay, bound, pace, wait_for, wait_still

PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
# PELIDOR_SHOTS=<folder> keeps the screenshots that the tests name, to look at.
SHOTS = os.environ.get("PELIDOR_SHOTS", "")
SERIES_COUNTS = (20, 10)
TOLERANCE = 2
# The overlay text's colour the settings give (0x00BBGGRR): RGB (128, 128, 64).
OVERLAY_COLOUR = 0x408080
# The toolbox and the thumbnail bar on the left of a viewer frame on a 1280 x 1024 screen.
FRAME_BARS_WIDTH = 200
# A pane's bar starts with its function-unit list; the unit's tool window stands right of it.
UNIT_LIST_WIDTH = 90
# The monitor toolbar's fill.
MONITOR_TOOLBAR_RGB = (26, 28, 37)
# What the viewer traces once an open has laid its study out.
OPEN_ENDED = "Open study End"
# The titles of the program's frames: the study list, the main frame and the monitors' frames.
FRAME_TITLES = re.compile(r"CD Publisher|Tessarin (Pelidor|PACS)( - .*)?")
# The outline around the active study's selected image and the dashed frame of the scout
# monitor's cells: the 2D settings' default colours (0x00FFFF yellow, 0x0000FF red), 3 pixels
# wide over the cell's edge.
OUTLINE_RGB = (255, 255, 0)
CROSS_OUTLINE_RGB = (255, 0, 0)
OUTLINE_WIDTH = 3
# How far a box's text lies from its ground's colour.
DIALOG_GROUND_DISTANCE = 40


def fuzzy(text):
    """Text as tesseract may read it: the letters it takes for digits counted as those digits."""
    return text.upper().translate(str.maketrans("ILO|", "1100"))


def recent_output(output, size=3000):
    """The end of a program's output with each run of a line repeated kept once: a timer that
    traces each time it fires (the foot switch looked for every two seconds) would fill the end
    of a long wait's output and hide what came before it."""
    kept = []
    for line in output.splitlines():
        if line.strip() and (not kept or kept[-1] != line):
            kept.append(line)
    return "\n".join(kept)[-size:]


def read_in(text, read, misses=1):
    """Whether tesseract's reading holds the text (as fuzzy() takes it) with at most `misses`
    letters read wrong, left out or read twice: the edit distance of the text to the closest run
    of the reading. A box's text breaks where its line is full, and a line that breaks elsewhere
    is read apart now and then (a letter doubled where a temporary folder's name moved it)."""
    text, read = fuzzy(text), fuzzy(read)
    # Sellers' variant of the edit distance: the text may start anywhere in the reading.
    row = [0] * (len(read) + 1)
    for i, letter in enumerate(text, 1):
        previous, row = row, [i] + [0] * len(read)
        for j, other in enumerate(read, 1):
            row[j] = min(previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (letter != other))
    return min(row) <= misses


def outline_pixels(rgb):
    """Which pixels of an RGB picture (any shape ending in 3) are an outline's colour."""
    rgb = np.asarray(rgb)
    return (np.all(rgb == np.array(OUTLINE_RGB, dtype=rgb.dtype), axis=-1) |
            np.all(rgb == np.array(CROSS_OUTLINE_RGB, dtype=rgb.dtype), axis=-1))


def fitted(cell, size=ct_medium.SIZE, aspect=1.0):
    """Where an image of size x size lands in a cell (left, top, width, height): zoomed to fit and
    centred, its pixels `aspect` (row spacing over column spacing) times as high as wide."""
    left, top, width, height = cell
    zoom = min(width / size, height / (size * aspect))
    wide, high = size * zoom, size * aspect * zoom
    return (left + (width - wide) / 2, top + (height - high) / 2, wide, high)


def write_profile(medium, general="", overlay=False, display="", sections=""):
    """The medium's viewer settings: the 2D views' texts and scale bar over the images (off unless
    asked for, so that the image probes see images only), further 2D display settings (elements
    of `display`), further elements of the 2D settings (`sections`), and the General settings
    given."""
    switches = "".join("<%s>0</%s>" % (key, key)
                       for key in ("windowing", "zoom", "scalebar", "annotation", "demographic"))
    shown = ("" if overlay else switches) + display
    if overlay:
        # The overlay's text in a colour no grey image pixel has, for the probes that find it.
        font = "<GUI_Option><Demographic_Font_Color>%d</Demographic_Font_Color></GUI_Option>" % OVERLAY_COLOUR
        general = general.replace("<General>", "<General>" + font, 1) if "<General>" in general \
            else general + "<General>" + font + "</General>"
    two_d = ("<_2D><display>%s</display>%s</_2D>" % (shown, sections)) if shown or sections else ""
    profile = f"""<root><response section="VIEWER" entry="VIEWER_SETTING"><value><worklist><response>
<component><viewer_config>{general}{two_d}</viewer_config>
</component></response></worklist></value></response></root>"""
    with open(os.path.join(medium, "SYSTEM_PROFILE.xml"), "w") as f:
        f.write(profile)


def under_outline(box, cell):
    """The square an image's bounding box (left, top, width, height) stands for in its cell when
    the selected cell's outline, drawn over the cell's edges, covers the image's edge rows or
    columns: a side that stops within the outline's width of the cell's edge went on under it."""
    if box is None:
        return None
    left, top, width, height = [int(v) for v in box]
    size = max(width, height)

    def start(first, extent, cell_first, cell_extent):
        cut = size - extent
        if cut <= 0 or cut > 2 * OUTLINE_WIDTH:
            return first
        low = cell_first < first <= cell_first + OUTLINE_WIDTH
        high = cell_first + cell_extent - OUTLINE_WIDTH <= first + extent < cell_first + cell_extent
        if low and high:
            return first - cut // 2
        return first - cut if low else first
    return (start(left, width, cell[0], cell[2]), start(top, height, cell[1], cell[3]), size, size)


def cells(view, rows, cols):
    """The cells of a view (left, top, width, height): 2 pixels of border per cell plus 2."""
    left, top, width, height = view
    w = max((width - (2 * cols + 2)) // cols, 0)
    h = max((height - (2 * rows + 2)) // rows, 0)
    return [(left + c * (w + 2) + 2, top + r * (h + 2) + 2, w, h) for r in range(rows) for c in range(cols)]


class ScreenPart:
    """part[rows, columns]: that part of the screen read now (or of one read kept, `pixels`), as
    screenshot() gives it there. Only the part is converted: a wait on a row or an area polls many
    times a second, and a whole screen's conversion costs many times a small part's."""

    def __init__(self, display, images_only, colour=False, pixels=None):
        self.display, self.images_only, self.colour, self.pixels = display, images_only, colour, pixels

    @property
    def shape(self):
        """The screen's rows and columns, as the whole screenshot's shape."""
        return self.display.screen_size() if self.pixels is None else self.pixels.shape[:2]

    def read(self, index):
        """The screen's pixels at index: of the rows it names only, read now, where it starts with
        a row or a run of rows."""
        if self.pixels is not None:
            return self.pixels[index]
        rows, rest = (index[0], index[1:]) if isinstance(index, tuple) and index else (index, ())
        height = self.display.screen_size()[0]
        if isinstance(rows, (int, np.integer)) and -height <= rows < height:
            row = int(rows) % height
            return self.display.rows_pixels(row, row + 1)[(0,) + rest]
        if isinstance(rows, slice) and rows.step in (None, 1):
            first, stop, _ = rows.indices(height)
            if stop > first:
                return self.display.rows_pixels(first, stop)[(slice(None),) + rest]
        return self.display.root_pixels()[index]

    def __getitem__(self, index):
        pixels = self.read(index)
        if self.colour:
            return pixels.astype(float)
        if not self.images_only:
            return ct_medium.mean_of(pixels)
        grey, spread = ct_medium.grey_of(pixels)
        grey = np.array(grey)
        grey[spread > 6] = 0
        # A single pixel as a number, as from the whole screen.
        return grey[()]


class ScreenMask:
    """mask[rows, columns] is test(colour_shot())[rows, columns] (or test(root_pixels()) when not
    `floats`) for one read of the screen, only the part sliced converted and tested: for a test
    made pixel by pixel (a colour's bounds) that probes look at in a few places, such as along a
    drawn line."""

    def __init__(self, pixels, test, floats=True):
        self.pixels, self.test, self.floats = pixels, test, floats

    def __getitem__(self, index):
        part = self.pixels[index]
        return self.test(part.astype(float) if self.floats else part)


class ScreenChanges:
    """changes[rows, columns] is changed_since(before)[rows, columns] for one read of the screen,
    worked out on the part sliced only."""

    def __init__(self, pixels, before):
        self.pixels, self.before = pixels, before

    def __getitem__(self, index):
        now, before = self.pixels[index], self.before[index]
        return sum(np.abs(now[..., c] - before[..., c]) for c in range(3)) > 90


class ScreenCase(unittest.TestCase):
    """A display, the medium and the program's runs; the tests are in the classes below."""
    MR_COUNT = 0
    # Study n -> the study whose patient it belongs to (ct_medium.make_medium's patient_of).
    PATIENT_OF = None
    OVERLAY = False
    # The images of each series of the CT study.
    COUNTS = SERIES_COUNTS
    # Elements every image of the medium holds in place of ct_medium's ({"gggg,eeee": (VR, value)}).
    VALUES = None
    # The display's screens (a laptop's 1024 x 768 for the small-screen tests).
    SCREENS = ("1280x1024x24",)

    def keep(self, name):
        """With PELIDOR_SHOTS=<folder>, the screen as it stands kept there to look at."""
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.display.tool("import", "-window", "root", os.path.join(SHOTS, name + ".png"))

    def key(self, *names):
        for name in names:
            self.display.tool("xdotool", "key", name)

    @staticmethod
    def light_face(shot, x, y):
        """True when the place right of and below (x, y) is mostly white: a menu's face, or a pane
        that is not painted yet (on a loaded machine the panes stay white a while after the
        monitor toolbar comes or goes)."""
        area = (slice(y + 4, y + 60), slice(x + 4, x + 60))
        return bool((shot[area] > 200).mean() > 0.6)

    def screen_before_menu(self, x, y):
        """The screen to compare a menu opening at (x, y) with, once nothing light stands there:
        a menu over a white, unpainted pane changes too little to be seen."""
        def shown():
            shot = self.screenshot(False)
            return None if self.light_face(shot, x, y) else [shot]
        found = wait_for(shown, 60)
        self.assertTrue(found, "the place of the menu at (%d, %d) never showed the pane" % (x, y))
        return found[0]

    def menu_opened(self, shot, before, x, y):
        """True when a menu stands right of and below (x, y) in shot and not in before: the place
        changed, and to a light face with a few dark letters. A repaint of the pane there (scout
        lines, a bar that moved the panes) changes it too, but leaves it mostly the image's grey.
        Over a light part of an image the menu's face changes the place too little: there the
        menu is found as its window, a popup whose top edge stands at the pointer and that
        reaches right of it (one that would run past the screen's right edge is pushed left),
        once its face is painted."""
        area = (slice(y + 4, y + 60), slice(x + 4, x + 60))
        changed = np.abs(shot[area] - before[area]).mean() > 20
        if not ScreenCase.light_face(shot, x, y):
            return False
        return bool(changed or any(top - 2 <= y + 1 <= top + 4 and left <= x + 4 < right and bottom - top > 60
                                   for left, top, right, bottom in self.display.popups()))

    def click_until(self, x, y, button, done):
        """Clicks at (x, y) until done() answers. On a loaded machine a click now and then goes
        astray (right after a menu closed, or while the program starts): one that brings nothing
        is given again, as a user would, but only once the program has taken it (caught_up) and
        then still showed nothing for a while: a click sent again while a slow program still
        builds the menu the first one opens lands on that menu and closes it, or picks its entry
        under the pointer, and one sent to a toggle turns it back. Each wait after a click that
        was taken is longer than the one before, for an answer whose painting is merely slow."""
        end = time.monotonic() + bound(90)
        attempt = 0
        while True:
            attempt += 1
            self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", str(button), "mouseup", str(button))
            self.programs_caught_up(max(1.0, end - time.monotonic()))
            found = pace(done, max(0.0, min(5.0 * attempt, end - time.monotonic())))
            if found is not None:
                return found
            if time.monotonic() >= end:
                return None

    def programs_caught_up(self, seconds=None):
        """Waits until every program of the test still running has handled the input sent to it
        so far (XDisplay.caught_up), at most the seconds given (a minute stretched by the load
        when not given): what it answers is then on its way to the screen."""
        end = time.monotonic() + (bound(60) if seconds is None else seconds)
        for p in self.home.running:
            if p.poll() is None:
                self.display.caught_up(p.pid, max(1.0, end - time.monotonic()))

    def tooltip_shown(self, tool):
        """The button's tooltip (pale yellow) beside the mouse resting on the button at tool."""
        shot = self.screen_colour[tool[1] - 10:tool[1] + 40, tool[0]:tool[0] + 120]
        pale = (shot[..., 0] > 240) & (shot[..., 1] > 240) & (shot[..., 2] > 190) & (shot[..., 2] < 235)
        return pale.sum() > 100

    def choose_tool(self, tool):
        """A tool button clicked once the mouse rests on it (its tooltip shows), and held
        chosen once the program has taken the click (the press hides the tooltip, and the
        button takes the tool on the release that comes with it): whatever is sent after goes
        to the new tool however late the program runs."""
        self.display.tool("xdotool", "mousemove", "600", "600")
        self.display.tool("xdotool", "mousemove", str(tool[0]), str(tool[1]))
        self.assertTrue(wait_for(lambda: self.tooltip_shown(tool), 60), "no tooltip over the tool %s" % (tool,))
        self.display.tool("xdotool", "click", "1")
        self.assertTrue(wait_for(lambda: not self.tooltip_shown(tool), 60), "the tool %s took no click" % (tool,))

    def choose_layout(self, pane, item):
        """Item `item` (1 for "1 X 1", 2 for "2 X 2", ...) of the layout box, the first control of
        the 2D unit's tool window in the pane's bar, right of the function-unit list, 24 pixels
        above the view; its list drops below it, one item of the box's
        height each. The list must be open before its item is clicked: on a slow machine a click
        sent at once lands on the image under the list that is not there yet."""
        before = self.screenshot(False)
        tool = pane[0] + UNIT_LIST_WIDTH
        self.display.tool("xdotool", "mousemove", str(tool + 35), str(pane[1] - 12), "click", "1")

        def list_open():
            area = (slice(pane[1] + 2, pane[1] + 40), slice(tool + 4, tool + 60))
            return np.abs(self.screen_grey[area] - before[area]).mean() > 20
        self.assertTrue(wait_for(list_open, 60), "the layout box's list did not open")
        self.keep("layout-box-open")
        self.display.tool("xdotool", "mousemove", str(tool + 20), str(pane[1] + 10 + 17 * (item - 1)), "click", "1")

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-screen-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, cls.COUNTS, cls.MR_COUNT, patient_of=cls.PATIENT_OF,
                                                      values=cls.VALUES)
        write_profile(cls.medium, overlay=cls.OVERLAY)
        cls.renders = {}

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.home = ProgramHome(self.display)

    def tearDown(self):
        # Every dialog a test opens is read for captions its controls cut, at the test's screen
        # size. The viewer frame's monitor bars take the widths their layout gives them (a
        # twelfth of a monitor's bar for "Series"), narrower than their caption on small monitors.
        cut = [line for line in self.home.cut_captions() if '" in "Tessarin PACS" needs' not in line]
        self.home.close()
        self.assertFalse(cut, "captions cut on the screens %s:\n%s" % (self.SCREENS, "\n".join(cut)))

    # --- the screen and the expected images

    def screenshot(self, images_only=True):
        """The screen in grey levels. A screen the same as the one before is not converted
        again: the waits poll a screen that mostly stands still, and a conversion costs several
        times the copy each caller gets."""
        dump = self.display.screen_dump()
        shots = self.__dict__.setdefault("_grey_shots", {})
        kept = shots.get(images_only)
        if kept is not None and kept[0] == dump:
            return kept[1].copy()
        pixels = self.display.pixels(dump)
        if images_only:
            grey, spread = ct_medium.grey_of(pixels)
            # Coloured pixels (the overlays' texts, the bars) count as black: only images are grey.
            grey[spread > 6] = 0
        else:
            grey = ct_medium.mean_of(pixels)
        shots[images_only] = (dump, grey)
        return grey.copy()

    @property
    def screen_grey(self):
        """screen_grey[rows, columns] is screenshot(False)[rows, columns], converting the part only."""
        return ScreenPart(self.display, False)

    @property
    def screen_images(self):
        """screen_images[rows, columns] is screenshot()[rows, columns], converting the part only."""
        return ScreenPart(self.display, True)

    def screen_frame(self, images_only=True, colour=False):
        """One read of the screen, sliced as screenshot(images_only) (or with `colour`,
        colour_shot()) is and converting the part sliced only: for probes that look at several
        places of the same screen."""
        return ScreenPart(self.display, images_only, colour, self.display.root_pixels())

    def screen_mask(self, test, floats=True):
        """test(colour_shot()) (test(root_pixels()) when not `floats`) for one read of the screen,
        tested where it is sliced only."""
        return ScreenMask(self.display.root_pixels(), test, floats)

    @property
    def screen_colour(self):
        """screen_colour[rows, columns] is colour_shot()[rows, columns], converting the part only."""
        return ScreenPart(self.display, False, colour=True)

    def colour_shot(self):
        return self.display.root_pixels().astype(float)

    def changed_since(self, before):
        """The pixels whose channels differ from colour_shot() taken before by more than 90 in
        all: what was drawn since. The same sums taken channel by channel on the screen's bytes:
        a whole screen of floating-point copies reduced over its short last axis cost the waits
        on a drawing several times more."""
        now = self.display.root_pixels()
        return sum(np.abs(now[..., c] - before[..., c]) for c in range(3)) > 90

    def changes_since(self, before):
        """changed_since(before) for one read of the screen, worked out where it is sliced only:
        for probes at a few points of what is being drawn."""
        return ScreenChanges(self.display.root_pixels(), before)

    def expected(self, series, number, width, window=None):
        """dcmj2pnm's render of image `number` (from 1) of a series, `width` pixels across."""
        key = (series, number, width, window)
        if key not in self.renders:
            out = os.path.join(self.folder, "r-%s-%d-%d-%s.pgm" % (series, number, width, window))
            self.renders[key] = ct_medium.render(self.files[series][number - 1], out, window, width)
        return self.renders[key]

    def mismatch(self, shot, rect, series, number, window=None):
        """The largest difference of a grid of probes inside the shown rectangle (a margin of 4
        pixels off its edges) against the expected render."""
        left, top, width, _ = rect
        span = int(round(width))
        reference = self.expected(series, number, span, window)
        worst = 0.0
        for fy in np.linspace(0.05, 0.95, 7):
            for fx in np.linspace(0.05, 0.95, 7):
                rx, ry = int(fx * (span - 8)) + 4, int(fy * (span - 8)) + 4
                y, x = int(round(top)) + ry, int(round(left)) + rx
                # A picture found half drawn can reach past the screen: not the image yet.
                if not (0 <= y < shot.shape[0] and 0 <= x < shot.shape[1]):
                    return float("inf")
                worst = max(worst, abs(shot[y, x] - reference[ry, rx]))
        return worst

    def mismatch_clipped(self, shot, rect, clip, series, number, window=None):
        """As mismatch, for an image placed at rect that the view (clip) may cut: only probes that
        lie 4 pixels inside both count."""
        left, top, width, _ = [int(round(v)) for v in rect]
        reference = self.expected(series, number, width, window)
        x0, y0 = max(left, clip[0]) + 4, max(top, clip[1]) + 4
        x1, y1 = min(left + width, clip[0] + clip[2]) - 5, min(top + width, clip[1] + clip[3]) - 5
        # Something small drawn before the picture (the boxes over a view's top) leaves the clip
        # uncovered: not the image yet.
        if x1 <= x0 or y1 <= y0:
            return float("inf")
        worst = 0.0
        for y in np.linspace(y0, y1, 7).astype(int):
            for x in np.linspace(x0, x1, 7).astype(int):
                worst = max(worst, abs(shot[y, x] - reference[y - top, x - left]))
        return worst

    def shown_image(self, shot, area):
        """The bounding box (left, top, width, height) of the grey pixels inside an area: the
        image shown there (black around it; text overlays are coloured, not grey)."""
        left, top, width, height = area
        part = shot[top:top + height, left:left + width]
        ys, xs = np.nonzero(part > 8)
        if len(xs) == 0:
            return None
        return (left + xs.min(), top + ys.min(), xs.max() - xs.min() + 1, ys.max() - ys.min() + 1)

    def panes(self, shot, rows=2, cols=2, margin=5, left=None):
        """The panes of the first monitor's rows x cols virtual monitors (2 x 2 by default): the
        black runs under the toolbar, from the frame's left bars to the screen's right edge, split
        evenly across. They are read between the selected right pane's outline (the last 3 columns)
        and the right panes' scale bars (6 columns in and further), which cross the column once
        their images show."""
        column = shot.shape[1] - margin
        # An outline over a cell's edge belongs to its pane.
        ys = np.nonzero((shot[:, column] < 4) | outline_pixels(self.display.root_pixels()[:, column]))[0]
        # Short runs are bars' margins (the patient tab strip's under its scroll button).
        runs = [r for r in np.split(ys, np.nonzero(np.diff(ys) > 1)[0] + 1) if len(r) > 20][:rows]
        # The panes start where the frame's left bars end: the toolbox and the thumbnail bar,
        # 100 pixels each on this screen. (Found from the picture, the edge moved with whatever
        # stood over the panes for a moment, such as the loading message.)
        # In full screen the panes start at the screen's left edge (left=0).
        left = FRAME_BARS_WIDTH if left is None else left
        width = (shot.shape[1] - left) // cols
        rects = []
        for run in runs:
            for c in range(cols):
                rects.append((left + c * width, int(run[0]), width, int(run[-1] - run[0] + 1)))
        return rects

    def tall_panes(self, least=600):
        """The two panes of a layout of two side by side, read in one look; None until both stand
        with their images. A square image fills a tall pane's width up to the screen's edge, where
        panes() reads, and leaves black above and below it: a pane runs from the first black run's
        top to the last one's bottom, at least `least` rows. (A 2 x 2 layout reads as tall too:
        whether the layout is the tall one is told by the images fitted to those panes.)"""
        rects = self.panes(self.screen_frame(False), rows=2, cols=2)
        if len(rects) < 4:
            return None
        top, bottom = rects[0][1], rects[-1][1] + rects[-1][3]
        return [(x, top, width, bottom - top) for x, _, width, _ in rects[:2]] if bottom - top > least else None

    # --- boxes read by tesseract

    def geometry(self, window):
        shape = dict(line.split("=") for line in
                     self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout.split())
        return tuple(int(shape[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def read_box(self, box):
        """What tesseract reads in a box: the pixels away from its ground black on white, three
        times the size, squeezed to capitals without blanks."""
        x, y, w, h = self.geometry(box)
        pixels = self.display.pixels(self.display.screen_dump())[y:y + h, x:x + w].astype(int)
        ground = np.median(pixels.reshape(-1, 3), axis=0)
        ink = np.any(np.abs(pixels - ground) > DIALOG_GROUND_DISTANCE, axis=2)
        crop = os.path.join(self.home.root, "box.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (w, h))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "box.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "300%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return fuzzy(re.sub(r"\s+", "", out.stdout))

    def box_text(self, box, word):
        """The box's text once tesseract reads `word` in it: the box may still be painting."""
        text = wait_for(lambda: (lambda t: t if fuzzy(word) in t else None)(self.read_box(box)), 30)
        self.assertTrue(text, "%s not read in %s" % (word, self.read_box(box)))
        return text

    # --- the program

    def study_rows_shown(self):
        """Whether the study list's first row is drawn: the row light across the list (a single
        pixel may fall on a letter of the row's texts). The list stands on the first monitor, so
        a screen split into several monitors is probed on its first 1280 columns only."""
        row = self.screen_grey[110]
        return np.median(row[30:min(len(row), 1280) - 50]) > 200

    def open_study(self):
        p = self.home.start(PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        # The study list's first row is the CT study; a double click opens it and hides the list.
        wait_for(self.study_rows_shown, 60)
        self.open_row(p, 110)
        return p

    def opened_pane(self):
        """The CT study opened, its first image shown in the first pane and that pane clicked, so
        that keys reach it; the run and the pane."""
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", "1")
        return p, pane

    def first_pane_painted(self, p, seconds=60):
        """The first pane once its middle third shows an image (a mean grey over 20), the panes
        read again from each look's screen as first_pane_showing reads them: for a medium whose
        images the test does not predict."""
        def painted():
            pixels = self.display.root_pixels()
            grey = ScreenPart(self.display, False, pixels=pixels)
            found = self.panes(grey)
            if not found:
                return None
            left, top, width, height = found[0]
            middle = grey[top + height // 3:top + 2 * height // 3, left + width // 3:left + 2 * width // 3]
            return found[0] if middle.size and middle.mean() > 20 else None
        pane = wait_for(painted, seconds)
        self.assertIsNotNone(pane, "the first pane never showed an image\n" + recent_output(self.home.output(p)))
        return pane

    def settled_panes(self, p, rows=2, cols=2, seconds=60):
        """The panes (as panes() reads them) once the first pane shows an image, the loading
        message is gone and every row of the layout is read, the same in two looks in a row: a
        look before the lower row's bar is painted (on a loaded machine that comes well after the
        upper row's images) reads the black of both rows as one pane, and a test that draws in its
        lower half or opens its menu at its foot reaches the empty pane below."""
        self.first_pane_painted(p, seconds)
        self.assertTrue(self.loading_message_gone(p), "the loading message stays over the panes")
        return self.standing_panes(rows, cols, seconds)

    def standing_panes(self, rows=2, cols=2, seconds=60, look=None, **reading):
        """The panes as panes() reads them (`reading` passed on to it) once two looks in a row
        read the same rows x cols of them, whatever the panes show: right after an open, a layout
        change or a bar that came or went, the frame is still laying its panes out, and one look
        finds too few of them (a row whose bar is not painted yet reads as part of the row above)
        or the old layout's. For a test that waits for its own picture in the pane it finds; one
        that reads the first image's pane takes settled_panes. `look` gives the screen each look
        reads the panes on (its grey levels unless given)."""
        last = [None]
        look = look or (lambda: self.screen_frame(False))

        def standing():
            found = self.panes(look(), rows, cols, **reading)
            same = len(found) == rows * cols and found == last[0]
            last[0] = found
            return found if same else None
        panes = wait_for(standing, seconds)
        self.assertTrue(panes, "the panes never stood as %d x %d: last look %s" % (rows, cols, last[0]))
        return panes

    def first_pane_settled(self, p, seconds=60):
        """The first of the settled panes (settled_panes) of the 2 x 2 layout."""
        return self.settled_panes(p, seconds=seconds)[0]

    def first_pane_showing(self, p, series, number, seconds=60):
        """The first pane once it shows that image, the panes read again from each look's screen:
        a frame can lay its panes out again after the open (a bar that comes, a layout the
        protocol picks), and panes read once before then are the old layout's. Fails, saying what
        the last look found, when it never does."""
        return self.pane_showing(p, 0, series, number, seconds)

    def pane_showing(self, p, index, series, number, seconds=60):
        """The pane of that index (panes() order) once it shows that image, as first_pane_showing
        waits for the first: until the second row's panes are laid out, the right column is one
        tall black run, and its pane read then holds both rows' images."""
        last = {}
        ordinal = ("first", "second", "third", "fourth")[index] if index < 4 else "%dth" % (index + 1)

        def shows():
            pixels = self.display.root_pixels()
            found = self.panes(ScreenPart(self.display, False, pixels=pixels))
            if len(found) <= index:
                last.update(pane=None, panes=found)
                return None
            shot = ScreenPart(self.display, True, pixels=pixels)
            pane, rect = found[index], self.shown_image(shot, found[index])
            wrong = None if rect is None or rect[2] < 16 else self.mismatch(shot, rect, series, number)
            last.update(pane=pane, image=rect, mismatch=wrong)
            return pane if wrong is not None and wrong <= TOLERANCE else None
        pane = wait_for(shows, seconds)
        if pane is None:
            self.keep("%s-pane-never-showed" % ordinal)
        self.assertIsNotNone(pane, "the %s pane never showed image %s of series %s: last look %s\n%s"
                             % (ordinal, number, series, last, recent_output(self.home.output(p))))
        return pane

    def start_and_open_first_row(self):
        """The program started on the medium and the list's first row opened as a user does; only
        the list going is waited for (the panes may show anything)."""
        p = self.home.start(PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(self.study_rows_shown, 60)
        self.display.tool("xdotool", "mousemove", "200", "110", "click", "--repeat", "2", "--delay", "80", "1")
        hidden = wait_for(lambda: not self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60)
        self.assertTrue(hidden, self.home.output(p)[-3000:])
        return p

    def open_from_list_at(self, p, x, y):
        """A double click on the study list's row at (x, y), until the list hides as it opens the
        study: on a slow machine a double click given while the list is still busy brings
        nothing, and is given again as a user would, each wait longer than the one before."""
        for attempt in range(1, 5):
            self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")
            # Each attempt's own time, not stretched: the attempts grow longer themselves.
            if pace(lambda: not self.display.windows("^CD Publisher$", p.pid, visible_only=True), 10 * attempt):
                return True
        return False

    def open_row(self, p, y, seconds=60):
        ended = self.home.output(p).count(OPEN_ENDED)
        hidden = self.open_from_list_at(p, 200, y)
        # The open reads the study's headers while the frame goes on answering and painting: the
        # screen can stand still for a while on the frame as it was before the open, whose panes a
        # test would then read. The open's last trace says the study is laid out; an open that
        # asks the user something on the way ends only once it is answered.
        self.assertTrue(hidden and wait_for(lambda: self.home.output(p).count(OPEN_ENDED) > ended or self.open_asks(),
                                            seconds), self.home.output(p)[-3000:])
        # The panes are black near the screen's right edge, where the list stood (8 pixels in: a
        # narrow pane's cells leave no wider margin).
        panes = hidden and wait_for(lambda: (self.screen_grey[:, -8] < 4).sum() > 400, seconds)
        self.assertTrue(panes, self.home.output(p)[-3000:])
        # The frame's bars paint after the panes turn black.
        self.wait_settled(seconds)

    def monitor_toolbar_shown(self):
        """A band of the monitor toolbar's fill along the top of the first monitor's panes: the
        toolbar comes with the cross-link and goes with it."""
        shot = self.display.root_pixels()[:120, FRAME_BARS_WIDTH:].astype(int)
        match = (np.abs(shot - np.array(MONITOR_TOOLBAR_RGB)).sum(axis=2) < 6).sum(axis=1)
        return bool((match > 400).any())

    def open_asks(self):
        """Whether a window other than the program's frames and its untitled loading message shows:
        a box or a dialog."""
        return any(top.viewable and top.title and not FRAME_TITLES.fullmatch(top.title)
                   for top in self.display.top_levels())

    def wait_settled(self, seconds=60):
        """Whether the screen came to stand still within the bound: the painting done. The dump's
        bytes are compared as read: a whole screen's grey levels, made and copied on each look,
        cost ten times as much."""
        return wait_still(self.display.screen_dump, seconds) is not None

    def open_second_row_again(self, p):
        """Alt+V shows the study list again; its second row (the MR study: the list keeps the
        medium's order) is opened."""
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.screen_grey[400, 730] > 200), self.home.output(p)[-3000:])
        self.open_row(p, self.second_row(), 10)

    @staticmethod
    def row_height(shot):
        """The study list's row height: the distance of two grid lines in an empty column, each
        one pixel darker than both its neighbours (the line under a selected first row may not
        show, so only their distance is used); None while the list is not painted."""
        column = shot[104:200, 300]
        lines = [104 + i for i in range(1, len(column) - 1)
                 if column[i] < column[i - 1] - 8 and column[i] < column[i + 1] - 8]
        return lines[1] - lines[0] if len(lines) >= 2 else None

    def second_row(self, seconds=60):
        """The middle of the study list's second row once the list's grid shows: one row height
        below the first row's middle (110). Waited for, as the list paints after it shows."""
        height = wait_for(lambda: self.row_height(self.screenshot(False)), seconds)
        self.assertIsNotNone(height, self.screen_grey[104:200, 300])
        return 110 + height

    def wait_for_image(self, pane, series, number, window=None, seconds=60):
        """The screenshot once the pane shows that image; None when it never did."""
        def shows():
            shot = self.screen_frame()
            rect = self.shown_image(shot, pane)
            if rect is None or rect[2] < 16:
                return None
            return (shot[:, :],) if self.mismatch(shot, rect, series, number, window) <= TOLERANCE else None
        found = wait_for(shows, seconds)
        return found[0] if found else None

    def loading_message_gone(self, p):
        """Waits for the loading message (untitled), centred over the viewer, to close by itself."""
        return wait_for(lambda: not self.display.windows("^$", p.pid, visible_only=True), 60)

    def close(self, p):
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        self.assertTrue(self.display.answer("^Information$", p.pid), self.home.output(p))
        # A sanitizer build on a loaded machine takes a while to end: the limit stretches as the waits do.
        self.assertEqual(p.wait(timeout=bound(60)), 0, self.home.output(p)[-6000:])


    def drag(self, button, start, steps, key=None):
        """A drag with a mouse button, a key held through it: pressed at start, moved by each
        (dx, dy) step, released."""
        x, y = start
        if key:
            self.display.tool("xdotool", "keydown", key)
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", button)
        for dx, dy in steps:
            x, y = x + dx, y + dy
            self.display.tool("xdotool", "mousemove", str(x), str(y))
        self.display.tool("xdotool", "mouseup", button)
        if key:
            self.display.tool("xdotool", "keyup", key)

    def pan_by_both_buttons(self, moves):
        """Drags with both buttons (they pan by default) by each move in turn; the moves after
        which the image did not show moved by them all, cut by the view."""
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        shot = self.wait_for_image(pane, 1, 1)
        self.assertIsNotNone(shot, self.home.output(p)[-3000:])
        left, top, width, height = self.shown_image(shot, pane)
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        wrong = []
        for move in moves:
            self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1", "mousedown", "3")
            for step in range(1, 5):
                self.display.tool("xdotool", "mousemove", str(x + move[0] * step // 4), str(y + move[1] * step // 4))
            self.display.tool("xdotool", "mouseup", "3", "mouseup", "1")
            left, top = left + move[0], top + move[1]
            moved = (left, top, width, height)
            if not wait_for(lambda: self.mismatch_clipped(self.screen_frame(), moved, pane, 1, 1) <= TOLERANCE, 60):
                wrong.append(move)
        self.close(p)
        return wrong


class OpenedStudyTest(ScreenCase):
    """The study opened from the list: its series in the default layout, the fit, the wheel; the
    list shown again and the medium's MR study opened from it."""
    MR_COUNT = 20

    def test_alt_v_shows_the_list_again_and_the_mr_study_opens_the_same_way(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        self.open_second_row_again(p)
        shown = self.wait_for_image(pane, "MR", 1)
        self.close(p)
        self.assertIsNotNone(shown, "pane 0 does not show image 1 of the MR series")

    def test_opened_study_shows_its_series_in_the_default_layout_and_pages_by_wheel(self):
        p = self.open_study()
        # CT's default rule is "2 X 2", one series per virtual monitor in the study's order: the
        # first shows series 1 from its first image, the last two stay empty.
        panes = self.settled_panes(p)
        pane = panes[0]
        shot = self.wait_for_image(pane, 1, 1)
        self.assertIsNotNone(shot, "pane 0 does not show image 1 of series 1\n" + self.home.output(p)[-3000:])
        for other in panes[2:]:
            self.assertIsNone(self.shown_image(shot, other), other)

        # Each wheel click down over the pane shows the next image, a click up the one before.
        cx, cy = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        for button, number in (("5", 2), ("5", 3), ("5", 4), ("4", 3)):
            self.display.tool("xdotool", "mousemove", str(cx), str(cy), "click", button)
            self.assertIsNotNone(self.wait_for_image(pane, 1, number), "wheel %s: image %d" % (button, number))
        self.close(p)

    def test_second_virtual_monitor_shows_the_second_series(self):
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        panes = self.settled_panes(p)
        self.assertIsNotNone(self.wait_for_image(panes[0], 1, 1), self.home.output(p)[-3000:])
        shown = self.wait_for_image(panes[1], 2, 1)
        self.close(p)
        self.assertIsNotNone(shown, "pane 1 does not show image 1 of series 2")

    def stacking(self, pid):
        """The program's shown top-level windows, topmost first, by name (the main frame's without
        the exam its title shows)."""
        shown = {int(w) for w in self.display.windows(".", pid, visible_only=True)}
        # The main frame's title carries the shown exam after " - ".
        return [top.title.split(" - ")[0] for top in self.display.top_levels()
                if int(top.window) in shown and top.title is not None]

    def test_a_later_start_leaves_the_list_and_the_viewer_over_the_main_frame(self):
        """A later start hands its command line over and the running copy brings itself to the
        front: its empty main frame (640 x 480, white) must come up below the monitor frame that
        it owns, over neither the study list nor an opened study."""
        p = self.home.start(PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        self.home.output(p))
        wait_for(self.study_rows_shown, 60)
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.assertIn("IsViewable", self.display.tool("xwininfo", "-id", main).stdout)

        def covering():
            order = self.stacking(p.pid)
            return "Tessarin Pelidor" in order and order.index("Tessarin Pelidor") == 0 and order
        for state, on_top in (("list", "CD Publisher"), ("viewer", "Tessarin PACS")):
            with self.subTest(state):
                if state == "viewer":
                    self.open_row(p, 110)
                    self.first_pane_showing(p, 1, 1)
                handed = self.home.output(p).count("Command line from another start")
                later = self.home.start(PROGRAM, self.medium)
                self.assertEqual(later.wait(timeout=60), 0, self.home.output(later))
                self.assertTrue(wait_for(lambda: self.home.output(p).count("Command line from another start") > handed,
                                         60), self.home.output(p)[-3000:])
                # The frame comes forward right after the trace, or never: a short look is enough,
                # whatever the load.
                self.assertIsNone(pace(covering, 5), self.stacking(p.pid))
                self.assertEqual(self.stacking(p.pid)[0], on_top)
                # Where the frame stands the screen shows the list's rows or the images, not its white.
                shot = self.display.root_pixels()[100:580, 100:740]
                self.assertLess(float((shot > 245).all(axis=2).mean()), 0.5)
                self.keep("later-start-" + state)
        self.close(p)

class MouseTest(ScreenCase):
    """The fitted image, and windowing, zoom and pan by the default mouse modes on the first
    pane."""

    def test_shown_image_fills_its_cell_as_fitted(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        shot = self.wait_for_image(pane, 1, 1)
        self.assertIsNotNone(shot, self.home.output(p)[-3000:])
        expected = fitted(cells(pane, 1, 1)[0])
        shown = self.shown_image(shot, pane)
        self.close(p)
        for got, want in zip(shown, expected):
            self.assertLessEqual(abs(got - want), 1, (shown, expected, pane))


    def test_right_drags_change_the_window(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        centre, width = ct_medium.WINDOW
        middle = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        # The right button windows by default. A mostly vertical move lowers the centre, a mostly
        # horizontal one narrows the width, by the move in pixels (ten times with Ctrl) times the
        # step of 12 bits stored over a range of 256 or more: 2.
        step = 2
        drags = (([(0, 10)] * 6, None, (-60 * step, 0)),
                 ([(15, 1)] * 4, None, (0, -60 * step)),
                 ([(0, -10)] * 3, None, (30 * step, 0)),
                 ([(-10, 0)] * 2, None, (0, 20 * step)),
                 ([(0, 3)] * 2, "ctrl", (-60 * step, 0)))
        for steps, key, change in drags:
            self.drag("3", middle, steps, key)
            centre, width = centre + change[0], width + change[1]
            shown = self.wait_for_image(pane, 1, 1, (centre, width))
            self.assertIsNotNone(shown, "after %s (%s) the window is not (%d, %d)" % (steps, key, centre, width))
        self.close(p)

    def test_ctrl_wheel_zooms_about_the_view_centre(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        # Each notch down adds the wheel zoom rate (10 %, the default) to the fitted zoom; the
        # image stays centred in the cell, the view cuts what grows past it.
        cell = cells(pane, 1, 1)[0]
        zoom = min(cell[2], cell[3]) / ct_medium.SIZE
        cx, cy = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        for _ in range(2):
            self.display.tool("xdotool", "mousemove", str(cx), str(cy), "keydown", "ctrl", "click", "5", "keyup", "ctrl")
            zoom += 0.10
            size = ct_medium.SIZE * zoom
            rect = (cell[0] + (cell[2] - size) / 2, cell[1] + (cell[3] - size) / 2, size, size)
            shown = wait_for(lambda: self.mismatch_clipped(self.screen_frame(), rect, pane, 1, 1) <= TOLERANCE, 60)
            self.assertTrue(shown, "zoom %.3f" % zoom)
        self.close(p)

    def test_both_buttons_pan_the_image_across(self):
        self.assertEqual(self.pan_by_both_buttons([(40, 0), (-64, 0)]), [])

    def test_both_buttons_pan_the_image_down(self):
        self.assertEqual(self.pan_by_both_buttons([(0, 20)]), [])


class CellLayoutTest(ScreenCase):
    """One virtual monitor whose pane shows the series in the cells the medium's viewer settings
    give CT: image n in cell n - 1, every cell by the border formula, a wheel notch a page on."""

    def use_cell_layout(self, rows, cols):
        general = f"""<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="CT" Combine_series="0" Cell_layout="{rows:02d}{cols:02d}" Use_sequence="0"
 Select_all_sequences="0" Use_Hangingprotocol="0" Multiframe_unfold="0">
<Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0" Imageset_Layout_Name="1 X 1"/>
</Monitor_sequence></Modality_sequence></Default_Layout></Layout_Setting></General>"""
        write_profile(self.medium, general)

    def wrong_cells(self, pane, rows, cols, first):
        """The cells (from 0) that do not show image first + cell fitted, once they all do or
        the time is out."""
        rects = [fitted(cell) for cell in cells(pane, rows, cols)]
        def mismatched():
            shot = self.screenshot()
            return [k for k, rect in enumerate(rects)
                    if first + k <= SERIES_COUNTS[0] and self.mismatch(shot, rect, 1, first + k) > TOLERANCE]
        # None wrong on the wait's own look; a new one could catch a cell in its paint.
        return [] if wait_for(lambda: not mismatched(), 60) else mismatched()

    def test_the_pane_shows_its_cells_and_pages_by_wheel(self):
        for rows, cols in ((1, 1), (2, 2), (3, 3)):
            with self.subTest(layout=(rows, cols)):
                self.use_cell_layout(rows, cols)
                p = self.open_study()
                pane = self.standing_panes(1, 1)[0]
                self.assertEqual(self.wrong_cells(pane, rows, cols, 1), [], self.home.output(p)[-3000:])
                cx, cy = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
                self.display.tool("xdotool", "mousemove", str(cx), str(cy), "click", "5")
                self.assertEqual(self.wrong_cells(pane, rows, cols, 1 + rows * cols), [], "after a wheel notch")
                self.close(p)


def squeezed(text):
    # tesseract reads the small bold 8 as a pound sign now and then.
    text = text.upper().replace(" ", "").replace(";", ":").replace("\u00a3", "8")
    for dash in "\u2010\u2012\u2013\u2014\u2212":
        text = text.replace(dash, "-")
    return text


class OverlayTest(ScreenCase):
    """The text over the images: the corners, the window and zoom lines read back by tesseract,
    the orientation letters and the scale bar, and the window lines after a windowing drag."""
    OVERLAY = True
    TEXT = (128, 128, 64)  # the overlay's colour, OVERLAY_COLOUR of the settings

    def setUp(self):
        super().setUp()
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")

    def text_pixels(self, pixels, area):
        """Pixels of the overlay's colour (within what smoothed glyph edges leave) in an area."""
        left, top, width, height = area
        part = pixels[top:top + height, left:left + width].astype(int)
        return int((np.abs(part - np.array(self.TEXT)).max(axis=2) <= 24).sum())

    def read_text(self, pixels, area):
        """What tesseract reads in an area: the pixels of the overlay's hue (red and green equal,
        blue about half, which no grey image pixel is) black on white, enlarged three times."""
        left, top, width, height = area
        part = pixels[top:top + height, left:left + width].astype(int)
        r, g, b = part[..., 0], part[..., 1], part[..., 2]
        ink = (np.abs(r - g) <= 12) & (b < 0.75 * r) & (r > 40)
        crop = os.path.join(self.home.root, "crop.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (width, height))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "crop.png")
        subprocess.run(["convert", crop, "-resize", "300%", big], check=True)
        # One thread: its parallel start costs seconds on a busy machine.
        out = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return out.stdout

    def corner(self, pane, where, size=(210, 70)):
        left, top, width, height = pane
        w, h = size
        x = left + 4 if where[1] == "l" else left + width - w - 4
        y = top + 4 if where[0] == "t" else top + height - h - 4
        return (x, y, w, h)

    def test_corner_texts_letters_and_scale_bar_show_on_the_image(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        centre, width = ct_medium.WINDOW
        right_bottom = self.corner(pane, "br")
        shown = wait_for(lambda: self.text_pixels(self.colour_shot(), right_bottom) > 50, 60)
        self.assertTrue(shown, "the right-bottom corner stays without text")
        self.assertTrue(self.loading_message_gone(p), "the loading message stays over the pane")

        # On a loaded machine the loading message may come up only now, over the corner: the
        # corner is read again until it shows its window lines.
        def corner_read():
            # tesseract reads the small glyphs well but not always their blanks, case and colons.
            shot = self.colour_shot()
            read = squeezed(self.read_text(shot, right_bottom))
            return [(shot, read)] if "WW:%d" % width in read and "WL:%d" % centre in read else None
        found = wait_for(corner_read, 60)
        pixels, text = found[0] if found else (self.colour_shot(), "")
        self.assertGreater(self.text_pixels(pixels, self.corner(pane, "tl")), 50)
        self.assertIn("WW:%d" % width, text)
        self.assertIn("WL:%d" % centre, text)
        self.assertIn("ZOOM:", text)
        # The axial image: [L] at the right edge's middle, [P] at the bottom's middle.
        left, top, w, h = pane
        right_edge = self.read_text(pixels, (left + w - 60, top + h // 2 - 15, 56, 30))
        bottom_edge = self.read_text(pixels, (left + w // 2 - 40, top + h - 34, 80, 30))
        # tesseract takes this face's brackets for a parenthesis, a J or an F now and then.
        self.assertRegex(squeezed(right_edge), r"[\[(]L")
        self.assertRegex(squeezed(bottom_edge), r"[\[(]P")
        # The ruler: a white line a few pixels inside the right edge, around the middle.
        def ruler(shot):
            return (shot[top + h // 2 - 20:top + h // 2 + 20, left + w - 12:left + w - 2].min(axis=2) >= 250).any()
        self.assertTrue(ruler(pixels) or wait_for(lambda: ruler(self.colour_shot()), 60), "no scale bar")
        # A vertical windowing drag lowers the centre: the window lines follow.
        middle = (left + w // 2, top + h // 2)
        self.drag("3", middle, [(0, 10)] * 6)
        def lowered():
            return "WL:%d" % (centre - 120) in squeezed(self.read_text(self.colour_shot(), right_bottom))
        self.assertTrue(wait_for(lowered, 60), repr(self.read_text(self.colour_shot(), right_bottom)))
        self.close(p)


class ToolButtonTest(ScreenCase):
    """The toolbox's command buttons on the first pane's image, each against DCMTK's render
    turned or mirrored by numpy, and the reset button, which asks first, bringing it back."""
    # The buttons of the second default toolbox, two to a row, on a 1280 x 1024 screen.
    FLIP = (69, 373)
    ROTATE_RIGHT = (69, 412)
    RESET = (69, 453)

    def mismatch_with(self, shot, rect, reference):
        """As mismatch, against a given picture of the shown rectangle's size."""
        left, top, width, _ = (int(round(v)) for v in rect)
        worst = 0.0
        for fy in np.linspace(0.05, 0.95, 7):
            for fx in np.linspace(0.05, 0.95, 7):
                rx, ry = int(fx * (width - 8)) + 4, int(fy * (width - 8)) + 4
                worst = max(worst, abs(shot[top + ry, left + rx] - reference[ry, rx]))
        return worst

    def wait_for_picture(self, rect, reference):
        return wait_for(lambda: self.mismatch_with(self.screenshot(), rect, reference) <= TOLERANCE, 60)

    def reset(self, p):
        self.choose_tool(self.RESET)
        # The question comes first; Return takes its default answer, OK.
        self.assertTrue(self.display.answer("^Reset$", p.pid), self.home.output(p)[-3000:])

    def test_rotate_flip_and_reset_buttons_change_the_image_as_they_say(self):
        p, pane = self.opened_pane()
        shot = self.wait_for_image(pane, 1, 1)
        self.assertIsNotNone(shot, self.home.output(p)[-3000:])
        rect = self.shown_image(shot, pane)
        upright = self.expected(1, 1, int(round(rect[2])))
        self.assertGreater(np.abs(np.rot90(upright, -1) - upright).max(), 40, "the image looks the same turned")
        self.choose_tool(self.ROTATE_RIGHT)
        self.assertTrue(self.wait_for_picture(rect, np.rot90(upright, -1)), "not turned a quarter clockwise")
        self.reset(p)
        self.assertTrue(self.wait_for_picture(rect, upright), "the reset did not bring the image back")
        self.choose_tool(self.FLIP)
        self.assertTrue(self.wait_for_picture(rect, np.fliplr(upright)), "not mirrored left to right")
        self.reset(p)
        self.assertTrue(self.wait_for_picture(rect, upright), "the second reset did not bring the image back")
        self.close(p)


if __name__ == "__main__":
    if not PROGRAM:
        sys.exit("usage: pelidor_screen_test.py <Pelidor>")
    unittest.main()
