"""Window tables by the formulas of the windowing parameter, in numpy.

Each line of <dir>/cases.txt: name minimum maximum centre width invert shape function
strength [voi|pres]. <name>.table holds the table the parameter built (one byte per stored
value from minimum); <name>.lut the 16-bit VOI table or 256-entry presentation table.
Exits 1 naming the first case whose table differs.
"""
import sys
import numpy as np

folder = sys.argv[1]


def table(minimum, maximum, centre, width, invert, shape, function, k, extra, lut):
    v = np.arange(minimum, maximum + 1, dtype=np.int64)
    width = max(width, 1)
    half = int(width * 0.5 + 0.5)
    low, high = centre - half, centre + half
    lo = min(max(low, minimum), maximum)
    hi = max(min(high, maximum), minimum)
    ramp = lambda f: f * 255.0 / width
    if extra == "pres":
        idx = np.clip(np.trunc(ramp((v - low).astype(np.float64))).astype(np.int64) & 0xFFFF, 0, 255)
        idx = np.where(v < lo, 0, np.where(v < hi, idx, 255))
        return (lut[idx] & 0xFF).astype(np.uint8)
    if extra == "voi":
        inv = (shape + invert) % 2 == 1
        m = lut.astype(np.int64)
        if not inv:
            g, h = np.clip(ramp(lo - low), 0, 255), np.clip(ramp(hi - low), 0, 255)
            out = np.where(m < lo, np.trunc(g), np.where(m < hi, np.trunc(ramp((m - low).astype(float))), np.trunc(h)))
        else:
            out = np.where(m < lo, np.trunc(np.clip(255 - ramp(lo - low), 0, 255)),
                           np.where(m < hi, np.trunc(255 - ramp((m - low).astype(float))),
                                    np.trunc(np.clip(255 - ramp(hi - low), 0, 255))))
        return (out.astype(np.int64) & 0xFF).astype(np.uint8)
    inv = (shape + invert) % 2 == 1
    if function == "SIGMOID":
        x = (v - centre).astype(np.float32) * np.float32(np.float32(k) * np.float32(-4) / np.float32(width))
        ex = np.exp(x).astype(np.float32)
        s = 255.0 / (ex + np.float32(1)).astype(np.float64)
        out = np.trunc((255.0 - s if inv else s) + 0.5)
        return (out.astype(np.int64) & 0xFF).astype(np.uint8)
    edge = lambda f: np.trunc(np.clip(255 - ramp(f) if inv else ramp(f), 0, 255))
    f = (v - low).astype(np.float64)
    if function == "LINEAR":
        mid = np.trunc(255 - ramp(f) if inv else ramp(f))
    else:
        e = float(np.float32(np.exp(k)))
        idx = (np.trunc(255 - ramp(f)) if inv else np.trunc(ramp(f) + 0.5)).astype(np.int64) & 0xFFFF
        idx = idx.astype(np.float64)
        if function == "LOGARITHMIC":
            mid = np.trunc(np.log(1 + (e - 1) * idx / 255) * 255 / k + 0.5)
        else:
            mid = np.trunc((np.exp(k * idx / 255) - 1) * 255 / (e - 1) + 0.5)
    out = np.where(v < lo, edge(lo - low), np.where(v >= hi, edge(hi - low), mid))
    return (out.astype(np.int64) & 0xFF).astype(np.uint8)


failed = False
for line in open(f"{folder}/cases.txt"):
    parts = line.split()
    name = parts[0]
    minimum, maximum, centre, width, invert, shape = map(int, parts[1:7])
    function, k = parts[7], float(parts[8])
    extra = parts[9] if len(parts) > 9 else ""
    lut = np.fromfile(f"{folder}/{name}.lut", dtype=np.uint16) if extra else None
    want = table(minimum, maximum, centre, width, invert, shape, function, np.float32(k), extra, lut)
    got = np.fromfile(f"{folder}/{name}.table", dtype=np.uint8)
    if got.shape != want.shape or not np.array_equal(got, want):
        where = np.argwhere(got != want)[0][0] if got.shape == want.shape else -1
        print(f"{name}: differs at stored value {minimum + where}: got {got[where] if where >= 0 else got.shape}, "
              f"want {want[where] if where >= 0 else want.shape}")
        failed = True
sys.exit(1 if failed else 0)
