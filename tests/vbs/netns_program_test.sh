#!/usr/bin/env bash
# The program with the real scripts inside the demo network namespace: the real
# executable discovers the namespace's adapters at its first showing, then the
# test binary (tfmain_netns_program) drives the window's handlers. The host is
# checked after. Needs root: skips otherwise, fails with CI=true.
#   netns_program_test.sh PATH-OF-tfmain_netns_program PATH-OF-tavolin
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/netns_harness.sh"

# The executable alone in a folder with the scripts beside it, as installed.
real_program_discovers() { # TAVOLIN WORK-DIR
    local folder=$2/real pid tries expected
    mkdir -p "$folder/vbs" && cp "$1" "$folder/tavolin" && cp -a "$here/../../vbs/." "$folder/vbs/"
    # Owned by root and closed to others, as the program wants its scripts under root.
    chown -R 0:0 "$folder" && chmod -R go-w "$folder"
    "$folder/tavolin" >"$2/real.log" 2>&1 &
    pid=$!
    for ((tries = 0; tries < 200; tries++)); do
        grep -q 'MAC=02:54:56:00:00:02' "$folder/tavolin-demo.ini" 2>/dev/null && break
        sleep 0.05
    done
    kill "$pid" 2>/dev/null
    wait "$pid"
    expected=$(printf '[Adapter1]\r\nBeschreibung=B\374ro mit DHCP (tvlan0)\r\nMAC=02:54:56:00:00:01\r\n[Adapter2]\r\nBeschreibung=Labor ohne DHCP (tvlan1)\r\nMAC=02:54:56:00:00:02')
    if [[ $(cat "$folder/tavolin-demo.ini" 2>/dev/null) != "$expected"* ]]; then
        echo "FAIL: the real program did not discover the demo's adapters; its adapter file:" >&2
        cat -A "$folder/tavolin-demo.ini" >&2
        cat "$2/real.log" >&2
        return 1
    fi
    echo "the real program discovered the demo's adapters"
}

if [[ ${1:-} == --inside ]]; then # TEST-BINARY TAVOLIN WORK-DIR
    real_program_discovers "$3" "$4" || exit 1
    "$2"
    status=$?
    record_namespace_processes "$4"
    exit "$status"
fi
[[ -x ${1:-} && -x ${2:-} ]] || { echo "usage: $0 PATH-OF-tfmain_netns_program PATH-OF-tavolin" >&2; exit 2; }
harness_main "$0" --inside "$1" "$2"
