#!/usr/bin/env bash
# The real network scripts, end to end, inside the demo network namespaces of
# tools/demo-netns.sh: discovery, static and DHCP changes read back, rejected
# inputs, the marker after a signal. The host's links, routes, resolver file and
# name are compared before and after. Needs root: skips otherwise, fails with CI=true.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/netns_harness.sh"

# ---------------------------------------------------------------- inside the namespace

V= # the script folder of a program folder, ending in "/"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_eq() { # RULE EXPECTED ACTUAL
    [[ $2 == "$3" ]] || fail "$1"$'\n--- expected\n'"$2"$'\n--- actual\n'"$3"
}

cp1252() { printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1252; }

# Runs a script of the folder as the program does and removes its marker; the
# script's exit status is left in $status.
status=0
run() { # SCRIPT ARGUMENT...
    local script=$1
    shift
    "$V$script" "$@" >/dev/null 2>&1
    status=$?
    [[ -f ${V}ok ]] || fail "$script left no marker (arguments: $*)"
    rm -f "${V}ok"
}

expect_status() { # RULE EXPECTED: 0, or "failure" for any other status
    if [[ $2 == 0 ]]; then
        ((status == 0)) || fail "$1: exit status $status instead of 0"
    else
        ((status != 0)) || fail "$1: exit status 0 although it failed"
    fi
}

# The read-back of an adapter as UTF-8 text.
readback() { # DESCRIPTION (UTF-8)
    run getipconfig.vbs "$(cp1252 "$1")" "$V" ip.txt
    iconv -f WINDOWS-1252 -t UTF-8 "${V}ip.txt"
    rm -f "${V}ip.txt"
}

kernel_state() { # IF
    ip -4 -o addr show dev "$1" scope global | sed 's/ *valid_lft.*//; s/ *preferred_lft.*//'
    ip -4 route show dev "$1"
    cat /etc/resolv.conf
}

leased_address() { # MAC
    awk -v mac="$1" '$2 == mac { print $3 }' "$TAVOLIN_DEMO_LEASES"
}

# DHCP clients of an interface in this namespace (other tests may run their own namespaces).
clients_of() { pgrep -a --ns $$ --nslist net -x 'dhclient|udhcpc' | grep -w -- "$1"; }

office='Büro mit DHCP (tvlan0)'
lab='Labor ohne DHCP (tvlan1)'

test_discovery() {
    run adapter.vbs tavolin-demo "$V" Netadapter.txt
    expect_status "discovery" 0
    expect_eq "discovery lists both adapters in Windows-1252, description then MAC" \
        "$(printf 'B\374ro mit DHCP (tvlan0)\n02:54:56:00:00:01\nLabor ohne DHCP (tvlan1)\n02:54:56:00:00:02')" \
        "$(cat "${V}Netadapter.txt")"
    rm -f "${V}Netadapter.txt"
}

test_static() {
    run setip.vbs 198.51.100.10 255.255.255.128 198.51.100.1 "198.51.100.53, 198.51.100.54" "$(cp1252 "$office")" "$V"
    expect_status "static change" 0
    expect_eq "static read-back shows exactly the applied values" "Adapter: $office
DHCP aktiviert: Nein
IP-Adresse: 198.51.100.10
Subnetzmaske: 255.255.255.128
Standardgateway: 198.51.100.1
DNS-Server: 198.51.100.53, 198.51.100.54
MAC-Adresse: 02:54:56:00:00:01" "$(readback "$office")"
    local addr
    addr=$(ip -4 -o addr show dev tvlan0 scope global)
    [[ $addr == *" 198.51.100.10/25 "* && $addr != *dynamic* ]] || fail "static address is not set as a static one: $addr"
    [[ $(ip -4 route show default) == "default via 198.51.100.1 dev tvlan0"* ]] || fail "default route not via 198.51.100.1"
    [[ $(cat /etc/resolv.conf) == *"# Tavolin-Demo"* ]] || fail "resolver file lost its other lines"
}

