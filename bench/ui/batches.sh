#!/usr/bin/env bash
# Times the window's File > Extract... and File > Save As... of the largest
# Bundle's 65,535 files beside `tarnvik-cli extract` of the same files, as
# ratios of paired, interleaved runs (bench/ui/batches.py).
#
#   bench/ui/batches.sh [WORK_DIR] [RUNS]
#
# Builds tarnvik-cli, the Bundle generator and the window's batch driver with
# the bench preset (build/bench) and writes the Bundle (80 MiB) into WORK_DIR
# (default: a new temporary folder; kept for the next run).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/bench"
work="${1:-$(mktemp -d)}"
runs="${2:-11}"
mkdir -p "$work"

(cd "$root" && cmake --preset bench >/dev/null)
nice cmake --build "$build" -j2 --target tarnvik-cli tarnvik_make_max_bundle \
    tarnvik_window_extract
[ -f "$work/BUNDLE.000" ] || "$build/bench/cli/tarnvik_make_max_bundle" "$work/BUNDLE.000"
python3 "$root/bench/ui/batches.py" "$build" "$work" "$runs"
