"""One Python start serving a test program's oracle runs: each request is what would follow
/usr/bin/python3 on a command line (a script or -c code, its arguments, an optional < file),
run as that start would run it, with its file descriptors 1 and 2 (and so its subprocesses'
output) into one file and stdin from the file or /dev/null. What a run changes in the
interpreter (argv, path, working folder, environment, warnings, numpy's print and error
options, modules from the script's own folder) is put back before the next.

Requests on fd 3, each a length line then, apart by NULs, the output file, the working folder,
the command and the environment; answers on the same socket: the wait status, a line."""
import os
import runpy
import shlex
import sys
import traceback
import warnings

requests = os.fdopen(3, "rb")
answers = os.fdopen(os.dup(3), "wb", buffering=0)
base_path = list(sys.path[1:])


def parse(line):
    words = shlex.split(line)
    stdin = None
    if len(words) >= 2 and words[-2] == "<":
        stdin = words[-1]
        words = words[:-2]
    return words, stdin


def run(words):
    if words[0] == "-c":
        sys.argv = ["-c"] + words[2:]
        sys.path[:] = [""] + base_path
        exec(compile(words[1], "<string>", "exec"), {"__name__": "__main__", "__builtins__": __builtins__})
    else:
        sys.argv = list(words)
        sys.path[:] = [os.path.dirname(os.path.abspath(words[0]))] + base_path
        runpy.run_path(words[0], run_name="__main__")


def status_of(words):
    try:
        run(words)
        return 0
    except SystemExit as e:
        if e.code is None:
            return 0
        if isinstance(e.code, int):
            return e.code & 0xFF
        print(e.code, file=sys.stderr)
        return 1
    except BaseException as e:
        # The traceback from the run's own code on, as its own start prints it.
        tb = e.__traceback__
        while tb and tb.tb_frame.f_code.co_filename in (__file__, runpy.__file__, "<frozen runpy>"):
            tb = tb.tb_next
        traceback.print_exception(type(e), e, tb)
        return 1


class Kept:
    """The interpreter's state a run may change."""

    def __init__(self):
        self.cwd = os.getcwd()
        self.environ = dict(os.environ)
        self.modules = set(sys.modules)
        self.filters = list(warnings.filters)
        numpy = sys.modules.get("numpy")
        self.numpy = (numpy.get_printoptions(), numpy.geterr()) if numpy else None

    def restore(self):
        os.chdir(self.cwd)
        os.environ.clear()
        os.environ.update(self.environ)
        warnings.filters[:] = self.filters
        numpy = sys.modules.get("numpy")
        if numpy and self.numpy:
            numpy.set_printoptions(**self.numpy[0])
            numpy.seterr(**self.numpy[1])
        for name in set(sys.modules) - self.modules:
            module_file = getattr(sys.modules[name], "__file__", None)
            if module_file and not any(module_file.startswith(p) for p in base_path if p):
                del sys.modules[name]


def serve_one(request):
    output, cwd, line, *environ = request.split("\0")
    words, stdin = parse(line)
    kept = Kept()
    os.chdir(cwd)
    os.environ.clear()
    os.environ.update(entry.split("=", 1) for entry in environ if "=" in entry)
    saved = [os.dup(0), os.dup(1), os.dup(2)]
    sys.stdout.flush()
    sys.stderr.flush()
    out = os.open(output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    inp = os.open(stdin if stdin is not None else os.devnull, os.O_RDONLY)
    os.dup2(inp, 0)
    os.dup2(out, 1)
    os.dup2(out, 2)
    os.close(inp)
    os.close(out)
    sys.stdin = open(0, closefd=False, errors="surrogateescape")
    try:
        code = status_of(words)
    finally:
        sys.stdout.flush()
        sys.stderr.flush()
        for fd, copy in enumerate(saved):
            os.dup2(copy, fd)
            os.close(copy)
        sys.stdin = sys.__stdin__
        kept.restore()
    return code << 8


while True:
    head = requests.readline()
    if not head:
        break
    line = requests.read(int(head)).decode("utf-8", "surrogateescape")
    answers.write(b"%d\n" % serve_one(line))
