# bash completion for ostrel-cli: commands, their actions and options, tool names,
# setting keys, saved servers and task IDs, all as ostrel-cli itself lists them
# ("ostrel-cli __complete WORD..."). Its answers are only read, never evaluated.

_ostrel_cli()
{
    local -a words=()
    local i word spaced line=${COMP_LINE:0:COMP_POINT}
    # bash splits "::1" or "host:8080" at each colon: pieces with no blank between them
    # in the line are one word again.
    for ((i = 0; i <= COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        spaced=${line%%[![:space:]]*}
        line=${line:${#spaced}+${#word}}
        if ((i == 0)); then
            continue
        elif [[ -z $spaced && ${#words[@]} -gt 0 ]]; then
            words[-1]+=$word
        else
            words+=("$word")
        fi
    done
    ((${#words[@]} > 0)) || words=("")
    # The word being completed as the program will get it: without an opening quote,
    # else without backslashes.
    local current=${words[-1]} quote=""
    case $current in
        \"* | \'*) quote=${current:0:1} current=${current:1} ;;
        *) current=${current//\\/} ;;
    esac
    words[-1]=$current
    # bash replaces only the part after the last colon of the word.
    local replaced=""
    [[ $current == *:* ]] && replaced=${current%"${current##*:}"}
    local program=${COMP_WORDS[0]}
    [[ -x $program ]] || program=ostrel-cli

    COMPREPLY=()
    local candidate
    while IFS= read -r candidate; do
        candidate=${candidate#"$replaced"}
        # Inside quotes readline takes the word as it is; outside, blanks need escaping.
        [[ -n $quote ]] || printf -v candidate '%q' "$candidate"
        COMPREPLY+=("$candidate")
    done < <("$program" __complete "${words[@]}" 2>/dev/null)
}

complete -F _ostrel_cli ostrel-cli
