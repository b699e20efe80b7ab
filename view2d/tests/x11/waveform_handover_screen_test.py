"""The pane menu's "Open Waveform" on screen: a medium (dcmmkdir) whose CT study also holds an ECG
picture (pydicom) carrying its recording as an MFER file and its observation document in a zip
archive of the ECG maker's private block; the recording comes from the EKG viewer's own test
maker. The entry, on the pane showing the ECG picture, starts the EKG viewer from the folder
beside the program ("DUVUdidov/Corveth", psutil's cmdline) on the file-information document it
names with "-f"; the document, read by xmllint, names an MFER file that cmp finds equal to the
archived one and the observation document, and the viewer's window shows. PELIDOR_SHOTS=<folder>
keeps the screenshots."""
import io
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screen  # noqa: E402
from pelidor_menu_screen_test import MenuScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RECORDS = os.path.join(HERE, "..", "..", "..", "Utilities", "Corveth", "tests", "records.py")
# "Open Waveform" follows "Study Preview", which is the 13th entry from the bottom without it.
WAVEFORM_FROM_BOTTOM = 13
VIEWER_TITLE = "^Tessarin EKG Viewer$"


def cmdlines(pid):
    """The argument vectors of the running children of the process, by process id (psutil)."""
    import psutil
    found = {}
    try:
        for child in psutil.Process(pid).children():
            try:
                if child.status() != psutil.STATUS_ZOMBIE:
                    found[child.pid] = child.cmdline()
            except psutil.Error:
                pass
    except psutil.Error:
        pass
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_ecg_picture(medium, first_image, archive):
    """A secondary-capture picture of the CT image's study, as a series of its own, with the
    recording's zip archive in the private block (0051,10xx)."""
    import numpy as np
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian, generate_uid
    image = pydicom.dcmread(first_image)
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian, ds.is_implicit_VR = True, False
    for keyword in ("SpecificCharacterSet", "StudyDate", "StudyTime", "AccessionNumber", "StudyDescription",
                    "PatientName", "PatientID", "PatientBirthDate", "PatientSex", "StudyInstanceUID", "StudyID"):
        setattr(ds, keyword, getattr(image, keyword))
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.SeriesInstanceUID, ds.SeriesNumber, ds.InstanceNumber = "ECG", generate_uid(), 2, 1
    ds.SeriesDescription = "ECG PICTURE"
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows, ds.Columns, ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 96, 128, 8, 8, 7, 0
    y, x = np.mgrid[0:96, 0:128]
    ds.PixelData = (40 + 200 * (np.abs(y - 48 - 30 * np.sin(x / 9.0)) < 2)).astype("u1").tobytes()
    block = ds.private_block(0x0051, "Tessarin_ECG_NK", create=True)
    block.add_new(0x01, "OB", archive)
    path = os.path.join(medium, "DICOM", "ECG1")
    ds.save_as(path, write_like_original=False)
    return path


