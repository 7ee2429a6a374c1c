#!/usr/bin/env bash
# Installs what is missing, checks the shell files and the C++ format, builds
# everything and runs all tests, the Windows ones under Wine included.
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

# The Windows program and its tests, cross-built and run with Wine (skipped outside CI
# when no Qt kit for Windows is at hand).
tools/test-windows.sh

# Short, bounded fuzzing runs of the parsers (clang, ASan, UBSan).
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz
