"""The study's documents handed from the pane's menu to the programs delivered with the system,
on screen: a medium (dcmmkdir) whose CT study also holds a structured report and a 12-lead ECG
waveform (pydicom), the program run with a TMPDIR whose name holds a blank and a ";". The
menu's "Structured Reports" entry starts Torvel and its "ECG" entry Kestrin, each with its own
path and one file (psutil's cmdline), a copy that cmp finds equal to the medium's file, in a
folder only the user may enter; the report twice, two folders. PELIDOR_SHOTS=<folder> keeps the
screenshots."""
import os
import signal
import stat
import subprocess
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screen  # noqa: E402
from pelidor_menu_screen_test import MenuScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

# Counted from the menu's bottom: the study's documents follow "Study Preview", the 13th entry
# without them; "ECG" comes last of them, after "Structured Reports".
ECG_FROM_BOTTOM = 13
REPORTS_FROM_BOTTOM = 14


def write_documents(medium, first_image):
    """A text report and a 12-lead ECG of the CT image's study, beside its series."""
    import numpy as np
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian, generate_uid
    image = pydicom.dcmread(first_image)
    made = []
    for name, sop_class, modality in (("SR1", "1.2.840.10008.5.1.4.1.1.88.11", "SR"),
                                      ("ECG1", "1.2.840.10008.5.1.4.1.1.9.1.1", "ECG")):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = sop_class
        meta.MediaStorageSOPInstanceUID = generate_uid()
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = Dataset()
        ds.file_meta = meta
        ds.is_little_endian, ds.is_implicit_VR = True, False
        for keyword in ("SpecificCharacterSet", "StudyDate", "StudyTime", "AccessionNumber", "StudyDescription",
                        "PatientName", "PatientID", "PatientBirthDate", "PatientSex", "StudyInstanceUID", "StudyID"):
            setattr(ds, keyword, getattr(image, keyword))
        ds.SOPClassUID, ds.SOPInstanceUID = sop_class, meta.MediaStorageSOPInstanceUID
        ds.Modality, ds.SeriesInstanceUID, ds.SeriesNumber, ds.InstanceNumber = modality, generate_uid(), 90, 1
        ds.ContentDate, ds.ContentTime, ds.Manufacturer = image.StudyDate, "101010", "TEST"
        if modality == "SR":
            title = Dataset()
            title.CodeValue, title.CodingSchemeDesignator, title.CodeMeaning = "11528-7", "LN", "Radiology Report"
            ds.ValueType, ds.ContinuityOfContent, ds.ConceptNameCodeSequence = "CONTAINER", "SEPARATE", [title]
            finding = Dataset()
            finding.RelationshipType, finding.ValueType, finding.TextValue = "CONTAINS", "TEXT", "No finding."
            concept = Dataset()
            concept.CodeValue, concept.CodingSchemeDesignator, concept.CodeMeaning = "121071", "DCM", "Finding"
            finding.ConceptNameCodeSequence = [concept]
            ds.CompletionFlag, ds.VerificationFlag, ds.ContentSequence = "COMPLETE", "UNVERIFIED", [finding]
        else:
            ds.AcquisitionDateTime = image.StudyDate + "101010"
            group = Dataset()
            group.MultiplexGroupTimeOffset, group.WaveformOriginality = 0, "ORIGINAL"
            group.NumberOfWaveformChannels, group.NumberOfWaveformSamples, group.SamplingFrequency = 12, 500, 500
            channels = []
            for lead in range(12):
                channel = Dataset()
                source = Dataset()
                source.CodeValue, source.CodingSchemeDesignator = "5.6.3-9-%d" % (lead + 1), "SCPECG"
                source.CodeMeaning = "Lead %d" % (lead + 1)
                channel.ChannelSourceSequence = [source]
                channel.ChannelSensitivity, channel.ChannelBaseline, channel.ChannelSampleSkew = "1", "0", "0"
                unit = Dataset()
                unit.CodeValue, unit.CodingSchemeDesignator, unit.CodeMeaning = "uV", "UCUM", "microvolt"
                channel.ChannelSensitivityUnitsSequence = [unit]
                channel.ChannelSensitivityCorrectionFactor, channel.WaveformBitsStored = "1", 16
                channels.append(channel)
            group.ChannelDefinitionSequence = channels
            group.WaveformBitsAllocated, group.WaveformSampleInterpretation = 16, "SS"
            t = np.arange(500)
            samples = np.stack([(300 * np.sin(2 * np.pi * t / 500 * (lead + 1))) for lead in range(12)], axis=1)
            group.WaveformData = samples.astype("<i2").tobytes()
            ds.WaveformSequence = [group]
        path = os.path.join(medium, "DICOM", name)
        ds.save_as(path, write_like_original=False)
        made.append(path)
    return made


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


