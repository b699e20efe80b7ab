"""The first image on screen after the open message, in the real program with its default layout.

  first_screen_driver.py make <folder> ct|cr|ls
      writes a medium of one study under <folder>/medium: one 512 x 512 CT image, JPEG lossless
      (dcmcjpeg), one 2500 x 3000 CR image, JPEG 2000 (gdcmconv --j2k), or one 2500 x 2500 CR
      image, JPEG-LS lossless (dcmcjpls), each from a native file kept beside it; prints the
      compressed file's path.
  first_screen_driver.py open <Pelidor> <folder>
      starts the program on that medium under an X server of its own, double-clicks the study in
      the list and prints on its first line the seconds from that click to the first screen grab
      in which the first pane shows the image (dcmj2pnm's render of the native file scaled as the
      pane shows it, within two levels).

Nothing goes to stdout when a run fails: the reason goes to stderr and the exit code is 1."""
import glob
import os
import re
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "thumbnail"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "app", "Shell", "tests", "x11"))

import ct_medium  # noqa: E402
from opening_driver import (FIRST_ROW, LeftColumnsGrab, close_run, command_line, seconds_from_double_click,  # noqa: E402
                            start_on_list)
from x11kit import ProgramHome, XDisplay  # noqa: E402

TOLERANCE = 2
CR_ROWS, CR_COLUMNS = 3000, 2500
# The JPEG-LS image is square.
LS_SIZE = 2500
# A window over all of the CR's values, so that no part of it is black or white.
CR_WINDOW = (2048, 3600)
NATIVE = "native.dcm"


# The detector's noise, in stored values: a CR's quantum noise is what its compressed size
# comes from (about 5.5 MB in JPEG 2000 here, as a scanner's CR), and it stays below a grey
# level of the window, so that two scalers a fifth down still agree to a level or two.
CR_NOISE = 12


def cr_pixels(rows=CR_ROWS, columns=CR_COLUMNS):
    """A smooth pattern, slow enough that two bilinear scalers a fifth down agree to a level,
    with the detector's noise on it."""
    y, x = np.mgrid[0:rows, 0:columns]
    y, x = y / rows, x / columns
    values = 2048 + 1200 * np.sin(2 * np.pi * (0.7 * x + 0.2)) * np.cos(2 * np.pi * (0.5 * y + 0.1)) + 300 * x
    values += np.random.default_rng(62).normal(0.0, CR_NOISE, values.shape)
    return np.clip(np.round(values), 0, 4095).astype("<u2")


def write_cr(path, rows=CR_ROWS, columns=CR_COLUMNS):
    raw = path + ".raw"
    cr_pixels(rows, columns).tofile(raw)
    uid = ct_medium.ROOT_UID + ".62"
    dump = f"""(0002,0002) UI =ComputedRadiographyImageStorage
(0002,0003) UI [{uid}.3.1]
(0002,0010) UI =LittleEndianExplicit
(0008,0005) CS [ISO_IR 100]
(0008,0016) UI =ComputedRadiographyImageStorage
(0008,0018) UI [{uid}.3.1]
(0008,0020) DA [20240305]
(0008,0030) TM [101010]
(0008,0050) SH [ACC62]
(0008,0060) CS [CR]
(0008,1030) LO [CR SCREEN]
(0010,0010) PN [SCREEN^CR]
(0010,0020) LO [E2E62]
(0010,0030) DA [19700101]
(0010,0040) CS [O]
(0020,000d) UI [{uid}.1]
(0020,000e) UI [{uid}.2]
(0020,0010) SH [S62]
(0020,0011) IS [1]
(0020,0013) IS [1]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US {rows}
(0028,0011) US {columns}
(0028,0030) DS [0.1\\0.1]
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1050) DS [{CR_WINDOW[0]}]
(0028,1051) DS [{CR_WINDOW[1]}]
(7fe0,0010) OW ={raw}
"""
    with open(path + ".dump", "w") as out:
        out.write(dump)
    subprocess.run(["dump2dcm", "-q", "+te", path + ".dump", path], check=True)
    os.remove(path + ".dump")
    os.remove(raw)


def make(folder, kind):
    medium = os.path.join(folder, "medium")
    os.makedirs(os.path.join(medium, "DICOM"))
    native = os.path.join(folder, NATIVE)
    name = os.path.join("DICOM", "I1")
    if kind == "ct":
        ct_medium.write_image(native, 1, 1)
        encoder, profile = ["dcmcjpeg", "-q"], "-Pdv"
    elif kind == "cr":
        write_cr(native)
        encoder, profile = ["gdcmconv", "--j2k"], "-Pd2"
    elif kind == "ls":
        write_cr(native, LS_SIZE, LS_SIZE)
        # No media profile names JPEG-LS: the general one, its syntax check only warning.
        encoder, profile = ["dcmcjpls", "-q"], "-Pgp -Nxc"
    else:
        raise ValueError("no image kind " + kind)
    subprocess.run(encoder + [native, os.path.join(medium, name)], check=True)
    subprocess.run(["dcmmkdir", "-q", *profile.split(), "+D", "DICOMDIR", name], cwd=medium, check=True)
    import pelidor_screen_test as screen
    screen.write_profile(medium)
    print(os.path.join(medium, name))


