# shellcheck shell=bash
# Shared by the namespace tests (sourced): runs a test body inside tools/demo-netns.sh
# and checks that the host came out as it went in.
#
# harness_main COMMAND ARGUMENT...  runs COMMAND ARGUMENT... WORK-DIR in the demo namespace,
# WORK-DIR being a fresh folder the caller may use; exits with the test's result, 77 to skip.

harness_skip() {
    if [[ ${CI:-} == true ]]; then
        echo "FAIL: $* (CI=true: this test must run)" >&2
        exit 1
    fi
    echo "SKIP: $*" >&2
    exit 77
}

# Everything of the host that a stray change of the scripts could touch.
host_state() {
    ip -o link show
    ip -o addr show
    ip route show table all
    ip -6 route show table all
    sha256sum /etc/resolv.conf
    hostname
}

# Called inside at the end: the processes of both namespaces (DHCP clients and
# server), which the demo must end when it removes the namespaces.
record_namespace_processes() { # WORK-DIR
    local pid
    for pid in $(pgrep --ns $$ --nslist net) $(ip netns pids "$TAVOLIN_DEMO_SERVER_NETNS"); do
        [[ $pid == "$$" ]] || echo "$pid $(cat "/proc/$pid/comm" 2>/dev/null)"
    done >"$1/namespace-processes"
}

harness_main() {
    local source_dir demo work before after status demo_pid pid comm
    source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    demo=$source_dir/tools/demo-netns.sh
    [[ $(id -u) -eq 0 ]] || harness_skip "needs root to create network namespaces"
    "$demo" --check || harness_skip "network namespaces with veth pairs and dnsmasq are not available here"

    work=$(mktemp -d /tmp/tavolin-netns-test.XXXXXX)
    before=$(host_state)
    "$demo" -- "$@" "$work" &
    demo_pid=$!
    wait "$demo_pid"
    status=$?
    after=$(host_state)

    if [[ $before != "$after" ]]; then
        echo "FAIL: the host's network changed:" >&2
        diff <(echo "$before") <(echo "$after") >&2
        status=1
    fi
    for left in "/run/netns/tavolin-demo-$demo_pid" "/run/netns/tavolin-dhcp-$demo_pid" \
        "/etc/netns/tavolin-demo-$demo_pid" "/etc/netns/tavolin-dhcp-$demo_pid"; do
        [[ -e $left ]] && echo "FAIL: left behind: $left" >&2 && status=1
    done
    [[ -f $work/namespace-processes ]] || { echo "FAIL: the test inside did not finish" >&2; status=1; }
    while read -r pid comm; do
        # An ended process that nobody has reaped yet counts as gone.
        if [[ $(cat "/proc/$pid/comm" 2>/dev/null) == "$comm" && $(awk '{ print $3 }' "/proc/$pid/stat") != Z ]]; then
            echo "FAIL: $comm ($pid) of the demo namespace still runs" >&2
            status=1
        fi
    done < <(cat "$work/namespace-processes" 2>/dev/null)
    rm -rf "$work"
    exit "$status"
}
