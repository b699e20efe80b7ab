"""Documents of a study made at test time (pydicom): a text report, a 12-lead ECG waveform and an
encapsulated PDF, each a series of its own beside the study's images."""
import os

STUDY_KEYWORDS = ("SpecificCharacterSet", "StudyDate", "StudyTime", "AccessionNumber", "StudyDescription",
                  "PatientName", "PatientID", "PatientBirthDate", "PatientSex", "StudyInstanceUID", "StudyID")
ENCAPSULATED_PDF = "1.2.840.10008.5.1.4.1.1.104.1"
# A PDF of one empty page that a PDF reader opens.
PDF = (b"%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
       b"2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
       b"3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
       b"trailer<</Root 1 0 R>>\n%%EOF\n")


def write_pdf(medium, image):
    """An encapsulated PDF of the study of the image (a pydicom data set), as series 92."""
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian, generate_uid
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = ENCAPSULATED_PDF
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian, ds.is_implicit_VR = True, False
    for keyword in STUDY_KEYWORDS:
        setattr(ds, keyword, getattr(image, keyword))
    ds.SOPClassUID, ds.SOPInstanceUID = ENCAPSULATED_PDF, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.SeriesInstanceUID, ds.SeriesNumber, ds.InstanceNumber = "DOC", generate_uid(), 92, 1
    ds.MIMETypeOfEncapsulatedDocument, ds.DocumentTitle, ds.BurnedInAnnotation = "application/pdf", "REFERRAL", "YES"
    ds.ContentDate, ds.ContentTime = image.StudyDate, "101010"
    ds.EncapsulatedDocument = PDF + (b"\0" if len(PDF) % 2 else b"")
    path = os.path.join(medium, "DICOM", "PDF1")
    ds.save_as(path, write_like_original=False)
    return path


def write_documents(medium, first_image, pdf=False):
    """A text report and a 12-lead ECG of the CT image's study, beside its series, and with
    `pdf` an encapsulated PDF as well (write_pdf). Returns their paths."""
    import numpy as np
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian, generate_uid
    image = pydicom.dcmread(first_image)
    made = []
    for name, sop_class, modality in (("SR1", "1.2.840.10008.5.1.4.1.1.88.11", "SR"),
                                      ("ECG1", "1.2.840.10008.5.1.4.1.1.9.1.1", "ECG")):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = sop_class
        meta.MediaStorageSOPInstanceUID = generate_uid()
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = Dataset()
        ds.file_meta = meta
        ds.is_little_endian, ds.is_implicit_VR = True, False
        for keyword in STUDY_KEYWORDS:
            setattr(ds, keyword, getattr(image, keyword))
        ds.SOPClassUID, ds.SOPInstanceUID = sop_class, meta.MediaStorageSOPInstanceUID
        ds.Modality, ds.SeriesInstanceUID, ds.SeriesNumber, ds.InstanceNumber = modality, generate_uid(), 90, 1
        ds.ContentDate, ds.ContentTime, ds.Manufacturer = image.StudyDate, "101010", "TEST"
        if modality == "SR":
            title = Dataset()
            title.CodeValue, title.CodingSchemeDesignator, title.CodeMeaning = "11528-7", "LN", "Radiology Report"
            ds.ValueType, ds.ContinuityOfContent, ds.ConceptNameCodeSequence = "CONTAINER", "SEPARATE", [title]
            finding = Dataset()
            finding.RelationshipType, finding.ValueType, finding.TextValue = "CONTAINS", "TEXT", "No finding."
            concept = Dataset()
            concept.CodeValue, concept.CodingSchemeDesignator, concept.CodeMeaning = "121071", "DCM", "Finding"
            finding.ConceptNameCodeSequence = [concept]
            ds.CompletionFlag, ds.VerificationFlag, ds.ContentSequence = "COMPLETE", "UNVERIFIED", [finding]
        else:
            ds.AcquisitionDateTime = image.StudyDate + "101010"
            group = Dataset()
            group.MultiplexGroupTimeOffset, group.WaveformOriginality = 0, "ORIGINAL"
            group.NumberOfWaveformChannels, group.NumberOfWaveformSamples, group.SamplingFrequency = 12, 500, 500
            channels = []
            for lead in range(12):
                channel = Dataset()
                source = Dataset()
                source.CodeValue, source.CodingSchemeDesignator = "5.6.3-9-%d" % (lead + 1), "SCPECG"
                source.CodeMeaning = "Lead %d" % (lead + 1)
                channel.ChannelSourceSequence = [source]
                channel.ChannelSensitivity, channel.ChannelBaseline, channel.ChannelSampleSkew = "1", "0", "0"
                unit = Dataset()
                unit.CodeValue, unit.CodingSchemeDesignator, unit.CodeMeaning = "uV", "UCUM", "microvolt"
                channel.ChannelSensitivityUnitsSequence = [unit]
                channel.ChannelSensitivityCorrectionFactor, channel.WaveformBitsStored = "1", 16
                channels.append(channel)
            group.ChannelDefinitionSequence = channels
            group.WaveformBitsAllocated, group.WaveformSampleInterpretation = 16, "SS"
            t = np.arange(500)
            samples = np.stack([(300 * np.sin(2 * np.pi * t / 500 * (lead + 1))) for lead in range(12)], axis=1)
            group.WaveformData = samples.astype("<i2").tobytes()
            ds.WaveformSequence = [group]
        path = os.path.join(medium, "DICOM", name)
        ds.save_as(path, write_like_original=False)
        made.append(path)
    if pdf:
        made.append(write_pdf(medium, image))
    return made