class FirstScreen:
    """One run of the program on the medium, with the screen tests' probes of the first pane."""

    def __init__(self, program, folder):
        # The screen kit takes the program from the command line when it is first imported.
        sys.argv[1:] = [program]
        import pelidor_screen_test as screen
        self.program = program
        self.medium = os.path.join(folder, "medium")
        self.case = screen.ScreenCase()
        self.case.folder = folder
        # The probes compare with the native file: the compressed one is lossless, and dcmj2pnm
        # has no JPEG 2000 decoder.
        self.case.files = {1: [os.path.join(folder, NATIVE)]}
        self.case.renders = self.earlier_renders(folder)
        self.case.display = XDisplay()
        self.case.home = ProgramHome(self.case.display)
        # Timed as a user runs it: without the debug trace, which the screen kit turns on to read
        # the program's output (about a tenth of a series' loading time went to writing it).
        self.case.home.env["PELIDOR_DEBUG_OUTPUT"] = "0"
        self.grab = None

    @staticmethod
    def earlier_renders(folder):
        """The references an earlier run rendered (the screen kit keeps them as files), so that a
        probe costs only the grab."""
        renders = {}
        for path in glob.glob(os.path.join(folder, "r-1-1-*-None.pgm")):
            width = int(re.search(r"r-1-1-(\d+)-None", path).group(1))
            renders[(1, 1, width, None)] = ct_medium.read_pnm(path)
        return renders

    def first_panes(self):
        """The first row of panes across, as the screen tests find it from the one column they
        read: the CT opens in 2 x 2 panes, the CR in one, and the other panes of the CT's
        one-series study show only their coloured notice."""
        grab = self.grab
        margin = 5
        column = grab.width - margin
        shot = np.zeros((grab.height, grab.width))
        shot[:, column] = grab.grey(column, 0, 1, images_only=False)[:, 0]
        panes = self.case.panes(shot, rows=1, cols=1, margin=margin)
        return panes[0] if panes else None

    @staticmethod
    def image_rect(shot):
        """The shown image's rectangle (left, top, width, height) in a grab of the panes: the
        columns mostly grey and, between them, the rows with a good part grey. The loading notice
        may stand over a part of the image (its face is coloured, so 0 here): the image's rows it
        crosses still show the image beside it, and the columns it crosses show the image above
        and below it. Its edges are grey too, but only along a few rows."""
        grey = shot > 8
        xs = np.nonzero(grey.mean(axis=0) > 0.5)[0]
        if len(xs) == 0:
            return None
        ys = np.nonzero(grey[:, xs[0]:xs[-1] + 1].mean(axis=1) > 0.2)[0]
        if len(ys) == 0:
            return None
        return (int(xs[0]), int(ys[0]), int(xs[-1] - xs[0] + 1), int(ys[-1] - ys[0] + 1))

    def mismatch_in_sight(self, shot, rect):
        """The largest difference of the screen kit's grid of probes against the expected
        render, over the probes the loading notice leaves in sight (its face and letters count as
        0, no level of either image); None when it hides a third of them or more."""
        left, top, width, _ = rect
        reference = self.case.expected(1, 1, width)
        seen = []
        for fy in np.linspace(0.05, 0.95, 7):
            for fx in np.linspace(0.05, 0.95, 7):
                rx, ry = int(fx * (width - 8)) + 4, int(fy * (width - 8)) + 4
                if shot[top + ry, left + rx] > 8:
                    seen.append(abs(shot[top + ry, left + rx] - reference[ry, rx]))
        return max(seen) if len(seen) * 3 >= 49 * 2 else None

    def image_shown(self):
        from pelidor_screen_test import OUTLINE_WIDTH, under_outline
        pane = self.first_panes()
        if pane is None:
            return False
        left, top, width, height = pane
        shot = self.grab.grey(left, top, width, height)
        found = self.image_rect(shot)
        # The probes read a square as wide as the picture: neither image is wider than tall, so a
        # wider one is something else on its way (the list going, a bar), unless the selected
        # pane's outline covers the image's edge rows.
        if found is None or not 16 <= found[2] <= found[3] + 2 * OUTLINE_WIDTH:
            return False
        rect = found if found[2] <= found[3] else under_outline(found, (0, 0, width, height))
        if rect[1] < 0 or rect[1] + rect[2] > height:
            return False
        worst = self.mismatch_in_sight(shot, rect)
        return worst is not None and worst <= TOLERANCE

    def seconds(self):
        """From the double click to the first image shown."""
        case = self.case
        p = start_on_list(case, self.program, self.medium)
        self.grab = LeftColumnsGrab(case.display.name)
        seconds = seconds_from_double_click(
            case.display, FIRST_ROW, lambda: case.display.windows("^CD Publisher$", p.pid, visible_only=True),
            self.image_shown)
        if seconds is None:
            raise RuntimeError("the first pane did not show the image\n" + case.home.output(p)[-3000:])
        # With PELIDOR_SHOTS=<folder>, the screen kept there to look at (not timed).
        case.keep("first-image-" + os.path.basename(os.path.normpath(os.path.dirname(self.medium))))
        return seconds

    def close(self):
        close_run(self.case, self.grab)


if __name__ == "__main__":
    sys.exit(command_line(sys.argv, __doc__, 1, make, FirstScreen))
