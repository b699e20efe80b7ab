"""How every screen test waits for what it reads: until a state holds (wait_for), until a region
of the screen is painted rather than one flat field (painted), until it stands still over two
reads (still), or until it shows what the test predicts (showing). A test never sleeps a fixed
time before reading: on a loaded machine, or in the sanitizer build, a fixed time was too short
now and then, and on an idle one it was time thrown away.

The time limits given are what an idle machine needs with room to spare; each wait stretches its
own by how loaded the machine is when it starts (the load average against the cores this process
may run on, up to three times) and by half again in the sanitizer build (three times at most), whose programs run
slower. A state that comes ends its wait at once, so only a wait that fails takes the stretched
limit. A wait whose running out is part of the test's normal course (each move of a drag given a
moment to show, one attempt of several that grow longer, a short look for what must come at once
or never) takes pace(), which keeps the time it names.

A read is a function of no arguments that returns the pixels looked at (a numpy array, the screen
or a part of it); a predicate returns a true value once its state holds, and the waits return that
value (a numpy array counts as true), else None."""
import faulthandler
import os
import sys
import time

import numpy as np

# A test that outlives its time-out is killed without a word of where it stood: every thread's
# stack is printed shortly before the shortest time-out the screen tests take (240 s), and again
# as often after it, so that a test killed later shows its last place too.
STACKS_EVERY = 230
faulthandler.dump_traceback_later(STACKS_EVERY, repeat=True, file=sys.stderr)

# The pause between two looks of a wait: short next to the tenths of a second a paint takes, long
# enough that the looks themselves do not load the machine.
INTERVAL = 0.1
# How long a region must stay unchanged, at the least, to count as standing still: a program that
# paints in parts (a frame, then its panes, then their texts) leaves gaps between the parts. Not
# stretched by the load: a text box's caret blinks every half second whatever the load, and a
# screen that shows one would never stand still for longer. A test that reads a region without
# a caret and painted in long parts asks for a longer quiet.
QUIET = 0.25
# The largest stretch of a limit: a failing wait still ends well inside its test's time-out (a
# minute's wait stretched four and a half times ran into a five-minute time-out, which hides why).
LONGEST_STRETCH = 3.0


def _build_folder():
    """The build folder the test runs in (ctest starts each test inside it), None outside one."""
    folder = os.getcwd()
    while True:
        if os.path.isfile(os.path.join(folder, "CMakeCache.txt")):
            return folder
        parent = os.path.dirname(folder)
        if parent == folder:
            return None
        folder = parent


def _read_sanitized():
    folder = _build_folder()
    if folder is None:
        return False
    try:
        with open(os.path.join(folder, "CMakeCache.txt"), errors="replace") as cache:
            for line in cache:
                if line.startswith("PELIDOR_SANITIZE:"):
                    return line.split("=", 1)[1].strip() != ""
    except OSError:
        pass
    return False


_sanitized = None


def sanitized():
    """Whether the programs under test carry a sanitizer (the build folder's setting)."""
    global _sanitized
    if _sanitized is None:
        _sanitized = _read_sanitized()
    return _sanitized


def _cores():
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return max(1, os.cpu_count() or 1)


def stretch():
    """How many times an idle machine's limit a wait takes now: the runnable work per core this
    process may use (1 when there is no more of it than cores), times 1.5 in the sanitizer build,
    at most LONGEST_STRETCH."""
    try:
        load = os.getloadavg()[0] / _cores()
    except OSError:
        load = 1.0
    factor = min(3.0, max(1.0, load)) * (1.5 if sanitized() else 1.0)
    return min(LONGEST_STRETCH, factor)


def bound(seconds):
    """The limit a wait of that many idle-machine seconds takes on this machine now."""
    return seconds * stretch()


def _true(value):
    # An array has no single truth value: one that was read is a state that came. A numpy
    # scalar (a comparison's np.bool_) is true or false as its value is.
    if value is None:
        return False
    if isinstance(value, np.ndarray):
        return True
    return bool(value)


# PELIDOR_WAIT_LOG=<file>: each wait that ran out or took over LONG_WAIT seconds appends a line
# (seconds taken, its bound, whether its state came, the test's line that waited) to the file:
# where a run's screen tests spend their time, for a look after a slow CI run.
LONG_WAIT = 5.0


