"""Reports handed to the report manager, on screen: a medium in a folder whose name holds a blank
and a ";" with a study of two structured reports and one of one report (pydicom, dcmmkdir). A
double click on each study's row in the study list starts the report manager on a list of both
reports (checked with xmllint), then on the lone report's copy; each started program's arguments
are its own path and the one file. (The study list lists no waveform records of a DICOMDIR, so an
ECG of a medium never reaches the viewer; the waveform hand-over is tested in the module's tests.)
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

ROOT = "1.2.826.0.1.3680043.9.7431"
TEXT_SR = "1.2.840.10008.5.1.4.1.1.88.11"


def _dataset(path, study, series, number, sop_class, modality):
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian
    sop = f"{ROOT}.3.{study}.{series}.{number}"
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.SOPClassUID, ds.SOPInstanceUID = sop_class, sop
    ds.StudyDate, ds.StudyTime, ds.ContentDate, ds.ContentTime = "20240301", "101010", "20240301", "1010" + str(number)
    ds.AccessionNumber, ds.Modality, ds.StudyDescription = f"ACC{study}", modality, f"{modality} STUDY {study}"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = f"REPORT^PATIENT{study}", f"RP{study}", "19700101", "O"
    ds.StudyInstanceUID, ds.SeriesInstanceUID = f"{ROOT}.1.{study}", f"{ROOT}.2.{study}.{series}"
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = f"S{study}", series, number
    ds.Manufacturer = "TEST"
    return ds


def write_report(path, study, series, number):
    from pydicom.dataset import Dataset
    ds = _dataset(path, study, series, number, TEXT_SR, "SR")
    title = Dataset()
    title.CodeValue, title.CodingSchemeDesignator, title.CodeMeaning = "11528-7", "LN", "Radiology Report"
    ds.ValueType, ds.ContinuityOfContent = "CONTAINER", "SEPARATE"
    ds.ConceptNameCodeSequence = [title]
    ds.CompletionFlag, ds.VerificationFlag = "COMPLETE", "UNVERIFIED"
    finding = Dataset()
    finding.RelationshipType, finding.ValueType, finding.TextValue = "CONTAINS", "TEXT", f"Report {study}.{number}"
    name = Dataset()
    name.CodeValue, name.CodingSchemeDesignator, name.CodeMeaning = "121071", "DCM", "Finding"
    finding.ConceptNameCodeSequence = [name]
    ds.ContentSequence = [finding]
    ds.save_as(path, write_like_original=False)


def make_report_medium(parent):
    """Study 1: one SR series of two reports; study 2: one report."""
    medium = os.path.join(parent, "disc one; reports")
    made = [("R1", lambda p: write_report(p, 1, 1, 1)), ("R2", lambda p: write_report(p, 1, 1, 2)),
            ("R3", lambda p: write_report(p, 2, 1, 1))]
    os.makedirs(os.path.join(medium, "DICOM"))
    for name, write in made:
        write(os.path.join(medium, "DICOM", name))
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + [os.path.join("DICOM", n) for n, _ in made],
                   cwd=medium, check=True)
    return medium


def children(pid):
    """The argument vectors of the running children of the process, by process id."""
    found = {}
    listed = subprocess.run(["ps", "-o", "pid=,stat=", "--ppid", str(pid)], capture_output=True, text=True)
    for line in listed.stdout.split("\n"):
        fields = line.split()
        if len(fields) == 2 and not fields[1].startswith("Z"):
            try:
                with open(f"/proc/{fields[0]}/cmdline", "rb") as f:
                    found[int(fields[0])] = [a.decode() for a in f.read().split(b"\0")[:-1]]
            except OSError:
                pass
    return found


class ReportViewersTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "xmllint"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        try:
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-reports-")
        cls.medium = make_report_medium(cls.folder)
        screen.write_profile(cls.medium)
        cls.files, cls.renders = {}, {}

    def started(self, p, program, known):
        """The children started since `known` whose program is `program`, once one shows."""
        path = os.path.join(os.path.dirname(screen.PROGRAM), program)
        fresh = wait_for(lambda: {pid: argv for pid, argv in children(p.pid).items()
                                  if pid not in known and argv and argv[0] == path}, 60)
        self.assertTrue(fresh, "%s was not started\n%s" % (program, self.home.output(p)[-3000:]))
        return fresh

    def end(self, pids):
        for pid in pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    def show_list_again(self, p):
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])
        # The row opened last shows selected, not light: the grid lines tell the list is drawn.
        self.assertTrue(wait_for(lambda: self.row_height(self.screenshot(False)), 60), "the study list was not drawn")

    def test_double_clicks_start_the_report_manager_on_the_list_and_on_the_lone_report(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        wait_for(self.study_rows_shown, 60)
        height = wait_for(lambda: self.row_height(self.screenshot(False)), 60)
        self.assertTrue(height, "the study list's rows did not show")
        known = set(children(p.pid))

        # Two reports: the report manager gets the list file naming both copies.
        self.assertTrue(self.open_from_list_at(p, 200, 110), self.home.output(p)[-3000:])
        first = self.started(p, "Torvel", known)
        self.keep("reports-list")
        for argv in first.values():
            self.assertEqual(len(argv), 2, argv)
        listed = next(iter(first.values()))[1]
        self.assertTrue(listed.endswith(".dat"), listed)
        def xpath(expression):
            run = subprocess.run(["xmllint", "--xpath", expression, listed], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            return run.stdout.strip()
        self.assertEqual(xpath("/viewer/srinfo/@index").split(), ['index="0"', 'index="1"'])
        self.assertEqual(xpath("count(/viewer/srinfo[report_dttm and complete_stat and verify_stat and "
                               "title_codes and file_path])"), "2")
        for number in (1, 2):
            copy = xpath("/viewer/srinfo[%d]/file_path/text()" % number)
            self.assertTrue(copy.endswith(f"{ROOT}.3.1.1.{number}.dcm"), copy)
            with open(copy, "rb") as a, open(os.path.join(self.medium, "DICOM", f"R{number}"), "rb") as b:
                self.assertEqual(a.read(), b.read(), copy)
        self.end(first)
        known |= set(first)

        # One report: the manager on that report's copy.
        self.show_list_again(p)
        self.assertTrue(self.open_from_list_at(p, 200, 110 + height), self.home.output(p)[-3000:])
        lone = self.started(p, "Torvel", known)
        for argv in lone.values():
            self.assertEqual(len(argv), 2, argv)
            self.assertTrue(argv[1].endswith(f"{ROOT}.3.2.1.1.dcm"), argv)
            self.assertTrue(os.path.isfile(argv[1]), argv)
        self.end(lone)
        known |= set(lone)

        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: report_viewers_screen_test.py <Pelidor>")
    unittest.main()
