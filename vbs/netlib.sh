# Shared part of Tavolin's network scripts; sourced from the scripts' own folder.
# shellcheck shell=sh
#
# Every script gets its values as separate arguments, never through a shell, and
# none of them is ever evaluated: they are only compared, printed or passed on as
# single arguments. Texts to and from the program are Windows-1252; inside the
# scripts everything is UTF-8 and is converted once, when an output file is written.

LC_ALL=C
export LC_ALL
PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export PATH
umask 022
set -f # values such as "*" must never expand to file names; lists of files turn it on briefly

tv_folder=
tv_out_u8=
tv_out_tmp=
tv_out_name=
tv_run=/run # dhclient's AppArmor profile allows its pid and lease files only here

# ---- marker, output file and the reason of a failed change ----

# Takes the folder for marker and files, as the program passes it (ending in "/").
tv_begin() {
    tv_folder=$1
    case $tv_folder in '' | */) ;; *) tv_folder=$tv_folder/ ;; esac
    trap tv_finish EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# A new file in the folder under a temporary name that nobody else may have made or
# linked: mktemp creates it exclusively, so a planted link is never followed.
# Its mode follows the umask, as a file made by a redirection would.
tv_new_temp() { # NAME
    tv_nt=$(mktemp "${tv_folder}.$1.XXXXXX" 2>/dev/null) || return 1
    chmod "$(printf '%o' $((0666 & ~$(umask))))" "$tv_nt" 2>/dev/null
    printf '%s' "$tv_nt"
}

# Puts a complete temporary file in place under NAME; a link planted there is
# replaced, never followed.
tv_put_in_place() { mv -f -- "$1" "$tv_folder$2" 2>/dev/null || { rm -f -- "$1"; return 1; }; } # TEMP NAME

# Writes TEXT as the whole file NAME of the folder; fails when the text could not
# be written completely (a full disk, no permission).
tv_write_file() { # NAME TEXT
    tv_w=$(tv_new_temp "$1") || return 1
    printf '%s\n' "$2" 2>/dev/null >>"$tv_w" || { rm -f -- "$tv_w"; return 1; }
    tv_put_in_place "$tv_w" "$1"
}

# The marker comes last, after the output file is complete, also after a failure.
# A script that could not create it ends with a failure status as well.
tv_finish() {
    tv_status=$?
    # The interface's lock file goes while it is still held (see tv_lock_interface).
    [ -z "${tv_iflock:-}" ] || rm -f -- "$tv_iflock"
    [ -n "$tv_out_u8" ] && rm -f -- "$tv_out_u8" "$tv_out_tmp"
    if [ -n "$tv_folder" ]; then
        tv_m=$(tv_new_temp ok) && tv_put_in_place "$tv_m" ok ||
            (set -C && : >"${tv_folder}ok") 2>/dev/null || {
            echo "Fertigmeldung ${tv_folder}ok kann nicht angelegt werden" >&2
            [ "$tv_status" -ne 0 ] || tv_status=1
        }
    fi
    exit "$tv_status"
}

tv_error_name=letzter-fehler.txt
tv_error_file() { printf '%s' "$tv_folder$tv_error_name"; }

# Leaves a reason for the read-back that always follows a change; where it cannot be
# written it goes to the error output, and the script fails.
tv_report() { # TEXT
    if [ -z "$tv_folder" ] || ! tv_write_file "$tv_error_name" "$1"; then
        printf '%s\n' "$1" >&2
        [ -z "$tv_folder" ] || printf '%s\n' "außerdem kann $(tv_error_file) nicht geschrieben werden" >&2
        return 1
    fi
}

# A change that fails leaves its reason and ends the script with status 1.
tv_fail() {
    tv_report "Fehler bei der letzten Änderung: $1"
    exit 1
}

tv_note() { tv_report "Hinweis zur letzten Änderung: $1" || exit 1; }

tv_clear_error() { rm -f -- "$(tv_error_file)"; }

tv_expect_args() { # WANTED GOT
    [ "$1" -eq "$2" ] || tv_fail "falsche Anzahl von Argumenten ($2 statt $1)"
}

# The program passes its texts in Windows-1252. The five bytes that code page leaves
# undefined are dropped (iconv then fails, but its output is still the rest).
tv_decode() {
    command -v iconv >/dev/null || { printf '%s' "$1" && return; }
    printf '%s' "$1" | iconv -c -f WINDOWS-1252 -t UTF-8 2>/dev/null
}

