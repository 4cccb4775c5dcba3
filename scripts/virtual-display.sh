# Sourced: starts Xvfb with a window manager on a free display number and exports DISPLAY.
# VESK_WM names the window manager: openbox (the default), xfwm4 (with its compositor on) or
# i3 (tiling, with the tests' configuration). VESK_SCREEN_SIZE sets the screen's size in pixels
# (1280x1024 unless it says). Everything started here is stopped when the calling shell exits.

VIRTUAL_DISPLAY_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

start_virtual_display() {
    local window_manager=${VESK_WM:-openbox}
    case "$window_manager" in
        openbox|xfwm4|i3) ;;
        *) echo "VESK_WM must be openbox, xfwm4 or i3, not $window_manager" >&2; return 1 ;;
    esac
    trap 'kill "${VIRTUAL_DISPLAY_PIDS[@]}" 2>/dev/null || true' EXIT
    VIRTUAL_DISPLAY_PIDS=()
    start_x_server || return 1
    start_window_manager "$window_manager" || return 1
    start_tray_host
}

start_x_server() {
    # Xvfb picks a free display itself and reports its number: choosing one from the lock
    # files races with a server of an earlier run that is still going away. Without -noreset
    # the server resets whenever its last client leaves, as the readiness probe below does,
    # and refuses whoever connects during the reset: the window manager, one start in ten.
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${VESK_SCREEN_SIZE:-1280x1024}x24" -nolisten tcp -noreset \
        3>"$number_file" >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS+=($!)
    local server=$!

    local deadline=$((SECONDS + 30))
    until [[ -s "$number_file" ]] && xdpyinfo -display ":$(<"$number_file")" >/dev/null 2>&1; do
        if ((SECONDS > deadline)) || ! kill -0 "$server" 2>/dev/null; then
            echo "Xvfb did not start" >&2
            rm -f "$number_file"
            return 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(<"$number_file")"
    rm -f "$number_file"
}

start_window_manager() {
    local window_manager=$1 log
    log=$(mktemp)
    case "$window_manager" in
        openbox) openbox >"$log" 2>&1 & ;;
        # xfwm4 reads its settings over D-Bus: a private session bus keeps it from the
        # desktop's, and from every other test's.
        xfwm4) start_private_session_bus || return 1
               DBUS_SESSION_BUS_ADDRESS=$VIRTUAL_DISPLAY_BUS xfwm4 --compositor=on >"$log" 2>&1 & ;;
        i3) i3 -c "$VIRTUAL_DISPLAY_SOURCE_DIR/tests/e2e/i3.config" >"$log" 2>&1 & ;;
    esac
    VIRTUAL_DISPLAY_PIDS+=($!)
    local manager=$!
    # A window manager announces itself on the root window once it manages the screen.
    local deadline=$((SECONDS + 60))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ((SECONDS > deadline)) || ! kill -0 "$manager" 2>/dev/null; then
            echo "$window_manager did not start on $DISPLAY:" >&2
            cat "$log" >&2
            rm -f "$log"
            return 1
        fi
        sleep 0.1
    done
    rm -f "$log"
}

start_private_session_bus() {
    local address_file
    address_file=$(mktemp)
    dbus-daemon --session --nofork --print-address=3 3>"$address_file" >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS+=($!)
    local deadline=$((SECONDS + 30))
    until [[ -s "$address_file" ]]; do
        if ((SECONDS > deadline)); then
            echo "dbus-daemon did not start" >&2
            rm -f "$address_file"
            return 1
        fi
        sleep 0.1
    done
    VIRTUAL_DISPLAY_BUS=$(head -n1 "$address_file")
    rm -f "$address_file"
}

# A notification area for the tray icon, where the tray host is installed (the tests need it,
# running the client does not).
start_tray_host() {
    command -v trayer >/dev/null || return 0
    trayer --edge bottom --align right --widthtype request --height 28 --SetDockType true \
        --transparent false --tint 0x402020 >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS+=($!)
    local deadline=$((SECONDS + 30))
    until xdotool search --classname trayer >/dev/null 2>&1; do
        if ((SECONDS > deadline)); then
            echo "trayer did not start on $DISPLAY" >&2
            return 1
        fi
        sleep 0.1
    done
}
