#!/usr/bin/env bash
# Builds the window (preset "default") and starts it, its arguments passed on
# (an archive to open). Needs a display: a desktop session, or xvfb-run for
# one without.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
exec build/default/ui/tarnvik "$@"
