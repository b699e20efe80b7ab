"""Send study with the dialog's defaults ("Keep Original transfer syntax"), as a user does it from
the study list, for a study whose images are in seven transfer syntaxes: uncompressed, JPEG lossless,
JPEG baseline, RLE, JPEG 2000, JPEG-LS and deflated (made here from pydicom's uncompressed images
with DCMTK's dcmcjpeg, dcmcrle, dcmcjpls and dcmconv and with gdcmconv), and for a study that is
deflated whole, under a site list of 150 storage services. To a storescp that takes every syntax and
keeps the bytes each file arrives once, in its own syntax, its data set byte for byte the source's
(a deflated one once inflated); to one that parses what it takes each file arrives in its own syntax,
dcmdump reads it and its pixels are the source's. To a storescp that takes only uncompressed data the
run stops at the first compressed file: the error box and the trace name the file, its syntax and
what the server took, the box counts the files sent and not sent, and only the files before it
arrived. To an archive that refuses the viewer's AE title, Network Test and Send both say so with
the reason the archive gave. A site file with values out of range is refused at start, each with its
line. Skips when Xvfb, xdotool, imagemagick, tesseract, DCMTK or GDCM are
missing."""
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

TOOLS = ("storescp", "dcmcjpeg", "dcmcrle", "dcmcjpls", "dcmconv", "dcmdump", "gdcmconv", "tesseract", "convert")

DEFLATED = "1.2.840.10008.1.2.1.99"

# The storage services of the site's list: the program's own, then standard storage classes of
# pydicom's table to 150 in all, each in a section of its own.
SITE_SERVICES = 150

# The image of the series (by its place) and how it is re-encoded; the first stays uncompressed.
ENCODINGS = (
    ("1.2.840.10008.1.2.1", None),
    ("1.2.840.10008.1.2.4.70", ["dcmcjpeg", "+e1"]),
    ("1.2.840.10008.1.2.4.50", ["dcmcjpeg", "+eb"]),
    ("1.2.840.10008.1.2.5", ["dcmcrle"]),
    ("1.2.840.10008.1.2.4.90", ["gdcmconv", "--j2k"]),
    ("1.2.840.10008.1.2.4.80", ["dcmcjpls"]),
    (DEFLATED, ["dcmconv", "+td"]),
)

NAMES = ("FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH", "SEVENTH")

EIGHT_BITS = """import sys, numpy, pydicom
d = pydicom.dcmread(sys.argv[1])
pixels = (d.pixel_array.astype(numpy.int32) >> 4).clip(0, 255).astype(numpy.uint8)
d.BitsAllocated, d.BitsStored, d.HighBit = 8, 8, 7
d.PixelData = pixels.tobytes()
d["PixelData"].VR = "OB"
d.save_as(sys.argv[2])
"""

# (Transfer Syntax UID, SOP Instance UID, the data set's bytes as a hex digest) of each file; a
# deflated data set's bytes once inflated (the stream's own bytes depend on the compressor).
DATASETS = """import sys, hashlib, json, zlib, pydicom
out = []
for path in sys.argv[1:]:
    meta = pydicom.filereader.read_file_meta_info(path)
    with open(path, "rb") as f:
        f.seek(132)
        raw = f.read()
    # The meta group's elements, then the data set: its bytes from the first element after group 2.
    end = 12 + meta[0x00020000].value
    body = raw[end:]
    if meta.TransferSyntaxUID == "1.2.840.10008.1.2.1.99":
        inflate = zlib.decompressobj(-zlib.MAX_WBITS)
        body = inflate.decompress(body)
        assert inflate.eof and inflate.unused_data in (b"", b"\\0"), path
    d = pydicom.dcmread(path, stop_before_pixels=True)
    out.append((str(meta.TransferSyntaxUID), str(d.SOPInstanceUID), hashlib.sha256(body).hexdigest(), path))
print(json.dumps(out))
"""

# Each file's SOP Instance UID and its pixels as decoded after gdcmconv --raw, as a hex digest.
PIXELS = """import sys, hashlib, json, os, subprocess, tempfile, pydicom
out = {}
with tempfile.TemporaryDirectory() as scratch:
    for n, path in enumerate(sys.argv[1:]):
        raw = os.path.join(scratch, str(n))
        subprocess.run(["gdcmconv", "--raw", path, raw], check=True)
        d = pydicom.dcmread(raw)
        out[str(d.SOPInstanceUID)] = hashlib.sha256(d.pixel_array.tobytes()).hexdigest()
print(json.dumps(out))
"""

