#!/usr/bin/env bash
# Runs the real tavolin.exe with the real Windows scripts under Wine inside a network
# namespace of its own, whose adapter is one end of a veth pair with a known MAC and
# address: the first start's discovery (adapter.vbs, through Wine's WMI) must list it,
# F4 (getipconfig.vbs) must show its configuration, and --show must print its address.
# Needs root for the namespace. Changes nothing outside the namespace.
#   tools/windows-real-scripts-check.sh <program folder with the real vbs\> <screenshot folder>
set -euo pipefail
app=$1
shots=$2
mac=02:54:56:00:00:31
address=198.51.100.77

ns=tavolin-win-$$
ip netns add "$ns"
trap 'ip netns delete "$ns" 2>/dev/null || true' EXIT
ip -n "$ns" link set lo up
ip -n "$ns" link add tvwin0 type veth peer name tvwin1
ip -n "$ns" link set tvwin0 address "$mac" up
ip -n "$ns" link set tvwin1 up
ip -n "$ns" addr add "$address/25" dev tvwin0

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The window inside the namespace: discovery on the first start, then F4.
# shellcheck disable=SC2016 # the inner script takes its values as arguments
ip netns exec "$ns" xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    set -euo pipefail
    app=$1; shots=$2
    wine "$app/tavolin.exe" >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
        window=$(xdotool search --name "^Tavolin$" 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.2
    done
    [[ -n "$window" ]] || { echo "no window titled Tavolin" >&2; exit 1; }
    sleep 5
    import -window root "$shots/windows-real-discovery.png"
    xdotool key --window "$window" F4
    sleep 8
    import -window root "$shots/windows-real-f4.png"
    xdotool key --window "$window" alt+F4 || true
    sleep 2
' check "$app" "$shots"

adapters=$(find "$app" -maxdepth 1 -iname '*.ini' ! -iname config.ini)
[[ -n "$adapters" ]] || fail "the discovery left no adapter file"
grep -qi "$mac" "$adapters" || fail "the adapter file does not list $mac: $(cat "$adapters")"
shown=$(ip netns exec "$ns" wine "$app/tavolin.exe" --show 2>&1) || fail "--show failed: $shown"
grep -q "$address" <<<"$shown" || fail "--show did not print $address: $shown"
echo "real scripts: discovery found $mac, --show printed $address"
