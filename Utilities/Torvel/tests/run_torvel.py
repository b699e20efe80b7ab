"""Starts the report manager on an X display (run on an X server of its own) as the shell
starts it, with reports made by xml2dsr: the first start with a copy in the programs'
temporary folder and a placement block, later starts that hand their files over and end,
a file that is no DICOM, Ctrl+S, and the exit. Prints "ok" or what went wrong.

usage: run_torvel.py TORVEL REPORT_TEMPLATE WORK_FOLDER"""
import configparser
import hashlib
import os
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np

BANNER = (31, 78, 140)


sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "testkit"))
import screen_wait  # noqa: E402


def wait_for(check, limit=60.0):
    """The check's first true value within the limit (stretched by the machine's load), else None."""
    return screen_wait.wait_for(check, limit)


def windows(pattern):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern], capture_output=True, text=True)
    return found.stdout.split() if found.returncode == 0 else []


def geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout
    position = out.split("Position:")[1].split("(")[0].strip()
    size = out.split("Geometry:")[1].strip()
    return position, size


def screenshot(path):
    subprocess.run(["import", "-window", "root", str(path)], check=True)
    ppm = path.with_suffix(".ppm")
    subprocess.run(["convert", str(path), str(ppm)], check=True)
    parts = ppm.read_bytes().split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    return np.frombuffer(parts[4][: width * height * 3], dtype=np.uint8).reshape(height, width, 3)


