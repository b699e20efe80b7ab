"""Compressed images of a disc shown as a user opens the study: a CT study of four one-image
series in the default 2 x 2 virtual monitors, their files compressed after the DICOMDIR was made
by dcmcjpls (lossless, coded at 16 bits and at the 12 bits stored) and by gdcmconv (JPEG-LS and
JPEG 2000 lossless). Each pane shows its image as dcmj2pnm renders the file before compression.
PELIDOR_SHOTS=<folder> keeps the screenshot to look at."""
import os
import shutil
import subprocess
import sys
import unittest

import pelidor_screen_test as screen

# Series n's file and the program that compresses it in place of the native one.
CASES = [
    (1, ["dcmcjpls", "-q"]),
    (2, ["dcmcjpls", "-q", "+pc"]),
    (3, ["gdcmconv", "--jpegls"]),
    (4, ["gdcmconv", "--j2k"]),
]


class CompressedImagesTest(screen.ScreenCase):
    COUNTS = (1,) * 4

    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpls", "gdcmconv"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        super().setUpClass()
        # dcmj2pnm reads neither JPEG-LS nor JPEG 2000: the renders are of the native copies.
        for series, compress in CASES:
            path = cls.files[series][0]
            native = os.path.join(cls.folder, "native-%d.dcm" % series)
            shutil.copyfile(path, native)
            subprocess.run(compress + [native, path], check=True)
            cls.files[series] = [native]

    def test_each_pane_shows_its_compressed_image(self):
        p = self.start_and_open_first_row()
        for index, (series, _) in enumerate(CASES):
            self.pane_showing(p, index, series, 1)
        self.keep("compressed-images")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
