"""A CT (and MR) medium made at test time and the outside renders the screen is compared with: numpy
pixels written as dump2dcm writes them (dump_writer), a DICOMDIR from dcmmkdir, windowed and
scaled frames from dcmj2pnm."""
import os
import subprocess

import numpy as np

import dump_writer

ROOT_UID = "1.2.826.0.1.3680043.9.7002"
SIZE = 512
WINDOW = (40, 1000)
INTERCEPT = -1024
# The MR study: one series of 256 x 256 without rescale, its pattern lifted into stored values.
MR_SIZE = 256
MR_WINDOW = (540, 1000)
MR_LIFT = 500


def hounsfield(series, number, size=SIZE):
    """A smooth pattern that differs per image: slow enough that two bilinear scalers agree to a
    grey level, different enough that neighbouring images differ by many."""
    # The wave is a row's wave times a column's: their sines are taken once along each side, not
    # at every pixel (a medium of many images spent most of its making there).
    ramp = np.arange(size) / size
    y, x = ramp[:, np.newaxis], ramp[np.newaxis, :]
    base = (number - 10) * 12 + series * 40
    wave = np.sin(2 * np.pi * (0.8 * x + 0.05 * number + 0.3 * series)) * \
        np.cos(2 * np.pi * (0.6 * y + 0.03 * number))
    return base + 300 * wave + 60 * x


def stored(series, number):
    return np.clip(np.round(hounsfield(series, number) - INTERCEPT), 0, 4095).astype("<u2")


def write_image(path, series, number, study=1, patient=None, pattern=None, ct=None, values=None):
    """Image `number` of a series: of the CT study 1 (512 x 512 with rescale) or an MR study (2
    and up; a CT study too with `ct`); each study is a patient of its own unless `patient` names
    the study whose patient it is. `pattern` draws it with another series' pattern; `values`
    ({"gggg,eeee": (VR, value)}) sets elements of its own."""
    patient = study if patient is None else patient
    raw = path + ".raw"
    ct = study == 1 if ct is None else ct
    size = SIZE if ct else MR_SIZE
    drawn = series if pattern is None else pattern
    if ct:
        stored(drawn, number).tofile(raw)
    else:
        np.clip(np.round(hounsfield(drawn, number, size) + MR_LIFT), 0, 4095).astype("<u2").tofile(raw)
    sop = f"{ROOT_UID}.3.{study}.{series}.{number}"
    sop_class, modality = ("CTImageStorage", "CT") if ct else ("MRImageStorage", "MR")
    window = WINDOW if ct else MR_WINDOW
    rescale = f"(0028,1052) DS [{INTERCEPT}]\n(0028,1053) DS [1]\n" if ct else ""
    dump = f"""(0002,0002) UI ={sop_class}
(0002,0003) UI [{sop}]
(0002,0010) UI =LittleEndianExplicit
(0008,0005) CS [ISO_IR 100]
(0008,0008) CS [ORIGINAL\\PRIMARY\\AXIAL]
(0008,0016) UI ={sop_class}
(0008,0018) UI [{sop}]
(0008,0020) DA [2024030{study}]
(0008,0030) TM [101010]
(0008,0050) SH [ACC{study}]
(0008,0060) CS [{modality}]
(0008,1030) LO [{modality} SCREEN]
(0008,103e) LO [SERIES {series}]
(0010,0010) PN [SCREEN^PATIENT{patient}]
(0010,0020) LO [E2E{patient}]
(0010,0030) DA [19700101]
(0010,0040) CS [O]
(0018,0050) DS [1.5]
(0020,000d) UI [{ROOT_UID}.1.{study}]
(0020,000e) UI [{ROOT_UID}.2.{study}.{series}]
(0020,0010) SH [S{study}]
(0020,0011) IS [{series}]
(0020,0013) IS [{number}]
(0020,0032) DS [0\\0\\{number * 1.5}]
(0020,0037) DS [1\\0\\0\\0\\1\\0]
(0020,0052) UI [{ROOT_UID}.4.{study}]
(0020,1041) DS [{number * 1.5}]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US {size}
(0028,0011) US {size}
(0028,0030) DS [0.5\\0.5]
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1050) DS [{window[0]}]
(0028,1051) DS [{window[1]}]
{rescale}(7fe0,0010) OW ={raw}
"""
    dump_writer.write(path, dump_writer.with_values(dump, values) if values else dump)
    os.remove(raw)


