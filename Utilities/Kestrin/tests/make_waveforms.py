"""Writes the waveform fixtures of the Kestrin tests into the folder given, with the raw
multiplexed samples pydicom reads back from each file beside it (<name>.raw, int16 little
endian, time points by channels)."""
import sys
from pathlib import Path

import numpy as np
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, generate_uid
from pydicom.waveforms.numpy_handler import multiplex_array

ECG12 = "1.2.840.10008.5.1.4.1.1.9.1.1"
GENERAL_ECG = "1.2.840.10008.5.1.4.1.1.9.1.2"
HEMODYNAMIC = "1.2.840.10008.5.1.4.1.1.9.2.1"
# Patients' names of the name fixtures (name<i>.dcm), each in the character set it is written in.
NAMES = [(None, "Doe^Jane^Quincy^Dr.^Jr."), (None, "Doe^^^^Jr."), (None, "^Jane"),
         ("ISO_IR 100", "M\u00fcller^J\u00fcrgen"), ("ISO_IR 144", "\u0418\u0432\u0430\u043d\u043e\u0432^\u0418\u0432\u0430\u043d"),
         ("\\ISO 2022 IR 87", "Yamada^Tarou=\u5c71\u7530^\u592a\u90ce=\u3084\u307e\u3060^\u305f\u308d\u3046"),
         ("ISO_IR 192", "\u0397\u03bb\u03af\u03b1\u03c2^\u038c\u03bb\u03b3\u03b1")]
LEADS = ["I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8"]


def code(value, scheme, meaning):
    item = Dataset()
    item.CodeValue = value
    item.CodingSchemeDesignator = scheme
    item.CodeMeaning = meaning
    if scheme not in ("DCM", "SRT", "LN"):
        item.CodingSchemeVersion = {"SCPECG": "1.3", "UCUM": "1.4"}.get(scheme, "1")
    return item


