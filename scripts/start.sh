#!/usr/bin/env bash
# Builds the window alone (preset "window", build/window) and starts it, its
# arguments passed on (an archive to open). Installs only what the window
# needs; scripts/test.sh installs the rest. Needs a display: a desktop
# session, or xvfb-run for one without.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh window
cmake --preset window
cmake --build --preset window
exec build/window/ui/tarnvik "$@"