def sha256(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


def make_report(template, path, last, pid, serial):
    xml = Path(template).read_text()
    xml = xml.replace("@LAST@", last).replace("@FIRST@", "ANN").replace("@ID@", pid)
    xml = xml.replace("@TEXT1@", "Finding of " + last).replace("@TEXT2@", "Nothing else.")
    for i in (1, 2, 3):
        xml = xml.replace("@UID%d@" % i, "1.2.826.0.1.3680043.9.7458.9%d%d" % (serial, i))
    source = path.with_suffix(".xml")
    source.write_text(xml)
    subprocess.run(["xml2dsr", str(source), str(path)], check=True)
    return path


def main():
    program, template, work = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    (work / "run").mkdir(parents=True)
    os.chmod(work / "run", 0o700)
    (work / "tmp").mkdir()
    env = dict(os.environ, XDG_RUNTIME_DIR=str(work / "run"), PELIDOR_REGISTRY=str(work / "registry"),
               TMPDIR=str(work / "tmp"), QT_QPA_PLATFORM="xcb")
    temp = work / "tmp" / ("pelidor-%d" % os.getuid())
    temp.mkdir(mode=0o700)
    copy_a = make_report(template, temp / "a.dcm", "ALPHA", "A1", 1)
    elsewhere = work / "mine"
    elsewhere.mkdir()
    own_b = make_report(template, elsewhere / "b.dcm", "BRAVO", "B2", 2)
    copy_c = make_report(template, temp / "c.dcm", "CHARLIE", "C3", 3)
    not_dicom = temp / "notes.dcm"
    not_dicom.write_text("this is no DICOM file")
    own_b_digest = sha256(own_b)

    problems = []
    log = open(work / "first.log", "w+")
    first = subprocess.Popen([program, str(copy_a), "|10,20,610,820|"], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        frame = wait_for(lambda: windows("^Torvel$"), 90.0)
        if not frame:
            log.flush()
            raise RuntimeError("no window; output:\n" + (work / "first.log").read_text(errors="replace")[-3000:])
        frame = frame[0]
        if wait_for(lambda: geometry(frame) == ("20,10", "800x600"), 60.0) is not True:
            problems.append("frame at %s, %s" % geometry(frame))
        found = wait_for(lambda: np.all(screenshot(work / "first.png") == BANNER, axis=2).sum() > 1000, 60.0)
        if not found:
            problems.append("the report's page is not on the screen")
        folders = list(temp.glob("torvel-*"))
        if len(folders) != 1:
            raise RuntimeError("run folders: %s" % folders)
        run = folders[0]
        if not (run / "~T1.htm").exists():
            problems.append("no ~T1.htm")

        second = subprocess.run([program, str(own_b)], env=env, timeout=60, capture_output=True)
        if second.returncode != 0:
            problems.append("the second start ended with %d" % second.returncode)
        if not wait_for(lambda: (run / "~T2.htm").exists()):
            problems.append("the first copy did not open the handed-over report")
        if not wait_for(lambda: not copy_a.exists()):
            problems.append("the first report's copy stayed when an unrelated report opened")
        subprocess.run([program, str(copy_c)], env=env, timeout=60, capture_output=True)
        if not wait_for(lambda: (run / "~T3.htm").exists()):
            problems.append("the third report did not open")
        c_digest = sha256(copy_c)
        subprocess.run(["xdotool", "windowfocus", "--sync", frame], check=False)
        subprocess.run(["xdotool", "key", "ctrl+s"], check=False)
        # Given the time a loaded machine would take to write it.
        if not screen_wait.stays(lambda: sha256(copy_c) == c_digest, 0.5):
            problems.append("Ctrl+S changed the report")
        # A link in the temporary folder to the user's own report: the link may go, the
        # report may not.
        link = temp / "link.dcm"
        link.symlink_to(own_b)
        subprocess.run([program, str(link)], env=env, timeout=60, capture_output=True)
        if not wait_for(lambda: (run / "~T4.htm").exists()):
            problems.append("the linked report did not open")
        if not wait_for(lambda: not copy_c.exists()):
            problems.append("the third report's copy stayed")
        if not screen_wait.stays(lambda: own_b.exists() and sha256(own_b) == own_b_digest, 0.5):
            problems.append("the user's own report was deleted or changed")

        # No DICOM: a box says so; the copy shown before goes, as for any unrelated file.
        subprocess.run([program, str(not_dicom)], env=env, timeout=60, capture_output=True)
        boxes = wait_for(lambda: [w for w in windows("^Torvel$") if w != frame], 60.0)
        if not boxes:
            problems.append("no box for the file that is no DICOM")
        else:
            screenshot(work / "box.png")
            subprocess.run(["xdotool", "windowfocus", "--sync", boxes[0]], check=False)
            subprocess.run(["xdotool", "key", "Return"], check=False)
            if not wait_for(lambda: len(windows("^Torvel$")) == 1, 60.0):
                problems.append("the box did not close")

        screenshot(work / "last.png")
        subprocess.run(["xdotool", "windowfocus", "--sync", frame], check=False)
        subprocess.run(["xdotool", "key", "alt+F4"], check=False)
        try:
            first.wait(timeout=60)
        except subprocess.TimeoutExpired:
            problems.append("Alt+F4 did not end the program")
        if first.returncode is not None:
            if run.exists():
                problems.append("the run's folder stayed after the exit")
            if os.path.lexists(link) or not_dicom.exists():
                problems.append("handed-over copies stayed after the exit")
            if not own_b.exists():
                problems.append("the user's own report went at the exit")
            profile = configparser.ConfigParser()
            profile.optionxform = str
            profile.read(work / "registry" / "Tessarin" / "Torvel.ini")
            settings = sum(len(profile[s]) for s in ("General", "RC", "RMStore", "RMQuery", "IMQuery", "Verifier")
                           if s in profile)
            if settings != 16:
                problems.append("the profile holds %d of the sixteen settings" % settings)
            size = profile["Window Size"] if "Window Size" in profile else {}
            if (size.get("Left"), size.get("Top"), size.get("Right"), size.get("Bottom")) != ("20", "10", "820", "610"):
                problems.append("window size saved as %s" % dict(size))
    except RuntimeError as error:
        problems.append(str(error))
    finally:
        if first.poll() is None:
            first.terminate()
            first.wait(timeout=60)
        log.close()
    # A sanitized build reports what it found on the program's output.
    output = (work / "first.log").read_text(errors="replace")
    for mark in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
        if mark in output:
            problems.append("the program's output holds %r:\n%s" % (mark, output[-3000:]))
    print("ok" if not problems else "\n".join(problems))


if __name__ == "__main__":
    main()
