#!/usr/bin/env bash
# Installs the build into a scratch prefix and asks each shell's completion,
# loaded from where it was installed, what it offers after a few command
# lines: commands, options, the values of --kind, and archive files and
# folders but no other files. bash and fish complete for real; zsh's is
# checked for syntax and for the commands it is loaded for.
#
#     completion-test.sh BUILD_DIR
set -euo pipefail
build=$1

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
share=$root/usr/share

work=$root/work
mkdir -p "$work/folder"
touch "$work/BUNDLE.000" "$work/bundle.017" "$work/GAME.DAT" "$work/notes.dat" \
    "$work/BUNDLE.1000" "$work/notes.txt" "$work/picture.png"
cd "$work"

failed=0
expect() { # shell, line, offered
    if [ "$3" != "$4" ]; then
        echo "$1: '$2' offers '$3', expected '$4'"
        failed=1
    fi
}

# line | what is offered, sorted, joined by spaces
rows="tarnvik-cli |diff extract list replace
tarnvik-cli --|--help --version
tarnvik-cli list |BUNDLE.000 GAME.DAT bundle.017 folder notes.dat
tarnvik-cli list --kind |bundle data
tarnvik-cli extract --|--help --kind --output --overwrite --verbose
tarnvik-cli diff --kind-new |bundle data
tarnvik-cli replace --|--dry-run --from --help --in-place --json --kind --no-backup --output
tarnvik-cli replace BUNDLE.000 --from |folder
tarnvik |BUNDLE.000 GAME.DAT bundle.017 folder notes.dat
tarnvik --|--help --help-all --kind --version"

if [ -r /usr/share/bash-completion/bash_completion ]; then
    while IFS='|' read -r line offered; do
        command=${line%% *}
        got=$(bash --norc --noprofile -c '
            source /usr/share/bash-completion/bash_completion
            source "$1"
            line=$2
            read -ra COMP_WORDS <<<"$line"
            [[ $line == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line}
            function=$(complete -p "${COMP_WORDS[0]}" | sed "s/.*-F \([^ ]*\) .*/\1/")
            $function "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
            printf "%s\n" "${COMPREPLY[@]%/}"' \
            bash "$share/bash-completion/completions/$command" "$line" | LC_ALL=C sort | paste -sd' ')
        expect bash "$line" "$got" "$offered"
    done <<<"$rows"
else
    echo "bash-completion is missing (scripts/install-deps.sh installs it): bash is not tried"
fi

if command -v fish >/dev/null; then
    while IFS='|' read -r line offered; do
        command=${line%% *}
        got=$(fish --no-config -c 'source $argv[1]; complete -C$argv[2]' \
            "$share/fish/vendor_completions.d/$command.fish" "$line" |
            cut -f1 | sed 's:/$::' | LC_ALL=C sort | paste -sd' ')
        expect fish "$line" "$got" "$offered"
    done <<<"$rows"
else
    echo "fish is missing (scripts/install-deps.sh installs it): fish is not tried"
fi

if command -v zsh >/dev/null; then
    zsh -n "$share/zsh/site-functions/_tarnvik-cli"
    got=$(zsh -f -c 'fpath=($1 $fpath); autoload -Uz compinit; compinit -u -D
        print -r -- $_comps[tarnvik-cli] $_comps[tarnvik]' zsh "$share/zsh/site-functions")
    expect zsh "compinit" "$got" "_tarnvik-cli _tarnvik-cli"
else
    echo "zsh is missing (scripts/install-deps.sh installs it): zsh is not tried"
fi
exit $failed
