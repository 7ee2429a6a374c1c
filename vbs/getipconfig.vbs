#!/bin/sh
# getipconfig.vbs DESCRIPTION FOLDER OUTPUT
# Writes the adapter's current IPv4 configuration as German lines "Name: Wert",
# headed by the reason why the last change failed, if one is pending. Ends with
# status 1 when the adapter does not exist or its configuration cannot be read; the
# output then says so, so the reason still shows in the read-back.
tv_libdir=$(dirname -- "$0")
. "$tv_libdir/netlib.sh"
tv_begin "$2"
tv_expect_args 3 $#
tv_desc=$(tv_decode "$1")
tv_out_open "$3"

tv_pending=$(tv_error_file)
# Only a regular file is read: a FIFO or a device left under that name would hang the read.
[ -f "$tv_pending" ] && [ -s "$tv_pending" ] && tv_out "$(cat -- "$tv_pending")"
tv_out "Adapter: $tv_desc"
tv_status=0
if ! tv_if=$(tv_iface_of "$tv_desc"); then
    tv_out "Fehler: Adapter nicht gefunden"
    tv_status=1
elif ! ip -4 -o addr show dev "$tv_if" >/dev/null 2>&1; then
    tv_out "Fehler: Konfiguration des Adapters nicht lesbar"
    tv_status=1
else
    if tv_nm_manages "$tv_if"; then
        tv_nm=yes
        tv_nm_dhcp "$tv_if" && tv_dhcp=Ja || tv_dhcp=Nein
    else
        tv_nm=
        tv_dhcp=Nein
        tv_our_client "$tv_if" >/dev/null && tv_dhcp=Ja
    fi
    tv_addrs=$(tv_addresses "$tv_if")
    case $tv_addrs in *dynamic*) tv_dhcp=Ja ;; esac
    tv_out "DHCP aktiviert: $tv_dhcp"
    [ -n "$tv_addrs" ] || tv_addrs="-"
    for tv_a in $tv_addrs; do
        case $tv_a in
            dynamic) ;;
            -) tv_out "IP-Adresse: " && tv_out "Subnetzmaske: " ;;
            *) tv_out "IP-Adresse: ${tv_a%/*}" && tv_out "Subnetzmaske: $(tv_prefix_mask "${tv_a#*/}")" ;;
        esac
    done
    tv_out "Standardgateway: $(tv_gateway "$tv_if")"
    if [ -n "$tv_nm" ]; then tv_out "DNS-Server: $(tv_nm_dns "$tv_if")"; else tv_out "DNS-Server: $(tv_get_dns "$tv_if")"; fi
    tv_out "MAC-Adresse: $(tv_mac "$tv_if")"
fi
tv_out_publish
rm -f "$tv_pending"
exit "$tv_status"
