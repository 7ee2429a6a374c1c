#!/usr/bin/env bash
# Runs the real tavolin.exe with the real Windows scripts under Wine inside a network
# namespace of its own, whose adapter is one end of a veth pair with a known MAC and
# address: the first start's discovery (adapter.vbs, through Wine's WMI) must list it,
# F4 (getipconfig.vbs) runs, and --show must print its read-back. Wine gets a fresh prefix
# inside the namespace, so that its driver processes see the namespace's adapters.
# Needs root. Changes nothing outside the namespace.
#   tools/windows-real-scripts-check.sh <program folder with the real vbs\> <screenshot folder>
set -euo pipefail
app=$1
shots=$2
mac=02:54:56:00:00:31
address=198.51.100.77

ns=tavolin-win-$$
prefix=$(mktemp -d /tmp/tavolin-win-prefix.XXXXXX)
ip netns add "$ns"
# The host's name servers cannot be reached from the namespace: an empty resolver file
# (ip netns exec puts it in place) lets Wine's lookups fail at once.
mkdir -p "/etc/netns/$ns"
: >"/etc/netns/$ns/resolv.conf"
trap 'ip netns delete "$ns" 2>/dev/null || true; rm -rf "/etc/netns/$ns" "$prefix"' EXIT
ip -n "$ns" link set lo up
ip -n "$ns" link add tvwin0 type veth peer name tvwin1
ip -n "$ns" link set tvwin0 address "$mac"
ip -n "$ns" addr add "$address/25" dev tvwin0
ip -n "$ns" link set tvwin0 up
ip -n "$ns" link set tvwin1 up
ip -n "$ns" route add default via 198.51.100.1 dev tvwin0

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Everything Wine runs stays inside the namespace: discovery on the first start, F4,
# then the command line's --show.
# shellcheck disable=SC2016 # the inner script takes its values as arguments
shown=$(ip netns exec "$ns" env WINEPREFIX="$prefix/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    set -euo pipefail
    app=$1; shots=$2
    wineboot -i >/dev/null 2>&1
    wine "$app/tavolin.exe" >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
        window=$(xdotool search --name "^Tavolin$" 2>/dev/null | head -n 1 || true)
        [[ -n "$window" ]] && break
        sleep 0.2
    done
    [[ -n "$window" ]] || { echo "no window titled Tavolin" >&2; exit 1; }
    sleep 8
    import -window root "$shots/windows-real-discovery.png"
    xdotool key --window "$window" F4
    sleep 25 # the read-back through WMI takes a while under Wine
    import -window root "$shots/windows-real-f4.png"
    xdotool key --window "$window" alt+F4 || true
    sleep 2
    wine "$app/tavolin.exe" --show --adapter tvwin0 2>&1 || true
    wineserver -k || true
' check "$app" "$shots")

adapters=$(find "$app" -maxdepth 1 -iname '*.ini' ! -iname config.ini)
[[ -n "$adapters" ]] || fail "the discovery left no adapter file"
grep -qi "$mac" "$adapters" || fail "the adapter file does not list $mac: $(cat "$adapters")"
# Wine's WMI gives no address of an adapter ("(nicht lesbar)"), but its MAC.
grep -qi "MAC-Adresse: $mac" <<<"$shown" || fail "--show did not print the adapter's MAC: $shown"
echo "real scripts: discovery listed $mac, --show printed the read-back of tvwin0"
