#!/usr/bin/env bash
# tools/demo-netns.sh removes everything it made even when its clean-up is hurried
# by a second signal (an impatient second Ctrl+C or kill), and when a process in the
# demo namespace ignores TERM. Needs root: skips otherwise, fails with CI=true.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/netns_harness.sh"
demo=$(cd "$here/../.." && pwd)/tools/demo-netns.sh

if [[ ${1:-} == --inside ]]; then # READY-FILE
    # Outlives the command: the demo must end it, and TERM alone does not.
    setsid sh -c 'trap "" TERM; while :; do sleep 1; done' </dev/null >/dev/null 2>&1 &
    echo "$$ ${TAVOLIN_DEMO_LEASES%/*}" >"$2"
    exec sleep 600
fi

[[ $(id -u) -eq 0 ]] || harness_skip "needs root to create network namespaces"
"$demo" --check || harness_skip "network namespaces with veth pairs and dnsmasq are not available here"

work=$(mktemp -d /tmp/tavolin-demo-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$demo" -- "$here/$(basename "$0")" --inside "$work/ready" &
demo_pid=$!
for ((tries = 0; tries < 200; tries++)); do
    [[ -s $work/ready ]] && break
    sleep 0.05
done
read -r command_pid demo_work <"$work/ready" 2>/dev/null
[[ -n $command_pid ]] || { echo "FAIL: the command did not start in the demo" >&2; kill "$demo_pid"; exit 1; }
stubborn=$(ip netns pids "tavolin-demo-$demo_pid" | while read -r pid; do
    [[ $pid != "$command_pid" ]] && grep -q 'trap' "/proc/$pid/cmdline" 2>/dev/null && echo "$pid"
done | head -n 1)

kill -TERM "$demo_pid"
# The command has ended once the clean-up is under way; then comes the second signal.
for ((tries = 0; tries < 200; tries++)); do
    kill -0 "$command_pid" 2>/dev/null || break
    sleep 0.05
done
kill -TERM "$demo_pid"
wait "$demo_pid"

status=0
for left in "/run/netns/tavolin-demo-$demo_pid" "/run/netns/tavolin-dhcp-$demo_pid" \
    "/etc/netns/tavolin-demo-$demo_pid" "/etc/netns/tavolin-dhcp-$demo_pid" "$demo_work"; do
    [[ -e $left ]] && echo "FAIL: left behind after a second signal: $left" >&2 && status=1
done
if [[ -n $stubborn ]] && kill -0 "$stubborn" 2>/dev/null; then
    echo "FAIL: a process of the demo namespace that ignores TERM still runs ($stubborn)" >&2
    kill -KILL "$stubborn"
    status=1
fi
# Whatever this run left is removed, so that a failure does not stay on the machine.
ip netns del "tavolin-demo-$demo_pid" 2>/dev/null
ip netns del "tavolin-dhcp-$demo_pid" 2>/dev/null
rm -rf "/etc/netns/tavolin-demo-$demo_pid" "/etc/netns/tavolin-dhcp-$demo_pid" "$demo_work"
((status == 0)) && echo "the demo cleaned up after a second signal"
exit "$status"
