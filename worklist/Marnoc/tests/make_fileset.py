#!/usr/bin/python3
"""Makes the study list's test medium: numpy pixels written as dump2dcm writes them and through
img2dcm, a presentation state from dcmpsmk, a DICOMDIR from dcmmkdir, and the damaged variants of
that DICOMDIR through dcmdump and dump2dcm.

usage: make_fileset.py FOLDER [INSTANCES]
With INSTANCES the medium holds only CT images, that many in series of 100 (benchmarks)."""

import os
import re
import shutil
import struct
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "app", "Shell", "tests", "x11")))

import dump_writer  # noqa: E402

ROOT_UID = "1.2.826.0.1.3680043.9.7001"


def run(*args, cwd=None):
    subprocess.run(args, check=True, cwd=cwd, stdout=subprocess.DEVNULL)


def write_ct(path, patient, study, series, number, seed):
    """One CT image of 32 x 32 16-bit pixels, written as dump2dcm writes it."""
    name, pid, sex, birth = patient
    sop = f"{ROOT_UID}.3.{study['n']}.{series['n']}.{number}"
    pixels = (np.random.default_rng(seed).integers(0, 4000, size=(32, 32))).astype("<u2")
    raw = path + ".raw"
    pixels.tofile(raw)
    dump = f"""(0002,0002) UI =CTImageStorage
(0002,0003) UI [{sop}]
(0002,0010) UI =LittleEndianExplicit
(0008,0005) CS [ISO_IR 100]
(0008,0008) CS [ORIGINAL\\PRIMARY\\AXIAL]
(0008,0016) UI =CTImageStorage
(0008,0018) UI [{sop}]
(0008,0020) DA [{study['date']}]
(0008,0021) DA [{study['date']}]
(0008,0030) TM [{study['time']}]
(0008,0031) TM [101500]
(0008,0050) SH [{study['access']}]
(0008,0060) CS [CT]
(0008,0090) PN [WHO^REFERS]
(0008,1030) LO [{study['desc']}]
(0008,103e) LO [{series['desc']}]
(0010,0010) PN [{name}]
(0010,0020) LO [{pid}]
(0010,0030) DA [{birth}]
(0010,0040) CS [{sex}]
(0018,0050) DS [1.5]
(0018,0060) DS [120]
(0020,000d) UI [{ROOT_UID}.1.{study['n']}]
(0020,000e) UI [{ROOT_UID}.2.{study['n']}.{series['n']}]
(0020,0010) SH [{study['id']}]
(0020,0011) IS [{series['n']}]
(0020,0013) IS [{number}]
(0020,0032) DS [0\\0\\{number * 1.5}]
(0020,0037) DS [1\\0\\0\\0\\1\\0]
(0020,0052) UI [{ROOT_UID}.4.{study['n']}]
(0020,1041) DS [{number * 1.5}]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US 32
(0028,0011) US 32
(0028,0030) DS [0.5\\0.5]
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1050) DS [400]
(0028,1051) DS [1500]
(0028,1052) DS [-1024]
(0028,1053) DS [1]
(0032,1032) PN [{study['requester']}]
(7fe0,0010) OW ={raw}
"""
    dump_writer.write(path, dump)
    os.remove(raw)


def write_bmp(path, pixels):
    """An 8-bit grey BMP (palette of 256 greys), bottom-up rows padded to 4 bytes."""
    rows, cols = pixels.shape
    stride = (cols + 3) & ~3
    body = bytearray()
    for row in pixels[::-1]:
        body += bytes(row.astype(np.uint8)) + b"\0" * (stride - cols)
    palette = b"".join(bytes((g, g, g, 0)) for g in range(256))
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, cols, rows, 1, 8, 0, len(body), 2835, 2835, 256, 0)
    with open(path, "wb") as out:
        out.write(header + info + palette + body)


def write_mr(folder, path, number, seed):
    """One MR secondary capture made by img2dcm from a BMP of numpy pixels."""
    pixels = np.random.default_rng(seed).integers(0, 255, size=(24, 24))
    bmp = os.path.join(folder, f"mr{number}.bmp")
    write_bmp(bmp, pixels)
    keys = ["PatientName=ROE^JANE", "PatientID=PAT002", "PatientSex=F", "PatientBirthDate=19800202",
            f"StudyInstanceUID={ROOT_UID}.1.2", "StudyDate=20240305", "StudyTime=083000", "StudyID=MR1",
            "AccessionNumber=ACC2", "StudyDescription=MR HEAD", f"SeriesInstanceUID={ROOT_UID}.2.2.1",
            "SeriesNumber=1", "Modality=MR", "SeriesDescription=T1", f"InstanceNumber={number}",
            f"SOPInstanceUID={ROOT_UID}.3.2.1.{number}", "RequestingPhysician=ASKS^MR"]
    args = ["img2dcm", "-q", "-i", "BMP"]
    for key in keys:
        args += ["-k", key]
    run(*args, bmp, path)
    os.remove(bmp)


