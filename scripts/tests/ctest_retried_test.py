"""scripts/ctest-retried on what ctest itself prints: a project made here with a steady test, one
that fails its first try only and one that always fails, run by ctest with CI's rerun, one job and
several. Only the test that passed on its rerun is named; a run with no rerun says none."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ctest-retried")
PROJECT = """cmake_minimum_required(VERSION 3.16)
project(retries NONE)
enable_testing()
add_test(NAME steady.one COMMAND true)
add_test(NAME flaky_first-try COMMAND sh -c "test -e seen || { touch seen; exit 1; }")
add_test(NAME broken COMMAND false)
add_test(NAME steady.two COMMAND true)
"""


def run(*command, cwd):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True)


class CtestRetriedTest(unittest.TestCase):
    def retried_in(self, jobs, *tests):
        with tempfile.TemporaryDirectory(prefix="ctest-retried-") as folder:
            with open(os.path.join(folder, "CMakeLists.txt"), "w") as out:
                out.write(PROJECT)
            build = os.path.join(folder, "build")
            self.assertEqual(run("cmake", "-S", folder, "-B", build, cwd=folder).returncode, 0)
            ctest = run("ctest", "--output-on-failure", "-j", str(jobs), "--repeat", "until-pass:2",
                        *tests, cwd=build)
            log = os.path.join(folder, "ctest.log")
            with open(log, "w") as out:
                out.write(ctest.stdout + ctest.stderr)
            return run(sys.executable, SCRIPT, log, cwd=folder).stdout.strip()

    def test_only_the_test_that_passed_on_its_rerun_is_named(self):
        for jobs in (1, 4):
            with self.subTest(jobs=jobs):
                self.assertEqual(self.retried_in(jobs), "retried: flaky_first-try (passed only when run again)")

    def test_a_run_without_reruns_says_none(self):
        self.assertEqual(self.retried_in(2, "-R", "steady|broken"), "retried: none")


if __name__ == "__main__":
    unittest.main()
