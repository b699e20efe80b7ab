"""The study's documents and images handed from the pane's menu to outside programs, on screen,
in one start on a 1280 x 1024 and one on a 1024 x 768 screen: a medium (dcmmkdir) whose CT study
also holds a structured report and a 12-lead ECG waveform (pydicom), the program run with a
TMPDIR whose name holds a blank and a ";". The
menu's "Structured Reports" entry starts Torvel and its "ECG" entry Kestrin, each with its own
path and one file (psutil's cmdline), and "Open Waveform", no view showing an ECG, Kestrin on the
study's ECG as well, a copy that cmp finds equal to the medium's file, in a
folder only the user may enter; the report twice, two folders. The "Outside Programs" popup
offers the programs the machine's keys and settings name (stub scripts in folders with blanks
and ";"): OrthoView, mediCAD, QMass for the series, TallKid and VCeph, each started with the
vector its hand-over gives, the ones that run in their own folder there (psutil's cwd); the images come by WADO from an Orthanc that setting.ini's
[ARCHIVE] section names, equal to the medium's by dcmdump, and the exchange files' values, read
by xmllint, are the image's. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import json
import os
import shutil
import signal
import socket
import stat
import subprocess
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screen  # noqa: E402
from pelidor_menu_screen_test import MenuScreenCase  # noqa: E402
from study_documents import write_documents  # noqa: E402
from x11kit import wait_for  # noqa: E402

# Counted from the menu's bottom: the study's documents follow "Study Preview"; "ECG" comes last
# of them, after "Open Waveform" (offered with the EKG viewer beside the program) and
# "Structured Reports".
ECG_FROM_BOTTOM = 13
REPORTS_FROM_BOTTOM = 15
OPEN_WAVEFORM_FROM_BOTTOM = 14
# The "Outside Programs" popup stands first; its entries in their order for the programs made here.
PROGRAMS = ("OrthoView", "mediCAD", "QMass: Study", "QMass: Series", "TallKid", "VCeph")
STARTED = ("OrthoView", "mediCAD", "QMass: Series", "TallKid", "VCeph")
ORTHANC = "/usr/sbin/Orthanc"
WADO_PLUGIN = "/usr/share/orthanc/plugins/libOrthancDicomWeb.so"
# A program that stays until it is ended, so that psutil reads its vector and folder.
STUB = "#!/bin/sh\nwhile :; do sleep 1; done\n"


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


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def dump(path, tag):
    """One element's value as dcmdump prints it."""
    out = subprocess.run(["dcmdump", "-q", "+P", tag, path], capture_output=True, text=True).stdout
    return out.split("[", 1)[1].split("]", 1)[0] if "[" in out else ""


def data_set(path):
    """The data set without its file meta group, as dcmdump prints it."""
    out = subprocess.run(["dcmdump", "-q", path], capture_output=True, text=True, check=True).stdout
    return [line for line in out.splitlines() if not line.startswith("(0002,")]


