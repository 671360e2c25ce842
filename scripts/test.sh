#!/usr/bin/env bash
# Builds everything and runs every test suite, with the preset named (default
# "default"; CI uses "ci", the same build with warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."
# The presets leave the number of jobs to the machine; the suites run one
# per core.
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
preset="${1:-default}"

scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
