#!/usr/bin/env bash
# Measures `tarnvik-cli find` across 100 Bundles of 65,535 entries each
# (6.5 million names), the goal being at most 2 s of CPU.
#
#   bench/find.sh [WORK_DIR] [RUNS]
#
# Builds tarnvik-cli and the Bundle generator with the bench preset, writes
# the largest Bundle into WORK_DIR (default: a new temporary folder) and 100
# copies of its header and directory (16 MiB each; a search reads no entry
# data, so the entries' bytes are left out) into WORK_DIR/find, reads them
# once so that the cache is warm, then runs a wildcard and a substring search
# RUNS times each (default 5) and prints the CPU time (user + system, as the
# kernel counts it) of each run and their median.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench"
work="${1:-$(mktemp -d)}"
runs="${2:-5}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

(cd "$root" && cmake --preset bench >/dev/null)
nice cmake --build "$build" -j2 --target tarnvik-cli tarnvik_make_max_bundle
cli="$build/cli/tarnvik-cli"

cd "$work"
[ -f BUNDLE.000 ] || "$build/bench/cli/tarnvik_make_max_bundle" BUNDLE.000
if [ ! -f find/BUNDLE.099 ]; then
    mkdir -p find
    head -c $((65586 + 65535 * 252)) BUNDLE.000 >find/BUNDLE.000
    for i in $(seq -w 1 99); do cp find/BUNDLE.000 "find/BUNDLE.0$i"; done
fi
cat find/* >/dev/null

for pattern in '*.bmp' 'file1234'; do
    echo "== find '$pattern' across 100 Bundles of 65,535 entries (load average $(cut -d' ' -f1 /proc/loadavg))"
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%U %S' -o time.txt "$cli" find "$pattern" find >/dev/null || true
        # The last line: before it time notes a status other than 0.
        tail -1 time.txt | awk '{ printf "  %.2f s CPU (user %.2f, sys %.2f)\n", $1 + $2, $1, $2 }'
        tail -1 time.txt | awk '{ print $1 + $2 }' >>"cpu-$runs.txt"
    done
    sort -n "cpu-$runs.txt" | awk '{ v[NR] = $1 } END { printf "  median %.2f s CPU\n", v[int((NR + 1) / 2)] }'
    rm -f "cpu-$runs.txt" time.txt
done
