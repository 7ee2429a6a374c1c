#!/usr/bin/env bash
# tools/demo-netns.sh removes everything it made even when its clean-up is hurried
# by a second signal (an impatient second Ctrl+C or kill), and when a process in the
# demo namespace ignores TERM; a command that ignores TERM gets KILL; the next demo
# removes what a killed demo left; an interactive shell reads its input; nothing
# reaches the host's /etc. Needs root: skips otherwise, fails with CI=true.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/netns_harness.sh"
demo=$(cd "$here/../.." && pwd)/tools/demo-netns.sh

case ${1:-} in
    --stubborn) # READY-FILE: the command itself ignores TERM
        trap '' TERM
        echo "$$" >"$2"
        while :; do sleep 0.1; done
        ;;
    --killed) # READY-FILE: leaves a process and a file in /run, as a DHCP client would
        setsid sleep 600 </dev/null >/dev/null 2>&1 &
        id=$(readlink /proc/self/ns/net | tr -dc 0-9)
        : >"/run/dhclient-tavolin.$id.tvlan0.pid"
        echo "$$ $! $id ${TAVOLIN_DEMO_LEASES%/*}" >"$2"
        exec sleep 600
        ;;
esac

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
status=0
failed() {
    echo "FAIL: $*" >&2
    status=1
}

wait_for_file() { # FILE
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        [[ -s $1 ]] && return 0
        sleep 0.05
    done
    return 1
}

# Whether a pid still runs (an ended process nobody has reaped counts as gone).
runs() { [[ -e /proc/$1 && $(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) != Z ]]; }

demo_left() { # DEMO-PID [WORK-DIR]
    local left
    for left in "/run/netns/tavolin-demo-$1" "/run/netns/tavolin-dhcp-$1" "/etc/netns/tavolin-demo-$1" ${2:+"$2"}; do
        [[ -e $left ]] && echo "$left"
    done
}

# ---- an interactive shell reads its input; nothing it writes to /etc reaches the host
had_netns_dir=$([[ -d /etc/netns ]] && echo yes)
# shellcheck disable=SC2016 # the demo's shell expands $(hostname), not this one
output=$(printf 'echo "shell in $(hostname)"\ntouch /etc/tavolin-demo-probe\nexit 7\n' | "$demo" -- bash 2>&1)
shell_status=$?
[[ $output == *"shell in tavolin-demo"* ]] || failed "the shell did not read its input: $output"
((shell_status == 7)) || failed "the demo did not end with the shell's status (7): $shell_status"
[[ -e /etc/tavolin-demo-probe ]] && failed "a file written to /etc in the demo reached the host" && rm -f /etc/tavolin-demo-probe
[[ -z $had_netns_dir && -e /etc/netns ]] && failed "the demo left /etc/netns"

# ---- a command that ignores TERM gets KILL after the grace period
"$demo" -- bash "$here/$(basename "$0")" --stubborn "$work/stubborn" &
demo_pid=$!
if wait_for_file "$work/stubborn"; then
    read -r command_pid <"$work/stubborn"
    kill -TERM "$demo_pid"
    for ((tries = 0; tries < 200; tries++)); do
        kill -0 "$demo_pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$demo_pid" 2>/dev/null; then
        failed "a command that ignores TERM kept the demo running"
        kill -KILL "$command_pid"
    fi
    wait "$demo_pid"
    runs "$command_pid" && failed "a command that ignores TERM still runs" && kill -KILL "$command_pid"
    [[ -z $(demo_left "$demo_pid") ]] || failed "left behind after TERM: $(demo_left "$demo_pid")"
else
    failed "the stubborn command did not start in the demo"
fi

# ---- the next demo removes what a demo killed by KILL left behind
"$demo" -- bash "$here/$(basename "$0")" --killed "$work/killed" &
demo_pid=$!
if wait_for_file "$work/killed"; then
    read -r command_pid helper_pid netns_id killed_work <"$work/killed"
    server_pids=$(ip netns pids "tavolin-dhcp-$demo_pid")
    kill -KILL "$demo_pid"
    wait "$demo_pid" 2>/dev/null
    [[ -n $(demo_left "$demo_pid" "$killed_work") ]] || failed "the killed demo left nothing, so this test shows nothing"
    "$demo" -- true || failed "a demo after a killed one did not run"
    [[ -z $(demo_left "$demo_pid" "$killed_work") ]] ||
        failed "the next demo did not remove what the killed one left: $(demo_left "$demo_pid" "$killed_work")"
    for pid in "$command_pid" "$helper_pid" $server_pids; do
        runs "$pid" && failed "a process of the killed demo still runs: $pid $(cat "/proc/$pid/comm")" && kill -KILL "$pid"
    done
    [[ -e /run/dhclient-tavolin.$netns_id.tvlan0.pid ]] && failed "the killed demo's file in /run is left"
else
    failed "the command did not start in the demo that is to be killed"
fi
ip netns del "tavolin-demo-$demo_pid" 2>/dev/null
ip netns del "tavolin-dhcp-$demo_pid" 2>/dev/null
rm -f "/run/dhclient-tavolin.${netns_id:-none}.tvlan0.pid"

# ---- a second signal during the clean-up
"$demo" -- "$here/$(basename "$0")" --inside "$work/ready" &
demo_pid=$!
for ((tries = 0; tries < 200; tries++)); do
    [[ -s $work/ready ]] && break
    sleep 0.05
done
command_pid=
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
((status == 0)) && echo "the demo passed: interactive shell, TERM to KILL, clean-up after a killed demo and after a second signal"
exit "$status"
