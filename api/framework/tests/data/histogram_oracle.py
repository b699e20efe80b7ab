# numpy.bincount of a volume file: argv[1] the file, argv[2] "u8" or "i16", argv[3] the minimum.
import sys
import numpy as np

samples = np.fromfile(sys.argv[1], dtype=np.uint8 if sys.argv[2] == "u8" else "<i2").astype(np.int64)
counts = np.bincount(samples - int(sys.argv[3]))
print(" ".join(str(int(c)) for c in counts))
