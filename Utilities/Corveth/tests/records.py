#!/usr/bin/python3
"""The EKG viewer's records made at test time and the reports made of them checked.

  records.py make FOLDER             MFER files (through the project's independent MFER codec)
                                     with their .expect readings, a 10-second sinus record, observation documents (lxml)
                                     and file-info documents
  records.py check REPORT CASE       the report file against what the case's document holds:
                                     xmllint --noout, then xmllint --xpath of its fields
  records.py bench FOLDER            the 10-second sinus record and its document (record.mwf, record.xml)
  records.py timestamps              lines "text|Y M D h m s" or "text|-" by Python's datetime
Prints "ok" or what differs."""
import datetime
import struct
import subprocess
import sys
from pathlib import Path

import numpy as np
from dateutil.relativedelta import relativedelta
from lxml import etree

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "clinical/mfer/tests/data"))
import mfer_oracle  # noqa: E402

PATIENT = "recordTarget/patientRole/patientPatient"

# What each observation document holds; None leaves the element out.
CASES = {
    "full": dict(id="P-1001", names=[("IDE", "Kim", "Hyun"), ("abc", "Doe", "John")], birth="19650312093000",
                 age=None, gender=("F", None), performed="20260314101530", study="S-77",
                 technician="Tech", indication="Chest pain", department="Cardiology",
                 vendor="Acme Devices", model="EK-12",
                 measures=[("8867-4", "72"), ("8625-6", "160"), ("8633-0", "96"), ("8634-8", "380"),
                           ("8636-3", "410"), ("8626-4", "45"), ("8632-2", "60"), ("8638-9", "30"),
                           ("9995-2", "1.2"), ("10040-4", "0.8"), ("21", "2.0"), ("8867-4", "75"),
                           ("8867-4 ", "99"), ("1234-5", "7")],
                 groups=[["Sinus rhythm", "", "Normal axis"], ["Normal ECG"]]),
    "short": dict(id="P-1002", names=[("L", "Lee", "Ann")], birth="19800101", age=("45", "a"),
                  gender=("X", "male"), performed=None, study="", technician=None, indication=None,
                  department=None, vendor=None, model=None, measures=[], groups=[]),
    "zone": dict(id="P-1003", names=[], birth="20250601", age=None, gender=("U", None),
                 performed="20260314101530.1234+0900", study="S-9", technician=None, indication=None,
                 department=None, vendor="Acme", model=None, measures=[], groups=[["", ""]]),
    # Born on either side of the recording's day of the year: 66 before it, 65 after it.
    "bornbefore": dict(id="P-1004", names=[], birth="19600201", age=None, gender=None, performed="20260314101530",
                       study="", technician=None, indication=None, department=None, vendor=None, model=None,
                       measures=[], groups=[]),
    "bornafter": dict(id="P-1005", names=[], birth="19600601", age=None, gender=None, performed="20260314101530",
                      study="", technician=None, indication=None, department=None, vendor=None, model=None,
                      measures=[], groups=[]),
    "noid": dict(id="", names=[], birth=None, age=None, gender=None, performed=None, study="",
                 technician=None, indication=None, department=None, vendor=None, model=None, measures=[],
                 groups=[]),
}


def sub(parent, path, **attrs):
    node = parent
    for step in path.split("/"):
        found = node.find(step)
        node = found if found is not None else etree.SubElement(node, step)
    for k, v in attrs.items():
        node.set(k, v)
    return node


