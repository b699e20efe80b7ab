"""Prints the order of a data unit's rows for each sort type, derived from the files with the
keys of each type.

Arguments: the files. Output lines: "<sort type> <sop instance uid> ...".
"""
import struct
import sys

import numpy as np
import pydicom


def record(path):
    ds = pydicom.dcmread(path)
    orientation = np.array([float(v) for v in ds.ImageOrientationPatient])
    normal = np.cross(orientation[:3], orientation[3:])
    a = np.abs(normal)
    axis = 1 if a[1] >= a[0] else 0
    if a[2] >= a[axis]:
        axis = 2
    position = [float(v) for v in ds.ImagePositionPatient]
    echo = struct.unpack("f", struct.pack("f", float(ds.EchoTime)))[0]
    return {
        "uid": str(ds.SOPInstanceUID),
        "no": int(ds.InstanceNumber),
        "axis": axis,
        "location": float(ds.SliceLocation),
        "component": position[axis],
        "time": str(ds.ContentDate) + str(ds.ContentTime),
        "echo": echo,
        "study": str(ds.StudyInstanceUID),
        "series_no": int(ds.SeriesNumber),
        "series": str(ds.SeriesInstanceUID),
    }


def main():
    rows = [record(p) for p in sys.argv[1:]]
    keys = {
        1: lambda r: r["no"],
        2: lambda r: -r["no"],
        3: lambda r: (r["axis"], r["location"], r["component"], r["no"]),
        4: lambda r: (-r["axis"], -r["location"], -r["component"], -r["no"]),
        5: lambda r: (r["time"], r["no"]),
        7: lambda r: (r["echo"], r["no"]),
        8: lambda r: (-r["echo"], r["no"]),
        9: lambda r: (r["study"], r["series_no"], r["series"], r["no"]),
        13: lambda r: (0 if r["no"] % 2 == 1 else 1, r["no"]),
        14: lambda r: (0 if r["no"] % 2 == 0 else 1, r["no"]),
    }
    for kind, key in keys.items():
        print(kind, " ".join(r["uid"] for r in sorted(rows, key=key)))
    # Image time descending, equal times by image number ascending.
    by_time = sorted(rows, key=lambda r: r["no"])
    by_time = sorted(by_time, key=lambda r: r["time"], reverse=True)
    print(6, " ".join(r["uid"] for r in by_time))


main()
