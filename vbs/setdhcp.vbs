#!/bin/sh
# setdhcp.vbs DESCRIPTION FOLDER
# Switches the adapter to DHCP and waits up to 10 s for a lease. Without a lease
# it still ends; the DHCP client goes on trying in the background.
tv_libdir=$(dirname -- "$0")
. "$tv_libdir/netlib.sh"
tv_begin "$2"
tv_clear_error
tv_expect_args 2 $#
tv_desc=$(tv_decode "$1")
tv_if=$(tv_iface_of "$tv_desc") || tv_fail "Adapter nicht gefunden: „$tv_desc“"

if tv_nm_manages "$tv_if"; then
    tv_nm_apply "$tv_if" ipv4.method auto ipv4.addresses "" ipv4.gateway "" ipv4.dns "" ipv4.ignore-auto-dns no
    exit 0
fi

tv_root || tv_fail "keine Berechtigung (root oder NetworkManager nötig)"
tv_resolv_guard
tv_lock_interface "$tv_if"
tv_stop_dhcp "$tv_if"
tv_run_ip addr flush dev "$tv_if" scope global
tv_drop_default_routes "$tv_if"
tv_run_ip link set dev "$tv_if" up
tv_start_dhcp "$tv_if"
tv_wait_lease "$tv_if" 10 ||
    tv_note "noch keine Adresse vom DHCP-Server nach 10 s; der DHCP-Client versucht es weiter"
