// CT series for the volume tests, written with pydicom and numpy at test time: single-frame
// signed slices with rescale -1024, files and instance numbers shuffled. Beside every file the
// script leaves its pixel array through pydicom's modality transform (name.hu); per series it writes numpy's slice order
// (positions on the slice normal, ascending) and spacing (the largest 10 % class of np.diff)
// to expect.txt: "spacing" then one file name per line; uids.txt names each file's SOP instance.
// The benchmarks' kinds "ctN" (N slices of 512 x 512, as "ct300") leave no pixel arrays beside their files.
#pragma once

#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace volumeseries {

inline const char* Script()
{
    return R"PY(
import sys, os
import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.pixel_data_handlers.util import apply_modality_lut
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

out, kind = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
rng = np.random.default_rng(7)
study, series = generate_uid(), generate_uid()
AXIAL = [1, 0, 0, 0, 1, 0]
tilt = np.radians(12.0)
TILTED = [1, 0, 0, 0, float(np.cos(tilt)), float(-np.sin(tilt))]
CORONAL = [1, 0, 0, 0, 0, -1]

def slices():
    # (orientation, position, rows, columns) per slice
    if kind == 'uniform':
        return [(AXIAL, [-20.0, -30.0, 2.5 * k - 100.0], 32, 32) for k in range(100)]
    if kind == 'tilted':
        n = np.cross(TILTED[:3], TILTED[3:])
        return [(TILTED, list(np.array([-16.0, -16.0, 40.0]) + 3.0 * k * n + 1.7 * k * np.array(TILTED[3:])), 32, 32)
                for k in range(12)]
    if kind == 'gap':
        z = [5.0 * k for k in range(10)] + [55.0 + 10.0 * k for k in range(5)]
        return [(AXIAL, [0.0, 0.0, v], 32, 32) for v in z]
    if kind == 'interleaved':
        return [(AXIAL if k % 2 == 0 else CORONAL, [0.0, 0.0, 4.0 * k] if k % 2 == 0 else [0.0, 4.0 * k, 0.0], 32, 32)
                for k in range(12)]
    if kind == 'mixed':
        return [(AXIAL, [0.0, 0.0, 3.0 * k], 32 if k < 6 else 24, 32 if k < 6 else 24) for k in range(12)]
    if kind.startswith('ct') and kind[2:].isdigit():
        return [(AXIAL, [-192.0, -192.0, 1.25 * k - 200.0], 512, 512) for k in range(int(kind[2:]))]
    if kind in ('small', 'pair'):
        return [(AXIAL, [0.0, 0.0, 2.0 * k], 32, 32) for k in range(6 if kind == 'small' else 2)]
    if kind in ('unplaced', 'multiframe'):
        return [(AXIAL, None, 32, 32) if kind == 'unplaced' else (AXIAL, [0.0, 0.0, 2.0 * k], 32, 32) for k in range(6)]
    raise SystemExit('unknown kind')

todo = slices()
numbers = rng.permutation(len(todo)) + 1
names = ['s%03d.dcm' % i for i in rng.permutation(len(todo))]
for k, (orientation, position, rows, columns) in enumerate(todo):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.2'
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(names[k], {}, file_meta=meta, preamble=b'\0' * 128)
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = 'CT'
    ds.PatientName = 'Volume^Test'
    ds.StudyInstanceUID = study
    ds.SeriesInstanceUID = series
    ds.InstanceNumber = int(numbers[k])
    ds.ImageOrientationPatient = [float(v) for v in orientation]
    if position is not None:
        ds.ImagePositionPatient = [round(float(v), 6) for v in position]
    ds.PixelSpacing = [0.75, 0.75]
    ds.SliceThickness = 2.5
    ds.Rows, ds.Columns = rows, columns
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = 'MONOCHROME2'
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = 16, 16, 15
    ds.PixelRepresentation = 1
    ds.RescaleIntercept, ds.RescaleSlope = -1024, 1
    frames = 2 if kind == 'multiframe' and k == 0 else 1
    pixels = rng.integers(-1000, 3000, size=(frames, rows, columns), dtype=np.int16)
    if frames > 1:
        ds.NumberOfFrames = frames
    ds.PixelData = pixels.astype('<i2').tobytes()
    ds.save_as(os.path.join(out, names[k]), write_like_original=False)
    with open(os.path.join(out, 'uids.txt'), 'a') as f:
        f.write('%s %s\n' % (names[k], ds.SOPInstanceUID))
    if kind.startswith('ct') and kind[2:].isdigit():
        continue
    back = pydicom.dcmread(os.path.join(out, names[k]))
    apply_modality_lut(back.pixel_array, back).astype('<i2').tofile(os.path.join(out, names[k] + '.hu'))

if kind in ('uniform', 'tilted', 'gap'):
    o = np.array(todo[0][0], dtype=float)
    n = np.cross(o[:3], o[3:])
    proj = np.array([np.dot(n, np.array(ds_pos, dtype=float)) for (_, ds_pos, _, _) in todo])
    order = np.argsort(proj, kind='stable')
    d = np.abs(np.diff(proj[order]))
    classes = []
    for v in d:
        for c in classes:
            if 0.9 * c[1] <= v <= 1.1 * c[1]:
                c[0] += 1
                break
        else:
            classes.append([1, v])
    spacing = max(classes, key=lambda c: c[0])[1]
    with open(os.path.join(out, 'expect.txt'), 'w') as f:
        f.write('%.9f\n' % spacing)
        for i in order:
            f.write(names[i] + '\n')
)PY";
}

// Writes the series of that kind into folder; false when the script fails.
inline bool MakeSeries(const std::filesystem::path& folder, const std::string& kind)
{
    const std::filesystem::path script = folder.parent_path() / "volume_series.py";
    if (!std::filesystem::exists(script))
        std::ofstream(script) << Script();
    return testkit::RunPython(testkit::Quote(script) + " " + testkit::Quote(folder) + " " + kind) == 0;
}

} // namespace volumeseries
