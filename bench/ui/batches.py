#!/usr/bin/env python3
"""Times the window's big batches beside `tarnvik-cli extract` of the same files.

Each pair runs the window's batch (bench/ui/window_extract.cpp: File >
Extract... of the whole archive, or File > Save As... of every file a find of
"*" shows, with Qt's real progress dialog, offscreen) and the tool's extract
back to back, in alternating order, into an empty folder each time, so that
whatever else loads the machine weighs on both alike. The wall time of each
whole program is taken, start-up and opening the archive included, and the
ratio of each pair; the median and the range of the ratios are reported.
Run by bench/ui/batches.sh, which builds the programs and the archive.

    batches.py BUILD_DIR WORK_DIR [RUNS]
"""
import os
import statistics
import subprocess
import sys
import time

build, work = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 11
cli = os.path.join(build, "cli", "tarnvik-cli")
window = os.path.join(build, "bench", "ui", "tarnvik_window_extract")


def clean():
    subprocess.run(["rm", "-rf", "out"], check=True)
    os.sync()


def wall(command):
    clean()
    quiet = [(os.POSIX_SPAWN_OPEN, fd, os.devnull, os.O_WRONLY, 0) for fd in (1, 2)]
    start = time.perf_counter()
    pid = os.posix_spawnp(command[0], command, os.environ, file_actions=quiet)
    _, status, _ = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{command} exited with {os.waitstatus_to_exitcode(status)}")
    return elapsed


def files_written():
    return sum(len(names) for _, _, names in os.walk("out"))


def paired(title, batch, tool):
    wall(batch), wall(tool)  # warm-up
    batches, tools = [], []
    for i in range(runs):
        if i % 2 == 0:
            batches.append(wall(batch)); tools.append(wall(tool))
        else:
            tools.append(wall(tool)); batches.append(wall(batch))
    ratios = sorted(b / t for b, t in zip(batches, tools))
    print(f"\n== {title}")
    print(f"  window: median {statistics.median(batches):.2f} s,"
          f" range {min(batches):.2f}-{max(batches):.2f} s")
    print(f"  tool:   median {statistics.median(tools):.2f} s,"
          f" range {min(tools):.2f}-{max(tools):.2f} s")
    print(f"  ratio:  median {statistics.median(ratios):.3f},"
          f" range {ratios[0]:.3f}-{ratios[-1]:.3f} over {runs} pairs")


os.chdir(work)
print(f"{time.strftime('%Y-%m-%d %H:%M:%S %Z')}, {os.cpu_count()} CPUs,"
      f" load average {os.getloadavg()[0]:.1f} at the start")
tool = [cli, "extract", "-o", "out", "BUNDLE.000"]
for mode, title in (("extract", "Extract... of the whole 65,535-file Bundle"),
                    ("save-as", "Save As... of the 65,535 files a find of \"*\" shows")):
    wall([window, mode, "BUNDLE.000", "out"])
    if files_written() != 65535:
        raise SystemExit(f"{mode} wrote {files_written()} files, not 65,535")
    paired(f"{title}, beside tarnvik-cli extract of the archive (wall)",
           [window, mode, "BUNDLE.000", "out"], tool)
clean()
