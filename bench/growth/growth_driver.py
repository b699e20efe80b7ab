"""How the opening of one CT series grows with its size, in the real program with its default layout.

  growth_driver.py make <folder> <images>
      writes a medium of one series of that many native 512 x 512 images under <folder>/medium.
  growth_driver.py first <Pelidor> <folder>
      starts the program on that medium under an X server of its own, double-clicks the study in
      the list and prints on its first line the seconds from that click to the first screen grab
      in which the first pane shows image 1 (dcmj2pnm's render, within two levels).
  growth_driver.py memory <Pelidor> <folder>
      the same run; prints the seconds from the click until the series is in memory: the frame
      pool's resident memory holds the series' pixels and the program's processor time stands
      still (the loader idle, every frame decoded). The whole resident memory would tell too
      early or never: the viewer's own windows take more than a small series' pixels, and the
      study list gives back its own when it hides.
  growth_driver.py resident <Pelidor> <folder>
      the same run; once the program is at rest with the series in memory and its resident size
      has settled (two reads a second apart agree: the program gives memory back for seconds
      after the series is in), prints the bytes it holds resident beyond the frame pool's (the
      pixels): the records, headers and views.
  growth_driver.py read <folder>
      prints the seconds of one read of every file of the medium from the page cache (after a
      first read that fills it): the pace of the disc when nothing waits for it.

Nothing goes to stdout when a run fails: the reason goes to stderr and the exit code is 1."""
import glob
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "firstscreen"))
sys.path.insert(0, os.path.join(HERE, "..", "thumbnail"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "app", "Shell", "tests", "x11"))

import growth_medium  # noqa: E402
from first_screen_driver import FirstScreen  # noqa: E402
from opening_driver import FIRST_ROW, command_line, seconds_from_double_click, start_on_list  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
POOL_ARENA = 64 << 20
# The processor time counts as standing still when it grows by less than this share of a core
# over a probe interval.
IDLE_SHARE = 0.05
IDLE_INTERVAL = 0.1
# The resident size counts as settled when two reads this far apart differ by less than this.
SETTLE_INTERVAL = 1.0
SETTLE_BYTES = 256 << 10
SETTLE_SECONDS = 120


def image_files(medium):
    return sorted(glob.glob(os.path.join(medium, "DICOM", "S1", "I*")), key=lambda path: int(path.rsplit("I", 1)[1]))


def make(folder, images):
    import pelidor_screen_test as screen
    medium, _ = growth_medium.make_medium(folder, int(images))
    screen.write_profile(medium)


def pool_resident_bytes(pid):
    """The resident bytes of the frame pool's arenas: anonymous mappings of 64 MB and more (the
    allocator's own arenas of that size hold a few pages)."""
    resident, pooled = 0, False
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5:
                low, high = (int(x, 16) for x in fields[0].split("-"))
                pooled = len(fields) == 5 and high - low >= POOL_ARENA
            elif pooled and fields[0] == "Rss:":
                resident += int(fields[1]) * 1024
    return resident


def resident_bytes(pid):
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            fields = line.split()
            if fields[0] == "Rss:":
                return int(fields[1]) * 1024
    raise RuntimeError("no resident size for the program")


def processor_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


class Growth(FirstScreen):
    """A run on the growth medium: its first image is image 1 of the one series."""

    def __init__(self, program, folder):
        super().__init__(program, folder)
        self.files = image_files(self.medium)
        self.case.files = {1: [self.files[0]]}
        self.case.renders = {}

    def memory_seconds(self):
        """From the double click to the series' pixels in memory with the program at rest."""
        case = self.case
        p = self.process = start_on_list(case, self.program, self.medium)
        pixels = len(self.files) * growth_medium.SIZE * growth_medium.SIZE * 2
        grown = seconds_from_double_click(
            case.display, FIRST_ROW, lambda: case.display.windows("^CD Publisher$", p.pid, visible_only=True),
            lambda: pool_resident_bytes(p.pid) >= pixels, seconds=600)
        if grown is None:
            raise RuntimeError("the series' pixels did not come into memory\n" + case.home.output(p)[-3000:])
        clicked = time.monotonic() - grown
        used = processor_seconds(p.pid)
        probed = time.monotonic()
        while time.monotonic() - clicked < 600:
            time.sleep(IDLE_INTERVAL)
            now, at = processor_seconds(p.pid), time.monotonic()
            if now - used < IDLE_SHARE * (at - probed):
                return probed - clicked
            used, probed = now, at
        raise RuntimeError("the program did not come to rest")


def page_cache_read(folder):
    files = image_files(os.path.join(folder, "medium"))

    def read_all():
        for path in files:
            with open(path, "rb") as f:
                while f.read(1 << 20):
                    pass
    read_all()
    start = time.monotonic()
    read_all()
    return time.monotonic() - start


class MemoryRun(Growth):
    def seconds(self):
        return self.memory_seconds()


def settled_bytes(pid):
    """The resident bytes beyond the frame pool's once two reads a second apart agree."""
    def beyond_pool():
        return resident_bytes(pid) - pool_resident_bytes(pid)
    start = time.monotonic()
    last = beyond_pool()
    while time.monotonic() - start < SETTLE_SECONDS:
        time.sleep(SETTLE_INTERVAL)
        now = beyond_pool()
        if abs(now - last) < SETTLE_BYTES:
            return now
        last = now
    raise RuntimeError("the program's resident size did not settle")


class ResidentRun(Growth):
    def seconds(self):
        self.memory_seconds()
        return settled_bytes(self.process.pid)


def main(argv):
    if len(argv) == 3 and argv[1] == "read":
        print("%.6f" % page_cache_read(argv[2]))
        return 0
    if len(argv) == 4 and argv[1] in ("first", "memory", "resident"):
        # The screen kit rewrites sys.argv (which argv may be) when it is first imported.
        mode, program, folder = argv[1:]
        return command_line([argv[0], "open", program, folder], __doc__, 1, make,
                            {"first": Growth, "memory": MemoryRun, "resident": ResidentRun}[mode])
    return command_line(argv, __doc__, 1, make, Growth)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