def xpath(path, query):
    done = subprocess.run(["xmllint", "--xpath", query, path], capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else None


def write_stub(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(STUB)
    os.chmod(path, 0o755)


def registry_file(root, path, values):
    """A key of the registry store: its values as the section "[]" of the key's file."""
    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
    with open(os.path.join(root, path), "w") as f:
        f.write("[]\n" + "".join('%s="%s"\n' % item for item in values.items()))


class DocumentHandoverTest(MenuScreenCase):
    COUNTS = (3,)

    @classmethod
    def setUpClass(cls):
        try:
            import psutil  # noqa: F401
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("psutil or pydicom missing")
        if not os.path.exists(ORTHANC) or not os.path.exists(WADO_PLUGIN) or not shutil.which("curl") \
                or not shutil.which("xmllint") or not shutil.which("identify"):
            raise unittest.SkipTest("Orthanc with its WADO plug-in, curl, xmllint or identify missing")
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
        self.start_archive()
        self.make_programs()

    def tearDown(self):
        if self.orthanc.poll() is None:
            self.orthanc.terminate()
            self.orthanc.wait()
        super().tearDown()

    def start_archive(self):
        """An Orthanc with the CT images and its WADO service, named by setting.ini."""
        http, dicom = free_port(), free_port()
        store = os.path.join(self.home.root, "orthanc")
        os.makedirs(store)
        config = os.path.join(store, "orthanc.json")
        with open(config, "w") as f:
            json.dump({"Name": "DocumentHandover", "StorageDirectory": store, "IndexDirectory": store,
                       "HttpPort": http, "DicomPort": dicom, "RemoteAccessAllowed": False,
                       "AuthenticationEnabled": False, "Plugins": [WADO_PLUGIN],
                       "DicomWeb": {"Enable": True, "EnableWado": True, "WadoRoot": "/wado"}}, f)
        self.orthanc = subprocess.Popen([ORTHANC, config], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        url = "http://127.0.0.1:%d" % http
        up = wait_for(lambda: subprocess.run(["curl", "-sf", "-o", "/dev/null", url + "/system"]).returncode == 0, 60)
        self.assertTrue(up, "Orthanc did not start")
        for path in self.files[1]:
            subprocess.run(["curl", "-sf", "-o", "/dev/null", "-X", "POST", "--data-binary", "@" + path,
                            url + "/instances"], check=True)
        with open(os.path.join(self.home.root, "config/pelidor/setting.ini"), "w") as f:
            f.write("[ARCHIVE]\nWEB_SERVER_URL=%s/\nWADO_PATH=/wado\n" % url)

    def make_programs(self):
        """The programs as the machine's and the user's keys name them, in folders whose names
        hold a blank and a ";"."""
        root = os.path.join(self.home.root, "programs")
        machine, user = os.path.join(root, "machine"), os.path.join(root, "user")
        self.ortho = os.path.join(root, "ortho view; 7")
        self.medicad = os.path.join(root, "medi cad; 5")
        self.tallkid = os.path.join(root, "tall kid; bone age")
        self.vceph = os.path.join(root, "v ceph; 2")
        os.makedirs(os.path.join(self.ortho, "XRays"))
        os.makedirs(os.path.join(self.medicad, "in"))
        registry_file(machine, "Wow6432Node/Meridian Technique.ini", {"OrthoHome": self.ortho})
        registry_file(machine, "Hectec GmbH/mediCAD.ini", {"ImportDCM": os.path.join(self.medicad, "in"),
                                                           "ExportDCM": os.path.join(self.medicad, "out")})
        registry_file(machine, "Hectec GmbH/mediCAD II.ini", {"Path": os.path.join(self.medicad, "program")})
        registry_file(machine, "TALLKid/[].ini", {"Dir": self.tallkid})
        registry_file(user, "Osstem/Vceph.ini", {"Program Path": self.vceph})
        self.qmass = os.path.join(root, "q mass; 8")
        common = os.path.join(self.home.root, "config/pelidor/Common")
        os.makedirs(common)
        with open(os.path.join(common, "MEDIS_MRCardiac.ini"), "w") as f:
            f.write("[QMASS]\nINSTALL_PATH=%s\nTEMP_PATH=%s\n" % (os.path.join(self.qmass, "program"),
                                                                 os.path.join(self.qmass, "data")))
        os.makedirs(os.path.join(self.qmass, "data"))
        self.stubs = {"OrthoView": os.path.join(self.ortho, "OVLauncher"),
                      "mediCAD": os.path.join(self.medicad, "program", "medi.exe"),
                      "QMass: Series": os.path.join(self.qmass, "program", "Mass.exe"),
                      "TallKid": os.path.join(self.tallkid, "Tallkid.exe"),
                      "VCeph": os.path.join(self.vceph, "VCeph.exe")}
        for path in self.stubs.values():
            write_stub(path)
        self.home.env["PELIDOR_MACHINE_REGISTRY"] = machine
        self.home.env["PELIDOR_REGISTRY"] = user

    def started(self, p, program, known, path=None):
        """The new children running the program (its path first, or a script's second)."""
        path = path or os.path.join(os.path.dirname(screen.PROGRAM), program)
        fresh = wait_for(lambda: {pid: argv for pid, argv in cmdlines(p.pid).items()
                                  if pid not in known and argv and path in argv[:2]}, 60)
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

    def run_program(self, p, pane, program, known):
        """The program that its entry of the "Outside Programs" popup starts, ended again: its
        arguments (after the script's own path), its working folder and, for OrthoView, the
        image its parameter file names (read while it runs: once it ends, the main program
        reads the file for the plans and removes it)."""
        import psutil
        x, y = pane[0] + pane[2] // 4, pane[1] + pane[3] // 4
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.key("Down", "Right")
        self.keep("programs-%s" % program.lower())
        self.key(*(["Down"] * PROGRAMS.index(program)), "Return")
        started = self.started(p, program, known, self.stubs[program])
        known |= set(started)
        pid, argv = next(iter(started.items()))
        folder = psutil.Process(pid).cwd()
        named = None
        if program == "OrthoView":
            study = dump(self.files[1][0], "0020,000d")
            named = xpath(os.path.join(self.ortho, "XRays", study, "param.xml"), "string(//parameters/sopinstuid)")
        self.keep(program.lower())
        for pid in started:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.assertTrue(wait_for(lambda: not set(started) & set(cmdlines(p.pid)), 60), "%s did not end" % program)
        return argv[argv.index(self.stubs[program]) + 1:], folder, named

    def check_programs(self, runs):
        image = self.files[1][0]
        study, sop = dump(image, "0020,000d"), dump(image, "0008,0018")
        same = os.path.realpath
        args, folder, named = runs["OrthoView"]
        self.assertEqual((args, same(folder), named), (["XRays/" + study], same(self.ortho), sop))
        self.assertEqual(data_set(os.path.join(self.ortho, "XRays", study, sop + ".dcm")), data_set(image))

        args, folder, _ = runs["mediCAD"]
        fetched = os.path.join(self.medicad, "in", sop + ".dcm")
        self.assertEqual((args, same(folder)), (["/Delimg", "/DCM", fetched], same(os.path.join(self.medicad, "program"))))
        self.assertEqual(data_set(fetched), data_set(image))
        found = [os.path.join(d, "mediCADParam.XML") for d, _, names in os.walk(self.temp) if "mediCADParam.XML" in names]
        self.assertEqual(len(found), 1, found)
        for element, value in (("studyinstuid", study), ("sopinstuid", sop),
                               ("medicad_import_path", os.path.join(self.medicad, "in"))):
            self.assertEqual(xpath(found[0], "string(/medicad/parameters/%s)" % element), value, element)

        # QMass from the main program, on the load script of the series' own download folder.
        args, _, _ = runs["QMass: Series"]
        series = os.path.join(self.qmass, "data", dump(image, "0020,000e"))
        self.assertEqual(args, ["-script", os.path.join(series, "load.txt")])
        with open(os.path.join(series, "load.txt")) as f:
            self.assertEqual(f.read(), "[ACTION_LOAD_STUDY]\nstudy_path=%s\nseries=ALL\nautocombine=off" % series)
        for original in self.files[1]:
            self.assertEqual(data_set(os.path.join(series, dump(original, "0008,0018") + ".dcm")), data_set(original))

        args, folder, _ = runs["TallKid"]
        self.assertEqual((args, same(folder)), (["lumeq", "new"], same(self.tallkid)))
        exchange = os.path.join(self.tallkid, "lumeq.xml")
        self.assertEqual(subprocess.run(["xmllint", "--noout", exchange]).returncode, 0)
        for element, tag in (("PatientName", "0010,0010"), ("PatientId", "0010,0020"), ("PatientSex", "0010,0040"),
                             ("BirthDate", "0010,0030"), ("AccessionNumber", "0008,0050")):
            # The name as the study record shows it: its components apart by blanks.
            expected = dump(image, tag).replace("^", " ") if element == "PatientName" else dump(image, tag)
            self.assertEqual(xpath(exchange, "string(/BoneAge/Study/%s)" % element), expected, element)
        self.assertEqual(xpath(exchange, "string(/BoneAge/Study/Series/Image/Filename)"), "study.jpg")
        picture = subprocess.run(["identify", "-format", "%m", os.path.join(self.tallkid, "study.jpg")],
                                 capture_output=True, text=True)
        self.assertEqual(picture.stdout, "JPEG", picture.stderr)

        args, folder, _ = runs["VCeph"]
        self.assertEqual((args, same(folder)), (["test.txt"], same(self.vceph)))
        with open(os.path.join(self.vceph, "test.txt"), "rb") as f:
            text = f.read().decode()
        self.assertIn("[Patient ID] = %s\r\r\n" % dump(image, "0010,0020"), text)
        paths = [line[len("[Path] = "):].rstrip("\r") for line in text.split("\n") if line.startswith("[Path] = ")]
        self.assertEqual(len(paths), 1, text)
        self.assertEqual(os.path.basename(paths[0]), sop + ".dcm")
        self.assertTrue(paths[0].startswith(self.temp + "/"), paths[0])
        self.assertEqual(data_set(paths[0]), data_set(image))

    def test_document_entries_and_outside_programs_start_on_files_of_their_own(self):
        p, pane = self.opened_pane()
        known = set(cmdlines(p.pid))
        reports = [self.run_entry(p, pane, REPORTS_FROM_BOTTOM, "Torvel", known) for _ in range(2)]
        ecg = self.run_entry(p, pane, ECG_FROM_BOTTOM, "Kestrin", known)
        # "Open Waveform" with no view showing an ECG of the EKG viewer's records: the study's own
        # ECG, as its ECG entry opens it.
        waveform = self.run_entry(p, pane, OPEN_WAVEFORM_FROM_BOTTOM, "Kestrin", known)
        runs = {program: self.run_program(p, pane, program, known) for program in STARTED}
        self.close(p)
        self.check_programs(runs)
        for argv in reports:
            self.check_copy(argv, self.documents[0])
        self.assertNotEqual(os.path.dirname(reports[0][1]), os.path.dirname(reports[1][1]))
        self.check_copy(ecg, self.documents[1])
        self.check_copy(waveform, self.documents[1])
        self.assertNotIn(os.path.dirname(ecg[1]), [os.path.dirname(argv[1]) for argv in reports])


class DocumentHandoverSmallScreenTest(DocumentHandoverTest):
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: document_handover_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
