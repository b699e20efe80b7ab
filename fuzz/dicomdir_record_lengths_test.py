#!/usr/bin/python3
"""DICOMDIRs in big endian and in implicit VR whose first record type is a code string too long
for a code string, of every length that matters, read by the DICOMDIR fuzz program under the leak
checker through the driver's serving mode: each read ends with a status and loses nothing.

usage: dicomdir_record_lengths_test.py FUZZ_DICOMDIR SCRIPTS_FUZZ
"""
import concurrent.futures
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import large_inputs_test as large  # noqa: E402
from fork_server_test import load_driver  # noqa: E402


def lengths():
    """The short lengths, every 0xNN00 (the neighbours of those whose low byte reads as a short
    length in the other byte order) and the longest a 16-bit field holds."""
    chosen = set(range(1, 40)) | {65535}
    for high in range(1, 256):
        chosen.add(high << 8)
        if high <= 0x11:
            chosen |= {(high << 8) - 1, (high << 8) + 1}
    return sorted(chosen)


def record_type_at(data, big_endian):
    at = data.find(struct.pack(">HH" if big_endian else "<HH", 0x0004, 0x1430))
    assert at >= 0, "no record type"
    return at


def with_record_type_length(data, big_endian, length):
    """The first record's type replaced by a value of length bytes with no separator (a last
    value past sixteen characters from seventeen on), its length field in the file's byte order.
    Sequences and items are of undefined length, so that the data set reads on after it."""
    at = record_type_at(data, big_endian)
    if big_endian:
        assert data[at + 4:at + 6] == b"CS"
        old = struct.unpack_from(">H", data, at + 6)[0]
        head = data[at:at + 6] + struct.pack(">H", length)
        end = at + 8 + old
    else:
        old = struct.unpack_from("<I", data, at + 4)[0]
        head = data[at:at + 4] + struct.pack("<I", length)
        end = at + 8 + old
    return data[:at] + head + b"PATIENT" * (length // 7) + b"P" * (length % 7) + data[end:]


def main():
    program, script = sys.argv[1:3]
    driver = load_driver(script)
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        clean = os.path.join(scratch, "DICOMDIR-clean")
        large.clean_dicomdir(clean, scratch)
        forms = {}
        for form, flag, big_endian in (("big-endian", "+tb", True), ("implicit", "+ti", False)):
            converted = os.path.join(scratch, "DICOMDIR-" + form)
            subprocess.run(["dcmconv", flag, "-e", clean, converted],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            forms[form] = (open(converted, "rb").read(), big_endian)
        largest = max(len(data) for data, _ in forms.values()) + 65536

        def read_each(form):
            """Every length in one form, through a server of its own; the failures."""
            data, big_endian = forms[form]
            server = driver.Server(program, largest)
            path = os.path.join(scratch, "DICOMDIR-" + form + "-damaged")
            found = []
            for length in lengths():
                damaged = with_record_type_length(data, big_endian, length)
                with open(path, "wb") as f:
                    f.write(damaged)
                code, errors = server.reply(path, len(damaged))
                text = errors.decode(errors="replace")
                if code != 0 or "leak" in text:
                    found.append("%s, record type of %d bytes: exit %r\n%s" % (form, length, code, text[-1500:]))
            server.close()
            return found

        with concurrent.futures.ThreadPoolExecutor(len(forms)) as pool:
            for found in pool.map(read_each, forms):
                failures += found
        read = len(forms) * len(lengths())
    for failure in failures:
        print("FAIL", failure)
    print("%d DICOMDIRs read, %d failed" % (read, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
