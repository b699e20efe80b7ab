"""Starts the waveform viewer on an X display (run on an X server of its own) as the shell starts it: a
first start with a file and a placement block, a screenshot of its page, then a second start
with another file, whose path has blanks, that must end at once while the first shows that
file. Prints "ok" or what went wrong.

usage: run_program.py KESTRIN FIXTURE_FOLDER WORK_FOLDER"""
import os
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np
from pydicom import dcmread

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "testkit"))
import screen_wait  # noqa: E402

GRID = (0, 63, 0)
TRACE = (63, 255, 63)


def find_window(pattern, limit=60.0):
    """The id of a window whose name matches, waiting for it to appear; None after the limit."""
    def found():
        listed = subprocess.run(["xdotool", "search", "--name", pattern], capture_output=True, text=True)
        return listed.stdout.split()[0] if listed.returncode == 0 and listed.stdout.strip() else None
    return screen_wait.wait_for(found, limit)


def screenshot(path):
    subprocess.run(["import", "-window", "root", str(path)], check=True)
    ppm = path.with_suffix(".ppm")
    subprocess.run(["convert", str(path), str(ppm)], check=True)
    data = ppm.read_bytes()
    parts = data.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    return np.frombuffer(parts[4][: width * height * 3], dtype=np.uint8).reshape(height, width, 3)


def grid_problems(image):
    """Vertical grid lines 5 mm apart at the screen's 96 dpi: 18.9 pixels."""
    problems = []
    grid = np.all(image == GRID, axis=2)
    # A line column holds long runs of the grid colour; a column of dots only single pixels.
    longest = np.zeros(grid.shape[1], dtype=int)
    run = np.zeros(grid.shape[1], dtype=int)
    for row in grid:
        run = np.where(row, run + 1, 0)
        longest = np.maximum(longest, run)
    lines = np.nonzero(longest >= 30)[0]
    # Neighbouring columns of one line count once.
    starts = [int(x) for i, x in enumerate(lines) if i == 0 or x != lines[i - 1] + 1]
    gaps = np.diff(starts)
    if len(starts) < 40:
        problems.append("only %d grid lines" % len(starts))
    elif not np.all((gaps >= 18) & (gaps <= 20)):
        problems.append("grid gaps %s" % sorted(set(gaps.tolist())))
    if np.all(image == TRACE, axis=2).sum() < 1000:
        problems.append("no traces")
    return problems


def main():
    program, fixtures, work = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    (work / "run").mkdir(parents=True)
    os.chmod(work / "run", 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=str(work / "run"), PELIDOR_REGISTRY=str(work / "registry"),
               QT_QPA_PLATFORM="xcb")
    handed = work / "with blank" / "handed over.dcm"
    handed.parent.mkdir()
    ds = dcmread(fixtures / "hemodynamic.dcm")
    ds.PatientID = "PID-HANDOVER"
    ds.save_as(handed)

    problems = []
    log = open(work / "first.log", "w+")
    first = subprocess.Popen([program, str(fixtures / "ecg12.dcm"), "|10,20,810,1220|"], env=env,
                             stdout=log, stderr=subprocess.STDOUT)
    try:
        # A sanitized build on a loaded machine can take long to show its first window.
        if find_window("^Waveform Viewer$", limit=90.0) is None:
            state = "still running" if first.poll() is None else "ended with %d" % first.returncode
            log.flush()
            problems.append("the first start shows no window (%s); its output ends:\n%s"
                            % (state, (work / "first.log").read_text(errors="replace")[-3000:]))
        else:
            # The page reaches the screen with the first paint: look until it is there.
            # The page once it shows its grid and traces; what is wrong with the last look, if never.
            looks = []
            screen_wait.wait_for(lambda: not looks.append(grid_problems(screenshot(work / "first.png"))) and not looks[-1])
            problems += looks[-1]
            second = subprocess.run([program, str(handed)], env=env, timeout=60, capture_output=True)
            if second.returncode != 0:
                problems.append("the second start ended with %d" % second.returncode)
            window = find_window("^PID-HANDOVER, ")
            if window is None:
                problems.append("the first start did not show the handed-over file")
            else:
                # Ctrl+N, the frame's accelerator for a new empty document, empties the viewer.
                subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
                subprocess.run(["xdotool", "key", "ctrl+n"], check=False)
                if find_window("^Waveform Viewer$") is None:
                    problems.append("Ctrl+N did not empty the viewer")
    finally:
        first.terminate()
        first.wait(timeout=60)
        log.close()
    print("ok" if not problems else "\n".join(problems))


if __name__ == "__main__":
    main()
