#!/usr/bin/env python3
"""Whole-process figures of the tervanel command: the cold start of a
one-step headless run, and the peak memory of headless runs of "Level70" and
of the benchmarks' full level (bench/data/FullLevel100.json, put beside the
shipped scenes in a temporary content folder of links, and baked there).

    bench/process_bench.py [BUILD_DIR] [--runs N]

Each case runs once to warm the file cache, then N times (default 20); the
wall and CPU time (user + system, from the kernel's accounting of the
finished child) are given as min / median / max, and the peak resident set
(as /usr/bin/time reports it, %M) as its median. The times include
/usr/bin/time's own start, about a tenth of a millisecond. The machine's load average is printed
first: on a shared machine read the medians.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent


def run_once(command, report):
    # Started through /usr/bin/time, a small process whose own report of its
    # child's peak is read: a child forked from this Python process would
    # count its memory as its own until the exec.
    timed = ["/usr/bin/time", "-o", str(report), "-f", "%M"] + command
    start = time.perf_counter()
    child = subprocess.Popen(timed, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"process_bench: {' '.join(command)} failed: {err}")
    peak_kib = int(report.read_text().split()[-1])
    return wall, usage.ru_utime + usage.ru_stime, peak_kib / 1024.0


def measure(name, command, runs, report):
    run_once(command, report)
    walls, cpus, peaks = [], [], []
    for _ in range(runs):
        wall, cpu, peak = run_once(command, report)
        walls.append(wall * 1000.0)
        cpus.append(cpu * 1000.0)
        peaks.append(peak)

    def spread(values):
        return f"{min(values):6.2f} / {statistics.median(values):6.2f} / {max(values):6.2f}"

    print(f"{name:<24} wall ms {spread(walls)}   cpu ms {spread(cpus)}   "
          f"peak MiB {statistics.median(peaks):5.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=str(SOURCE / "build" / "release"))
    parser.add_argument("--runs", type=int, default=20)
    options = parser.parse_args()
    binary = Path(options.build) / "tervanel"
    if not binary.is_file():
        sys.exit(f"process_bench: no {binary}: build the tervanel target first")

    with tempfile.TemporaryDirectory(prefix="tervanel-process-bench-") as work:
        work = Path(work)
        content = work / "content"
        (content / "scenes").mkdir(parents=True)
        for entry in (SOURCE / "content").iterdir():
            if entry.name != "scenes":
                (content / entry.name).symlink_to(entry)
        for scene in (SOURCE / "content" / "scenes").iterdir():
            (content / "scenes" / scene.name).symlink_to(scene)
        (content / "scenes" / "FullLevel100.json").symlink_to(
            SOURCE / "bench" / "data" / "FullLevel100.json")
        # Baked as the shipped scenes are, so its load reads its mesh.
        subprocess.run([str(binary), "bake", "--content", str(content)], check=True,
                       stdout=subprocess.DEVNULL)
        save = work / "save"
        save.mkdir()
        scripts = {
            "one-step run": "frame\n",
            "Level70 headless": "seed 1\nload Level70\nadvance 1\n",
            "full level headless": "seed 1\nload FullLevel100\nadvance 1\n",
        }
        print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs; "
              f"{options.runs} runs each after one to warm up; {binary}")
        for name, text in scripts.items():
            script = work / (name.replace(" ", "-") + ".txt")
            script.write_text(text)
            measure(name, [str(binary), "run", "--quiet", "--content", str(content),
                           "--save-dir", str(save), str(script)], options.runs, work / "time")
        measure("check", [str(binary), "check", "--content", str(SOURCE / "content")],
                max(3, options.runs // 4), work / "time")


if __name__ == "__main__":
    main()
