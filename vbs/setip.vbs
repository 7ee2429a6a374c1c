#!/bin/sh
# setip.vbs IP MASK GATEWAY DNS DESCRIPTION FOLDER
# Gives the adapter a static IPv4 configuration. Every value is checked before
# anything changes; a rejected value changes nothing and leaves its reason for the
# read-back. Gateway and DNS may be empty; DNS takes several servers, separated by
# blanks or commas.
tv_libdir=$(dirname -- "$0")
. "$tv_libdir/netlib.sh"
tv_begin "$6"
tv_clear_error
tv_expect_args 6 $#

tv_ip_text=$(tv_trim "$(tv_decode "$1")")
tv_mask_text=$(tv_trim "$(tv_decode "$2")")
tv_gw_text=$(tv_trim "$(tv_decode "$3")")
tv_dns_text=$(tv_decode "$4")
tv_desc=$(tv_decode "$5")

tv_ipn=$(tv_ip_to_int "$tv_ip_text") || tv_fail "ungültige IP-Adresse: „$tv_ip_text“"
tv_prefix=$(tv_mask_prefix "$tv_mask_text") ||
    tv_fail "ungültige Subnetzmaske: „$tv_mask_text“ (erwartet wie 255.255.255.0)"
tv_maskn=$(tv_ip_to_int "$(tv_prefix_mask "$tv_prefix")")
tv_net=$((tv_ipn & tv_maskn))
tv_bcast=$((tv_net | (tv_maskn ^ 4294967295)))
tv_first=$((tv_ipn >> 24))
if [ "$tv_first" -eq 0 ] || [ "$tv_first" -eq 127 ] || [ "$tv_first" -ge 224 ] ||
    { [ "$tv_prefix" -le 30 ] && { [ "$tv_ipn" -eq "$tv_net" ] || [ "$tv_ipn" -eq "$tv_bcast" ]; }; }; then
    tv_fail "IP-Adresse $tv_ip_text ist als Adresse eines Rechners nicht verwendbar"
fi
tv_ip=$(tv_int_to_ip "$tv_ipn")

tv_gw=
if [ -n "$tv_gw_text" ]; then
    tv_gwn=$(tv_ip_to_int "$tv_gw_text") || tv_fail "ungültiges Gateway: „$tv_gw_text“"
    { [ $((tv_gwn & tv_maskn)) -eq "$tv_net" ] && [ "$tv_gwn" -ne "$tv_ipn" ]; } ||
        tv_fail "Gateway $tv_gw_text liegt nicht im Subnetz $(tv_int_to_ip "$tv_net")/$tv_prefix"
    # The kernel refuses a route via the broadcast address only after the address has
    # changed; the network address is no computer's either.
    [ "$tv_prefix" -gt 30 ] || { [ "$tv_gwn" -ne "$tv_net" ] && [ "$tv_gwn" -ne "$tv_bcast" ]; } ||
        tv_fail "Gateway $tv_gw_text ist im Subnetz $(tv_int_to_ip "$tv_net")/$tv_prefix nicht als Rechneradresse verwendbar"
    tv_gw=$(tv_int_to_ip "$tv_gwn")
fi

tv_dns=
for tv_s in $(printf '%s' "$tv_dns_text" | tr ',' ' '); do
    tv_sn=$(tv_ip_to_int "$tv_s") || tv_fail "ungültiger DNS-Server: „$tv_s“"
    tv_dns="$tv_dns${tv_dns:+ }$(tv_int_to_ip "$tv_sn")"
done

tv_if=$(tv_iface_of "$tv_desc") || tv_fail "Adapter nicht gefunden: „$tv_desc“"

if tv_nm_manages "$tv_if"; then
    tv_nm_apply "$tv_if" ipv4.method manual ipv4.addresses "$tv_ip/$tv_prefix" ipv4.gateway "$tv_gw" \
        ipv4.dns "$tv_dns" ipv4.ignore-auto-dns yes
    exit 0
fi

tv_root || tv_fail "keine Berechtigung (root oder NetworkManager nötig)"
tv_resolv_guard
tv_lock_interface "$tv_if"
tv_stop_dhcp "$tv_if"
tv_run_ip addr flush dev "$tv_if" scope global
tv_run_ip link set dev "$tv_if" up
tv_run_ip addr add "$tv_ip/$tv_prefix" broadcast + dev "$tv_if"
tv_drop_default_routes "$tv_if"
[ -z "$tv_gw" ] || tv_run_ip route replace default via "$tv_gw" dev "$tv_if"
tv_set_dns "$tv_if" "$tv_dns" || tv_fail "DNS-Server konnten nicht gesetzt werden"
