"""Writes one DICOM file per instance of a list and prints the passes over the slice positions
(sequences) and the slice positions across the passes (C-sequences) that a series of those
instances must show.

List lines: sop_instance_uid instance_number frame_count x y z   (x y z may be "none")
Output lines: "SEQ <number> <uids...>", "CSEQ <number> <uids...>", "CURRENT seq|cseq|none".
Arguments: LIST FOLDER, or several such pairs: each case's lines then end at its CURRENT line.
"""
import sys

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

SERIES_UID = "1.2.826.0.1.3680043.10.1437.9"
SAME = 1e-6


def write(folder, uid, number, frames, position):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.4"
    meta.MediaStorageSOPInstanceUID = uid
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(f"{folder}/{uid}", {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = uid
    ds.Modality = "MR"
    ds.SeriesInstanceUID = SERIES_UID
    ds.InstanceNumber = number
    if frames > 1:
        # The frames are really there: a record holds no more frames than its pixel data.
        ds.NumberOfFrames = frames
        ds.Rows = ds.Columns = 1
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = "MONOCHROME2"
        ds.BitsAllocated = ds.BitsStored = 8
        ds.HighBit = 7
        ds.PixelRepresentation = 0
        ds.PixelData = bytes(frames + frames % 2)
    if position is not None:
        ds.ImagePositionPatient = [float(v) for v in position]
    ds.save_as(f"{folder}/{uid}", write_like_original=False)


def groupings(uids, numbers, frames, positions):
    n = len(uids)
    has = np.array([p is not None for p in positions])
    pos = np.array([p if p is not None else (0.0, 0.0, 0.0) for p in positions], dtype=float)
    multi = bool((frames >= 2).any())
    keep = np.nonzero((frames < 2) & has & ~np.all(pos == 0.0, axis=1))[0]
    cand = keep[np.argsort(numbers[keep], kind="stable")]
    P = pos[cand]
    seqs = {}
    s = 0
    gap = 1e7
    if len(cand) >= 2:
        steps = np.abs(np.diff(P, axis=0)).sum(axis=1)
        real = steps[steps > SAME]
        gap = real.min() if real.size else 1e7
        first = np.abs(P - P[0]).sum(axis=1)
        s = 1 + int(np.sum((first[1:] <= SAME) | (steps > 1.5 * gap)))
        if s >= len(cand) // s:
            s = len(cand) // s
        if s > 1 and gap != 0:
            table, counts = [], []
            for k, c in enumerate(cand):
                hit = [i for i, t in enumerate(table) if np.abs(t - P[k]).sum() <= SAME]
                if hit:
                    number = counts[hit[0]]
                    counts[hit[0]] += 1
                else:
                    table.append(P[k])
                    counts.append(1)
                    number = 0
                seqs.setdefault(number, []).append(c)
    assigned = sum(len(v) for v in seqs.values())
    if assigned == len(seqs) or multi or s < 2:
        return [], [], "none"
    ordered = list(seqs.values())
    for a, b in zip(ordered, ordered[1:]):
        if np.abs(pos[b[0]] - pos[a[0]]).sum() > gap / 2:
            return list(seqs.items()), [], "seq"
    width = max(len(v) for v in ordered)
    cseqs = []
    for j in range(width):
        cseqs.append((1000 + j, [v[j] for v in ordered if j < len(v)]))
    return list(seqs.items()), cseqs, "cseq" if len(cseqs) < len(ordered) else "seq"


def case(listing, folder):
    rows = [line.split() for line in open(listing) if line.strip()]
    uids = [r[0] for r in rows]
    numbers = np.array([int(r[1]) for r in rows])
    frames = np.array([int(r[2]) for r in rows])
    positions = [None if r[3] == "none" else tuple(float(v) for v in r[3:6]) for r in rows]
    for uid, number, count, position in zip(uids, numbers, frames, positions):
        write(folder, uid, int(number), int(count), position)
    seqs, cseqs, current = groupings(uids, numbers, frames, positions)
    for number, members in seqs:
        print("SEQ", number, *[uids[m] for m in members])
    for number, members in cseqs:
        print("CSEQ", number, *[uids[m] for m in members])
    print("CURRENT", current)


def main():
    # One list and folder, or several pairs: each case's lines end with its CURRENT line.
    for listing, folder in zip(sys.argv[1::2], sys.argv[2::2]):
        case(listing, folder)


if __name__ == "__main__":
    main()
