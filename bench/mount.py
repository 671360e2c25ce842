#!/usr/bin/env python3
"""Measures the goals of tarnvik-cli mount, run by bench/mount.sh.

    mount.py BUILD_DIR WORK_DIR [RUNS]

WORK_DIR holds BUNDLE.000 (65,535 entries), RECORDS.DAT (1,000,000
records) and LARGE.DAT (one 1 GiB entry), as bench/goals.sh makes them, and
CROWDED.DAT, BUCKETED.DAT and ORDINARY.DAT (40,000 files each,
bench/cli/make_crowded_names).
Pairs run the mount and its peer back to back, alternating which goes
first, on warm caches; times are wall times (wait4 for the children).
"""
import os
import statistics
import subprocess
import sys
import time

build, work = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 11
cli = os.path.join(build, "cli", "tarnvik-cli")


def wall(command, stdout=subprocess.DEVNULL):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=stdout)
    return time.perf_counter() - start


def mount(archive, point):
    os.makedirs(point, exist_ok=True)
    subprocess.run([cli, "mount", archive, point], check=True)


def unmount(point):
    subprocess.run(["fusermount3", "-u", point], check=True)


def paired(title, tool, peer, count):
    wall(tool), wall(peer)  # warm-up: the kernel's caches of both filled
    tools, peers = [], []
    for i in range(count):
        if i % 2 == 0:
            tools.append(wall(tool)); peers.append(wall(peer))
        else:
            peers.append(wall(peer)); tools.append(wall(tool))
    ratios = sorted(t / p for t, p in zip(tools, peers))
    print(f"\n== {title}")
    print(f"  mount: {statistics.median(tools) * 1000:.1f} ms,"
          f" peer: {statistics.median(peers) * 1000:.1f} ms (medians)")
    print(f"  ratio: median {statistics.median(ratios):.3f},"
          f" range {ratios[0]:.3f}-{ratios[-1]:.3f} over {count} pairs")


def cat(path):
    return ["sh", "-c", f"cat '{path}' >/dev/null"]


os.chdir(work)
print(f"{time.strftime('%Y-%m-%d %H:%M:%S %Z')}, {os.cpu_count()} CPUs,"
      f" load average {os.getloadavg()[0]:.1f} at the start")

if not os.path.isdir("bundle-out"):
    subprocess.run([cli, "extract", "-o", "bundle-out", "BUNDLE.000"], check=True)
if not os.path.isfile("large-out/large.bin"):
    subprocess.run([cli, "extract", "-o", "large-out", "LARGE.DAT"], check=True)

mount("BUNDLE.000", "mnt-bundle")
mount("LARGE.DAT", "mnt-large")
try:
    paired("tar -cf /dev/null of the 65,535-entry Bundle's mount beside its extraction (wall)",
           ["tar", "-cf", "/dev/null", "-C", "mnt-bundle", "."],
           ["tar", "-cf", "/dev/null", "-C", "bundle-out", "."], runs)
    paired("tar -cf - | cat >/dev/null, the same two, every byte read (wall)",
           ["sh", "-c", "tar -cf - -C mnt-bundle . | cat >/dev/null"],
           ["sh", "-c", "tar -cf - -C bundle-out . | cat >/dev/null"], runs)
    paired("cat of the 1 GiB entry through the mount beside cat of the same bytes in a file (wall)",
           cat("mnt-large/large.bin"), cat("large-out/large.bin"), max(5, runs // 2))
finally:
    unmount("mnt-bundle")
    unmount("mnt-large")

print("\n== Mounting the 1,000,000-record Data file until ls answers (wall)")
times = []
for _ in range(5):
    os.makedirs("mnt-records", exist_ok=True)
    start = time.perf_counter()
    mount("RECORDS.DAT", "mnt-records")
    listing = subprocess.run(["ls", "mnt-records"], check=True, capture_output=True).stdout
    times.append(time.perf_counter() - start)
    unmount("mnt-records")
    assert listing.count(b"\n") == 10000
print("  " + ", ".join(f"{t * 1000:.0f}" for t in times) + f" ms; median {statistics.median(times) * 1000:.0f} ms")

print("\n== find MOUNT -type f | wc -l on a fresh mount of it (wall), and the mount's memory")
times = []
for _ in range(5):
    daemon = subprocess.Popen([cli, "mount", "-f", "RECORDS.DAT", "mnt-records"])
    while subprocess.run(["mountpoint", "-q", "mnt-records"]).returncode != 0:
        time.sleep(0.01)
    start = time.perf_counter()
    count = subprocess.run(["sh", "-c", "find mnt-records -type f | wc -l"], check=True,
                           capture_output=True).stdout
    times.append(time.perf_counter() - start)
    assert int(count) == 990000
    status = open(f"/proc/{daemon.pid}/status").read()
    peak = next(int(line.split()[1]) for line in status.splitlines() if line.startswith("VmHWM"))
    unmount("mnt-records")
    daemon.wait()
print("  " + ", ".join(f"{t:.2f}" for t in times) + f" s; median {statistics.median(times):.2f} s")
print(f"  peak resident memory of the mount after the find: {peak} KiB,"
      f" {peak * 1024 / 1000000:.1f} bytes a record")

print("\n== ls -l of 40,000 files on a fresh mount: names chosen to crowd one range of"
      " slots under an unkeyed hash, or one bucket of std::hash, beside ordinary names"
      " (wall, and the mount's CPU time)")
ticks = os.sysconf("SC_CLK_TCK")
for archive in ["CROWDED.DAT", "BUCKETED.DAT", "ORDINARY.DAT"]:
    times, cpu = [], []
    for _ in range(5):
        os.makedirs("mnt-names", exist_ok=True)
        daemon = subprocess.Popen([cli, "mount", "-f", archive, "mnt-names"])
        while subprocess.run(["mountpoint", "-q", "mnt-names"]).returncode != 0:
            time.sleep(0.01)
        times.append(wall(["ls", "-l", "mnt-names"]))
        fields = open(f"/proc/{daemon.pid}/stat").read().rsplit(")", 1)[1].split()
        cpu.append((int(fields[11]) + int(fields[12])) / ticks)
        unmount("mnt-names")
        daemon.wait()
    print(f"  {archive}: wall " + ", ".join(f"{t:.2f}" for t in times) +
          f" s, median {statistics.median(times):.2f} s;"
          f" mount CPU median {statistics.median(cpu):.2f} s")
