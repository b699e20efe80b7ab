"""A medium with the CT study of ct_medium, an encapsulated PDF of that study made by pdf2dcm from
a one-page PDF written here, and a key object selection titled "For Teaching" (pydicom), listed
in a DICOMDIR by dcmmkdir."""
import os
import subprocess

import pydicom
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence

import ct_medium
import key_movie_medium

TITLE = "For Teaching"
DESCRIPTION = "Two nodules"


def one_page_pdf(path):
    """A PDF of one page with a line of Helvetica, its cross-reference table at the right offsets."""
    content = b"BT /F1 18 Tf 20 100 Td (Pelidor report) Tj ET"
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
               b"/Resources << /Font << /F1 5 0 R >> >> >>",
               b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


def retitle(path):
    """The key object's title becomes "For Teaching" (DCM 113004), with a description item."""
    ds = pydicom.dcmread(path)
    ds.ConceptNameCodeSequence = Sequence([key_movie_medium.code("113004", "DCM", TITLE)])
    text = Dataset()
    text.RelationshipType = "CONTAINS"
    text.ValueType = "TEXT"
    text.ConceptNameCodeSequence = Sequence([key_movie_medium.code("113012", "DCM", "Key Object Description")])
    text.TextValue = DESCRIPTION
    ds.ContentSequence.append(text)
    ds.save_as(path, write_like_original=False)


def make_medium(root, counts=(4,)):
    """The CT study, the PDF in DICOM/PDF and the key object in DICOM/KO; returns the medium, the
    CT files, the PDF file and the key object file."""
    medium, files = ct_medium.make_medium(root, counts)
    os.remove(os.path.join(medium, "DICOMDIR"))
    pdf_folder = os.path.join(medium, "DICOM", "PDF")
    os.makedirs(pdf_folder)
    source = os.path.join(root, "report.pdf")
    one_page_pdf(source)
    document = os.path.join(pdf_folder, "P1")
    subprocess.run(["pdf2dcm", "+st", files[1][0], "+t", "Report", source, document], check=True)
    # pdf2dcm takes the patient and the study's UID from the CT file; the DICOMDIR's study record
    # asks for the rest of the study's attributes too.
    ds = pydicom.dcmread(document)
    key_movie_medium.study_of(ds)
    ds.SeriesNumber = 50
    ds.InstanceNumber = 1
    ds.save_as(document, write_like_original=False)
    ko_folder = os.path.join(medium, "DICOM", "KO")
    os.makedirs(ko_folder)
    ko = os.path.join(ko_folder, "K1")
    key_movie_medium.write_key_objects(ko, f"{ct_medium.ROOT_UID}.2.1.1", (2, 3))
    retitle(ko)
    names = [os.path.relpath(p, medium) for key in files for p in files[key]]
    names += [os.path.relpath(p, medium) for p in (document, ko)]
    subprocess.run(["dcmmkdir", "-q", "-Nxc", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files, document, ko