test_dhcp() { # CLIENT
    export TAVOLIN_DHCP_CLIENT=$1
    run setdhcp.vbs "$(cp1252 "$office")" "$V"
    expect_status "$1: DHCP change" 0
    unset TAVOLIN_DHCP_CLIENT
    local lease out
    lease=$(leased_address 02:54:56:00:00:01)
    [[ -n $lease ]] || fail "$1: the server leased nothing to tvlan0"
    out=$(readback "$office")
    expect_eq "$1: DHCP read-back shows the address leased to the adapter's MAC" "Adapter: $office
DHCP aktiviert: Ja
IP-Adresse: $lease
Subnetzmaske: 255.255.255.128
Standardgateway: 198.51.100.1
DNS-Server: 198.51.100.53
MAC-Adresse: 02:54:56:00:00:01" "$out"
    [[ $(ip -4 -o addr show dev tvlan0 scope global) == *" $lease/25 "*dynamic* ]] ||
        fail "$1: the leased address is not marked dynamic"
    [[ $(clients_of tvlan0 | wc -l) -eq 1 ]] || fail "$1: not exactly one DHCP client for tvlan0: $(clients_of tvlan0)"
}

test_static_stops_client() {
    run setip.vbs 198.51.100.10 255.255.255.128 198.51.100.1 198.51.100.53 "$(cp1252 "$office")" "$V"
    [[ -z $(clients_of tvlan0) ]] || fail "a static change left a DHCP client running: $(clients_of tvlan0)"
    [[ $(readback "$office") == *"DHCP aktiviert: Nein"* ]] || fail "static after DHCP still reads as DHCP"
}

# Rule | IP | mask | gateway | DNS | description | reason in the read-back
rejected_rows() {
    cat <<'ROWS'
non-contiguous mask|198.51.100.20|255.255.0.255|||Büro mit DHCP (tvlan0)|ungültige Subnetzmaske: „255.255.0.255“
prefix 0 mask|198.51.100.20|0.0.0.0|||Büro mit DHCP (tvlan0)|ungültige Subnetzmaske
gateway outside the subnet|198.51.100.20|255.255.255.128|198.51.100.200||Büro mit DHCP (tvlan0)|Gateway 198.51.100.200 liegt nicht im Subnetz 198.51.100.0/25
gateway is the broadcast address|198.51.100.20|255.255.255.128|198.51.100.127||Büro mit DHCP (tvlan0)|Gateway 198.51.100.127 ist im Subnetz 198.51.100.0/25 nicht als Rechneradresse verwendbar
gateway is the network address|198.51.100.20|255.255.255.128|198.51.100.0||Büro mit DHCP (tvlan0)|Gateway 198.51.100.0 ist im Subnetz 198.51.100.0/25 nicht als Rechneradresse verwendbar
octet above 255|198.51.100.256|255.255.255.128|||Büro mit DHCP (tvlan0)|ungültige IP-Adresse: „198.51.100.256“
five octets|198.51.100.20.1|255.255.255.128|||Büro mit DHCP (tvlan0)|ungültige IP-Adresse
empty address|   |255.255.255.128|||Büro mit DHCP (tvlan0)|ungültige IP-Adresse
network address of the subnet|198.51.100.0|255.255.255.128|||Büro mit DHCP (tvlan0)|nicht verwendbar
unknown adapter|198.51.100.20|255.255.255.128|||Nirgendwo (tvnone0)|Adapter nicht gefunden: „Nirgendwo (tvnone0)“
loopback is no adapter|198.51.100.20|255.255.255.128|||Schleife (lo)|Adapter nicht gefunden
semicolon in the DNS value|198.51.100.20|255.255.255.128||198.51.100.53;touch CANARY|Büro mit DHCP (tvlan0)|ungültiger DNS-Server: „198.51.100.53;touch“
command substitution in the address|$(touch CANARY)|255.255.255.128|||Büro mit DHCP (tvlan0)|ungültige IP-Adresse: „$(touch CANARY)“
second DNS server invalid|198.51.100.20|255.255.255.128||198.51.100.53, 198.51.100.999|Büro mit DHCP (tvlan0)|ungültiger DNS-Server: „198.51.100.999“
ROWS
}

