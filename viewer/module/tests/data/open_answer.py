#!/usr/bin/python3
# Writes the open answers of a medium's DICOMDIR as the study list sends them: one answer per
# study, the one named asking to be shown, each a response of the medium with the study's series
# and instances at their file locations. Every frame of every image is written as pydicom
# decodes it, one raw file per frame.
#   open_answer.py DICOMDIR answer-prefix frames/ sources/ shown-study-uid
# Each answer is named after its study: prefix + study instance UID + ".xml".
# A compressed image is decoded from the file of the same SOP instance UID in sources/.
import os
import sys
from xml.sax.saxutils import escape

import pydicom


def element(name, value):
    return "<%s>%s</%s>" % (name, escape(str(value)), name)


def write_frames(path, sop_uid, sources, frames_dir):
    image = pydicom.dcmread(path)
    if image.file_meta.TransferSyntaxUID.is_compressed:
        image = pydicom.dcmread(os.path.join(sources, sop_uid + ".dcm"))
    pixels = image.pixel_array
    if int(image.get("NumberOfFrames", 1)) == 1:
        pixels = pixels[None]
    for index, frame in enumerate(pixels):
        little = frame.astype(frame.dtype.newbyteorder("<"))
        with open(os.path.join(frames_dir, "%s_%d.raw" % (sop_uid, index)), "wb") as out:
            out.write(little.tobytes())


def main():
    dicomdir, prefix, frames_dir, sources, shown_uid = sys.argv[1:6]
    root = os.path.dirname(os.path.abspath(dicomdir))
    medium = pydicom.dcmread(dicomdir)
    for patient in medium.patient_records:
        for study in patient.children:
            if study.DirectoryRecordType != "STUDY":
                continue
            date = str(study.get("StudyDate", ""))
            when = "%s-%s-%s" % (date[0:4], date[4:6], date[6:8]) if len(date) == 8 else ""
            body = []
            modalities = []
            for series in study.children:
                if series.DirectoryRecordType != "SERIES":
                    continue
                modalities.append(series.Modality)
                body += ["<series>", element("series_instance_uid", series.SeriesInstanceUID),
                         element("series_no", series.get("SeriesNumber", "")), element("modality", series.Modality)]
                for image in series.children:
                    path = os.path.join(root, *image.ReferencedFileID)
                    sop_uid = image.ReferencedSOPInstanceUIDInFile
                    body += ["<instance>", element("sop_instance_uid", sop_uid),
                             element("sop_class_uid", image.ReferencedSOPClassUIDInFile),
                             element("image_no", image.get("InstanceNumber", "")),
                             element("file_location", path), "</instance>"]
                    write_frames(path, sop_uid, sources, frames_dir)
                body.append("</series>")
            shown = ' open="T"' if study.StudyInstanceUID == shown_uid else ""
            lines = ['<?xml version="1.0" encoding="utf-8"?>', "<worklist>",
                     "<vol><volume_code>LOCAL</volume_code></vol>",
                     '<response status="SUCCESS" component="DICOMDIR"%s>' % shown]
            lines += ['<study component="DICOMDIR">', element("study_key", study.StudyInstanceUID),
                      element("study_instance_uid", study.StudyInstanceUID), element("study_dttm", when),
                      element("patient_id", patient.PatientID), element("patient_name", patient.PatientName),
                      element("modality", "\\".join(sorted(set(modalities))))]
            lines += body
            lines += ["</study>", "</response>", "</worklist>"]
            with open("%s%s.xml" % (prefix, study.StudyInstanceUID), "w", encoding="utf-8") as out:
                out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
