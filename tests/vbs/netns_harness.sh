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

harness_main() {
    local source_dir demo work before after status demo_pid netns_id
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
    netns_id=$(sed 's/[^0-9]//g' "$work/netns-id" 2>/dev/null)
    if [[ -n $netns_id ]] && pgrep -f "tavolin\.$netns_id\." >/dev/null; then
        echo "FAIL: DHCP clients of the demo namespace still run" >&2
        status=1
    fi
    rm -rf "$work"
    exit "$status"
}
