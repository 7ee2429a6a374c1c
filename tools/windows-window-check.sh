#!/usr/bin/env bash
# Drives the real tavolin.exe under Wine on the current (virtual) display, as a user
# does: the window must appear titled "Tavolin", F12 must hand the fake setip.vbs the
# entry's exact values and the adapter's full description, and a failing script must
# be reported. Saves screenshots into the given folder.
#   tools/windows-window-check.sh <program folder> <screenshot folder>
set -euo pipefail
app=$1
shots=$2
vbs="$app/vbs"

fail() {
    echo "FAILED: $*" >&2
    import -window root "$shots/windows-failure.png" || true
    exit 1
}

# The arguments a fake script recorded, UTF-16 to UTF-8, one per line.
recorded() {
    iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r'
}

wine "$app/tavolin.exe" >/dev/null 2>&1 &
window=""
# A new Wine prefix takes long over the first start of the script host (discovery).
for _ in $(seq 1 600); do
    window=$(xdotool search --name '^Tavolin$' 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
    sleep 0.2
done
[[ -n "$window" ]] || fail "no window titled Tavolin"
sleep 3 # the first-start discovery and the first paint
import -window root "$shots/windows-start.png"
# The client area is 486 pixels wide; the menu bar and the 512 pixels below it make
# the height.
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
echo "window geometry: $geometry"
[[ ${geometry%x*} -eq 486 && ${geometry#*x} -gt 512 ]] || fail "the window is $geometry, not 486 wide"

# The first node's first entry ("Kunde Schäfer GmbH"), then F12, as a user would with the keyboard.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
for key in Home Down; do
    xdotool key --window "$window" "$key"
    sleep 0.5
done
xdotool key --window "$window" F12
for _ in $(seq 1 150); do
    [[ -f "$vbs/setip-args.txt" ]] && break
    sleep 0.2
done
sleep 3
import -window root "$shots/windows-f12.png"
[[ -f "$vbs/setip-args.txt" ]] || fail "F12 did not run setip.vbs"
expected=$(printf '%s\n' "[172.16.3.50]" "[255.255.255.0]" "[172.16.3.1]" "[172.16.3.1]" \
    "[Intel(R) PRO/1000 MT Desktop-Adapter]")
actual=$(recorded "$vbs/setip-args.txt" | head -n 5)
[[ "$actual" == "$expected" ]] || fail "setip.vbs got: $actual"
folder=$(recorded "$vbs/setip-args.txt" | sed -n 6p)
[[ "$folder" == *'Büro Ü\Tavolin\vbs\]' ]] || fail "setip.vbs got the folder $folder"
echo "F12 handed setip.vbs: $(recorded "$vbs/setip-args.txt" | tr '\n' ' ')"

# The same change again, now failing.
rm -f "$vbs/setip-args.txt"
touch "$vbs/fehler"
xdotool key --window "$window" F12
for _ in $(seq 1 150); do
    [[ -f "$vbs/setip-args.txt" ]] && break
    sleep 0.2
done
sleep 3
import -window root "$shots/windows-failed.png"
xdotool key --window "$window" alt+F4 || true
sleep 2

# The command line runs the same change: its status tells the failure (6), then success.
status=0
wine "$app/tavolin.exe" --apply "Außendienst" "Kunde Schäfer GmbH" >/dev/null 2>&1 || status=$?
[[ $status -eq 6 ]] || fail "the failing change on the command line ended with status $status, not 6"
rm -f "$vbs/fehler" "$vbs/letzter-fehler.txt"
wine "$app/tavolin.exe" --apply "Außendienst" "Kunde Schäfer GmbH" >/dev/null 2>&1 || fail "--apply failed"
echo "screenshots: $shots/windows-start.png windows-f12.png windows-failed.png"
