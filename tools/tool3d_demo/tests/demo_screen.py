"""What the 3D-tool demo's screen tests share: the demo started with its output in a log, the
screen's pixels in a window's rectangle, the count of a colour in part of them, and a saved crop
of the screen."""
import os
import subprocess

import numpy as np


def _run(display, args):
    return subprocess.run(args, env=dict(os.environ, DISPLAY=display.name), capture_output=True, timeout=60)


def pixels(display, x, y, width, height):
    """The RGB pixels of the rectangle, rows first."""
    return display.root_pixels()[y:y + height, x:x + width]


def count(image, colour, rows=slice(None), columns=slice(None)):
    return int(np.all(image[rows, columns] == colour, axis=-1).sum())


def save(display, x, y, width, height, path):
    _run(display, ["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), path])


class DemoRun:
    """The demo started in the home with the arguments, once it says where its window is."""

    def __init__(self, home, program, args, log_name, wait_for, output):
        self.output = output
        log = open(os.path.join(home.root, log_name), "w+")
        self.p = subprocess.Popen([program, *args], env=home.env, stdin=subprocess.PIPE, stdout=log,
                                  stderr=subprocess.STDOUT, text=True)
        self.p.log = log
        home.running.append(self.p)
        ready = wait_for(lambda: [w for w in self.lines() if w[0] == "ready"])
        if not ready:
            raise AssertionError("the demo did not start: " + output(self.p))
        self.x, self.y = int(ready[0][1]), int(ready[0][2])

    def lines(self):
        """The demo's finished lines as words: a line still being written (no newline yet) is
        left for the next look."""
        text = self.output(self.p)
        return [line.split() for line in text[:text.rfind("\n") + 1].splitlines() if line.strip()]
