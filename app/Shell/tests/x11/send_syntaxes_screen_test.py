"""Send study with the dialog's defaults ("Keep Original transfer syntax"), as a user does it from
the study list, for a study whose images are in six transfer syntaxes: uncompressed, JPEG lossless,
JPEG baseline, RLE, JPEG 2000 and JPEG-LS (made here from pydicom's uncompressed images with
DCMTK's dcmcjpeg, dcmcrle and dcmcjpls and with gdcmconv). To a storescp that takes every syntax
each file arrives once, in its own syntax, its data set byte for byte the source's. To a storescp
that takes only uncompressed data the run stops at the first compressed file: the error box and the
trace name the file, its syntax and what the server took, and only the files before it arrived. To
an archive that refuses the viewer's AE title, Network Test and Send both say so with the reason
the archive gave. Skips when Xvfb, xdotool, imagemagick, tesseract, DCMTK or GDCM are missing."""
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import threading
import unittest

import pelidor_screen_test as screen
from x11kit import wait_for

TOOLS = ("storescp", "dcmcjpeg", "dcmcrle", "dcmcjpls", "gdcmconv", "tesseract", "convert")

# The image of the series (by its place) and how it is re-encoded; the first stays uncompressed.
ENCODINGS = (
    ("1.2.840.10008.1.2.1", None),
    ("1.2.840.10008.1.2.4.70", ["dcmcjpeg", "+e1"]),
    ("1.2.840.10008.1.2.4.50", ["dcmcjpeg", "+eb"]),
    ("1.2.840.10008.1.2.5", ["dcmcrle"]),
    ("1.2.840.10008.1.2.4.90", ["gdcmconv", "--j2k"]),
    ("1.2.840.10008.1.2.4.80", ["dcmcjpls"]),
)

NAMES = ("FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH")

EIGHT_BITS = """import sys, numpy, pydicom
d = pydicom.dcmread(sys.argv[1])
pixels = (d.pixel_array.astype(numpy.int32) >> 4).clip(0, 255).astype(numpy.uint8)
d.BitsAllocated, d.BitsStored, d.HighBit = 8, 8, 7
d.PixelData = pixels.tobytes()
d["PixelData"].VR = "OB"
d.save_as(sys.argv[2])
"""

# (Transfer Syntax UID, SOP Instance UID, the data set's bytes as a hex digest) of each file.
DATASETS = """import sys, hashlib, json, pydicom
out = []
for path in sys.argv[1:]:
    meta = pydicom.filereader.read_file_meta_info(path)
    with open(path, "rb") as f:
        f.seek(132)
        raw = f.read()
    # The meta group's elements, then the data set: its bytes from the first element after group 2.
    end = 12 + meta[0x00020000].value
    body = raw[end:]
    d = pydicom.dcmread(path, stop_before_pixels=True)
    out.append((str(meta.TransferSyntaxUID), str(d.SOPInstanceUID), hashlib.sha256(body).hexdigest(), path))
print(json.dumps(out))
"""


fuzzy = screen.fuzzy


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


class RefusingArchive:
    """An archive that knows one calling AE title, not the viewer's: it answers every association
    request with A-ASSOCIATE-RJ, permanent, from the service user, "calling AE title not
    recognized" (reason 3), and keeps the calling titles it saw."""

    def __init__(self):
        self.server = socket.socket()
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(8)
        self.port = self.server.getsockname()[1]
        self.callers = []
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    @staticmethod
    def read(conn, count):
        data = b""
        while len(data) < count:
            part = conn.recv(count - len(data))
            if not part:
                raise ConnectionError("closed")
            data += part
        return data

    def serve(self):
        while True:
            try:
                conn, _ = self.server.accept()
            except OSError:
                return
            with conn:
                try:
                    kind, _, length = struct.unpack(">BBI", self.read(conn, 6))
                    body = self.read(conn, length)
                    if kind == 1:
                        self.callers.append(body[20:36].decode("ascii").strip())
                    conn.sendall(struct.pack(">BBIBBBB", 3, 0, 4, 0, 1, 1, 3))
                    conn.recv(1)
                except (OSError, ConnectionError):
                    pass

    def close(self):
        self.server.close()