def observation(case):
    c = CASES[case]
    root = etree.Element("ECGObservation")
    patient = sub(root, PATIENT)
    pid = etree.SubElement(patient, "id", root="1.2.3")
    if c["id"]:
        pid.set("extension", c["id"])
    for use, family, given in c["names"]:
        name = etree.SubElement(patient, "name", use=use)
        etree.SubElement(name, "given").text = given
        etree.SubElement(name, "family").text = family
    if c["birth"]:
        etree.SubElement(patient, "birthTime", value=c["birth"])
    if c["gender"]:
        g = etree.SubElement(patient, "administrativeGenderCode", code=c["gender"][0])
        if c["gender"][1]:
            g.set("displayName", c["gender"][1])
    if c["age"]:
        sub(root, "pertinentInformation1/pertinentPatientInformation/pertinentInformation/"
            "pertinentAgeAtObservation/value", value=c["age"][0], unit=c["age"][1])
    sub(root, "pertinentInformation4/pertinentObservationRequest/id", extension=c["study"])
    if c["performed"]:
        sub(root, "performer/time", value=c["performed"])
    if c["technician"]:
        sub(root, "performer/technician/assignedPerson/name/family").text = c["technician"]
    if c["indication"]:
        sub(root, "performer/indication").text = c["indication"]
    if c["department"]:
        sub(root, "location1/laboratory/location/name").text = c["department"]
    if c["vendor"]:
        sub(root, "author1/manufacturedProduct/manufacturedDevice/name").text = c["vendor"]
    if c["model"]:
        sub(root, "author1/manufacturedProduct/manufacturedDevice/manufacturerModelName").text = c["model"]
    report = sub(root, "component2/interpretationReport")
    for code, value in c["measures"]:
        m = etree.SubElement(etree.SubElement(report, "component1"), "measuredValue")
        etree.SubElement(m, "code", code=code)
        etree.SubElement(m, "value", value=value, unit="ms")
    if c["groups"]:
        reason = etree.SubElement(report, "reasonOf")
        for statements in c["groups"]:
            group = etree.SubElement(reason, "justifiedDecisionGroup")
            for text in statements:
                etree.SubElement(etree.SubElement(etree.SubElement(group, "component"), "interpretationResult"),
                                 "text").text = text
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", pretty_print=True)


def mfer_without_rate(path, channels, samples, codes):
    """A frame whose items leave the sampling interval out and give a resolution of 0; codes None
    names no lead of any channel."""
    rng = np.random.default_rng(5)
    data = mfer_oracle.encode_item(mfer_oracle.BLE, bytes([1]))
    data += mfer_oracle.encode_item(mfer_oracle.BLK, mfer_oracle.num(samples, 4, 1))
    data += mfer_oracle.encode_item(mfer_oracle.CHN, mfer_oracle.num(channels, 4, 1))
    data += mfer_oracle.encode_item(mfer_oracle.SEQ, mfer_oracle.num(1, 4, 1))
    data += mfer_oracle.encode_item(mfer_oracle.SEN, mfer_oracle.scaled(0, -6, 0, 1))
    for j in range(channels):
        # Without codes each channel's attribute holds a filter text alone: no lead named.
        attribute = mfer_oracle.lead_code(codes[j], 1) if codes else mfer_oracle.encode_item(mfer_oracle.FLT, b"HPF")
        data += mfer_oracle.encode_item(mfer_oracle.ATT, attribute, j)
    leads = [rng.integers(-2000, 2000, samples, dtype=np.int16) for _ in range(channels)]
    data += mfer_oracle.encode_item(mfer_oracle.WAV, mfer_oracle.samples_bytes(leads, 1, 1, samples))
    Path(path).write_bytes(data)
    lines = ["frames 1", f"waves 0 {channels}"]
    for slot, lead in enumerate(leads):
        raw = f"{path}.f0s{slot}.raw"
        lead.astype("<i2").tofile(raw)
        lines.append(f"lead 0 {slot} {codes[slot] if codes else -1} {samples} {raw}")
    Path(path + ".expect").write_text("\n".join(lines) + "\n")


def sinus(path):
    """A 12-lead 10-second record at 500 Hz and 5 uV a step: one P-QRS-T beat every 0.8 s,
    a millivolt or so high, each lead a scaled copy."""
    t = (np.arange(5000) / 500.0) % 0.8

    def wave(centre, width, height):
        return height * np.exp(-((t - centre) / width) ** 2)

    beat = wave(0.2, 0.025, 30) + wave(0.33, 0.008, -25) + wave(0.36, 0.01, 220) + wave(0.39, 0.01, -40) \
        + wave(0.6, 0.05, 50)
    gains = [1.0, 1.3, 0.4, -0.9, 0.5, 0.8, -0.6, 0.3, 0.9, 1.4, 1.2, 0.9]
    leads = [(beat * g).astype(np.int16) for g in gains]
    data = mfer_oracle.encode_item(mfer_oracle.BLE, bytes([1]))
    data += mfer_oracle.encode_item(mfer_oracle.BLK, mfer_oracle.num(5000, 4, 1))
    data += mfer_oracle.encode_item(mfer_oracle.CHN, mfer_oracle.num(12, 4, 1))
    data += mfer_oracle.encode_item(mfer_oracle.SEQ, mfer_oracle.num(1, 4, 1))
    data += mfer_oracle.encode_item(mfer_oracle.IVL, mfer_oracle.scaled(1, -3, 2, 1))
    data += mfer_oracle.encode_item(mfer_oracle.SEN, mfer_oracle.scaled(0, -6, 5, 1))
    for j, code in enumerate([1, 2, 61, 62, 63, 64, 3, 4, 5, 6, 7, 8]):
        data += mfer_oracle.encode_item(mfer_oracle.ATT, mfer_oracle.lead_code(code, 1), j)
    data += mfer_oracle.encode_item(mfer_oracle.WAV, mfer_oracle.samples_bytes(leads, 1, 1, 5000))
    Path(path).write_bytes(data)


