#!/usr/bin/python3
"""numpy's view of the transfer-function graph's pictures.

histogram SAMPLES H W LOW HIGH: the column heights of the histogram picture of int16 samples
  (bincount from the samples' minimum, the two lowest densities taking the third's count,
  trunc(ln(H n)) scaled to the highest value), one per column.
strip TABLE MIN MAX LOW HIGH W: the blue, green, red and fourth bytes of each strip column from
  a float32 table of four values per density (first value, blue, green, red)."""
import sys

import numpy as np


def histogram(path, h, w, low, high):
    samples = np.fromfile(path, dtype=np.int16).astype(np.int64)
    offset = int(samples.min())
    counts = np.bincount(samples - offset).astype(np.float64)
    if counts.size >= 3:
        counts[0] = counts[1] = counts[2]
    with np.errstate(divide="ignore"):
        values = np.where(counts > 0, np.trunc(np.log(h * counts)), 0.0)
    top = values.max(initial=0.0)
    scale = (high - low) / w
    index = np.trunc(np.arange(w) * scale).astype(np.int64) - offset + low
    inside = (index >= 0) & (index < counts.size)
    bars = np.zeros(w, dtype=np.int64)
    if top > 0:
        bars[inside] = np.minimum(h, np.trunc(values[index[inside]] / top * h)).astype(np.int64)
    print(" ".join(str(b) for b in bars))


def strip(path, minimum, maximum, low, high, w):
    table = np.fromfile(path, dtype=np.float32).reshape(-1, 4).astype(np.float64)
    scale = (high - low) / w
    d = np.trunc(np.arange(w) * scale).astype(np.int64) + low
    inside = (d > minimum) & (d < maximum) & (d - minimum < table.shape[0])
    out = np.zeros((w, 4), dtype=np.int64)
    rows = table[d[inside] - minimum]
    out[inside, 0] = np.trunc(255 * rows[:, 1])
    out[inside, 1] = np.trunc(255 * rows[:, 2])
    out[inside, 2] = np.trunc(255 * rows[:, 3])
    out[inside, 3] = np.trunc(rows[:, 0])
    out = np.clip(out, 0, 255)
    print(" ".join(str(v) for v in out.reshape(-1)))


if __name__ == "__main__":
    kind, path, *numbers = sys.argv[1:]
    numbers = [int(n) for n in numbers]
    (histogram if kind == "histogram" else strip)(path, *numbers)
