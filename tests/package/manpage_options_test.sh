#!/usr/bin/env bash
# The manual page and "tavolin --help" name the same options: an option in one and not in
# the other fails, naming it.
#   manpage_options_test.sh <tavolin executable> <manual page source>
set -euo pipefail
program=$1
page=$2

# Every option word: "-h", "--list", and "--" alone (end of options). A hyphen inside a
# word ("Netzwerk-Adapter") is no option.
options() {
    grep -oE '(^|[^[:alnum:]-])(--?[a-z][a-z0-9-]*|--)([^[:alnum:]-]|$)' |
        sed -E 's/^[^-]*//; s/[^[:alnum:]-]$//' | sort -u
}

help_options=$(LC_ALL=C.UTF-8 "$program" --help | options)
# The page's source without comment lines, its escaped hyphens and font changes as plain text.
page_options=$(grep -v '^\.\\"' "$page" | sed -E 's/\\-/-/g; s/\\f[BIRP]//g; s/\\[&~]//g' | options)

if [[ -z "$help_options" ]]; then
    echo "no option found in the output of --help" >&2
    exit 1
fi
only_help=$(comm -23 <(echo "$help_options") <(echo "$page_options"))
only_page=$(comm -13 <(echo "$help_options") <(echo "$page_options"))
status=0
if [[ -n "$only_help" ]]; then
    echo "in --help but not in the manual page: $(echo "$only_help" | tr '\n' ' ')" >&2
    status=1
fi
if [[ -n "$only_page" ]]; then
    echo "in the manual page but not in --help: $(echo "$only_page" | tr '\n' ' ')" >&2
    status=1
fi
[[ $status -ne 0 ]] || echo "options in step: $(echo "$help_options" | tr '\n' ' ')"
exit "$status"
