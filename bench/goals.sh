#!/usr/bin/env bash
# Reproduces every row of the performance goals in docs/performance.md as
# ratios of paired, interleaved runs (bench/goals.py), with their spread.
#
#   bench/goals.sh [WORK_DIR] [RUNS]
#
# Builds tarnvik-cli, the bench programs and the window benchmark with the
# bench preset (build/bench), installs 7zz (7zip), bsdtar
# (libarchive-tools) and strace if they are missing, and writes the archives
# into WORK_DIR (default: a new temporary folder; about 3 GiB; kept for the
# next run). The window's row is BM_OpenDataFileToPaintedTree of the window
# benchmark, run last.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench"
work="${1:-$(mktemp -d)}"
runs="${2:-11}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

missing=()
command -v bsdtar >/dev/null || missing+=(libarchive-tools)
command -v 7zz >/dev/null || missing+=(7zip)
command -v strace >/dev/null || missing+=(strace)
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

(cd "$root" && cmake --preset bench >/dev/null)
nice cmake --build "$build" -j2 --target tarnvik-cli tarnvik_make_max_bundle \
    tarnvik_make_data_files tarnvik_extract_floor tarnvik_ui_bench
cli="$build/cli/tarnvik-cli"

cd "$work"
if [ ! -f bundle.zip ]; then
    rm -rf files
    "$build/bench/cli/tarnvik_make_max_bundle" BUNDLE.000
    "$cli" extract -o files BUNDLE.000
    (cd files && bsdtar -cf ../bundle.tar data && 7zz a -tzip -mx=0 ../bundle.zip data >/dev/null)
    rm -rf files
fi
[ -f LARGE.DAT ] || "$build/bench/cli/tarnvik_make_data_files" .
sync

python3 "$root/bench/goals.py" "$build" "$work" "$runs"

echo
echo "== Window: open the 1,000,000-record Data file to a painted tree (CPU)"
"$build/bench/ui/tarnvik_ui_bench" --benchmark_filter=BM_OpenDataFileToPaintedTree \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
