"""A Comprehensive SR made with pydicom, whose items a report viewer tends to lose: texts of
8,000, 16,000 and 60,000 characters, a number with its unit and one without a value, a code, a
person name, a date and an image reference with frames; and what dsr2html shows of each item.

usage: sr_items.py make REPORT     writes the report
       sr_items.py texts REPORT    prints, one a line and in order, each item's concept and the
                                   texts dsr2html gives for its value ("empty" where it has none)"""
import html
import re
import subprocess
import sys

import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, generate_uid


def code(value, scheme, meaning):
    d = Dataset()
    d.CodeValue, d.CodingSchemeDesignator, d.CodeMeaning = value, scheme, meaning
    return d


def item(kind, concept, **values):
    d = Dataset()
    d.RelationshipType, d.ValueType = "CONTAINS", kind
    d.ConceptNameCodeSequence = Sequence([code(*concept)])
    for key, value in values.items():
        setattr(d, key, value)
    return d


def make(path):
    items = [item("TEXT", ("T%d" % n, "99PEL", "Finding of %d" % n), TextValue=("w%06d " % n) * (n // 8))
             for n in (8000, 16000, 60000)]
    measured = Dataset()
    measured.NumericValue = "12.5"
    measured.MeasurementUnitsCodeSequence = Sequence([code("mm", "UCUM", "millimeter")])
    items.append(item("NUM", ("G-A185", "SRT", "Diameter"), MeasuredValueSequence=Sequence([measured])))
    items.append(item("NUM", ("G-A186", "SRT", "Unmeasured area"), MeasuredValueSequence=Sequence([])))
    items.append(item("CODE", ("F-01", "SRT", "Impression"),
                      ConceptCodeSequence=Sequence([code("D3-10030", "SRT", "Myocardial infarction")])))
    items.append(item("PNAME", ("121008", "DCM", "Person Observer Name"), PersonName="Smith^John^A^Dr^MD"))
    items.append(item("DATE", ("111060", "DCM", "Procedure Date"), Date="20240315"))
    reference = Dataset()
    reference.ReferencedSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    reference.ReferencedSOPInstanceUID = "1.2.826.0.1.3680043.9.7458.77.1"
    reference.ReferencedFrameNumber = [1, 3]
    items.append(item("IMAGE", ("121200", "DCM", "Illustration"), ReferencedSOPSequence=Sequence([reference])))
    ds = Dataset()
    ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.88.33"
    ds.SOPInstanceUID, ds.StudyInstanceUID, ds.SeriesInstanceUID = generate_uid(), generate_uid(), generate_uid()
    ds.Modality, ds.PatientName, ds.PatientID = "SR", "Doe^Jane", "P1"
    ds.StudyDate, ds.ContentDate, ds.ContentTime = "20240315", "20240315", "101010"
    ds.ValueType, ds.ContinuityOfContent = "CONTAINER", "SEPARATE"
    ds.ConceptNameCodeSequence = Sequence([code("11528-7", "LN", "Radiology Report")])
    ds.CompletionFlag, ds.VerificationFlag = "COMPLETE", "UNVERIFIED"
    ds.ContentSequence = Sequence(items)
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID, ds.file_meta.MediaStorageSOPInstanceUID = ds.SOPClassUID, ds.SOPInstanceUID
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.is_little_endian, ds.is_implicit_VR = True, False
    pydicom.dcmwrite(path, ds, write_like_original=False)


def plain(fragment):
    return " ".join(html.unescape(re.sub(r"<[^>]+>", " ", fragment)).split())


def texts(path):
    page = subprocess.run(["dsr2html", path], capture_output=True, text=True, check=True).stdout
    # The content tree: after the document's title, before the closing rule.
    body = page.split("</h1>", 1)[1].split("<hr>")[0]
    for part in body.split("<b>")[1:]:
        concept, _, rest = part.partition("</b>")
        if not concept.rstrip().endswith(":"):
            continue
        value = rest.split("</div>")[0]
        print(plain(concept).rstrip(":"))
        link = re.search(r'href="[^"]*\?image=([^"+]+)\+([^"&]+)(?:&amp;frames=([^"]+))?"', value)
        print(plain(value))
        if link:
            print(link.group(1))
            print(link.group(2))
            for frame in (link.group(3) or "").split("+"):
                print(frame)


if __name__ == "__main__":
    (make if sys.argv[1] == "make" else texts)(sys.argv[2])
