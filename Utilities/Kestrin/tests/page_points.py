"""Prints where a one-column page at 25 mm/s and 10 mm/mV puts the trace vertices of a
waveform file: one line "channel sample x y" per checked sample, in tenths of a millimetre
from the page's top-left corner. Values are sample x sensitivity x correction + baseline in
the channel's units."""
import sys

import numpy as np
from pydicom import dcmread
from pydicom.waveforms.numpy_handler import multiplex_array

ds = dcmread(sys.argv[1])
group = ds.WaveformSequence[0]
raw = multiplex_array(ds, 0, as_raw=True).astype(np.float64)
channels = raw.shape[1]
row = 1800 // channels
step = 250 / float(group.SamplingFrequency)
gain = 100
for c, definition in enumerate(group.ChannelDefinitionSequence):
    units = definition.ChannelSensitivityUnitsSequence[0].CodeValue.lower()
    s = float(definition.ChannelSensitivity)
    cf = float(getattr(definition, "ChannelSensitivityCorrectionFactor", 1))
    baseline = float(getattr(definition, "ChannelBaseline", 0))
    value = raw[:, c] * s * cf + baseline
    base = 150 + (c + 1) * row
    if units == "mv":
        base -= row // 3
        scale = gain
    elif units == "uv":
        base -= row // 3
        scale = gain / 1000
    elif units == "mm[hg]":
        scale = row / 200
    else:
        scale = gain
    t = np.arange(5, min(raw.shape[0], int(2620 / step)) - 5, 37)
    x = np.floor(150 + (t + 1) * step).astype(int)
    y = np.trunc(base - value[t] * scale).astype(int)
    for ti, xi, yi in zip(t, x, y):
        print(c, ti, xi, yi)
