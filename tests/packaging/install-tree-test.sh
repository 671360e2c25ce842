#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands where: the
# two programs, the desktop entry, the software centres' entry, the archive
# kinds for the desktop's type database, the icon at every size, the shells'
# completions, the manual pages, the licence and the changelog, each of them
# well formed, and nothing else.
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
./share/bash-completion/completions/tarnvik
./share/bash-completion/completions/tarnvik-cli
./share/doc/tarnvik/changelog.Debian.gz
./share/doc/tarnvik/copyright
./share/fish/vendor_completions.d/tarnvik-cli.fish
./share/fish/vendor_completions.d/tarnvik.fish
./share/icons/hicolor/128x128/apps/tarnvik.png
./share/icons/hicolor/16x16/apps/tarnvik.png
./share/icons/hicolor/24x24/apps/tarnvik.png
./share/icons/hicolor/256x256/apps/tarnvik.png
./share/icons/hicolor/32x32/apps/tarnvik.png
./share/icons/hicolor/48x48/apps/tarnvik.png
./share/icons/hicolor/64x64/apps/tarnvik.png
./share/lintian/overrides/tarnvik
./share/man/man1/tarnvik-cli.1.gz
./share/man/man1/tarnvik.1.gz
./share/metainfo/org.example.tarnvik.Tarnvik.metainfo.xml
./share/mime/packages/tarnvik.xml
./share/zsh/site-functions/_tarnvik-cli"
diff -u <(echo "$expected") <(cd "$root/usr" && find . -type f -o -type l | LC_ALL=C sort)

desktop-file-validate "$root/usr/share/applications/tarnvik.desktop"
grep -qx 'Exec=tarnvik %f' "$root/usr/share/applications/tarnvik.desktop"
grep -qx 'MimeType=application/x-tarnvik-bundle;application/x-tarnvik-data;' \
    "$root/usr/share/applications/tarnvik.desktop"

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.tarnvik.Tarnvik.metainfo.xml"
else
    echo "appstreamcli is missing (scripts/install-deps.sh installs it): the metainfo is not validated"
fi

# The type database built from the package file knows both kinds by name
# (mime-test.sh asks the desktop about them).
XDG_DATA_DIRS=$root/usr/share update-mime-database "$root/usr/share/mime"
grep -qx '50:application/x-tarnvik-bundle:bundle.000' "$root/usr/share/mime/globs2"
grep -qx '50:application/x-tarnvik-bundle:bundle.999' "$root/usr/share/mime/globs2"
grep -qx '10:application/x-tarnvik-data:\*.DAT:cs' "$root/usr/share/mime/globs2"

zcat "$root/usr/share/doc/tarnvik/changelog.Debian.gz" | head -1 | grep -q '^tarnvik (1.0-1) '
grep -q '^License: Expat$' "$root/usr/share/doc/tarnvik/copyright"

for page in tarnvik tarnvik-cli; do
    warnings=$(zcat "$root/usr/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -man -ww -Tutf8 -z 2>&1)
    [ -z "$warnings" ] || { echo "$warnings"; exit 1; }
    if command -v mandoc >/dev/null; then
        zcat "$root/usr/share/man/man1/$page.1.gz" | mandoc -Tlint -W all
    else
        echo "mandoc is missing (scripts/install-deps.sh installs it): $page(1) is not linted"
    fi
done

"$root/usr/bin/tarnvik-cli" list "$sample" >/dev/null
