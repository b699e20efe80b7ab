"""What the screen tests of work kept off a disc share: the medium made read-only (and writable
again to be removed), and dciodvfy's errors of a file."""
import os
import subprocess


def set_writable(folder, writable):
    for root, dirs, files in os.walk(folder):
        for name in files:
            os.chmod(os.path.join(root, name), 0o644 if writable else 0o444)
        os.chmod(root, 0o755 if writable else 0o555)


def dciodvfy_errors(path):
    """The error lines of dciodvfy's report, and the whole report."""
    run = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
    report = run.stdout + run.stderr
    return [line for line in report.splitlines() if line.startswith("Error")], report
