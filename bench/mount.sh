#!/usr/bin/env bash
# Measures the goals of tarnvik-cli mount (bench/mount.py) on the archives of
# bench/goals.sh: tar of the mounted largest Bundle beside tar of its
# extraction, cat of a 1 GiB entry through the mount beside cat of a file,
# mounting a 1,000,000-record Data file until ls answers, find through it,
# the mount's memory, and ls -l of 40,000 names chosen to crowd a hash.
#
#   bench/mount.sh [WORK_DIR] [RUNS]
#
# WORK_DIR (default: a new temporary folder) keeps the archives for the next
# run; needs FUSE (/dev/fuse, fusermount3) and about 3 GiB.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench"
work="${1:-$(mktemp -d)}"
runs="${2:-11}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

(cd "$root" && cmake --preset bench >/dev/null)
nice cmake --build "$build" -j2 --target tarnvik-cli tarnvik_make_max_bundle tarnvik_make_data_files \
    tarnvik_make_crowded_names

cd "$work"
[ -f BUNDLE.000 ] || "$build/bench/cli/tarnvik_make_max_bundle" BUNDLE.000
[ -f LARGE.DAT ] || "$build/bench/cli/tarnvik_make_data_files" .
[ -f BUCKETED.DAT ] || "$build/bench/cli/tarnvik_make_crowded_names" .
sync

python3 "$root/bench/mount.py" "$build" "$work" "$runs"
