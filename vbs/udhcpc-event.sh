#!/bin/sh
# Event script for udhcpc, started by setdhcp.vbs. Unlike a stock script it gives
# the address the lease's lifetime, so the kernel marks it dynamic and drops it when
# the lease runs out.
# shellcheck disable=SC2154 # udhcpc passes interface, ip and subnet in the environment
tv_libdir=$(dirname -- "$0")
. "$tv_libdir/netlib.sh"

case $1 in
    deconfig)
        ip -4 addr flush dev "$interface" scope global
        ip link set dev "$interface" up
        ;;
    bound | renew)
        tv_prefix=$(tv_mask_prefix "$subnet") || tv_prefix=32
        case $(tv_addresses "$interface") in
            "$ip/$tv_prefix"*) ;;
            *) ip -4 addr flush dev "$interface" scope global ;;
        esac
        tv_life=${lease:-forever}
        ip addr replace "$ip/$tv_prefix" broadcast + dev "$interface" \
            valid_lft "$tv_life" preferred_lft "$tv_life"
        if [ -n "${router:-}" ]; then
            ip route replace default via "${router%% *}" dev "$interface"
        fi
        [ -z "${dns:-}" ] || tv_set_dns "$interface" "$dns"
        ;;
esac
exit 0
