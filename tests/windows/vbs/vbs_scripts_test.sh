#!/usr/bin/env bash
# The Windows network scripts (windows/vbs/) under Wine's script host, inside a
# network namespace of the test's own with a veth pair, so that Wine's WMI sees
# known adapters: discovery, read-back, rejected values, the elevation handshake,
# arguments with blanks and umlauts, Windows-1252 output and the exit statuses.
# Wine cannot change an address: a valid change fails there at its first WMI
# method, after the elevated part has run. Needs wine and root; skips otherwise,
# fails instead with CI=true.
# The German texts quote with „“, as the scripts write them.
# shellcheck disable=SC1111
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)

skip() {
    if [[ ${CI:-} == true ]]; then
        echo "FAIL: $* (CI=true: this test must run)" >&2
        exit 1
    fi
    echo "SKIP: $*" >&2
    exit 77
}

if [[ ${1:-} != --inside ]]; then
    command -v wine >/dev/null || skip "wine is not installed"
    [[ $(id -u) -eq 0 ]] || skip "needs root for a network namespace"
    unshare -n -m true 2>/dev/null || skip "network and mount namespaces are not available here"
    exec unshare -n -m --propagation private bash "$0" --inside
fi

# ---------------------------------------------------------------- inside the namespace

export LC_ALL=C.UTF-8 WINEDEBUG=-all
# No window and no offer to install Wine's .NET or HTML engines, which would wait
# for an answer.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d /tmp/tavolin-vbs-wine.XXXXXX)
# The host's name servers cannot be reached from here: an empty resolver file of
# this mount namespace lets Wine's name lookups fail at once instead of timing out.
: >"$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf || skip "cannot give the namespace its own /etc/resolv.conf"
export WINEPREFIX=$work/prefix
cleanup() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    umount /etc/resolv.conf 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_eq() { # RULE EXPECTED ACTUAL
    [[ $2 == "$3" ]] || fail "$1"$'\n--- expected\n'"$2"$'\n--- actual\n'"$3"
}

# The adapters: a veth pair whose name holds an umlaut, with an address and a route.
adapter=tvbüro0
peer=tvpeer0
ip link set lo up
ip link add "$adapter" type veth peer name "$peer" || skip "no veth pairs here"
ip link set "$adapter" address 02:54:56:00:00:0a
ip link set "$peer" address 02:54:56:00:00:0b
ip addr add 198.51.100.10/25 dev "$adapter"
ip link set "$adapter" up
ip link set "$peer" up
ip route add default via 198.51.100.1 dev "$adapter"
kernel_state() { ip -4 -o addr show; ip -4 route show; }
kernel_before=$(kernel_state)