def write_report(folder):
    """A verified text report of the MR study (dump2dcm): its record in the DICOMDIR carries its
    title, the time it was written and its states."""
    os.makedirs(folder)
    sop = f"{ROOT_UID}.3.2.9.1"
    dump = os.path.join(folder, "SR1.dump")
    with open(dump, "w") as out:
        out.write(f"""(0002,0002) UI =BasicTextSRStorage
(0002,0003) UI [{sop}]
(0002,0010) UI =LittleEndianExplicit
(0008,0005) CS [ISO_IR 100]
(0008,0016) UI =BasicTextSRStorage
(0008,0018) UI [{sop}]
(0008,0020) DA [20240305]
(0008,0023) DA [20240306]
(0008,0030) TM [083000]
(0008,0033) TM [141500]
(0008,0050) SH [ACC2]
(0008,0060) CS [SR]
(0008,1030) LO [MR HEAD]
(0010,0010) PN [ROE^JANE]
(0010,0020) LO [PAT002]
(0010,0030) DA [19800202]
(0010,0040) CS [F]
(0020,000d) UI [{ROOT_UID}.1.2]
(0020,000e) UI [{ROOT_UID}.2.2.9]
(0020,0010) SH [MR1]
(0020,0011) IS [9]
(0020,0013) IS [1]
(0040,a040) CS [CONTAINER]
(0040,a043) SQ (Sequence with explicit length #=1)
  (fffe,e000) na (Item with explicit length #=3)
    (0008,0100) SH [11528-7]
    (0008,0102) SH [LN]
    (0008,0104) LO [Radiology Report]
  (fffe,e00d) na (ItemDelimitationItem for re-encoding)
(fffe,e0dd) na (SequenceDelimitationItem for re-encod.)
(0040,a050) CS [SEPARATE]
(0040,a073) SQ (Sequence with explicit length #=1)
  (fffe,e000) na (Item with explicit length #=3)
    (0040,a027) LO [READING ROOM]
    (0040,a030) DT [20240306150000]
    (0040,a075) PN [READS^MR]
  (fffe,e00d) na (ItemDelimitationItem for re-encoding)
(fffe,e0dd) na (SequenceDelimitationItem for re-encod.)
(0040,a491) CS [COMPLETE]
(0040,a493) CS [VERIFIED]
""")
    run("dump2dcm", "-q", dump, os.path.join(folder, "SR1"))
    os.remove(dump)


def make_medium(root):
    ct = {"n": 1, "date": "20240301", "time": "101010", "access": "ACC1", "desc": "CT CHEST", "id": "CT1",
          "requester": "ASKS^CT"}
    patient = ("DOE^JOHN", "pat001", "M", "19700101")
    for series in (1, 2):
        folder = os.path.join(root, "DICOM", "P1", f"S{series}")
        os.makedirs(folder)
        for number in (1, 2, 3):
            write_ct(os.path.join(folder, f"I{number}"), patient, ct, {"n": series, "desc": f"AXIAL {series}"},
                     number, series * 10 + number)
    pr = os.path.join(root, "DICOM", "P1", "S3")
    os.makedirs(pr)
    run("dcmpsmk", "-q", os.path.join(root, "DICOM", "P1", "S1", "I1"), os.path.join(pr, "PR1"))
    mr = os.path.join(root, "DICOM", "P2", "S1")
    os.makedirs(mr)
    for number in (1, 2):
        write_mr(root, os.path.join(mr, f"I{number}"), number, 100 + number)
    run("dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM", cwd=root)


def make_bench_medium(root, instances):
    patient = ("BENCH^PATIENT", "BENCH1", "O", "19900101")
    study = {"n": 9, "date": "20240401", "time": "120000", "access": "ACC9", "desc": "BENCH", "id": "B1",
             "requester": "ASKS^BENCH"}
    for index in range(instances):
        series, number = index // 100 + 1, index % 100 + 1
        folder = os.path.join(root, "DICOM", f"S{series}")
        os.makedirs(folder, exist_ok=True)
        write_ct(os.path.join(folder, f"I{number}"), patient, study, {"n": series, "desc": f"S{series}"}, number,
                 index)
    run("dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM", cwd=root)


