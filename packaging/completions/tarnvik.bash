# bash completion for tarnvik-cli and tarnvik: commands, options, the values
# of --kind and archive files (Bundle archives, Data files and folders).

# Adds the archives and folders that begin with $cur to COMPREPLY.
_tarnvik_archives() {
    local IFS=$'\n' file
    compopt -o filenames 2>/dev/null
    for file in $(compgen -f -- "$cur"); do
        if [[ -d $file ]]; then
            COMPREPLY+=("$file")
        else
            local name=${file##*/}
            name=${name,,}
            [[ $name == *.dat || $name == bundle.[0-9][0-9][0-9] ]] && COMPREPLY+=("$file")
        fi
    done
}

_tarnvik_cli() {
    local cur prev words cword
    _init_completion -n = || return

    case $prev in
    --kind | --kind-old | --kind-new)
        COMPREPLY=($(compgen -W "bundle data" -- "$cur"))
        return
        ;;
    esac
    case $cur in
    --kind=* | --kind-old=* | --kind-new=*)
        COMPREPLY=($(compgen -W "bundle data" -- "${cur#*=}"))
        return
        ;;
    esac

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
        list | extract | diff | replace)
            command=${words[i]}
            break
            ;;
        esac
    done
    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "list extract diff replace" -- "$cur"))
        fi
        return
    fi

    if [[ $prev == -o || $prev == --output ]]; then
        [[ $command == extract ]] && _filedir -d || _filedir
        return
    fi
    if [[ $prev == --from ]]; then
        _filedir -d
        return
    fi
    if [[ $cur == -* ]]; then
        local options="--help --kind"
        case $command in
        list) options+=" --json --hash" ;;
        extract) options+=" --output --overwrite --verbose" ;;
        diff) options+=" --kind-old --kind-new --json" ;;
        replace) options+=" --output --in-place --no-backup --from --dry-run --json" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _tarnvik_archives
}
complete -F _tarnvik_cli tarnvik-cli

_tarnvik() {
    local cur prev words cword
    _init_completion -n = || return
    case $prev in
    --kind)
        COMPREPLY=($(compgen -W "bundle data" -- "$cur"))
        return
        ;;
    esac
    case $cur in
    --kind=*)
        COMPREPLY=($(compgen -W "bundle data" -- "${cur#*=}"))
        ;;
    -*)
        COMPREPLY=($(compgen -W "--kind --help --help-all --version" -- "$cur"))
        ;;
    *)
        _tarnvik_archives
        ;;
    esac
}
complete -F _tarnvik tarnvik