test_rejected() {
    local canary=$work/canary before rule ip mask gw dns desc reason out
    run setip.vbs 198.51.100.10 255.255.255.128 198.51.100.1 198.51.100.53 "$(cp1252 "$office")" "$V"
    readback "$office" >/dev/null
    before=$(kernel_state tvlan0)
    while IFS='|' read -r rule ip mask gw dns desc reason; do
        ip=${ip//CANARY/$canary} dns=${dns//CANARY/$canary} reason=${reason//CANARY/$canary}
        run setip.vbs "$ip" "$mask" "$gw" "$dns" "$(cp1252 "$desc")" "$V"
        expect_status "$rule" failure
        [[ $(kernel_state tvlan0) == "$before" ]] || fail "$rule: the configuration changed"
        out=$(readback "$office")
        [[ ${out%%$'\n'*} == "Fehler bei der letzten Änderung: "*"$reason"* ]] ||
            fail "$rule: read-back does not start with the reason \"$reason\":"$'\n'"$out"
        [[ $(readback "$office") != *Fehler* ]] || fail "$rule: the reason was reported twice"
        [[ ! -e $canary ]] || fail "$rule: a value was executed"
    done < <(rejected_rows)
    run setdhcp.vbs "$(cp1252 "Nirgendwo (tvnone0)")" "$V"
    expect_status "DHCP with an unknown adapter" failure
    [[ $(readback "$office") == "Fehler bei der letzten Änderung: Adapter nicht gefunden"* ]] ||
        fail "DHCP with an unknown adapter reports no reason"
    [[ $(kernel_state tvlan0) == "$before" ]] || fail "DHCP with an unknown adapter changed the configuration"
}

test_unknown_adapter_readback() {
    run getipconfig.vbs "$(cp1252 "Nirgendwo (tvnone0)")" "$V" ip.txt
    expect_status "read-back of an unknown adapter" failure
    rm -f "${V}ip.txt"
    expect_eq "read-back of an unknown adapter says so" \
        $'Adapter: Nirgendwo (tvnone0)\nFehler: Adapter nicht gefunden' "$(readback "Nirgendwo (tvnone0)")"
}

# A point-to-point address (as on PPP or VPN links) is written "A peer B/N": A alone is /32.
test_peer_address_readback() {
    ip addr add 198.51.100.150 peer 198.51.100.151/32 dev tvlan1
    [[ $(readback "$lab") == *$'IP-Adresse: 198.51.100.150\nSubnetzmaske: 255.255.255.255\n'* ]] ||
        fail "read-back of a point-to-point address lacks its mask:"$'\n'"$(readback "$lab")"
    ip addr del 198.51.100.150 peer 198.51.100.151/32 dev tvlan1
}

# An unprivileged user without NetworkManager changes nothing and is told why.
test_without_privileges() {
    local folder=$work/user/vbs/ before
    mkdir -p "$folder" && cp "$V"*.vbs "$V"*.sh "$folder" && chmod -R a+rwX "$work/user" && chmod a+x "$work"
    before=$(kernel_state tvlan1)
    setpriv --reuid=65534 --regid=65534 --clear-groups "${folder}setip.vbs" \
        198.51.100.140 255.255.255.128 "" "" "$lab" "$folder" >/dev/null 2>&1
    status=$?
    expect_status "unprivileged change" failure
    [[ -f ${folder}ok ]] || fail "unprivileged run left no marker"
    [[ $(cat "${folder}letzter-fehler.txt" 2>/dev/null) == *"keine Berechtigung (root oder NetworkManager nötig)" ]] ||
        fail "unprivileged run gives no reason"
    [[ $(kernel_state tvlan1) == "$before" ]] || fail "unprivileged run changed the configuration"
}

# A script ended by a signal still leaves its marker; the DHCP wait on tvlan1,
# which has no server, is long enough to be interrupted.
test_marker_after_signal() { # SIGNAL
    local pid tries
    env --default-signal=INT "${V}setdhcp.vbs" "$(cp1252 "$lab")" "$V" >/dev/null 2>&1 &
    pid=$!
    for ((tries = 0; tries < 100; tries++)); do
        [[ -n $(clients_of tvlan1) ]] && break
        sleep 0.05
    done
    kill -s "$1" "$pid"
    wait "$pid"
    [[ -f ${V}ok ]] || fail "no marker after $1"
    rm -f "${V}ok" "${V}letzter-fehler.txt"
    # The next run waits for a client of its own.
    pkill --ns $$ --nslist net -x -f "dhclient .* tvlan1"
    for ((tries = 0; tries < 100; tries++)); do
        [[ -z $(clients_of tvlan1) ]] && break
        sleep 0.05
    done
}

# Links planted under the names the scripts write are replaced, never followed.
test_planted_links() {
    local victim=$work/victim name
    for name in ok ip.txt Netadapter.txt letzter-fehler.txt; do
        ln -sfn "$victim.$name" "$V$name"
    done
    "${V}adapter.vbs" tavolin-demo "$V" Netadapter.txt >/dev/null 2>&1
    "${V}setip.vbs" 198.51.100.256 255.255.255.128 "" "" "$(cp1252 "$lab")" "$V" >/dev/null 2>&1
    for name in ok ip.txt Netadapter.txt letzter-fehler.txt; do ln -sfn "$victim.$name" "$V$name"; done
    "${V}getipconfig.vbs" "$(cp1252 "$lab")" "$V" ip.txt >/dev/null 2>&1
    for name in ok ip.txt Netadapter.txt letzter-fehler.txt; do
        [[ -e $victim.$name ]] && fail "a script wrote through a link planted as $name"
    done
    [[ -f ${V}ok && ! -L ${V}ok ]] || fail "the marker did not replace the planted link"
    rm -f "${V}ok" "${V}ip.txt" "${V}Netadapter.txt" "${V}letzter-fehler.txt"
}

# On a full disk no script passes an empty or cut output off as its result: each
# ends with a failure status and says why where it still can (its error output).
full_disk_rows() {
    cat <<'ROWS'
discovery|adapter.vbs|tavolin-demo|FOLDER|Netadapter.txt
read-back|getipconfig.vbs|Labor ohne DHCP (tvlan1)|FOLDER|ip.txt
rejected change|setip.vbs|198.51.100.256|255.255.255.128|||Labor ohne DHCP (tvlan1)|FOLDER
ROWS
}

test_full_disk() {
    local disk=$work/full folder rule script args=() output reason
    { mkdir -p "$disk" && mount -t tmpfs -o size=256k tavolin-full "$disk"; } || { fail "cannot mount a small tmpfs"; return; }
    folder=$disk/vbs/
    mkdir -p "$folder" && cp -a "$V". "$folder"
    while IFS='|' read -r rule script rest; do
        IFS='|' read -r -a args <<<"$rest"
        args=("${args[@]/#FOLDER/$folder}")
        for i in "${!args[@]}"; do [[ ${args[i]} == *" (tvlan"* ]] && args[i]=$(cp1252 "${args[i]}"); done
        dd if=/dev/zero of="$disk/fill" bs=4k >/dev/null 2>&1 # until the disk is full
        reason=$("$folder$script" "${args[@]}" 2>&1 >/dev/null)
        status=$?
        expect_status "$rule on a full disk" failure
        [[ -n $reason ]] || fail "$rule on a full disk gives no reason"
        for output in Netadapter.txt ip.txt; do
            [[ -e $folder$output ]] && fail "$rule on a full disk published $output: $(cat -A "$folder$output")"
        done
        [[ -f ${folder}ok ]] || fail "$rule on a full disk left no marker"
        rm -f "$disk/fill" "${folder}ok" "${folder}letzter-fehler.txt"
        # shellcheck disable=SC2010 # the scripts' own names: no blank or newline in them
        [[ -z $(cd "$folder" && ls -A | grep '^\.') ]] || fail "$rule on a full disk left temporary files: $(ls -A "$folder")"
    done < <(full_disk_rows)
    umount "$disk"
}

# Changes of one interface wait for each other: while another holds the interface,
# a change has done nothing yet; once it lets go, the change is made.
test_changes_of_an_interface_wait_for_each_other() {
    local lock release=$work/release pid tries before
    lock=/run/tavolin.$(readlink /proc/self/ns/net | tr -dc 0-9).tvlan1.lock
    before=$(kernel_state tvlan1)
    # shellcheck disable=SC2016 # $0 is the inner shell's
    flock "$lock" sh -c 'while [ ! -e "$0" ]; do sleep 0.05; done' "$release" &
    local holder=$!
    "${V}setip.vbs" 198.51.100.142 255.255.255.128 "" "" "$(cp1252 "$lab")" "$V" >/dev/null 2>&1 &
    pid=$!
    for ((tries = 0; tries < 200; tries++)); do
        pgrep -P "$pid" -x flock >/dev/null && break
        sleep 0.05
    done
    pgrep -P "$pid" -x flock >/dev/null || fail "the change did not wait for the interface's lock"
    [[ $(kernel_state tvlan1) == "$before" ]] || fail "a change went ahead while another held the interface"
    touch "$release"
    wait "$holder"
    wait "$pid"
    status=$?
    expect_status "a change that waited for the interface" 0
    [[ $(ip -4 -o addr show dev tvlan1 scope global) == *" 198.51.100.142/25 "* ]] || fail "the change that waited was not made"
    rm -f "${V}ok" "$release"
}

test_no_leftovers() {
    local extra
    # shellcheck disable=SC2010 # the scripts' own names: no blank or newline in them
    extra=$(cd "$V" && ls -A | grep -vxE 'adapter\.vbs|setip\.vbs|setdhcp\.vbs|getipconfig\.vbs|netlib\.sh|udhcpc-event\.sh')
    [[ -z $extra ]] || fail "files left in the script folder: $extra"
}

# ---------------------------------------------------------------- NetworkManager
# A stand-in nmcli (bind-mounted over /usr/local/sbin, first in the scripts' PATH, in
# a private mount namespace) and a process named NetworkManager show which back end
# the scripts choose and what they ask of NetworkManager. tvlan1 is managed, tvlan0 not.

write_fake_nmcli() { # FOLDER
    cat >"$1/nmcli" <<FAKE
#!/bin/sh
for a; do printf '[%s]' "\$a"; done >>"$1/calls"
echo >>"$1/calls"
case "\$*" in
    "-g GENERAL.STATE device show tvlan1") echo "100 (connected)" ;;
    "-g GENERAL.STATE device show tvlan0") echo "10 (unmanaged)" ;;
    "-g GENERAL.CON-UUID device show tvlan1") echo c0ffee00-0000-4000-8000-000000000001 ;;
    "-g ipv4.method connection show "*) cat "$1/method" ;;
    "-g IP4.DNS device show tvlan1") echo "198.51.100.53 | 198.51.100.54" ;;
    "connection modify "*"ipv4.method auto"*) echo auto >"$1/method" ;;
    "connection modify "*) echo manual >"$1/method" ;;
    "--wait 10 connection up "*) ;;
    *) echo "Error: not expected by the test" >&2; exit 1 ;;