def variant(root, name, edit):
    """A copy of the medium whose DICOMDIR went through dcmdump, an edit and dump2dcm. Edits
    keep every value's length, so the records' offsets stay right."""
    target = os.path.join(os.path.dirname(root), name)
    shutil.copytree(root, target, symlinks=True)
    listing = subprocess.run(["dcmdump", "-q", "+L", "-M", "+E", os.path.join(root, "DICOMDIR")], check=True,
                             capture_output=True, text=True).stdout
    lines = []
    for line in listing.splitlines():
        line = line.split("#")[0].rstrip()
        if line.startswith("# ") or not line:
            continue
        lines.append(line)
    text = edit("\n".join(lines) + "\n")
    dump = os.path.join(target, "DICOMDIR.dump")
    with open(dump, "w") as out:
        out.write(text)
    os.remove(os.path.join(target, "DICOMDIR"))
    run("dump2dcm", "-q", "+E", dump, os.path.join(target, "DICOMDIR"))
    os.remove(dump)
    return target


def make_variants(root):
    base = os.path.dirname(root)
    # A file outside the medium that the damaged ids would name.
    image = os.path.join(root, "DICOM", "P1", "S1", "I1")
    os.makedirs(os.path.join(base, "OUT"))
    shutil.copy(image, os.path.join(base, "OUT", "IMAGE01"))
    os.makedirs(os.path.join(base, "outside", "P1", "S1"))
    shutil.copy(image, os.path.join(base, "outside", "P1", "S1", "I1"))
    # The first CT file id climbs out of the medium; the second starts with an absolute part;
    # the third goes through a link that leads outside. Each keeps the length of the id it
    # replaces.
    def climb(text):
        text = text.replace("[DICOM\\P1\\S1\\I1]", "[..\\OUT\\IMAGE01]", 1)
        text = text.replace("[DICOM\\P1\\S1\\I2]", "[/tmp1\\P1\\S1\\I2]", 1)
        return text.replace("[DICOM\\P1\\S1\\I3]", "[LINKS\\P1\\S1\\I1]", 1)
    damaged = variant(root, "escape", climb)
    os.symlink(os.path.join(base, "outside"), os.path.join(damaged, "LINKS"))
    # Two patient records with one patient ID.
    variant(root, "twins", lambda text: text.replace("[PAT002]", "[pat001]"))
    # A referenced file that is missing.
    missing = variant(root, "missing", lambda text: text)
    os.remove(os.path.join(missing, "DICOM", "P1", "S2", "I2"))
    # In one folder of plain files, one file is a link that leads outside and one a link that
    # stays inside.
    linked = variant(root, "linked", lambda text: text)
    folder = os.path.join(linked, "DICOM", "P1", "S2")
    os.remove(os.path.join(folder, "I2"))
    os.symlink(os.path.join(base, "OUT", "IMAGE01"), os.path.join(folder, "I2"))
    os.remove(os.path.join(folder, "I3"))
    os.symlink(os.path.join("..", "S1", "I3"), os.path.join(folder, "I3"))
    # A link whose target is gone: a file that is not there, as a missing one.
    os.remove(os.path.join(linked, "DICOM", "P1", "S1", "I2"))
    os.symlink(os.path.join(base, "gone"), os.path.join(linked, "DICOM", "P1", "S1", "I2"))
    # Records whose links are damaged, offsets kept to their four bytes: a study's next record is
    # the first patient again (a cycle), and a patient's lower level lies past the file's end.
    def cycle(text):
        root = re.search(r"\(0004,1200\) up (\d+)", text).group(1)
        return text.replace("(0004,1400) up 0", "(0004,1400) up " + root, 1)
    variant(root, "cycle", cycle)
    variant(root, "nowhere", lambda text: re.sub(r"\(0004,1420\) up \d+", "(0004,1420) up 16777200", text, count=1))
    # A DICOMDIR cut in half, and a folder without one.
    cut = os.path.join(base, "truncated")
    shutil.copytree(root, cut)
    with open(os.path.join(cut, "DICOMDIR"), "r+b") as dicomdir:
        dicomdir.truncate(os.path.getsize(os.path.join(cut, "DICOMDIR")) // 2)
    os.makedirs(os.path.join(base, "empty"))
    # The medium with a report beside the MR study's images.
    reports = os.path.join(base, "reports")
    shutil.copytree(root, reports)
    write_report(os.path.join(reports, "DICOM", "P2", "S9"))
    os.remove(os.path.join(reports, "DICOMDIR"))
    run("dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM", cwd=reports)


def main():
    folder = sys.argv[1]
    shutil.rmtree(folder, ignore_errors=True)
    root = os.path.join(folder, "medium")
    os.makedirs(root)
    if len(sys.argv) > 2:
        make_bench_medium(root, int(sys.argv[2]))
        return
    make_medium(root)
    make_variants(root)


if __name__ == "__main__":
    main()
