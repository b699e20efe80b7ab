"""Every data set the kit reads goes through the guarded reader in internal/DatasetIO.cpp: no other
source of the platform layer hands bytes to DCMTK's parser (a read of a stream or a file, a
receive that parses a network data set), nor makes the guarded stream itself. A reader written
beside it would read past the bounds on nesting that keep deep data from crashing a program.
usage: one_parser_test.py <platform folder>"""
import os
import re
import sys
import unittest

# DCMTK's ways into its parser (a file's or stream's read, a network data set's or command set's
# receive), and the guarded stream's construction.
PARSING = re.compile(r"readUntilTag|loadFile\s*\(|DcmInputBufferStream|DcmInputFileStream\b|"
                     r"DIMSE_receiveDataSetInMemory|DIMSE_receiveCommand|DcmDicomDir\s*\(|ChunkInputStream\s+\w+\s*\(")
# The reader itself, and the stream whose captured values are read back from memory.
ALLOWED = {os.path.join("dicomkit", "internal", "DatasetIO.cpp"),
           os.path.join("dicomkit", "internal", "ChunkInputStream.cpp")}
ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")


class OneParserTest(unittest.TestCase):
    def test_no_source_but_the_reader_parses_data_sets(self):
        found = []
        for folder, _, names in os.walk(ROOT):
            if os.sep + "tests" in folder[len(ROOT):]:
                continue
            for name in names:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, ROOT)
                if relative in ALLOWED:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if PARSING.search(line.split("//")[0]):
                            found.append("%s:%d: %s" % (relative, number, line.strip()))
        self.assertEqual(found, [], "data sets parsed outside the guarded reader:\n" + "\n".join(found))


if __name__ == "__main__":
    unittest.main()