# The output is collected in a file of our own, held open, and published under its
# name only once complete: a failed write ends the script, never with a partial
# or empty file in place of the result.
tv_out_open() { # NAME: a plain file name inside the folder
    case $1 in '' | */* | . | ..) tv_fail "ungültiger Name der Ausgabedatei: „$1“" ;; esac
    tv_out_name=$1
    tv_out_u8=$(tv_new_temp "$1") || tv_fail "kann in $tv_folder keine Datei anlegen"
    exec 8>>"$tv_out_u8" || tv_fail "kann $tv_out_u8 nicht öffnen"
}

tv_out() { printf '%s\n' "$1" >&8 2>/dev/null || tv_fail "kann die Ausgabe $tv_out_name nicht schreiben (Datenträger voll?)"; }

tv_out_publish() {
    exec 8>&-
    tv_out_tmp=$(tv_new_temp "$tv_out_name") || tv_fail "kann in $tv_folder keine Datei anlegen"
    if command -v iconv >/dev/null; then
        # The status is cat's, so a failed write shows; iconv itself fails on the
        # characters it drops, which is no failure.
        iconv -c -f UTF-8 -t WINDOWS-1252//TRANSLIT <"$tv_out_u8" 2>/dev/null | cat 2>/dev/null >>"$tv_out_tmp"
    else
        cat <"$tv_out_u8" 2>/dev/null >>"$tv_out_tmp"
    fi || tv_fail "kann die Ausgabe $tv_out_name nicht schreiben (Datenträger voll?)"
    # Without a usable Windows-1252 table the text goes out as UTF-8 rather than empty.
    [ -s "$tv_out_tmp" ] || [ ! -s "$tv_out_u8" ] || cat <"$tv_out_u8" 2>/dev/null >>"$tv_out_tmp" ||
        tv_fail "kann die Ausgabe $tv_out_name nicht schreiben (Datenträger voll?)"
    tv_put_in_place "$tv_out_tmp" "$tv_out_name" || tv_fail "kann die Ausgabe $tv_out_name nicht ablegen"
    rm -f -- "$tv_out_u8"
    tv_out_u8=
    tv_out_tmp=
}

# ---- addresses ----

tv_trim() {
    tv_t=$1
    tv_t=${tv_t#"${tv_t%%[! 	]*}"}
    printf '%s' "${tv_t%"${tv_t##*[! 	]}"}"
}

# Prints a dotted IPv4 address as a 32-bit number; fails on anything else.
tv_ip_to_int() {
    case $1 in *[!0-9.]* | *..* | .* | *. | '') return 1 ;; esac
    tv_saved_ifs=$IFS
    IFS=.
    # shellcheck disable=SC2086 # split at the dots
    set -- $1
    IFS=$tv_saved_ifs
    [ $# -eq 4 ] || return 1
    tv_n=0
    for tv_o; do
        case $tv_o in ????*) return 1 ;; esac
        tv_o=${tv_o#"${tv_o%%[!0]*}"} # decimal, also with leading zeros
        tv_o=${tv_o:-0}
        [ "$tv_o" -le 255 ] || return 1
        tv_n=$((tv_n * 256 + tv_o))
    done
    echo "$tv_n"
}

tv_int_to_ip() {
    echo "$(($1 >> 24 & 255)).$(($1 >> 16 & 255)).$(($1 >> 8 & 255)).$(($1 & 255))"
}

# Prints the prefix length of a contiguous dotted mask, 1 to 32.
tv_mask_prefix() {
    tv_m=$(tv_ip_to_int "$1") || return 1
    tv_inv=$((tv_m ^ 4294967295))
    [ $((tv_inv & (tv_inv + 1))) -eq 0 ] || return 1
    tv_p=32
    while [ "$tv_inv" -ne 0 ]; do
        tv_inv=$((tv_inv >> 1))
        tv_p=$((tv_p - 1))
    done
    [ "$tv_p" -ge 1 ] || return 1
    echo "$tv_p"
}

tv_prefix_mask() { tv_int_to_ip $(((4294967295 << (32 - $1)) & 4294967295)); }

# ---- adapters ----

tv_valid_ifname() {
    case $1 in '' | . | .. | *[/:\ \	]* | ????????????????*) return 1 ;; esac
    [ -e "/sys/class/net/$1" ]
}

tv_is_loopback() { [ "$(cat "/sys/class/net/$1/type" 2>/dev/null)" = 772 ]; }

# The interface named at the end of "<friendly name> (<interface>)"; a bare interface name works too.
tv_iface_of() {
    tv_d=$(tv_trim "$1")
    case $tv_d in
        *')')
            tv_d=${tv_d%')'}
            tv_d=${tv_d##*[(]}
            ;;
    esac
    tv_valid_ifname "$tv_d" && ! tv_is_loopback "$tv_d" && printf '%s' "$tv_d"
}

tv_mac() { cat "/sys/class/net/$1/address" 2>/dev/null; }

# Vendor and model from the hardware database, by the device's modalias (never by
# interface index, which means another device in another network namespace).
tv_hwdb_name() {
    tv_alias=$(cat "/sys/class/net/$1/device/modalias" 2>/dev/null) || return 1
    tv_props=$(systemd-hwdb query "$tv_alias" 2>/dev/null) ||
        tv_props=$(udevadm hwdb --test="$tv_alias" 2>/dev/null) || return 1
    tv_vendor=$(printf '%s\n' "$tv_props" | sed -n 's/^ID_VENDOR_FROM_DATABASE=//p' | head -n 1)
    tv_model=$(printf '%s\n' "$tv_props" | sed -n 's/^ID_MODEL_FROM_DATABASE=//p' | head -n 1)
    [ -n "$tv_vendor$tv_model" ] && tv_trim "$tv_vendor $tv_model"
}

tv_friendly_name() {
    tv_f=$(tr -d '\000-\037\177' <"/sys/class/net/$1/ifalias" 2>/dev/null)
    tv_f=$(tv_trim "$tv_f")
    [ -n "$tv_f" ] || tv_f=$(tv_hwdb_name "$1")
    [ -n "$tv_f" ] || tv_f=$(basename "$(readlink "/sys/class/net/$1/device/driver" 2>/dev/null)" 2>/dev/null)
    [ -n "$tv_f" ] || tv_f=$(ip -d -j link show dev "$1" 2>/dev/null | sed -n 's/.*"info_kind":"\([^"]*\)".*/\1/p')
    printf '%s' "${tv_f:-Netzwerkadapter}"
}

