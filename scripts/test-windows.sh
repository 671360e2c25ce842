#!/usr/bin/env bash
# Cross-builds the library, the tool and their tests for Windows with
# MinGW-w64, runs the tests under Wine, checks that the Windows tool lists and
# extracts the examples byte for byte as the Linux tool does (when that one
# is built, in build/default or build/ci), and makes the ZIP.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all
cmake --preset windows
cmake --build --preset windows
# The first run of Wine makes its prefix; doing it here keeps it out of the
# tests' time.
mkdir -p "$WINEPREFIX"
wineboot --init > /dev/null 2>&1 || true
ctest --preset windows

tool=build/windows/cli/tarnvik-cli.exe
for linux in build/ci/cli/tarnvik-cli build/default/cli/tarnvik-cli; do
    [ -x "$linux" ] || continue
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for archive in examples/BUNDLE.000 examples/SAMPLE.DAT; do
        for listing in "list" "list --json" "list --hash" "list --json --hash"; do
            # shellcheck disable=SC2086
            cmp <("$linux" $listing "$archive") <(wine "$tool" $listing "$archive")
        done
        "$linux" extract -o "$work/linux" "$archive" > "$work/linux.out" 2>&1
        wine "$tool" extract -o "$work/windows" "$archive" > "$work/windows.out" 2>&1
        cmp "$work/linux.out" "$work/windows.out"
        diff -r "$work/linux" "$work/windows"
        rm -rf "$work/linux" "$work/windows"
    done
    echo "The Windows tool lists and extracts the examples as $linux does"
    break
done

# The ZIP holds the tool, the README and the licence, and the tool needs
# no DLL that Windows does not bring.
(cd build/windows && cpack -G ZIP > /dev/null)
zip=$(ls build/windows/tarnvik-cli-*.zip)
listed=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
[ "$listed" = "LICENSE README.md tarnvik-cli.exe " ] || {
    echo "$zip holds: $listed" >&2
    exit 1
}
dlls=$(x86_64-w64-mingw32-objdump -p "$tool" | sed -n 's/^\s*DLL Name: //p' | sort | tr '\n' ' ')
for dll in $dlls; do
    case "${dll,,}" in
    kernel32.dll | advapi32.dll | bcrypt.dll | shell32.dll | user32.dll | msvcrt.dll | \
        api-ms-win-crt-*.dll) ;;
    *)
        echo "tarnvik-cli.exe needs $dll, which Windows does not bring" >&2
        exit 1
        ;;
    esac
done
echo "$zip: $listed; the tool needs $dlls"