class SendSyntaxesTest(screen.ScreenCase):
    COUNTS = (len(ENCODINGS),)

    @classmethod
    def setUpClass(cls):
        for tool in TOOLS:
            if not shutil.which(tool):
                raise unittest.SkipTest(tool + " missing")
        super().setUpClass()
        # Files named by words, which tesseract reads back whole, in a DICOMDIR made anew.
        cls.sources = []
        for path, name in zip(cls.files[1], NAMES):
            cls.sources.append(os.path.join(os.path.dirname(path), name))
            os.rename(path, cls.sources[-1])
        os.remove(os.path.join(cls.medium, "DICOMDIR"))
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + [os.path.relpath(f, cls.medium) for f in cls.sources],
                       cwd=cls.medium, check=True)
        # The CT series' images re-encoded in place: the study list reads the DICOMDIR made of
        # them, the send reads the files.
        for path, (uid, tool) in zip(cls.sources, ENCODINGS):
            if tool is None:
                continue
            source = path
            if "+eb" in tool:
                source = path + ".8bit"
                subprocess.run(["/usr/bin/python3", "-c", EIGHT_BITS, path, source], check=True)
            subprocess.run([*tool, source, path + ".new"], check=True, capture_output=True)
            os.replace(path + ".new", path)
            if source != path:
                os.remove(source)
        cls.source_sets = {sop: (syntax, digest) for syntax, sop, digest, _ in cls.datasets(cls.sources)}
        assert sorted(s for s, _ in cls.source_sets.values()) == sorted(u for u, _ in ENCODINGS), cls.source_sets

    @staticmethod
    def datasets(paths):
        import json
        out = subprocess.run(["/usr/bin/python3", "-c", DATASETS, *paths], capture_output=True, text=True)
        assert out.returncode == 0, out.stderr[-2000:]
        return json.loads(out.stdout)

    def setUp(self):
        super().setUp()
        # The home's toolkit configuration with the storage services of the program's own.
        with open(os.path.join(os.path.dirname(screen.PROGRAM), "merge.ini")) as f:
            services = f.read()
        with open(os.path.join(self.home.root, "config/pelidor/merge.ini"), "a") as f:
            f.write("\n" + services[services.index("[Service List"):])
        self.received = os.path.join(self.home.root, "received")
        os.makedirs(self.received)
        self.server = None
        self.archive = None

    def tearDown(self):
        if self.server:
            self.server.terminate()
            self.server.wait()
        if self.archive:
            self.archive.close()
        super().tearDown()

    def start_server(self, *options):
        self.port = free_port()
        # +B writes each data set as it came over the network.
        self.server = subprocess.Popen(["storescp", *options, "+B", "-aet", "STORESCP", "-od", self.received,
                                        str(self.port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_for(lambda: listening(self.port), 60), "storescp did not listen")

    def type_field(self, text):
        self.key("ctrl+a")
        self.display.tool("xdotool", "type", "--delay", "20", text)

    def open_send_dialog(self, p, port):
        """The CT study chosen in the list and "Send study" pressed, the server's fields typed in;
        the dialog's window, its focus in the port's field."""
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(self.study_rows_shown, 60)
        self.display.tool("xdotool", "mousemove", "200", "110", "click", "1")
        self.key("Tab", "space")
        dialog = wait_for(lambda: self.display.windows("^Send$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.type_field("STORESCP")
        self.key("Tab")
        self.type_field("127.0.0.1")
        self.key("Tab")
        self.type_field(str(port))
        return dialog[0]

    def sent_order(self, p):
        """The files in the order the send started them, from the program's trace."""
        return [os.path.normpath(path) for path in re.findall(r"Start Sending \(filename=(.*?)\)", self.home.output(p))]

    def test_every_file_arrives_once_in_its_own_syntax_byte_for_byte(self):
        self.start_server("+xa")
        p = self.home.start(screen.PROGRAM, self.medium)
        self.open_send_dialog(p, self.port)
        self.key("Return")
        box = wait_for(lambda: self.display.windows("^(Information|Error)$", p.pid, visible_only=True), 120)
        self.keep("send-syntaxes-all")
        self.assertTrue(box, self.home.output(p)[-3000:])
        self.assertEqual(self.display.windows("^Error$", p.pid, visible_only=True), [], self.home.output(p)[-3000:])
        got = self.datasets([os.path.join(self.received, f) for f in os.listdir(self.received)])
        self.assertEqual(sorted(sop for _, sop, _, _ in got), sorted(self.source_sets))
        for syntax, sop, digest, path in got:
            self.assertEqual((syntax, digest), self.source_sets[sop], path)
        self.display.answer("^Information$", p.pid)

    def test_a_server_of_uncompressed_data_is_named_with_the_first_file_it_refuses(self):
        self.start_server()  # storescp's default: the uncompressed syntaxes only
        p = self.home.start(screen.PROGRAM, self.medium)
        self.open_send_dialog(p, self.port)
        self.key("Return")
        box = wait_for(lambda: self.display.windows("^Error$", p.pid, visible_only=True), 120)
        self.keep("send-syntaxes-refused")
        self.assertTrue(box, self.home.output(p)[-3000:])
        order = self.sent_order(p)
        syntax_of = {path: uid for path, (uid, _) in zip(self.sources, ENCODINGS)}
        first = next(path for path in order if syntax_of[path] != "1.2.840.10008.1.2.1")
        self.assertEqual(order[-1], first)
        trace = self.home.output(p)
        refused = re.findall(r"mcSyntaxCode = (\w+) \(filename=(.*?)\)", trace)
        self.assertEqual([os.path.normpath(path) for _, path in refused], [first])
        # Only the files before it arrived, and no box says anything was sent.
        got = self.datasets([os.path.join(self.received, f) for f in os.listdir(self.received)])
        self.assertEqual(len(got), len(order) - 1)
        self.assertEqual(self.display.windows("^Information$", p.pid, visible_only=True), [])
        # The box names the file, that the server does not take its syntax, and what it took.
        text = self.box_text(box[0], "DOESNOTACCEPT")
        self.assertIn(fuzzy("MEDIUM"), text)
        self.assertIn(fuzzy(os.path.basename(first)), text)
        self.assertIn(fuzzy("ACCEPTEDEXPLICIT"), text.replace("_", ""))

    def test_an_archive_that_refuses_the_title_is_named_with_its_reason(self):
        self.archive = RefusingArchive()
        p = self.home.start(screen.PROGRAM, self.medium)
        dialog = self.open_send_dialog(p, self.archive.port)
        # Network Test follows the port's field.
        self.key("Tab", "space")
        box = wait_for(lambda: self.display.windows("^Error$", p.pid, visible_only=True), 60)
        self.keep("send-network-test-refused")
        self.assertTrue(box, self.home.output(p)[-3000:])
        text = self.box_text(box[0], "RECOGNIZED")
        self.assertIn(fuzzy("NETWORKTESTFAILED"), text)
        self.assertIn(fuzzy("CALLINGAETITLENOTRECOGNIZED"), text)
        self.display.answer("^Error$", p.pid)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Error$", p.pid, visible_only=True), 60))
        # Send: back in the port's field, Return presses the default button.
        self.display.tool("xdotool", "windowfocus", "--sync", dialog)
        self.key("shift+Tab", "Return")
        box = wait_for(lambda: self.display.windows("^Error$", p.pid, visible_only=True), 60)
        self.keep("send-refused")
        self.assertTrue(box, self.home.output(p)[-3000:])
        text = self.box_text(box[0], "RECOGNIZED")
        self.assertIn(fuzzy("COULDNOTCONNECT"), text)
        self.assertIn(fuzzy("CALLINGAETITLENOTRECOGNIZED"), text)
        # Both came to the archive and were refused there.
        self.assertEqual(len(self.archive.callers), 2)
        self.display.answer("^Error$", p.pid)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: send_syntaxes_screen_test.py <Pelidor>")
    unittest.main()
