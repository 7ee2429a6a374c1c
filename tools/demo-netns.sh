#!/usr/bin/env bash
# A safe stage for Tavolin: runs a command inside a demo network namespace whose two
# adapters lead into a peer namespace, one of them served by a DHCP server there.
# Whatever the command changes stays inside; when it ends (also on Ctrl+C, TERM or
# HUP) the namespaces, their processes and every file made for them are removed.
#
#   tools/demo-netns.sh [--] COMMAND [ARGUMENT...]   run COMMAND in the demo namespace
#   tools/demo-netns.sh --check                      exit 0 when the demo can run here
#
# Needs root (the caller uses sudo). Exit status: COMMAND's, or 2 when the demo
# cannot be set up. COMMAND runs as root with the host name "tavolin-demo" (in its
# own UTS namespace) and finds in its environment:
#   TAVOLIN_DEMO_NETNS         the demo namespace (adapters tvlan0 and tvlan1)
#   TAVOLIN_DEMO_SERVER_NETNS  the peer namespace with the DHCP server
#   TAVOLIN_DEMO_LEASES        the DHCP server's lease file
#
# Adapters (addresses from 198.51.100.0/24, a range reserved for documentation):
#   tvlan0 "Büro mit DHCP"    02:54:56:00:00:01  198.51.100.0/25, DHCP .100-.120,
#                                                gateway .1, DNS server .53 (offered only)
#   tvlan1 "Labor ohne DHCP"  02:54:56:00:00:02  198.51.100.128/25, peer .129, no DHCP
set -u

readonly demo_host=tavolin-demo
ns=tavolin-demo-$$
srv=tavolin-dhcp-$$
work=
child=
made_netns_dir=

die() {
    echo "demo-netns: $*" >&2
    exit 2
}

run_quiet() { "$@" >/dev/null 2>&1; }

# Removes everything the demo made; safe to run more than once and after a partial setup.
# Signals are ignored meanwhile: a second Ctrl+C or kill while it waits for the
# namespace's processes to end must not leave the namespaces and the server behind.
cleanup() {
    trap - EXIT
    trap '' INT TERM HUP
    local id=""
    [[ -e /run/netns/$ns ]] && id=$(stat -L -c %i "/run/netns/$ns" 2>/dev/null)
    stop_namespace_processes
    run_quiet ip netns del "$ns"
    run_quiet ip netns del "$srv"
    rm -rf "/etc/netns/$ns" "/etc/netns/$srv"
    [[ -n $made_netns_dir ]] && rmdir /etc/netns 2>/dev/null
    [[ -n $id ]] && rm -f /run/dhclient-tavolin."$id".* /run/udhcpc-tavolin."$id".*
    [[ -n $work ]] && rm -rf "$work"
}

stop_namespace_processes() {
    local pids tries
    for signal in TERM KILL; do
        pids=$( (ip netns pids "$ns"; ip netns pids "$srv") 2>/dev/null)
        [[ -z $pids ]] && return
        kill -s "$signal" $pids 2>/dev/null
        for ((tries = 0; tries < 30; tries++)); do
            kill -0 $pids 2>/dev/null || return
            sleep 0.1
        done
    done
}

on_signal() {
    [[ -n $child ]] && kill -TERM "$child" 2>/dev/null && wait "$child"
    exit "$1"
}

# ip netns exec binds /etc/netns/NAME/resolv.conf only when it exists before the first exec.
make_namespaces() {
    [[ -d /etc/netns ]] || made_netns_dir=yes
    mkdir -p "/etc/netns/$ns" "/etc/netns/$srv" || die "kann /etc/netns nicht anlegen"
    printf '# Tavolin-Demo\nnameserver 198.51.100.53\n' >"/etc/netns/$ns/resolv.conf"
    : >"/etc/netns/$srv/resolv.conf"
    ip netns add "$ns" && ip netns add "$srv" || die "ip netns add ist hier nicht möglich"
}

# The veth pairs are created straight across the two namespaces, never on the host.
make_adapter() { # NAME MAC ALIAS PEER SERVER-ADDRESS
    ip -n "$ns" link add "$1" address "$2" type veth peer name "$4" netns "$srv" || die "veth $1 fehlt"
    ip -n "$ns" link set "$1" alias "$3"
    ip -n "$ns" link set "$1" up
    ip -n "$srv" addr add "$5" dev "$4"
    ip -n "$srv" link set "$4" up
}

start_dhcp_server() {
    ip netns exec "$srv" dnsmasq --keep-in-foreground --conf-file=/dev/null --no-resolv --no-hosts \
        --port=0 --bind-interfaces --interface=tvsrv0 --except-interface=lo --no-ping --dhcp-authoritative \
        --dhcp-range=198.51.100.100,198.51.100.120,255.255.255.128,1h \
        --dhcp-option=option:router,198.51.100.1 --dhcp-option=option:dns-server,198.51.100.53 \
        --dhcp-leasefile="$work/leases" --pid-file="$work/dnsmasq.pid" --log-facility=- \
        </dev/null >"$work/dnsmasq.log" 2>&1 &
    local tries
    for ((tries = 0; tries < 50; tries++)); do
        [[ -s $work/dnsmasq.pid ]] && return
        sleep 0.1
    done
    cat "$work/dnsmasq.log" >&2
    die "der DHCP-Server (dnsmasq) startet nicht"
}

setup() {
    [[ $(id -u) -eq 0 ]] || die "braucht root (zum Beispiel: sudo $0 ...)"
    command -v dnsmasq >/dev/null || die "dnsmasq fehlt (Paket dnsmasq-base)"
    work=$(mktemp -d /tmp/tavolin-demo.XXXXXX) || die "kein temporärer Ordner"
    make_namespaces
    ip -n "$ns" link set lo up
    ip -n "$srv" link set lo up
    make_adapter tvlan0 02:54:56:00:00:01 "Büro mit DHCP" tvsrv0 198.51.100.1/25
    make_adapter tvlan1 02:54:56:00:00:02 "Labor ohne DHCP" tvsrv1 198.51.100.129/25
    start_dhcp_server
}

# Whether this machine can hold the demo, checked with a namespace that is removed at once.
check() {
    [[ $(id -u) -eq 0 ]] || exit 2
    command -v dnsmasq >/dev/null || exit 2
    run_quiet ip netns add "$ns" || exit 2
    run_quiet ip -n "$ns" link add tvprobe0 type veth peer name tvprobe1
    local status=$?
    run_quiet ip netns del "$ns"
    exit $((status == 0 ? 0 : 2))
}

main() {
    [[ ${1:-} == --check ]] && check
    [[ ${1:-} == -- ]] && shift
    (($#)) || die "Aufruf: $0 [--] BEFEHL [ARGUMENT...]   oder   $0 --check"
    trap cleanup EXIT
    trap 'on_signal 130' INT
    trap 'on_signal 143' TERM
    trap 'on_signal 129' HUP
    setup
    export TAVOLIN_DEMO_NETNS=$ns TAVOLIN_DEMO_SERVER_NETNS=$srv TAVOLIN_DEMO_LEASES=$work/leases
    # In the background, so that a signal to this script reaches its trap at once.
    ip netns exec "$ns" unshare --uts -- sh -c 'hostname "$0" && exec "$@"' "$demo_host" "$@" &
    child=$!
    wait "$child"
    local status=$?
    child=
    exit "$status"
}

main "$@"
