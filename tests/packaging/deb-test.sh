#!/usr/bin/env bash
# Makes the Debian package twice, from the build and from a second build of
# the same sources in another folder, both with the SOURCE_DATE_EPOCH of the
# changelog, and checks that the two are the same bytes; then that it
# recommends what the previews need and that lintian, at its most pedantic,
# finds every program hardened.
#
#     deb-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)

for tool in cpack dpkg-deb dpkg-parsechangelog dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done

# The second build sits beside the first, so that the compiler cache, told
# to overlook the folder, serves both; the folders still differ, and so do
# the times of the two runs.
twin=$(dirname "$build")/deb-twin
work=$(mktemp -d)
trap 'rm -rf "$work" "$twin"' EXIT
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/packaging/changelog.Debian" -STimestamp)
export SOURCE_DATE_EPOCH CCACHE_NOHASHDIR=1 CCACHE_BASEDIR=$source CCACHE_IGNOREOPTIONS='-ffile-prefix-map=*'

package() { # build folder, output folder
    (cd "$1" && cpack -G DEB -B "$2" >/dev/null)
    ls "$2"/*.deb
}

first=$(package "$build" "$work/first")

cached() { grep -s "^$1:" "$build/CMakeCache.txt" | cut -d= -f2-; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$source" -B "$twin" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" -DTARNVIK_WERROR="$(cached TARNVIK_WERROR)" \
    -DTARNVIK_BUILD_TESTS=OFF >/dev/null
# What the package holds, and no more.
cmake --build "$twin" --target tarnvik tarnvik-cli tarnvik_man_pages tarnvik_changelog >/dev/null
second=$(package "$twin" "$work/second")

if ! cmp "$first" "$second"; then
    diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") || true
    exit 1
fi

[ "$(dpkg-deb -f "$first" Recommends)" = "qt6-image-formats-plugins, gstreamer1.0-plugins-good" ]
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
