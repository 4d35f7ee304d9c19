# zyp.bash: bash completion for zyp: its options, the values of the enumerated ones, and file
# names of the right kind for the scripts and the outputs. Needs nothing from bash-completion.

# The files (and folders, to descend into) whose names end in one of the extensions given;
# none given, every file.
_zyp_files() {
    local cur="$1" ext
    shift
    compopt -o filenames 2>/dev/null
    if [ $# -eq 0 ]; then
        mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -- "$cur")
        return
    fi
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$cur")
    for ext in "$@"; do
        mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -X "!*.$ext" -- "$cur")
    done
}

# The completions of an option's value; returns 1 for an option that takes none.
_zyp_value() {
    local option="$1" cur="$2" values=""
    case "$option" in
    -a | --adapter) values="cga ega vga mcga hgc ocga oega ovga none" ;;
    -m | --monitor) values="mono color enhanced analog-mono analog-color" ;;
    --memory) values="64 256" ;;
    --encoding) values="auto cp437 utf-8" ;;
    --tint) values="white green amber paperwhite" ;;
    --speaker) values="square cone" ;;
    --terminal) values="auto sixel kitty iterm symbols" ;;
    --png-scale) values="1 2 3 4 5 6 7 8" ;;
    --fps | --video-size | --pace) return 0 ;;   # a number: nothing to offer, no file names
    -o | --png) _zyp_files "$cur" png; return 0 ;;
    --audio) _zyp_files "$cur" wav flac ogg aiff aif au; return 0 ;;
    --video) _zyp_files "$cur" mp4 webm mkv gif; return 0 ;;
    --log | --record) _zyp_files "$cur"; return 0 ;;
    *) return 1 ;;
    esac
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -W "$values" -- "$cur")
    return 0
}

_zyp() {
    local cur="${COMP_WORDS[COMP_CWORD]}" prev="" i
    [ "$COMP_CWORD" -gt 0 ] && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    COMPREPLY=()
    # After "--", every word is a script.
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [ "${COMP_WORDS[i]}" = "--" ]; then
            _zyp_files "$cur" zyp
            return 0
        fi
    done
    # "--opt=VALUE": with "=" in COMP_WORDBREAKS (bash's default) "=" is a word of its own,
    # the word being completed after it or the "=" itself; without, it is one word.
    if [ "$cur" = "=" ] && [[ "$prev" == --* ]]; then
        _zyp_value "$prev" "" && return 0
    elif [ "$prev" = "=" ] && [ "$COMP_CWORD" -gt 1 ] && [[ "${COMP_WORDS[COMP_CWORD - 2]}" == --* ]]; then
        _zyp_value "${COMP_WORDS[COMP_CWORD - 2]}" "$cur" && return 0
    elif [[ "$cur" == --*=* ]]; then
        local option="${cur%%=*}"
        if _zyp_value "$option" "${cur#*=}"; then
            for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]="$option=${COMPREPLY[i]}"; done
            return 0
        fi
    elif [[ "$cur" =~ ^(-[qhV]*[amo])(.+)$ ]]; then
        # A cluster of short options with the value of its last one attached: "-qaeg".
        local head="${BASH_REMATCH[1]}"
        if _zyp_value "-${head: -1}" "${BASH_REMATCH[2]}"; then
            for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]="$head${COMPREPLY[i]}"; done
            return 0
        fi
    elif [[ "$prev" == -* ]] && [ "$prev" != --terminal ]; then
        # A cluster of short options ("-qa"): its last one takes the next word as its value.
        local option="$prev"
        [[ "$prev" =~ ^-[qhV]*[amo]$ ]] && option="-${prev: -1}"
        _zyp_value "$option" "$cur" && return 0
    fi
    case "$cur" in
    -*)
        local options="--adapter= --monitor= --memory= --png= --png-scale= --png-aspect --audio=
            --video= --fps= --video-size= --pace= --tint= --speaker= --log= --quiet --strict
            --encoding= --watch --record= --headless --window --terminal --terminal= --commands --lsp --help --version -a -m -o -q -h -V"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        # An option that takes a value goes on at its "=", without a blank.
        [[ "${COMPREPLY[0]}" == *= ]] && compopt -o nospace 2>/dev/null
        ;;
    *) _zyp_files "$cur" zyp ;;
    esac
    return 0
}
complete -F _zyp zyp
