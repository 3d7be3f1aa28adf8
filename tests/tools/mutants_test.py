#!/usr/bin/env python3
"""tools/mutants.py on a tiny C++ file: it names the one mutant the tests
cannot tell apart, and leaves the file as it found it, also when stopped."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "mutants.py"

# Line 2's "v > 10" may become "v >= 10" unnoticed: both give 10 for 10.
CAPPED = "int capped(int v) {\n  if (v > 10) return 10;\n  return v;\n}\n"
CHECKS = """int capped(int v);
int main() {
  return capped(20) == 10 && capped(11) == 10 && capped(10) == 10 && capped(3) == 3 ? 0 : 1;
}
"""


class MutantsToolTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = Path(self.folder.name)
        (self.root / "capped.cpp").write_text(CAPPED)
        (self.root / "checks.cpp").write_text(CHECKS)
        (self.root / "kept.txt").write_text(CAPPED)

    def tearDown(self):
        self.folder.cleanup()

    def command(self, test_command, *extra):
        return [sys.executable, str(TOOL), "--root", str(self.root), "--build", "out",
                "--build-command", "c++ -o prog capped.cpp checks.cpp",
                "--test-command", test_command, *extra, "capped.cpp"]

    def test_reports_the_survivor_and_restores_the_file(self):
        report = self.root / "survivors.txt"
        done = subprocess.run(self.command("./prog", "--report", str(report)),
                              capture_output=True, text=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(report.read_text(), "capped.cpp:2: comparison: > -> >=\n")
        self.assertIn("3 tried, 2 killed, 1 survived", done.stdout)
        self.assertEqual((self.root / "capped.cpp").read_text(), CAPPED)

    def test_a_stopped_run_restores_the_file(self):
        # The tests pass on the unchanged file and hang on a mutant, until stopped.
        tool = subprocess.Popen(self.command("cmp -s capped.cpp kept.txt || exec sleep 60"), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        source = self.root / "capped.cpp"
        deadline = time.monotonic() + 200
        while source.read_text() == CAPPED and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertNotEqual(source.read_text(), CAPPED, "no mutant was written")
        tool.send_signal(signal.SIGINT)
        out, _ = tool.communicate(timeout=60)
        self.assertEqual(tool.returncode, 130, out)
        self.assertIn("stopped by SIGINT", out)
        self.assertEqual(source.read_text(), CAPPED)


if __name__ == "__main__":
    unittest.main()
