"""The medium of the spine screen test, made at test time: a lateral spine CR study of 1024 x 2048
pictures (the clinical lines' two series, the first with Pixel Spacing) and, as the list's first
study, a sagittal MR series of 12 images of 256 x 256 (numpy, written as dump2dcm writes them;
rows along the patient's back, columns down, slices 2.5 mm apart from the patient's right to
left), in one DICOMDIR from dcmmkdir that keeps that order."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import clinical_medium  # noqa: E402
import ct_medium  # noqa: E402

CR_COLUMNS, CR_ROWS = 1024, 2048
MR_COUNT = 12
SAGITTAL = "0\\1\\0\\0\\0\\-1"


def slice_x(number):
    return -13.75 + 2.5 * (number - 1)


def make_medium(root):
    """The medium folder and {"CR": [with spacing, without], "MR": [image 1, ...]}."""
    medium, cr = clinical_medium.make_medium(root, size=CR_COLUMNS, rows=CR_ROWS)
    folder = os.path.join(medium, "DICOM", "MR1")
    os.makedirs(folder)
    mr = []
    for number in range(1, MR_COUNT + 1):
        path = os.path.join(folder, "I%d" % number)
        x = slice_x(number)
        ct_medium.write_image(path, 1, number, study=2, values={
            "0020,0037": ("DS", SAGITTAL), "0020,0032": ("DS", "%g\\-64\\64" % x), "0020,1041": ("DS", "%g" % x)})
        mr.append(path)
    os.remove(os.path.join(medium, "DICOMDIR"))
    names = [os.path.relpath(path, medium) for path in mr + cr]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, {"CR": cr, "MR": mr}
