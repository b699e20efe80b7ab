"""The pane menu's "Study Reports" on screen: the CT study (a series of 11) opened from the study
list in a 2 X 2 layout, its last page (images 9 to 11) selected with the menu's "Select" entry,
then "Study Reports": the study list's send dialog lists the three images' files; Send to an
Orthanc on loopback, whose REST answer (curl) holds exactly their SOP Instance UIDs. Skips
without Orthanc. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import json
import os
import shutil
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screen  # noqa: E402
from pelidor_menu_screen_test import MenuScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

ORTHANC = "/usr/sbin/Orthanc"
# Counted from the menu's bottom: "Study Reports" is the 2nd entry, the "Select" popup the 22nd
# ("Open Waveform" among those below it, with the EKG viewer beside the program; its first entry
# selects the page's images).
REPORTS_FROM_BOTTOM = 2
SELECT_FROM_BOTTOM = 22


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def sop_uid(path):
    out = subprocess.run(["dcmdump", "-q", "+P", "0008,0018", path], capture_output=True, text=True).stdout
    return out.split("[", 1)[1].split("]", 1)[0]


class StudyReportsSendTest(MenuScreenCase):
    COUNTS = (11,)

    def setUp(self):
        super().setUp()
        if not os.path.exists(ORTHANC) or not shutil.which("curl") or not shutil.which("storescu"):
            self.skipTest("Orthanc, curl or storescu missing")
        with open(os.path.join(os.path.dirname(screen.PROGRAM), "merge.ini")) as f:
            services = f.read()
        with open(os.path.join(self.home.root, "config/pelidor/merge.ini"), "a") as f:
            f.write("\n" + services[services.index("[Service List"):])
        self.http, self.dicom = free_port(), free_port()
        store = os.path.join(self.home.root, "orthanc")
        os.makedirs(store)
        config = os.path.join(store, "orthanc.json")
        with open(config, "w") as f:
            json.dump({"Name": "ReportsSend", "StorageDirectory": store, "IndexDirectory": store,
                       "HttpPort": self.http, "DicomPort": self.dicom, "RemoteAccessAllowed": False,
                       "AuthenticationEnabled": False, "DicomAet": "ORTHANC", "DicomCheckCalledAet": False}, f)
        self.orthanc = subprocess.Popen([ORTHANC, config], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_for(lambda: self.rest("/system") is not None, 60), "Orthanc did not start")

    def tearDown(self):
        self.orthanc.terminate()
        self.orthanc.wait()
        super().tearDown()

    def rest(self, path):
        out = subprocess.run(["curl", "-sf", "http://127.0.0.1:%d%s" % (self.http, path)], capture_output=True, text=True)
        return json.loads(out.stdout) if out.returncode == 0 else None

    def stored_uids(self):
        uids = set()
        for instance in self.rest("/instances") or []:
            tags = self.rest("/instances/%s/simplified-tags" % instance) or {}
            uids.add(tags.get("SOPInstanceUID"))
        return uids

    def menu_entry(self, pane, from_bottom, *then):
        x, y = pane[0] + pane[2] // 4, pane[1] + pane[3] // 4
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.key(*(["Up"] * from_bottom), *then)

    def type_field(self, text):
        self.key("ctrl+a")
        self.display.tool("xdotool", "type", "--delay", "20", text)

    def test_selected_images_go_to_the_send_dialog_and_the_archive(self):
        p, pane = self.opened_pane()
        self.choose_layout(pane, 2)
        # The keys page the layout they find: they wait for the 2 X 2 cells, its second cell
        # showing the second image.
        second = screen.fitted(screen.cells(pane, 2, 2)[1])
        self.assertTrue(wait_for(lambda: self.mismatch(self.screen_frame(), second, 1, 2) <= screen.TOLERANCE, 60),
                        "the 2 X 2 layout does not show image 2 in its second cell")
        # The last page of the 2 X 2 layout: images 9 to 11.
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 4), str(pane[1] + pane[3] // 4), "click", "1")
        self.key("Next", "Next")
        last = screen.fitted(screen.cells(pane, 2, 2)[0])
        self.assertTrue(wait_for(lambda: self.mismatch(self.screen_frame(), last, 1, 9) <= screen.TOLERANCE, 60),
                        "the last page does not show image 9")
        self.keep("last-page")
        self.menu_entry(pane, SELECT_FROM_BOTTOM, "Right", "Return")
        self.keep("selected")
        self.menu_entry(pane, REPORTS_FROM_BOTTOM, "Return")
        dialog = wait_for(lambda: self.display.windows("^Send$", p.pid, visible_only=True), 60)
        self.keep("send-dialog")
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.type_field("ORTHANC")
        self.key("Tab")
        self.type_field("127.0.0.1")
        self.key("Tab")
        self.type_field(str(self.dicom))
        self.key("Return")
        expected = {sop_uid(path) for path in self.files[1][8:11]}
        arrived = wait_for(lambda: self.stored_uids() == expected and expected, 60)
        self.keep("sent")
        stored = self.stored_uids()
        # The box of the send answered and the dialog closed before the program is.
        self.assertTrue(wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60))
        self.display.answer("^Information$", p.pid)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Send$", p.pid, visible_only=True), 60))
        self.close(p)
        self.assertTrue(arrived, "the archive holds %s, not %s" % (stored, expected))


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: study_reports_send_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
