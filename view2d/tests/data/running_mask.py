# Each input line is one frame of signed 16-bit samples. After frame k the mask is the running
# average (mask * k + frame) // (k + 1), truncated toward zero, starting with a copy of frame 0;
# prints the mask and its mean rounded half up after every frame.
import sys
import numpy as np

mask = None
for k, line in enumerate(l for l in sys.stdin if l.strip()):
    frame = np.array(line.split(), dtype=np.int64)
    if mask is None:
        mask = frame.copy()
    else:
        mask = np.trunc((mask * k + frame) / (k + 1)).astype(np.int64)
    print(" ".join(str(v) for v in mask), int(mask.mean() + 0.5))
