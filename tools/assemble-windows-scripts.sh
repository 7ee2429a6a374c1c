#!/usr/bin/env bash
# Writes the Windows network scripts as they ship: each script of windows/vbs/ with
# windows/vbs/shared.vbs copied in at its one line "' #include shared.vbs ...".
# Wine's script host lacks ExecuteGlobal, so a script cannot load the shared part at
# run time; each shipped script carries its own copy and stands alone. The bytes
# (Windows-1252, CR LF) are kept exactly.
#   tools/assemble-windows-scripts.sh FOLDER   writes FOLDER/adapter.vbs and the others
# Fails, writing nothing, when a script lacks the line, has it twice, or already holds
# a copy of the shared part.
set -euo pipefail

(($# == 1)) || {
    echo "usage: $0 FOLDER" >&2
    exit 2
}
out=$1
source_dir=$(cd "$(dirname "$0")/../windows/vbs" && pwd -P)
shared=$source_dir/shared.vbs
if [[ -d $out && $(cd "$out" && pwd -P) == "$source_dir" ]]; then
    echo "$0: the folder must not be windows/vbs itself" >&2
    exit 1
fi
marker="^' #include shared\.vbs"
shared_start="^' ---- Shared part"

# The scripts' own parts, and the line of each that takes the shared part.
scripts=()
lines=()
for script in "$source_dir"/*.vbs; do
    [[ $script == "$shared" ]] && continue
    name=${script##*/}
    count=$(LC_ALL=C grep -c "$marker" "$script" || true)
    if ((count != 1)); then
        echo "$name: needs exactly one line \"' #include shared.vbs ...\", has $count" >&2
        exit 1
    fi
    if LC_ALL=C grep -q "$shared_start" "$script"; then
        echo "$name: holds a copy of the shared part; it belongs in shared.vbs only" >&2
        exit 1
    fi
    scripts+=("$script")
    lines+=("$(LC_ALL=C grep -n "$marker" "$script" | cut -d: -f1)")
done
((${#scripts[@]})) || {
    echo "no scripts in $source_dir" >&2
    exit 1
}
if LC_ALL=C grep -q "$marker" "$shared"; then
    echo "shared.vbs: must not include itself" >&2
    exit 1
fi

mkdir -p "$out"
for i in "${!scripts[@]}"; do
    script=${scripts[i]}
    line=${lines[i]}
    {
        head -n "$((line - 1))" "$script"
        cat "$shared"
        tail -n "+$((line + 1))" "$script"
    } >"$out/${script##*/}"
done
