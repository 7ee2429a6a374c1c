#!/usr/bin/env bash
# A safe stage for Tavolin: runs a command inside a demo network namespace whose two
# adapters lead into a peer namespace, one of them served by a DHCP server there.
# Whatever the command changes stays inside, its writes to /etc included (they go to
# a private overlay); when it ends (also on TERM or HUP, which become KILL for a
# command that ignores them) the namespaces, their processes and every file made for
# them are removed. INT is passed on to the command, so Ctrl+C ends a program but not
# an interactive shell. A demo that was killed before it could clean up is cleaned up
# by the next demo.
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
readonly grace_tenths=30 # a command or process that ignores TERM gets KILL after 3 s
ns=tavolin-demo-$$
srv=tavolin-dhcp-$$
work=
child=

die() {
    echo "demo-netns: $*" >&2
    exit 2
}

run_quiet() { "$@" >/dev/null 2>&1; }

# Whether PID is a running demo; a pid taken over by another program does not count.
demo_alive() { # PID
    { tr '\000' '\n' <"/proc/$1/cmdline"; } 2>/dev/null | grep -q 'demo-netns'
}

# Ends the processes of the namespaces: TERM first, KILL after the grace period.
stop_namespace_processes() { # NETNS...
    local pids tries signal name
    for signal in TERM KILL; do
        pids=$(for name; do ip netns pids "$name" 2>/dev/null; done)
        [[ -z $pids ]] && return
        # shellcheck disable=SC2086 # $pids is a list of process ids, one per word
        kill -s "$signal" $pids 2>/dev/null
        for ((tries = 0; tries < grace_tenths; tries++)); do
            # shellcheck disable=SC2086 # as above
            kill -0 $pids 2>/dev/null || return
            sleep 0.1
        done
    done
}

# Removes everything demo PID made: its namespaces and their processes, the scripts'
# files for its namespace in /run, its folder in /tmp. Safe to run more than once,
# after a partial setup, and for a demo that was killed.
remove_demo() { # PID
    local pid=$1 name ids=() id
    for name in "tavolin-demo-$pid" "tavolin-dhcp-$pid"; do
        [[ -e /run/netns/$name ]] && ids+=("$(stat -L -c %i "/run/netns/$name" 2>/dev/null)")
    done
    stop_namespace_processes "tavolin-demo-$pid" "tavolin-dhcp-$pid"
    for name in "tavolin-demo-$pid" "tavolin-dhcp-$pid"; do
        run_quiet ip netns del "$name"
        rm -rf "/etc/netns/$name" # made by earlier versions of the demo
    done
    for id in "${ids[@]}"; do
        [[ -n $id ]] && rm -f /run/dhclient-tavolin."$id".* /run/udhcpc-tavolin."$id".* /run/tavolin."$id".*
    done
    rm -rf /tmp/tavolin-demo-"$pid".*
}

# A demo that was killed (kill -9, a crash) had no chance to clean up after itself.
remove_stale_demos() {
    local path pid
    for path in /run/netns/tavolin-demo-* /run/netns/tavolin-dhcp-* /tmp/tavolin-demo-*.*; do
        [[ -e $path ]] || continue
        pid=${path##*/}
        pid=${pid#tavolin-demo-}
        pid=${pid#tavolin-dhcp-}
        pid=${pid%%.*}
        [[ $pid =~ ^[0-9]+$ && $pid != "$$" ]] || continue
        demo_alive "$pid" || remove_demo "$pid"
    done
}

# Signals are ignored meanwhile: a second Ctrl+C or kill while it waits for the
# namespace's processes to end must not leave the namespaces and the server behind.
# shellcheck disable=SC2317 # reached through the traps
cleanup() {
    trap - EXIT
    trap '' INT TERM HUP
    remove_demo "$$"
}

# Whether the command still runs (ended and reaped, it is gone).
child_runs() { [[ -n $child ]] && kill -0 "$child" 2>/dev/null; }

# TERM and HUP end the command, with KILL when it ignores them for the grace period.
# shellcheck disable=SC2317 # reached through the traps
on_signal() { # EXIT-STATUS SIGNAL
    local tries
    if child_runs; then
        kill -s "$2" "$child" 2>/dev/null
        tries=0
        while ((tries++ < grace_tenths)) && child_runs; do sleep 0.1; done
        child_runs && kill -KILL "$child" 2>/dev/null
    fi
    exit "$1"
}

# INT goes on to the command, which decides: an interactive shell stays, a program ends.
# shellcheck disable=SC2317 # reached through the traps
on_interrupt() { child_runs && kill -INT "$child" 2>/dev/null; }

# The command's own /etc is the host's under a private overlay, so nothing it writes
# there (a DHCP client's temporary resolver file, the resolver file itself) reaches
# the host; the overlay's changes live in a tmpfs that goes with the mount namespace.
# Runs inside the command's private mount namespace.
private_etc() { # WORK-DIR
    mount -t tmpfs -o size=16m,mode=0700 tavolin-demo-etc "$1/etc" &&
        mkdir "$1/etc/upper" "$1/etc/work" &&
        mount -t overlay tavolin-demo-etc -o "lowerdir=/etc,upperdir=$1/etc/upper,workdir=$1/etc/work" /etc &&
        rm -f /etc/resolv.conf && printf '# Tavolin-Demo\nnameserver 198.51.100.53\n' >/etc/resolv.conf
}

make_namespaces() {
    { ip netns add "$ns" && ip netns add "$srv"; } || die "ip netns add ist hier nicht möglich"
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
    remove_stale_demos
    work=$(mktemp -d "/tmp/tavolin-demo-$$.XXXXXX") || die "kein temporärer Ordner"
    mkdir "$work/etc" || die "kein temporärer Ordner"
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

# The command's status; a wait cut short by a signal's trap is taken up again.
wait_for_child() {
    local status
    while :; do
        wait "$child"
        status=$?
        ((status > 128)) && child_runs && continue
        return "$status"
    done
}

main() {
    [[ ${1:-} == --check ]] && check
    [[ ${1:-} == --in-namespace ]] && { private_etc "$2" && hostname "$demo_host" || exit 2; shift 2; exec "$@"; }
    [[ ${1:-} == -- ]] && shift
    (($#)) || die "Aufruf: $0 [--] BEFEHL [ARGUMENT...]   oder   $0 --check"
    trap cleanup EXIT
    trap on_interrupt INT
    trap 'on_signal 143 TERM' TERM
    trap 'on_signal 129 HUP' HUP
    setup
    export TAVOLIN_DEMO_NETNS=$ns TAVOLIN_DEMO_SERVER_NETNS=$srv TAVOLIN_DEMO_LEASES=$work/leases
    # In the background, so that a signal to this script reaches its trap at once; the
    # input is passed on explicitly (a background command would get /dev/null), so an
    # interactive command such as a shell works.
    local input
    exec {input}<&0
    ip netns exec "$ns" unshare --uts --mount --propagation private -- \
        bash "${BASH_SOURCE[0]}" --in-namespace "$work" "$@" <&"$input" {input}<&- &
    child=$!
    exec {input}<&-
    wait_for_child
    local status=$?
    child=
    exit "$status"
}

main "$@"
