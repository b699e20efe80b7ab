"""Writes a file whose meta header names JPEG Baseline over a data set in implicit VR that holds
encapsulated JPEG pixel data (image.dcm), and the RGB pixels that GDCM and pydicom make of it
(reference.rgb).  Usage: jpeg_meta_over_implicit.py DIR"""
import io
import subprocess
import sys

import numpy as np
from PIL import Image
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.encaps import encapsulate
from pydicom.filebase import DicomBytesIO
from pydicom.filewriter import write_dataset, write_file_meta_info
from pydicom.pixel_data_handlers.util import convert_color_space

out = sys.argv[1]
rows, columns = 24, 32
y, x = np.mgrid[0:rows, 0:columns]
rgb = np.stack([(x * 8) % 256, (y * 10) % 256, ((x + y) * 5) % 256], axis=-1).astype(np.uint8)
stream = io.BytesIO()
Image.fromarray(rgb, "RGB").save(stream, format="JPEG", quality=90)

meta = FileMetaDataset()
meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.9.7431.77.1"
meta.TransferSyntaxUID = "1.2.840.10008.1.2.4.50"
meta.ImplementationClassUID = "1.2.826.0.1.3680043.9.7431.77"
ds = Dataset()
ds.SOPClassUID = meta.MediaStorageSOPClassUID
ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
ds.Modality = "OT"
ds.SamplesPerPixel = 3
ds.PhotometricInterpretation = "YBR_FULL_422"
ds.PlanarConfiguration = 0
ds.Rows, ds.Columns = rows, columns
ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
ds.PixelData = encapsulate([stream.getvalue()])
ds["PixelData"].VR = "OB"
ds["PixelData"].is_undefined_length = True

# The meta and the data set written apart, each in its own encoding.
body = DicomBytesIO()
body.is_little_endian, body.is_implicit_VR = True, True
write_dataset(body, ds)
head = DicomBytesIO()
head.is_little_endian, head.is_implicit_VR = True, False
write_file_meta_info(head, meta)
with open(out + "/image.dcm", "wb") as f:
    f.write(b"\0" * 128 + b"DICM" + head.getvalue() + body.getvalue())

subprocess.run(["gdcmconv", "--raw", out + "/image.dcm", out + "/raw.dcm"], check=True)
raw = pydicom.dcmread(out + "/raw.dcm")
pixels = raw.pixel_array
if raw.PhotometricInterpretation.startswith("YBR"):
    pixels = convert_color_space(pixels, "YBR_FULL", "RGB")
with open(out + "/reference.rgb", "wb") as f:
    f.write(np.ascontiguousarray(pixels, dtype=np.uint8).tobytes())
