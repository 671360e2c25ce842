#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds a type database of the
# desktop's own types and the installed ones, and asks the desktop (GIO,
# through gio and xdg-mime) what files of many kinds are: the game's
# archives and the examples are Tarnvik's, and files of other programs that
# share the names' extensions keep the type their name or content gives them.
# The types and the desktop entry are described in German and French too.
#
#     mime-test.sh BUILD_DIR EXAMPLES_DIR PNG_FILE
set -euo pipefail
build=$1
examples=$2
png=$3

for tool in update-mime-database update-desktop-database gio xdg-mime; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null ||
    { echo "SKIP: Python's GIO bindings are missing (scripts/install-deps.sh installs them)"; exit 77; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null

# The freedesktop.org types and ours alone, whatever else this machine has.
data=$root/data
mkdir -p "$data/mime/packages" "$data/applications"
export XDG_DATA_HOME=$data XDG_DATA_DIRS=$data XDG_CONFIG_HOME=$root/config XDG_CONFIG_DIRS=$root/config
export XDG_CURRENT_DESKTOP=GNOME # xdg-mime asks GIO, as a GNOME desktop does
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/tarnvik.xml" \
    "$data/mime/packages/"
cp "$root/usr/share/applications/tarnvik.desktop" "$data/applications/"
update-mime-database "$data/mime"
update-desktop-database "$data/applications"

files=$root/files
mkdir "$files"
cp "$examples/BUNDLE.000" "$examples/SAMPLE.DAT" "$files/"
cp "$examples/BUNDLE.000" "$files/bundle.123"   # *.123 is Lotus 1-2-3's
cp "$examples/BUNDLE.000" "$files/Bundle.602"   # *.602 is T602's
cp "$examples/BUNDLE.000" "$files/BUNDLE.999"
cp "$examples/BUNDLE.000" "$files/BUNDLE.1000"
cp "$examples/SAMPLE.DAT" "$files/LEVELS.DAT"
printf 'Shopping list\r\nmilk\r\n' >"$files/notes.dat"
cp "$png" "$files/pic.dat"
# An MPEG program stream pack header, as a video CD's files start, named as
# a mounted video CD shows it.
printf '\000\000\001\272\104\000\004\000\004\001\001\211\303\370' >"$files/avseq01.dat"
cp "$files/notes.dat" "$files/readme.txt"

# name, type
expected="BUNDLE.000 application/x-tarnvik-bundle
bundle.123 application/x-tarnvik-bundle
Bundle.602 application/x-tarnvik-bundle
BUNDLE.999 application/x-tarnvik-bundle
BUNDLE.1000 application/octet-stream
SAMPLE.DAT application/x-tarnvik-data
LEVELS.DAT application/x-tarnvik-data
notes.dat text/plain
pic.dat image/png
avseq01.dat video/mpeg
readme.txt text/plain"

failed=0
while read -r name type; do
    byGio=$(gio info -a standard::content-type "$files/$name" | sed -n 's/^ *standard::content-type: //p')
    byXdgMime=$(xdg-mime query filetype "$files/$name")
    if [ "$byGio" != "$type" ] || [ "$byXdgMime" != "$type" ]; then
        echo "$name: expected $type, gio says $byGio, xdg-mime says $byXdgMime"
        failed=1
    fi
done <<<"$expected"

# Double-clicking one of ours opens the window; the others are left to theirs.
for type in application/x-tarnvik-bundle application/x-tarnvik-data; do
    default=$(xdg-mime query default "$type")
    [ "$default" = tarnvik.desktop ] || { echo "$type opens with '$default'"; failed=1; }
done
for type in text/plain image/png video/mpeg; do
    default=$(xdg-mime query default "$type")
    [ -z "$default" ] || { echo "$type opens with '$default'"; failed=1; }
done

# The desktop describes our types in the user's language, as GIO reads them.
while IFS='|' read -r language type description; do
    got=$(LANGUAGE=$language LC_ALL=C.UTF-8 /usr/bin/python3 -c \
        'import sys; from gi.repository import Gio; print(Gio.content_type_get_description(sys.argv[1]))' "$type")
    [ "$got" = "$description" ] || { echo "$type in $language: '$got', not '$description'"; failed=1; }
done <<'EOF'
en|application/x-tarnvik-bundle|Rogue Squadron Bundle archive
de|application/x-tarnvik-bundle|Rogue-Squadron-Bundle-Archiv
fr|application/x-tarnvik-bundle|Archive Bundle de Rogue Squadron
de|application/x-tarnvik-data|Rogue-Squadron-Data-Datei
fr|application/x-tarnvik-data|Fichier Data de Rogue Squadron
EOF

# And the desktop entry names and describes the window in it.
while IFS='|' read -r language expected; do
    got=$(LANGUAGE=$language LC_ALL=C.UTF-8 /usr/bin/python3 -c '
import sys
from gi.repository import GLib
entry = GLib.KeyFile()
entry.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)
print(*(entry.get_locale_string("Desktop Entry", key, None)
        for key in ("Name", "GenericName", "Comment")), sep="|")' \
        "$data/applications/tarnvik.desktop")
    [ "$got" = "$expected" ] || { echo "desktop entry in $language: '$got', not '$expected'"; failed=1; }
done <<'EOF'
en|Tarnvik|Archive Browser|Look into Rogue Squadron's Bundle archives and Data files and copy files out of them
de|Tarnvik|Archivbetrachter|Bundle-Archive und Data-Dateien von Rogue Squadron ansehen und Dateien daraus kopieren
fr|Tarnvik|Explorateur d’archives|Explorer les archives Bundle et les fichiers Data de Rogue Squadron et en copier des fichiers
EOF
exit $failed
