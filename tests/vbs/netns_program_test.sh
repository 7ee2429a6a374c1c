#!/usr/bin/env bash
# The program with the real scripts inside the demo network namespace: the real
# executable discovers the namespace's adapters at its first showing, its command
# line applies an entry and switches to DHCP, then the test binary
# (tfmain_netns_program) drives the window's handlers. The host is checked after.
# Needs root: skips otherwise, fails with CI=true.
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

# The command line of the same executable: --apply and --dhcp with the real scripts,
# checked against the kernel's addresses; a refused change ends with status 6.
real_program_commands() { # WORK-DIR
    local folder=$1/real out status lease adapters
    export LC_ALL=C.UTF-8 # the titles below are UTF-8
    printf '[A]\r\nRoot=Demo B\374ro\r\n0Titel=Platz "1"\r\n0IP=198.51.100.10\r\n0Subnet=255.255.255.128\r\n0GW=198.51.100.1\r\n0DNS=198.51.100.53\r\n1Titel=Falsche Maske\r\n1IP=198.51.100.20\r\n1Subnet=255.0.255.0\r\n' >"$folder/config.ini"
    adapters=$(cat "$folder/tavolin-demo.ini")

    out=$("$folder/tavolin" --apply "Demo Büro" 'Platz "1"' --adapter tvlan0 2>&1)
    status=$?
    if [[ $status -ne 0 || $out != *$'IP-Adresse: 198.51.100.10\nSubnetzmaske: 255.255.255.128\n'* ]] ||
        ! ip -4 -o addr show dev tvlan0 | grep -q ' 198.51.100.10/25 '; then
        echo "FAIL: tavolin --apply (status $status):" >&2
        echo "$out" >&2
        ip -4 -o addr show dev tvlan0 >&2
        return 1
    fi

    out=$("$folder/tavolin" --dhcp --adapter 1 2>&1)
    status=$?
    lease=$(awk '$2 == "02:54:56:00:00:01" { print $3 }' "$TAVOLIN_DEMO_LEASES")
    if [[ $status -ne 0 || -z $lease || $out != *"DHCP aktiviert: Ja"$'\n'"IP-Adresse: $lease"$'\n'* ]] ||
        ! ip -4 -o addr show dev tvlan0 | grep -q " $lease/"; then
        echo "FAIL: tavolin --dhcp (status $status, lease '$lease'):" >&2
        echo "$out" >&2
        ip -4 -o addr show dev tvlan0 >&2
        return 1
    fi

    out=$("$folder/tavolin" --apply "Demo Büro" "Falsche Maske" --adapter tvlan0 2>&1)
    status=$?
    if [[ $status -ne 6 || $out != *"Fehler bei der letzten Änderung: ungültige Subnetzmaske"* ]] ||
        ! ip -4 -o addr show dev tvlan0 | grep -q " $lease/"; then
        echo "FAIL: a refused change through tavolin --apply (status $status):" >&2
        echo "$out" >&2
        ip -4 -o addr show dev tvlan0 >&2
        return 1
    fi
    if [[ $(cat "$folder/tavolin-demo.ini") != "$adapters" ]]; then
        echo "FAIL: the command line changed the adapter file" >&2
        return 1
    fi
    echo "the command line applied, switched to DHCP and reported a refused change"
}

if [[ ${1:-} == --inside ]]; then # TEST-BINARY TAVOLIN WORK-DIR
    real_program_discovers "$3" "$4" || exit 1
    real_program_commands "$4" || exit 1
    "$2"
    status=$?
    record_namespace_processes "$4"
    exit "$status"
fi
[[ -x ${1:-} && -x ${2:-} ]] || { echo "usage: $0 PATH-OF-tfmain_netns_program PATH-OF-tavolin" >&2; exit 2; }
harness_main "$0" --inside "$1" "$2"