# Storage classes of pydicom's table, by keyword.
STORAGE_CLASSES = """import json
from pydicom._uid_dict import UID_dictionary
print(json.dumps([(uid, v[4]) for uid, v in UID_dictionary.items() if v[1] == "SOP Class" and v[0].endswith("Storage")]))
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


def site_list(services):
    """The program's toolkit services with its send list grown to SITE_SERVICES storage services:
    its own, then standard storage classes under names of the site's, each in a section."""
    import json
    head, rest = services.split("[Service List Storage_SCU_Service_List]", 1)
    own_list, after = rest.split("\n\n", 1)
    names = re.findall(r"^SERVICE_\d+ = (\S+)", own_list, re.M)
    out = subprocess.run(["/usr/bin/python3", "-c", STORAGE_CLASSES], capture_output=True, text=True, check=True)
    classes = [uid for uid, keyword in json.loads(out.stdout) if keyword not in names]
    sections = ""
    for n, uid in enumerate(classes[:SITE_SERVICES - len(names)]):
        names.append(f"SITE_STORAGE_{n + 1}")
        sections += f"[Service SITE_STORAGE_{n + 1}]\nSOP_CLASS_UID = {uid}\nSYNTAX_LIST = Storage_Syntaxes\n\n"
    assert len(names) == SITE_SERVICES, len(names)
    listed = "".join(f"SERVICE_{n} = {name}\n" for n, name in enumerate(names, start=1))
    return head + "[Service List Storage_SCU_Service_List]\n" + listed + "\n" + after + "\n" + sections


