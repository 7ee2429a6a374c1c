#!/usr/bin/env bash
# tools/check-style.sh passes on the project and fails, naming the file, on a copy of
# the project that holds one shell file with a shellcheck finding or one C++ file out
# of format.
# Usage: check_style_test.sh SOURCE-DIR
set -uo pipefail

source_dir=$1
check=$source_dir/tools/check-style.sh

# Without the tools (a package build, say) there is nothing to check here; tools/test.sh
# still fails, and so does this test with CI=true.
for tool in shellcheck clang-format; do
    command -v "$tool" >/dev/null && continue
    [[ ${CI:-} == true ]] && { echo "FAIL: $tool is not installed (CI=true: this test must run)" >&2; exit 1; }
    echo "SKIP: $tool is not installed" >&2
    exit 77
done
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

output=$("$check" "$source_dir" 2>&1) || fail "the project itself does not pass: $output"

copy=$work/copy
mkdir "$copy"
tar -C "$source_dir" --exclude=./build --exclude=./run --exclude=./.git -cf - . | tar -C "$copy" -xf - ||
    { fail "cannot copy the project"; exit 1; }
output=$("$check" "$copy" 2>&1) || fail "the copy does not pass before any change: $output"

# Each row: rule | file of the copy | its new content (\n for a line end)
rows() {
    cat <<'ROWS'
a shell file with an unquoted variable fails|tools/extra.sh|#!/usr/bin/env bash\nrm $1\n
a network script without the .sh ending is checked too|vbs/extra.vbs|#!/bin/sh\ncd $1\n
a sourced shell file is checked too|vbs/extra.sh|# shellcheck shell=sh\ncd $1\n
a C++ file out of format fails|src/util/extra.cpp|int  f( ) {return 1;}\n
a C++ header out of format fails|src/util/extra.h|#pragma once\nint  g( );\n
ROWS
}

while IFS='|' read -r rule file content; do
    printf '%b' "$content" >"$copy/$file"
    output=$("$check" "$copy" 2>&1)
    status=$?
    ((status == 1)) || fail "$rule: status $status, expected 1: $output"
    [[ $output == *"$file"* ]] || fail "$rule: the output does not name $file: $output"
    rm "$copy/$file"
done < <(rows)

((failures == 0)) || exit 1
echo "PASS"
