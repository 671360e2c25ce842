#!/usr/bin/env bash
# Makes the Debian package of the build twice, with the SOURCE_DATE_EPOCH of
# the changelog, and checks that the two are the same bytes (no time of the
# run in them); then that it recommends what the previews and Qt's dialogs
# in the user's language need and that
# lintian, at its most pedantic, finds every program hardened and nothing to
# warn about.
#
#     deb-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)

for tool in cpack dpkg-deb dpkg-parsechangelog dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/packaging/changelog.Debian" -STimestamp)
export SOURCE_DATE_EPOCH

package() { # build folder, output folder
    (cd "$1" && cpack -G DEB -B "$2" >/dev/null)
    ls "$2"/*.deb
}

first=$(package "$build" "$work/first")

sleep 1 # a second later, so that a time of the run would show
second=$(package "$build" "$work/second")

if ! cmp "$first" "$second"; then
    diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") || true
    exit 1
fi

[ "$(dpkg-deb -f "$first" Recommends)" = "qt6-image-formats-plugins, gstreamer1.0-plugins-good, qt6-translations-l10n" ]
dpkg-deb -c "$first" | grep -q ' \./usr/share/zsh/vendor-completions/_tarnvik-cli$'

if command -v lintian >/dev/null; then
    tags=$(lintian -EviIL +pedantic --tag-display-limit 0 "$first" 2>&1 || true)
    if grep -E '^[EWIPX]: tarnvik[^:]*: hardening-' <<<"$tags"; then
        exit 1
    fi
    if grep -E '^[EW]: ' <<<"$tags"; then
        exit 1
    fi
else
    echo "lintian is missing (scripts/install-deps.sh installs it): the package is not checked"
fi
