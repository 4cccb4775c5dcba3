# Sourced: starts Xvfb with a window manager on a free display number and exports DISPLAY.
# Everything started here is stopped when the calling shell exits.

start_virtual_display() {
    # Xvfb picks a free display itself and reports its number: choosing one from the lock
    # files races with a server of an earlier run that is still going away.
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PIDS=($!)
    trap 'kill "${VIRTUAL_DISPLAY_PIDS[@]}" 2>/dev/null || true' EXIT

    local deadline=$((SECONDS + 30))
    until [[ -s "$number_file" ]] && xdpyinfo -display ":$(<"$number_file")" >/dev/null 2>&1; do
        if ((SECONDS > deadline)) || ! kill -0 "${VIRTUAL_DISPLAY_PIDS[0]}" 2>/dev/null; then
            echo "Xvfb did not start" >&2
            rm -f "$number_file"
            return 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(<"$number_file")"
    rm -f "$number_file"

    local openbox_log
    openbox_log=$(mktemp)
    openbox >"$openbox_log" 2>&1 &
    VIRTUAL_DISPLAY_PIDS+=($!)
    # openbox announces itself on the root window once it manages the screen.
    deadline=$((SECONDS + 60))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ((SECONDS > deadline)) || ! kill -0 "${VIRTUAL_DISPLAY_PIDS[1]}" 2>/dev/null; then
            echo "openbox did not start on $DISPLAY:" >&2
            cat "$openbox_log" >&2
            rm -f "$openbox_log"
            return 1
        fi
        sleep 0.1
    done
    rm -f "$openbox_log"
    start_tray_host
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
