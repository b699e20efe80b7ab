"""scripts/check-layers on small trees made here: the viewer shell, the plug-ins and the study
list share a layer, yet one including another's header fails with a fault naming both, whether
the include names the folder, goes through an include root or sits beside the file; their tests
may include one another, and each may include what they share in api/. An include up a layer
still fails."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers")

# Path: the headers it includes. Each plug-in on api/ and its own headers alone; a test of the
# viewer loads the mammography plug-in.
APART = {
    "api/host/SharedIds.h": [],
    "api/render2d/Cell.h": [],
    "view2d/View.h": ["api/host/SharedIds.h"],
    "view2d/View.cpp": ["view2d/View.h", "api/render2d/Cell.h"],
    "mammo/Unit.h": ["api/host/SharedIds.h"],
    "mammo/Entry.cpp": ["Unit.h", "api/host/SharedIds.h"],
    "worklist/Marnoc/List.h": [],
    "worklist/Marnoc/List.cpp": ["Marnoc/List.h", "api/host/SharedIds.h"],
    "viewer/module/Ids.h": [],
    "viewer/module/Open.cpp": ["module/Ids.h", "api/host/SharedIds.h"],
    "units3d/common/States.h": [],
    "units3d/common/States.cpp": ["States.h", "api/host/SharedIds.h"],
    "viewer/layout/tests/MammoTest.cpp": ["mammo/Unit.h", "viewer/module/Ids.h", "Marnoc/List.h"],
}
# Includes of another plug-in, each with the fault it gives.
CROSSING = {
    "mammo/Unit.cpp": (["mammo/Unit.h", "Marnoc/List.h"],
                       "mammo/Unit.cpp:2: includes worklist/Marnoc/List.h: mammo may not include "
                       "worklist (each stands on api/ alone)"),
    "view2d/Ids.cpp": (["view2d/View.h", "units3d/common/States.h"],
                       "view2d/Ids.cpp:2: includes units3d/common/States.h: view2d may not include "
                       "units3d (each stands on api/ alone)"),
    "units3d/common/Tools.cpp": (["viewer/module/Ids.h"],
                                 "units3d/common/Tools.cpp:1: includes viewer/module/Ids.h: units3d may "
                                 "not include viewer (each stands on api/ alone)"),
    "viewer/module/List.cpp": (["module/Ids.h", "Marnoc/List.h"],
                               "viewer/module/List.cpp:2: includes worklist/Marnoc/List.h: viewer may "
                               "not include worklist (each stands on api/ alone)"),
    "view2d/Unit.cpp": (["../mammo/Unit.h"],
                        "view2d/Unit.cpp:1: includes mammo/Unit.h: view2d may not include mammo "
                        "(each stands on api/ alone)"),
}


def check(tree):
    """The script's exit code and fault lines (without the closing count) on the tree."""
    with tempfile.TemporaryDirectory(prefix="check-layers-") as root:
        for path, includes in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write("".join(f'#include "{name}"\n' for name in includes))
        run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        lines = run.stderr.splitlines()
        return run.returncode, lines[:-1] if run.returncode else lines


class CheckLayersTest(unittest.TestCase):
    def test_plugins_on_api_alone_pass(self):
        self.assertEqual(check(APART), (0, []))

    def test_a_plugin_including_another_fails_naming_both(self):
        tree = dict(APART, **{path: includes for path, (includes, _) in CROSSING.items()})
        self.assertEqual(check(tree), (1, sorted(fault for _, fault in CROSSING.values())))

    def test_an_include_up_a_layer_still_fails(self):
        code, faults = check(dict(APART, **{"api/render2d/Cell.cpp": ["api/render2d/Cell.h", "view2d/View.h"]}))
        self.assertEqual(code, 1)
        self.assertEqual(len(faults), 1)
        self.assertTrue(faults[0].startswith("api/render2d/Cell.cpp:2: includes view2d/View.h: "), faults[0])
        self.assertTrue(faults[0].endswith("above it)"), faults[0])


if __name__ == "__main__":
    unittest.main()
