#!/usr/bin/env bash
# The Debian package as a user gets it: tools/package.sh packs this build's executable and
# lintian checks it; the package is unpacked into a temporary root and its program runs from
# there as a normal user, with a fresh home: --help and --version (also where no per-user
# folder can be made), --list on the first start (the sample library in the user's folder),
# a save into that folder, and the window on a virtual display. The installation stays
# unchanged and holds nothing that others may write.
#   package_test.sh <source folder> <build folder> <library_save_as_user executable>
# Needs root (to run as another user); skips without it, and fails instead with CI=true.
set -euo pipefail
source_dir=$1
build_dir=$2
saver=$3

skip() {
    if [[ "${CI:-}" == "true" ]]; then
        echo "CI=true: $1" >&2
        exit 1
    fi
    echo "SKIP: $1"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ $(id -u) -eq 0 ]] || skip "needs root to run the program as another user"
for tool in dpkg-buildpackage dh lintian setpriv xvfb-run xwininfo xprop import; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (tools/test.sh installs it)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# ---- the package ----
"$source_dir/tools/package.sh" --from-build "$build_dir" "$work/out" >"$work/package.log" 2>&1 ||
    { cat "$work/package.log" >&2; fail "tools/package.sh failed (lintian errors are shown above)"; }
version=$(sed -nE 's/^project\(Tavolin VERSION ([0-9][0-9.]*).*/\1/p' "$source_dir/CMakeLists.txt")
package="$work/out/tavolin_${version}_$(dpkg --print-architecture).deb"
[[ -f "$package" ]] || fail "no $(basename "$package"): $(ls "$work/out")"
dpkg-deb -f "$package" Depends | grep -q 'iproute2' || fail "Depends lacks iproute2"
dpkg-deb -f "$package" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the libraries (shlibdeps)"

root="$work/root"
dpkg -x "$package" "$root"
program="$root/usr/bin/tavolin"
[[ "$(readlink "$program")" == "../lib/tavolin/tavolin" ]] || fail "/usr/bin/tavolin is no link to the program"
file -L "$program" | grep -q ', stripped' || fail "the executable is not stripped"
for file in usr/share/man/man1/tavolin.1.gz usr/share/bash-completion/completions/tavolin \
    usr/share/applications/tavolin.desktop usr/share/metainfo/de.tavolin.tavolin.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/tavolin.svg usr/share/icons/hicolor/256x256/apps/tavolin.png \
    usr/share/icons/hicolor/16x16/apps/tavolin.png usr/share/doc/tavolin/copyright usr/lib/tavolin/config.ini.beispiel \
    usr/lib/tavolin/vbs/setip.vbs; do
    [[ -e "$root/$file" ]] || fail "the package lacks /$file"
done
writable=$(find "$root" ! -type l -perm /022)
[[ -z "$writable" ]] || fail "writable for group or others: $writable"
desktop-file-validate "$root/usr/share/applications/tavolin.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/de.tavolin.tavolin.metainfo.xml" >/dev/null ||
    fail "AppStream metadata: $(appstreamcli validate --no-net "$root/usr/share/metainfo/de.tavolin.tavolin.metainfo.xml")"
find "$root" -printf '%p %m %s %T@\n' | sort >"$work/install-before"

# ---- as a normal user with a fresh home (ids no account uses) ----
home="$work/home"
mkdir "$home"
chown 61202:61202 "$home"
as_user() {
    setpriv --reuid=61202 --regid=61202 --clear-groups \
        env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$@"
}
user_folder="$home/.local/share/tavolin"

as_user "$program" --help >"$work/help" || fail "--help ended with $?"
grep -q '^Aufruf: tavolin' "$work/help" || fail "--help: $(cat "$work/help")"
[[ "$(as_user "$program" --version)" == "tavolin $version" ]] || fail "--version does not say tavolin $version"

# Where the per-user folder cannot be made (XDG_DATA_HOME is a file), help and version
# still work and touch nothing; a command that needs the files fails with status 1.
: >"$work/no-folder"
as_user_without_folder() {
    setpriv --reuid=61202 --regid=61202 --clear-groups \
        env -i HOME="$home" XDG_DATA_HOME="$work/no-folder" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$@"
}
as_user_without_folder "$program" --help >/dev/null || fail "--help without a usable folder ended with $?"
as_user_without_folder "$program" --version >/dev/null || fail "--version without a usable folder ended with $?"
status=0
as_user_without_folder "$program" --list >/dev/null 2>"$work/no-folder.err" || status=$?
[[ $status -eq 1 && -s "$work/no-folder.err" ]] || fail "--list without a usable folder: status $status"
[[ -z "$(ls -A "$home")" ]] || fail "help, version or the failed list wrote into the home: $(ls -A "$home")"

as_user "$program" --list >"$work/list" 2>"$work/list.err" || true
grep -q '^"Labor"$' "$work/list" || fail "--list on the first start shows no sample library: $(cat "$work/list" "$work/list.err")"
cmp -s "$root/usr/lib/tavolin/config.ini.beispiel" "$user_folder/config.ini" ||
    fail "the user's folder did not get the sample library"
[[ "$(stat -c %u "$user_folder/config.ini")" == 61202 ]] || fail "the library is not the user's"

saved=$(as_user "$saver" "$root/usr/lib/tavolin/" "Paket-Test" "Messplatz Paket" 10.9.8.7) || fail "the save failed"
[[ "$saved" == "$user_folder/config.ini" ]] || fail "saved to $saved, not into the user's folder"
as_user "$program" --list >"$work/list" 2>/dev/null || true
grep -q '^  "Messplatz Paket" | IP-Adresse: 10.9.8.7 ' "$work/list" || fail "the saved entry is not listed: $(cat "$work/list")"

# The window: its first start discovers the adapters with the installed scripts, whose
# output goes to the user's folder.
as_user xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" \
    "$source_dir/tests/package/window_as_user.sh" "$program" "$home/tavolin.png" || fail "the window"
colours=$(identify -format %k "$home/tavolin.png")
((colours > 8)) || fail "the screenshot shows no window ($colours colours)"
host=$(hostname)
[[ -f "$user_folder/${host%%.*}.ini" ]] || fail "no adapter file in the user's folder: $(ls -A "$user_folder")"
left=$(find "$user_folder/vbs" -mindepth 1 ! -name .skriptlauf.lock) # the lock file stays
[[ -z "$left" ]] || fail "the scripts left files: $left"

find "$root" -printf '%p %m %s %T@\n' | sort >"$work/install-after"
cmp -s "$work/install-before" "$work/install-after" || fail "the installation changed: $(diff "$work/install-before" "$work/install-after")"
mkdir -p "$build_dir/screenshots"
cp "$home/tavolin.png" "$build_dir/screenshots/tavolin-package.png"
echo "package $(basename "$package") checked; screenshot: $build_dir/screenshots/tavolin-package.png"
