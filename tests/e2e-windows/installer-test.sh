#!/usr/bin/env bash
# The installer under Wine, silently, in a prefix of its own: for the current
# user, the files and the Start menu entry land, "Open with" is offered without
# claiming an extension unless asked (/ASSOCIATE), and the uninstaller leaves
# the prefix as it found it, giving the extensions back their programs. The
# installer and the uninstaller carry the program's icon.
#
# installer-test.sh INSTALLER ICON
set -euo pipefail
installer=$(realpath "$1")
icon=$2
[ -f "$installer" ] || { echo "no installer at $installer" >&2; exit 77; }

work=$(mktemp -d)
trap 'wineserver -k 2> /dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
wineboot --init > /dev/null 2>&1
wineserver -w

user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -1)
home=$WINEPREFIX/drive_c/users/$user
folder="$home/AppData/Local/Programs/Tarnvik"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarnvik.lnk"

fail() {
    echo "installer: $*" >&2
    exit 1
}

# What the installer may touch, in a form that compares: the files below
# drive_c and the registry keys, without Wine's time stamps.
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path "./users/$user/Temp" -prune \
        -o -print | sort)
    for key in 'HKCU\Software\Classes' 'HKCU\Software\Tarnvik' \
        'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
        wine reg query "$key" /s 2> /dev/null | tr -d '\r' || true
    done
}

# The default value of an extension's key, empty where it has none.
default_of() {
    { wine reg query "HKCU\\Software\\Classes\\$1" /ve 2> /dev/null || true; } | tr -d '\r' |
        sed -n 's/.*REG_SZ[[:space:]]*//p' | sed 's/^(value not set)$//'
}

# Whether the program holds every image of the icon: Windows shows the one
# that suits the size it draws.
carries_icon() {
    python3 - "$1" "$icon" << 'EOF'
import struct
import sys

program = open(sys.argv[1], "rb").read()
icon = open(sys.argv[2], "rb").read()
(count,) = struct.unpack_from("<H", icon, 4)
for index in range(count):
    size, offset = struct.unpack_from("<II", icon, 6 + 16 * index + 8)
    if icon[offset:offset + size] not in program:
        sys.exit(1)
EOF
}

run() {
    wine "$@" > /dev/null 2>&1
    wineserver -w
}

# Another program owns .dat already; .000 belongs to none.
wine reg add 'HKCU\Software\Classes\.dat' /ve /d OtherProgram.Data /f > /dev/null
before=$(snapshot)

for options in "/S" "/S /ASSOCIATE"; do
    # shellcheck disable=SC2086
    run "$installer" $options
    for file in tarnvik.exe tarnvik-cli.exe Qt6Core.dll platforms/qwindows.dll Uninstall.exe; do
        [ -f "$folder/$file" ] || fail "$options did not install $file"
    done
    [ -f "$shortcut" ] || fail "$options made no Start menu entry"
    carries_icon "$installer" || fail "the installer lacks the program's icon"
    carries_icon "$folder/Uninstall.exe" || fail "the uninstaller lacks the program's icon"
    wine reg query 'HKCU\Software\Classes\.dat\OpenWithProgids' /v Tarnvik.Archive > /dev/null 2>&1 ||
        fail "$options did not offer Tarnvik in Open with"
    if [ "$options" = "/S" ]; then
        [ "$(default_of .dat)" = OtherProgram.Data ] || fail "/S claimed .dat"
        [ -z "$(default_of .000)" ] || fail "/S claimed .000"
    else
        [ "$(default_of .dat)" = Tarnvik.Archive ] || fail "/ASSOCIATE did not claim .dat"
        [ "$(default_of .005)" = Tarnvik.Archive ] || fail "/ASSOCIATE did not claim .005"
    fi

    run "$folder/Uninstall.exe" /S
    [ ! -e "$folder" ] || fail "after $options the uninstaller left $(ls -A "$folder")"
    diff <(echo "$before") <(snapshot) || fail "after $options the uninstaller left the above"
done
echo "The installer installs for the user and its uninstaller leaves nothing behind"
