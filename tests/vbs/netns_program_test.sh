#!/usr/bin/env bash
# The main window with the real scripts inside the demo network namespace: runs the
# program-level test binary (tfmain_netns_program) there and checks the host after.
# Needs root: skips otherwise, fails with CI=true.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/netns_harness.sh"

if [[ ${1:-} == --inside ]]; then # BINARY WORK-DIR
    readlink /proc/self/ns/net >"$3/netns-id"
    exec "$2"
fi
[[ -x ${1:-} ]] || { echo "usage: $0 PATH-OF-tfmain_netns_program" >&2; exit 2; }
harness_main "$0" --inside "$1"
