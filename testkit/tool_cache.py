"""The files an outside tool made from a file, kept for the whole test run in the build tree
(the nearest folder above the working one that holds CMakeCache.txt, as ctest starts every test
in its build folder): many tests make the same fixtures, and each distinct one is made once.
Keyed on the input's bytes, the tool and its arguments; written by rename, so that tests running
side by side never read half a file. Outside a build tree the tool simply runs."""
import hashlib
import os
import shutil
import subprocess
import tempfile

FOLDER = "tool-cache"


def _build_root():
    folder = os.getcwd()
    while True:
        if os.path.isfile(os.path.join(folder, "CMakeCache.txt")):
            return folder
        parent = os.path.dirname(folder)
        if parent == folder:
            return None
        folder = parent


def _key(command, source):
    digest = hashlib.sha256()
    # The tool's own file too: another DCMTK in the same build tree makes its files anew.
    tool = os.stat(shutil.which(command[0]) or command[0])
    digest.update(b"%d %d\0" % (tool.st_size, tool.st_mtime_ns))
    for word in command:
        digest.update(word.encode() + b"\0")
    with open(source, "rb") as f:
        digest.update(f.read())
    return digest.hexdigest()


def make(command, source, target):
    """`command source target` run (check=True), or the file it made from the same bytes with
    the same arguments copied to `target`."""
    root = _build_root()
    if root is None:
        subprocess.run(command + [source, target], check=True)
        return
    folder = os.path.join(root, FOLDER)
    os.makedirs(folder, exist_ok=True)
    kept = os.path.join(folder, _key(command, source))
    if not os.path.isfile(kept):
        subprocess.run(command + [source, target], check=True)
        handle, part = tempfile.mkstemp(dir=folder, prefix=".part-")
        os.close(handle)
        shutil.copyfile(target, part)
        os.replace(part, kept)
        return
    shutil.copyfile(kept, target)