def make_medium(root, counts, mr_count=0, mr_studies=(2,), patient_of=None, studies_apart=False, values=None):
    """One CT study whose series n (from 1) holds counts[n - 1] images and, with mr_count, MR
    studies (numbered by mr_studies) of one series of that many; patient_of maps a study to
    the study whose patient it belongs to. With studies_apart the MR study n is drawn with the
    pattern of series n, so that no two studies' first images look alike (else an MR image
    windowed as the CT looks like the CT image of its number). Returns the medium folder and
    {series: [file of image 1, ...]}, the MR series of study 2 under "MR", of a study n under
    "MRn". `values` are elements of every image's own (write_image's)."""
    medium = os.path.join(root, "medium")
    files = {}
    patient_of = patient_of or {}
    groups = [(1, series, count, f"S{series}", series) for series, count in enumerate(counts, start=1)]
    if mr_count:
        groups += [(study, 1, mr_count, "MR1" if study == 2 else f"MR{study}", "MR" if study == 2 else f"MR{study}")
                   for study in mr_studies]
    for study, series, count, name, key in groups:
        folder = os.path.join(medium, "DICOM", name)
        os.makedirs(folder)
        files[key] = []
        for number in range(1, count + 1):
            path = os.path.join(folder, f"I{number}")
            pattern = study if studies_apart and study != 1 else None
            write_image(path, series, number, study, patient_of.get(study), pattern, values=values)
            files[key].append(path)
    # The files named in the order made, so that the DICOMDIR (and the study list) keeps the
    # studies in that order whatever order the file system lists the folders in.
    names = [os.path.relpath(path, medium) for key in files for path in files[key]]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


def read_pnm_bytes(path):
    """A binary PGM or PPM as its samples: rows by columns (PGM) or rows, columns and channels
    (PPM), 8 bits each."""
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    kind, width, height = fields[0], int(fields[1]), int(fields[2])
    body = np.frombuffer(data, dtype=np.uint8, offset=pos + 1)
    if kind == b"P6":
        return body[:width * height * 3].reshape(height, width, 3)
    return body[:width * height].reshape(height, width)


def grey_of(samples):
    """The mean of an RGB picture's channels, and how far they spread (0 for a grey pixel).
    Channel by channel: numpy reduces the short last axis of a whole screen many times slower."""
    r, g, b = samples[..., 0], samples[..., 1], samples[..., 2]
    spread = np.maximum(np.maximum(r, g), b) - np.minimum(np.minimum(r, g), b)
    return mean_of(samples), spread


def mean_of(samples):
    """The mean of an RGB picture's channels, as grey_of gives it (half its work on a screen)."""
    return (samples[..., 0].astype(np.uint16) + samples[..., 1] + samples[..., 2]) / 3.0


def read_pnm(path, colour=False):
    """A binary PGM or PPM as a numpy array of grey levels (PPM: the mean of its channels, or
    with `colour` its rows, columns and channels)."""
    samples = read_pnm_bytes(path)
    if samples.ndim == 2:
        return samples.astype(float)
    return samples.astype(float) if colour else grey_of(samples)[0]


def render(path, out, window=None, width=None):
    """dcmj2pnm's 8-bit render at the file's first window or at (centre, width), scaled with
    bilinear interpolation to `width` pixels across when given."""
    args = ["dcmj2pnm", "-q"]
    args += ["+Wi", "1"] if window is None else ["+Ww", str(window[0]), str(window[1])]
    if width is not None:
        args += ["+Sxv", str(width), "+i", "1"]
    subprocess.run(args + [path, out], check=True)
    return read_pnm(out)