def declaring(path, channels, block=100, sequences=1):
    """Twelve described leads of 100 samples under a channel count (block length, sequence
    count) that says otherwise."""
    leads = [np.full(100, j, dtype=np.int16) for j in range(12)]
    data = mfer_oracle.encode_item(mfer_oracle.BLE, bytes([1]))
    data += mfer_oracle.encode_item(mfer_oracle.BLK, mfer_oracle.num(block, 4, 1))
    data += mfer_oracle.encode_item(mfer_oracle.CHN, mfer_oracle.num(channels, 4, 1))
    data += mfer_oracle.encode_item(mfer_oracle.SEQ, mfer_oracle.num(sequences, 4, 1))
    for j, code in enumerate([1, 2, 61, 62, 63, 64, 3, 4, 5, 6, 7, 8]):
        data += mfer_oracle.encode_item(mfer_oracle.ATT, mfer_oracle.lead_code(code, 1), j)
    data += mfer_oracle.encode_item(mfer_oracle.WAV, mfer_oracle.samples_bytes(leads, 1, 1, 100))
    Path(path).write_bytes(data)


def make(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    mfer_oracle.make("le12", str(folder / "twelve.mwf"))
    mfer_oracle.make("le8", str(folder / "eight.MWF"))
    sinus(str(folder / "sinus.mwf"))
    mfer_without_rate(str(folder / "waves30.mwf"), 30, 200, None)
    mfer_without_rate(str(folder / "norate.mwf"), 12, 300, [1, 2, 61, 62, 63, 64, 3, 4, 5, 6, 7, 8])
    data = (folder / "twelve.mwf").read_bytes()
    (folder / "truncated.mwf").write_bytes(data[: len(data) // 3])
    for case in CASES:
        (folder / f"{case}.xml").write_bytes(observation(case))
    (folder / "notxml.xml").write_text("<ECGObservation><recordTarget>")
    (folder / "empty.mwf").write_bytes(b"")
    declaring(str(folder / "channels255.mwf"), 255)
    declaring(str(folder / "channelsmax.mwf"), 2 ** 31 - 1)
    declaring(str(folder / "blocknegative.mwf"), 12, block=-100)
    declaring(str(folder / "sequencesnegative.mwf"), 12, sequences=-1)
    # A user's file of the name the conversion once wrote beside the MFER file.
    (folder / "twelve_Vyx.xml").write_text("<kept>the user's own file</kept>\n")
    print("ok")


def bench(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    # A heart's trace, as a report shows one: full-scale noise would paint every page black and
    # measure the stroking of millions of pixels instead of the report.
    sinus(str(folder / "record.mwf"))
    (folder / "record.xml").write_bytes(observation("full"))
    print("ok")


def xpath(report, path):
    found = subprocess.run(["xmllint", "--xpath", f"string({path})", report], capture_output=True, text=True)
    return found.stdout.strip()


def expected_fields(case):
    c = CASES[case]
    born = (f"{c['birth'][:4]}-{c['birth'][4:6]}-{c['birth'][6:8]}" if c["birth"] else "")
    fields = {"//PatientInfo/ID": c["id"], "//PatientInfo/BackupID": c["id"], "//PatientInfo/BirthDate": born}
    abc = [n for n in c["names"] if n[0].upper() == "ABC"]
    fields["//PatientInfo/Name/Family"] = abc[0][1] if abc else ""
    fields["//PatientInfo/Name/Given"] = abc[0][2] if abc else ""
    if c["age"]:
        fields["//PatientInfo/Age"], fields["//PatientInfo/Age/@Unit"] = c["age"]
    elif born:
        # The age at the recording, as dateutil counts it; today's without a recording time.
        at = datetime.date(*map(int, (c["performed"][:4], c["performed"][4:6], c["performed"][6:8]))) \
            if c["performed"] else datetime.date.today()
        age = relativedelta(at, datetime.date.fromisoformat(born))
        value, unit = ((age.years, "years") if age.years else (age.months, "months") if age.months else
                       ((at - datetime.date.fromisoformat(born)).days, "days"))
        fields["//PatientInfo/Age"], fields["//PatientInfo/Age/@Unit"] = str(value), unit
    gender, display = c["gender"] or ("", None)
    fields["//PatientInfo/Gender"] = display or gender
    fields["//PatientInfo/Gender/@code"] = {"F": "F", "X": "M", "U": "U", "": "U"}[gender]
    fields["//StudyInfo/ID"] = c["study"]
    performed = (c["performed"] or "")[:14]
    fields["//StudyInfo/Date"] = (f"{performed[:4]}-{performed[4:6]}-{performed[6:8]}" if performed else "")
    fields["//StudyInfo/Time"] = (f"{performed[8:10]}:{performed[10:12]}:{performed[12:14]}" if performed else "")
    fields["//StudyInfo/Department"] = c["department"] or ""
    fields["//StudyInfo/AuthorName/Full"] = c["technician"] or ""
    fields["//StudyInfo/Comment"] = c["indication"] or ""
    fields["//StudyInfo/DeviceInfo/Vendor"] = c["vendor"] or ""
    fields["//StudyInfo/DeviceInfo/Model"] = c["model"] or ""
    fields["//OrderInfo/ID"] = ""
    names = {"8867-4": "HeartRate", "8625-6": "PRInterval", "8633-0": "QRSDuration", "8634-8": "QTInterval",
             "8636-3": "QTCorrected", "8626-4": "PAxis", "8632-2": "RAxis", "8638-9": "TAxis", "9995-2": "RV5",
             "10040-4": "SV1", "21": "RS"}
    measured = {}
    for code, value in c["measures"]:
        if code in names:
            measured[names[code]] = value
    for name in names.values():
        fields[f"//Examination/{name}"] = measured.get(name, "")
    statements = [s for group in c["groups"] for s in group if s]
    fields["count(//Examination//Diagnosis)"] = str(len(statements))
    for i, s in enumerate(statements, 1):
        fields[f"(//Examination//Diagnosis)[{i}]/Statement"] = s
        fields[f"(//Examination//Diagnosis)[{i}]/Comment"] = ""
    return fields


def check(report, case):
    lint = subprocess.run(["xmllint", "--noout", report], capture_output=True, text=True)
    if lint.returncode != 0:
        return [f"xmllint: {lint.stderr.strip()}"]
    problems = []
    for path, want in expected_fields(case).items():
        got = xpath(report, path)
        if got != want:
            problems.append(f"{path}: {got!r}, expected {want!r}")
    return problems


TIMESTAMPS = ["19650312093000", "20240229", "20230229", "20260230", "202603141015", "20260314101530.1234",
              "20260314101530+0900", "20260314101530.5-0500", "2026031410153", "20261314", "19991231235959",
              "2026031424", "abcdefgh", "20260314.5", "20260314+0100", ""]


def timestamps():
    for text in TIMESTAMPS:
        core = text.split("+")[0].split("-")[0] if len(text) > 8 else text
        core = core.split(".")[0]
        formats = {8: "%Y%m%d", 10: "%Y%m%d%H", 12: "%Y%m%d%H%M", 14: "%Y%m%d%H%M%S"}
        try:
            if not core.isdigit() or len(core) not in formats or ("." in text and len(core) != 14):
                raise ValueError
            when = datetime.datetime.strptime(core, formats[len(core)])
            print(f"{text}|{when.year} {when.month} {when.day} {when.hour} {when.minute} {when.second}")
        except ValueError:
            print(f"{text}|-")


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "check":
        problems = check(sys.argv[2], sys.argv[3])
        print("ok" if not problems else "\n".join(problems))
    elif sys.argv[1] == "bench":
        bench(sys.argv[2])
    elif sys.argv[1] == "timestamps":
        timestamps()


if __name__ == "__main__":
    main()