# ---- network namespaces ----

tv_netns_id() { tv_l=$(readlink "/proc/${1:-$$}/ns/net" 2>/dev/null) && tv_l=${tv_l#*[} && printf '%s' "${tv_l%]}"; }

# The processes with one of these command names, without a process per candidate.
tv_pids_of() { # COMMAND-NAME...
    tv_wanted=" $* "
    set +f
    set -- /proc/[0-9]*
    set -f
    for tv_dir; do
        { read -r tv_comm <"$tv_dir/comm"; } 2>/dev/null || continue
        case $tv_wanted in *" $tv_comm "*) printf '%s\n' "${tv_dir#/proc/}" ;; esac
    done
}

# Whether a service runs in our network namespace: 0 yes, 1 no, 2 unknown (its
# namespace cannot be read, as by an unprivileged caller; ended processes neither).
tv_service_here() { # COMMAND-NAME
    tv_found=1
    tv_myns=$(tv_netns_id)
    for tv_spid in $(tv_pids_of "$1"); do
        tv_sns=$(tv_netns_id "$tv_spid")
        [ -n "$tv_sns" ] || { tv_found=2; continue; }
        [ "$tv_sns" = "$tv_myns" ] && return 0
    done
    return $tv_found
}

tv_root() { [ "$(id -u)" -eq 0 ]; }

# Changes of one interface run one after the other on this computer: two at once
# leave two static addresses or two DHCP clients. The lock is held on descriptor 9
# until the script ends; the DHCP client started meanwhile must not inherit it. Its
# file is removed at the end while still held, so none stays behind; a waiter that
# then gets the removed file sees that the name no longer leads to it and takes the
# lock again on the file the name has now.
tv_lock_interface() { # IF
    command -v flock >/dev/null || tv_fail "flock fehlt (Paket util-linux)"
    tv_lockfile=$tv_run/tavolin.$(tv_netns_id).$1.lock
    tv_tries=0
    while :; do
        { exec 9>>"$tv_lockfile"; } 2>/dev/null ||
            tv_fail "kann die Sperre für $1 in $tv_run nicht anlegen"
        flock -w 30 9 || tv_fail "eine andere Änderung von $1 läuft seit 30 s noch; nichts geändert"
        [ "$(stat -L -c %d:%i /dev/fd/9 2>/dev/null)" = "$(stat -L -c %d:%i "$tv_lockfile" 2>/dev/null)" ] && break
        tv_tries=$((tv_tries + 1))
        [ "$tv_tries" -lt 100 ] || tv_fail "die Sperre für $1 in $tv_run wechselt ständig; nichts geändert"
    done
    tv_iflock=$tv_lockfile
}

# In a named namespace /etc is the host's: its /etc/resolv.conf is the namespace's own
# only when another file was put there (by ip netns exec from /etc/netns/NAME/, or by
# a private mount); otherwise a write would change the host's.
tv_resolv_guard() {
    tv_nsname=$(ip netns identify 2>/dev/null)
    tv_ours=$(stat -L -c %d:%i /etc/resolv.conf 2>/dev/null)
    [ -z "$tv_nsname" ] || { [ -n "$tv_ours" ] && [ "$tv_ours" != "$(stat -L -c %d:%i /proc/1/root/etc/resolv.conf 2>/dev/null)" ]; } ||
        tv_fail "Namensraum $tv_nsname hat keine eigene /etc/resolv.conf (etwa /etc/netns/$tv_nsname/resolv.conf); nichts geändert"
}

# ---- current configuration (readable without privileges) ----

tv_addresses() { # IF: "address/prefix dynamic?" per global IPv4 address
    # A point-to-point address reads "inet A peer B/N": the prefix is the peer's, A is /32.
    ip -4 -o addr show dev "$1" scope global 2>/dev/null |
        awk '{ for (i = 1; i < NF; i++) if ($i == "inet") a = $(i + 1)
               if (a !~ /\//) a = a "/32"
               d = ""; for (i = 1; i <= NF; i++) if ($i == "dynamic") d = " dynamic"
               print a d }'
}

tv_has_address() { [ -n "$(tv_addresses "$1")" ]; }

tv_gateway() {
    ip -4 route show default dev "$1" 2>/dev/null |
        awk '{ for (i = 1; i < NF; i++) if ($i == "via") { print $(i + 1); exit } }'
}

tv_resolv_nameservers() {
    sed -n 's/^[[:space:]]*nameserver[[:space:]]\{1,\}\([^[:space:]#]*\).*/\1/p' /etc/resolv.conf 2>/dev/null
}

# ---- DHCP clients ----

tv_state_file() { printf '%s' "$tv_run/$1-tavolin.$(tv_netns_id).$2"; } # CLIENT IF

tv_alive_client() { # PIDFILE: prints the pid of a running DHCP client
    { read -r tv_cpid <"$1" && read -r tv_comm <"/proc/$tv_cpid/comm"; } 2>/dev/null || return 1
    case $tv_comm in dhclient | udhcpc) printf '%s' "$tv_cpid" ;; *) return 1 ;; esac
}