esac
FAKE
    chmod +x "$1/nmcli"
    echo manual >"$1/method"
}

# Starts a process named NetworkManager, in NETNS when given; prints its pid.
start_fake_networkmanager() { # FOLDER [NETNS]
    cp /bin/sleep "$1/NetworkManager"
    if [[ -n ${2:-} ]]; then
        ip netns exec "$2" "$1/NetworkManager" 600 </dev/null >/dev/null 2>&1 &
    else
        "$1/NetworkManager" 600 </dev/null >/dev/null 2>&1 &
    fi
    echo $!
}

nm_calls() { grep -F '[connection]' "$1/calls" 2>/dev/null; }

test_nm_manages_device() { # FOLDER
    local uuid=c0ffee00-0000-4000-8000-000000000001 before
    before=$(kernel_state tvlan1)
    run setip.vbs 198.51.100.140 255.255.255.128 198.51.100.129 "198.51.100.53,198.51.100.54" "$(cp1252 "$lab")" "$V"
    expect_eq "NetworkManager gets the static values for its device" \
        "[connection][modify][$uuid][ipv4.method][manual][ipv4.addresses][198.51.100.140/25][ipv4.gateway][198.51.100.129][ipv4.dns][198.51.100.53 198.51.100.54][ipv4.ignore-auto-dns][yes]
[--wait][10][connection][up][$uuid][ifname][tvlan1]" "$(nm_calls "$1")"
    [[ $(kernel_state tvlan1) == "$before" ]] || fail "the NetworkManager path changed the link itself"
    [[ $(readback "$lab") == *$'DHCP aktiviert: Nein\n'*$'DNS-Server: 198.51.100.53, 198.51.100.54\n'* ]] ||
        fail "read-back does not take DHCP state and DNS from NetworkManager"
    : >"$1/calls"
    run setdhcp.vbs "$(cp1252 "$lab")" "$V"
    expect_eq "NetworkManager switches its device to DHCP" \
        "[connection][modify][$uuid][ipv4.method][auto][ipv4.addresses][][ipv4.gateway][][ipv4.dns][][ipv4.ignore-auto-dns][no]
[--wait][10][connection][up][$uuid][ifname][tvlan1]" "$(nm_calls "$1")"
    [[ $(readback "$lab") == *$'DHCP aktiviert: Ja\n'* ]] || fail "read-back misses NetworkManager's DHCP method"
    [[ -z $(clients_of tvlan1) ]] || fail "the NetworkManager path started a DHCP client of its own"
}

