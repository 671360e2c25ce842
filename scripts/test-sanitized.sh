#!/usr/bin/env bash
# Builds every test suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, leak checks included, and runs them all; the
# replay of the fuzz corpora is one of them. Preset "asan", build/asan.
set -euo pipefail
cd "$(dirname "$0")/.."
# The presets leave the number of jobs to the machine; the suites run one
# per core.
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