tv_our_client() { # IF: pid of the client that one of our scripts started
    tv_alive_client "$(tv_state_file dhclient "$1").pid" || tv_alive_client "$(tv_state_file udhcpc "$1").pid"
}

# Every dhclient or udhcpc of this interface in this namespace, ours or not.
tv_dhcp_pids() { # IF
    tv_myns=$(tv_netns_id)
    tv_want=$1
    for tv_dpid in $(tv_pids_of dhclient udhcpc); do
        [ "$(tv_netns_id "$tv_dpid")" = "$tv_myns" ] || continue
        tr '\000' '\n' <"/proc/$tv_dpid/cmdline" 2>/dev/null | grep -qxF -e "$tv_want" -e "-i$tv_want" -e "--interface=$tv_want" &&
            printf '%s\n' "$tv_dpid"
    done
}

# Whether one of the processes still runs; an ended one waiting to be reaped does not.
tv_running() { # PID...
    for tv_p; do
        { read -r tv_stat <"/proc/$tv_p/stat"; } 2>/dev/null || continue
        tv_stat=${tv_stat##*) }
        [ "${tv_stat%% *}" = Z ] || return 0
    done
    return 1
}

tv_stop_dhcp() { # IF
    tv_pids=$(tv_dhcp_pids "$1")
    # shellcheck disable=SC2086 # $tv_pids is a list of process ids, one per word
    if [ -n "$tv_pids" ]; then
        kill $tv_pids 2>/dev/null
        tv_i=0
        while [ $tv_i -lt 40 ] && tv_running $tv_pids; do
            sleep 0.05
            tv_i=$((tv_i + 1))
        done
        kill -9 $tv_pids 2>/dev/null
    fi
    rm -f "$(tv_state_file dhclient "$1").pid" "$(tv_state_file udhcpc "$1").pid"
}

# The client outlives the script, so it gets neither the interface's lock (9) nor the
# script folder's lock that the program hands on (6): both would stay held for as long
# as the client runs. udhcpc keeps the script's folder (5), which names its event
# script as /dev/fd/5/udhcpc-event.sh.
tv_start_dhcp() { # IF: starts a detached client that keeps trying
    tv_client=${TAVOLIN_DHCP_CLIENT:-}
    [ -n "$tv_client" ] || { command -v dhclient >/dev/null && tv_client=dhclient; } || tv_client=udhcpc
    command -v "$tv_client" >/dev/null || tv_fail "kein DHCP-Client installiert (dhclient oder udhcpc)"
    tv_pidfile=$(tv_state_file "$tv_client" "$1").pid
    case $tv_client in
        dhclient)
            dhclient -nw -pf "$tv_pidfile" -lf "$(tv_state_file dhclient "$1").leases" "$1" \
                </dev/null >/dev/null 2>&1 9>&- 6>&- 5>&- || tv_fail "dhclient konnte nicht gestartet werden"
            ;;
        udhcpc)
            # shellcheck disable=SC2154 # tv_libdir is set by the script that sources this file
            setsid udhcpc -f -i "$1" -p "$tv_pidfile" -s "$tv_libdir/udhcpc-event.sh" \
                </dev/null >/dev/null 2>&1 9>&- 6>&- &
            ;;
        *) tv_fail "unbekannter DHCP-Client: $tv_client" ;;
    esac
}

