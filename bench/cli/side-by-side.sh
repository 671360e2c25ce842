#!/usr/bin/env bash
# Times tarnvik-cli on the largest Bundle the format allows (65,535 stored
# files, 64 MiB) beside the usual tools on the same files: listing against
# `bsdtar -tvf` on a tar, extracting against `7zz x` on a stored zip.
#
#   bench/cli/side-by-side.sh [WORK_DIR]
#
# Builds an optimised tarnvik-cli in build/bench-cli, installs bsdtar
# (libarchive-tools), 7zz (7zip) and hyperfine if they are missing, and leaves
# the archives in WORK_DIR (default: a new temporary folder).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/bench-cli"
work="${1:-$(mktemp -d)}"
mkdir -p "$work"

missing=()
command -v bsdtar >/dev/null || missing+=(libarchive-tools)
command -v 7zz >/dev/null || missing+=(7zip)
command -v hyperfine >/dev/null || missing+=(hyperfine)
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTARNVIK_BUILD_TESTS=OFF -DTARNVIK_BUILD_BENCH=ON >/dev/null
nice cmake --build "$build" -j2 --target tarnvik-cli tarnvik_make_max_bundle
cli="$build/cli/tarnvik-cli"

cd "$work"
rm -rf files check bundle.tar bundle.zip
"$build/bench/cli/tarnvik_make_max_bundle" BUNDLE.000
"$cli" extract -o files BUNDLE.000
(cd files && bsdtar -cf ../bundle.tar data && 7zz a -tzip -mx=0 ../bundle.zip data >/dev/null)
# The zip holds the same bytes as the Bundle.
7zz x -y -ocheck bundle.zip >/dev/null
diff -r files check >/dev/null
rm -rf check
ls -l BUNDLE.000 bundle.tar bundle.zip

echo
echo "== Listing 65,535 entries"
hyperfine -N --warmup 3 --runs 20 \
    "$cli list BUNDLE.000" \
    "$cli list --json BUNDLE.000" \
    "bsdtar -tvf bundle.tar"

echo
echo "== Extracting 65,535 entries"
hyperfine -N --warmup 1 --runs 10 --prepare "rm -rf out" \
    "$cli extract -o out BUNDLE.000" \
    "7zz x -y -oout bundle.zip"
rm -rf out