def _log_wait(kind, start, limit, came):
    path = os.environ.get("PELIDOR_WAIT_LOG")
    taken = time.monotonic() - start
    if not path or (came and taken < LONG_WAIT):
        return
    import traceback
    kits = ("x11kit.py", "screen_wait.py")
    frames = [f for f in traceback.extract_stack()[:-2] if os.path.basename(f.filename) not in kits]
    where = " < ".join("%s:%d" % (os.path.basename(f.filename), f.lineno) for f in frames[::-1][:3])
    with open(path, "a") as log:
        log.write("%7.1f %6.1f %-4s %-4s %s\n" % (taken, limit, kind, "came" if came else "out", where))


def wait_for(predicate, seconds=60.0, interval=INTERVAL, found=_true, stretched=True):
    """The predicate's first true value (found says which are) within the bound (stretched
    unless told), else None. The predicate is asked once more at the bound, so that a state that
    came during the last pause counts."""
    start = time.monotonic()
    limit = bound(seconds) if stretched else seconds
    end = start + limit
    while True:
        value = predicate()
        if found(value):
            _log_wait("wait", start, limit, True)
            return value
        if time.monotonic() >= end:
            _log_wait("wait", start, limit, False)
            return None
        time.sleep(interval)


def pace(predicate, seconds):
    """The predicate's first true value within the time named, not stretched, else None: for a
    wait that paces input (each move of a drag given the time to show near the pointer) and goes
    on either way, where a longer bound on a loaded machine would only add up over the moves."""
    return wait_for(predicate, seconds, stretched=False)


def stays(predicate, seconds):
    """Whether the predicate holds on every look for the stretched time: what must not happen
    (a key that must not change a file, a pause that must hold its picture) is given the time a
    loaded machine would take to do it."""
    start = time.monotonic()
    end = start + bound(seconds)
    while True:
        if not predicate():
            return False
        if time.monotonic() >= end:
            _log_wait("stay", start, end - start, True)
            return True
        time.sleep(INTERVAL)


def flat(region, spread=0):
    """Whether the region is one flat field: no channel of it varies by more than spread."""
    region = np.asarray(region)
    if region.size == 0:
        return True
    return int(region.max()) - int(region.min()) <= spread


def painted(read, spread=0):
    """A predicate: the read region once it is not one flat field (a window maps before it paints,
    and a view shows its background before its picture)."""
    def check():
        region = read()
        return None if region is None or flat(region, spread) else region
    return check


def _same(kept, value):
    if isinstance(value, np.ndarray):
        return isinstance(kept, np.ndarray) and kept.shape == value.shape and np.array_equal(kept, value)
    if isinstance(kept, np.ndarray):
        return False
    return bool(kept == value)


def still(read, quiet=QUIET, accept=None):
    """A predicate: what is read (pixels, or any value found on the screen: a box, a frame
    number, a list of labels) once two reads at least quiet seconds apart agree, and
    every read between them too; accept, when given, must hold of it as well (a region that
    stands still as a flat field while the program still works is not yet what the test reads).
    A read of None is no look at all."""
    held = {"value": None, "since": 0.0}

    def check():
        value = read()
        now = time.monotonic()
        if value is None:
            held["value"] = None
            return None
        if isinstance(value, np.ndarray) and not value.flags.owndata:
            value = np.array(value, copy=True)  # a view of the screen's buffer: kept as it was
        if held["value"] is None or not _same(held["value"], value):
            held["value"], held["since"] = value, now
            return None
        if now - held["since"] < quiet:
            return None
        if accept is not None and not accept(value):
            return None
        return value
    return check


def showing(read, predicts):
    """A predicate: the read region once the test's prediction holds of it (predicts returns a
    true value); the prediction's value when it is not simply True, else the region."""
    def check():
        region = read()
        if region is None:
            return None
        value = predicts(region)
        if not _true(value):
            return None
        return region if value is True else value
    return check


def wait_painted(read, seconds=60.0, spread=0):
    """The region once it is painted (painted()), None when it stayed one flat field."""
    return wait_for(painted(read, spread), seconds)


def wait_still(read, seconds=60.0, quiet=QUIET, accept=None):
    """What is read once it stands still (still()), None when it kept changing."""
    # A frame number 0 or an empty list that stands still is found too.
    return wait_for(still(read, quiet, accept), seconds, found=lambda value: value is not None)


def wait_showing(read, predicts, seconds=60.0, settled=False):
    """The region (or the prediction's value) once it shows what the test predicts, None when it
    never did; settled: only once it also stands still, so that what is read is the last paint."""
    if settled:
        found = wait_for(still(read, accept=lambda region: _true(predicts(region))), seconds)
        return None if found is None else showing(lambda: found, predicts)()
    return wait_for(showing(read, predicts), seconds)