# The client's event script sets address, route and DNS one after the other: the
# lease counts once an address is there and the client runs no script any more.
tv_client_busy() { # PID
    tv_kids=$(cat "/proc/$1/task/$1/children" 2>/dev/null) || return 1
    [ -n "$tv_kids" ]
}

tv_wait_lease() { # IF SECONDS
    tv_i=0
    while [ $tv_i -lt $(($2 * 10)) ]; do
        if tv_has_address "$1"; then
            tv_cpid=$(tv_our_client "$1") && ! tv_client_busy "$tv_cpid" && return 0
        fi
        sleep 0.1
        tv_i=$((tv_i + 1))
    done
    return 1
}

# ---- name servers ----

tv_resolv_kind() {
    case $(readlink -f /etc/resolv.conf 2>/dev/null) in
        /run/systemd/resolve/*)
            if command -v resolvectl >/dev/null; then
                tv_service_here systemd-resolve
                case $? in
                    0) echo resolved && return ;;
                    2) [ -z "$(ip netns identify 2>/dev/null)" ] && echo resolved && return ;;
                esac
            fi
            ;;
        /run/resolvconf/* | /etc/resolvconf/run/*)
            command -v resolvconf >/dev/null && echo resolvconf && return
            ;;
    esac
    echo file
}

tv_set_dns() { # IF "SERVERS": per link where the system keeps them so, else in /etc/resolv.conf
    case $(tv_resolv_kind) in
        resolved)
            # shellcheck disable=SC2086 # $2 is a list of addresses, one per word
            if [ -n "$2" ]; then resolvectl dns "$1" $2; else resolvectl revert "$1"; fi
            ;;
        resolvconf)
            if [ -n "$2" ]; then
                for tv_s in $2; do printf 'nameserver %s\n' "$tv_s"; done | resolvconf -a "$1.tavolin"
            else
                resolvconf -f -d "$1.tavolin"
            fi
            ;;
        file)
            # Written in place, never renamed over: it may be a bind mount.
            [ -n "$2" ] || return 0
            tv_kept=$(grep -v '^[[:space:]]*nameserver[[:space:]]' /etc/resolv.conf 2>/dev/null)
            { [ -z "$tv_kept" ] || printf '%s\n' "$tv_kept"
              for tv_s in $2; do printf 'nameserver %s\n' "$tv_s"; done; } >/etc/resolv.conf
            ;;
    esac
}

tv_get_dns() { # IF, the servers separated by ", "
    # shellcheck disable=SC2020 # the tr turns blanks and line ends alike into one line end
    if [ "$(tv_resolv_kind)" = resolved ]; then
        resolvectl dns "$1" 2>/dev/null | sed 's/^[^:]*: *//'
    else
        tv_resolv_nameservers
    fi | tr -s ' \n' '\n\n' | sed '/^$/d' | paste -sd ',' - | sed 's/,/, /g'
}

