# bash completion for dorvane-cli
_dorvane_cli() {
    local current previous command
    current=${COMP_WORDS[COMP_CWORD]}
    previous=${COMP_WORDS[COMP_CWORD-1]}
    command=${COMP_WORDS[1]}

    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "clean shred search --help --version" -- "$current"))
        return
    fi
    case $command in
        clean)
            if [[ $previous == --category ]]; then
                local names
                names="$(dorvane-cli clean --list-categories 2>/dev/null) pattern-sweep"
                COMPREPLY=($(compgen -W "$names" -- "$current"))
                return
            fi
            [[ $previous == --keep-cookie || $previous == --password-fd ]] && return
            COMPREPLY=($(compgen -W "--preview --category --keep-cookie --list-categories --password-fd --json --help" -- "$current"))
            ;;
        shred)
            [[ $previous == --password-fd ]] && return
            if [[ $current == -* ]]; then
                COMPREPLY=($(compgen -W "--verify --password-fd --json --help" -- "$current"))
            else
                compopt -o filenames 2>/dev/null
                COMPREPLY=($(compgen -f -- "$current"))
            fi
            ;;
        search)
            [[ $previous == --password-fd ]] && return
            if [[ $current == -* ]]; then
                COMPREPLY=($(compgen -W "--clean --verify --password-fd --json --help" -- "$current"))
            fi
            ;;
    esac
}
complete -F _dorvane_cli dorvane-cli
