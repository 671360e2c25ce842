#!/usr/bin/env bash
# Builds everything and runs every test suite, with the preset named (default
# "default"; CI uses "ci", the same build with warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
