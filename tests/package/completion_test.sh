#!/usr/bin/env bash
# The bash completion offers the options, the library's node and entry titles after --apply
# and the adapters after --adapter, each quoted for the shell.
#   completion_test.sh <tavolin executable> <source folder>
set -euo pipefail
program=$1
source_dir=$2
[[ -r /usr/share/bash-completion/bash_completion ]] || { echo "bash-completion is not installed"; exit 77; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/tavolin"
cp "$source_dir/tools/sample/config.ini" "$folder/config.ini"
# A node and an entry whose titles hold backslashes, which the list for scripts escapes.
printf '[E]\r\nRoot=Pfad\\Teil\r\n0Titel=C:\\tmp\r\n0IP=10.1.1.1\r\n' >>"$folder/config.ini"
host=$(hostname -s 2>/dev/null || hostname)
printf '[Adapter1]\r\nBeschreibung=Intel Ethernet (eth0)\r\nMAC=02:00:00:00:00:01\r\n[Adapter2]\r\nBeschreibung=Labor ohne DHCP (tvlan1)\r\nMAC=02:00:00:00:00:02\r\n' \
    >"$folder/${host%%.*}.ini"

# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
source "$source_dir/resources/completion/tavolin"

# The offers for a command line whose last word is the one being completed, one per line.
offers() {
    COMP_WORDS=("$folder/tavolin" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tavolin
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

failures=0
row() {
    local rule=$1 expected=$2
    shift 2
    local got
    got=$(LC_ALL=C.UTF-8 offers "$@")
    if [[ "$got" != "$expected" ]]; then
        echo "FAIL: $rule: completing [$*] offered [$got], expected [$expected]" >&2
        failures=$((failures + 1))
    fi
}

row "options come from --help" "--list" --l
row "a node title after --apply" "Labor" --apply La
row "node titles with umlauts and blanks are quoted" 'Demo-Netz\ \(nur\ Testumgebung\)' --apply De
row "the entries of the named node" $'Messplatz\\ 1\nMessplatz\\ 2' --apply Labor Mess
row "a quoted node title and a quoted entry start" 'Arbeitsplatz\ Müller' --apply '"Büro"' '"Arb'
row "an escaped node title" 'Demo\ Büro\ statisch' --apply 'Demo-Netz\ \(nur\ Testumgebung\)' 'Demo\ B'
row "no entries of an unknown node" "" --apply Keller ""
row "backslashes in titles come back as they are" 'C:\\tmp' --apply 'Pfad\\Teil' ""
row "adapters by number and interface name" $'1\n2\neth0\ntvlan1' --adapter ""
row "the output forms after --format" $'text\ntsv' --format t
# shellcheck disable=SC2016 # the $(...) must reach the completion unexpanded
row "nothing the user typed is run" "" --apply '$(touch '"$folder"'/ran)' ""
[[ ! -e "$folder/ran" ]] || { echo "FAIL: a typed word was evaluated" >&2; failures=$((failures + 1)); }

((failures == 0)) && echo "completion offers as expected"
exit $((failures > 0))
