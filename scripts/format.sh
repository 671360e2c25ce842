#!/usr/bin/env bash
# Formats every C++ file in the repository with the checked-in .clang-format;
# with --check, changes nothing and fails, naming the files, when any would
# change.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
case "${1:-}" in
"") ;;
--check) mode=(--dry-run -Werror) ;;
*)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format "${mode[@]}"