test_nm_unmanaged_device() { # FOLDER
    : >"$1/calls"
    run setip.vbs 198.51.100.30 255.255.255.128 "" "" "$(cp1252 "$office")" "$V"
    [[ -z $(nm_calls "$1") ]] || fail "a device NetworkManager does not manage went to NetworkManager"
    [[ $(ip -4 -o addr show dev tvlan0) == *" 198.51.100.30/25 "* ]] || fail "unmanaged device not changed by iproute2"
}

# An unprivileged user cannot see NetworkManager's namespace; in a named namespace the
# scripts must not hand it an interface name (it could belong to the host).
test_nm_unreadable_in_named_namespace() { # FOLDER
    local folder=$work/nmuser/vbs/
    mkdir -p "$folder" && cp "$V"*.vbs "$V"*.sh "$folder" && chmod -R a+rwX "$work/nmuser" "$1" && chmod a+x "$work"
    : >"$1/calls"
    setpriv --reuid=65534 --regid=65534 --clear-groups "${folder}setip.vbs" \
        198.51.100.140 255.255.255.128 "" "" "$lab" "$folder" >/dev/null 2>&1
    [[ -z $(nm_calls "$1") ]] || fail "NetworkManager of unknown namespace was asked to change tvlan1"
    [[ $(cat "${folder}letzter-fehler.txt" 2>/dev/null) == *"keine Berechtigung"* ]] ||
        fail "unprivileged run without usable NetworkManager gives no reason"
}

