#!/usr/bin/env python3
"""Measures each performance goal as ratios of paired runs.

Each pair runs the tool and its peer back to back, in alternating order, so
that whatever else loads the machine weighs on both alike; the ratio of each
pair is taken, and the median with the lowest and highest of them reported.
Times come from the kernel's accounting of each child (wait4), to the
microsecond. Run by bench/goals.sh, which builds the programs and archives.

    goals.py BUILD_DIR WORK_DIR [RUNS]

Linux shares the processors between sessions (autogroups) before threads:
while other sessions keep both cores busy, a second thread of the tool gains
it no time. GOALS_SHARE_NICE=-15 runs the pairs in a session of their own
at that nice level, to measure what the machine allows when it is not shared.
"""
import os
import statistics
import subprocess
import sys
import time

build, work = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 11
cli = os.path.join(build, "cli", "tarnvik-cli")
floor = os.path.join(build, "bench", "cli", "tarnvik_extract_floor")


class Run:
    def __init__(self, wall, user, system):
        self.wall, self.user, self.system = wall, user, system
        self.cpu = user + system


def run(command):
    quiet = [(os.POSIX_SPAWN_OPEN, fd, os.devnull, os.O_WRONLY, 0) for fd in (1, 2)]
    start = time.perf_counter()
    pid = os.posix_spawnp(command[0], command, os.environ, file_actions=quiet)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{command} exited with {os.waitstatus_to_exitcode(status)}")
    return Run(wall, usage.ru_utime, usage.ru_stime)


def peak_kib(command):
    """Peak resident memory through /usr/bin/time: a child of this script
    starts out with the script's memory, which the kernel counts as its peak."""
    clean()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", "peak.txt"] + command, check=True,
                   stdout=subprocess.DEVNULL)
    return int(open("peak.txt").read().split()[-1])


def clean():
    subprocess.run(["rm", "-rf", "out", "copy.bin"], check=True)
    os.sync()


def paired(title, tool, peer, measure, prepare=None, count=runs):
    """Runs tool and peer `count` times each, interleaved; returns the ratios."""
    def once(command):
        if prepare:
            prepare()
        return run(command)

    once(tool), once(peer)  # warm-up
    tools, peers = [], []
    for i in range(count):
        if i % 2 == 0:
            tools.append(once(tool)); peers.append(once(peer))
        else:
            peers.append(once(peer)); tools.append(once(tool))
    ratios = sorted(measure(t) / measure(p) for t, p in zip(tools, peers))
    def median(values):
        return statistics.median(values)
    print(f"\n== {title}")
    for name, results in (("tool", tools), ("peer", peers)):
        print(f"  {name}: wall {median([r.wall for r in results]) * 1000:9.1f} ms"
              f"  cpu {median([r.cpu for r in results]) * 1000:9.1f} ms"
              f" (user {median([r.user for r in results]) * 1000:.1f},"
              f" sys {median([r.system for r in results]) * 1000:.1f})")
    print(f"  ratio: median {median(ratios):.3f}, range {ratios[0]:.3f}-{ratios[-1]:.3f}"
          f" over {count} pairs")
    return tools, peers


def wall(r):
    return r.wall


def cpu(r):
    return r.cpu


def system_calls_per_file():
    clean()
    trace = subprocess.run(["strace", "-c", "-f", "-o", "strace.txt", cli, "extract", "-o", "out",
                            "BUNDLE.000"], stdout=subprocess.DEVNULL)
    if trace.returncode != 0:
        raise SystemExit("strace run failed")
    lines = open("strace.txt").read().splitlines()
    total = next(line for line in lines if line.rstrip().endswith("total"))
    calls = int(total.split()[3])
    print("\n== System calls extracting 65,535 files (strace -c -f)")
    print("\n".join("  " + line for line in lines))
    print(f"  {calls} calls, {calls / 65535:.2f} a file")


os.chdir(work)
share_nice = os.environ.get("GOALS_SHARE_NICE")
if share_nice:
    os.setsid()
    with open("/proc/self/autogroup", "w") as group:
        group.write(share_nice)
print(f"{time.strftime('%Y-%m-%d %H:%M:%S %Z')}, {os.cpu_count()} CPUs,"
      f" load average {os.getloadavg()[0]:.1f} at the start"
      + (f", session nice {share_nice}" if share_nice else ""))

paired("Extract 65,535 files: tarnvik-cli beside 7zz x of a stored zip (wall)",
       [cli, "extract", "-o", "out", "BUNDLE.000"], ["7zz", "x", "-y", "-oout", "bundle.zip"],
       wall, prepare=clean)
paired("Extract 65,535 files: tarnvik-cli beside the 3-call floor (CPU)",
       [cli, "extract", "-o", "out", "BUNDLE.000"], [floor, "BUNDLE.000", "out"], cpu,
       prepare=clean)
system_calls_per_file()
paired("Extract one 1 GiB entry at offset 8 beside cp of a 1 GiB file (wall)",
       [cli, "extract", "-o", "out", "LARGE.DAT"], ["cp", "LARGE.DAT", "copy.bin"], wall,
       prepare=clean, count=max(5, runs // 2))
paired("List the 65,535-entry Bundle beside bsdtar -tvf (CPU)",
       [cli, "list", "BUNDLE.000"], ["bsdtar", "-tvf", "bundle.tar"], cpu)
paired("List the 1,000,000-record Data file beside bsdtar -tvf (CPU)",
       [cli, "list", "RECORDS.DAT"], ["bsdtar", "-tvf", "records.tar"], cpu)
paired("List --json the 1,000,000-record Data file beside bsdtar -tvf (CPU)",
       [cli, "list", "--json", "RECORDS.DAT"], ["bsdtar", "-tvf", "records.tar"], cpu)
print("\n== Peak resident memory (/usr/bin/time -f %M)")
for title, command in (("list 1,000,000 records", [cli, "list", "RECORDS.DAT"]),
                       ("list 65,535 records", [cli, "list", "RECORDS64K.DAT"]),
                       ("list --json 1,000,000 records", [cli, "list", "--json", "RECORDS.DAT"]),
                       ("list --json 65,535 records", [cli, "list", "--json", "RECORDS64K.DAT"]),
                       ("extract the 1 GiB entry", [cli, "extract", "-o", "out", "LARGE.DAT"]),
                       ("cp of the 1 GiB file", ["cp", "LARGE.DAT", "copy.bin"])):
    print(f"  {title}: {peak_kib(command)} KiB")
clean()
