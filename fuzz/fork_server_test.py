#!/usr/bin/python3
"""The serving mode of the fuzz programs, through the driver's own client, finds what the
one-file program finds: inputs that crash, break a rule of the language, leak, throw, hang or ask
for more memory than their cap, and none from clean inputs, all read by one server in turn.

usage: fork_server_test.py FUZZ_PLANTED SCRIPTS_FUZZ
"""
import os
import sys
import tempfile
import types

# What each input makes go wrong, and the words of its finding (None: no finding).
CASES = [
    ("clean", b"clean", None),
    ("crash", b"crash 0", "heap-buffer-overflow"),
    ("undefined", b"undefined", "signed integer overflow"),
    ("leak", b"leak", "detected memory leaks"),
    ("throw", b"throw", "uncaught exception: planted"),
    ("hang", b"hang", "hang"),
    # Above the input's own cap yet below the server's: only the child's cap can refuse it.
    ("over-own-cap", b"allocate 40000000", "allocation"),
    # Above the server's cap too, yet small: a request of gigabytes costs the sanitizer its
    # shadow's pages, seconds on a loaded machine, and the read would pass for a hang.
    ("over-every-cap", b"allocate 100000000", "allocation"),
    ("within-cap", b"allocate 1000000", None),
    ("clean-after-the-faults", b"clean", None),
]
# The server's cap: that of an input of this size, far above the inputs here.
SERVED_SIZE = 16 << 20


def load_driver(path):
    # The driver is a script without a .py ending: made a module by hand.
    driver = types.ModuleType("fuzz_driver")
    driver.__file__ = path
    with open(path) as f:
        exec(compile(f.read(), path, "exec"), driver.__dict__)
    return driver


def kind(returncode, errors):
    """What a read ended with: its exit code (None: a hang) and the words of its finding."""
    if returncode is None:
        return None, "hang"
    text = errors.decode(errors="replace")
    if "exceeds maximum supported size" in text or "over the cap of" in text:
        return returncode, "allocation"
    found = [words for _, _, words in CASES if words and words in text]
    return returncode, found[0] if found else (text.strip() or None)


def main():
    program, script = sys.argv[1:3]
    driver = load_driver(script)
    driver.HANG_SECONDS = 2     # a hang of the planted reader is one without end
    failures = []
    server = driver.Server(program, SERVED_SIZE)
    with tempfile.TemporaryDirectory() as scratch:
        for name, content, words in CASES:
            path = os.path.join(scratch, name)
            with open(path, "wb") as f:
                f.write(content)
            served = kind(*server.reply(path, len(content)))
            alone = kind(*driver.run_alone(program, path, len(content)))
            print("%s: served %r, alone %r" % (name, served, alone))
            if served[1] != words:
                failures.append("%s: served %r, expected %r" % (name, served, words))
            if served != alone:
                failures.append("%s: served %r, alone %r" % (name, served, alone))
            # A sanitizer's finding aborts; an escaped exception is the program's own exit 1.
            aborts = words not in (None, "hang", "uncaught exception: planted")
            if (served[0] == -6) != aborts or (served[0] == 0) != (words is None):
                failures.append("%s: ended with %r" % (name, served[0]))
    server.close()
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
