"""Images for the bar's export tests and their checks.
make <file> <rows> <columns> <aspect or -> <window or ->: a 16-bit MONOCHROME2 image (numpy pattern,
written as `dump2dcm +te` writes it), with Pixel Aspect Ratio "a\\b" and a window "centre\\width" when given.
With [frames] [frame time] a multi-frame image of that many frames; with [high] "high" its right
half raised by 4096 and Bits Stored 12 (samples that use the bits above the stored ones).
compare <picture> <reference>: "format width height largest" of a picture (ImageMagick) against a
PGM reference of the same size.
encode <file> <out> <encoding>: the file as DCMTK's or GDCM's programs transcode it (explicit,
implicit, big, jpeg-lossless, jpeg-ls, rle, j2k).
differ <a> <b>: by pydicom, the file meta elements and the data set elements of b that are not a's
(the keyword of each, one a line; pixel data compared as bytes).
movie <avi>...: "width height frames rate codec dark light" by ffprobe, and of its first frame
decoded to grey by ffmpeg: the largest grey of the rows above and below the middle half and the
smallest mean of a row inside it."""
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "app", "Shell",
                                "tests", "x11"))
import dump_writer  # noqa: E402


def make(path, rows, columns, aspect, window, frames=1, frame_time=None, high=False):
    y, x = np.mgrid[0:rows, 0:columns]
    pixels = np.stack([(1000 + 800 * np.sin(x / columns * 3.0 + f * 0.2) * np.cos(y / rows * 2.0) + 2 * x)
                       for f in range(frames)]).astype("<u2")
    stored = 16
    if high:
        pixels[:, :, columns // 2:] += 4096
        stored = 12
    raw = path + ".raw"
    pixels.tofile(raw)
    extra = ""
    if frames > 1:
        extra += "(0028,0008) IS [%d]\n" % frames
    if frame_time:
        extra += "(0018,1063) DS [%s]\n" % frame_time
    if aspect != "-":
        extra += "(0028,0034) IS [%s]\n" % aspect
    if window != "-":
        centre, width = window.split("\\")
        extra += "(0028,1050) DS [%s]\n(0028,1051) DS [%s]\n" % (centre, width)
    sop_class = "MultiframeGrayscaleWordSecondaryCaptureImageStorage" if frames > 1 else "SecondaryCaptureImageStorage"
    dump = f"""(0002,0002) UI ={sop_class}
(0002,0003) UI [1.2.826.0.1.3680043.9.7002.88.{rows}.{columns}]
(0002,0010) UI =LittleEndianExplicit
(0008,0016) UI ={sop_class}
(0008,0018) UI [1.2.826.0.1.3680043.9.7002.88.{rows}.{columns}]
(0008,0020) DA [20240301]
(0008,0030) TM [101010]
(0008,0050) SH [ACC88]
(0008,0060) CS [OT]
(0008,0064) CS [WSD]
(0010,0010) PN [EXPORT^PATIENT]
(0010,0020) LO [E88]
(0010,0030) DA [19700101]
(0010,0040) CS [O]
(0020,000d) UI [1.2.826.0.1.3680043.9.7002.1.88]
(0020,000e) UI [1.2.826.0.1.3680043.9.7002.2.88]
(0020,0010) SH [S88]
(0020,0011) IS [1]
(0020,0013) IS [1]
(0020,0020) CS [L\\F]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US {rows}
(0028,0011) US {columns}
(0028,0100) US 16
(0028,0101) US {stored}
(0028,0102) US {stored - 1}
(0028,0103) US 0
{extra}(7fe0,0010) OW ={raw}
"""
    dump_writer.write(path, dump)
    os.remove(raw)


def movie(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height,nb_read_frames,r_frame_rate,codec_name", "-of",
                            "default=noprint_wrappers=1", path], capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in probe.split())
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray",
                          "-"], capture_output=True, check=True).stdout
    width, height = int(values["width"]), int(values["height"])
    grey = np.frombuffer(raw[:width * height], dtype=np.uint8).reshape(height, width).astype(int)
    outside = max(grey[:height // 4 - 2].max(), grey[3 * height // 4 + 2:].max())
    inside = grey[height // 4 + 2:3 * height // 4 - 2].mean(axis=1).min()
    rate = values["r_frame_rate"].split("/")
    print(width, height, values["nb_read_frames"], int(rate[0]) // int(rate[1]), values["codec_name"], outside,
          int(inside))


ENCODERS = {
    "explicit": ["dcmconv", "+te"],
    "implicit": ["dcmconv", "+ti"],
    "big": ["dcmconv", "+tb"],
    "jpeg-lossless": ["dcmcjpeg", "+e1", "+un"],
    "jpeg-ls": ["dcmcjpls", "+el", "+un"],
    "rle": ["dcmcrle"],
    "j2k": ["gdcmconv", "--j2k", "--lossless"],
}


def encode(path, out, encoding):
    command = ENCODERS[encoding]
    subprocess.run(command + [path, out], check=True, capture_output=True)


def differ(a, b):
    import pydicom
    first, second = pydicom.dcmread(a), pydicom.dcmread(b)
    names = []
    for group, left, right in (("meta", first.file_meta, second.file_meta), ("data", first, second)):
        tags = sorted(set(left.keys()) | set(right.keys()))
        for tag in tags:
            one, other = left.get(tag), right.get(tag)
            if one is None or other is None or one.VR != other.VR or one.value != other.value:
                names.append(group + " " + (pydicom.datadict.keyword_for_tag(tag) or str(tag)))
    print("\n".join(names))


def halves(path):
    """The mean grey of the left and the right quarter of the first frame's middle rows."""
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray",
                          "-"], capture_output=True, check=True).stdout
    grey = np.frombuffer(raw[:512 * 512], dtype=np.uint8).reshape(512, 512).astype(int)[200:312]
    print(int(grey[:, 64:192].mean()), int(grey[:, 320:448].mean()))


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return np.frombuffer(data[at + 1:at + 1 + width * height], dtype=np.uint8).reshape(height, width)


def compare(picture, reference):
    kind = subprocess.run(["identify", "-format", "%m %w %h", picture + "[0]"], capture_output=True, text=True,
                          check=True).stdout.split()
    grey = picture + ".pgm"
    subprocess.run(["convert", picture + "[0]", "-colorspace", "Gray", "-depth", "8", grey], check=True)
    got = read_pgm(grey).astype(int)
    want = read_pgm(reference).astype(int)
    os.remove(grey)
    largest = int(np.abs(got - want).max()) if got.shape == want.shape else 999
    print(kind[0], kind[1], kind[2], largest)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6],
             int(sys.argv[7]) if len(sys.argv) > 7 else 1, sys.argv[8] if len(sys.argv) > 8 else None,
             len(sys.argv) > 9 and sys.argv[9] == "high")
    elif sys.argv[1] == "encode":
        encode(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "differ":
        differ(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "halves":
        halves(sys.argv[2])
    elif sys.argv[1] == "movie":
        # One line per movie; a movie that cannot be read answers on its own line.
        for path in sys.argv[2:]:
            try:
                movie(path)
            except (subprocess.CalledProcessError, KeyError, ValueError) as error:
                print("error", str(error).replace("\n", " "))
            sys.stdout.flush()
    else:
        compare(sys.argv[2], sys.argv[3])
