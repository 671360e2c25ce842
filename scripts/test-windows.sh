#!/usr/bin/env bash
# Cross-builds the window, the library, the tool and their tests for Windows
# with MinGW-w64 and a Qt built for it (scripts/build-qt-mingw.sh, cached
# outside the clone), runs the tests under Wine, the window's end to end
# and the installer's included, checks that the Windows tool lists and
# extracts the examples byte for byte as the Linux tool does (when that one
# is built, in build/default or build/ci), and makes the ZIP and the
# installer.
set -euo pipefail
cd "$(dirname "$0")/.."
# The presets leave the number of jobs to the machine; the suites run one
# per core.
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

scripts/install-deps.sh

TARNVIK_QT_MINGW=$(scripts/build-qt-mingw.sh)
export TARNVIK_QT_MINGW
export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all
cmake --preset windows
cmake --build --preset windows
cmake --build --preset windows --target tarnvik_installer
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

# The ZIP holds the programs, the Qt DLLs and plugins the window needs, the
# README, the window's page and the Windows notes, and the licence, and nothing in it needs a DLL that is neither in it
# nor one Windows brings.
(cd build/windows && cpack -G ZIP > /dev/null)
zip=$(ls build/windows/tarnvik-*-windows-x86_64.zip)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked" "${work:-}"' EXIT
unzip -q "$zip" -d "$unpacked"
listed=$(cd "$unpacked"/* && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
for needed in tarnvik.exe tarnvik-cli.exe README.md docs/window.md docs/windows.md LICENSE Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qtga.dll \
    translations/qtbase_de.qm translations/qtbase_fr.qm; do
    [[ " $listed " == *" $needed "* ]] || {
        echo "$zip lacks $needed; it holds: $listed" >&2
        exit 1
    }
done
shipped=$(cd "$unpacked"/* && find . -iname '*.dll' -printf '%f\n' | tr '[:upper:]' '[:lower:]')
while IFS= read -r -d '' program; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p'); do
        dll=${dll,,}
        grep -qxF "$dll" <<< "$shipped" && continue
        case "$dll" in
        advapi32.dll | authz.dll | bcrypt.dll | comdlg32.dll | crypt32.dll | d3d11.dll | \
            d3d12.dll | d3d9.dll | dnsapi.dll | dwmapi.dll | dwrite.dll | dxgi.dll | gdi32.dll | \
            imm32.dll | iphlpapi.dll | kernel32.dll | mpr.dll | msvcrt.dll | netapi32.dll | shcore.dll | \
            ole32.dll | oleaut32.dll | secur32.dll | setupapi.dll | shell32.dll | shlwapi.dll | \
            user32.dll | userenv.dll | uxtheme.dll | version.dll | winmm.dll | winspool.drv | \
            ws2_32.dll | wtsapi32.dll | api-ms-win-*.dll) ;;
        *)
            echo "${program#"$unpacked"/*/} needs $dll, which neither the ZIP nor Windows brings" >&2
            exit 1
            ;;
        esac
    done
done < <(find "$unpacked" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
echo "$zip holds: $listed"
echo "Nothing in it needs a DLL but its own and Windows's"
ls build/windows/tarnvik-*-setup.exe
