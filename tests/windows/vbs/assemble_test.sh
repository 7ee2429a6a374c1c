#!/usr/bin/env bash
# tools/assemble-windows-scripts.sh: copies shared.vbs in at each script's include
# line, keeping every byte (Windows-1252, CR LF); refuses, writing nothing, a script
# whose include line is missing or doubled or that holds its own copy of the shared
# part, and an output folder that is windows/vbs itself.
# Usage: assemble_test.sh SOURCE-DIR
set -uo pipefail

source_dir=$1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The project's own scripts assemble, one whole script for each own part.
output=$("$source_dir/tools/assemble-windows-scripts.sh" "$work/project" 2>&1) ||
    fail "the project's scripts do not assemble: $output"
own_parts=$(find "$source_dir/windows/vbs" -name '*.vbs' ! -name shared.vbs -printf '%f\n' | sort)
expect=$(find "$work/project" -type f -printf '%f\n' 2>/dev/null | sort)
[[ -n $own_parts && $own_parts == "$expect" ]] ||
    fail "the assembled scripts ($expect) are not the own parts ($own_parts)"

# A small tree of the assembler's own, with fixtures in place of the real scripts.
tree=$work/tree
mkdir -p "$tree/tools" "$tree/windows/vbs"
cp "$source_dir/tools/assemble-windows-scripts.sh" "$tree/tools/"
assemble=$tree/tools/assemble-windows-scripts.sh
vbs=$tree/windows/vbs
include=$'\' #include shared.vbs (copied in)\r\n'
shared=$'\' ---- Shared part\r\nConst a = "\xe4"\r\n\' ---- End of the shared part ----\r\n'

reset_fixtures() {
    rm -rf "$vbs" "$work/out"
    mkdir -p "$vbs"
    printf '%s' "$shared" >"$vbs/shared.vbs"
    printf '%s' $'\' one.vbs\r\n'"$include"$'Main\r\n\' \xc4nderung' >"$vbs/one.vbs"
    printf '%s' "$include"$'Main\r\n' >"$vbs/two.vbs"
}

reset_fixtures
output=$("$assemble" "$work/out" 2>&1) || fail "the fixtures do not assemble: $output"
cmp -s "$work/out/one.vbs" <(printf '%s' $'\' one.vbs\r\n'"$shared"$'Main\r\n\' \xc4nderung') ||
    fail "one.vbs is not its own part with shared.vbs in place of the include line, byte for byte"
cmp -s "$work/out/two.vbs" <(printf '%s' "$shared"$'Main\r\n') ||
    fail "an include line on the first line is not replaced byte for byte"
[[ -e $work/out/shared.vbs ]] && fail "shared.vbs is written as a script of its own"

# Each row: rule | file of the fixtures | its new content (printf %b) | what the message names
rows() {
    cat <<'ROWS'
a script without the include line is refused|two.vbs|Main\r\n|two.vbs
a script with the include line twice is refused|two.vbs|' #include shared.vbs\r\nMain\r\n' #include shared.vbs\r\n|two.vbs
a script with its own copy of the shared part is refused|two.vbs|' #include shared.vbs\r\n' ---- Shared part\r\n|two.vbs
a shared part that includes itself is refused|shared.vbs|' #include shared.vbs\r\n|shared.vbs
ROWS
}
while IFS='|' read -r rule file content names; do
    reset_fixtures
    printf '%b' "$content" >"$vbs/$file"
    output=$("$assemble" "$work/out" 2>&1)
    status=$?
    ((status == 1)) || fail "$rule: status $status, expected 1: $output"
    [[ $output == *"$names"* ]] || fail "$rule: the message does not name $names: $output"
    [[ -n $(find "$work/out" -type f 2>/dev/null) ]] && fail "$rule: files were written"
done < <(rows)

reset_fixtures
before=$(cd "$vbs" && md5sum ./*)
output=$("$assemble" "$vbs/" 2>&1) && fail "windows/vbs itself is taken as the output folder"
[[ $(cd "$vbs" && md5sum ./*) == "$before" ]] || fail "assembling into windows/vbs itself changed its files"

((failures == 0)) || exit 1
echo "PASS"
