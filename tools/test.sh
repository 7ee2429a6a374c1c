#!/usr/bin/env bash
# Installs what is missing, checks the shell files and the C++ format, builds
# everything and runs all tests.
# With CI=true warnings are errors and tests that need root fail instead of skipping.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/ensure-deps.sh test
tools/check-style.sh

preset=dev
[[ "${CI:-}" == "true" ]] && preset=ci
jobs=$(nproc)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"

# Short, bounded fuzzing runs of the parsers (clang, ASan, UBSan).
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz
