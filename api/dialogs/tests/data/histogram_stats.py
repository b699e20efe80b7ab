"""Statistics of masked voxels with numpy. Arguments: folder, then ranges "first:last".
Reads <folder>/values.raw (int16) and <folder>/mask.raw (uint8, non-zero counts) and prints
one line per range: count min max mean std (population), and first the whole: count min max
mean std."""
import sys

import numpy as np

folder = sys.argv[1]
values = np.fromfile(f"{folder}/values.raw", dtype=np.int16).astype(np.int64)
mask = np.fromfile(f"{folder}/mask.raw", dtype=np.uint8) != 0
counted = values[mask]


def line(v):
    if v.size == 0:
        return "0 - - - -"
    return f"{v.size} {v.min()} {v.max()} {v.mean():.6f} {v.std():.6f}"


print(line(counted))
for r in sys.argv[2:]:
    first, last = (int(x) for x in r.split(":"))
    print(line(counted[(counted >= first) & (counted <= last)]))