# A program folder with a blank and an umlaut, as the program passes it (ending in "\").
V="$work/Tavolin Büro Ü/vbs/"
mkdir -p "$V"
# The scripts as they ship, each with the shared part copied in.
"$source_dir/tools/assemble-windows-scripts.sh" "$V" || {
    echo "FAIL: cannot assemble the scripts" >&2
    exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
W=$(windows_path "$V")

# A new prefix, made by a first run whose server is left to end (after
# "wineboot -i" with the server kept up, every WMI connection took 3 to 10 s here).
wine cmd.exe /c exit >/dev/null 2>&1
wineserver -w

# Runs a script of the folder through wscript.exe and removes its marker; the
# script's exit status is left in $status.
status=0
run() { # SCRIPT ARGUMENT...
    local script=$1
    shift
    wine wscript.exe "$W$script" "$@" >/dev/null 2>&1
    status=$?
    [[ -f ${V}ok ]] || fail "$script left no marker (arguments: $*)"
    rm -f "${V}ok"
}

expect_status() { # RULE EXPECTED (a number)
    ((status == $2)) || fail "$1: exit status $status instead of $2"
}

# A file of the folder as UTF-8, taken as Windows-1252; then removed.
take() { # NAME
    iconv -f WINDOWS-1252 -t UTF-8 "$V$1" 2>/dev/null | tr -d '\r'
    rm -f "$V$1"
}

# ---------------------------------------------------------------- the files themselves

for script in adapter.vbs getipconfig.vbs setdhcp.vbs setip.vbs; do
    # The script host reads a script in the ANSI code page: its German texts are
    # Windows-1252, its lines end in CR LF.
    LC_ALL=C grep -q $'\xc4nderung' "$V$script" || fail "$script is not stored in Windows-1252"
    [[ $(LC_ALL=C grep -c $'\r$' "$V$script") == "$(wc -l <"$V$script")" ]] || fail "$script has lines without CR LF"
done

# Many paths (a real change, a list Wine cannot read) never run under Wine; a name
# used there without a declaration would stop the script on Windows.
if command -v python3 >/dev/null; then
    names=$(python3 "$here/undeclared_names.py" "$V"*.vbs) || fail "names without a declaration:"$'\n'"$names"
else
    echo "note: without python3 the check for undeclared names is left out" >&2
fi

# ---------------------------------------------------------------- discovery

run adapter.vbs PC42 "$W" Netadapter.txt
expect_status "adapter.vbs lists the adapters" 0
raw=$(cat "${V}Netadapter.txt")
listing=$(take Netadapter.txt)
# The kernel gives the veth's peer the smaller index.
expect_eq "adapter.vbs lists each adapter and then its MAC, in the order of their index, the loopback excepted" \
    "$(printf '%s\n' "$peer" 02:54:56:00:00:0b "$adapter" 02:54:56:00:00:0a)" "$listing"
[[ $raw == *$'tvb\xfcro0\r\n'* ]] || fail "Netadapter.txt is not Windows-1252 with CR LF"

run adapter.vbs PC42 "${W%\\}" Netadapter.txt
expect_status "a folder without its closing backslash works as well" 0
[[ -n $(take Netadapter.txt) ]] || fail "adapter.vbs wrote nothing into a folder given without its closing backslash"

# ---------------------------------------------------------------- read-back

run getipconfig.vbs "$adapter" "$W" ip.txt
expect_status "getipconfig.vbs reads a known adapter" 0
readback=$(take ip.txt)
expect_eq "the read-back starts with the adapter" "Adapter: $adapter" "$(head -n 1 <<<"$readback")"
grep -qx 'MAC-Adresse: 02:54:56:00:00:0a' <<<"$readback" || fail "the read-back lacks the MAC address: $readback"
grep -qx 'DHCP aktiviert: \(Ja\|Nein\)' <<<"$readback" || fail "the read-back lacks the DHCP line: $readback"
# Wine 8's script host cannot read WMI's lists, which the script then says; a
# host that can must show the namespace's values.
for rule in 'IP-Adresse: 198.51.100.10' 'Subnetzmaske: 255.255.255.128' 'Standardgateway: 198.51.100.1'; do
    grep -qx "$rule\|${rule%%:*}: (nicht lesbar)" <<<"$readback" || fail "the read-back lacks \"$rule\": $readback"
done

printf 'Fehler bei der letzten \xc4nderung: \x84Probe\x93\r\n' >"${V}letzter-fehler.txt"
run getipconfig.vbs "$adapter" "$W" ip.txt
expect_eq "a pending reason heads the read-back" "Fehler bei der letzten Änderung: „Probe“" "$(take ip.txt | head -n 1)"
[[ -e ${V}letzter-fehler.txt ]] && fail "the read-back keeps the reason it has shown"

run getipconfig.vbs "Büro Ü (nix)" "$W" ip.txt
expect_status "getipconfig.vbs fails for an adapter that does not exist" 1
expect_eq "the read-back of an unknown adapter says why" \
    $'Adapter: Büro Ü (nix)\nFehler: Adapter nicht gefunden' "$(take ip.txt)"

run getipconfig.vbs "$adapter" "$W" 'x\..\ip.txt'
expect_status "getipconfig.vbs refuses an output name with a folder" 1
expect_eq "the refused output name leaves its reason" \
    'Fehler bei der letzten Änderung: ungültiger Name der Ausgabedatei: „x\..\ip.txt“' "$(take letzter-fehler.txt)"

# ---------------------------------------------------------------- rejected changes

# Each row: rule | IP | mask | gateway | DNS | description | reason. None of them
# may start the elevated part or change anything.
cases=(
    "an address with three numbers|198.51.100|255.255.255.128|||$adapter|ungültige IP-Adresse: „198.51.100“"
    "a number above 255|198.51.100.256|255.255.255.128|||$adapter|ungültige IP-Adresse: „198.51.100.256“"
    "text in the address|abc|255.255.255.128|||$adapter|ungültige IP-Adresse: „abc“"
    "a command in the address stays text|198.51.100.20; del *|255.255.255.128|||$adapter|ungültige IP-Adresse: „198.51.100.20; del *“"
    "an empty address|   |255.255.255.128|||$adapter|ungültige IP-Adresse: „“"
    "a mask with a gap|198.51.100.20|255.0.255.0|||$adapter|ungültige Subnetzmaske: „255.0.255.0“ (erwartet wie 255.255.255.0)"
    "a mask of zeros|198.51.100.20|0.0.0.0|||$adapter|ungültige Subnetzmaske: „0.0.0.0“ (erwartet wie 255.255.255.0)"
    "the network address|198.51.100.0|255.255.255.128|||$adapter|IP-Adresse 198.51.100.0 ist als Adresse eines Rechners nicht verwendbar"
    "the broadcast address|198.51.100.127|255.255.255.128|||$adapter|IP-Adresse 198.51.100.127 ist als Adresse eines Rechners nicht verwendbar"
    "a loopback address|127.0.0.5|255.0.0.0|||$adapter|IP-Adresse 127.0.0.5 ist als Adresse eines Rechners nicht verwendbar"
    "a multicast address|224.0.0.5|255.255.255.0|||$adapter|IP-Adresse 224.0.0.5 ist als Adresse eines Rechners nicht verwendbar"
    "a gateway outside the subnet|198.51.100.20|255.255.255.128|198.51.100.200||$adapter|Gateway 198.51.100.200 liegt nicht im Subnetz 198.51.100.0/25"
    "the address as its own gateway|198.51.100.20|255.255.255.128|198.51.100.20||$adapter|Gateway 198.51.100.20 liegt nicht im Subnetz 198.51.100.0/25"
    "the broadcast address as gateway|198.51.100.20|255.255.255.128|198.51.100.127||$adapter|Gateway 198.51.100.127 ist im Subnetz 198.51.100.0/25 nicht als Rechneradresse verwendbar"
    "a gateway that is no address|198.51.100.20|255.255.255.128|198.51.100.x||$adapter|ungültiges Gateway: „198.51.100.x“"
    "a DNS server that is no address|198.51.100.20|255.255.255.128||198.51.100.53 nope|$adapter|ungültiger DNS-Server: „nope“"
    "DNS servers separated by a comma|198.51.100.20|255.255.255.128||198.51.100.53,300.1.1.1|$adapter|ungültiger DNS-Server: „300.1.1.1“"
    "an unknown adapter with blanks and umlauts|198.51.100.20|255.255.255.128|198.51.100.1|198.51.100.53|Büro Ü (nix)|Adapter nicht gefunden: „Büro Ü (nix)“"
)
for row in "${cases[@]}"; do
    IFS='|' read -r rule ipv mask gw dns desc reason <<<"$row"
    run setip.vbs "$ipv" "$mask" "$gw" "$dns" "$desc" "$W"
    expect_status "$rule" 1
    expect_eq "$rule" "Fehler bei der letzten Änderung: $reason" "$(take letzter-fehler.txt)"
done
run setip.vbs 198.51.100.20 255.255.255.128 "" "" "$adapter" "$W" extra
expect_status "setip.vbs with seven arguments" 1
expect_eq "setip.vbs with seven arguments says why" \
    "Fehler bei der letzten Änderung: falsche Anzahl von Argumenten (7 statt 6)" "$(take letzter-fehler.txt)"
run setdhcp.vbs "Büro Ü (nix)" "$W"
expect_status "setdhcp.vbs for an unknown adapter" 1
expect_eq "setdhcp.vbs for an unknown adapter says why" \
    "Fehler bei der letzten Änderung: Adapter nicht gefunden: „Büro Ü (nix)“" "$(take letzter-fehler.txt)"
leftovers=$(find "$V" -mindepth 1 ! -name '*.vbs' -printf '%P\n')
expect_eq "rejected changes leave nothing in the folder" "" "$leftovers"

# ---------------------------------------------------------------- valid changes

# Wine is never elevated by whoami's account, so the script asks for the rights
# ("runas", which Wine grants without a prompt) and waits for its elevated part.
# That part checks the values again, finds the adapter by the same description and
# fails at the first method that would change it; its reason and status reach the
# caller.
run setip.vbs " 198.51.100.020 " 255.255.255.128 198.51.100.1 "198.51.100.53 198.51.100.54" "$adapter" "$W"
expect_status "a valid static change under Wine ends with the elevated part's failure" 1
reason=$(take letzter-fehler.txt)
[[ $reason == "Fehler bei der letzten Änderung: Windows konnte EnableStatic nicht ausführen: "* ]] ||
    fail "the elevated part of setip.vbs did not reach EnableStatic: $reason"
run setdhcp.vbs "$adapter" "$W"
expect_status "a DHCP change under Wine ends with the elevated part's failure" 1
reason=$(take letzter-fehler.txt)
[[ $reason == "Fehler bei der letzten Änderung: Windows konnte EnableDHCP nicht ausführen: "* ]] ||
    fail "the elevated part of setdhcp.vbs did not reach EnableDHCP: $reason"
leftovers=$(find "$V" -mindepth 1 ! -name '*.vbs' -printf '%P\n')
expect_eq "the elevated parts leave none of their files behind" "" "$leftovers"

# The elevated part on its own: it reports through its start and status files
# (named by the flag's token), never through the marker.
wine wscript.exe "${W}setip.vbs" 198.51.100.20 255.255.255.128 "" "" "$adapter" "$W" /tavolin-erhoeht:0A1B2C >/dev/null 2>&1
status=$?
expect_status "the elevated part ends with its failure" 1
[[ -e ${V}ok ]] && fail "the elevated part made the marker, which is its caller's"
[[ -e ${V}.tavolin-0A1B2C.start ]] || fail "the elevated part did not say that it started"
expect_eq "the elevated part leaves its status for its caller" 1 "$(take .tavolin-0A1B2C.status)"
rm -f "${V}.tavolin-0A1B2C.start" "${V}ok"
[[ $(take letzter-fehler.txt) == "Fehler bei der letzten Änderung: Windows konnte EnableStatic nicht ausführen: "* ]] ||
    fail "the elevated part left no reason"
run setip.vbs 198.51.100.20 255.255.255.128 "" "" "$adapter" "$W" '/tavolin-erhoeht:..\x'
expect_status "a flag whose token could name another file" 1
expect_eq "a flag whose token could name another file is refused" \
    "Fehler bei der letzten Änderung: ungültige Kennung des Teils mit Administratorrechten" "$(take letzter-fehler.txt)"

expect_eq "nothing in the namespace changed" "$kernel_before" "$(kernel_state)"

if ((failures)); then
    echo "$failures failures" >&2
    exit 1
fi
echo "all Windows script checks passed"
