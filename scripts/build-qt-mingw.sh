#!/usr/bin/env bash
# Builds the Qt the Windows window needs with MinGW-w64, from Debian's sources
# of the same Qt whose host tools (moc, rcc, uic) this machine has, and
# prints the folder it is installed in. The build is kept in a cache outside
# the clone, keyed by the Qt version and this script's recipe, so it is done
# once per machine. Only what the window uses is built: Qt Network, its
# plugins and Qt Multimedia are left out (the window plays WAV through
# Windows itself), as are the image formats the preview does not offer.
#
# The sources come through a private apt configuration, so the system's own
# apt set-up is left as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

# Raise when a flag or module below changes, so that an old build is not reused.
recipe=2
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[+-].*//')
cache=${TARNVIK_CACHE:-/var/cache/tarnvik}
prefix=$cache/qt-$qt_version-mingw-r$recipe
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

exec 3>&1 1>&2
jobs=${TARNVIK_QT_JOBS:-2}
work=$cache/qt-$qt_version-mingw-r$recipe.work
mkdir -p "$work"

apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
    "http://deb.debian.org/debian bookworm main" > "$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
apt-get "${apt_options[@]}" update -qq

# Fetches the Debian source package of one Qt module and echoes its folder.
fetch() {
    local package=$1 folder
    folder=$(find "$work" -maxdepth 1 -type d -name "$package-$qt_version*" | head -1)
    if [ -z "$folder" ]; then
        (cd "$work" && apt-get "${apt_options[@]}" source -qq "$package" > /dev/null)
        folder=$(find "$work" -maxdepth 1 -type d -name "$package-$qt_version*" | head -1)
    fi
    [ -n "$folder" ] || {
        echo "Debian has no $package $qt_version to match this machine's Qt" >&2
        exit 1
    }
    echo "$folder"
}

launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Configures, builds and installs one module into the prefix.
build() {
    local source=$1
    shift
    cmake -S "$source" -B "$source/build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/x86_64-w64-mingw32" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_SHARED_LINKER_FLAGS=-static -DCMAKE_MODULE_LINKER_FLAGS=-static \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        "${launcher[@]}" "$@"
    cmake --build "$source/build" -j "$jobs"
    cmake --install "$source/build" > /dev/null
}

# Each Qt DLL and plugin takes the C++ runtime and winpthread in statically,
# as the programs do, so no MinGW DLL ships. (Qt's own static_runtime feature
# is for static Qt builds only.) The wintab headers are not in Debian's
# source, and with OpenGL off the dynamic OpenGL loader must go too. The
# Direct2D platform plugin is a second Windows plugin the window does not
# use; Qt 6.4 builds its DirectWrite font database into Qt Gui only with
# Direct2D on, but the Windows plugin asks for it without, so the plugin is
# made to ask as Qt Gui decides.
base=$(fetch qt6-base)
sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$base/src/plugins/platforms/windows/qwindowsintegration.cpp"
imageformats=$(fetch qt6-imageformats)
build "$base" \
    -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
build "$imageformats" \
    -DFEATURE_system_tiff=OFF -DFEATURE_system_webp=OFF \
    -DFEATURE_jasper=OFF -DFEATURE_mng=OFF -DFEATURE_icns=OFF -DFEATURE_wbmp=OFF

(cd "$work" && ls ./*.dsc) > "$prefix/debian-sources.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix" >&3
