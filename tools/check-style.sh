#!/usr/bin/env bash
# Checks what the compiler does not see: every shell file passes shellcheck (with the
# project's .shellcheckrc) and every C++ file matches .clang-format.
# Usage: tools/check-style.sh [FOLDER]   (the project's own folder by default)
# Lists each finding and ends with status 1 when there is one.
set -euo pipefail

root=${1:-$(dirname "$0")/..}
cd "$root"

for tool in shellcheck clang-format; do
    command -v "$tool" >/dev/null || {
        echo "check-style: $tool is not installed (tools/ensure-deps.sh installs it)" >&2
        exit 1
    }
done

# The files of the project: in a git worktree the tracked ones and new ones not ignored,
# elsewhere (an unpacked source tree) every file outside the build and run folders.
project_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . \( -path ./build -o -path ./run -o -path ./.git \) -prune -o -type f -printf '%P\0'
    fi
}

shell_files=()
cpp_files=()
while IFS= read -r -d '' file; do
    [[ -f $file ]] || continue # deleted but still tracked
    case $file in
        *.cpp | *.h) cpp_files+=("$file") ;;
        *.sh) shell_files+=("$file") ;;
        *)
            # Scripts without the ending, such as .ci/run and the Linux network scripts.
            IFS= read -r first_line <"$file" || true
            [[ $first_line =~ ^\#!.*[/\ ](ba|da)?sh([[:space:]]|$) ]] && shell_files+=("$file")
            ;;
    esac
done < <(project_files)

status=0
if ((${#shell_files[@]})); then
    shellcheck -x -f gcc "${shell_files[@]}" || status=1
fi
if ((${#cpp_files[@]})); then
    clang-format --dry-run --Werror "${cpp_files[@]}" || status=1
fi
if ((status)); then
    echo "check-style: findings above (clang-format -i FILE fixes the format)" >&2
fi
exit "$status"