def base(sop_class, modality):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(None, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID = sop_class
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.PatientName = "Doe^Jane"
    ds.PatientID = "PID-042"
    ds.PatientBirthDate = ""
    ds.PatientSex = "F"
    ds.PatientAge = "054Y"
    ds.PatientSize = "1.68"
    ds.PatientWeight = "61"
    ds.StudyInstanceUID = generate_uid()
    ds.StudyDate = "20240315"
    ds.StudyTime = "101500"
    ds.AccessionNumber = "ACC7"
    ds.ReferringPhysicianName = ""
    ds.StudyID = "1"
    ds.SeriesInstanceUID = generate_uid()
    ds.SeriesNumber = "1"
    ds.SeriesDate = "20240315"
    ds.SeriesTime = "101600"
    ds.Modality = modality
    ds.PerformingPhysicianName = "Heart^Hal"
    ds.Manufacturer = "Acme"
    ds.InstitutionName = "General Hospital"
    ds.ManufacturerModelName = "Cardio 9"
    ds.DeviceSerialNumber = "SN-1"
    ds.SoftwareVersions = "2.1"
    ds.InstanceNumber = "3"
    ds.ContentDate = "20240315"
    ds.ContentTime = "101700"
    ds.AcquisitionDateTime = "20240315101700"
    context = Dataset()
    context.ValueType = "CODE"
    context.ConceptNameCodeSequence = Sequence([code("109054", "DCM", "Patient State")])
    context.ConceptCodeSequence = Sequence([code("F-01604", "SRT", "Resting State")])
    ds.AcquisitionContextSequence = Sequence([context])
    return ds


def waveform(ds, data, labels, units, frequency=500, sensitivity=None, extra=None, interpretation="SS",
             bits=16, channels=None):
    group = Dataset()
    group.TriggerTimeOffset = "0"
    group.WaveformOriginality = "ORIGINAL"
    group.NumberOfWaveformChannels = channels if channels is not None else data.shape[1]
    group.NumberOfWaveformSamples = data.shape[0]
    group.SamplingFrequency = str(frequency)
    group.MultiplexGroupLabel = "RHYTHM"
    definitions = []
    for i, label in enumerate(labels):
        ch = Dataset()
        ch.ChannelSourceSequence = Sequence([code("5.6.3-9-%d" % (i + 1), "SCPECG", label)])
        ch.ChannelSensitivity = (sensitivity[i] if sensitivity else "1.0")
        ch.ChannelSensitivityUnitsSequence = Sequence([code(units[i], "UCUM", units[i])])
        ch.ChannelSensitivityCorrectionFactor = "1"
        ch.ChannelBaseline = "0"
        ch.ChannelSampleSkew = "0"
        ch.WaveformBitsStored = 16
        ch.FilterLowFrequency = "0.05"
        ch.FilterHighFrequency = "150"
        if extra and i in extra:
            for key, value in extra[i].items():
                setattr(ch, key, value)
        definitions.append(ch)
    group.ChannelDefinitionSequence = Sequence(definitions)
    group.WaveformBitsAllocated = bits
    group.WaveformSampleInterpretation = interpretation
    group.WaveformData = data.astype("<i2" if bits == 16 else "i1").tobytes()
    ds.WaveformSequence = Sequence([group])


def annotation(text=None, name=None, units=None, numbers=None, channel=None, positions=None, rangetype=None):
    item = Dataset()
    if text is not None:
        item.UnformattedTextValue = text
    if name is not None:
        item.ConceptNameCodeSequence = Sequence([code(*name)])
    if numbers is not None:
        item.NumericValue = numbers
        item.MeasurementUnitsCodeSequence = Sequence([code(*units)])
    if channel is not None:
        item.ReferencedWaveformChannels = channel
    if positions is not None:
        item.ReferencedSamplePositions = positions
        item.TemporalRangeType = rangetype or "POINT"
    return item


def ecg12(folder):
    ds = base(ECG12, "ECG")
    t = np.arange(5000)
    data = np.stack([((t * (c + 1)) % 2000 - 1000 + c) for c in range(12)], axis=1).astype(np.int16)
    data[0, :] = np.arange(12)
    sens = ["0.5"] * 12
    waveform(ds, data, LEADS[:12], ["uV"] * 12, sensitivity=sens,
             extra={1: {"ChannelSensitivityCorrectionFactor": "1.25", "ChannelBaseline": "40"}})
    ds.WaveformAnnotationSequence = Sequence([
        annotation(text="Sinus rhythm", channel=[1, 0]),
        annotation(name=("8867-4", "LN", "Heart rate"), numbers=["72", "73"], units=("/min", "UCUM", "/min"),
                   channel=[1, 2]),
        annotation(name=("5.10.3-11", "SCPECG", "P onset"), channel=[1, 0], positions=[120], rangetype="POINT"),
    ])
    return ds


def general(folder):
    ds = base(GENERAL_ECG, "ECG")
    t = np.arange(40000)
    data = np.stack([(t % 500) - 250, 300 - (t % 300), (t % 100)], axis=1).astype(np.int16)
    waveform(ds, data, ["II", "", "V5"], ["uV"] * 3)
    ds.WaveformAnnotationSequence = Sequence([
        annotation(name=("5.10.3-11", "SCPECG", "QRS onset"), channel=[1, 0], positions=[100, 32767, 39999]),
        annotation(),
    ] + [annotation(text="Note %d" % i, channel=[1, 1]) for i in range(21)])
    return ds


def hemodynamic(folder):
    ds = base(HEMODYNAMIC, "HD")
    ds.Laterality = ""
    t = np.arange(2000)
    data = np.stack([(t % 200) + 60, (t % 50) - 25, -(t % 50)], axis=1).astype(np.int16)
    waveform(ds, data, ["Aortic pressure", "II", "V2"], ["mm[Hg]", "mV", "mV"], frequency=250,
             sensitivity=["0.1", "0.01", "0.01"])
    return ds


def points(folder):
    """Two labelled leads with SCP-ECG wave points and a long note."""
    ds = base(GENERAL_ECG, "ECG")
    t = np.arange(6000)
    data = np.stack([(t % 400) - 200, 100 - (t % 200)], axis=1).astype(np.int16)
    waveform(ds, data, ["I", "II"], ["mV", "mV"], sensitivity=["0.005", "0.005"])
    ds.WaveformAnnotationSequence = Sequence([
        annotation(text="A note of exactly thirty chars", channel=[1, 1]),
        annotation(name=("5.10.3-3", "SCPECG", "QRS onset"), channel=[1, 0], positions=[1200, 3700]),
        annotation(name=("5.10.3-1", "SCPECG", "P onset"), channel=[1, 0], positions=[1100]),
    ])
    return ds


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in (("ecg12", ecg12), ("general", general), ("hemodynamic", hemodynamic), ("points", points)):
        ds = make(folder)
        path = folder / (name + ".dcm")
        ds.save_as(path, write_like_original=False)
        from pydicom import dcmread
        back = dcmread(path)
        raw = multiplex_array(back, 0, as_raw=True)
        raw.astype("<i2").tofile(folder / (name + ".raw"))

    # Damaged objects: each file opens, but its waveform is not what it claims.
    ds = ecg12(folder)
    ds.WaveformSequence[0].WaveformData = ds.WaveformSequence[0].WaveformData[:1000]
    ds.save_as(folder / "truncated.dcm", write_like_original=False)

    ds = base(ECG12, "ECG")
    data = np.tile(np.arange(14, dtype=np.int16), (100, 1))
    waveform(ds, data, LEADS[:14], ["uV"] * 14)
    ds.save_as(folder / "fourteen.dcm", write_like_original=False)

    for name, frequency in (("badvalues.dcm", 0), ("badsensitivity.dcm", 500)):
        ds = base(ECG12, "ECG")
        data = np.ones((100, 2), dtype=np.int16)
        waveform(ds, data, ["I", "II"], ["uV"] * 2, frequency=frequency)
        ds.WaveformSequence[0].ChannelDefinitionSequence[0].ChannelSensitivity = "9.9"
        ds.save_as(folder / name, write_like_original=False)
        # pydicom refuses a sensitivity that is not a number: patch the written bytes.
        raw = (folder / name).read_bytes()
        (folder / name).write_bytes(raw.replace(b"9.9 ", b"abc ", 1))

    ds = base(ECG12, "ECG")
    data = np.ones((100, 2), dtype=np.int8)
    waveform(ds, data, ["I", "II"], ["uV"] * 2, interpretation="SB", bits=8)
    ds.save_as(folder / "signed8.dcm", write_like_original=False)

    for i, (charset, name) in enumerate(NAMES):
        ds = ecg12(folder)
        if charset:
            ds.SpecificCharacterSet = charset.split("\\") if "\\" in charset else charset
        ds.PatientName = name
        ds.save_as(folder / ("name%d.dcm" % i), write_like_original=False)

    (folder / "notdicom.dcm").write_bytes(b"This is not a DICOM file at all.\n" * 10)

    # Ten seconds of twelve flat leads, each group of three (a column of the 3 x 4 layout) with
    # a 1 mV mark 10 ms long at the time its column starts (0, 2.5, 5 and 7.5 s): in uV and mV.
    for name, units, sensitivity in (("marks_uv.dcm", "uV", "1"), ("marks_mv.dcm", "mV", "0.001")):
        ds = base(ECG12, "ECG")
        data = np.zeros((5000, 12), dtype=np.int16)
        for c in range(12):
            start = (c // 3) * 1250
            data[start:start + 5, c] = 1000
        waveform(ds, data, LEADS[:12], [units] * 12, sensitivity=[sensitivity] * 12)
        ds.save_as(folder / name, write_like_original=False)

    # Headers that their data contradict: 64 channels declared over 12 defined, 8-bit samples
    # declared over 16-bit data, a negative sampling rate; and a sample count far past the data.
    leads = np.tile(np.arange(12, dtype=np.int16), (500, 1))
    for name, changes in (("channels64.dcm", {"NumberOfWaveformChannels": 64}),
                          ("bits8over16.dcm", {"WaveformBitsAllocated": 8}),
                          ("negrate.dcm", {"SamplingFrequency": "-500"}),
                          ("samplesmax.dcm", {"NumberOfWaveformSamples": 2 ** 31 - 1})):
        ds = base(ECG12, "ECG")
        waveform(ds, leads, LEADS[:12], ["uV"] * 12)
        for key, value in changes.items():
            setattr(ds.WaveformSequence[0], key, value)
        ds.save_as(folder / name, write_like_original=False)

if __name__ == "__main__":
    main()
