"""scripts/check-layers on small trees made here: each case is one source and what it includes,
and the faults the check reports for it, the layer order between top folders and the sub-layer
order inside api/ alike."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers")
# Headers every case may include: one in each folder the cases name.
HEADERS = ["api/xmlhelpers/Xml.h", "api/host/IHost.h", "api/framework/Base.h",
           "api/instance/Instance.h", "api/study/Study.h", "api/render2d/View.h",
           "api/render3d/Volume.h", "api/wlreport/Report.h", "gui/Ylvane/Dialog.h",
           "testkit/TestKit.h", "platform/base/CString.h"]
SUB = "api/framework (api sub-layer 2) may not include api/render2d (api sub-layer 9, above it)"
CASES = [
    # (source, includes, faults: the text after "source:line: ", in order)
    ("api/render2d/View.cpp", ["api/framework/Base.h", "api/host/IHost.h"], []),
    ("api/render2d/View.cpp", ["api/render3d/Volume.h"], []),
    ("api/study/Study.cpp", ["api/instance/Instance.h"], []),
    ("api/instance/Instance.cpp", ["api/study/Study.h"], []),
    ("api/framework/Base.cpp", ["api/host/IHost.h", "api/render2d/View.h"],
     ["2: includes api/render2d/View.h: " + SUB]),
    ("api/host/IHost2.h", ["api/xmlhelpers/Xml.h", "api/wlreport/Report.h"],
     ["2: includes api/wlreport/Report.h: api/host (api sub-layer 1) may not include "
      "api/wlreport (api sub-layer 10, above it)"]),
    ("api/framework/tests/BaseTest.cpp", ["api/render2d/View.h", "api/wlreport/Report.h"], []),
    ("api/framework/Base.cpp", ["gui/Ylvane/Dialog.h"], []),
    ("gui/Ylvane/Dialog.cpp", ["api/framework/Base.h"],
     ["1: includes api/framework/Base.h: gui (layer 4) may not include api (layer 5, above it)"]),
    ("api/framework/Base.cpp", ["testkit/TestKit.h"],
     ["1: includes testkit/TestKit.h: testkit is for test code only"]),
    ("api/newpart/Part.cpp", ["api/framework/Base.h"],
     ["1: the folder is in no sub-layer of api in scripts/check-layers"]),
    ("elsewhere/Thing.cpp", [], ["1: the folder is in no layer of scripts/check-layers"]),
]


def faults_of(source, includes):
    with tempfile.TemporaryDirectory(prefix="check-layers-") as root:
        for path in HEADERS + [source]:
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "a") as out:
                if path == source:
                    out.write("".join(f'#include "{name}"\n' for name in includes))
        run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        lines = run.stderr.splitlines()
        return run.returncode, [line for line in lines if not line.startswith("check-layers:")]


class CheckLayersTest(unittest.TestCase):
    def test_each_include_is_judged_by_the_layers_and_the_sub_layers(self):
        for source, includes, expected in CASES:
            with self.subTest(source=source, includes=includes):
                status, faults = faults_of(source, includes)
                self.assertEqual(faults, [f"{source}:{fault}" for fault in expected])
                self.assertEqual(status, 1 if expected else 0)

    def test_every_sub_layer_is_a_folder_of_its_layer(self):
        namespace = {"__name__": "check_layers"}
        with open(SCRIPT) as text:
            exec(compile(text.read(), SCRIPT, "exec"), namespace)
        for layer, order in namespace["SUB_LAYERS"].items():
            folders = [folder for folders in order for folder in folders]
            self.assertEqual(len(folders), len(set(folders)), layer)
            for folder in folders:
                self.assertTrue(folder.startswith(layer + "/"), folder)
                self.assertTrue(os.path.isdir(os.path.join(os.path.dirname(SCRIPT), "..", folder)),
                                folder)


if __name__ == "__main__":
    unittest.main()
