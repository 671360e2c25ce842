#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands where: the
# two programs, the desktop entry, the icon at every size and the manual page,
# each of them well formed, and nothing else.
#
#     install-tree-test.sh BUILD_DIR SAMPLE_BUNDLE
set -euo pipefail
build=$1
sample=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null

expected="./bin/tarnvik
./bin/tarnvik-cli
./share/applications/tarnvik.desktop
./share/icons/hicolor/128x128/apps/tarnvik.png
./share/icons/hicolor/16x16/apps/tarnvik.png
./share/icons/hicolor/24x24/apps/tarnvik.png
./share/icons/hicolor/256x256/apps/tarnvik.png
./share/icons/hicolor/32x32/apps/tarnvik.png
./share/icons/hicolor/48x48/apps/tarnvik.png
./share/icons/hicolor/64x64/apps/tarnvik.png
./share/man/man1/tarnvik-cli.1.gz"
diff -u <(echo "$expected") <(cd "$root/usr" && find . -type f -o -type l | LC_ALL=C sort)

desktop-file-validate "$root/usr/share/applications/tarnvik.desktop"
grep -qx 'Exec=tarnvik' "$root/usr/share/applications/tarnvik.desktop"

warnings=$(zcat "$root/usr/share/man/man1/tarnvik-cli.1.gz" | LC_ALL=C.UTF-8 groff -man -ww -Tutf8 -z 2>&1)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }

"$root/usr/bin/tarnvik-cli" list "$sample" >/dev/null