class DocumentHandoverTest(MenuScreenCase):
    COUNTS = (3,)

    @classmethod
    def setUpClass(cls):
        try:
            import psutil  # noqa: F401
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("psutil or pydicom missing")
        super().setUpClass()
        cls.documents = write_documents(cls.medium, cls.files[1][0])
        os.remove(os.path.join(cls.medium, "DICOMDIR"))
        names = [os.path.relpath(p, cls.medium) for p in cls.files[1] + cls.documents]
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=cls.medium, check=True)

    def setUp(self):
        super().setUp()
        self.temp = os.path.join(self.home.root, "tmp one; two")
        os.makedirs(self.temp)
        self.home.env["TMPDIR"] = self.temp

    def started(self, p, program, known):
        path = os.path.join(os.path.dirname(screen.PROGRAM), program)
        fresh = wait_for(lambda: {pid: argv for pid, argv in cmdlines(p.pid).items()
                                  if pid not in known and argv and argv[0] == path}, 60)
        self.assertTrue(fresh, "%s was not started\n%s" % (program, self.home.output(p)[-3000:]))
        return fresh

    def entry(self, pane, from_bottom):
        x, y = pane[0] + pane[2] // 4, pane[1] + pane[3] // 4
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.keep("menu-%d" % from_bottom)
        self.key(*(["Up"] * from_bottom), "Right", "Return")

    def check_copy(self, argv, original):
        self.assertEqual(len(argv), 2, argv)
        copy = argv[1]
        self.assertEqual(subprocess.run(["cmp", copy, original]).returncode, 0, copy)
        folder = os.path.dirname(copy)
        self.assertTrue(folder.startswith(self.temp + "/"), copy)
        self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700, folder)

    def run_entry(self, p, pane, from_bottom, program, known):
        """The entry's program as started, ended again: its argument vector."""
        self.entry(pane, from_bottom)
        started = self.started(p, program, known)
        known |= set(started)
        self.keep("%s-%d" % (program.lower(), len(known)))
        # The report manager runs once: a later start would hand its file to this one.
        for pid in started:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        self.assertTrue(wait_for(lambda: not set(started) & set(cmdlines(p.pid)), 60), "%s did not end" % program)
        return next(iter(started.values()))

    def test_document_entries_start_their_programs_on_copies_of_their_own(self):
        p, pane = self.opened_pane()
        known = set(cmdlines(p.pid))
        reports = [self.run_entry(p, pane, REPORTS_FROM_BOTTOM, "Torvel", known) for _ in range(2)]
        ecg = self.run_entry(p, pane, ECG_FROM_BOTTOM, "Kestrin", known)
        self.close(p)
        for argv in reports:
            self.check_copy(argv, self.documents[0])
        self.assertNotEqual(os.path.dirname(reports[0][1]), os.path.dirname(reports[1][1]))
        self.check_copy(ecg, self.documents[1])
        self.assertNotIn(os.path.dirname(ecg[1]), [os.path.dirname(argv[1]) for argv in reports])

if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: document_handover_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