# NetworkManager in another namespace manages that namespace's links, never ours.
test_nm_in_other_namespace() { # FOLDER
    local pid
    pid=$(start_fake_networkmanager "$1" "$TAVOLIN_DEMO_SERVER_NETNS")
    : >"$1/calls"
    run setip.vbs 198.51.100.141 255.255.255.128 "" "" "$(cp1252 "$lab")" "$V"
    kill "$pid"
    [[ -z $(nm_calls "$1") ]] || fail "NetworkManager of another namespace was asked to change tvlan1"
    [[ $(ip -4 -o addr show dev tvlan1) == *" 198.51.100.141/25 "* ]] || fail "iproute2 did not take over"
}

nm_inside() { # SOURCE-DIR WORK-DIR (in a private mount namespace)
    work=$2
    V=$work/program/vbs/
    local fake=$work/fake-nm pid
    mkdir -p "$fake" && write_fake_nmcli "$fake"
    mount --bind "$fake" /usr/local/sbin || { fail "cannot place the stand-in nmcli"; exit 1; }
    test_nm_in_other_namespace "$fake"
    pid=$(start_fake_networkmanager "$fake")
    test_nm_manages_device "$fake"
    test_nm_unmanaged_device "$fake"
    test_nm_unreadable_in_named_namespace "$fake"
    kill "$pid"
    ((failures == 0))
}

test_networkmanager() {
    unshare --mount --propagation private -- "$self" --nm-inside "$source_dir" "$work" || fail "NetworkManager cases"
}

inside() { # SOURCE-DIR WORK-DIR
    source_dir=$1
    work=$2
    V=$work/program/vbs/
    mkdir -p "$V" && cp -a "$1/vbs/." "$V"
    test_discovery
    test_static
    test_dhcp dhclient
    test_static_stops_client
    test_dhcp udhcpc
    test_rejected
    test_unknown_adapter_readback
    test_peer_address_readback
    test_without_privileges
    test_planted_links
    test_full_disk
    test_changes_of_an_interface_wait_for_each_other
    for signal in TERM HUP INT; do test_marker_after_signal "$signal"; done
    test_networkmanager
    test_no_leftovers
    run setdhcp.vbs "$(cp1252 "$office")" "$V" # a client runs when the demo ends
    record_namespace_processes "$work"
    ((failures == 0)) && echo "all script checks passed"
    ((failures == 0))
}

self=$here/$(basename "$0")
case ${1:-} in
    --inside) inside "$2" "$3"; exit ;;
    --nm-inside) nm_inside "$2" "$3"; exit ;;
esac
harness_main "$0" --inside "$(cd "$here/../.." && pwd)"