# ---- NetworkManager ----

tv_nm_get() { nmcli -g "$1" device show "$2" 2>/dev/null | sed 's/\\:/:/g'; }

# When NetworkManager's namespace cannot be read, it must at least know each of our
# links under its name and MAC address, which a foreign namespace practically never matches.
tv_nm_sees_our_links() {
    set +f
    set -- /sys/class/net/*
    set -f
    for tv_l; do
        tv_l=${tv_l##*/}
        tv_is_loopback "$tv_l" && continue
        tv_a=$(tv_nm_get GENERAL.HWADDR "$tv_l" | tr 'A-F' 'a-f')
        [ -n "$tv_a" ] && [ "$tv_a" = "$(tv_mac "$tv_l")" ] || return 1
    done
}

# NetworkManager is used when it runs in our network namespace and manages the device.
tv_nm_manages() { # IF
    command -v nmcli >/dev/null || return 1
    tv_service_here NetworkManager
    case $? in
        1) return 1 ;;
        2) [ -z "$(ip netns identify 2>/dev/null)" ] && tv_nm_sees_our_links || return 1 ;;
    esac
    tv_state=$(tv_nm_get GENERAL.STATE "$1")
    tv_state=${tv_state%% *}
    case $tv_state in '' | *[!0-9]*) return 1 ;; esac
    [ "$tv_state" -gt 10 ] # 10 is "unmanaged"
}

tv_nm_connection() { # IF: the device's active profile, else our own (created for wired devices)
    tv_uuid=$(tv_nm_get GENERAL.CON-UUID "$1")
    tv_name="Tavolin $1"
    [ -n "$tv_uuid" ] || tv_uuid=$(nmcli -g connection.uuid connection show id "$tv_name" 2>/dev/null | head -n 1)
    if [ -z "$tv_uuid" ] && [ "$(tv_nm_get GENERAL.TYPE "$1")" = ethernet ]; then
        nmcli connection add type ethernet ifname "$1" con-name "$tv_name" >/dev/null 2>&1
        tv_uuid=$(nmcli -g connection.uuid connection show id "$tv_name" 2>/dev/null | head -n 1)
    fi
    [ -n "$tv_uuid" ] && printf '%s' "$tv_uuid"
}

tv_nm_reason() {
    case $1 in
        *ermission* | *rivilege* | *uthoriz*) echo "keine Berechtigung (NetworkManager verweigert die Änderung)" ;;
        *) echo "NetworkManager: $(printf '%s' "$1" | head -n 1)" ;;
    esac
}

tv_nm_apply() { # IF SETTINGS...: changes the profile and activates it
    tv_if=$1
    shift
    tv_uuid=$(tv_nm_connection "$tv_if") || tv_fail "kein NetworkManager-Verbindungsprofil für $tv_if"
    tv_err=$(nmcli connection modify "$tv_uuid" "$@" 2>&1 >/dev/null) || tv_fail "$(tv_nm_reason "$tv_err")"
    tv_err=$(nmcli --wait 10 connection up "$tv_uuid" ifname "$tv_if" 2>&1 >/dev/null) && return 0
    case $tv_err in
        *imeout*) tv_note "noch keine Adresse nach 10 s; NetworkManager versucht es weiter" ;;
        *) tv_fail "$(tv_nm_reason "$tv_err")" ;;
    esac
}

tv_nm_dhcp() { # IF: whether the device's active profile takes its address by DHCP
    tv_uuid=$(tv_nm_get GENERAL.CON-UUID "$1")
    [ -n "$tv_uuid" ] && [ "$(nmcli -g ipv4.method connection show "$tv_uuid" 2>/dev/null)" = auto ]
}

tv_nm_dns() { tv_nm_get IP4.DNS "$1" | sed 's/ | /, /g' | paste -sd ',' - | sed 's/,\([^ ]\)/, \1/g'; }

# ---- changes through iproute2 ----

tv_run_ip() {
    tv_err=$(ip "$@" 2>&1 >/dev/null) && return 0
    case $tv_err in
        *"not permitted"*) tv_fail "keine Berechtigung (root oder NetworkManager nötig)" ;;
        *) tv_fail "Befehl „ip $*“ fehlgeschlagen: $tv_err" ;;
    esac
}

tv_drop_default_routes() { # IF
    tv_i=0
    while [ $tv_i -lt 20 ] && ip -4 route del default dev "$1" 2>/dev/null; do tv_i=$((tv_i + 1)); done
}