class WaveformHandoverTest(MenuScreenCase):
    COUNTS = (3,)

    @classmethod
    def setUpClass(cls):
        try:
            import lxml  # noqa: F401
            import psutil  # noqa: F401
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("psutil, lxml or pydicom missing")
        super().setUpClass()
        made = tempfile.mkdtemp(prefix="pelidor-waveform-")
        subprocess.run(["/usr/bin/python3", RECORDS, "bench", made], check=True, capture_output=True)
        cls.record = {name: read(os.path.join(made, name)) for name in ("record.mwf", "record.xml")}
        shutil.rmtree(made, ignore_errors=True)
        packed = io.BytesIO()
        with zipfile.ZipFile(packed, "w") as archive:
            archive.writestr("RECORD.MWF", cls.record["record.mwf"])
            archive.writestr("RECORD.XML", cls.record["record.xml"])
        cls.picture = write_ecg_picture(cls.medium, cls.files[1][0], packed.getvalue())
        os.remove(os.path.join(cls.medium, "DICOMDIR"))
        names = [os.path.relpath(p, cls.medium) for p in cls.files[1] + [cls.picture]]
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=cls.medium, check=True)

    def setUp(self):
        super().setUp()
        self.temp = os.path.join(self.home.root, "tmp")
        os.makedirs(self.temp)
        self.home.env["TMPDIR"] = self.temp

    def xpath(self, path, query):
        return subprocess.run(["xmllint", "--xpath", query, path], capture_output=True, text=True).stdout.strip()

    def test_open_waveform_starts_the_ekg_viewer_on_the_archived_record(self):
        viewer = os.path.join(os.path.dirname(screen.PROGRAM), "DUVUdidov", "Corveth")
        self.assertTrue(os.access(viewer, os.X_OK), viewer + " is not built beside the program")
        p, first = self.opened_pane()
        # The ECG picture's series fills the pane right of the CT series' one (2 x 2 panes): its
        # thumbnail is the second, in the frame's thumbnail bar.
        width = self.screenshot(False).shape[1]
        x, y = width - 200, first[1] + first[3] // 4
        self.keep("waveform-panes")
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.keep("waveform-menu")
        self.key(*(["Up"] * WAVEFORM_FROM_BOTTOM), "Return")
        started = wait_for(lambda: {pid: argv for pid, argv in cmdlines(p.pid).items() if argv and argv[0] == viewer}, 60)
        self.assertTrue(started, "the EKG viewer was not started\n" + self.home.output(p)[-3000:])
        pid, argv = next(iter(started.items()))
        try:
            self.assertEqual(argv[1:2], ["-f"], argv)
            info = argv[2]
            self.assertTrue(os.path.isfile(info), argv)
            mfer = self.xpath(info, "string(/fileinfo/filepath[1]/mferpath)")
            xml = self.xpath(info, "string(/fileinfo/filepath[1]/xmlpath)")
            self.assertEqual(self.xpath(info, "count(/fileinfo/filepath)"), "1")
            self.assertTrue(mfer.upper().endswith(".MWF") and os.path.isfile(mfer), mfer)
            self.assertEqual(read(mfer), self.record["record.mwf"])
            self.assertEqual(read(xml), self.record["record.xml"])
            shown = wait_for(lambda: self.display.windows(VIEWER_TITLE, pid, visible_only=True), 60)
            self.keep("waveform-viewer")
            self.assertTrue(shown, "the EKG viewer shows no window")
        finally:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        self.close(p)

    def test_open_waveform_on_a_ct_image_says_there_is_none(self):
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")
        p, first = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        x, y = first[0] + first[2] // 2, first[1] + first[3] // 2
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.key(*(["Up"] * WAVEFORM_FROM_BOTTOM), "Return")
        # The message stands a second: its box is caught as it shows, and read after.
        shown = wait_for(self.message_box, 30)
        self.keep("waveform-none")
        self.assertTrue(shown, "nothing says why no waveform opens\n" + self.home.output(p)[-3000:])
        # tesseract reads the message's small face loosely: "No ECG to open in the views."
        self.assertRegex(self.read_dark_text(shown[0]), r"No ECG to op.*the v ?iews")
        self.assertFalse(cmdlines(p.pid), "a program was started")
        self.close(p)

    def message_box(self):
        """The pixels of the timed message's pale box (alone in a list) while it shows, else None."""
        shot = self.display.root_pixels()
        pale = (shot[..., 0] == 255) & (shot[..., 1] == 255) & (shot[..., 2] == 225)
        if pale.sum() < 3000:
            return None
        rows, cols = pale.any(axis=1).nonzero()[0], pale.any(axis=0).nonzero()[0]
        return [shot[rows.min():rows.max() + 1, cols.min():cols.max() + 1].copy()]

    def read_dark_text(self, box):
        """What tesseract reads of the dark letters in the box."""
        ink = box.astype(int).sum(axis=2) < 600
        crop = os.path.join(self.home.root, "message.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (ink.shape[1], ink.shape[0]))
            f.write((255 * (~ink)).astype("u1").tobytes())
        big = os.path.join(self.home.root, "message.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "6", "-resize", "400%", big], check=True)
        read = subprocess.run(["tesseract", big, "-", "--psm", "6"], capture_output=True, text=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
        return " ".join(read.split())

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
