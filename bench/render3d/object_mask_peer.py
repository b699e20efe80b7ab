#!/usr/bin/env python3
"""The peers of the object-mask benchmarks; prints the seconds of the measured step alone.
    object_mask_peer.py dilate W H D      scipy.ndimage.binary_dilation of a full object, 3x3x3
    object_mask_peer.py compress RAW W H  zlib.compress at level 1 of each W x H slice of RAW"""
import sys
import time
import zlib

import numpy as np
from scipy import ndimage

if sys.argv[1] == "dilate":
    w, h, d = map(int, sys.argv[2:5])
    full = np.ones((d, h, w), bool)
    start = time.perf_counter()
    ndimage.binary_dilation(full, np.ones((3, 3, 3), bool))
    print(time.perf_counter() - start)
else:
    raw = open(sys.argv[2], "rb").read()
    size = int(sys.argv[3]) * int(sys.argv[4])
    start = time.perf_counter()
    for k in range(len(raw) // size):
        zlib.compress(raw[k * size:(k + 1) * size], 1)
    print(time.perf_counter() - start)
