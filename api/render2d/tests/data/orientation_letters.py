"""The orientation letters of the bottom and right edges of each image named on the command line
(file:rotation:flip), from its Image Orientation read by pydicom and the closed form of the view's
turn (90 and 270 exchanged) and flip, computed with numpy. Prints "bottom right" per image."""
import sys

import numpy as np
import pydicom


def letters(v):
    text = "["
    for value, above, below in ((v[2], "H", "F"), (v[1], "P", "A"), (v[0], "L", "R")):
        text += above if value > 0.1 else below if value < -0.1 else ""
    return text + "]"


for argument in sys.argv[1:]:
    path, rotation, flip = argument.rsplit(":", 2)
    orientation = np.array([float(v) for v in pydicom.dcmread(path).ImageOrientationPatient])
    x, y = orientation[:3], orientation[3:]
    theta = {90: 270, 270: 90}.get(int(rotation), int(rotation)) * np.pi / 180
    f = -1.0 if int(flip) else 1.0
    right = f * np.cos(theta) * x + np.sin(theta) * y
    bottom = -f * np.sin(theta) * x + np.cos(theta) * y
    print(letters(bottom / np.linalg.norm(bottom)), letters(right / np.linalg.norm(right)))
