#!/usr/bin/env bash
# Installs the Debian packages Tarnvik needs, asking apt only for what is
# missing: with "window", what building and running the window takes;
# without, also what the tests, the Windows build and the packaging take.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config dpkg-dev
    libssl-dev
    qt6-base-dev libgl-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    qt6-multimedia-dev qt6-image-formats-plugins
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    libc-l10n
)
case "${1:-}" in
window) ;;
"")
    packages+=(
        libgtest-dev libgmock-dev libbenchmark-dev googletest
        libfuse3-dev fuse3 clang-format
        desktop-file-utils shared-mime-info groff-base
        lintian mandoc appstream xdg-utils libglib2.0-bin
        bash-completion zsh fish
        xvfb x11-utils dbus at-spi2-core python3-gi gir1.2-atspi-2.0
        g++-mingw-w64-x86-64-posix wine wine64 unzip
        nsis xdotool imagemagick fonts-wine
        strace
    )
    ;;
*)
    echo "usage: scripts/install-deps.sh [window]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
