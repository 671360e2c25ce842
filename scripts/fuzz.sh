#!/usr/bin/env bash
# Builds the fuzzers (preset "fuzz", clang) and runs one of them at low
# priority, one job, on its seeds and on what earlier runs found.
#
#     scripts/fuzz.sh bundle|data|extraction|replacement|preview [libFuzzer options, e.g. -runs=10000000]
#
# New inputs go to build/fuzz/corpus/<target>, failing ones to
# build/fuzz/artifacts/<target>/; copy those to fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: scripts/fuzz.sh bundle|data|extraction|replacement|preview [libFuzzer options]}
shift
case $target in
bundle) max_len=80000 ;;
data) max_len=8192 ;;
extraction) max_len=4096 ;;
replacement) max_len=4096 ;;
preview) max_len=8192 ;;
*) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac

cmake --preset fuzz >/dev/null
nice cmake --build --preset fuzz --target "tarnvik_fuzz_$target"

work=build/fuzz/corpus/$target
artifacts=build/fuzz/artifacts/$target
mkdir -p "$work" "$artifacts"
# The scratch archives and extracted entries stay in memory.
export TMPDIR=${TMPDIR:-/dev/shm}
# The replacement input is a stream of choices, with no words to suggest.
dict=()
[[ -f fuzz/$target.dict ]] && dict=(-dict="fuzz/$target.dict")
exec nice build/fuzz/fuzz/tarnvik_fuzz_$target "$work" "fuzz/corpus/$target" \
    "${dict[@]}" -max_len=$max_len -timeout=10 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$@"
