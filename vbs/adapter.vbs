#!/bin/sh
# adapter.vbs COMPUTER FOLDER OUTPUT
# Lists this computer's network adapters, loopback excepted, in the order of their
# interface index: per adapter one line "<friendly name> (<interface>)", then one
# line with its MAC address. Only the local computer is listed.
tv_libdir=$(dirname -- "$0")
. "$tv_libdir/netlib.sh"
tv_begin "$2"
tv_expect_args 3 $#
tv_out_open "$3"

tv_by_index() {
    set +f
    set -- /sys/class/net/*
    set -f
    for tv_path; do
        tv_if=${tv_path##*/}
        [ -e "$tv_path/ifindex" ] && ! tv_is_loopback "$tv_if" && echo "$(cat "$tv_path/ifindex") $tv_if"
    done | sort -n
}

tv_by_index | while read -r _ tv_if; do
    tv_out "$(tv_friendly_name "$tv_if") ($tv_if)"
    tv_out "$(tv_mac "$tv_if")"
done || exit 1 # a failed write has ended the loop's subshell, with its reason written
tv_out_publish