class SendSyntaxesTest(screen.ScreenCase):
    COUNTS = (len(ENCODINGS),)
    # The second study (the list's second row), deflated whole.
    MR_COUNT = 3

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
        cls.deflated = cls.files["MR"]
        os.remove(os.path.join(cls.medium, "DICOMDIR"))
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] +
                       [os.path.relpath(f, cls.medium) for f in cls.sources + cls.deflated], cwd=cls.medium, check=True)
        for path in cls.deflated:
            subprocess.run(["dcmconv", "+td", path, path + ".new"], check=True, capture_output=True)
            os.replace(path + ".new", path)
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
        cls.deflated_sets = {sop: (syntax, digest) for syntax, sop, digest, _ in cls.datasets(cls.deflated)}
        assert {s for s, _ in cls.deflated_sets.values()} == {DEFLATED}, cls.deflated_sets
        cls.source_pixels = cls.pixels(cls.sources + cls.deflated)

    @staticmethod
    def datasets(paths):
        import json
        out = subprocess.run(["/usr/bin/python3", "-c", DATASETS, *paths], capture_output=True, text=True)
        assert out.returncode == 0, out.stderr[-2000:]
        return json.loads(out.stdout)

    @staticmethod
    def pixels(paths):
        import json
        out = subprocess.run(["/usr/bin/python3", "-c", PIXELS, *paths], capture_output=True, text=True)
        assert out.returncode == 0, out.stderr[-2000:]
        return json.loads(out.stdout)

    def setUp(self):
        super().setUp()
        # The home's toolkit configuration with the storage services of the program's own, its
        # send list grown to a site's 150.
        with open(os.path.join(os.path.dirname(screen.PROGRAM), "merge.ini")) as f:
            services = f.read()
        with open(os.path.join(self.home.root, "config/pelidor/merge.ini"), "a") as f:
            f.write("\n" + site_list(services[services.index("[Service List"):]))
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

    def start_server(self, *options, keep_bytes=True):
        self.port = free_port()
        # +B writes each data set as it came over the network; without it storescp parses each.
        self.server = subprocess.Popen(["storescp", *options, *(["+B"] if keep_bytes else []), "-aet", "STORESCP",
                                        "-od", self.received, str(self.port)],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_for(lambda: listening(self.port), 60), "storescp did not listen")

    def type_field(self, text):
        self.key("ctrl+a")
        self.display.tool("xdotool", "type", "--delay", "20", text)

    def open_send_dialog(self, p, port, row=None):
        """The CT study (or the row given) chosen in the list and "Send study" pressed, the server's
        fields typed in; the dialog's window, its focus in the port's field."""
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(self.study_rows_shown, 60)
        self.display.tool("xdotool", "mousemove", "200", str(row or 110), "click", "1")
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

    def received_files(self):
        return [os.path.join(self.received, f) for f in os.listdir(self.received)]

    def assert_read_back_whole(self, sources):
        """Each received file read back by dcmdump without an error, in its source's syntax, and its
        pixels the source's."""
        got = self.datasets(self.received_files())
        self.assertEqual(sorted(sop for _, sop, _, _ in got), sorted(sources))
        for syntax, sop, _, path in got:
            self.assertEqual(syntax, sources[sop][0], path)
            dump = subprocess.run(["dcmdump", "-q", "+E", path], capture_output=True, text=True)
            self.assertEqual(dump.returncode, 0, path + dump.stderr[-2000:])
            self.assertNotIn("E: ", dump.stderr, path)
        pixels = self.pixels(self.received_files())
        self.assertEqual(pixels, {sop: self.source_pixels[sop] for sop in sources})

    def send_with_defaults(self, row=None):
        """The study of the row sent with the dialog's defaults; the program once its box came, and
        the box is an Information box (nothing failed)."""
        p = self.home.start(screen.PROGRAM, self.medium)
        self.open_send_dialog(p, self.port, row and row())
        self.key("Return")
        box = wait_for(lambda: self.display.windows("^(Information|Error)$", p.pid, visible_only=True), 120)
        self.assertTrue(box, self.home.output(p)[-3000:])
        self.assertEqual(self.display.windows("^Error$", p.pid, visible_only=True), [], self.home.output(p)[-3000:])
        return p

    def test_every_file_arrives_in_its_own_syntax_at_a_server_that_parses_it(self):
        self.start_server("+xa", keep_bytes=False)
        p = self.send_with_defaults()
        self.keep("send-syntaxes-parsed")
        self.assert_read_back_whole(self.source_sets)
        self.display.answer("^Information$", p.pid)

    def test_a_deflated_study_arrives_deflated_at_a_server_that_parses_it(self):
        self.start_server("+xa", keep_bytes=False)
        p = self.send_with_defaults(self.second_row)
        self.keep("send-deflated-parsed")
        self.assert_read_back_whole(self.deflated_sets)
        self.display.answer("^Information$", p.pid)

    def test_a_deflated_study_arrives_byte_for_byte_at_a_server_that_keeps_the_bytes(self):
        self.start_server("+xa")
        p = self.send_with_defaults(self.second_row)
        self.keep("send-deflated-kept")
        got = self.datasets(self.received_files())
        self.assertEqual(sorted(sop for _, sop, _, _ in got), sorted(self.deflated_sets))
        for syntax, sop, digest, path in got:
            self.assertEqual((syntax, digest), self.deflated_sets[sop], path)
        self.assert_read_back_whole(self.deflated_sets)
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
        # It counts what arrived and what did not.
        sent = len(order) - 1
        self.assertIn(fuzzy("%dOF%dFILESWERESENT" % (sent, len(ENCODINGS))), text)
        self.assertIn(fuzzy("%dWERENOT" % (len(ENCODINGS) - sent)), text)

    def test_values_out_of_range_in_the_site_file_are_refused_at_start_with_their_lines(self):
        ini = os.path.join(self.home.root, "config/pelidor/merge.ini")
        with open(ini) as f:
            text = f.read()
        with open(ini, "w") as f:
            f.write(text.replace("TCPIP_LISTEN_PORT = 104\n", "TCPIP_LISTEN_PORT = 99999\nCONNECT_TIMEOUT = -5\n", 1))
        p = self.home.start(screen.PROGRAM, self.medium)
        box = wait_for(lambda: self.display.windows("^Pelidor$", p.pid, visible_only=True), 60)
        self.keep("send-site-file-refused")
        self.assertTrue(box, self.home.output(p)[-3000:])
        text = self.box_text(box[0], "NOTVALID")
        self.assertIn(fuzzy("DICOMINITIALIZATIONFAILED"), text)
        # Each value with its line and the range it is outside of (tesseract's digits of the
        # ranges are not read: it takes a 9 or a 0 for another now and then).
        self.assertIn(fuzzy("LINE2:TCP"), text)
        self.assertIn(fuzzy("LINE3:CONNECT"), text)
        self.assertEqual(text.count(fuzzy("ISNONUMBERFROM")), 2, text)
        self.assertIn(fuzzy("PORTNUMBER"), text)
        self.assertIn(fuzzy("SECONDS"), text)
        self.display.answer("^Pelidor$", p.pid)
        p.wait(timeout=60)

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
